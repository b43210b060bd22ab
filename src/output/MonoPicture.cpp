/*
 * Rasterises traced ink outlines. Coverage fills the polygons even-odd with antialiasing into an
 * 8-bit alpha image sized to the frame at the given density. MonoPicture thresholds that coverage
 * at half into packed 1-bit pixels, and GreyPicture turns it into grey levels with full coverage
 * as black.
 */
#include "MonoPicture.h"

#include "InkOutlines.h"
#include "PictureExport.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vermilion {

namespace {

// How much of each pixel the ink covers, 0 to 255 (Format_Alpha8).
QImage Coverage(const InkOutlines& outlines, double dpi)
{
    const QSize pixels = PixelsAtDensity(PhysicalSize{outlines.widthMm, outlines.heightMm}, dpi);
    // An empty size or a failed allocation gives a null image, which both callers pass on.
    if (pixels.isEmpty())
        return {};
    QImage coverage(pixels, QImage::Format_Alpha8);
    if (coverage.isNull())
        return {};
    coverage.fill(0);
    QPainterPath ink;
    ink.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF& polygon : outlines.polygons) {
        ink.addPolygon(polygon);
        ink.closeSubpath();
    }
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Millimetres map to the rounded pixel counts on each axis, so the frame fills the image
    // exactly.
    painter.scale(pixels.width() / outlines.widthMm, pixels.height() / outlines.heightMm);
    painter.fillPath(ink, Qt::black);
    painter.end();
    // For example, 600 dpi is lround(23622.05) = 23622 dots per metre.
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    coverage.setDotsPerMeterX(dotsPerMetre);
    coverage.setDotsPerMeterY(dotsPerMetre);
    return coverage;
}

} // namespace

QImage MonoPicture(const InkOutlines& outlines, double dpi)
{
    const QImage coverage = Coverage(outlines, dpi);
    if (coverage.isNull())
        return {};
    QImage mono(coverage.size(), QImage::Format_Mono);
    if (mono.isNull())
        return {};
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.setDotsPerMeterX(coverage.dotsPerMeterX());
    mono.setDotsPerMeterY(coverage.dotsPerMeterY());
    const int width = coverage.width();
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar* in = coverage.constScanLine(y);
        uchar* out = mono.scanLine(y);
        // Eight pixels go to a byte with the leftmost in the top bit, and a pixel at least half
        // covered sets its bit (black). The last byte takes only the remaining width: 10 pixels
        // use two bytes, with 2 bits in the second.
        for (int byte = 0; byte < (width + 7) / 8; ++byte) {
            uchar bits = 0;
            const int end = std::min(8, width - byte * 8);
            for (int bit = 0; bit < end; ++bit) {
                if (in[byte * 8 + bit] >= 128)
                    bits |= uchar(0x80 >> bit);
            }
            out[byte] = bits;
        }
    }
    return mono;
}

QImage GreyPicture(const InkOutlines& outlines, double dpi)
{
    const QImage coverage = Coverage(outlines, dpi);
    if (coverage.isNull())
        return {};
    QImage grey(coverage.size(), QImage::Format_RGB32);
    if (grey.isNull())
        return {};
    grey.setDotsPerMeterX(coverage.dotsPerMeterX());
    grey.setDotsPerMeterY(coverage.dotsPerMeterY());
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar* in = coverage.constScanLine(y);
        QRgb* out = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x) {
            // Coverage 255 gives level 0 (black), and coverage 0 gives white.
            const int level = 255 - in[x];
            out[x] = qRgb(level, level, level);
        }
    }
    return grey;
}

} // namespace vermilion
