#pragma once

#include "SealExtension.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace vermilion {

// A value of the aged look, the line pattern or the micro-text that lies
// outside the range it is drawn within, so the drawing holds it to the
// nearer end. Only looks that are on are drawn, so only theirs count. A
// JSON template may hold such values; a .cst file's reader already holds
// them to their ranges.
struct ValueOutOfRange {
    QString key;         // its JSON path, "pattern.lineWidthUm"
    std::int32_t value;  // as the design holds it
    std::int32_t drawn;  // as it is drawn
    std::int32_t minimum;
    std::int32_t maximum;
};

std::vector<ValueOutOfRange> ValuesOutOfRange(const SealExtension& extension);

// One warning line for each, naming the key ("注意：pattern.lineWidthUm 为
// 10，超出 50～300，按 50 绘制").
QStringList ValuesOutOfRangeNotes(const SealExtension& extension);

} // namespace vermilion
