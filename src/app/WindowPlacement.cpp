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

} // namespace vermilion
