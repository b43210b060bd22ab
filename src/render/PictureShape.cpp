#include "PictureShape.h"

#include "FieldText.h"
#include "SealEnums.h"
#include "SealGeometry.h"

#include "PictureCache.h"

#include <QPainter>

namespace vermilion {

QImage LoadShapePicture(const QString& path, std::chrono::milliseconds wait)
{
    return PictureCache::instance().fetch(path, wait).image;
}

void ReadShapePictures(const SealTemplate& record, std::chrono::milliseconds wait)
{
    for (const SealShape& shape : record.shapes) {
        const std::u16string_view path = FieldText(shape.imagePath);
        if (shape.type == ShapeImage && shape.width > 0 && shape.height > 0 && !path.empty())
            LoadShapePicture(QString::fromUtf16(path.data(), qsizetype(path.size())), wait);
    }
}

QRectF PictureShapeBox(const SealShape& shape, int sealWidth, int sealHeight)
{
    return QRectF(double(CentredStart(sealWidth, shape.width) + shape.offsetX),
                  double(CentredStart(sealHeight, shape.height) + shape.offsetY), double(shape.width),
                  double(shape.height));
}

void DrawPictureShape(QPainter& canvas, const SealShape& shape, int sealWidth, int sealHeight,
                      std::chrono::milliseconds wait)
{
    const std::u16string_view path = FieldText(shape.imagePath);
    if (path.empty())
        return;
    const QImage picture = LoadShapePicture(QString::fromUtf16(path.data(), qsizetype(path.size())), wait);
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return;
    const QRectF target = PictureShapeBox(shape, sealWidth, sealHeight);
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    canvas.drawImage(target, picture, QRectF(0, 0, picture.width(), picture.height()));
    canvas.restore();
}

} // namespace vermilion
