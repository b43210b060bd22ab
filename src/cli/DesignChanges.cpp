/*
 * Copies the run's chosen physical size and aged-look settings into the design's extension, and
 * leaves the rest of the design as it was.
 */
#include "DesignChanges.h"

namespace vermilion {

void DesignChanges::applyTo(SealDesign& design) const
{
    if (physical) {
        design.extension.physicalWidthUm = physical->physicalWidthUm;
        design.extension.physicalHeightUm = physical->physicalHeightUm;
    }
    // Seed and edge are taken only together with a strength, so given alone they change nothing; a
    // strength also switches agedLook on.
    if (agedStrength) {
        design.extension.agedLook = 1;
        design.extension.agedStrength = *agedStrength;
        if (agedSeed)
            design.extension.agedSeed = *agedSeed;
        if (agedEdge)
            design.extension.agedEdge = *agedEdge;
    }
}

} // namespace vermilion
