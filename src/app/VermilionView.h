#pragma once

#include "PreviewLayout.h"
#include "PreviewPicking.h"
#include "SealItem.h"

#include <QAbstractScrollArea>
#include <QBrush>
#include <QFutureWatcher>
#include <QImage>
#include <QPixmap>

#include <memory>
#include <optional>

class QMenu;

namespace vermilion {

class SealRenderer;

// A 48 x 48 checkerboard of 8-pixel squares, white and RGB(223, 223, 223),
// white at the top-left: the preview background that stands for "transparent".
QPixmap MakeCheckerboardPattern();

// The preview: shows the renderer's seal bitmap at the zoom and on the
// background the main frame gives it, centred, with scroll bars when it is
// larger than the window. It never renders and holds no seal parameters.
class CVermilionView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CVermilionView(const SealRenderer* renderer, QWidget* parent = nullptr);
    ~CVermilionView() override;

    // Recomputes the displayed size and the scroll range from the zoom, the
    // seal bitmap and the client size, and schedules a repaint.
    void UpdateLayout();
    // What a new (empty) document does to the view: lay out and repaint.
    void OnInitialUpdate();

    void setBackgroundBrush(const QBrush& brush);
    const QBrush& backgroundBrush() const { return m_background; }
    const QPixmap& patternBitmap() const { return m_pattern; }

    void setZoomFactor(float zoom) { m_zoom = zoom; }
    float zoomFactor() const { return m_zoom; }

    const PreviewLayout& layout() const { return m_layout; }
    int displayWidth() const { return m_layout.displayWidth; }
    int displayHeight() const { return m_layout.displayHeight; }
    // True when the seal is drawn with smooth scaling (it is scaled).
    bool drawsScaled() const;
    // True when the seal is shown larger than its bitmap (zoomed in, or on a
    // high-density screen): then the design itself is drawn at the shown
    // size, as sharp as at 1:1, instead of the bitmap enlarged. That drawing
    // is made by the render service (RenderService) without waiting for
    // pictures, the latest request winning; the bitmap enlarged shows until
    // it arrives, and a picture that arrives later comes with the next
    // preview.
    bool drawsDesignAtScale() const;
    // True while the drawing at the shown size is being made.
    bool isSharpPending() const { return m_sharpWatcher.isRunning(); }
    // Largest picture drawn at the shown size, in device pixels; of a larger
    // one only the part in view is drawn, again when the view scrolls.
    static constexpr qint64 MaxSharpPixels = qint64(4096) * 4096;

    // The context menu "编辑" with its three commands, always disabled.
    QMenu* contextMenu() const { return m_contextMenu; }

    // Picking and moving items: a click picks the topmost text or shape
    // under the pointer (a click beside every item drops the pick), a drag
    // moves its outline and on release asks for the move; arrow keys ask to
    // move the picked item by one design pixel (with Shift ten); Esc cancels
    // a drag. Ctrl with the wheel asks for zoom steps, and the point of the
    // seal under the pointer stays under it as the new zoom lays out. The
    // view only asks: whoever owns the design makes the change and
    // refreshes the view.
    SealItemRef pickedItem() const { return m_picking.picked(); }
    void setPickedItem(SealItemRef item);
    bool isDragging() const { return m_picking.isDragging(); }
    // How the seal on show maps to the viewport; not valid without a seal.
    PreviewMapping previewMapping() const;

signals:
    // Move the item's offsets by delta design pixels.
    void moveRequested(vermilion::SealItemRef item, QPoint delta);
    // Zoom in (positive) or out (negative) by this many steps.
    void zoomStepRequested(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void paintSeal(QPainter& painter, QPaintEvent* event);

    const QPixmap& sealPixmap();
    // The design drawn at the shown size: which seal bitmap it goes with
    // (its cache key), the whole seal's size in device pixels, the part of
    // it drawn and the screen's density.
    struct SharpPart {
        qint64 key = 0;
        QSize full;
        QRect part;
        qreal ratio = 0;
        bool operator==(const SharpPart&) const = default;
    };
    // Paints the design at the shown size over `target` (where the whole
    // seal shows) as far as it is kept, the enlarged `seal` elsewhere, and
    // asks for what is missing.
    void paintSharp(QPainter& painter, const QRect& target, const QPixmap& seal);
    void requestSharp(const SharpPart& wanted);
    void sharpArrived();

    const SealRenderer* m_renderer;
    QPixmap m_pattern;
    QBrush m_background;
    float m_zoom = 1.0f;
    PreviewLayout m_layout;
    QMenu* m_contextMenu;

    // The seal bitmap as a pixmap, converted once per render.
    QPixmap m_sealPixmap;
    qint64 m_sealKey = 0;
    // The design drawn at the shown size on show, and the one asked for.
    SharpPart m_sharp;
    QPixmap m_sharpPixmap;
    SharpPart m_sharpWanted;
    QFutureWatcher<QImage> m_sharpWatcher;

    PreviewPicking m_picking;
    // Wheel travel with Ctrl not yet turned into a whole zoom step.
    int m_zoomWheel = 0;
    // The point kept under the pointer while a wheel zoom lays out: where
    // the pointer is and which point of the seal (fractions of its size)
    // was under it. Dropped when the view is scrolled or clicked.
    struct ZoomAnchor {
        QPointF pointer;
        QPointF fraction;
    };
    std::optional<ZoomAnchor> m_zoomAnchor;
    bool m_applyingAnchor = false;
    void ApplyZoomAnchor();

    bool m_inLayout = false;
    bool m_layoutAgain = false;
};

} // namespace vermilion
