#pragma once

#include "GlyphOutlineCache.h"
#include "SealArcText.h"
#include "SealFontResolver.h"
#include "SealPaintMode.h"
#include "SealTemplate.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace vermilion {

// Draws the seal texts: fonts, measuring, the arc and horizontal layouts.
// Keeps the seal font and the outlines of arc glyphs between renders.
class SealTextDrawing {
public:
    SealTextDrawing() = default;
    explicit SealTextDrawing(SealFontState::Loader sealFontLoader);
    explicit SealTextDrawing(SealFontState::FaceLoader sealFontLoader);

    // Draws one text on a seal of sealWidth x sealHeight, or nothing: an
    // empty content, an area, size or layout below 1, a size above
    // MaxTextPixelSize or a text set in the seal font when that is missing.
    // In Outlines mode every glyph is a filled outline and nothing is kept.
    // With `ellipse` a top or bottom arc runs along the ellipse of the area's
    // width x height (each limited to the seal's), centred on the seal and
    // moved by the offsets.
    void DrawSealText(QPainter& canvas, const SealText& text, int sealWidth, int sealHeight,
                      SealPaintMode mode = SealPaintMode::Pixels, bool ellipse = false);

    // Where a text lies on the seal, in seal pixels, as DrawSealText places
    // it: for an arc text the cells of its glyphs (see
    // CSealArcText::GlyphCells), for a horizontal text the box of its run:
    // from the first to the last of the boxes its characters are clipped to
    // (those on the seal). Empty when DrawSealText draws nothing.
    QPainterPath TextArea(const SealText& text, int sealWidth, int sealHeight, bool ellipse = false);

    void releaseResources();

    // Arc texts kept as finished layers (at most this many, each at most
    // MaxTextLayerPixels); larger ones are drawn anew every time.
    static constexpr std::size_t MaxTextLayers = 8;
    static constexpr qint64 MaxTextLayerPixels = qint64(4096) * 4096;
    void setKeepTextLayers(bool keep) { m_keepTextLayers = keep; m_textLayers.clear(); }

    // How arc texts reach the seal: straight onto it (the default), or each
    // on a transparent surface of its own that is then laid over the seal.
    // Both give the same picture; the second is the plain way, kept for
    // comparison.
    enum class ArcMode { Direct, ViaSurface };
    void setArcMode(ArcMode mode) { m_arcMode = mode; }

    SealFontState& sealFont() { return m_sealFont; }
    GlyphOutlineCache& outlines() { return m_outlines; }
    // How many text fonts were made so far (a skipped text makes none).
    int fontsMade() const { return m_fontsMade; }

private:
    // The font of a text, or none when the text draws nothing.
    std::optional<QFont> TextFont(const SealText& text, bool& usesSealFont);
    // An arc text set up on its surface, and where the surface lies.
    struct ArcPlacement {
        CSealArcText arc;
        ArcFrame frame;
        int surfaceWidth = 0;
        int surfaceHeight = 0;
    };
    ArcPlacement PlaceArcText(const SealText& text, const QFont& font, bool usesSealFont, int sealWidth,
                              int sealHeight, bool ellipse);
    void DrawArcText(QPainter& canvas, const SealText& text, const QFont& font, bool usesSealFont, int sealWidth,
                     int sealHeight, SealPaintMode mode, bool ellipse);
    void DrawHorizontalText(QPainter& canvas, const SealText& text, const QFont& font, int sealWidth,
                            int sealHeight, SealPaintMode mode);

    // A drawn text kept for the next render: the same text on a seal of the
    // same size gives the same pixels.
    struct TextLayer {
        SealText text;
        int sealWidth = 0;
        int sealHeight = 0;
        bool ellipse = false;
        QImage image; // premultiplied, transparent but for the glyphs
        QPoint at;    // where it lies on the seal
    };
    const TextLayer* FindTextLayer(const SealText& text, int sealWidth, int sealHeight, bool ellipse) const;
    // Paints on a new layer covering `touched`, lays it over the seal and keeps
    // it; false (nothing drawn) when the layer would be too large.
    bool DrawThroughLayer(QPainter& canvas, const SealText& text, int sealWidth, int sealHeight, bool ellipse,
                          const QRect& touched, const std::function<void(QPainter&)>& paint);

    SealFontState m_sealFont;
    std::vector<TextLayer> m_textLayers; // most recently made last
    GlyphOutlineCache m_outlines;
    int m_fontsMade = 0;
    ArcMode m_arcMode = ArcMode::Direct;
    bool m_keepTextLayers = true;
};

} // namespace vermilion
