/*
 * Paints the renderer's seal bitmap into a scrolling viewport over the background brush, placed by
 * the layout that ComputePreviewLayout makes from the zoom, the bitmap size and the viewport size.
 * Mouse, arrow keys and Ctrl with the wheel become move and zoom requests sent as signals; the
 * design itself is left alone. When the seal shows larger than its bitmap, paintSharp asks the
 * render service for the design drawn at the shown device size, keeps the newest result, and
 * paints the enlarged bitmap wherever that result does not reach. UpdateLayout must run after the
 * zoom or the bitmap changes, because painting, hit tests and scrolling all read the layout and
 * scroll ranges it sets.
 */
#include "VermilionView.h"

#include "CommandIds.h"
#include "FirstPaintProbe.h"
#include "RenderService.h"
#include "SealRenderer.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace vermilion {

namespace {

// The design drawn at `full` device pixels, only its `part`, without
// waiting for pictures (as the preview); ARGB32, premultiplied for a part.
QImage DrawSealPart(const SealDesign& design, QSize full, QRect part)
{
    // A renderer of its own, so the worker thread shares no state with the renderer the view
    // reads.
    SealRenderer renderer;
    // A zero wait draws pictures that are not loaded yet as missing rather than blocking the
    // worker.
    renderer.setPictureWait(std::chrono::milliseconds(0));
    QImage image;
    // The whole seal is rendered directly; a part is painted through a transform into a smaller
    // image instead.
    if (part == QRect(QPoint(), full)) {
        image = renderer.RenderSealImage(design.record, design.extension, full.width(), full.height());
    } else if (design.record.width > 0 && design.record.height > 0) {
        image = QImage(part.size(), QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull()) {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.translate(-part.topLeft());
            // Translating first and then scaling maps design units onto device pixels of the full
            // size shifted by the part's corner: with a 200 x 200 design at 800 x 800 the scale is
            // 4, so a part starting at device x 400 begins at design x 100.
            painter.scale(double(full.width()) / design.record.width, double(full.height()) / design.record.height);
            renderer.PaintSeal(painter, design.record, design.extension, SealPaintMode::Outlines);
        }
    }
    renderer.ReleaseRenderResources();
    return image;
}

} // namespace

QPixmap MakeCheckerboardPattern()
{
    constexpr int Square = 8;
    constexpr int Size = 48;
    QImage image(Size, Size, QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = qRgb(223, 223, 223);
    for (int y = 0; y < Size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Size; ++x)
            line[x] = ((x / Square + y / Square) % 2 == 0) ? white : grey;
    }
    return QPixmap::fromImage(image);
}

CVermilionView::CVermilionView(const SealRenderer* renderer, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_renderer(renderer)
    , m_pattern(MakeCheckerboardPattern())
    , m_background(Qt::white)
    , m_contextMenu(new QMenu(tr("编辑"), this))
{
    // Every finished render, cancelled or not, goes through sharpArrived, which sorts out the ones
    // to keep.
    connect(&m_sharpWatcher, &QFutureWatcher<QImage>::finished, this, &CVermilionView::sharpArrived);
    setFrameShape(QFrame::NoFrame);
    // The paint covers the whole viewport: no erase, no flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    struct Item {
        const char* text;
        QKeySequence::StandardKey key;
        int id;
    };
    // QT_TRANSLATE_NOOP only marks the texts for extraction; tr below translates them at run time,
    // so the context must match this class's own translation context.
    for (const Item& item : {Item{QT_TRANSLATE_NOOP("vermilion::CVermilionView", "剪切(&T)"), QKeySequence::Cut, ID_EDIT_CUT},
                             Item{QT_TRANSLATE_NOOP("vermilion::CVermilionView", "复制(&C)"), QKeySequence::Copy, ID_EDIT_COPY},
                             Item{QT_TRANSLATE_NOOP("vermilion::CVermilionView", "粘贴(&P)"), QKeySequence::Paste, ID_EDIT_PASTE}}) {
        QAction* action = m_contextMenu->addAction(tr(item.text));
        action->setShortcut(QKeySequence(item.key));
        // The shortcuts fire only while the view itself has focus.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setData(item.id);
        // Nothing in the program handles these commands.
        action->setEnabled(false);
    }
}

CVermilionView::~CVermilionView() = default;

void CVermilionView::setBackgroundBrush(const QBrush& brush)
{
    m_background = brush;
}

bool CVermilionView::drawsScaled() const
{
    if (!m_renderer || !m_renderer->hasSealBitmap())
        return false;
    // Compares the logical shown size with the bitmap size; any difference means the bitmap is
    // stretched or shrunk.
    return m_renderer->sealWidth() != m_layout.displayWidth || m_renderer->sealHeight() != m_layout.displayHeight;
}

bool CVermilionView::drawsDesignAtScale() const
{
    if (!m_renderer || !m_renderer->hasSealBitmap())
        return false;
    const qreal ratio = devicePixelRatioF();
    // Device pixels count here: 400 logical pixels at ratio 2 are 800 device pixels, larger than a
    // 400-pixel bitmap. The 0.1% margin keeps rounding in the layout from counting as enlargement.
    return m_layout.displayWidth * ratio > m_renderer->sealWidth() * 1.001
        || m_layout.displayHeight * ratio > m_renderer->sealHeight() * 1.001;
}

void CVermilionView::paintSharp(QPainter& painter, const QRect& target, const QPixmap& seal)
{
    const qreal ratio = devicePixelRatioF();
    SharpPart wanted;
    // The bitmap's cache key ties a drawing to one render, so a new render makes a kept drawing
    // stale.
    wanted.key = m_renderer->sealBitmap().cacheKey();
    wanted.full = QSize(qRound(target.width() * ratio), qRound(target.height() * ratio));
    wanted.ratio = ratio;
    const QRect whole(QPoint(), wanted.full);
    // 4096 x 4096 device pixels are drawn whole; beyond that only the visible part is asked for,
    // and scrolling asks again.
    if (qint64(wanted.full.width()) * wanted.full.height() <= MaxSharpPixels) {
        wanted.part = whole;
    } else {
        // Too large to keep: the part in view, in the seal's device pixels.
        const QRectF shown = QRectF(viewport()->rect().intersected(target).translated(-target.topLeft()));
        const QRect part(QPoint(int(std::floor(shown.left() * ratio)), int(std::floor(shown.top() * ratio))),
                         QPoint(int(std::ceil(shown.right() * ratio)), int(std::ceil(shown.bottom() * ratio))));
        wanted.part = part.intersected(whole);
    }
    // What is kept of this seal at this size shows; the bitmap enlarged
    // shows around it, or in its place until it arrives.
    const bool sameSeal = !m_sharpPixmap.isNull() && m_sharp.key == wanted.key && m_sharp.full == wanted.full
        && m_sharp.ratio == wanted.ratio;
    // Where the kept part's corner lies in the viewport, in logical pixels.
    const QPointF sharpAt = QPointF(target.topLeft()) + QPointF(m_sharp.part.topLeft()) / ratio;
    const QRectF sharpArea(sharpAt, QSizeF(m_sharp.part.size()) / ratio);
    if (!sameSeal || !sharpArea.contains(QRectF(target))) {
        painter.save();
        if (sameSeal) {
            QPainterPath around;
            around.addRect(QRectF(target));
            around.addRect(sharpArea);
            // Odd-even filling of the two rectangles clips to the seal minus the kept part, so the
            // enlarged bitmap shows only where the sharp drawing is missing.
            around.setFillRule(Qt::OddEvenFill);
            painter.setClipPath(around, Qt::IntersectClip);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, seal, seal.rect());
        painter.restore();
    }
    if (sameSeal)
        painter.drawPixmap(sharpAt, m_sharpPixmap);
    // A request is made only when the kept part does not cover the wanted one, so repaints of an
    // unchanged view start no render.
    if (!wanted.part.isEmpty() && !(sameSeal && m_sharp.part.contains(wanted.part)))
        requestSharp(wanted);
}

void CVermilionView::requestSharp(const SharpPart& wanted)
{
    // Paints repeat while a render runs; the same request is not restarted.
    if (m_sharpWatcher.isRunning() && m_sharpWanted == wanted)
        return;
    // The latest request wins: one not yet started is dropped, and the
    // watcher hears only of the newest.
    if (m_sharpWatcher.isRunning())
        m_sharpWatcher.cancel();
    m_sharpWanted = wanted;
    // The record and extension are copied into the lambda, so the worker never reads the view's
    // renderer.
    const SealDesign design {m_renderer->renderRecord(), m_renderer->renderExtension()};
    const QSize full = wanted.full;
    const QRect part = wanted.part;
    // setFuture makes the watcher follow only the new future, so a cancelled earlier one is not
    // reported through it.
    m_sharpWatcher.setFuture(RenderService::run<QImage>([design, full, part](QPromise<QImage>& promise) {
        promise.addResult(DrawSealPart(design, full, part));
    }));
}

void CVermilionView::sharpArrived()
{
    const QFuture<QImage> future = m_sharpWatcher.future();
    // A cancelled or empty result leaves the kept drawing as it is.
    if (future.isCanceled() || future.resultCount() < 1)
        return;
    QImage image = future.result();
    if (image.isNull())
        return;
    // With the density set, the pixmap is drawn at its logical size, one image pixel per device
    // pixel.
    image.setDevicePixelRatio(m_sharpWanted.ratio);
    // The watcher reports only the newest future, whose request is the one held in m_sharpWanted.
    m_sharp = m_sharpWanted;
    m_sharpPixmap = QPixmap::fromImage(std::move(image));
    viewport()->update();
}

void CVermilionView::UpdateLayout()
{
    // Showing or hiding a scroll bar resizes the viewport, which lays out
    // again; run that inside this call rather than recursively.
    if (m_inLayout) {
        m_layoutAgain = true;
        return;
    }
    m_inLayout = true;
    // Scroll bars that appear or disappear change the viewport size, which changes the layout; up
    // to four passes let it settle. A pass ends the loop when no nested layout was asked for and
    // the size stayed the same.
    for (int pass = 0; pass < 4; ++pass) {
        m_layoutAgain = false;
        const QSize client = viewport()->size();
        const int bw = m_renderer ? m_renderer->sealWidth() : 0;
        const int bh = m_renderer ? m_renderer->sealHeight() : 0;
        m_layout = ComputePreviewLayout(client.width(), client.height(), bw, bh, m_zoom);

        QScrollBar* h = horizontalScrollBar();
        // The range is the content beyond the viewport: 1200 wide content in an 800 wide viewport
        // scrolls 0 to 400.
        h->setRange(0, std::max(0, m_layout.totalWidth - client.width()));
        h->setPageStep(std::max(1, client.width()));
        // One arrow click moves a hundredth of the content, at least one pixel.
        h->setSingleStep(std::max(1, m_layout.totalWidth / 100));
        QScrollBar* v = verticalScrollBar();
        v->setRange(0, std::max(0, m_layout.totalHeight - client.height()));
        v->setPageStep(std::max(1, client.height()));
        v->setSingleStep(std::max(1, m_layout.totalHeight / 100));
        if (!m_layoutAgain && viewport()->size() == client)
            break;
    }
    m_inLayout = false;
    // The anchor is applied after the scroll ranges are final, so setValue is not clamped to old
    // ranges.
    ApplyZoomAnchor();
    viewport()->update();
}

void CVermilionView::ApplyZoomAnchor()
{
    if (!m_zoomAnchor || m_layout.displayWidth <= 0 || m_layout.displayHeight <= 0)
        return;
    // The anchored seal point's new content position: seal at x 100, fraction 0.5 of a width of
    // 800 gives 500; with the pointer at 200 the scroll becomes 300.
    const double x = m_layout.sealX + m_zoomAnchor->fraction.x() * m_layout.displayWidth;
    const double y = m_layout.sealY + m_zoomAnchor->fraction.y() * m_layout.displayHeight;
    // The flag keeps scrollContentsBy from dropping the anchor for this scroll.
    m_applyingAnchor = true;
    horizontalScrollBar()->setValue(qRound(x - m_zoomAnchor->pointer.x()));
    verticalScrollBar()->setValue(qRound(y - m_zoomAnchor->pointer.y()));
    m_applyingAnchor = false;
}

void CVermilionView::OnInitialUpdate()
{
    UpdateLayout();
}

const QPixmap& CVermilionView::sealPixmap()
{
    const QImage& bitmap = m_renderer->sealBitmap();
    // Converts only when the renderer's bitmap is a new one, so repaints of the same render reuse
    // the pixmap.
    if (m_sealPixmap.isNull() || m_sealKey != bitmap.cacheKey()) {
        m_sealPixmap = QPixmap::fromImage(bitmap);
        m_sealKey = bitmap.cacheKey();
    }
    return m_sealPixmap;
}

void CVermilionView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    paintSeal(painter, event);
    // The picking overlay is drawn after the seal, so outlines stay on top.
    m_picking.paint(painter, *m_renderer, previewMapping());
}

void CVermilionView::paintSeal(QPainter& painter, QPaintEvent* event)
{
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());

    // The pattern is anchored to the content's top-left corner, so it moves
    // with the seal when the view scrolls.
    painter.setBrushOrigin(-scroll);
    painter.fillRect(event->rect(), m_background);

    if (!m_renderer || !m_renderer->hasSealBitmap() || m_layout.displayWidth <= 0 || m_layout.displayHeight <= 0)
        return;
    // The layout may be older than the bitmap (a render without a refresh);
    // it is brought up to date by the next refresh.
    const QPixmap& seal = sealPixmap();
    const QRect target(m_layout.sealX - scroll.x(), m_layout.sealY - scroll.y(), m_layout.displayWidth,
                       m_layout.displayHeight);
    // Exposed areas beside the seal need only the background.
    if (!target.intersects(event->rect()))
        return;
    // Reached only when part of the seal is actually painted.
    NoteSealPainted();
    if (drawsDesignAtScale()) {
        paintSharp(painter, target, seal);
        return;
    }
    if (drawsScaled())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, seal, seal.rect());
}

void CVermilionView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The base class first updates the viewport, whose new size UpdateLayout reads.
    UpdateLayout();
}

void CVermilionView::contextMenuEvent(QContextMenuEvent* event)
{
    // popup does not block, unlike exec.
    m_contextMenu->popup(event->globalPos());
    event->accept();
}

void CVermilionView::scrollContentsBy(int, int)
{
    // A scroll by the user drops the zoom anchor; scrolls set by the anchor itself or by a layout
    // pass keep it.
    if (!m_applyingAnchor && !m_inLayout)
        m_zoomAnchor.reset();
    viewport()->update();
}

PreviewMapping CVermilionView::previewMapping() const
{
    PreviewMapping mapping;
    if (!m_renderer || !m_renderer->hasSealBitmap() || m_layout.displayWidth <= 0 || m_layout.displayHeight <= 0) {
        // Zero scales mark a mapping without a seal to map to.
        mapping.scaleX = mapping.scaleY = 0;
        return mapping;
    }
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    mapping.origin = QPointF(m_layout.sealX - scroll.x(), m_layout.sealY - scroll.y());
    // Viewport pixels per bitmap pixel: a 300-pixel bitmap shown 600 wide gives 2.
    mapping.scaleX = double(m_layout.displayWidth) / m_renderer->sealWidth();
    mapping.scaleY = double(m_layout.displayHeight) / m_renderer->sealHeight();
    return mapping;
}

void CVermilionView::setPickedItem(SealItemRef item)
{
    m_picking.setPicked(item);
    viewport()->update();
}

void CVermilionView::mousePressEvent(QMouseEvent* event)
{
    // Any click ends wheel zoom anchoring.
    m_zoomAnchor.reset();
    if (event->button() != Qt::LeftButton || !m_renderer) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const PreviewMapping mapping = previewMapping();
    // Without a seal the hit is an empty reference, so the click drops the pick.
    const SealItemRef hit
        = mapping.isValid() ? m_picking.hit(*m_renderer, mapping.toDesign(event->position())) : SealItemRef{};
    m_picking.setPicked(hit);
    if (hit.isValid())
        m_picking.press(event->position());
    viewport()->update();
    event->accept();
}

void CVermilionView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_picking.isPressed() && (event->buttons() & Qt::LeftButton)) {
        // The drag distance threshold is handed on with the position; a repaint follows only when
        // moveTo reports a change.
        if (m_picking.moveTo(event->position(), previewMapping(), QApplication::startDragDistance()))
            viewport()->update();
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CVermilionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_picking.isPressed()) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // release gives the drag's offset in design pixels; a click without movement gives zero and
    // requests nothing.
    const QPoint delta = m_picking.release();
    viewport()->update();
    event->accept();
    if (!delta.isNull())
        emit moveRequested(m_picking.picked(), delta);
}

void CVermilionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && (m_picking.isPressed() || m_picking.picked().isValid())) {
        // Esc first cancels a drag, then drops the pick.
        if (m_picking.isPressed())
            m_picking.cancel();
        else
            m_picking.setPicked({});
        viewport()->update();
        event->accept();
        return;
    }
    // The keypad flag is stripped, so keypad arrows count as plain arrows.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left: step = QPoint(-1, 0); break;
    case Qt::Key_Right: step = QPoint(1, 0); break;
    case Qt::Key_Up: step = QPoint(0, -1); break;
    case Qt::Key_Down: step = QPoint(0, 1); break;
    default: break;
    }
    // Arrows move the pick only without a drag in progress and while the picked item has an area;
    // otherwise they scroll.
    if (!step.isNull() && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && m_renderer
        && !m_picking.isPressed() && !m_picking.pickedArea(*m_renderer).isEmpty()) {
        event->accept();
        emit moveRequested(m_picking.picked(), modifiers == Qt::ShiftModifier ? step * 10 : step);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CVermilionView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Scrolling without Ctrl discards partial zoom travel, so it cannot combine with a later
        // Ctrl turn.
        m_zoomWheel = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One step per notch (120 eighths of a degree); finer wheels add up.
    constexpr int Notch = QWheelEvent::DefaultDeltasPerStep;
    const QPoint angle = event->angleDelta();
    // Vertical travel counts first; horizontal only when there is none.
    m_zoomWheel += angle.y() != 0 ? angle.y() : angle.x();
    const int steps = m_zoomWheel / Notch;
    // Division truncates toward zero and the rest carries over: three deltas of 40 make one step;
    // -130 makes -1 step with -10 kept.
    m_zoomWheel -= steps * Notch;
    event->accept();
    if (steps == 0)
        return;
    if (m_layout.displayWidth > 0 && m_layout.displayHeight > 0) {
        const QPointF pointer = event->position();
        const QPointF content = pointer + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
        // The fraction may lie outside 0 to 1 when the pointer is beside the seal; the point
        // outside is kept under the pointer just the same.
        m_zoomAnchor = ZoomAnchor{pointer, QPointF((content.x() - m_layout.sealX) / m_layout.displayWidth,
                                                   (content.y() - m_layout.sealY) / m_layout.displayHeight)};
    }
    emit zoomStepRequested(steps);
    // Applied again once the signal's receivers return, with whatever layout is current then.
    ApplyZoomAnchor();
}

} // namespace vermilion
