/*
 * Maps between viewport and design pixels and holds the preview's picked item and its drag. A
 * click is resolved with hit and stored with setPicked; press, moveTo and release then track a
 * drag as a whole-pixel design offset without touching the design. paint draws the picked item's
 * outline through pickedArea, which caches the outline keyed on the seal bitmap's cache key and
 * the picked item.
 */
#include "PreviewPicking.h"

#include "SealHitTest.h"
#include "SealRenderer.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace vermilion {

namespace {

// A zero wait means pictures not yet loaded do not block hit testing or outlining.
constexpr std::chrono::milliseconds PickingPictureWait {0};

} // namespace

QPointF PreviewMapping::toDesign(QPointF viewportPoint) const
{
    // This is the inverse of toViewport: with origin (10, 20) and both scales 2, viewport (30, 40)
    // maps to design (10, 10).
    return QPointF((viewportPoint.x() - origin.x()) / scaleX, (viewportPoint.y() - origin.y()) / scaleY);
}

QTransform PreviewMapping::toViewport() const
{
    return QTransform(scaleX, 0, 0, scaleY, origin.x(), origin.y());
}

QPoint PreviewMapping::designDelta(QPointF viewportTravel) const
{
    if (!isValid())
        return {};
    // std::lround rounds halves away from zero, so a travel of 5 at scale 2 gives 3 and a travel
    // of -5 gives -3.
    return QPoint(int(std::lround(viewportTravel.x() / scaleX)), int(std::lround(viewportTravel.y() / scaleY)));
}

void PreviewPicking::setPicked(SealItemRef item)
{
    // Picking the same item again keeps any drag in progress.
    if (item == m_picked)
        return;
    // A different pick ends the current drag before the new item is stored.
    cancel();
    // An invalid reference is stored as a default-constructed one.
    m_picked = item.isValid() ? item : SealItemRef{};
}

SealItemRef PreviewPicking::hit(const SealRenderer& renderer, QPointF designPoint)
{
    if (!renderer.hasSealBitmap())
        return {};
    // Picked on the seal on show, without waiting: a picture counts where
    // the preview drew it (a preview never waits for one either).
    return HitTestSeal(m_text, renderer.renderRecord(), renderer.renderExtension(), designPoint, PickingPictureWait);
}

const QPainterPath& PreviewPicking::pickedArea(const SealRenderer& renderer)
{
    // A key of 0 stands for "no seal bitmap", which gives an empty area.
    const qint64 key = renderer.hasSealBitmap() ? renderer.sealBitmap().cacheKey() : 0;
    // The outline is recomputed only when the bitmap on show or the picked item changes.
    if (key != m_areaKey || m_picked != m_areaItem) {
        m_areaKey = key;
        m_areaItem = m_picked;
        m_area = key != 0 ? SealItemArea(m_text, renderer.renderRecord(), renderer.renderExtension(), m_picked,
                                         PickingPictureWait)
                          : QPainterPath();
    }
    return m_area;
}

void PreviewPicking::press(QPointF viewportPoint)
{
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = viewportPoint;
    m_delta = QPoint();
}

bool PreviewPicking::moveTo(QPointF viewportPoint, const PreviewMapping& mapping, int startDistance)
{
    if (!m_pressed)
        return false;
    const QPointF travel = viewportPoint - m_pressPoint;
    // The threshold applies only before the drag starts: with startDistance 4, a travel of (3, 3)
    // has length about 4.24 and starts the drag, and coming back under 4 afterwards still counts
    // as dragging.
    if (!m_dragging && QLineF(QPointF(), travel).length() < double(startDistance))
        return false;
    m_dragging = true;
    const QPoint delta = mapping.designDelta(travel);
    // True is returned only when the rounded design offset changes, which limits repaints to
    // whole-pixel steps.
    if (delta == m_delta)
        return false;
    m_delta = delta;
    return true;
}

QPoint PreviewPicking::release()
{
    // A press that never reached startDistance is a click and gives (0, 0).
    const QPoint delta = m_dragging ? m_delta : QPoint();
    cancel();
    return delta;
}

void PreviewPicking::cancel()
{
    m_pressed = false;
    m_dragging = false;
    m_delta = QPoint();
}

void PreviewPicking::paint(QPainter& painter, const SealRenderer& renderer, const PreviewMapping& mapping)
{
    if (!m_picked.isValid() || !mapping.isValid())
        return;
    const QPainterPath& area = pickedArea(renderer);
    if (area.isEmpty())
        return;
    // Thin lines of one screen pixel at any zoom, light under dark, so that
    // they show on every background.
    auto stroke = [&painter](const QPainterPath& path, const QColor& colour, Qt::PenStyle style) {
        // A width of 0 with a cosmetic pen gives a one-pixel line whatever the transform's scale.
        QPen under(QColor(255, 255, 255, 200), 0);
        under.setCosmetic(true);
        painter.strokePath(path, under);
        QPen over(colour, 0, style);
        over.setCosmetic(true);
        painter.strokePath(path, over);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setTransform(mapping.toViewport());
    // The offset is added in design pixels because the painter already carries the
    // design-to-viewport transform; the item's original place stays dotted grey.
    if (m_dragging) {
        stroke(area, QColor(110, 110, 110), Qt::DotLine);
        stroke(area.translated(QPointF(m_delta)), QColor(0, 90, 200), Qt::SolidLine);
    } else {
        stroke(area, QColor(0, 90, 200), Qt::DashLine);
    }
    // Restores the painter's transform and hints for the caller.
    painter.restore();
}

} // namespace vermilion
