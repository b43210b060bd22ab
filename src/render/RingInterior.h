#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <QPointF>

class QPainter;

namespace vermilion {

// The area inside a seal's outermost ring, where the anti-counterfeit marks
// go: the ellipse of the ring's inner edge (a circle for a circle border,
// the ellipse inscribed in a rectangle border), or for a design without a
// border the ellipse inscribed in the seal, a little inside its edge.
// Lengths are in millimetres of the design's physical size, so that marks
// drawn in these units come out at true size.
struct RingInterior {
    bool valid = false;
    QPointF centre;          // in design pixels
    double mmPerPixelX = 0;  // physical size of a design pixel
    double mmPerPixelY = 0;
    double radiusXMm = 0;    // semi-axes of the inner edge
    double radiusYMm = 0;

    // Sets the painter (drawing in design pixels) to millimetres about the
    // centre, x right and y down.
    void toMillimetres(QPainter& painter) const;
};

RingInterior SealRingInterior(const SealTemplate& record, const SealExtension& extension);

// The colour of the seal's ink for the marks: the outermost ring's line,
// else the first text's colour, else seal red.
SealColor SealInkColor(const SealTemplate& record);

} // namespace vermilion
