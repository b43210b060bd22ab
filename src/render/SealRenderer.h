#pragma once

#include "PictureCache.h"
#include "SealBaseLayer.h"
#include "SealExtension.h"
#include "SealPaintMode.h"
#include "SealTemplate.h"
#include "SealTextDrawing.h"

#include <QImage>

#include <chrono>
#include <cstdint>
#include <functional>

namespace vermilion {

// Largest seal bitmap drawn: 1 GiB of 32-bit pixels. A record asking for
// more renders to no seal bitmap, like one whose width or height is below 1.
inline constexpr std::int64_t MaxSealPixels = std::int64_t(1) << 28;

// Fills a record with the parameters to render.
using RecordSource = std::function<void(SealTemplate&)>;
// Fills the values kept beyond the record (ovals) for the same render.
using ExtensionSource = std::function<void(SealExtension&)>;

// Turns a seal record into the seal bitmap. It owns the render record (the
// parameters of the last render), the seal bitmap and the text drawing state
// (the seal font and what is kept of glyph outlines between renders).
class SealRenderer {
public:
    SealRenderer();
    explicit SealRenderer(RecordSource source);

    void setRecordSource(RecordSource source);
    // Without an extension source a render has an empty extension.
    void setExtensionSource(ExtensionSource source);

    // Fetches the record from the source and rebuilds the seal bitmap:
    // background, borders under the clip region, shapes, texts. When only
    // texts changed since the last render (a batch's rows, a text being
    // typed), the seal drawn up to the first of them is kept (SealBaseLayer)
    // and the next such render draws only the texts from there on.
    void RenderSeal();

    // Paints a design on any painter, in design pixels: the caller's
    // transform maps them to the device (a scale for a density, a page
    // position for a printer). Draws the same items in the same order as
    // RenderSeal, which is this in Pixels mode on the seal bitmap.
    // The extension's ovals turn circle borders and arc texts into ellipses,
    // and its aged look wears the ink (AgedInk.h); the overload without one
    // draws the record alone.
    void PaintSeal(QPainter& painter, const SealTemplate& record, const SealExtension& extension,
                   SealPaintMode mode);
    void PaintSeal(QPainter& painter, const SealTemplate& record, SealPaintMode mode);

    // The design drawn at pixelWidth x pixelHeight (scaled from its own
    // size, never enlarged from the seal bitmap), ARGB32 with straight
    // alpha; a null image when either size is below 1, the picture would
    // exceed MaxSealPixels, or the design has no size.
    QImage RenderSealImage(const SealTemplate& record, const SealExtension& extension, int pixelWidth,
                           int pixelHeight);
    QImage RenderSealImage(const SealTemplate& record, int pixelWidth, int pixelHeight);

    // How long this renderer's renders wait for a picture that is still
    // being read (at most PictureTimeLimit): a preview does not wait and is
    // drawn again when the picture arrives (PictureCache's arrival
    // listeners); an export, a print or a stamp waits. PictureTimeLimit
    // unless set.
    void setPictureWait(std::chrono::milliseconds wait);
    std::chrono::milliseconds pictureWait() const { return m_pictureWait; }

    // How long the render that drew the seal bitmap waited for each picture:
    // a bitmap drawn waiting as long as a later drawing would holds every
    // picture that drawing would (PictureExportJob::sealPictureWait).
    std::chrono::milliseconds bitmapPictureWait() const { return m_bitmapPictureWait; }

    // Takes a seal rendered elsewhere (on another thread, by another
    // renderer) as the result of the last render; `pictureWait` is how long
    // that render waited for pictures (none for a preview).
    void adoptRender(const SealTemplate& record, const SealExtension& extension, const QImage& bitmap,
                     std::chrono::milliseconds pictureWait = std::chrono::milliseconds(0));

    // Releases the seal bitmap and the seal font state.
    void ReleaseRenderResources();

    bool hasSealBitmap() const { return !m_bitmap.isNull(); }
    // The seal bitmap in ARGB32 (straight alpha), or a null image.
    const QImage& sealBitmap() const { return m_bitmap; }
    int sealWidth() const { return m_bitmap.isNull() ? 0 : m_bitmap.width(); }
    int sealHeight() const { return m_bitmap.isNull() ? 0 : m_bitmap.height(); }
    // The parameters of the last render.
    const SealTemplate& renderRecord() const { return m_record; }
    // The extension of the last render.
    const SealExtension& renderExtension() const { return m_extension; }

    SealTextDrawing& textDrawing() { return m_text; }

private:
    // Borders, shapes and texts: everything over the background.
    void PaintInk(QPainter& painter, const SealTemplate& record, const SealExtension& extension, SealPaintMode mode);
    // What PaintInk draws before the texts.
    void PaintUnderTexts(QPainter& painter, const SealTemplate& record, const SealExtension& extension,
                         SealPaintMode mode);
    // The texts from `first` on.
    void PaintTexts(QPainter& painter, const SealTemplate& record, const SealExtension& extension, SealPaintMode mode,
                    std::size_t first);
    // RenderSeal's drawing on m_canvas, starting from the base layer when it
    // fits and keeping a new one before text `keepAt` when it is a text.
    void PaintCanvas(std::size_t keepAt);

    RecordSource m_source;
    ExtensionSource m_extensionSource;
    SealTemplate m_record{};
    SealExtension m_extension;
    QImage m_bitmap;
    QImage m_canvas; // premultiplied drawing buffer, reused while the size stays
    SealBaseLayer m_layer;
    SealTemplate m_previousRecord {}; // the record of the render before the last
    SealTextDrawing m_text;
    std::chrono::milliseconds m_pictureWait = PictureTimeLimit;
    std::chrono::milliseconds m_bitmapPictureWait {0};
};

} // namespace vermilion
