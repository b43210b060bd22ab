/*
 * Integer-safe helpers for seal drawing: saturating truncation of floating-point coordinates, the
 * standard pen, and rectangle outlines, plain or rounded.
 */
#include "SealGeometry.h"

#include <cmath>
#include <limits>

namespace vermilion {

std::int32_t TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // The limits are checked on the truncated value before the cast, since converting an
    // out-of-range double to int32 is undefined. 3e9 gives the int32 maximum, and -2.7 gives -2.
    if (t <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (t >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(t);
}

QPen SealPen(SealColor color, double width)
{
    QPen pen(SealQColor(color));
    // A zero or negative width becomes 0, Qt's cosmetic line of one device pixel.
    pen.setWidthF(width > 0 ? width : 0.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10.0);
    return pen;
}

void AddRoundRectPath(QPainterPath& path, std::int64_t x, std::int64_t y, std::int64_t width,
                      std::int64_t height, std::int64_t radius)
{
    const double d = 2.0 * double(radius);
    const double left = double(x);
    const double top = double(y);
    // right and bottom are the corners of the right and lower arc boxes. For x 0, width 100 and
    // radius 10: d is 20 and right is 80, a box from 80 to 100. The sum is done in 64 bits first.
    const double right = double(x + width) - d;
    const double bottom = double(y + height) - d;
    // Arcs run clockwise on screen, which is a negative sweep in Qt.
    const QRectF first(left, top, d, d);
    path.arcMoveTo(first, -180.0);
    path.arcTo(first, -180.0, -90.0);
    path.arcTo(QRectF(right, top, d, d), -270.0, -90.0);
    // Each arcTo first draws a straight line from the last point to the arc's start, and those
    // lines form the top, right and bottom edges.
    path.arcTo(QRectF(right, bottom, d, d), 0.0, -90.0);
    path.arcTo(QRectF(left, bottom, d, d), -90.0, -90.0);
    path.closeSubpath();
}

QPainterPath RectanglePath(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                           std::int64_t radius)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    if (radius != 0)
        AddRoundRectPath(path, x, y, width, height, radius);
    else
        path.addRect(QRectF(double(x), double(y), double(width), double(height)));
    return path;
}

} // namespace vermilion
