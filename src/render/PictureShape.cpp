/*
 * Turns a picture shape's stored path into a file path, fetches its picture through the shared
 * PictureCache and draws it stretched into the shape's box; ReadShapePictures fills the cache for
 * every picture shape of a record so that a later drawing with no wait finds them.
 */
#include "PictureShape.h"

#include "FieldText.h"
#include "SealEnums.h"
#include "SealGeometry.h"

#include "PictureCache.h"

#include <QDir>
#include <QPainter>

namespace vermilion {

QImage LoadShapePicture(const QString& path, std::chrono::milliseconds wait)
{
    return PictureCache::instance().fetch(path, wait).image;
}

QString ShapePicturePath(const SealShape& shape, const std::u16string& folder)
{
    const std::u16string_view text = FieldText(shape.imagePath);
    const QString path = QString::fromUtf16(text.data(), qsizetype(text.size()));
    // An empty or absolute path, or an unknown folder, leaves the path as stored.
    if (path.isEmpty() || folder.empty() || QDir::isAbsolutePath(path))
        return path;
    return QDir(QString::fromStdU16String(folder)).filePath(path);
}

void ReadShapePictures(const SealTemplate& record, std::chrono::milliseconds wait, const std::u16string& folder)
{
    for (const SealShape& shape : record.shapes) {
        const QString path = ShapePicturePath(shape, folder);
        if (shape.type == ShapeImage && shape.width > 0 && shape.height > 0 && !path.isEmpty())
            LoadShapePicture(path, wait);
    }
}

QRectF PictureShapeBox(const SealShape& shape, int sealWidth, int sealHeight)
{
    // The shape's box is centred in the seal and then moved by its offsets.
    return QRectF(double(CentredStart(sealWidth, shape.width) + shape.offsetX),
                  double(CentredStart(sealHeight, shape.height) + shape.offsetY), double(shape.width),
                  double(shape.height));
}

void DrawPictureShape(QPainter& canvas, const SealShape& shape, const std::u16string& folder, int sealWidth,
                      int sealHeight, std::chrono::milliseconds wait)
{
    const QString path = ShapePicturePath(shape, folder);
    if (path.isEmpty())
        return;
    const QImage picture = LoadShapePicture(path, wait);
    // Any picture not decoded, including one refused or still loading, draws nothing.
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return;
    const QRectF target = PictureShapeBox(shape, sealWidth, sealHeight);
    // save() and restore() keep the smooth-scaling hint from reaching later drawing on the same
    // painter.
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The whole image is stretched to the box; its aspect ratio is not kept.
    canvas.drawImage(target, picture, QRectF(0, 0, picture.width(), picture.height()));
    canvas.restore();
}

} // namespace vermilion
