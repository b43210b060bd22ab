#pragma once

#include "SealExtension.h"

namespace vermilion {

class DesignDocument;
class SealRenderer;

// The physical size of the seal last rendered: its record with the
// document's extension.
PhysicalSize RenderedPhysicalSize(const SealRenderer& renderer, const DesignDocument& document);

// The seal of the design on show, rendered here on the window's thread when
// none is finished or a render is still running (`rendering`); false when
// the design has none.
bool EnsureCurrentSeal(SealRenderer& renderer, bool rendering);

} // namespace vermilion
