/*
 * Checks a picture file's bytes against size, scan-count and memory bounds before letting
 * QImageReader decode any pixel. For JPEG data, ScanJpegLayout walks the marker segments to find
 * the frame size, sampling factors and scan count, and estimates the coefficient buffer a
 * progressive or multi-scan decode keeps. DecodePictureBytes refuses an empty or oversized file, a
 * JPEG with too many scans, a picture whose header size needs too much image memory, or a JPEG
 * whose image plus coefficients pass the decoder limit, and only then reads the image.
 */
#include "PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace vermilion {

namespace {

// The same bound as the reader's allocation limit, in bytes: 256 << 20.
constexpr std::int64_t ImageByteLimit = std::int64_t(PictureAllocationLimitMB) << 20;

int Byte(const char* data, std::size_t at)
{
    return static_cast<unsigned char>(data[at]);
}

int BigEndian16(const char* data, std::size_t at)
{
    return (Byte(data, at) << 8) | Byte(data, at + 1);
}

bool IsStartOfFrame(int marker)
{
    // C4, C8 and CC lie in the frame-marker range but are not frame headers.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Rounds up for positive a and b, e.g. CeilDiv(500, 8) is 63.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
    return (a + b - 1) / b;
}

} // namespace

JpegLayout ScanJpegLayout(const char* data, std::size_t size)
{
    JpegLayout layout;
    // Data not starting with the start-of-image marker FF D8 is treated as not JPEG.
    if (size < 4 || Byte(data, 0) != 0xFF || Byte(data, 1) != 0xD8)
        return layout;
    layout.isJpeg = true;
    int sampling[4][2] {};
    int maxH = 1;
    int maxV = 1;
    std::size_t at = 2;
    while (at + 1 < size) {
        if (Byte(data, at) != 0xFF) {
            ++at; // junk between segments, as decoders skip it
            continue;
        }
        const int marker = Byte(data, at + 1);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xD9)
            break;
        // These markers stand alone with no length field.
        if (marker == 0x01 || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (at + 3 >= size)
            break;
        const int length = BigEndian16(data, at + 2);
        // The length counts its own two bytes; a segment running past the end stops the scan.
        if (length < 2 || at + 2 + std::size_t(length) > size)
            break;
        const std::size_t body = at + 4;
        // Only the first frame header counts; its body is precision, height, width, component
        // count, then three bytes per component.
        if (IsStartOfFrame(marker) && length >= 8 && layout.components == 0) {
            layout.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            layout.height = BigEndian16(data, body + 1);
            layout.width = BigEndian16(data, body + 3);
            const int count = Byte(data, body + 5);
            layout.components = count;
            for (int c = 0; c < count && c < 4 && 8 + 3 * (c + 1) <= length; ++c) {
                const int factors = Byte(data, body + 6 + std::size_t(3 * c) + 1);
                // Factors are clamped to 1..4 so a corrupt byte cannot make a zero divisor below.
                sampling[c][0] = std::clamp(factors >> 4, 1, 4);
                sampling[c][1] = std::clamp(factors & 15, 1, 4);
                maxH = std::max(maxH, sampling[c][0]);
                maxV = std::max(maxV, sampling[c][1]);
            }
        }
        at += 2 + std::size_t(length);
        // A start-of-scan segment is followed by entropy-coded data, skipped here so its bytes are
        // not taken for markers.
        if (marker == 0xDA) {
            ++layout.scans;
            // Entropy-coded data runs to the next marker that is not a
            // stuffed zero or a restart marker.
            while (at + 1 < size) {
                if (Byte(data, at) == 0xFF) {
                    const int next = Byte(data, at + 1);
                    if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
                        break;
                    // For FF FF only one byte is skipped, so the second FF is examined as a marker
                    // start.
                    at += next == 0xFF ? 1 : 2;
                } else {
                    ++at;
                }
            }
        }
    }
    if (layout.progressive || layout.scans > 1) {
        // Every block of every component, 64 coefficients of two bytes each.
        for (int c = 0; c < std::min(layout.components, 4); ++c) {
            // Example: 1000x800 with Y sampled 2x2 and chroma 1x1 gives Y 125x100 blocks and each
            // chroma 63x50; at 128 bytes a block that is 1,600,000 + 2 x 403,200 = 2,406,400
            // bytes.
            const std::int64_t columns = CeilDiv(CeilDiv(std::int64_t(layout.width) * sampling[c][0], maxH), 8);
            const std::int64_t rows = CeilDiv(CeilDiv(std::int64_t(layout.height) * sampling[c][1], maxV), 8);
            layout.coefficientBytes += columns * rows * 64 * 2;
        }
    }
    return layout;
}

DecodedPicture DecodePictureBytes(const QByteArray& bytes)
{
    const auto refuse = [](PictureFailure failure) { return DecodedPicture {{}, std::move(failure)}; };
    if (bytes.isEmpty())
        return refuse(PictureFailure::Of(PictureFailureCode::EmptyFile));
    if (bytes.size() > PictureFileSizeLimit)
        return refuse(PictureFailure::Of(PictureFailureCode::FileTooLarge, PictureFileSizeLimit));

    const JpegLayout jpeg = ScanJpegLayout(bytes.constData(), std::size_t(bytes.size()));
    // The scan count is checked before any decoding starts.
    if (jpeg.isJpeg && jpeg.scans > PictureScanLimit)
        return refuse(PictureFailure::Of(PictureFailureCode::TooManyScans, PictureScanLimit, jpeg.scans));

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(PictureAllocationLimitMB);
    const QSize size = reader.size();
    // Four bytes a pixel; an unknown size counts as zero here and is left to the reader's
    // allocation limit. Example: 10000x10000 needs 400,000,000 bytes, over 268,435,456, and is
    // refused.
    const std::int64_t imageBytes = size.isValid() ? std::int64_t(size.width()) * size.height() * 4 : 0;
    if (imageBytes > ImageByteLimit)
        return refuse(PictureFailure::Size(size.width(), size.height(), ImageByteLimit));
    if (jpeg.isJpeg) {
        // The final image plus the coefficient buffer, against the decoder memory limit of 384
        // MiB.
        const std::int64_t needed = std::int64_t(jpeg.width) * jpeg.height * 4 + jpeg.coefficientBytes;
        if (needed > PictureDecoderMemoryLimit)
            return refuse(PictureFailure::Of(PictureFailureCode::TooMuchMemory, PictureDecoderMemoryLimit, needed));
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return refuse(PictureFailure::Decoding(reader.errorString()));
    return {image, {}};
}

} // namespace vermilion
