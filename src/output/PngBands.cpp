#include "PngBands.h"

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
// before (RGBA or RGB, from QRgb values).
void FilterRow(const QRgb* pixels, int width, bool alpha, unsigned char* out)
{
    *out++ = 1; // sub
    QRgb before = 0;
    for (int x = 0; x < width; ++x) {
        const QRgb p = pixels[x];
        *out++ = static_cast<unsigned char>(qRed(p) - qRed(before));
        *out++ = static_cast<unsigned char>(qGreen(p) - qGreen(before));
        *out++ = static_cast<unsigned char>(qBlue(p) - qBlue(before));
        if (alpha)
            *out++ = static_cast<unsigned char>(qAlpha(p) - qAlpha(before));
        before = p;
    }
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
    z_stream* stream = Stream(m_stream);
    if (deflateReset(stream) != Z_OK)
        return false;
    band.deflated.resize(qsizetype(deflateBound(stream, uLong(band.filtered.size())) + 16));
    stream->next_in = band.filtered.data();
    stream->avail_in = uInt(band.filtered.size());
    stream->next_out = reinterpret_cast<Bytef*>(band.deflated.data());
    stream->avail_out = uInt(band.deflated.size());
    // A full flush ends the band on a byte with no reference to it left
    // open, so that bands join in any company.
    if (deflate(stream, Z_FULL_FLUSH) != Z_OK || stream->avail_in != 0 || stream->avail_out == 0)
        return false;
    band.deflated.resize(qsizetype(band.deflated.size() - stream->avail_out));
    band.adler = adler32(1, band.filtered.data(), uInt(band.filtered.size()));
    return true;
}

bool PngBandEncoder::encode(const QImage& picture, QByteArray& png)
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
    const std::size_t rowBytes = 1 + std::size_t(width) * (alpha ? 4 : 3);
    const int bandCount = (height + BandRows - 1) / BandRows;
    m_bands.resize(std::size_t(bandCount));

    uLong adler = 1;
    for (int b = 0; b < bandCount; ++b) {
        const int top = b * BandRows;
        const int rows = std::min(BandRows, height - top);
        m_rows.resize(rowBytes * std::size_t(rows));
        for (int y = 0; y < rows; ++y)
            FilterRow(reinterpret_cast<const QRgb*>(picture.constScanLine(top + y)), width, alpha,
                      m_rows.data() + rowBytes * std::size_t(y));
        Band& band = m_bands[std::size_t(b)];
        if (band.filtered != m_rows || band.deflated.isEmpty()) {
            band.filtered.swap(m_rows);
            if (!deflateBand(band)) {
                m_bands.clear();
                return false;
            }
        }
        adler = adler32_combine(adler, band.adler, z_off_t(band.filtered.size()));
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
