/*
 * Lays out and paints one text along a circle or ellipse, filling one glyph outline per character.
 * SetText splits the text into characters. Prepare measures them in the chosen font and asks
 * LayoutArc for a position and angle per character, keeping the result in m_layout. GlyphBounds,
 * GlyphCells and Paint read m_layout and m_outlineFont, so they need Prepare first; before it they
 * show nothing. Glyph i of the layout is always drawn as character i. DrawArc runs both steps on a
 * given painter, and Render runs them on a fresh transparent surface.
 */
#include "SealArcText.h"

#include "GlyphOutlineCache.h"
#include "SealCharacters.h"
#include "SealGeometry.h"
#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vermilion {

// The default text gives the object something to draw before SetText is called.
CSealArcText::CSealArcText()
{
    SetText(QStringLiteral("岚舟林子墨"));
}

void CSealArcText::SetText(const QString& text)
{
    // m_characters is kept in step with m_text, because drawing indexes whole characters, not
    // 16-bit units.
    m_text = text;
    m_characters = SealCharacters(text);
}

ArcLayoutResult CSealArcText::LayoutArc(const std::vector<float>& widths, float total) const
{
    // A set ellipse wins over the circle. Its layout takes neither the total width, the base
    // rotation nor m_exact.
    if (m_ellipse)
        return LayoutEllipseText(widths, m_spacing, m_ellipse->x(), m_ellipse->y(), m_ellipse->width(),
                                 m_ellipse->height(), m_bottom != 0);
    return LayoutArcText(widths, total, m_spacing, m_circle.x(), m_circle.y(), m_circle.width(), m_bottom != 0,
                         m_baseRotation, m_exact);
}

QImage CSealArcText::Render(GlyphOutlineCache& cache)
{
    // Negative surface sizes become 0, which gives a null image that is returned unpainted.
    QImage surface(std::max(0, m_surface.width()), std::max(0, m_surface.height()),
                   QImage::Format_ARGB32_Premultiplied);
    if (surface.isNull())
        return surface;
    surface.fill(Qt::transparent);
    {
        // The painter lives in its own scope so that it has finished with the image before the
        // image is returned.
        QPainter painter(&surface);
        DrawArc(painter, cache);
    }
    return surface;
}

void CSealArcText::DrawArc(QPainter& surface, GlyphOutlineCache& cache)
{
    Prepare(cache);
    Paint(surface, cache);
}

void CSealArcText::Prepare(GlyphOutlineCache& cache)
{
    (void)cache;
    // The layout is cleared first, so an empty text leaves no glyphs from an earlier text to
    // bounds, cells or paint.
    m_layout = ArcLayoutResult();
    if (m_text.isEmpty())
        return;
    QFont font;
    if (m_font) {
        font = *m_font;
    } else {
        // Without a font, a bold 30-pixel Arial is used.
        font = QFont(QStringLiteral("Arial"));
        font.setPixelSize(30);
        font.setBold(true);
    }
    std::vector<float> widths;
    const float total = MeasureCharWidths(m_text, font, widths, float(m_spacing));
    m_layout = LayoutArc(widths, total);
    // Outlines come from the font that measured the widths, with only the family swapped when
    // m_family is set.
    m_outlineFont = font;
    if (!m_family.isEmpty())
        m_outlineFont.setFamilies(QStringList{m_family});
}

QTransform CSealArcText::GlyphTransform(const ArcGlyphPlace& place) const
{
    QTransform transform;
    // Without m_exact the position is cut toward zero to whole pixels, so (12.8, -3.4) becomes
    // (12, -3). The angle is used as the layout gives it.
    if (m_exact)
        transform.translate(double(place.x), double(place.y));
    else
        transform.translate(TruncToInt(double(place.x)), TruncToInt(double(place.y)));
    transform.rotate(double(place.rotation));
    return transform;
}

QRectF CSealArcText::GlyphBounds(GlyphOutlineCache& cache) const
{
    QRectF bounds;
    for (std::size_t i = 0; i < m_layout.glyphs.size(); ++i) {
        const QPainterPath& outline = cache.outline(m_outlineFont, m_characters[i]);
        if (!outline.isEmpty())
            bounds |= GlyphTransform(m_layout.glyphs[i]).mapRect(outline.boundingRect());
    }
    return bounds;
}

QPainterPath CSealArcText::GlyphCells(GlyphOutlineCache& cache) const
{
    QPainterPath cells;
    // Winding fill makes overlapping cells fill as one band.
    cells.setFillRule(Qt::WindingFill);
    const QFontMetricsF metrics(m_outlineFont);
    for (std::size_t i = 0; i < m_layout.glyphs.size(); ++i) {
        const char32_t character = m_characters[i];
        const QPainterPath& outline = cache.outline(m_outlineFont, character);
        if (outline.isEmpty())
            continue;
        // Across: the advance with the spacing on either side, so that
        // neighbours meet and the band has no gaps. Down: the glyph's ink.
        const QRectF ink = outline.boundingRect();
        // For example, an advance of 30 and a spacing of 10 give across = 40, a cell from -20 to
        // 20 about the glyph's centre. A negative spacing adds nothing.
        const double across = metrics.horizontalAdvance(SealCharacterString(character)) + std::max(m_spacing, 0);
        // The cell is united with the ink so that a glyph wider than its advance still lies inside
        // its cell.
        const QRectF cell = QRectF(-across / 2, ink.top(), across, ink.height()) | ink;
        cells.addPolygon(GlyphTransform(m_layout.glyphs[i]).map(QPolygonF(cell)));
        cells.closeSubpath();
    }
    return cells;
}

void CSealArcText::Paint(QPainter& surface, GlyphOutlineCache& cache)
{
    surface.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    surface.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < m_layout.glyphs.size(); ++i) {
        const ArcGlyphPlace& place = m_layout.glyphs[i];
        DrawGlyph(surface, cache, m_outlineFont, m_characters[i], place.x, place.y,
                  place.rotation);
    }
}

void CSealArcText::DrawGlyph(QPainter& surface, GlyphOutlineCache& cache, const QFont& font, char32_t character,
                             float x, float y, float rotation)
{
    const QPainterPath& outline = cache.outline(font, character);
    if (outline.isEmpty())
        return;
    // The glyph's move and turn are applied on top of the painter's current transform. That
    // transform is restored afterwards, so each glyph starts from the same state.
    const QTransform saved = surface.transform();
    QTransform transform = saved;
    if (m_exact)
        transform.translate(double(x), double(y));
    else
        transform.translate(TruncToInt(double(x)), TruncToInt(double(y)));
    transform.rotate(double(rotation));
    surface.setTransform(transform);
    surface.fillPath(outline, m_colour);
    surface.setTransform(saved);
}

} // namespace vermilion
