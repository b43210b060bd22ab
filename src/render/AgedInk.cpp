#include "AgedInk.h"

#include "InkEdge.h"
#include "InkWear.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace vermilion {

namespace {

// Raster devices are worn in tiles of at most this many pixels a side, so
// that a large picture needs no second copy of itself.
constexpr int TileSide = 2048;
// The picture of the worn ink for devices that draw vectors.
constexpr double VectorDotsPerInch = 600.0;
constexpr int MaxVectorSide = 4096;

// The ink drawn on a transparent raster covering `area` of the device that
// `designToDevice` maps design pixels to.
QImage DrawInk(const QRect& area, const QTransform& designToDevice, QPainter::RenderHints hints, SealPaintMode mode,
               const InkPainter& paintInk)
{
    QImage ink(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (ink.isNull())
        return {};
    ink.fill(Qt::transparent);
    QPainter painter(&ink);
    painter.setRenderHints(hints);
    painter.setPen(Qt::NoPen);
    painter.setTransform(designToDevice * QTransform::fromTranslate(-area.x(), -area.y()));
    paintInk(painter, mode);
    return ink;
}

// The seed as a template file keeps it.
std::uint32_t Seed(const SealExtension& extension)
{
    return std::uint32_t(extension.agedSeed) & std::uint32_t(MaxAgedSeed);
}

// The ink frayed (when the look has an edge), then worn.
QImage AgedOf(const QImage& ink, const InkRasterFrame& frame, const SealExtension& extension)
{
    const QImage frayed = FrayInkEdge(ink, frame, extension.agedEdge, Seed(extension));
    return WearInk(frayed, frame, extension.agedStrength, Seed(extension));
}

InkRasterFrame FrameOf(const SealTemplate& record, const QTransform& designToDevice, const QPoint& rasterAt)
{
    InkRasterFrame frame;
    frame.originX = designToDevice.dx() - rasterAt.x();
    frame.originY = designToDevice.dy() - rasterAt.y();
    frame.scaleX = designToDevice.m11();
    frame.scaleY = designToDevice.m22();
    frame.designWidth = record.width;
    frame.designHeight = record.height;
    return frame;
}

// Draws part of a raster with its pixels on the device's pixels at `at`.
void DrawOnDevicePixels(QPainter& painter, const QPoint& at, const QImage& image, const QRect& part)
{
    painter.save();
    const QTransform world = painter.worldTransform();
    const QTransform device = painter.deviceTransform();
    painter.setWorldMatrixEnabled(false);
    if (painter.deviceTransform().type() == QTransform::TxNone) {
        painter.drawImage(at, image, part);
    } else {
        // A view transform or a device pixel ratio: undo it.
        painter.setWorldMatrixEnabled(true);
        painter.setWorldTransform(QTransform::fromTranslate(at.x(), at.y()) * device.inverted() * world);
        painter.drawImage(QPointF(0, 0), image, QRectF(part));
    }
    painter.restore();
}

// Where on the device the painter can draw, as far as it is known.
QRect DrawableArea(QPainter& painter, const QRect& area)
{
    QRect drawable = area;
    if (painter.hasClipping()) {
        const QRectF clip = painter.deviceTransform().mapRect(painter.clipBoundingRect());
        drawable &= clip.toAlignedRect().adjusted(-2, -2, 2, 2);
    }
    if (QPaintEngine* engine = painter.paintEngine()) {
        const QRegion system = engine->systemClip();
        if (!system.isEmpty())
            drawable &= system.boundingRect().adjusted(-2, -2, 2, 2);
    }
    return drawable;
}

void PaintOnRaster(QPainter& painter, const SealTemplate& record, const SealExtension& extension, SealPaintMode mode,
                   const InkPainter& paintInk)
{
    const QTransform t = painter.deviceTransform();
    const QRect design = t.mapRect(QRectF(0, 0, record.width, record.height)).toAlignedRect();
    const QRect area = DrawableArea(painter, design);
    if (area.isEmpty())
        return;
    const InkRasterFrame scale = FrameOf(record, t, QPoint());
    // The edge reads around the drawn ink, the wear around the frayed.
    const int reach = InkWearReach(scale, extension.agedStrength) + InkEdgeReach(scale, extension.agedEdge);
    for (int top = area.top(); top <= area.bottom(); top += TileSide) {
        for (int left = area.left(); left <= area.right(); left += TileSide) {
            const QRect tile(left, top, std::min(TileSide, area.right() - left + 1),
                             std::min(TileSide, area.bottom() - top + 1));
            // Ink beyond the design is never shown, so it need not be drawn.
            const QRect drawn = tile.adjusted(-reach, -reach, reach, reach) & design;
            const QImage ink = DrawInk(drawn, t, painter.renderHints(), mode, paintInk);
            const QImage worn = AgedOf(ink, FrameOf(record, t, drawn.topLeft()), extension);
            if (!worn.isNull())
                DrawOnDevicePixels(painter, tile.topLeft(), worn, QRect(tile.topLeft() - drawn.topLeft(), tile.size()));
        }
    }
}

void PaintAsPicture(QPainter& painter, const SealTemplate& record, const SealExtension& extension,
                    const InkPainter& paintInk)
{
    const PhysicalSize size = DesignPhysicalSize(record, extension);
    const double dotsX = size.widthMm / 25.4 * VectorDotsPerInch / record.width;
    const double dotsY = size.heightMm / 25.4 * VectorDotsPerInch / record.height;
    double perPixel = std::max({1.0, dotsX, dotsY});
    const int longest = std::max(record.width, record.height);
    if (longest * perPixel > MaxVectorSide)
        perPixel = double(MaxVectorSide) / longest;
    const int width = std::max(1, int(std::lround(record.width * perPixel)));
    const int height = std::max(1, int(std::lround(record.height * perPixel)));
    const QTransform toPicture = QTransform::fromScale(double(width) / record.width, double(height) / record.height);
    const QImage ink = DrawInk(QRect(0, 0, width, height), toPicture, painter.renderHints(), SealPaintMode::Outlines,
                               paintInk);
    const QImage worn = AgedOf(ink, FrameOf(record, toPicture, QPoint()), extension);
    if (worn.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, record.width, record.height), worn);
    painter.restore();
}

} // namespace

bool DrawsAgedInk(const SealExtension& extension)
{
    return extension.isAged() && (extension.agedStrength > 0 || extension.agedEdge > 0);
}

void PaintAgedInk(QPainter& painter, const SealTemplate& record, const SealExtension& extension, SealPaintMode mode,
                  const InkPainter& paintInk)
{
    if (record.width < 1 || record.height < 1 || !painter.isActive())
        return;
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform t = painter.deviceTransform();
    const bool onPixels = engine && engine->type() == QPaintEngine::Raster && t.type() <= QTransform::TxScale
        && t.m11() > 0 && t.m22() > 0;
    if (onPixels)
        PaintOnRaster(painter, record, extension, mode, paintInk);
    else
        PaintAsPicture(painter, record, extension, paintInk);
}

} // namespace vermilion
