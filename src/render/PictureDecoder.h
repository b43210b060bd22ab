#pragma once

#include "PictureFailure.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

namespace vermilion {

// Largest decoded picture accepted, in megabytes of image memory.
inline constexpr int PictureAllocationLimitMB = 256;
// Largest memory a decoder may need for one picture, its working buffers
// included (a progressive JPEG keeps every coefficient of the picture).
inline constexpr std::int64_t PictureDecoderMemoryLimit = std::int64_t(384) << 20;
// Most scans a JPEG picture may have (each scan is a pass over the picture).
inline constexpr int PictureScanLimit = 300;
// Largest picture file read, in bytes.
inline constexpr std::int64_t PictureFileSizeLimit = std::int64_t(256) << 20;

// What the marker segments of a JPEG stream say about its decoding cost.
struct JpegLayout {
    bool isJpeg = false;
    bool progressive = false;
    int width = 0;
    int height = 0;
    int components = 0;
    int scans = 0;
    // Memory the decoder needs beyond the final image: the coefficient
    // buffer of a progressive or multi-scan stream.
    std::int64_t coefficientBytes = 0;
};

// Reads the marker segments without decoding anything.
JpegLayout ScanJpegLayout(const char* data, std::size_t size);

// A decoded picture, or why it was refused.
struct DecodedPicture {
    QImage image;
    PictureFailure refusal; // None when the picture was decoded
};

// Decodes a picture file's bytes within the bounds above; a picture past a
// bound is refused before its pixels are decoded.
DecodedPicture DecodePictureBytes(const QByteArray& bytes);

} // namespace vermilion
