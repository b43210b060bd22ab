// GIF through giflib. A picture of at most 256 colours (a seal of one colour
// laid on white usually is one) is written with exactly its own colours;
// a richer one gets a 256-colour palette from libimagequant.

#include "PictureEncoders.h"

#include "AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <new>
#include <unistd.h>
#include <vector>

#include <gif_lib.h>
#include <libimagequant.h>

namespace vermilion {

namespace {

constexpr int MaxGifSide = 65535;
constexpr int MaxColors = 256;

struct Palette {
    std::vector<GifColorType> colors;
    std::vector<std::uint8_t> indices; // one per pixel, rows one after another
};

// Fills the palette with the picture's own colours (alpha ignored); false
// when there are more than 256.
bool TakeExactPalette(const QImage& picture, Palette& palette)
{
    // Open addressing over 1024 slots; a key of 0 marks an empty slot, so
    // every stored key carries the top bit.
    constexpr std::uint32_t SlotCount = 1024;
    std::vector<std::uint32_t> keys(SlotCount, 0);
    std::vector<std::uint8_t> slotIndex(SlotCount, 0);
    const int width = picture.width();
    std::uint32_t lastKey = 0;
    std::uint8_t lastIndex = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        std::uint8_t* out = palette.indices.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t key = (row[x] & 0x00FFFFFFu) | 0x80000000u;
            if (key != lastKey) {
                std::uint32_t slot = (key * 2654435761u) >> 22;
                while (keys[slot] != 0 && keys[slot] != key)
                    slot = (slot + 1) & (SlotCount - 1);
                if (keys[slot] == 0) {
                    if (palette.colors.size() == MaxColors)
                        return false;
                    keys[slot] = key;
                    slotIndex[slot] = std::uint8_t(palette.colors.size());
                    const QRgb rgb = row[x];
                    palette.colors.push_back({GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))});
                }
                lastKey = key;
                lastIndex = slotIndex[slot];
            }
            out[x] = lastIndex;
        }
    }
    return true;
}

struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// Builds a 256-colour palette and maps every pixel to it, with dithering.
QString Quantize(const QImage& picture, Palette& palette)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBX8888);
    if (rgba.isNull())
        return OutOfMemoryProblem();
    const int width = rgba.width();
    const int height = rgba.height();
    std::vector<void*> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = const_cast<uchar*>(rgba.constScanLine(y));

    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr)
        return OutOfMemoryProblem();
    liq_set_max_colors(attr.get(), MaxColors);
    std::unique_ptr<liq_image, LiqDeleter> image(liq_image_create_rgba_rows(attr.get(), rows.data(), width, height, 0));
    if (!image)
        return EncoderProblem(QStringLiteral("无法建立调色板"));
    liq_result* rawResult = nullptr;
    const liq_error quantized = liq_image_quantize(image.get(), attr.get(), &rawResult);
    std::unique_ptr<liq_result, LiqDeleter> result(rawResult);
    if (quantized != LIQ_OK || !result)
        return quantized == LIQ_OUT_OF_MEMORY ? OutOfMemoryProblem() : EncoderProblem(QStringLiteral("无法建立调色板"));
    liq_set_dithering_level(result.get(), 1.0f);

    std::vector<unsigned char*> outRows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        outRows[std::size_t(y)] = palette.indices.data() + std::size_t(y) * std::size_t(width);
    const liq_error remapped = liq_write_remapped_image_rows(result.get(), image.get(), outRows.data());
    if (remapped != LIQ_OK)
        return remapped == LIQ_OUT_OF_MEMORY ? OutOfMemoryProblem() : EncoderProblem(QStringLiteral("无法映射颜色"));

    const liq_palette* colors = liq_get_palette(result.get());
    palette.colors.clear();
    for (unsigned i = 0; i < colors->count; ++i)
        palette.colors.push_back({colors->entries[i].r, colors->entries[i].g, colors->entries[i].b});
    return {};
}

EncodeResult GifFailure(int gifError, int savedErrno)
{
    if (gifError == E_GIF_ERR_WRITE_FAILED || gifError == E_GIF_ERR_DISK_IS_FULL || gifError == E_GIF_ERR_CLOSE_FAILED)
        return {savedErrno != 0 ? savedErrno : EIO, {}};
    if (gifError == E_GIF_ERR_NOT_ENOUGH_MEM)
        return {0, OutOfMemoryProblem()};
    const char* text = GifErrorString(gifError);
    return {0, EncoderProblem(QString::fromUtf8(text != nullptr ? text : "giflib"))};
}

EncodeResult WriteGif(AtomicFile& file, int width, int height, Palette& palette)
{
    // giflib takes a descriptor and closes it; it gets a duplicate so that
    // the AtomicFile can still sync and rename its own.
    const int handle = ::fcntl(file.descriptor(), F_DUPFD_CLOEXEC, 0);
    if (handle < 0)
        return {errno, {}};
    int gifError = 0;
    GifFileType* gif = EGifOpenFileHandle(handle, &gifError);
    if (gif == nullptr) {
        ::close(handle);
        return GifFailure(gifError, 0);
    }

    const int bits = std::max(1, GifBitSize(int(palette.colors.size())));
    palette.colors.resize(std::size_t(1) << bits, GifColorType {0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(int(palette.colors.size()), palette.colors.data());
    if (map == nullptr) {
        EGifCloseFile(gif, nullptr);
        return {0, OutOfMemoryProblem()};
    }
    errno = 0;
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, palette.indices.data() + std::size_t(y) * std::size_t(width), width) == GIF_OK;
    if (!ok) {
        const int savedErrno = errno;
        gifError = gif->Error;
        EGifCloseFile(gif, nullptr);
        return GifFailure(gifError, savedErrno);
    }
    errno = 0;
    if (EGifCloseFile(gif, &gifError) != GIF_OK)
        return GifFailure(gifError, errno);
    return {};
}

} // namespace

EncodeResult EncodeGif(const QImage& picture, AtomicFile& file)
{
    if (picture.width() > MaxGifSide || picture.height() > MaxGifSide)
        return {0, QStringLiteral("图片太大：GIF 图片的宽和高最多 %1 像素").arg(MaxGifSide)};
    QImage pixels = picture;
    if (pixels.format() != QImage::Format_RGB32 && pixels.format() != QImage::Format_ARGB32) {
        pixels = picture.convertToFormat(QImage::Format_RGB32);
        if (pixels.isNull())
            return {0, OutOfMemoryProblem()};
    }
    Palette palette;
    try {
        palette.indices.resize(std::size_t(pixels.width()) * std::size_t(pixels.height()));
        palette.colors.reserve(MaxColors);
    } catch (const std::bad_alloc&) {
        return {0, OutOfMemoryProblem()};
    }
    if (!TakeExactPalette(pixels, palette)) {
        if (const QString problem = Quantize(pixels, palette); !problem.isEmpty())
            return {0, problem};
    }
    return WriteGif(file, pixels.width(), pixels.height(), palette);
}

} // namespace vermilion
