#pragma once

#include <QString>

#include <cstdint>

namespace vermilion {

// Why a picture shape's file gives no picture.
enum class PictureFailureCode {
    None,
    ReadFailed,     // the file could not be opened or read: errorNumber
    NotRegularFile, // the path names something else than a regular file
    FileTooLarge,   // the file is larger than limit bytes
    EmptyFile,
    TooManyScans,   // a JPEG of `amount` scans, more than limit
    TooLarge,       // width × height pixels, more than limit bytes of image memory
    TooMuchMemory,  // decoding needs `amount` bytes, more than limit
    DecodeFailed,   // detail: the image reader's own text
    TimedOut,       // the file did not answer within limit milliseconds
    Loading,        // the file is still being read
};

struct PictureFailure {
    PictureFailureCode code = PictureFailureCode::None;
    int errorNumber = 0;       // ReadFailed: the operating system's error number
    int width = 0;             // TooLarge: the picture's size
    int height = 0;
    std::int64_t amount = 0;   // TooManyScans: scans; TooMuchMemory: bytes
    std::int64_t limit = 0;    // see the codes
    QString detail;            // DecodeFailed: shown as it is, never read

    bool failed() const { return code != PictureFailureCode::None; }

    static PictureFailure Of(PictureFailureCode code, std::int64_t limit = 0, std::int64_t amount = 0)
    {
        PictureFailure failure;
        failure.code = code;
        failure.limit = limit;
        failure.amount = amount;
        return failure;
    }
    static PictureFailure Read(int errorNumber)
    {
        PictureFailure failure = Of(PictureFailureCode::ReadFailed);
        failure.errorNumber = errorNumber;
        return failure;
    }
    static PictureFailure Size(int width, int height, std::int64_t limit)
    {
        PictureFailure failure = Of(PictureFailureCode::TooLarge, limit);
        failure.width = width;
        failure.height = height;
        return failure;
    }
    static PictureFailure Decoding(const QString& detail)
    {
        PictureFailure failure = Of(PictureFailureCode::DecodeFailed);
        failure.detail = detail;
        return failure;
    }
    bool operator==(const PictureFailure&) const = default;
};

// Why a picture was not drawn, in the interface's language
// ("找不到图片文件", "图片太大（9000 × 9000 像素，最多 256 MB）"); empty for None.
QString PictureFailureText(const PictureFailure& failure);

} // namespace vermilion
