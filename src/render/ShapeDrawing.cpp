#include "ShapeDrawing.h"

#include "SealEnums.h"
#include "SealGeometry.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace vermilion {

namespace {

struct ShapeBox {
    std::int64_t x, y, width, height;
};

ShapeBox BoxOf(const SealShape& shape, int sealWidth, int sealHeight)
{
    return {CentredStart(sealWidth, shape.width) + shape.offsetX,
            CentredStart(sealHeight, shape.height) + shape.offsetY, shape.width, shape.height};
}

} // namespace

std::array<QPoint, 10> StarVertices(const SealShape& shape, int sealWidth, int sealHeight)
{
    const std::int64_t side = std::min(shape.width, shape.height);
    const float outer = float(side / 2);
    // Centre: the integer halves first, the sums in single precision.
    const float cx = float(CentredStart(sealWidth, side)) + outer + float(shape.offsetX);
    const float cy = float(CentredStart(sealHeight, side)) + outer + float(shape.offsetY);
    const int icx = TruncToInt(cx);
    const int icy = TruncToInt(cy);
    const float inner = float(1.0 - (std::sqrt(5.0) - 1.0) * 0.5) * outer;

    std::array<QPoint, 10> vertices;
    for (int i = 0; i < 10; ++i) {
        const float rho = (i % 2 == 0) ? outer : inner;
        const float angle = float(double(i * 36) * 0.017453292519943295);
        const float dx = std::sin(angle) * rho;
        const float dy = std::cos(angle) * rho;
        vertices[std::size_t(i)] = QPoint(TruncToInt(double(icx) + double(TruncToInt(dx))),
                                          TruncToInt(double(icy) - double(TruncToInt(dy))));
    }
    return vertices;
}

void DrawStarShape(QPainter& canvas, const SealShape& shape, int sealWidth, int sealHeight)
{
    const std::array<QPoint, 10> vertices = StarVertices(shape, sealWidth, sealHeight);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(QPolygon(QList<QPoint>(vertices.begin(), vertices.end()))));
    path.closeSubpath();
    if (shape.type == ShapeSolidStar)
        canvas.fillPath(path, SealQColor(shape.color));
    else if (shape.type == ShapeHollowStar)
        canvas.strokePath(path, SealPen(shape.color, double(std::max(shape.lineWidth, 1))));
}

void DrawBasicShape(QPainter& canvas, const SealShape& shape, int sealWidth, int sealHeight)
{
    const ShapeBox box = BoxOf(shape, sealWidth, sealHeight);
    const QColor color = SealQColor(shape.color);
    switch (shape.type) {
    case ShapeSolidRect:
        canvas.fillPath(RectanglePath(box.x, box.y, box.width, box.height, shape.roundness), color);
        break;
    case ShapeHollowRect:
        canvas.strokePath(RectanglePath(box.x, box.y, box.width, box.height, shape.roundness),
                          SealPen(shape.color, double(shape.lineWidth)));
        break;
    case ShapeSolidEllipse:
    case ShapeHollowEllipse: {
        QPainterPath path;
        path.addEllipse(QRectF(double(box.x), double(box.y), double(box.width), double(box.height)));
        if (shape.type == ShapeSolidEllipse)
            canvas.fillPath(path, color);
        else
            canvas.strokePath(path, SealPen(shape.color, double(shape.lineWidth)));
        break;
    }
    default:
        break;
    }
}

} // namespace vermilion
