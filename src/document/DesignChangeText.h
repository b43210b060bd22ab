#pragma once

#include "DesignFields.h"
#include "SealDesign.h"
#include "SealItem.h"

#include <QPoint>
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

DesignChange DescribeDesignChange(const SealDesign& before, const SealDesign& after);
DesignChange DescribeDesignChange(const SealTemplate& before, const SealExtension& beforeExtension,
                                  const SealTemplate& after, const SealExtension& afterExtension);

// A field's value as the grid shows it ("20", "“文字内容”", "48 毫米").
QString FieldValueText(const DesignField& field, const SealDesign& design, std::size_t item);
// The item's group as the grid names it ("文字1", "边框2"; empty for the seal's own rows).
QString FieldGroupText(FieldGroup group, std::size_t item);

// What a move did, for the user: "移动 文字1 (0, 0) → (12, -3)".
QString SealItemMoveText(SealItemRef item, QPoint from, QPoint to);
// The same key for every change of one field of one item.
QString FieldKey(const FieldRef& ref);

} // namespace vermilion
