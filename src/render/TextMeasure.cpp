/*
 * Measures text one character at a time. MeasureCharWidths lays the text out once on a single
 * unwrapped line, reads the pen position at each character boundary, and passes the widths to
 * TotalTextLength for the spaced total.
 */
#include "TextMeasure.h"

#include "SealCharacters.h"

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
    // Spacing is added after every width and the last one is taken back, so n widths get n − 1
    // gaps: widths 10 and 12 with spacing 2 give 24.
    return total - spacing;
}

float MeasureCharWidths(const QString& text, const QFont& font, std::vector<float>& widths, float spacing)
{
    const QString shown = WithLoneSurrogatesReplaced(text);
    widths.assign(SealCharacters(shown).size(), 0.0f);
    if (shown.isEmpty())
        return 0.0f;
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        // When no line can be made, every width stays 0 and the total is only the gaps.
        return TotalTextLength(widths, spacing);
    }
    line.setNumColumns(int(shown.size()));
    layout.endLayout();
    double previous = line.cursorToX(0);
    std::size_t character = 0;
    for (qsizetype i = 0; i < shown.size(); ++character) {
        i += SealCharacterUnits(shown, i);
        const double next = line.cursorToX(int(i));
        widths[character] = float(std::max(0.0, next - previous));
        // previous only moves right. A boundary that lies left of one already seen gives a width
        // of 0, and the next character is measured from the rightmost edge: positions 0, 10, 8, 20
        // give widths 10, 0, 10.
        previous = std::max(previous, next);
    }
    return TotalTextLength(widths, spacing);
}

} // namespace vermilion
