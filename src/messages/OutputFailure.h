#pragma once

#include "SealSizeFailure.h"

#include <QString>

#include <cstdint>

namespace vermilion {

// Why a picture, a vector document or a production file was not written.
enum class OutputFailureCode {
    None,
    FileError,         // the file could not be written: errorNumber
    NoSealPicture,     // the renderer has no seal picture: seal says why
    EmptySeal,         // the seal picture handed over is empty
    NoEncoder,         // no encoder for the format: detail is its file extension
    VectorDocument,    // the SVG or PDF document could not be made: detail is its file extension
    SizeAtDensity,     // at dpi the picture is under 1 or over 2^28 pixels
    OutOfMemory,
    EncoderFailed,     // detail: the encoding library's own text
    PaletteFailed,     // the GIF palette could not be made
    BmpTooLarge,       // a BMP file is at most 4 GB
    GifTooLarge,       // a side is over limit pixels
    JpegTooLarge,      // a side is over limit pixels
    ProductionFormat,  // production output to a format it does not write (PDF)
    NoSealSize,        // outlines of a design without a size
    OutlineTooComplex, // outlines of more than limit points
    OutlineTooMuchWork, // combining the outlines would take too long (shapes piled on one another)
};

struct OutputFailure {
    OutputFailureCode code = OutputFailureCode::None;
    QString path;           // the file that was to be written
    int errorNumber = 0;    // FileError: the operating system's error number
    std::int64_t limit = 0; // see the codes
    double dpi = 0;         // SizeAtDensity
    QString detail;         // see the codes; shown as it is, never read
    SealSizeFailure seal;   // NoSealPicture

    bool failed() const { return code != OutputFailureCode::None; }

    static OutputFailure Of(OutputFailureCode code, std::int64_t limit = 0)
    {
        OutputFailure failure;
        failure.code = code;
        failure.limit = limit;
        return failure;
    }
    static OutputFailure File(int errorNumber)
    {
        OutputFailure failure = Of(OutputFailureCode::FileError);
        failure.errorNumber = errorNumber;
        return failure;
    }
    static OutputFailure WithDetail(OutputFailureCode code, const QString& detail)
    {
        OutputFailure failure = Of(code);
        failure.detail = detail;
        return failure;
    }
    static OutputFailure AtDensity(double dpi)
    {
        OutputFailure failure = Of(OutputFailureCode::SizeAtDensity);
        failure.dpi = dpi;
        return failure;
    }
    static OutputFailure NoSeal(const SealSizeFailure& seal)
    {
        OutputFailure failure = Of(OutputFailureCode::NoSealPicture);
        failure.seal = seal;
        return failure;
    }
};

// What went wrong, without the file: "内存不足", "图片太大：GIF 图片的宽和高最多
// 65535 像素", the system's words for an error number; empty for None.
QString OutputCauseText(const OutputFailure& failure);

// The note for a picture shape that outlines leave out, given the item's
// name as shown ("图形3 是图片，没有轮廓，已略去").
QString LeftOutPictureText(const QString& itemName);

// What the user is told, in the interface's language: "保存失败 <path>：<cause>",
// or for NoSealPicture why there is no seal picture ("无法画出图章：…");
// empty for None.
QString OutputFailureText(const OutputFailure& failure);

} // namespace vermilion
