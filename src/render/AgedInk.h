#pragma once

#include "SealExtension.h"
#include "SealPaintMode.h"
#include "SealTemplate.h"

#include <functional>

class QPainter;

namespace vermilion {

// Whether a design's ink is drawn worn: the aged look is on with a strength
// or an edge above 0 (with both 0 the seal is drawn exactly as with the look
// off).
bool DrawsAgedInk(const SealExtension& extension);

// Draws the ink of a seal in design pixels (the painter set up as for
// SealRenderer::PaintSeal).
using InkPainter = std::function<void(QPainter& painter, SealPaintMode mode)>;

// Paints the ink frayed (see InkEdge.h) and worn (see InkWear.h) on any painter, in design pixels like
// SealRenderer::PaintSeal. On a raster device at a scale without turning,
// the ink is drawn and worn at the device's own pixels, in tiles, only where
// the painter can draw; elsewhere (SVG, PDF, printers, a turned painter) it
// is one picture of the worn ink at about 600 dots per inch of the design's
// physical size (at least its own pixels, at most 4096 pixels a side),
// drawn over the design's rectangle.
void PaintAgedInk(QPainter& painter, const SealTemplate& record, const SealExtension& extension, SealPaintMode mode,
                  const InkPainter& paintInk);

} // namespace vermilion
