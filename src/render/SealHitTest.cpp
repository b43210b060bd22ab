/*
 * Finds which text or shape of a seal lies under a point, and the area each item covers. Texts
 * take their area from the text drawing and shapes from their outlines; picture shapes count only
 * where their picture would be drawn. Each area is merged into one outline and clipped to the
 * seal. HitTestSeal tests every text, then every shape, from the highest index down, building each
 * area anew.
 */
#include "SealHitTest.h"

#include "FieldText.h"
#include "PictureShape.h"
#include "SealEnums.h"
#include "SealTextDrawing.h"
#include "ShapeDrawing.h"

#include <QPainterPathStroker>

#include <algorithm>

namespace vermilion {

namespace {

bool PictureIsDrawn(const SealShape& shape, const std::u16string& folder, std::chrono::milliseconds wait)
{
    const QString name = ShapePicturePath(shape, folder);
    if (name.isEmpty())
        return false;
    // With a positive wait the picture is loaded. With no wait, only a picture the cache already
    // holds counts, and no file is read.
    const QImage picture
        = wait > std::chrono::milliseconds(0) ? LoadShapePicture(name, wait) : PictureCache::instance().kept(name);
    return !picture.isNull() && picture.width() > 0 && picture.height() > 0;
}

QPainterPath ShapeArea(const SealShape& shape, const std::u16string& folder, int sealWidth, int sealHeight,
                       std::chrono::milliseconds pictureWait)
{
    QPainterPath area;
    // A shape less than one pixel wide or high has no area.
    if (shape.width < 1 || shape.height < 1)
        return area;
    switch (shape.type) {
    case ShapeImage:
        if (PictureIsDrawn(shape, folder, pictureWait))
            area.addRect(PictureShapeBox(shape, sealWidth, sealHeight));
        break;
    case ShapeSolidStar:
    case ShapeSolidRect:
    case ShapeSolidEllipse:
        area = ShapeOutlinePath(shape, sealWidth, sealHeight);
        break;
    case ShapeHollowStar:
    case ShapeHollowRect:
    case ShapeHollowEllipse: {
        // The inside counts too: an outlined frame is picked where it is
        // seen to be, not only on its line.
        const QPainterPath outline = ShapeOutlinePath(shape, sealWidth, sealHeight);
        QPainterPathStroker stroker;
        // The stroke is at least one pixel wide, so a zero line width still leaves a line to pick.
        stroker.setWidth(double(std::max(shape.lineWidth, 1)));
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setMiterLimit(10.0);
        area = outline.united(stroker.createStroke(outline));
        break;
    }
    // Other shape types have no area and are never hit.
    default:
        break;
    }
    return area;
}

} // namespace

QPainterPath SealItemArea(SealTextDrawing& text, const SealTemplate& record, const SealExtension& extension,
                          SealItemRef item, std::chrono::milliseconds pictureWait)
{
    if (record.width < 1 || record.height < 1 || !item.isValid())
        return {};
    const auto i = std::size_t(item.index);
    // An ellipseTexts entry of exactly 1 is passed as the text's ellipse flag.
    const QPainterPath area = item.kind == SealItemRef::Kind::Text
        ? text.TextArea(record.texts[i], record.width, record.height, extension.ellipseTexts[i] == 1)
        : ShapeArea(record.shapes[i], extension.pictureFolder.path, record.width, record.height, pictureWait);
    if (area.isEmpty())
        return {};
    QPainterPath seal;
    seal.addRect(QRectF(0, 0, record.width, record.height));
    // One outline without inner edges, on the seal only.
    return area.simplified().intersected(seal);
}

SealItemRef HitTestSeal(SealTextDrawing& text, const SealTemplate& record, const SealExtension& extension,
                        QPointF point, std::chrono::milliseconds pictureWait)
{
    // A point off the seal returns the empty reference without building any area.
    if (!QRectF(0, 0, record.width, record.height).contains(point))
        return {};
    // Texts are tried before shapes, each group from the last index down, and the first hit wins:
    // text 3 beats text 0, and any text beats any shape.
    for (int i = int(TextCount) - 1; i >= 0; --i) {
        const SealItemRef item = SealItemRef::text(i);
        if (SealItemArea(text, record, extension, item, pictureWait).contains(point))
            return item;
    }
    for (int i = int(ShapeCount) - 1; i >= 0; --i) {
        const SealItemRef item = SealItemRef::shape(i);
        if (SealItemArea(text, record, extension, item, pictureWait).contains(point))
            return item;
    }
    return {};
}

} // namespace vermilion
