/*
 * Tries the file of each picture shape for a reason it could not be drawn, and words each reason
 * as a note, either returned or printed to standard error.
 */
#include "LeftOutPictures.h"

#include "FieldText.h"
#include "PictureCache.h"
#include "PictureShape.h"
#include "SealEnums.h"

#include <QCoreApplication>

#include <cstdio>

namespace vermilion {

QStringList LeftOutPictures(const SealTemplate& record, const std::u16string& folder)
{
    QStringList notes;
    for (const SealShape& shape : record.shapes) {
        if (shape.type != ShapeImage)
            continue;
        // A shape is skipped when no path can be made for it, or when PictureFailureText gives an
        // empty reason for its file.
        const QString path = ShapePicturePath(shape, folder);
        if (path.isEmpty())
            continue;
        const QString reason = PictureFailureText(PictureRefusal(path));
        if (!reason.isEmpty())
            notes << QCoreApplication::translate("vermilion-render", "图片未画出 %1：%2").arg(path, reason);
    }
    return notes;
}

void ReportLeftOutPictures(const SealTemplate& record, const std::u16string& folder)
{
    for (const QString& note : LeftOutPictures(record, folder))
        std::fprintf(stderr, "%s\n", note.toLocal8Bit().constData());
}

} // namespace vermilion
