/*
 * Writes ink outlines as SVG text. The root element is sized in millimetres and has a viewBox of
 * the same numbers, so one user unit is one millimetre. Every polygon goes into one black even-odd
 * path, and all numbers pass through MillimetreText.
 */
#include "OutlineSvgWriter.h"

#include "InkOutlines.h"
#include "VectorExport.h"

namespace vermilion {

namespace {

QByteArray Number(double value)
{
    return MillimetreText(value);
}

} // namespace

QByteArray OutlineSvgDocument(const InkOutlines& outlines)
{
    const QByteArray width = Number(outlines.widthMm);
    const QByteArray height = Number(outlines.heightMm);
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
        + width + "mm\" height=\"" + height + "mm\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
    // One element: a hole and its outline must be filled together.
    if (!outlines.polygons.isEmpty()) {
        out += "<path fill=\"#000000\" fill-rule=\"evenodd\" d=\"";
        for (const QPolygonF& polygon : outlines.polygons) {
            for (qsizetype j = 0; j < polygon.size(); ++j) {
                // Each polygon opens a subpath with M at its first point and L at every later
                // point, and the Z below closes it back to that first point.
                out += j == 0 ? "M" : "L";
                out += Number(polygon[j].x()) + ' ' + Number(polygon[j].y());
            }
            out += "Z";
        }
        out += "\"/>\n";
    }
    out += "</svg>\n";
    return out;
}

} // namespace vermilion
