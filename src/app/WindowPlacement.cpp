/*
 * Computes a window's default and fitted rectangles and places a window that has no saved geometry
 * in two stages: first with no frame margins, then, once the window manager has framed it, again
 * so that the framed window has the default size. FramePlacer is a short-lived child of the window
 * that watches its events for a frame, schedules the second placement and deletes itself; a
 * three-second timer removes it when no frame ever appears.
 */
#include "WindowPlacement.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace vermilion {

namespace {

// Watches a window until its frame is known, then places it once more.
class FramePlacer : public QObject {
public:
    FramePlacer(QWidget& window, const QRect& workArea)
        : QObject(&window)
        , m_window(window)
        , m_workArea(workArea)
    {
        window.installEventFilter(this);
        // A window manager that frames nothing leaves the first placement.
        QTimer::singleShot(3000, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_done stops a second placement from events that come before deleteLater takes effect.
        if (watched == &m_window && !m_done
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            const QRect frame = m_window.frameGeometry();
            const QRect inside = m_window.geometry();
            // Equal rectangles mean the window has no frame yet.
            if (frame != inside) {
                m_done = true;
                // Each margin is the frame's width on that side, such as a title bar of 30 giving
                // a top margin of 30.
                const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
                                       frame.right() - inside.right(), frame.bottom() - inside.bottom());
                // Deferred to the event loop, so the geometry is not changed inside the event
                // being filtered; the window as context drops the call if it is destroyed first.
                QTimer::singleShot(0, &m_window, [window = &m_window, area = m_workArea, margins] {
                    window->setGeometry(DefaultClientRect(area, margins));
                });
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
    QRect m_workArea;
    bool m_done = false;
};

} // namespace

QRect DefaultWindowRect(const QRect& workArea)
{
    const int w = workArea.width();
    const int h = workArea.height();
    // A 1920 x 1040 area is large: 800 x 600 at left (1920 - 800) / 2 = 560, top (1040 - 600) / 2
    // = 220.
    const bool large = w > 1000 && h > 700;
    const int width = large ? 800 : 640;
    const int height = large ? 600 : 480;
    const int left = workArea.left() + (w - width) / 2;
    const int top = workArea.top() + (h - height) / 2;
    return QRect(left, top, width, height);
}

QRect DefaultClientRect(const QRect& workArea, const QMargins& frame)
{
    return DefaultWindowRect(workArea).marginsRemoved(frame);
}

void PlaceWindowByDefault(QWidget& window, const QRect& workArea)
{
    window.setGeometry(DefaultClientRect(workArea, QMargins()));
    new FramePlacer(window, workArea);
}

QRect FitWindowRect(const QRect& rect, const QList<QRect>& workAreas)
{
    if (workAreas.isEmpty())
        return rect;
    QRect area = workAreas.front();
    // Starting at zero keeps the first area when no candidate overlaps the rectangle.
    qint64 best = 0;
    for (const QRect& candidate : workAreas) {
        const QRect overlap = candidate.intersected(rect);
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > best) {
            best = size;
            area = candidate;
        }
    }
    // The size is capped by the area and raised to at least 1 x 1, so an empty or negative saved
    // size still gives a window.
    QRect fitted(rect.topLeft(), rect.size().boundedTo(area.size()).expandedTo(QSize(1, 1)));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    // Left and top are checked last, so a rectangle that still crossed both edges would keep its
    // top-left inside; the capped size keeps that from happening.
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}

} // namespace vermilion
