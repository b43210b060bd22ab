#include "SealOnShow.h"

#include "DesignDocument.h"
#include "SealRenderer.h"

namespace vermilion {

PhysicalSize RenderedPhysicalSize(const SealRenderer& renderer, const DesignDocument& document)
{
    return DesignPhysicalSize(renderer.renderRecord(), document.design().extension);
}

bool EnsureCurrentSeal(SealRenderer& renderer, bool rendering)
{
    // Drawn here on the window's thread with the window's brief picture
    // wait; what is written, printed or stamped is drawn again by its task,
    // which waits for the pictures.
    if (rendering || !renderer.hasSealBitmap())
        renderer.RenderSeal();
    return renderer.hasSealBitmap();
}

} // namespace vermilion
