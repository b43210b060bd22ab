/*
 * Draws a seal's border as a centred circle, ellipse or rounded rectangle, either painted straight
 * onto the canvas or, for devices that cannot clip, as filled geometry cut down to an allowed
 * region. Both entry points build the same outline through BorderPath. They return early on a
 * width or height below 1 or on an empty path, then fill before outlining so the line lies over
 * the fill.
 */
#include "BorderDrawing.h"

#include "SealEnums.h"
#include "SealGeometry.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace vermilion {

namespace {

// The border's outline path; empty for a type that draws nothing.
QPainterPath BorderPath(const SealBorder& border, int sealWidth, int sealHeight, bool ellipse)
{
    QPainterPath path;
    // With ellipse set, a 40 x 30 border gives a 40 x 30 ellipse; without it, the next branch
    // takes the smaller side and draws a 30 x 30 circle.
    if (border.type == BorderCircle && ellipse) {
        path.addEllipse(QRectF(double(CentredStart(sealWidth, border.width)),
                               double(CentredStart(sealHeight, border.height)), double(border.width),
                               double(border.height)));
    } else if (border.type == BorderCircle) {
        const std::int64_t d = std::min(border.width, border.height);
        path.addEllipse(QRectF(double(CentredStart(sealWidth, d)), double(CentredStart(sealHeight, d)),
                               double(d), double(d)));
    } else if (border.type == BorderRectangle) {
        path = RectanglePath(CentredStart(sealWidth, border.width), CentredStart(sealHeight, border.height),
                             border.width, border.height, border.roundness);
    }
    return path;
}

} // namespace

void DrawBorder(QPainter& canvas, const SealBorder& border, int sealWidth, int sealHeight, bool ellipse)
{
    if (border.width < 1 || border.height < 1)
        return;
    // An outline needs both a non-transparent colour and a positive width, so a line width of 0
    // draws no line at all.
    const bool outline = border.lineColor != ColorTransparent && border.lineWidth > 0;
    const bool fill = border.fillColor != ColorTransparent;
    const QPainterPath path = BorderPath(border, sealWidth, sealHeight, ellipse);
    if (path.isEmpty())
        return;
    if (fill)
        canvas.fillPath(path, SealQColor(border.fillColor));
    if (outline)
        canvas.strokePath(path, SealPen(border.lineColor, double(border.lineWidth)));
}

void DrawBorderWithin(QPainter& canvas, const SealBorder& border, int sealWidth, int sealHeight,
                      const QPainterPath& allowed, bool ellipse)
{
    if (border.width < 1 || border.height < 1)
        return;
    const QPainterPath path = BorderPath(border, sealWidth, sealHeight, ellipse);
    if (path.isEmpty())
        return;
    if (border.fillColor != ColorTransparent)
        canvas.fillPath(path.intersected(allowed), SealQColor(border.fillColor));
    if (border.lineColor != ColorTransparent && border.lineWidth > 0) {
        const QPen pen = SealPen(border.lineColor, double(border.lineWidth));
        QPainterPathStroker stroker(pen);
        // The stroke is turned into an area so that it can be intersected with allowed, just like
        // the fill.
        QPainterPath stroke = stroker.createStroke(path);
        stroke.setFillRule(Qt::WindingFill);
        // The winding rule and simplified() merge the stroke's overlapping pieces into one area,
        // so the intersection leaves no holes where the stroke crosses itself.
        canvas.fillPath(stroke.simplified().intersected(allowed), SealQColor(border.lineColor));
    }
}

} // namespace vermilion
