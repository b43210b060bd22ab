// PNG through libpng directly: rows go from the picture to the encoder as
// they are (no converted copy of the picture), with the cheap "sub" row
// filter, which suits a seal's flat colours, and writes buffered to the file.
// The filtered rows are runs of zeros (flat colour, transparency) cut by
// anti-aliased edges: zlib's run-length matching packs them a few times
// faster than its general search, and smaller for seals (a photograph in a
// picture shape packs less tightly).
// Pictures taller or wider than libpng's default limit of 1,000,000 pixels
// are written too.
// Pictures of seal size (up to PngBandEncoder::MaxPixels) are written in
// bands with the same filter and compression instead (PngBands.h), so that a
// batch's rows compress only the rows that changed.

#include "PictureEncoders.h"

#include "AtomicFile.h"
#include "ExportProgress.h"
#include "PngBands.h"
#include "PngCompression.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace vermilion {

namespace {

struct PngSink {
    AtomicFile* file = nullptr; // the file written, or
    QByteArray* bytes = nullptr; // the bytes kept in memory
    PngCompression compression = SealPngCompression();
    std::vector<char> buffer;
    std::vector<png_byte> monoRow;
    int error = 0;
    QString problem;
    bool cancelled = false;
    std::jmp_buf jump;

    bool flush()
    {
        if (bytes != nullptr) {
            bytes->append(buffer.data(), qsizetype(buffer.size()));
            buffer.clear();
            return true;
        }
        if (!buffer.empty() && error == 0 && !file->write(buffer.data(), buffer.size()))
            error = file->error();
        buffer.clear();
        return error == 0;
    }
};

constexpr std::size_t PngBufferSize = 256 * 1024;

void WriteBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->buffer.size() + size > PngBufferSize && !sink->flush())
        png_error(png, "write failed");
    if (size >= PngBufferSize && sink->bytes != nullptr) {
        sink->bytes->append(reinterpret_cast<const char*>(data), qsizetype(size));
        return;
    }
    if (size >= PngBufferSize) {
        if (!sink->file->write(data, size)) {
            sink->error = sink->file->error();
            png_error(png, "write failed");
        }
        return;
    }
    sink->buffer.insert(sink->buffer.end(), reinterpret_cast<const char*>(data),
                        reinterpret_cast<const char*>(data) + size);
}

void FlushBytes(png_structp) {}

void OnError(png_structp png, png_const_charp message)
{
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    if (sink->problem.isEmpty())
        sink->problem = QString::fromLocal8Bit(message);
    std::longjmp(sink->jump, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void SetDensity(png_structp png, png_infop info, const QImage& picture)
{
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(picture.dotsPerMeterX()), png_uint_32(picture.dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
}

void SetCompression(png_structp png, const PngCompression& compression)
{
    png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.filters);
    png_set_compression_level(png, compression.level);
    png_set_compression_strategy(png, compression.strategy);
    png_set_compression_window_bits(png, compression.windowBits);
    png_set_compression_mem_level(png, compression.memoryLevel);
}

// A 1-bit picture (index 1 ink) as greyscale of bit depth 1, where 0 is
// black: each row's bits inverted.
bool EncodeMono(png_structp png, png_infop info, const QImage& picture, PngSink& sink, ProgressMeter* progress)
{
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    SetDensity(png, info, picture);
    SetCompression(png, sink.compression);
    png_write_info(png, info);
    const bool inkIsOne = picture.colorCount() < 2 || qGray(picture.color(1)) < qGray(picture.color(0));
    std::vector<png_byte>& row = sink.monoRow; // sized by the caller: nothing to destroy here
    for (int y = 0; y < picture.height(); ++y) {
        if (!progress->advance(y, picture.height())) {
            sink.cancelled = true;
            return false;
        }
        const uchar* bits = picture.constScanLine(y);
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = inkIsOne ? png_byte(~bits[i]) : png_byte(bits[i]);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

// Everything that may long-jump lives here, with no objects that need
// destroying on the way out.
bool Encode(png_structp png, png_infop info, const QImage& picture, PngSink& sink, ProgressMeter* progress)
{
    if (setjmp(sink.jump) != 0)
        return false;
    png_set_write_fn(png, &sink, &WriteBytes, &FlushBytes);
    // The format allows sides of 2^31 - 1; libpng stops at 1,000,000 unless told.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    if (picture.format() == QImage::Format_Mono)
        return EncodeMono(png, info, picture, sink, progress);
    const bool alpha = picture.format() != QImage::Format_RGB32;
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    SetDensity(png, info, picture);
    SetCompression(png, sink.compression);
    png_write_info(png, info);
    // QRgb rows: B, G, R, A in memory on little-endian hosts, A, R, G, B on
    // big-endian ones.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    png_set_swap_alpha(png);
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < picture.height(); ++y) {
        if (!progress->advance(y, picture.height())) {
            sink.cancelled = true;
            return false;
        }
        png_write_row(png, const_cast<png_bytep>(picture.constScanLine(y)));
    }
    png_write_end(png, info);
    return true;
}

// Encodes into the sink's file or bytes.
EncodeResult EncodeInto(const QImage& picture, PngSink& sink, ProgressMeter& progress)
{
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32
        && picture.format() != QImage::Format_Mono) {
        const QImage converted = picture.convertToFormat(QImage::Format_ARGB32);
        if (converted.isNull())
            return EncodeResult::Failed(OutputFailureCode::OutOfMemory);
        return EncodeInto(converted, sink, progress);
    }
    sink.buffer.reserve(PngBufferSize);
    if (picture.format() == QImage::Format_Mono)
        sink.monoRow.resize(std::size_t(picture.bytesPerLine()));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, &OnError, &OnWarning);
    if (!png)
        return EncodeResult::Failed(OutputFailureCode::OutOfMemory);
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return EncodeResult::Failed(OutputFailureCode::OutOfMemory);
    }
    const bool encoded = Encode(png, info, picture, sink, &progress);
    png_destroy_write_struct(&png, &info);
    if (sink.cancelled)
        return EncodeResult::Cancelled();
    if (encoded)
        sink.flush();
    if (sink.error != 0)
        return EncodeResult::FileError(sink.error);
    if (!encoded)
        return EncodeResult::EncoderFailed(sink.problem);
    return {};
}

} // namespace

PngCompression SealPngCompression()
{
    return {PNG_FILTER_SUB, 6, Z_RLE};
}

EncodeResult EncodePng(const QImage& picture, AtomicFile& file, ProgressMeter& progress)
{
    // Seal-sized pictures in bands, reusing what the thread's last picture
    // compressed where the rows are the same (PngBands.h).
    if (PngBandEncoder::Takes(picture)) {
        if (!progress.advance(0))
            return EncodeResult::Cancelled();
        QByteArray png;
        if (!PngBandEncoder::ForThread().encode(picture, png, &progress))
            return progress.stopped() ? EncodeResult::Cancelled() : EncodeResult::EncoderFailed(QStringLiteral("zlib"));
        if (!file.write(png.constData(), std::size_t(png.size())))
            return EncodeResult::FileError(file.error());
        return {};
    }
    PngSink sink;
    sink.file = &file;
    return EncodeInto(picture, sink, progress);
}

QByteArray EncodePngBytes(const QImage& picture, const PngCompression& compression)
{
    QByteArray bytes;
    PngSink sink;
    sink.bytes = &bytes;
    sink.compression = compression;
    ProgressMeter progress;
    if (!EncodeInto(picture, sink, progress).ok())
        return {};
    return bytes;
}

} // namespace vermilion
