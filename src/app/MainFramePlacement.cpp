// Moving items from the preview and stepping its zoom.

#include "MainFrame.h"

#include "DesignChangeText.h"
#include "DesignDocument.h"
#include "SealItem.h"
#include "VermilionView.h"
#include "ZoomSteps.h"

#include <QComboBox>

namespace vermilion {

void CMainFrame::MoveSealItem(SealItemRef item, QPoint delta)
{
    if (!item.isValid() || delta.isNull())
        return;
    // A value typed in the grid is taken first, as its own step.
    CommitOpenEditor();
    SealDesign design = m_document->design();
    const QPoint from = SealItemOffset(design.record, item);
    if (!MoveSealItemBy(design.record, item, delta))
        return;
    m_document->replace(design, SealItemMoveText(item, from, SealItemOffset(design.record, item)));
    RefreshPreview(true);
}

void CMainFrame::StepZoom(int steps)
{
    QList<int> percents;
    for (int i = 0; i < m_zoom->count(); ++i)
        percents.append(m_zoom->itemData(i).toInt());
    const double shown
        = m_renderer.sealWidth() > 0 ? double(m_view->displayWidth()) / m_renderer.sealWidth() : 1.0;
    const int index = SteppedZoomIndex(percents, m_zoom->currentIndex(), shown, steps);
    if (index == m_zoom->currentIndex())
        return;
    m_zoom->setCurrentIndex(index);
    RefreshPreview(false);
}

} // namespace vermilion
