#pragma once

class QComboBox;
class QWidget;

namespace vermilion {

class CVermilionView;
class SealRenderer;

// The two selectors of the toolbar that set how the preview shows the seal:
// the background colour and the zoom.

// The entry each selects at first and after 还原默认设置.
inline constexpr int DefaultBackgroundIndex = 0;
inline constexpr int DefaultZoomIndex = 1;

// The selectors with their entries (data: the colour in the record's order,
// -1 the checkerboard; the percentage, -1 fitting the window).
QComboBox* MakeBackgroundSelector(QWidget* parent);
QComboBox* MakeZoomSelector(QWidget* parent);

// Gives the view the selected background and zoom; a selector without a
// selection keeps the view's current setting.
void ApplyPreviewSelectors(const QComboBox& background, const QComboBox& zoom, CVermilionView& view);

// Moves the zoom selector by steps of its fixed percentages from the zoom
// shown (see SteppedZoomIndex), clamped at both ends; false when it stays.
bool StepZoomSelector(QComboBox& zoom, const SealRenderer& renderer, const CVermilionView& view, int steps);

} // namespace vermilion
