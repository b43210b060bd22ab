/*
 * Builds character outlines centred on the origin and caches them per font key and character.
 */
#include "GlyphOutlineCache.h"

#include "SealCharacters.h"

#include <QFontMetricsF>

namespace vermilion {

QPainterPath CentredGlyphOutline(const QFont& font, char32_t character)
{
    const QString text = SealCharacterString(character);
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(text);
    QPainterPath path;
    // The baseline sits ascent below a top at -height/2, which centres the line box vertically.
    path.addText(QPointF(-advance / 2, -metrics.height() / 2 + metrics.ascent()), font, text);
    path.setFillRule(Qt::WindingFill);
    return path;
}

const QPainterPath& GlyphOutlineCache::outline(const QFont& font, char32_t character)
{
    // The returned scratch path is overwritten by the next call.
    if (!m_keep) {
        m_scratch = CentredGlyphOutline(font, character);
        return m_scratch;
    }
    // The whole cache is dropped at the limit, which invalidates earlier returned references.
    if (m_count >= MaxOutlines)
        clear();
    QHash<char32_t, QPainterPath>& outlines = m_fonts[font.key()];
    auto found = outlines.find(character);
    if (found == outlines.end()) {
        found = outlines.insert(character, CentredGlyphOutline(font, character));
        ++m_count;
    }
    return found.value();
}

void GlyphOutlineCache::clear()
{
    m_fonts.clear();
    m_count = 0;
}

} // namespace vermilion
