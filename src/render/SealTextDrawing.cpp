/*
 * Draws seal texts and gives their areas. Every path first goes through TextFont, which refuses
 * texts that cannot draw and counts the fonts made. Arc texts are placed by PlaceArcText onto a
 * square surface, or onto the whole seal when on an ellipse, and are painted by CSealArcText,
 * sharing glyph outlines in m_outlines. In Pixels mode an arc text may go through a surface image,
 * a kept per-text layer in m_textLayers, or straight onto the seal under a clip. Horizontal texts
 * are drawn character by character into measured boxes; TextArea reuses the same placement and
 * boxes.
 */
#include "SealTextDrawing.h"

#include "ArcLayout.h"
#include "FieldText.h"
#include "SealArcText.h"
#include "SealCharacters.h"
#include "SealEnums.h"
#include "SealGeometry.h"
#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vermilion {

namespace {

QString ContentOf(const SealText& text)
{
    const std::u16string_view content = FieldText(text.content);
    return QString::fromUtf16(content.data(), qsizetype(content.size()));
}

// A rectangle of the seal, limited to a margin around the canvas so that
// far-off record values stay within what the painter takes.
QRect CanvasLimited(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, int sealWidth, int sealHeight)
{
    // Example: x -5000 with w 100 ends at -4900, left of the -1 limit, so the rectangle is empty;
    // a width near 2^40 starting at x 10 is cut to end at the seal's width plus 1.
    const std::int64_t left = std::max<std::int64_t>(x, -1);
    const std::int64_t top = std::max<std::int64_t>(y, -1);
    const std::int64_t right = std::min<std::int64_t>(x + w, std::int64_t(sealWidth) + 1);
    const std::int64_t bottom = std::min<std::int64_t>(y + h, std::int64_t(sealHeight) + 1);
    if (right <= left || bottom <= top)
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

// The box of each character of a horizontal text: its measured width
// across from where the run puts it, the area's height down from the
// vertical offset.
std::vector<QRectF> HorizontalCharacterBoxes(const SealText& text, const QFont& font, int sealWidth)
{
    std::vector<float> widths;
    const float total = MeasureCharWidths(ContentOf(text), font, widths, float(text.spacing));
    const std::vector<std::int32_t> positions
        = HorizontalTextPositions(widths, total, text.spacing, sealWidth, text.offsetX);
    std::vector<QRectF> boxes;
    boxes.reserve(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i)
        boxes.emplace_back(double(positions[i]), double(text.offsetY), double(widths[i]), double(text.areaHeight));
    return boxes;
}

} // namespace

SealTextDrawing::SealTextDrawing(SealFontState::Loader sealFontLoader)
    : m_sealFont(std::move(sealFontLoader))
{
}

SealTextDrawing::SealTextDrawing(SealFontState::FaceLoader sealFontLoader)
    : m_sealFont(std::move(sealFontLoader))
{
}

std::optional<QFont> SealTextDrawing::TextFont(const SealText& text, bool& usesSealFont)
{
    usesSealFont = false;
    // Rejected texts make no font and are not counted: empty content, an area or size below 1, a
    // size over MaxTextPixelSize, or a layout below 1.
    if (FieldText(text.content).empty() || text.areaWidth < 1 || text.areaHeight < 1 || text.size < 1
        || text.layout < 1 || text.size > MaxTextPixelSize)
        return std::nullopt;
    std::optional<QFont> font = CreateTextFont(text.font, text.size, usesSealFont, m_sealFont);
    // Counted even when CreateTextFont gives no font.
    ++m_fontsMade;
    return font;
}

void SealTextDrawing::DrawSealText(QPainter& canvas, const SealText& text, int sealWidth, int sealHeight,
                                   SealPaintMode mode, bool ellipse)
{
    bool usesSealFont = false;
    const std::optional<QFont> font = TextFont(text, usesSealFont);
    if (!font)
        return;
    // Any other layout value draws nothing.
    if (text.layout == LayoutTopArc || text.layout == LayoutBottomArc)
        DrawArcText(canvas, text, *font, usesSealFont, sealWidth, sealHeight, mode, ellipse);
    else if (text.layout == LayoutHorizontal)
        DrawHorizontalText(canvas, text, *font, sealWidth, sealHeight, mode);
}

QPainterPath SealTextDrawing::TextArea(const SealText& text, int sealWidth, int sealHeight, bool ellipse)
{
    QPainterPath area;
    // Winding fill makes overlapping glyph cells add up instead of cancelling.
    area.setFillRule(Qt::WindingFill);
    bool usesSealFont = false;
    const std::optional<QFont> font = TextFont(text, usesSealFont);
    if (!font)
        return area;
    if (text.layout == LayoutTopArc || text.layout == LayoutBottomArc) {
        ArcPlacement placed = PlaceArcText(text, *font, usesSealFont, sealWidth, sealHeight, ellipse);
        placed.arc.Prepare(m_outlines);
        // The cells are moved by the surface position, the same translation DrawArcText paints
        // with, so hit areas line up with the drawn glyphs.
        area = placed.arc.GlyphCells(m_outlines).translated(double(placed.frame.surfaceX),
                                                            double(placed.frame.surfaceY));
    } else if (text.layout == LayoutHorizontal) {
        // One box from the first character to the last, spacing included.
        const QRectF seal(0, 0, sealWidth, sealHeight);
        QRectF run;
        // Boxes off the seal are left out, as drawing skips them; the rest are joined into one
        // rectangle.
        for (const QRectF& box : HorizontalCharacterBoxes(text, *font, sealWidth))
            if (box.intersects(seal))
                run |= box;
        if (!run.isEmpty())
            area.addRect(run);
    }
    return area;
}

SealTextDrawing::ArcPlacement SealTextDrawing::PlaceArcText(const SealText& text, const QFont& font,
                                                            bool usesSealFont, int sealWidth, int sealHeight,
                                                            bool ellipse)
{
    ArcPlacement placed;
    ArcFrame& frame = placed.frame;
    CSealArcText& arc = placed.arc;
    frame = ArcTextFrame(sealWidth, sealHeight, text.areaWidth, text.areaHeight, text.offsetX, text.offsetY);
    // Without an ellipse, the surface is a square of side frame.side with the circle inset by
    // frame.margin.
    arc.m_surface = QRect(0, 0, frame.side, frame.side);
    arc.m_circle = QRect(frame.margin, frame.margin, frame.circleWidth, frame.circleWidth);
    arc.m_margin = frame.margin;
    placed.surfaceWidth = frame.side;
    placed.surfaceHeight = frame.side;
    if (ellipse) {
        // The surface is the whole seal, moved by the offsets; the ellipse
        // is centred on it, each axis at most the seal's side.
        const int axisX = std::min(text.areaWidth, sealWidth);
        // Example: a 200 x 120 area on a 300 x 300 seal puts the ellipse at (50, 90), 200 x 120; a
        // 400-wide area is cut to 300.
        const int axisY = std::min(text.areaHeight, sealHeight);
        placed.surfaceWidth = sealWidth;
        placed.surfaceHeight = sealHeight;
        frame.surfaceX = text.offsetX;
        frame.surfaceY = text.offsetY;
        arc.m_surface = QRect(0, 0, sealWidth, sealHeight);
        arc.m_ellipse = QRectF((sealWidth - axisX) / 2.0, (sealHeight - axisY) / 2.0, axisX, axisY);
    }
    arc.m_colour = SealQColor(text.color);
    arc.SetText(ContentOf(text));
    arc.m_spacing = text.spacing;
    arc.m_font = font;
    // A family name is set only for the seal font, passing the font's boldness.
    arc.m_family = usesSealFont ? m_sealFont.family(font.bold()) : QString();
    arc.m_bottom = text.layout == LayoutBottomArc ? 1 : 0;
    return placed;
}

void SealTextDrawing::DrawArcText(QPainter& canvas, const SealText& text, const QFont& font, bool usesSealFont,
                                  int sealWidth, int sealHeight, SealPaintMode mode, bool ellipse)
{
    ArcPlacement placed = PlaceArcText(text, font, usesSealFont, sealWidth, sealHeight, ellipse);
    CSealArcText& arc = placed.arc;
    const ArcFrame& frame = placed.frame;
    const int surfaceWidth = placed.surfaceWidth;
    const int surfaceHeight = placed.surfaceHeight;

    if (mode == SealPaintMode::Outlines) {
        // Outlines only: the device scales them, and no layer of pixels is
        // kept. At scale the glyphs stand where the layout puts them, so
        // that equal steps show as equal gaps.
        arc.m_exact = true;
        arc.Prepare(m_outlines);
        canvas.save();
        canvas.translate(double(frame.surfaceX), double(frame.surfaceY));
        arc.Paint(canvas, m_outlines);
        canvas.restore();
        return;
    }
    // ViaSurface renders the whole surface to an image and draws it at the surface position, with
    // no kept layers.
    if (m_arcMode == ArcMode::ViaSurface) {
        const QImage layer = arc.Render(m_outlines);
        canvas.drawImage(QPointF(double(frame.surfaceX), double(frame.surfaceY)), layer);
        return;
    }
    // The surface is first cut to the seal; a text wholly off it draws nothing.
    const QRect surface
        = CanvasLimited(frame.surfaceX, frame.surfaceY, surfaceWidth, surfaceHeight, sealWidth, sealHeight);
    if (surface.isEmpty())
        return;

    if (m_keepTextLayers) {
        // A kept layer for the same text bytes, seal size and ellipse flag is drawn as it is,
        // skipping Prepare and painting.
        if (const TextLayer* kept = FindTextLayer(text, sealWidth, sealHeight, ellipse)) {
            canvas.drawImage(kept->at, kept->image);
            return;
        }
    }

    // Prepare must run before GlyphBounds or Paint use the outlines.
    arc.Prepare(m_outlines);
    // Only the part of the surface that glyphs touch, and only on the seal.
    const QRectF bounds = arc.GlyphBounds(m_outlines).translated(double(frame.surfaceX), double(frame.surfaceY));
    // One pixel of margin on each side keeps antialiased edges; the result is cut to the
    // seal-limited surface.
    const QRect touched = bounds.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(surface);
    if (touched.isEmpty())
        return;

    // DrawThroughLayer paints into a new kept layer and draws it. It returns false when layers are
    // off or the area is over MaxTextLayerPixels, and the glyphs then go straight onto the seal.
    if (DrawThroughLayer(canvas, text, sealWidth, sealHeight, ellipse, touched, [&](QPainter& painter) {
            painter.translate(double(frame.surfaceX), double(frame.surfaceY));
            arc.Paint(painter, m_outlines);
        }))
        return;

    // The glyphs go straight onto the seal, clipped to where the text's own
    // surface would lie.
    canvas.save();
    canvas.setClipRect(touched);
    canvas.translate(double(frame.surfaceX), double(frame.surfaceY));
    arc.Paint(canvas, m_outlines);
    canvas.restore();
}

const SealTextDrawing::TextLayer* SealTextDrawing::FindTextLayer(const SealText& text, int sealWidth,
                                                               int sealHeight, bool ellipse) const
{
    for (const TextLayer& layer : m_textLayers) {
        // The text matches when its bytes from the start up to reserved1 are equal, so fields from
        // reserved1 on do not affect reuse.
        if (layer.sealWidth == sealWidth && layer.sealHeight == sealHeight && layer.ellipse == ellipse
            && std::memcmp(&layer.text, &text, offsetof(SealText, reserved1)) == 0)
            return &layer;
    }
    return nullptr;
}

void SealTextDrawing::DrawHorizontalText(QPainter& canvas, const SealText& text, const QFont& font, int sealWidth,
                                         int sealHeight, SealPaintMode mode)
{
    // Drawn on the seal itself in every render: text rendered over an opaque
    // ground is blended differently from text laid over it from a layer, so
    // horizontal texts are not kept as layers.
    const std::vector<QRectF> boxes = HorizontalCharacterBoxes(text, font, sealWidth);
    const std::vector<char32_t> characters = SealCharacters(ContentOf(text));
    const QRectF seal(0, 0, sealWidth, sealHeight);
    if (mode == SealPaintMode::Outlines) {
        // Each character's outline where the font engine would draw it in its
        // box (centred on its advance and on ascent plus descent), cut to the box.
        const QFontMetricsF metrics(font);
        canvas.save();
        canvas.setPen(Qt::NoPen);
        // Characters and boxes are walked together, up to the shorter list.
        for (std::size_t i = 0; i < characters.size() && i < boxes.size(); ++i) {
            const QRectF& box = boxes[i];
            if (!box.intersects(seal))
                continue;
            const QString character = SealCharacterString(characters[i]);
            // Example: a 40-wide box with a 30-pixel advance puts the glyph 5 pixels in; y does
            // the same for line height, then drops to the baseline by the ascent.
            const double x = box.left() + (box.width() - metrics.horizontalAdvance(character)) / 2;
            const double y = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
            QPainterPath glyph;
            glyph.setFillRule(Qt::WindingFill);
            glyph.addText(QPointF(x, y), font, character);
            // Only a glyph spilling out of its box is simplified and intersected.
            if (!box.contains(glyph.boundingRect())) {
                QPainterPath boxPath;
                boxPath.addRect(box);
                glyph = glyph.simplified().intersected(boxPath);
            }
            canvas.fillPath(glyph, SealQColor(text.color));
        }
        canvas.restore();
        return;
    }
    canvas.save();
    canvas.setFont(font);
    canvas.setPen(SealQColor(text.color));
    for (std::size_t i = 0; i < characters.size() && i < boxes.size(); ++i) {
        const QRectF& box = boxes[i];
        // The character is clipped to its box; a box off the seal draws nothing.
        if (!box.intersects(seal))
            continue;
        // Each clip replaces the last, limiting every character to its own box; restore clears it.
        canvas.setClipRect(box);
        canvas.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, SealCharacterString(characters[i]));
    }
    canvas.restore();
}

bool SealTextDrawing::DrawThroughLayer(QPainter& canvas, const SealText& text, int sealWidth, int sealHeight,
                                       bool ellipse, const QRect& touched,
                                       const std::function<void(QPainter&)>& paint)
{
    // The area is checked in 64 bits against MaxTextLayerPixels.
    if (!m_keepTextLayers || qint64(touched.width()) * touched.height() > MaxTextLayerPixels)
        return false;
    TextLayer layer{text, sealWidth, sealHeight, ellipse, QImage(touched.size(), QImage::Format_ARGB32_Premultiplied),
                    touched.topLeft()};
    if (layer.image.isNull())
        return false;
    layer.image.fill(Qt::transparent);
    {
        QPainter painter(&layer.image);
        // Moves the touched rectangle's top-left to the image origin, so paint draws in seal
        // coordinates.
        painter.translate(-double(touched.x()), -double(touched.y()));
        paint(painter);
    }
    canvas.drawImage(layer.at, layer.image);
    // Layers are evicted oldest first once MaxTextLayers are kept, so the list never grows past
    // that count.
    if (m_textLayers.size() >= MaxTextLayers)
        m_textLayers.erase(m_textLayers.begin());
    m_textLayers.push_back(std::move(layer));
    return true;
}

void SealTextDrawing::releaseResources()
{
    // Drops the seal font, the shared glyph outlines and the kept layers together.
    m_sealFont.release();
    m_outlines.clear();
    m_textLayers.clear();
}

} // namespace vermilion
