#pragma once

#include "SealTemplate.h"

#include <QPainterPath>

class QPainter;

namespace vermilion {

// Draws one border centred on a seal of sealWidth x sealHeight: a circle of
// the smaller of width and height, or a rectangle rounded by `roundness`;
// fill first, then outline. Draws nothing for type 0, other types, or a
// width or height below 1. With `ellipse` a circle border is the ellipse
// of its width x height instead.
void DrawBorder(QPainter& canvas, const SealBorder& border, int sealWidth, int sealHeight, bool ellipse = false);

// The same border as filled geometry limited to `allowed`: the fill and the
// outline's stroke, each intersected with it. For devices that cannot clip.
void DrawBorderWithin(QPainter& canvas, const SealBorder& border, int sealWidth, int sealHeight,
                      const QPainterPath& allowed, bool ellipse = false);

} // namespace vermilion
