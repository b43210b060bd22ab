#pragma once

#include <QImage>

#include <cstdint>

namespace vermilion {

// Where an ink raster lies in the design: pixel (i, j) of the raster covers
// the design point ((i + 0.5 - originX) / scaleX, (j + 0.5 - originY) / scaleY).
struct InkRasterFrame {
    double originX = 0;
    double originY = 0;
    double scaleX = 1; // raster pixels per design pixel
    double scaleY = 1;
    int designWidth = 0;
    int designHeight = 0;
};

// How far (in raster pixels) the wear of a pixel reads ink from around it:
// a raster drawn this much beyond the area it is worn for wears that area
// as a raster of the whole design would.
int InkWearReach(const InkRasterFrame& frame, int strength);

// The ink raster (premultiplied ARGB32) worn for a strength of 1 to 100 and
// a seed: small breaks along strokes and rings, uneven density and a rough
// edge. The wear is a pattern in design pixels drawn from the seed by integer
// hashing, so one seed gives the same worn ink on every machine, and a
// raster at twice the density shows the same wear, sampled finer. Strength
// 0 (or below) returns the ink as it is; a null or other-format image gives
// a null image.
QImage WearInk(const QImage& ink, const InkRasterFrame& frame, int strength, std::uint32_t seed);

} // namespace vermilion
