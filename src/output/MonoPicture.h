#pragma once

#include <QImage>

namespace vermilion {

struct InkOutlines;

// The outlines filled at a density: the frame's size at `dpi`, ink where a
// pixel is at least half covered. Format_Mono with index 0 white and 1 black
// (ink), the density recorded. A null image when the size is not 1 to
// MaxSealPixels pixels or memory runs out.
QImage MonoPicture(const InkOutlines& outlines, double dpi);

// The same at 8 bits: grey edges by coverage, black ink on white
// (Format_RGB32, the density recorded).
QImage GreyPicture(const InkOutlines& outlines, double dpi);

} // namespace vermilion
