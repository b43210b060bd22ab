#pragma once

#include "SealItem.h"
#include "SealTextDrawing.h"

#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QTransform>

class QPainter;

namespace vermilion {

class SealRenderer;

// Where the preview shows the design: the viewport position of the seal's
// top-left corner and how many viewport pixels one design pixel takes
// across and down.
struct PreviewMapping {
    QPointF origin;
    double scaleX = 1;
    double scaleY = 1;

    bool isValid() const { return scaleX > 0 && scaleY > 0; }
    QPointF toDesign(QPointF viewportPoint) const;
    // Design pixels to viewport pixels.
    QTransform toViewport() const;
    // A pointer's travel in viewport pixels as a whole number of design
    // pixels, rounded to the nearest.
    QPoint designDelta(QPointF viewportTravel) const;
};

// The item picked in the preview and a drag of it: which item the pointer
// hits, the item's outline (kept while the seal on show stays the same),
// and how far a drag has moved it. It never changes the design.
class PreviewPicking {
public:
    SealItemRef picked() const { return m_picked; }
    void setPicked(SealItemRef item);

    // The topmost item of the seal on show at a design point.
    SealItemRef hit(const SealRenderer& renderer, QPointF designPoint);
    // The picked item's area on the seal on show (design pixels); empty
    // when nothing is picked or the item is not drawn.
    const QPainterPath& pickedArea(const SealRenderer& renderer);

    // A drag: pressed on the picked item at a viewport point; the pointer
    // then moves; the travel becomes a move only once it has gone
    // startDistance viewport pixels (a click is not a move).
    void press(QPointF viewportPoint);
    // True when the drag's outline moved (a repaint is due).
    bool moveTo(QPointF viewportPoint, const PreviewMapping& mapping, int startDistance);
    // Ends the drag; the move it made in design pixels, (0, 0) for none.
    QPoint release();
    void cancel();
    bool isPressed() const { return m_pressed; }
    bool isDragging() const { return m_dragging; }
    QPoint dragDelta() const { return m_delta; }

    // The picked item's outline, moved by the drag, on a painter whose
    // origin is the viewport's.
    void paint(QPainter& painter, const SealRenderer& renderer, const PreviewMapping& mapping);

private:
    SealTextDrawing m_text;
    SealItemRef m_picked;
    QPainterPath m_area;
    qint64 m_areaKey = 0;
    SealItemRef m_areaItem;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPoint;
    QPoint m_delta;
};

} // namespace vermilion
