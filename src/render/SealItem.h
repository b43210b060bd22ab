#pragma once

#include "SealTemplate.h"

#include <QPoint>
#include <QString>

namespace vermilion {

// One movable item of a design: a text (0 .. TextCount - 1) or a shape
// (0 .. ShapeCount - 1; picture shapes are shapes), or none.
struct SealItemRef {
    enum class Kind { None, Text, Shape };
    Kind kind = Kind::None;
    int index = -1;

    static SealItemRef text(int i) { return {Kind::Text, i}; }
    static SealItemRef shape(int i) { return {Kind::Shape, i}; }
    // A text or a shape with an index in range.
    bool isValid() const
    {
        return (kind == Kind::Text && index >= 0 && index < int(TextCount))
            || (kind == Kind::Shape && index >= 0 && index < int(ShapeCount));
    }
    bool operator==(const SealItemRef&) const = default;
};

// The item's name as the property grid shows it: "文字1", "图形3"; empty for none.
QString SealItemName(SealItemRef item);

// The item's offsets (horizontal, vertical) in the record; (0, 0) for none.
QPoint SealItemOffset(const SealTemplate& record, SealItemRef item);

// Adds delta to the item's offsets, each kept within the 32-bit range;
// false (nothing changed) for an item that is not valid.
bool MoveSealItemBy(SealTemplate& record, SealItemRef item, QPoint delta);

} // namespace vermilion
