#include "PdfPageGeometry.h"

#include <algorithm>

namespace vermilion {

QRectF PdfBox(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        return {};
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return QRectF(QPointF(std::min(r.llx, r.urx), std::min(r.lly, r.ury)),
                  QPointF(std::max(r.llx, r.urx), std::max(r.lly, r.ury)));
}

PageGeometry ReadPageGeometry(QPDFPageObjectHelper& page)
{
    PageGeometry geometry;
    geometry.box = PdfBox(page.getCropBox());
    if (geometry.box.isEmpty())
        geometry.box = PdfBox(page.getMediaBox());
    if (geometry.box.isEmpty())
        geometry.box = QRectF(0, 0, 612, 792);
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    geometry.rotate = rotate.isInteger() ? int(rotate.getIntValue() % 360) : 0;
    QPDFObjectHandle unit = page.getObjectHandle().getKey("/UserUnit");
    double number = 1.0;
    geometry.userUnit = unit.isNumber() && unit.getValueAsNumber(number) ? number : 1.0;
    return geometry;
}

} // namespace vermilion
