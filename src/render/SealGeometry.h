#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPen>

#include "SealColor.h"

#include <cstdint>

namespace vermilion {

// Where a box of size `item` starts when centred on a seal side of `seal`
// pixels: (seal - item) / 2 truncated toward zero. Computed in 64 bits so
// that any pair of int32 values from a record is safe.
constexpr std::int64_t CentredStart(std::int64_t seal, std::int64_t item)
{
    return (seal - item) / 2;
}

// Truncation toward zero into int32, saturating at the int32 limits (NaN
// gives 0), for coordinates computed in floating point from record values.
std::int32_t TruncToInt(double value);

// An opaque colour from a stored colour (ToArgb).
inline QColor SealQColor(SealColor color)
{
    return QColor::fromRgba(ToArgb(color));
}

// A solid pen of `width` pixels, stroke centred on the outline, mitred
// corners with limit 10 and flat caps. A width of 0 or less draws the
// thinnest line the surface has.
QPen SealPen(SealColor color, double width);

// Appends one closed rounded-rectangle figure: four quarter arcs in boxes of
// 2 * radius, clockwise from the top-left corner, joined by straight edges.
// No check is made that the arcs fit the rectangle.
void AddRoundRectPath(QPainterPath& path, std::int64_t x, std::int64_t y, std::int64_t width,
                      std::int64_t height, std::int64_t radius);

// The rectangle outline used by rectangle borders, rectangle shapes and the
// clip region: rounded when radius is not 0, plain otherwise.
QPainterPath RectanglePath(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                           std::int64_t radius);

} // namespace vermilion
