#pragma once

#include <QByteArray>

namespace vermilion {

struct InkOutlines;

// Plotter units per millimetre.
inline constexpr int HpglUnitsPerMm = 40;

// The outlines as an HPGL plot: "IN;", then each polygon as a pen-up move to
// its first point and a pen-down line through the others back to the first,
// in whole plotter units (40 per millimetre), y upward from the frame's
// bottom-left corner.
QByteArray HpglDocument(const InkOutlines& outlines);

} // namespace vermilion
