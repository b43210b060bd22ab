/*
 * Words a seal's size failure under the "SealSizeCheck" context. SealSizeFailureText describes
 * only the two size faults. NoSealPictureText puts the "cannot draw the seal" prefix before that
 * text, or gives its own out-of-memory line.
 */
#include "SealSizeFailure.h"

#include <QCoreApplication>

namespace vermilion {

QString SealSizeFailureText(const SealSizeFailure& failure)
{
    switch (failure.code) {
    case SealSizeFailureCode::TooSmall:
        // A width of 0 and a height of 120 end the sentence with 现在是 0 × 120.
        return QCoreApplication::translate("SealSizeCheck", "图章的宽度和高度至少为 1（现在是 %1 × %2）").arg(failure.width).arg(failure.height);
    case SealSizeFailureCode::TooLarge:
        return QCoreApplication::translate("SealSizeCheck", "图章太大（%1 × %2），最多 %3 个像素")
            .arg(failure.width)
            .arg(failure.height)
            .arg(failure.limit);
    case SealSizeFailureCode::None:
    case SealSizeFailureCode::OutOfMemory: break;
    }
    return {};
}

QString NoSealPictureText(const SealSizeFailure& failure)
{
    switch (failure.code) {
    case SealSizeFailureCode::None: break;
    case SealSizeFailureCode::TooSmall:
    case SealSizeFailureCode::TooLarge: return QCoreApplication::translate("SealSizeCheck", "无法画出图章：") + SealSizeFailureText(failure);
    case SealSizeFailureCode::OutOfMemory: return QCoreApplication::translate("SealSizeCheck", "无法画出图章：内存不足");
    }
    return {};
}

} // namespace vermilion
