/*
 * Writes HPGL as one byte array, drawing each polygon as a closed pen-down path after a pen-up
 * move.
 */
#include "HpglWriter.h"

#include "InkOutlines.h"

#include <cmath>

namespace vermilion {

namespace {

QByteArray Point(const QPointF& point, double heightMm)
{
    // x 12.34 mm gives 493.6, which rounds to 494; y is flipped against the frame height.
    return QByteArray::number(std::llround(point.x() * HpglUnitsPerMm)) + ','
        + QByteArray::number(std::llround((heightMm - point.y()) * HpglUnitsPerMm));
}

} // namespace

QByteArray HpglDocument(const InkOutlines& outlines)
{
    QByteArray out = "IN;SP1;\n";
    for (const QPolygonF& polygon : outlines.polygons) {
        // Polygons of fewer than three points are dropped.
        if (polygon.size() < 3)
            continue;
        out += "PU" + Point(polygon.first(), outlines.heightMm) + ";PD";
        for (qsizetype i = 1; i < polygon.size(); ++i)
            out += Point(polygon[i], outlines.heightMm) + ',';
        out += Point(polygon.first(), outlines.heightMm) + ";\n";
    }
    out += "PU;SP0;\n";
    return out;
}

} // namespace vermilion
