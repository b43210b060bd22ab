#pragma once

#include "SealTemplate.h"

#include <QPainterPath>
#include <QPoint>

#include <array>

class QPainter;

namespace vermilion {

// The ten integer vertices of a shape's five-pointed star, top point first,
// clockwise, alternating outer and inner radius.
std::array<QPoint, 10> StarVertices(const SealShape& shape, int sealWidth, int sealHeight);

// The outline a star, rectangle or ellipse shape is filled or stroked along,
// in seal pixels; empty for other types.
QPainterPath ShapeOutlinePath(const SealShape& shape, int sealWidth, int sealHeight);

// Filled (type 2) or outlined (type 3, at least 1 pixel wide) star.
void DrawStarShape(QPainter& canvas, const SealShape& shape, int sealWidth, int sealHeight);

// Rectangles (4 filled, 5 outlined; rounded when roundness is not 0) and
// ellipses (6 filled, 7 outlined) in the shape's box; other types draw nothing.
void DrawBasicShape(QPainter& canvas, const SealShape& shape, int sealWidth, int sealHeight);

} // namespace vermilion
