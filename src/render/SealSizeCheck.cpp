#include "SealSizeCheck.h"

#include "SealRenderer.h"

#include <QCoreApplication>

namespace vermilion {

QString SealSizeProblem(const SealTemplate& record)
{
    if (record.width < 1 || record.height < 1)
        return QCoreApplication::translate("SealSizeCheck", "图章的宽度和高度至少为 1（现在是 %1 × %2）").arg(record.width).arg(record.height);
    if (std::int64_t(record.width) * record.height > MaxSealPixels)
        return QCoreApplication::translate("SealSizeCheck", "图章太大（%1 × %2），最多 %3 个像素")
            .arg(record.width)
            .arg(record.height)
            .arg(MaxSealPixels);
    return {};
}

QString NoSealPictureReason(const SealTemplate& record)
{
    const QString problem = SealSizeProblem(record);
    if (!problem.isEmpty())
        return QCoreApplication::translate("SealSizeCheck", "无法画出图章：") + problem;
    return QCoreApplication::translate("SealSizeCheck", "无法画出图章：内存不足");
}

} // namespace vermilion
