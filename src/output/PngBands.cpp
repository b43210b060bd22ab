#include "PngBands.h"

#include "ExportProgress.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vermilion {

namespace {

z_stream* Stream(void* stream)
{
    return static_cast<z_stream*>(stream);
}

void PutWord(QByteArray& out, std::uint32_t value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// A chunk of `length` data bytes already in `out` after its length and type.
void CloseChunk(QByteArray& out, qsizetype typeAt)
{
    const std::uint32_t length = std::uint32_t(out.size() - typeAt - 4);
    const auto* start = reinterpret_cast<const Bytef*>(out.constData() + typeAt);
    const uLong crc = crc32(0, start, uInt(length + 4));
    char* lengthAt = out.data() + typeAt - 4;
    lengthAt[0] = char(length >> 24);
    lengthAt[1] = char(length >> 16);
    lengthAt[2] = char(length >> 8);
    lengthAt[3] = char(length);
    PutWord(out, std::uint32_t(crc));
}

qsizetype OpenChunk(QByteArray& out, const char* type)
{
    PutWord(out, 0);
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    return typeAt;
}

// One row with the "sub" filter: each byte less the same byte of the pixel
// before (RGBA or RGB, from QRgb values). The pixels are put in the file's
// byte order first, then the bytes taken apart: loops a compiler runs on
// many bytes at once.
void FilterRow(const QRgb* pixels, int width, bool alpha, unsigned char* out, std::vector<unsigned char>& bytes)
{
    const std::size_t size = std::size_t(width) * (alpha ? 4 : 3);
    bytes.resize(size);
    unsigned char* in = bytes.data();
    if (alpha) {
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            in[4 * x] = static_cast<unsigned char>(qRed(p));
            in[4 * x + 1] = static_cast<unsigned char>(qGreen(p));
            in[4 * x + 2] = static_cast<unsigned char>(qBlue(p));
            in[4 * x + 3] = static_cast<unsigned char>(qAlpha(p));
        }
    } else {
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            in[3 * x] = static_cast<unsigned char>(qRed(p));
            in[3 * x + 1] = static_cast<unsigned char>(qGreen(p));
            in[3 * x + 2] = static_cast<unsigned char>(qBlue(p));
        }
    }
    const std::size_t step = alpha ? 4 : 3;
    *out++ = 1; // sub
    for (std::size_t i = 0; i < step && i < size; ++i)
        out[i] = in[i];
    for (std::size_t i = step; i < size; ++i)
        out[i] = static_cast<unsigned char>(in[i] - in[i - step]);
}

} // namespace

PngBandEncoder::PngBandEncoder()
{
    auto* stream = new z_stream {};
    // Raw deflate: the zlib wrapper is written here around the bands.
    if (deflateInit2(stream, 6, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) {
        delete stream;
        return;
    }
    m_stream = stream;
}

PngBandEncoder::~PngBandEncoder()
{
    if (m_stream != nullptr) {
        deflateEnd(Stream(m_stream));
        delete Stream(m_stream);
    }
}

bool PngBandEncoder::Takes(const QImage& picture)
{
    return (picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32)
        && !picture.isNull() && std::int64_t(picture.width()) * picture.height() <= MaxPixels;
}

PngBandEncoder& PngBandEncoder::ForThread()
{
    thread_local PngBandEncoder encoder;
    return encoder;
}

bool PngBandEncoder::deflateBand(Band& band)
{
    const int width = m_width;
    const std::size_t rowBytes = 1 + std::size_t(width) * (m_alpha ? 4 : 3);
    const std::size_t rows = band.pixels.size() / std::size_t(width);
    m_filtered.resize(rowBytes * rows);
    for (std::size_t y = 0; y < rows; ++y)
        FilterRow(band.pixels.data() + y * std::size_t(width), width, m_alpha, m_filtered.data() + rowBytes * y,
                  m_row);
    z_stream* stream = Stream(m_stream);
    if (deflateReset(stream) != Z_OK)
        return false;
    band.deflated.resize(qsizetype(deflateBound(stream, uLong(m_filtered.size())) + 16));
    stream->next_in = m_filtered.data();
    stream->avail_in = uInt(m_filtered.size());
    stream->next_out = reinterpret_cast<Bytef*>(band.deflated.data());
    stream->avail_out = uInt(band.deflated.size());
    // A full flush ends the band on a byte with no reference to it left
    // open, so that bands join in any company.
    if (deflate(stream, Z_FULL_FLUSH) != Z_OK || stream->avail_in != 0 || stream->avail_out == 0)
        return false;
    band.deflated.resize(qsizetype(band.deflated.size() - stream->avail_out));
    band.adler = adler32(1, m_filtered.data(), uInt(m_filtered.size()));
    band.filteredSize = m_filtered.size();
    return true;
}

bool PngBandEncoder::encode(const QImage& picture, QByteArray& png, ProgressMeter* progress)
{
    if (m_stream == nullptr || !Takes(picture))
        return false;
    const int width = picture.width();
    const int height = picture.height();
    const bool alpha = picture.format() == QImage::Format_ARGB32;
    if (width != m_width || height != m_height || alpha != m_alpha) {
        m_bands.clear();
        m_width = width;
        m_height = height;
        m_alpha = alpha;
    }
    const int bandCount = (height + BandRows - 1) / BandRows;
    m_bands.resize(std::size_t(bandCount));

    // A band whose pixels are those of the last picture keeps its bytes.
    uLong adler = 1;
    for (int b = 0; b < bandCount; ++b) {
        const int top = b * BandRows;
        const int rows = std::min(BandRows, height - top);
        Band& band = m_bands[std::size_t(b)];
        const std::size_t count = std::size_t(width) * std::size_t(rows);
        bool same = band.pixels.size() == count && !band.deflated.isEmpty();
        band.pixels.resize(count);
        for (int y = 0; y < rows; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(top + y));
            QRgb* kept = band.pixels.data() + std::size_t(y) * std::size_t(width);
            if (same && std::memcmp(kept, line, std::size_t(width) * sizeof(QRgb)) == 0)
                continue;
            same = false;
            std::memcpy(kept, line, std::size_t(width) * sizeof(QRgb));
        }
        if (!same && !deflateBand(band)) {
            m_bands.clear();
            return false;
        }
        adler = adler32_combine(adler, band.adler, z_off_t(band.filteredSize));
        // Each band kept matches its bytes, so a stop leaves the cache whole.
        if (progress && !progress->advance(top + rows, height))
            return false;
    }

    png.clear();
    qsizetype total = 64;
    for (const Band& band : m_bands)
        total += band.deflated.size();
    png.reserve(total);
    png.append("\x89PNG\r\n\x1a\n", 8);
    qsizetype at = OpenChunk(png, "IHDR");
    PutWord(png, std::uint32_t(width));
    PutWord(png, std::uint32_t(height));
    const char header[5] = {8, char(alpha ? 6 : 2), 0, 0, 0}; // depth, colour type, deflate, adaptive filters, no interlace
    png.append(header, 5);
    CloseChunk(png, at);
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0) {
        at = OpenChunk(png, "pHYs");
        PutWord(png, std::uint32_t(picture.dotsPerMeterX()));
        PutWord(png, std::uint32_t(picture.dotsPerMeterY()));
        png.append('\x01'); // per metre
        CloseChunk(png, at);
    }
    at = OpenChunk(png, "IDAT");
    png.append("\x78\x01", 2); // deflate, 32 KiB window, no dictionary
    for (const Band& band : m_bands)
        png.append(band.deflated);
    png.append("\x03\x00", 2); // an empty final block (fixed codes)
    PutWord(png, std::uint32_t(adler));
    CloseChunk(png, at);
    at = OpenChunk(png, "IEND");
    CloseChunk(png, at);
    return true;
}

} // namespace vermilion
