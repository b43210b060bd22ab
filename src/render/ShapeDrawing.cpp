/*
 * Builds a seal shape's outline in seal pixels and fills or strokes it. Both draw functions start
 * from ShapeOutlinePath, which chooses the geometry by type: stars come from StarVertices, while
 * rectangles and ellipses come from a box that CentredStart places and the shape's offsets move.
 * Each draw function then picks fill or stroke by the same type and draws nothing for types
 * outside its own set.
 */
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
    // The star fits a square of the smaller side, and its outer radius is the integer half of that
    // side, so a side of 81 gives 40.
    const float outer = float(side / 2);
    // Centre: the integer halves first, the sums in single precision.
    const float cx = float(CentredStart(sealWidth, side)) + outer + float(shape.offsetX);
    const float cy = float(CentredStart(sealHeight, side)) + outer + float(shape.offsetY);
    const int icx = TruncToInt(cx);
    const int icy = TruncToInt(cy);
    // The inner radius is about 0.382 of the outer one, so an outer radius of 40 gives an inner
    // radius of about 15.28.
    const float inner = float(1.0 - (std::sqrt(5.0) - 1.0) * 0.5) * outer;

    std::array<QPoint, 10> vertices;
    for (int i = 0; i < 10; ++i) {
        const float rho = (i % 2 == 0) ? outer : inner;
        // Vertex i lies i × 36 degrees clockwise from straight up. Even steps take the outer
        // radius and odd steps the inner one.
        const float angle = float(double(i * 36) * 0.017453292519943295);
        const float dx = std::sin(angle) * rho;
        const float dy = std::cos(angle) * rho;
        // Each offset is truncated on its own before it is added to the truncated centre. For i =
        // 1 with an inner radius of 15.28, dx ≈ 8.98 becomes 8 and dy ≈ 12.36 becomes 12, giving
        // (icx + 8, icy − 12); up is minus y.
        vertices[std::size_t(i)] = QPoint(TruncToInt(double(icx) + double(TruncToInt(dx))),
                                          TruncToInt(double(icy) - double(TruncToInt(dy))));
    }
    return vertices;
}

QPainterPath ShapeOutlinePath(const SealShape& shape, int sealWidth, int sealHeight)
{
    QPainterPath path;
    switch (shape.type) {
    case ShapeSolidStar:
    case ShapeHollowStar: {
        const std::array<QPoint, 10> vertices = StarVertices(shape, sealWidth, sealHeight);
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(QPolygonF(QPolygon(QList<QPoint>(vertices.begin(), vertices.end()))));
        // Closing joins the tenth vertex back to the top point, so a stroked hollow star gets all
        // ten edges.
        path.closeSubpath();
        break;
    }
    case ShapeSolidRect:
    case ShapeHollowRect: {
        const ShapeBox box = BoxOf(shape, sealWidth, sealHeight);
        path = RectanglePath(box.x, box.y, box.width, box.height, shape.roundness);
        break;
    }
    case ShapeSolidEllipse:
    case ShapeHollowEllipse: {
        const ShapeBox box = BoxOf(shape, sealWidth, sealHeight);
        path.addEllipse(QRectF(double(box.x), double(box.y), double(box.width), double(box.height)));
        break;
    }
    default:
        break;
    }
    return path;
}

void DrawStarShape(QPainter& canvas, const SealShape& shape, int sealWidth, int sealHeight)
{
    const QPainterPath path = ShapeOutlinePath(shape, sealWidth, sealHeight);
    // A hollow star is stroked at least 1 pixel wide, even when lineWidth is 0 or negative.
    if (shape.type == ShapeSolidStar)
        canvas.fillPath(path, SealQColor(shape.color));
    else if (shape.type == ShapeHollowStar)
        canvas.strokePath(path, SealPen(shape.color, double(std::max(shape.lineWidth, 1))));
}

void DrawBasicShape(QPainter& canvas, const SealShape& shape, int sealWidth, int sealHeight)
{
    const QPainterPath path = ShapeOutlinePath(shape, sealWidth, sealHeight);
    switch (shape.type) {
    case ShapeSolidRect:
    case ShapeSolidEllipse:
        canvas.fillPath(path, SealQColor(shape.color));
        break;
    case ShapeHollowRect:
    case ShapeHollowEllipse:
        // Unlike the star, hollow rectangles and ellipses take lineWidth as it is, with no lower
        // limit.
        canvas.strokePath(path, SealPen(shape.color, double(shape.lineWidth)));
        break;
    default:
        break;
    }
}

} // namespace vermilion
