// PNG through libpng directly: rows go from the seal bitmap to the encoder
// one at a time (no copy of the picture, no compressed picture in memory),
// the encoded bytes reach the file through a buffer, and pictures taller or
// wider than libpng's default limit of 1,000,000 pixels are written too (the
// format allows 2^31 - 1).

#include "PictureEncoders.h"

#include "AtomicFile.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>

namespace vermilion {

namespace {

constexpr std::size_t WriteBufferSize = std::size_t(1) << 20;
constexpr png_uint_32 PngMaxSide = 0x7FFFFFFF;

struct PngSink {
    AtomicFile* file = nullptr;
    std::vector<char> buffer;
    int errorNumber = 0;
    char message[256] {};

    bool flush()
    {
        if (!buffer.empty() && !file->write(buffer.data(), buffer.size())) {
            errorNumber = file->error();
            return false;
        }
        buffer.clear();
        return true;
    }
};

void WriteData(png_structp png, png_bytep data, png_size_t size)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->buffer.insert(sink->buffer.end(), data, data + size);
    if (sink->buffer.size() >= WriteBufferSize && !sink->flush())
        png_error(png, "write failed");
}

void FlushData(png_structp)
{
}

void ErrorExit(png_structp png, png_const_charp message)
{
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void Warning(png_structp, png_const_charp)
{
}

// Only trivially destructible objects live in this frame, so the jump back
// from an error skips no destructor.
bool Compress(png_structp png, png_infop info, const QImage* picture)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    const bool alpha = picture->format() == QImage::Format_ARGB32;
    png_set_user_limits(png, PngMaxSide, PngMaxSide);
    png_set_IHDR(png, info, png_uint_32(picture->width()), png_uint_32(picture->height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture->dotsPerMeterX() > 0 && picture->dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(picture->dotsPerMeterX()), png_uint_32(picture->dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png); // QRgb 0xAARRGGBB is B, G, R, A in memory
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    if (alpha)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < picture->height(); ++y)
        png_write_row(png, const_cast<png_bytep>(picture->constScanLine(y)));
    png_write_end(png, info);
    return true;
}

} // namespace

EncodeResult EncodePng(const QImage& picture, AtomicFile& file)
{
    QImage pixels = picture;
    if (pixels.format() != QImage::Format_ARGB32 && pixels.format() != QImage::Format_RGB32) {
        pixels = picture.convertToFormat(QImage::Format_ARGB32);
        if (pixels.isNull())
            return {0, OutOfMemoryProblem()};
    }
    PngSink sink;
    sink.file = &file;
    sink.buffer.reserve(WriteBufferSize + 65536);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, &ErrorExit, &Warning);
    if (png == nullptr)
        return {0, OutOfMemoryProblem()};
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {0, OutOfMemoryProblem()};
    }
    png_set_write_fn(png, &sink, &WriteData, &FlushData);
    const bool written = Compress(png, info, &pixels);
    png_destroy_write_struct(&png, &info);
    if (sink.errorNumber != 0)
        return {sink.errorNumber, {}};
    if (!written)
        return {0, EncoderProblem(QString::fromLocal8Bit(sink.message))};
    if (!sink.flush())
        return {sink.errorNumber, {}};
    return {};
}

} // namespace vermilion
