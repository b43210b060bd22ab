#pragma once

#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QString>

namespace vermilion {

// Keeps the outline of each character drawn on an arc, per font, between
// renders: fonts and texts do not change on most edits, and making an
// outline costs far more than filling it.
class GlyphOutlineCache {
public:
    // The outline of one character (any code point) in the font, or in an
    // installed font that has it when this one lacks it, with its line box centred on
    // the origin (advance width across, ascent plus descent down), filled
    // with the winding rule.
    const QPainterPath& outline(const QFont& font, char32_t character);

    void clear();
    // With keeping off every outline is made anew (the plain way, for
    // comparison in benchmarks and tests).
    void setKeeping(bool keep) { m_keep = keep; clear(); }
    qsizetype size() const { return m_count; }

    // Beyond this many outlines the cache starts afresh.
    static constexpr qsizetype MaxOutlines = 8192;

private:
    QHash<QString, QHash<char32_t, QPainterPath>> m_fonts;
    qsizetype m_count = 0;
    bool m_keep = true;
    QPainterPath m_scratch;
};

// Makes the centred outline of one character (what the cache keeps).
QPainterPath CentredGlyphOutline(const QFont& font, char32_t character);

} // namespace vermilion
