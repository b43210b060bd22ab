#pragma once

#include "ArcLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>

#include <optional>

class QPainter;

namespace vermilion {

class GlyphOutlineCache;

// One text set along the top or the bottom of a circle, glyph by glyph, each
// glyph turned to follow the circle. Made for one text in one render.
class CSealArcText {
public:
    CSealArcText();

    void SetText(const QString& text);
    const QString& text() const { return m_text; }
    // Characters, a surrogate pair counting as one.
    int length() const { return int(m_characters.size()); }

    // Fields, as the seal text drawing sets them.
    int m_bottom = 0;                    // 0: top arc, 1: bottom arc
    std::optional<QFont> m_font;         // size and style of the glyphs
    QString m_family;                    // family of the outlines; empty: the font's own
    QColor m_colour = QColor::fromRgba(0xFFC80000u);
    int m_spacing = 10;
    QRect m_circle = QRect(20, 20, 216, 216);
    QRect m_surface = QRect(0, 0, 256, 256);
    int m_margin = 20;
    int m_baseRotation = 90;
    // When set, the text runs along this ellipse (surface pixels) instead of
    // the circle.
    std::optional<QRectF> m_ellipse;
    // Glyphs placed where the layout puts them, not at whole pixels and
    // whole degrees: for drawings at scale (see LayoutArcText).
    bool m_exact = false;

    // Draws the text on a new transparent surface of the surface's size.
    QImage Render(GlyphOutlineCache& cache);

    // Measures, lays out and draws every character on a painter whose
    // origin is the surface's top-left corner.
    void DrawArc(QPainter& surface, GlyphOutlineCache& cache);

    // The two halves of DrawArc: measure and lay out, then paint. Between
    // them GlyphBounds tells where the glyphs will fall on the surface.
    void Prepare(GlyphOutlineCache& cache);
    QRectF GlyphBounds(GlyphOutlineCache& cache) const;
    // After Prepare: each glyph's cell (its advance plus the spacing across,
    // its outline's height down, grown to the outline where that reaches
    // further) as placed on the surface, one polygon per glyph: the band the
    // text covers.
    QPainterPath GlyphCells(GlyphOutlineCache& cache) const;
    void Paint(QPainter& surface, GlyphOutlineCache& cache);

    // The layout from the measured widths (top or bottom arc by m_bottom).
    ArcLayoutResult LayoutArc(const std::vector<float>& widths, float total) const;

    // Draws one character centred on (x, y), turned by rotation degrees.
    void DrawGlyph(QPainter& surface, GlyphOutlineCache& cache, const QFont& font, char32_t character, float x,
                   float y, float rotation);

private:
    QTransform GlyphTransform(const ArcGlyphPlace& place) const;

    QString m_text;
    std::vector<char32_t> m_characters;
    QFont m_outlineFont;
    ArcLayoutResult m_layout;
};

} // namespace vermilion
