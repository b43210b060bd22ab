#pragma once

#include "InkWear.h"

#include <QImage>

#include <cstdint>

namespace vermilion {

// How far (in raster pixels) the worn edge of a pixel reads ink from around
// it: a raster drawn this much beyond the area it is frayed for frays that
// area as a raster of the whole design would. 0 for an edge of 0.
int InkEdgeReach(const InkRasterFrame& frame, int edge);

// The ink raster (premultiplied ARGB32) with its outline frayed for an edge
// of 1 to 100 and a seed (毛边): the outline of rings and strokes moved in
// and out along its normal by seeded noise (a slow swing, small bumps and
// bites, and fine hairs of ink running out), up to 1.2 design pixels either
// way at 100, the hairs up to another 1 outward. Only pixels within that reach
// of the ink's outline change; the solid ink inside and the
// empty paper beyond stay as they are, and a thin stroke keeps its middle.
// The noise is a pattern in design pixels (see InkWear.h), so one seed frays
// the same way on every machine and at every density (layers finer than
// about two raster pixels fade to their mean rather than alias). Edge 0 (or below)
// returns the ink as it is; a null or other-format image gives a null image.
QImage FrayInkEdge(const QImage& ink, const InkRasterFrame& frame, int edge, std::uint32_t seed);

} // namespace vermilion
