/*
 * Each command copies the document's current design, changes the copy and hands it back through a
 * single replace call with a translated step name, so one call makes one undo step.
 */
#include "DesignCommands.h"

#include "DesignChangeText.h"
#include "DesignDocument.h"
#include "MainFrame.h"

namespace vermilion {

void RestoreDefaultColors(DesignDocument& document, const SealTemplate& defaults)
{
    // Only the colours change; sizes, texts, shapes and the extension stay as they are.
    SealDesign design = document.design();
    SealTemplate& record = design.record;
    record.backgroundColor = defaults.backgroundColor;
    for (std::size_t i = 0; i < BorderCount; ++i) {
        record.borders[i].lineColor = defaults.borders[i].lineColor;
        record.borders[i].fillColor = defaults.borders[i].fillColor;
    }
    for (std::size_t i = 0; i < TextCount; ++i)
        record.texts[i].color = defaults.texts[i].color;
    for (std::size_t i = 0; i < ShapeCount; ++i)
        record.shapes[i].color = defaults.shapes[i].color;
    document.replace(design, CMainFrame::tr("还原默认颜色"));
}

void RestoreDefaultSettings(DesignDocument& document, const SealTemplate& defaults)
{
    document.replace(SealDesign{defaults, SealExtension{}}, CMainFrame::tr("还原默认设置"), QString());
}

bool MoveSealItemIn(DesignDocument& document, SealItemRef item, QPoint delta)
{
    SealDesign design = document.design();
    // The offset is read before the move so the step text can show where the item came from. When
    // MoveSealItemBy refuses, nothing is recorded.
    const QPoint from = SealItemOffset(design.record, item);
    if (!MoveSealItemBy(design.record, item, delta))
        return false;
    document.replace(design, SealItemMoveText(item, from, SealItemOffset(design.record, item)));
    return true;
}

} // namespace vermilion
