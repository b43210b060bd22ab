#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <cstring>

namespace vermilion {

// A whole design: the 5512-byte record and what it holds beyond it. This is
// the value the layers pass to each other.
struct SealDesign {
    SealTemplate record{};
    SealExtension extension;

    bool operator==(const SealDesign& other) const
    {
        // The record is integers and text units without padding.
        return std::memcmp(&record, &other.record, sizeof record) == 0 && extension == other.extension;
    }
};

} // namespace vermilion
