#pragma once

#include <QFont>
#include <QString>

#include <vector>

namespace vermilion {

// Fills widths with each character's width in pixels as the whole text set
// on one line in the font gives it (a surrogate pair is one character, a
// lone half is measured as the replacement character), and
// returns the sum of the widths plus the spacing between each pair of
// neighbours, accumulated in single precision.
float MeasureCharWidths(const QString& text, const QFont& font, std::vector<float>& widths, float spacing);

// The total of given widths with spacing between neighbours, as above.
float TotalTextLength(const std::vector<float>& widths, float spacing);

} // namespace vermilion
