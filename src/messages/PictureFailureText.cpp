/*
 * Turns a PictureFailure into a translated message. Failures while reading are worded in the
 * "PictureCache" context and decoding failures in "PictureDecoder". Byte amounts are shown in
 * whole megabytes, rounded up.
 */
#include "PictureFailure.h"

#include <QCoreApplication>

#include <cerrno>

namespace vermilion {

namespace {

QString Megabytes(std::int64_t bytes)
{
    // Rounds up to whole MiB: 268435456 bytes gives 256, one byte more gives 257, and 0 gives 0.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

QString ReadFailureText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT: return QCoreApplication::translate("PictureCache", "找不到图片文件");
    case EACCES:
    case EPERM: return QCoreApplication::translate("PictureCache", "没有读取图片文件的权限");
    case EISDIR: return QCoreApplication::translate("PictureCache", "图片路径是一个文件夹");
    default: break;
    }
    // Error numbers without their own wording show only the number.
    return QCoreApplication::translate("PictureCache", "无法读取图片文件（系统错误 %1）").arg(errorNumber);
}

} // namespace

QString PictureFailureText(const PictureFailure& failure)
{
    switch (failure.code) {
    case PictureFailureCode::None: break;
    case PictureFailureCode::ReadFailed: return ReadFailureText(failure.errorNumber);
    case PictureFailureCode::NotRegularFile: return QCoreApplication::translate("PictureCache", "图片路径不是普通文件");
    case PictureFailureCode::FileTooLarge:
        return QCoreApplication::translate("PictureDecoder", "图片文件太大（最多 %1 MB）").arg(Megabytes(failure.limit));
    case PictureFailureCode::EmptyFile: return QCoreApplication::translate("PictureDecoder", "图片文件是空的");
    case PictureFailureCode::TooManyScans:
        return QCoreApplication::translate("PictureDecoder", "图片的扫描次数太多（%1 次，最多 %2 次）").arg(failure.amount).arg(failure.limit);
    case PictureFailureCode::TooLarge:
        return QCoreApplication::translate("PictureDecoder", "图片太大（%1 × %2 像素，最多 %3 MB）")
            .arg(failure.width)
            .arg(failure.height)
            .arg(Megabytes(failure.limit));
    case PictureFailureCode::TooMuchMemory:
        return QCoreApplication::translate("PictureDecoder", "解码图片需要的内存太多（约 %1 MB，最多 %2 MB）")
            .arg(Megabytes(failure.amount), Megabytes(failure.limit));
    case PictureFailureCode::DecodeFailed: return QCoreApplication::translate("PictureDecoder", "无法解码图片：%1").arg(failure.detail);
    case PictureFailureCode::TimedOut:
        // The limit is in milliseconds and shown in whole seconds, dropping any remainder: 2500
        // gives 2.
        return QCoreApplication::translate("PictureCache", "读取图片超时：文件超过 %1 秒没有回应").arg(failure.limit / 1000);
    case PictureFailureCode::Loading: return QCoreApplication::translate("PictureCache", "正在读取图片");
    }
    // Reached for None and for codes outside the enum.
    return {};
}

} // namespace vermilion
