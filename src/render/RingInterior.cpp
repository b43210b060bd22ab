/*
 * Finds the area inside a seal's outer ring, in millimetres, and the seal's ink colour.
 * SealRingInterior takes the border with the largest box as the outer ring, uses its inner edge as
 * the interior radii, narrows them to any lined border of the same type within 85% of its size,
 * and converts pixels to millimetres from the design's physical size. SealInkColor takes the outer
 * border's line colour, else the first visible text's colour, else SealRed.
 */
#include "RingInterior.h"

#include "SealEnums.h"
#include "SealGeometry.h"

#include <QPainter>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace vermilion {

namespace {

// The border drawn outermost, or -1: the visible border of the largest box.
int OutermostBorder(const SealTemplate& record, const SealExtension& extension)
{
    int found = -1;
    double largest = 0;
    for (std::size_t i = 0; i < BorderCount; ++i) {
        const SealBorder& border = record.borders[i];
        if (border.width < 1 || border.height < 1)
            continue;
        if (border.type != BorderCircle && border.type != BorderRectangle)
            continue;
        // A circle not marked as an ellipse is drawn in a square of its smaller side, so that
        // square is compared. Example: 200x150 gives side 150 and area 22500.
        const bool round = border.type == BorderCircle && extension.ellipseBorders[i] != 1;
        const double side = double(std::min(border.width, border.height));
        const double area = round ? side * side : double(border.width) * double(border.height);
        // Strictly greater, so among equal areas the first border wins.
        if (area > largest) {
            largest = area;
            found = int(i);
        }
    }
    return found;
}

// Whether a border draws a line round its box.
bool HasLine(const SealBorder& border)
{
    return border.lineColor != ColorTransparent && border.lineWidth > 0;
}

// The box a border is drawn in.
QSizeF BorderBox(const SealBorder& border, bool ellipse)
{
    if (border.type == BorderCircle && !ellipse) {
        const double side = double(std::min(border.width, border.height));
        return {side, side};
    }
    return {double(border.width), double(border.height)};
}

// Rings closer than this share of the outermost one's size count as one
// ring (a double ring), whose inner edge is the innermost line's.
constexpr double RingGroupShare = 0.85;

} // namespace

void RingInterior::toMillimetres(QPainter& painter) const
{
    // Translate then scale: afterwards a point given in millimetres from the ring's centre lands
    // on the seal pixel it stands for.
    painter.translate(centre);
    painter.scale(1.0 / mmPerPixelX, 1.0 / mmPerPixelY);
}

RingInterior SealRingInterior(const SealTemplate& record, const SealExtension& extension)
{
    RingInterior interior;
    // A seal without size, or with a physical size giving no finite positive scale, returns before
    // valid is set.
    if (record.width < 1 || record.height < 1)
        return interior;
    const PhysicalSize size = DesignPhysicalSize(record, extension);
    interior.mmPerPixelX = size.widthMm / record.width;
    interior.mmPerPixelY = size.heightMm / record.height;
    if (!(interior.mmPerPixelX > 0) || !(interior.mmPerPixelY > 0) || !std::isfinite(interior.mmPerPixelX)
        || !std::isfinite(interior.mmPerPixelY))
        return interior;

    // Without a usable border the interior falls back to 45% of the seal's size about its centre.
    double radiusX = record.width * 0.45;
    double radiusY = record.height * 0.45;
    interior.centre = QPointF(record.width / 2.0, record.height / 2.0);
    const int outer = OutermostBorder(record, extension);
    if (outer >= 0) {
        const SealBorder& border = record.borders[std::size_t(outer)];
        const QSizeF box = BorderBox(border, extension.ellipseBorders[std::size_t(outer)] == 1);
        interior.centre = QPointF(double(CentredStart(record.width, std::int64_t(box.width()))) + box.width() / 2,
                                  double(CentredStart(record.height, std::int64_t(box.height()))) + box.height() / 2);
        const double line = HasLine(border) ? border.lineWidth : 0.0;
        // The inner edge of the line: a 200-pixel box with a 4-pixel line gives a radius of 98.
        radiusX = (box.width() - line) / 2;
        radiusY = (box.height() - line) / 2;
        // A second line just inside the outer one belongs to the ring.
        for (std::size_t i = 0; i < BorderCount; ++i) {
            const SealBorder& inner = record.borders[i];
            if (int(i) == outer || inner.type != border.type || inner.width < 1 || inner.height < 1 || !HasLine(inner))
                continue;
            const QSizeF innerBox = BorderBox(inner, extension.ellipseBorders[i] == 1);
            // Example: with a 200-pixel outer box, an inner box of 180 counts (at least 170), one
            // of 160 does not.
            if (innerBox.width() < box.width() * RingGroupShare || innerBox.height() < box.height() * RingGroupShare)
                continue;
            radiusX = std::min(radiusX, (innerBox.width() - inner.lineWidth) / 2);
            radiusY = std::min(radiusY, (innerBox.height() - inner.lineWidth) / 2);
        }
    }
    interior.radiusXMm = radiusX * interior.mmPerPixelX;
    interior.radiusYMm = radiusY * interior.mmPerPixelY;
    interior.valid = interior.radiusXMm > 0 && interior.radiusYMm > 0 && std::isfinite(interior.radiusXMm)
        && std::isfinite(interior.radiusYMm);
    return interior;
}

SealColor SealInkColor(const SealTemplate& record)
{
    // A default SealExtension is passed, so the record's own ellipse settings play no part in
    // choosing the border.
    SealExtension plain;
    const int outer = OutermostBorder(record, plain);
    if (outer >= 0 && HasLine(record.borders[std::size_t(outer)]))
        return record.borders[std::size_t(outer)].lineColor;
    for (const SealText& text : record.texts)
        if (text.content[0] != u'\0' && text.color != ColorTransparent)
            return text.color;
    return SealRed;
}

} // namespace vermilion
