#include "WindowPlacement.h"

namespace vermilion {

QRect DefaultWindowRect(const QRect& workArea)
{
    const int w = workArea.width();
    const int h = workArea.height();
    const bool large = w > 1000 && h > 700;
    const int width = large ? 800 : 640;
    const int height = large ? 600 : 480;
    const int left = workArea.left() + (w - width) / 2;
    const int top = workArea.top() + (h - height) / 2;
    return QRect(left, top, width, height);
}

QRect FitWindowRect(const QRect& rect, const QList<QRect>& workAreas)
{
    if (workAreas.isEmpty())
        return rect;
    QRect area = workAreas.front();
    qint64 best = 0;
    for (const QRect& candidate : workAreas) {
        const QRect overlap = candidate.intersected(rect);
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > best) {
            best = size;
            area = candidate;
        }
    }
    QRect fitted(rect.topLeft(), rect.size().boundedTo(area.size()).expandedTo(QSize(1, 1)));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}

} // namespace vermilion
