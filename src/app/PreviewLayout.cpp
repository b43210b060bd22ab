#include "PreviewLayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vermilion {

namespace {

// Truncates toward zero, limited to the int range, never negative.
int ToSize(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    return int(value);
}

} // namespace

PreviewLayout ComputePreviewLayout(int clientWidth, int clientHeight, int bitmapWidth, int bitmapHeight,
                                   float zoom)
{
    const int cw = std::max(clientWidth, 0);
    const int ch = std::max(clientHeight, 0);
    const int bw = std::max(bitmapWidth, 0);
    const int bh = std::max(bitmapHeight, 0);

    PreviewLayout layout;
    layout.displayWidth = ToSize(double(float(bw) * zoom));
    layout.displayHeight = ToSize(double(float(bh) * zoom));

    if (int(zoom) == int(ZoomFit)) {
        // As large as fits, smaller or larger than the bitmap; 64-bit
        // products: a tall seal in a wide window must not overflow.
        std::int64_t w = 0;
        std::int64_t h = 0;
        if (bw > 0 && bh > 0) {
            w = cw;
            h = std::int64_t(bh) * cw / bw;
            if (h > ch) {
                w = std::int64_t(bw) * ch / bh;
                h = ch;
            }
        }
        layout.displayWidth = int(w);
        layout.displayHeight = int(h);
    }

    layout.totalWidth = std::max(cw, layout.displayWidth);
    layout.totalHeight = std::max(ch, layout.displayHeight);
    layout.sealX = (layout.totalWidth - layout.displayWidth) / 2;
    layout.sealY = (layout.totalHeight - layout.displayHeight) / 2;
    return layout;
}

} // namespace vermilion
