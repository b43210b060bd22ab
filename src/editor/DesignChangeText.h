#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <QString>

namespace vermilion {

// What one change of the design did, in the grid's words.
struct DesignChange {
    // How many of the grid's values differ.
    int changedFields = 0;
    // With exactly one changed value: "宽度 300 → 200", the item's group
    // first where there are several ("文字1 大小 20 → 24"). Empty otherwise.
    QString text;
    // With exactly one changed value: which row of which item it is, the
    // same for every change of that row. Empty otherwise.
    QString fieldKey;
};

DesignChange DescribeDesignChange(const SealTemplate& before, const SealExtension& beforeExtension,
                                  const SealTemplate& after, const SealExtension& afterExtension);

} // namespace vermilion
