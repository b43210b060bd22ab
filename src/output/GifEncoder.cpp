// GIF through giflib. A picture of at most 256 colours (a seal of one colour
// laid on white usually is one) is written with exactly its own colours;
// a richer one gets a 256-colour palette from libimagequant.

#include "PictureEncoders.h"

#include "AtomicFile.h"
#include "OpaqueRows.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <unistd.h>
#include <vector>

#include <gif_lib.h>
#include <libimagequant.h>

namespace vermilion {

namespace {

constexpr int MaxGifSide = 65535;
constexpr int MaxColors = 256;
// Above this many pixels the palette is built at libimagequant's fastest
// speed: at the default speed a 16384-square picture takes about a minute
// for its palette alone.
constexpr std::int64_t FastPalettePixels = std::int64_t(1) << 22;

struct Palette {
    std::vector<GifColorType> colors;
    std::vector<std::uint8_t> indices; // one per pixel, rows one after another
};

// Fills the palette with the picture's own colours (alpha ignored); false
// when there are more than 256.
bool TakeExactPalette(OpaqueRows& picture, Palette& palette)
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
        const QRgb* row = picture.row(y);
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

// Hands libimagequant one row at a time, laid on white, so that no RGBA copy
// of the whole picture is made. libimagequant may ask from several threads.
struct RowFeed {
    OpaqueRows* rows;
    std::mutex mutex;
};

void FeedRow(liq_color rowOut[], int y, int width, void* user)
{
    auto* feed = static_cast<RowFeed*>(user);
    const std::lock_guard lock(feed->mutex);
    const QRgb* row = feed->rows->row(y);
    for (int x = 0; x < width; ++x)
        rowOut[x] = {static_cast<unsigned char>(qRed(row[x])), static_cast<unsigned char>(qGreen(row[x])),
                     static_cast<unsigned char>(qBlue(row[x])), 255};
}

// Builds a 256-colour palette and maps every pixel to it, with dithering.
QString Quantize(OpaqueRows& picture, Palette& palette)
{
    const int width = picture.width();
    const int height = picture.height();
    RowFeed feed {&picture, {}};

    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr)
        return OutOfMemoryProblem();
    liq_set_max_colors(attr.get(), MaxColors);
    if (std::int64_t(width) * height > FastPalettePixels)
        liq_set_speed(attr.get(), 10);
    std::unique_ptr<liq_image, LiqDeleter> image(liq_image_create_custom(attr.get(), &FeedRow, &feed, width, height, 0));
    if (!image)
        return EncoderProblem(QCoreApplication::translate("PictureExport", "无法建立调色板"));
    liq_result* rawResult = nullptr;
    const liq_error quantized = liq_image_quantize(image.get(), attr.get(), &rawResult);
    std::unique_ptr<liq_result, LiqDeleter> result(rawResult);
    if (quantized != LIQ_OK || !result)
        return quantized == LIQ_OUT_OF_MEMORY ? OutOfMemoryProblem() : EncoderProblem(QCoreApplication::translate("PictureExport", "无法建立调色板"));
    liq_set_dithering_level(result.get(), 1.0f);

    std::vector<unsigned char*> outRows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        outRows[std::size_t(y)] = palette.indices.data() + std::size_t(y) * std::size_t(width);
    const liq_error remapped = liq_write_remapped_image_rows(result.get(), image.get(), outRows.data());
    if (remapped != LIQ_OK)
        return remapped == LIQ_OUT_OF_MEMORY ? OutOfMemoryProblem() : EncoderProblem(QCoreApplication::translate("PictureExport", "无法映射颜色"));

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
        return {0, QCoreApplication::translate("PictureExport", "图片太大：GIF 图片的宽和高最多 %1 像素").arg(MaxGifSide)};
    OpaqueRows pixels(picture);
    if (!pixels.isValid())
        return {0, OutOfMemoryProblem()};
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
