#pragma once

#include "SealDesign.h"
#include "SealItem.h"

#include <QPoint>

namespace vermilion {

class DesignDocument;

// The commands that change the document's design as one undo step; the
// window redraws and sets its selectors itself.

// 还原默认颜色: the background, border, text and shape colours of `defaults`.
void RestoreDefaultColors(DesignDocument& document, const SealTemplate& defaults);
// 还原默认设置: the default record with no extension; the template name is cleared.
void RestoreDefaultSettings(DesignDocument& document, const SealTemplate& defaults);
// Moves a text or shape by delta design pixels (its offsets), as one step
// ("移动 文字1 (0, 0) → (12, -3)", see SealItemMoveText); false when nothing moved.
bool MoveSealItemIn(DesignDocument& document, SealItemRef item, QPoint delta);

} // namespace vermilion
