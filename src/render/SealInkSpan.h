#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <utility>

namespace vermilion {

class SealRenderer;

// Where the seal's ink lies across it: the left and right ends of what is
// drawn, in millimetres from the seal's left edge at its physical size (the
// background left out). Measured on a drawing of about 20 pixels a
// millimetre, rounded outward; {0, 0} when nothing is drawn.
std::pair<double, double> SealInkSpan(SealRenderer& renderer, const SealTemplate& record,
                                      const SealExtension& extension, const PhysicalSize& size);

} // namespace vermilion
