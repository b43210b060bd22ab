#pragma once

#include "SealDesign.h"

#include <optional>

namespace vermilion {

// The run's own changes to the design, made before anything else reads it
// (--size-mm, --aged); for a batch, before each row's columns.
struct DesignChanges {
    std::optional<SealExtension> physical; // only its physical size is taken
    std::optional<int> agedStrength;
    std::optional<int> agedSeed;
    std::optional<int> agedEdge;

    void applyTo(SealDesign& design) const;
};

} // namespace vermilion
