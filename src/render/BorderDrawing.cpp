#include "BorderDrawing.h"

#include "SealEnums.h"
#include "SealGeometry.h"

#include <QPainter>

#include <algorithm>

namespace vermilion {

void DrawBorder(QPainter& canvas, const SealBorder& border, int sealWidth, int sealHeight)
{
    if (border.width < 1 || border.height < 1)
        return;
    const bool outline = border.lineColor != ColorTransparent && border.lineWidth > 0;
    const bool fill = border.fillColor != ColorTransparent;

    QPainterPath path;
    if (border.type == BorderCircle) {
        const std::int64_t d = std::min(border.width, border.height);
        path.addEllipse(QRectF(double(CentredStart(sealWidth, d)), double(CentredStart(sealHeight, d)),
                               double(d), double(d)));
    } else if (border.type == BorderRectangle) {
        path = RectanglePath(CentredStart(sealWidth, border.width), CentredStart(sealHeight, border.height),
                             border.width, border.height, border.roundness);
    } else {
        return;
    }
    if (fill)
        canvas.fillPath(path, SealQColor(border.fillColor));
    if (outline)
        canvas.strokePath(path, SealPen(border.lineColor, double(border.lineWidth)));
}

} // namespace vermilion
