/*
 * Builds the toolbar's background and zoom combos, each a fixed-width list whose item data carries
 * the colour or percentage. ApplyPreviewSelectors reads the current data and sets the view's
 * background brush and zoom factor. StepZoomSelector moves the zoom selection by steps, starting
 * from the scale the view actually shows rather than the entry currently selected.
 */
#include "PreviewSelectors.h"

#include "MainFrame.h"
#include "PreviewLayout.h"
#include "SealColor.h"
#include "SealRenderer.h"
#include "VermilionView.h"
#include "ZoomSteps.h"

#include <QComboBox>

#include <array>

namespace vermilion {

namespace {

// The text is the untranslated source string; MakeSelector translates it in the CMainFrame
// context.
struct SelectorItem {
    const char* text;
    int value;
};
// Colours in the record's order, red in the lowest byte; -1 is the checkerboard.
constexpr std::array<SelectorItem, 8> BackgroundItems = {{
    {QT_TRANSLATE_NOOP("vermilion::CMainFrame", "透明"), -1},
    {QT_TRANSLATE_NOOP("vermilion::CMainFrame", "白色"), 0x00FFFFFF},
    {QT_TRANSLATE_NOOP("vermilion::CMainFrame", "黑色"), 0x00000000},
    {QT_TRANSLATE_NOOP("vermilion::CMainFrame", "蓝色"), 0x00FF0000},
    {QT_TRANSLATE_NOOP("vermilion::CMainFrame", "绿色"), 0x00006600},
    {QT_TRANSLATE_NOOP("vermilion::CMainFrame", "红色"), 0x000000FF},
    {QT_TRANSLATE_NOOP("vermilion::CMainFrame", "黄色"), 0x000099FF},
    {QT_TRANSLATE_NOOP("vermilion::CMainFrame", "紫色"), 0x00FF0066},
}};
// Percent; -1 fits the seal into the window.
constexpr std::array<SelectorItem, 5> ZoomItems = {{
    {"50%", 50},
    {"100%", 100},
    {"200%", 200},
    {"400%", 400},
    {QT_TRANSLATE_NOOP("vermilion::CMainFrame", "缩放"), -1},
}};

QComboBox* MakeSelector(QWidget* parent, const SelectorItem* items, std::size_t count, int selected)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->setFixedWidth(100);
    // ClickFocus keeps the combos out of the Tab order while still letting a click focus them.
    combo->setFocusPolicy(Qt::ClickFocus);
    // Every entry fits in the popup without scrolling.
    combo->setMaxVisibleItems(int(count));
    for (std::size_t i = 0; i < count; ++i)
        combo->addItem(CMainFrame::tr(items[i].text), items[i].value);
    combo->setCurrentIndex(selected);
    return combo;
}

} // namespace

QComboBox* MakeBackgroundSelector(QWidget* parent)
{
    return MakeSelector(parent, BackgroundItems.data(), BackgroundItems.size(), DefaultBackgroundIndex);
}

QComboBox* MakeZoomSelector(QWidget* parent)
{
    return MakeSelector(parent, ZoomItems.data(), ZoomItems.size(), DefaultZoomIndex);
}

void ApplyPreviewSelectors(const QComboBox& background, const QComboBox& zoom, CVermilionView& view)
{
    if (background.currentIndex() >= 0) {
        const int value = background.currentData().toInt();
        if (value == -1) {
            // The checkerboard entry uses the view's pattern bitmap as a tiled brush.
            view.setBackgroundBrush(QBrush(view.patternBitmap()));
        } else {
            // The stored value is split into its channels with the SealColor helpers, following
            // the record's byte order.
            const auto color = SealColor(value);
            view.setBackgroundBrush(QColor(SealColorRed(color), SealColorGreen(color), SealColorBlue(color)));
        }
    }
    if (zoom.currentIndex() >= 0) {
        const int value = zoom.currentData().toInt();
        // For example, 200 becomes 2.0f and 50 becomes 0.5f; the -1 entry becomes ZoomFit.
        view.setZoomFactor(value > 0 ? float(value) / 100.0f : ZoomFit);
    }
}

bool StepZoomSelector(QComboBox& zoom, const SealRenderer& renderer, const CVermilionView& view, int steps)
{
    QList<int> percents;
    // The fit entry contributes -1 to this list like any other entry.
    for (int i = 0; i < zoom.count(); ++i)
        percents.append(zoom.itemData(i).toInt());
    // This is the real displayed scale: a seal 150 pixels wide shown 300 pixels wide gives 2.0,
    // even in fit mode; with zero seal width it is taken as 1.0.
    const double shown = renderer.sealWidth() > 0 ? double(view.displayWidth()) / renderer.sealWidth() : 1.0;
    const int index = SteppedZoomIndex(percents, zoom.currentIndex(), shown, steps);
    // When the step lands on the current entry, the selection is left untouched and no change
    // signal is emitted.
    if (index == zoom.currentIndex())
        return false;
    zoom.setCurrentIndex(index);
    return true;
}

} // namespace vermilion
