/*
 * A widget that shows one PDF page at a given millimetre scale, with the movable seal blended over
 * it by multiplication, like ink. Setters store page size, scale, page and overlay pictures, seal
 * picture and size, slice, other placements and keyword boxes, and each one calls update().
 * paintEvent() then draws them all from those fields. The seal's centre is kept in millimetres and
 * changes only through setCentreMm(), which clamps it to the page and emits centreChanged. Mouse
 * presses and drags and the arrow keys all go through setCentreMm(). For a cross-page seal the
 * horizontal position is fixed and only the height follows the pointer.
 */
#include "StampPageView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vermilion {

StampPageView::StampPageView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(tr("页面与图章"));
}

void StampPageView::setPage(const QSizeF& pageMm, double pixelsPerMm, bool dropPicture)
{
    m_pageMm = pageMm;
    // A scale of zero or less would make the widget's size zero and divide by zero in the mouse
    // handlers, so 1 pixel per millimetre is used instead.
    m_pixelsPerMm = pixelsPerMm > 0 ? pixelsPerMm : 1;
    if (dropPicture) {
        m_page = QImage();
        m_overlay = QImage();
    }
    // The widget takes the page's exact pixel size so the scroll area scrolls over it. Example:
    // 210 mm at 96/25.4 ≈ 3.78 px/mm gives 794 px. Each side is at least 1 px.
    setFixedSize(std::max(1, qRound(m_pageMm.width() * m_pixelsPerMm)),
                 std::max(1, qRound(m_pageMm.height() * m_pixelsPerMm)));
    update();
}

void StampPageView::setPageImage(const QImage& page)
{
    m_page = page;
    update();
}

void StampPageView::setOverlayImage(const QImage& overlay)
{
    m_overlay = overlay;
    update();
}

// Sets size and scale first without dropping the picture, then replaces the picture.
void StampPageView::setPage(const QImage& page, const QSizeF& pageMm, double pixelsPerMm)
{
    setPage(pageMm, pixelsPerMm);
    setPageImage(page);
}

void StampPageView::setSeal(const QImage& seal, const QSizeF& sealMm)
{
    m_seal = seal;
    m_sealMm = sealMm;
    update();
}

void StampPageView::setSlice(int index, int count, StraddleEdge edge)
{
    m_slice = index;
    m_slices = count;
    m_edge = edge;
    update();
}

void StampPageView::setSealShown(bool shown)
{
    m_sealShown = shown;
    // A hidden seal cannot be dragged; clearing the flag keeps a drag from going on when the seal
    // shows again.
    if (!shown)
        m_dragging = false;
    update();
}

void StampPageView::setOtherSeals(std::vector<OtherSeal> seals)
{
    m_others = std::move(seals);
    update();
}

void StampPageView::setKeywordBoxes(std::vector<QRectF> boxesMm)
{
    m_keywordBoxes = std::move(boxesMm);
    update();
}

void StampPageView::setInkSpan(double leftMm, double rightMm)
{
    m_inkSpan = {leftMm, rightMm};
    update();
}

void StampPageView::setCentreMm(const QPointF& centre)
{
    // Each coordinate is clamped to 0..page size (a negative size counts as 0), so the centre may
    // sit on the page edge but never beyond it.
    const QPointF bounded(std::clamp(centre.x(), 0.0, std::max(0.0, m_pageMm.width())),
                          std::clamp(centre.y(), 0.0, std::max(0.0, m_pageMm.height())));
    // Returning when the centre has not changed emits no signal, which ends the round trip through
    // the dialog's spin boxes that call back into this method.
    if (bounded == m_centre)
        return;
    m_centre = bounded;
    update();
    emit centreChanged(m_centre);
}

ShownSeal StampPageView::shownSeal() const
{
    const double scale = m_pixelsPerMm;
    const QSizeF size(m_sealMm.width() * scale, m_sealMm.height() * scale);
    const QPointF centre = m_centre * scale;
    // As the file has it: the ink's span cut into equal slices.
    if (m_slices > 0)
        return CrossPageSlice(m_pageMm.width() * scale, centre.y(), size,
                              {m_inkSpan.first * scale, m_inkSpan.second * scale}, m_slice, m_slices, m_edge);
    return ShownSealAt(centre, size);
}

QRectF StampPageView::sealRect() const
{
    // An empty rectangle when hidden, so a press never counts as landing on a hidden seal.
    return m_sealShown ? shownSeal().seal : QRectF();
}

QSize StampPageView::sizeHint() const
{
    // Before any page is given the size is empty, and a fixed fallback size stands in.
    return m_pageMm.isEmpty() ? QSize(400, 560) : size();
}

void StampPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Both pictures are stretched to the whole widget, so a picture drawn at an older scale still
    // fills the page until the new one arrives.
    if (!m_page.isNull())
        painter.drawImage(QRectF(rect()), m_page);
    if (!m_overlay.isNull())
        painter.drawImage(QRectF(rect()), m_overlay);
    const double scale = m_pixelsPerMm;
    auto inPixels = [scale](const QRectF& mm) {
        return QRectF(mm.topLeft() * scale, mm.size() * scale);
    };
    // Where the keyword is, outlined over the seals.
    auto outlineKeywords = [&] {
        if (m_keywordBoxes.empty())
            return;
        painter.setPen(QPen(QColor(0, 120, 215), 1.5));
        painter.setBrush(QColor(0, 120, 215, 40));
        for (const QRectF& box : m_keywordBoxes)
            painter.drawRect(inPixels(box).adjusted(-1, -1, 1, 1));
    };
    // With no seal picture yet only the keyword boxes are drawn; placements need the picture.
    if (m_seal.isNull())
        return outlineKeywords();
    for (const OtherSeal& other : m_others) {
        painter.save();
        // A cross-page placement shows only its slice, so painting is clipped to it; save() and
        // restore() keep the clip from reaching the next seal.
        if (other.shownMm.slice)
            painter.setClipRect(inPixels(*other.shownMm.slice));
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        // The placements not selected show lighter.
        painter.setOpacity(other.selected ? 1.0 : 0.4);
        painter.drawImage(inPixels(other.shownMm.seal), m_seal);
        painter.restore();
    }
    if (!m_sealShown)
        return outlineKeywords();
    const ShownSeal shown = shownSeal();
    const QRectF at = shown.seal;
    painter.save();
    if (shown.slice)
        painter.setClipRect(*shown.slice);
    // Ink, not paint: the page shows through the seal's colour.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(at, m_seal);
    painter.restore();
    outlineKeywords();
    // The dashed focus frame sits half a pixel inside the seal's rectangle, so the 1 px line falls
    // on whole pixels.
    if (hasFocus()) {
        QPen pen(palette().highlight().color(), 1, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(at.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void StampPageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_sealShown)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // Converts the press to millimetres. m_grab holds the offset from the centre, so a press on
    // the seal drags it without a jump.
    const QPointF mm = event->position() / m_pixelsPerMm;
    // A press on the seal keeps its offset; elsewhere the seal jumps there.
    m_grab = sealRect().contains(event->position()) ? mm - m_centre : QPointF();
    // A cross-page seal keeps its x, and only the vertical offset is kept.
    if (m_slices > 0)
        m_grab.setX(0);
    m_dragging = true;
    setCursor(Qt::ClosedHandCursor);
    setCentreMm(QPointF(m_slices > 0 ? m_centre.x() : mm.x() - m_grab.x(), mm.y() - m_grab.y()));
}

void StampPageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const QPointF mm = event->position() / m_pixelsPerMm;
    setCentreMm(QPointF(m_slices > 0 ? m_centre.x() : mm.x() - m_grab.x(), mm.y() - m_grab.y()));
}

void StampPageView::mouseReleaseEvent(QMouseEvent* event)
{
    // Every release ends a drag, whatever the button.
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    QWidget::mouseReleaseEvent(event);
}

void StampPageView::keyPressEvent(QKeyEvent* event)
{
    // With the seal hidden, keys pass to the base class, so the arrow keys still scroll.
    if (!m_sealShown)
        return QWidget::keyPressEvent(event);
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left: step = QPointF(-KeyStepMm, 0); break;
    case Qt::Key_Right: step = QPointF(KeyStepMm, 0); break;
    case Qt::Key_Up: step = QPointF(0, -KeyStepMm); break;
    case Qt::Key_Down: step = QPointF(0, KeyStepMm); break;
    default: return QWidget::keyPressEvent(event);
    }
    // Each press moves 0.5 mm, clamped by setCentreMm like a drag.
    setCentreMm(m_centre + step);
}

} // namespace vermilion
