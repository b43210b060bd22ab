#include "TextMeasure.h"

#include <QTextLayout>
#include <QTextOption>

namespace vermilion {

float TotalTextLength(const std::vector<float>& widths, float spacing)
{
    if (widths.empty())
        return 0.0f;
    float total = 0.0f;
    for (float w : widths)
        total += w + spacing;
    return total - spacing;
}

float MeasureCharWidths(const QString& text, const QFont& font, std::vector<float>& widths, float spacing)
{
    widths.assign(std::size_t(text.size()), 0.0f);
    if (text.isEmpty())
        return 0.0f;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return TotalTextLength(widths, spacing);
    }
    line.setNumColumns(int(text.size()));
    layout.endLayout();
    double previous = line.cursorToX(0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double next = line.cursorToX(int(i + 1));
        widths[std::size_t(i)] = float(std::max(0.0, next - previous));
        previous = std::max(previous, next);
    }
    return TotalTextLength(widths, spacing);
}

} // namespace vermilion
