/*
 * Turns seal records into pictures. RenderSeal pulls a fresh record and extension from the
 * sources, draws into a premultiplied canvas that is reused while the size stays, and hands it out
 * as a straight-alpha bitmap. PaintSeal draws the same layers (background, borders outside the
 * clip region, line pattern and micro text, shapes, texts) on any painter, and RenderSealImage
 * scales that onto a new image in Outlines mode. Between RenderSeal calls, the previous record is
 * used to find the first changed text, and m_layer holds the canvas as it stood before that text.
 */
#include "SealRenderer.h"

#include "AgedInk.h"
#include "BorderDrawing.h"
#include "GuillocheDrawing.h"
#include "MicroTextDrawing.h"
#include "PictureShape.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "SealGeometry.h"
#include "ShapeDrawing.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstring>

namespace vermilion {

namespace {

// Cuts the clip rectangle (rounded when clipCorner is not 0) out of the canvas as a pixel region,
// so borders drawn afterwards leave it empty. Sides are limited in 64-bit arithmetic before
// becoming ints: clipLeft -1000 with clipWidth 5000 on a 300-pixel-wide seal gives left -1 and
// right 301.
void ApplyClipRegion(QPainter& canvas, const SealTemplate& record)
{
    const QRect whole(0, 0, record.width, record.height);
    // Hard pixel edges, as a region. Everything is limited to the canvas
    // (plus a margin) first, so that far-off record values stay in range.
    QRegion excluded;
    if (record.clipCorner == 0) {
        const std::int64_t left = std::max<std::int64_t>(record.clipLeft, -1);
        const std::int64_t top = std::max<std::int64_t>(record.clipTop, -1);
        const std::int64_t right = std::min<std::int64_t>(std::int64_t(record.clipLeft) + record.clipWidth,
                                                          std::int64_t(record.width) + 1);
        const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(record.clipTop) + record.clipHeight,
                                                           std::int64_t(record.height) + 1);
        if (right > left && bottom > top)
            excluded = QRegion(int(left), int(top), int(right - left), int(bottom - top));
    } else {
        QPainterPath bounds;
        bounds.addRect(QRectF(whole).adjusted(-2, -2, 2, 2));
        const QPainterPath clip = RectanglePath(record.clipLeft, record.clipTop, record.clipWidth,
                                                record.clipHeight, record.clipCorner)
                                      .intersected(bounds);
        excluded = QRegion(clip.toFillPolygon().toPolygon(), Qt::OddEvenFill);
    }
    canvas.setClipRegion(QRegion(whole).subtracted(excluded));
}

// Where borders may be drawn on devices that cannot clip: the canvas (with a
// margin) minus the clip region, as geometry.
QPainterPath AllowedBorderArea(const SealTemplate& record)
{
    // The same clip as geometry: the canvas grown by 2 pixels minus the clip path. Outlines mode
    // uses it to cut borders by shape instead of clipping them.
    QPainterPath bounds;
    bounds.addRect(QRectF(0, 0, record.width, record.height).adjusted(-2, -2, 2, 2));
    const QPainterPath clip
        = RectanglePath(record.clipLeft, record.clipTop, record.clipWidth, record.clipHeight,
                        record.clipCorner)
              .intersected(bounds);
    return bounds.subtracted(clip);
}

} // namespace

SealRenderer::SealRenderer()
    : SealRenderer([](SealTemplate& record) { FillDefaultTemplate(record); })
{
}

SealRenderer::SealRenderer(RecordSource source)
    : m_source(std::move(source))
{
}

void SealRenderer::setRecordSource(RecordSource source)
{
    m_source = std::move(source);
}

void SealRenderer::setExtensionSource(ExtensionSource source)
{
    m_extensionSource = std::move(source);
}

void SealRenderer::RenderSeal()
{
    // The last render's record becomes the previous one before m_record is zeroed and refilled, so
    // FirstChangedText can compare the two; because of the zeroing, any field the source leaves
    // alone reads 0.
    std::memcpy(&m_previousRecord, &m_record, sizeof m_record);
    const SealExtension previousExtension = std::move(m_extension);
    std::memset(&m_record, 0, sizeof m_record);
    if (m_source)
        m_source(m_record);
    m_extension = SealExtension{};
    if (m_extensionSource)
        m_extensionSource(m_extension);
    // Dropping the bitmap gives up its share of the canvas buffer, so drawing below does not make
    // Qt detach a copy; any early return also leaves no bitmap.
    m_bitmap = QImage();

    const SealTemplate& r = m_record;
    if (r.width < 1 || r.height < 1 || std::int64_t(r.width) * r.height > MaxSealPixels)
        return;

    // The drawing buffer is reused while the size stays; its old pixels are
    // overwritten, so it only needs to be taken as premultiplied again.
    if (m_canvas.width() != r.width || m_canvas.height() != r.height) {
        // The old buffer is let go before the new one is made, so this renderer never holds both
        // at once.
        m_canvas = QImage();
        m_canvas = QImage(r.width, r.height, QImage::Format_ARGB32_Premultiplied);
        if (m_canvas.isNull())
            return;
    } else {
        m_canvas.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // A layer is kept before the first text that changed since the last
    // render, when nothing else did.
    std::size_t keepAt = TextCount;
    if (MayKeepBaseLayer(r, m_extension)) {
        // When no text changed, keepAt is TextCount: the layer stays as it is and no new one is
        // cut.
        keepAt = FirstChangedText(m_previousRecord, previousExtension, r, m_extension).value_or(TextCount);
    } else {
        // A layer that may not be kept is dropped, so a later render cannot copy back pixels drawn
        // under other settings.
        m_layer = SealBaseLayer();
    }
    PaintCanvas(keepAt);
    // Readers see straight alpha. The bitmap shares the buffer, which the
    // next render takes back once the bitmap is dropped.
    m_canvas.convertTo(QImage::Format_ARGB32);
    m_bitmap = m_canvas;
    m_bitmapPictureWait = m_pictureWait;
}

void SealRenderer::PaintCanvas(std::size_t keepAt)
{
    const SealTemplate& r = m_record;
    // When keeping is not allowed, the canvas gets exactly what PaintSeal draws in Pixels mode.
    if (!MayKeepBaseLayer(r, m_extension)) {
        m_canvas.fill(Qt::transparent);
        QPainter canvas(&m_canvas);
        PaintSeal(canvas, r, m_extension, SealPaintMode::Pixels);
        return;
    }
    // As PaintSeal draws the seal, with the texts apart: what comes before
    // them leaves the painter as it found it.
    const bool fromLayer = m_layer.fits(r, m_extension) && m_layer.texts <= keepAt;
    std::size_t first = 0;
    if (fromLayer) {
        first = m_layer.texts;
        const qsizetype bytes = std::min(m_canvas.sizeInBytes(), m_layer.image.sizeInBytes());
        std::memcpy(m_canvas.bits(), m_layer.image.constBits(), std::size_t(bytes));
    } else {
        m_canvas.fill(Qt::transparent);
    }
    QPainter canvas(&m_canvas);
    canvas.save();
    canvas.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    canvas.setPen(Qt::NoPen);
    if (!fromLayer) {
        if (r.backgroundColor != ColorTransparent)
            canvas.fillRect(QRect(0, 0, r.width, r.height), SealQColor(r.backgroundColor));
        PaintUnderTexts(canvas, r, m_extension, SealPaintMode::Pixels);
    }
    for (std::size_t i = first; i < TextCount; ++i) {
        // A new layer is cut just before text keepAt unless the copied layer already starts there.
        // Example: keepAt 2 with a layer at 0 copies the layer, draws texts 0 and 1, then takes
        // the snapshot.
        if (i == keepAt && !(fromLayer && m_layer.texts == keepAt)) {
            m_layer.image = m_canvas.copy();
            std::memcpy(&m_layer.record, &r, sizeof r);
            m_layer.extension = m_extension;
            m_layer.texts = keepAt;
        }
        m_text.DrawSealText(canvas, r.texts[i], r.width, r.height, SealPaintMode::Pixels,
                            m_extension.ellipseTexts[i] == 1);
    }
    canvas.restore();
}

void SealRenderer::PaintSeal(QPainter& canvas, const SealTemplate& r, SealPaintMode mode)
{
    PaintSeal(canvas, r, SealExtension{}, mode);
}

void SealRenderer::PaintSeal(QPainter& canvas, const SealTemplate& r, const SealExtension& extension,
                             SealPaintMode mode)
{
    if (r.width < 1 || r.height < 1)
        return;
    canvas.save();
    canvas.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    canvas.setPen(Qt::NoPen);

    if (r.backgroundColor != ColorTransparent)
        canvas.fillRect(QRect(0, 0, r.width, r.height), SealQColor(r.backgroundColor));

    // The background is painted outside the aged pass, so only the ink goes through PaintAgedInk,
    // which calls back to draw it.
    if (DrawsAgedInk(extension))
        PaintAgedInk(canvas, r, extension, mode,
                     [&](QPainter& ink, SealPaintMode inkMode) { PaintInk(ink, r, extension, inkMode); });
    else
        PaintInk(canvas, r, extension, mode);
    canvas.restore();
}

void SealRenderer::PaintInk(QPainter& canvas, const SealTemplate& r, const SealExtension& extension,
                            SealPaintMode mode)
{
    PaintUnderTexts(canvas, r, extension, mode);
    PaintTexts(canvas, r, extension, mode, 0);
}

void SealRenderer::PaintUnderTexts(QPainter& canvas, const SealTemplate& r, const SealExtension& extension,
                                   SealPaintMode mode)
{
    // A clip rectangle with no width or height clips nothing.
    const bool clipped = r.clipWidth > 0 && r.clipHeight > 0;
    // Outlines devices get borders cut to AllowedBorderArea instead of a clip region. Pixels mode
    // clips only around the borders and turns clipping off before the pattern, micro text, shapes
    // and texts.
    if (clipped && mode == SealPaintMode::Outlines) {
        const QPainterPath allowed = AllowedBorderArea(r);
        for (std::size_t i = 0; i < BorderCount; ++i)
            DrawBorderWithin(canvas, r.borders[i], r.width, r.height, allowed, extension.ellipseBorders[i] == 1);
    } else {
        if (clipped)
            ApplyClipRegion(canvas, r);
        for (std::size_t i = 0; i < BorderCount; ++i)
            DrawBorder(canvas, r.borders[i], r.width, r.height, extension.ellipseBorders[i] == 1);
        if (clipped)
            canvas.setClipping(false);
    }

    // The anti-counterfeit marks lie inside the ring, under shapes and texts.
    DrawLinePattern(canvas, r, extension);
    DrawMicroText(canvas, r, extension, m_text);

    // Shapes are drawn in record order, so a later one covers an earlier one; shapes with a side
    // below 1 are skipped.
    for (const SealShape& shape : r.shapes) {
        if (shape.width < 1 || shape.height < 1)
            continue;
        switch (shape.type) {
        case ShapeImage:
            // Pictures come from the extension's folder, waiting at most m_pictureWait for one
            // still being read.
            DrawPictureShape(canvas, shape, extension.pictureFolder.path, r.width, r.height, m_pictureWait);
            break;
        case ShapeSolidStar:
        case ShapeHollowStar:
            DrawStarShape(canvas, shape, r.width, r.height);
            break;
        default:
            DrawBasicShape(canvas, shape, r.width, r.height);
            break;
        }
    }

}

void SealRenderer::PaintTexts(QPainter& canvas, const SealTemplate& r, const SealExtension& extension,
                              SealPaintMode mode, std::size_t first)
{
    for (std::size_t i = first; i < TextCount; ++i)
        m_text.DrawSealText(canvas, r.texts[i], r.width, r.height, mode, extension.ellipseTexts[i] == 1);
}

QImage SealRenderer::RenderSealImage(const SealTemplate& record, int pixelWidth, int pixelHeight)
{
    return RenderSealImage(record, SealExtension{}, pixelWidth, pixelHeight);
}

QImage SealRenderer::RenderSealImage(const SealTemplate& record, const SealExtension& extension, int pixelWidth,
                                     int pixelHeight)
{
    // The pixel count is multiplied in 64 bits, so large sizes cannot overflow before the
    // MaxSealPixels check.
    if (record.width < 1 || record.height < 1 || pixelWidth < 1 || pixelHeight < 1
        || std::int64_t(pixelWidth) * pixelHeight > MaxSealPixels)
        return {};
    QImage image(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // Each axis scales on its own: a 300 x 200 design drawn at 600 x 300 scales by 2 across
        // and 1.5 down, so the aspect can change.
        painter.scale(double(pixelWidth) / record.width, double(pixelHeight) / record.height);
        PaintSeal(painter, record, extension, SealPaintMode::Outlines);
    }
    image.convertTo(QImage::Format_ARGB32);
    return image;
}

void SealRenderer::setPictureWait(std::chrono::milliseconds wait)
{
    m_pictureWait = std::clamp(wait, std::chrono::milliseconds(0), std::chrono::milliseconds(PictureTimeLimit));
}

void SealRenderer::adoptRender(const SealTemplate& record, const SealExtension& extension, const QImage& bitmap,
                               std::chrono::milliseconds pictureWait)
{
    // The adopted record becomes what the next RenderSeal compares against; the canvas and base
    // layer stay as they were.
    m_record = record;
    m_extension = extension;
    m_bitmap = bitmap;
    m_bitmapPictureWait = pictureWait;
}

void SealRenderer::ReleaseRenderResources()
{
    m_bitmap = QImage();
    m_canvas = QImage();
    m_layer = SealBaseLayer();
    m_text.releaseResources();
}

} // namespace vermilion
