/*
 * Names, reads and moves the one text or shape that a SealItemRef picks in a record. Each function
 * checks isValid first, so a None or out-of-range reference gives an empty name, a zero offset or
 * no change.
 */
#include "SealItem.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vermilion {

namespace {

// Adds in 64 bits and clamps, so INT32_MAX - 5 moved by 10 stays at INT32_MAX instead of wrapping
// to a negative offset.
std::int32_t SaturatedSum(std::int32_t value, int delta)
{
    const std::int64_t sum = std::int64_t(value) + delta;
    return std::int32_t(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

} // namespace

QString SealItemName(SealItemRef item)
{
    if (!item.isValid())
        return {};
    // The shown number counts from 1: text index 2 appears with 3.
    return (item.kind == SealItemRef::Kind::Text ? QCoreApplication::translate("SealItem", "文字%1")
                                                    : QCoreApplication::translate("SealItem", "图形%1"))
        .arg(item.index + 1);
}

QPoint SealItemOffset(const SealTemplate& record, SealItemRef item)
{
    if (!item.isValid())
        return {};
    if (item.kind == SealItemRef::Kind::Text) {
        const SealText& text = record.texts[std::size_t(item.index)];
        return QPoint(text.offsetX, text.offsetY);
    }
    const SealShape& shape = record.shapes[std::size_t(item.index)];
    return QPoint(shape.offsetX, shape.offsetY);
}

bool MoveSealItemBy(SealTemplate& record, SealItemRef item, QPoint delta)
{
    if (!item.isValid())
        return false;
    // The two pointers pick the item's fields once, so both kinds share the saturated add below.
    std::int32_t* x = nullptr;
    std::int32_t* y = nullptr;
    if (item.kind == SealItemRef::Kind::Text) {
        SealText& text = record.texts[std::size_t(item.index)];
        x = &text.offsetX;
        y = &text.offsetY;
    } else {
        SealShape& shape = record.shapes[std::size_t(item.index)];
        x = &shape.offsetX;
        y = &shape.offsetY;
    }
    *x = SaturatedSum(*x, delta.x());
    *y = SaturatedSum(*y, delta.y());
    return true;
}

} // namespace vermilion
