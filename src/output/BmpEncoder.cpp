// BMP written here rather than by QImageWriter, which makes one write per row
// and needs the whole picture opaque first: 24-bit rows, bottom-up, laid on
// white a strip at a time and written through a buffer. The bytes are those
// QImageWriter writes for an opaque 32-bit picture.

#include "PictureEncoders.h"

#include "AtomicFile.h"
#include "ExportProgress.h"
#include "OpaqueRows.h"


#include <cstdint>
#include <limits>
#include <vector>

namespace vermilion {

namespace {

// The BMP file header is 14 bytes and the info header 40, so a 24-bit image's pixels start at byte
// 54.
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
// Rows collect in a 1 MiB buffer and are written once it fills, so the file sees a few large
// writes instead of one per row.
constexpr std::size_t WriteBufferSize = std::size_t(1) << 20;
constexpr int DefaultDotsPerMeter = 2834; // 72 dots per inch

// BMP fields are little-endian: the low byte goes first.
void Put16(std::vector<char>& out, std::uint32_t value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

void Put32(std::vector<char>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A 1-bit picture: a palette of its two colours and its rows as they are
// (most significant bit first, as in Format_Mono), bottom-up.
EncodeResult EncodeMonoBmp(const QImage& picture, AtomicFile& file, ProgressMeter& progress)
{
    // Two palette entries of 4 bytes each, stored as blue, green, red and a zero byte.
    constexpr std::size_t PaletteSize = 8;
    const int width = picture.width();
    const int height = picture.height();
    // Each row is padded to a multiple of 4 bytes: a width of 10 needs 2 bytes of bits and is
    // stored in 4.
    const std::uint64_t rowBytes = (std::uint64_t(width) + 31) / 32 * 4;
    const std::uint64_t imageBytes = rowBytes * std::uint64_t(height);
    // 14 + 40 + 8 = 62, where the mono pixel rows begin.
    const std::uint64_t offset = FileHeaderSize + InfoHeaderSize + PaletteSize;
    const std::uint64_t fileBytes = offset + imageBytes;
    // BMP size fields are 32-bit, so the total is checked in 64-bit arithmetic before being
    // narrowed.
    if (fileBytes > std::numeric_limits<std::uint32_t>::max())
        return EncodeResult::Failed(OutputFailureCode::BmpTooLarge);

    std::vector<char> buffer;
    // Room for one more row past the threshold, so the last row added before a flush does not
    // reallocate.
    buffer.reserve(WriteBufferSize + std::size_t(rowBytes));
    buffer.push_back('B');
    buffer.push_back('M');
    Put32(buffer, std::uint32_t(fileBytes));
    Put32(buffer, 0);
    Put32(buffer, std::uint32_t(offset));
    Put32(buffer, InfoHeaderSize);
    Put32(buffer, std::uint32_t(width));
    // A positive height marks the rows as stored bottom-up, matching the loop below.
    Put32(buffer, std::uint32_t(height));
    Put16(buffer, 1); // planes
    Put16(buffer, 1); // bits per pixel
    Put32(buffer, 0); // no compression
    Put32(buffer, std::uint32_t(imageBytes));
    Put32(buffer, std::uint32_t(picture.dotsPerMeterX() != 0 ? picture.dotsPerMeterX() : DefaultDotsPerMeter));
    Put32(buffer, std::uint32_t(picture.dotsPerMeterY() != 0 ? picture.dotsPerMeterY() : DefaultDotsPerMeter));
    Put32(buffer, 2); // colours used
    Put32(buffer, 2); // important colours
    for (int i = 0; i < 2; ++i) {
        // A picture with fewer than two colours in its table gets black for index 0 and white for
        // index 1.
        const QRgb colour = i < picture.colorCount() ? picture.color(i) : (i == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        buffer.push_back(char(qBlue(colour)));
        buffer.push_back(char(qGreen(colour)));
        buffer.push_back(char(qRed(colour)));
        buffer.push_back(0);
    }
    // Only the bytes that hold pixels are copied from the scan line; the rest of the row is
    // written as zeros.
    const std::size_t used = std::size_t((width + 7) / 8);
    for (int y = height - 1; y >= 0; --y) {
        // Progress counts rows already written, from 0 up to height, and a false answer stops with
        // Cancelled.
        if (!progress.advance(height - 1 - y, height))
            return EncodeResult::Cancelled();
        const char* row = reinterpret_cast<const char*>(picture.constScanLine(y));
        buffer.insert(buffer.end(), row, row + used);
        for (std::uint64_t pad = used; pad < rowBytes; ++pad)
            buffer.push_back(0);
        if (buffer.size() >= WriteBufferSize) {
            if (!file.write(buffer.data(), buffer.size()))
                return EncodeResult::FileError(file.error());
            buffer.clear();
        }
    }
    // Writes what is left after the last full buffer; with a height of 0 this is just the headers.
    if (!buffer.empty() && !file.write(buffer.data(), buffer.size()))
        return EncodeResult::FileError(file.error());
    return {};
}

} // namespace

EncodeResult EncodeBmp(const QImage& picture, AtomicFile& file, ProgressMeter& progress)
{
    // Mono pictures keep their 1-bit rows and palette; every other format becomes 24-bit.
    if (picture.format() == QImage::Format_Mono)
        return EncodeMonoBmp(picture, file, progress);
    const int width = picture.width();
    const int height = picture.height();
    // Three bytes per pixel, rounded up to 4: a width of 10 gives 30 bytes stored in 32.
    const std::uint64_t rowBytes = (std::uint64_t(width) * 24 + 31) / 32 * 4;
    const std::uint64_t imageBytes = rowBytes * std::uint64_t(height);
    const std::uint64_t fileBytes = FileHeaderSize + InfoHeaderSize + imageBytes;
    if (fileBytes > std::numeric_limits<std::uint32_t>::max())
        return EncodeResult::Failed(OutputFailureCode::BmpTooLarge);
    OpaqueRows rows(picture);
    // If OpaqueRows is not valid, nothing has been written and the result is OutOfMemory.
    if (!rows.isValid())
        return EncodeResult::Failed(OutputFailureCode::OutOfMemory);

    std::vector<char> buffer;
    buffer.reserve(WriteBufferSize + std::size_t(rowBytes));
    buffer.push_back('B');
    buffer.push_back('M');
    Put32(buffer, std::uint32_t(fileBytes));
    Put32(buffer, 0);
    Put32(buffer, std::uint32_t(FileHeaderSize + InfoHeaderSize));
    Put32(buffer, InfoHeaderSize);
    Put32(buffer, std::uint32_t(width));
    Put32(buffer, std::uint32_t(height));
    Put16(buffer, 1);  // planes
    Put16(buffer, 24); // bits per pixel
    Put32(buffer, 0);  // no compression
    Put32(buffer, std::uint32_t(imageBytes));
    Put32(buffer, std::uint32_t(picture.dotsPerMeterX() != 0 ? picture.dotsPerMeterX() : DefaultDotsPerMeter));
    Put32(buffer, std::uint32_t(picture.dotsPerMeterY() != 0 ? picture.dotsPerMeterY() : DefaultDotsPerMeter));
    Put32(buffer, 0); // colours used
    Put32(buffer, 0); // important colours

    for (int y = height - 1; y >= 0; --y) {
        if (!progress.advance(height - 1 - y, height))
            return EncodeResult::Cancelled();
        // BMP stores each pixel as blue, green, red, so the channels are split out of the QRgb in
        // that order.
        const QRgb* row = rows.row(y);
        for (int x = 0; x < width; ++x) {
            buffer.push_back(char(qBlue(row[x])));
            buffer.push_back(char(qGreen(row[x])));
            buffer.push_back(char(qRed(row[x])));
        }
        for (std::uint64_t pad = std::uint64_t(width) * 3; pad < rowBytes; ++pad)
            buffer.push_back(0);
        // The buffer is also flushed after the top row, so the final check below only writes
        // something when the loop never ran.
        if (buffer.size() >= WriteBufferSize || y == 0) {
            if (!file.write(buffer.data(), buffer.size()))
                return EncodeResult::FileError(file.error());
            buffer.clear();
        }
    }
    if (!buffer.empty() && !file.write(buffer.data(), buffer.size()))
        return EncodeResult::FileError(file.error());
    return {};
}

} // namespace vermilion
