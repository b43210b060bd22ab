#pragma once

#include "OutputFailure.h"

#include <QImage>
#include <QString>

#include <span>
#include <string_view>

namespace vermilion {

class AtomicFile;
class ProgressMeter;

// What went wrong while encoding (without the file's path, which is the
// caller's): an operating-system error number from writing, or a problem of
// the picture or the encoder; or the encoding stopped because the progress
// receiver asked it to.
struct EncodeResult {
    OutputFailure failure;
    bool cancelled = false;
    bool ok() const { return !failure.failed() && !cancelled; }
    static EncodeResult Cancelled() { return {{}, true}; }
    static EncodeResult Failed(OutputFailureCode code, std::int64_t limit = 0)
    {
        return {OutputFailure::Of(code, limit), false};
    }
    static EncodeResult FileError(int errorNumber)
    {
        return {OutputFailure::File(errorNumber), false};
    }
    // `detail` is the encoding library's own text.
    static EncodeResult EncoderFailed(const QString& detail)
    {
        return {OutputFailure::WithDetail(OutputFailureCode::EncoderFailed, detail), false};
    }
};

// Writes `picture` (Format_ARGB32 or Format_RGB32, straight alpha) to the
// open file. The PNG encoder keeps alpha; the others write opaque pixels
// and ignore alpha, laying a transparent picture on white a strip at a time.
// Each reports its progress through `progress` (finishing with 1) and stops
// soon after it is asked to, with cancelled set; what it wrote is then of no
// use and the file is not to be committed.
using EncodeFunction = EncodeResult (*)(const QImage& picture, AtomicFile& file, ProgressMeter& progress);

struct ImageEncoder {
    std::string_view mimeType;
    EncodeFunction encode;
};

// The installed encoders, in lookup order.
std::span<const ImageEncoder> ImageEncoders();

// The index in ImageEncoders() of the first encoder whose MIME type equals
// `mimeType` exactly (case-sensitive), or -1.
int FindImageEncoder(std::string_view mimeType);

EncodeResult EncodePng(const QImage& picture, AtomicFile& file, ProgressMeter& progress);
EncodeResult EncodeBmp(const QImage& picture, AtomicFile& file, ProgressMeter& progress);
// Baseline JPEG at quality 100 without chroma subsampling (4:4:4).
EncodeResult EncodeJpeg(const QImage& picture, AtomicFile& file, ProgressMeter& progress);
// GIF with the picture's own colours when there are at most 256 of them,
// otherwise with a quantized palette of 256 (see GifPalette.h).
EncodeResult EncodeGif(const QImage& picture, AtomicFile& file, ProgressMeter& progress);

} // namespace vermilion
