#include "LeftOutPictures.h"

#include "FieldText.h"
#include "PictureCache.h"
#include "SealEnums.h"

#include <QCoreApplication>

#include <cstdio>

namespace vermilion {

QStringList LeftOutPictures(const SealTemplate& record)
{
    QStringList notes;
    for (const SealShape& shape : record.shapes) {
        if (shape.type != ShapeImage)
            continue;
        const std::u16string_view text = FieldText(shape.imagePath);
        if (text.empty())
            continue;
        const QString path = QString::fromUtf16(text.data(), qsizetype(text.size()));
        const QString reason = PictureFailureText(PictureRefusal(path));
        if (!reason.isEmpty())
            notes << QCoreApplication::translate("vermilion-render", "图片未画出 %1：%2").arg(path, reason);
    }
    return notes;
}

void ReportLeftOutPictures(const SealTemplate& record)
{
    for (const QString& note : LeftOutPictures(record))
        std::fprintf(stderr, "%s\n", note.toLocal8Bit().constData());
}

} // namespace vermilion
