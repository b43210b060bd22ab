/*
 * Finds how far across the seal its ink reaches. The design is drawn with a transparent background
 * and no aged look, at a bounded resolution. The drawing's alpha is then scanned row by row for
 * the leftmost and rightmost covered columns, and those columns are turned back into millimetres.
 */
#include "SealInkSpan.h"

#include "SealColor.h"
#include "SealRenderer.h"

#include <algorithm>
#include <cmath>

namespace vermilion {

namespace {

constexpr double PixelsPerMm = 20;
// The drawing is kept to a few megapixels whatever the seal's size.
constexpr double MaxSide = 2048;

} // namespace

std::pair<double, double> SealInkSpan(SealRenderer& renderer, const SealTemplate& record,
                                      const SealExtension& extension, const PhysicalSize& size)
{
    if (!(size.widthMm > 0) || !(size.heightMm > 0) || !std::isfinite(size.widthMm) || !std::isfinite(size.heightMm))
        return {0, 0};
    // Example: 40 x 30 mm gives min(20, 2048 / 40 = 51.2) = 20, so the drawing is 800 x 600; a
    // seal 200 mm wide gives 10.24, so its long side is 2048 pixels.
    const double scale = std::min(PixelsPerMm, MaxSide / std::max(size.widthMm, size.heightMm));
    const int width = std::max(1, int(std::lround(size.widthMm * scale)));
    const int height = std::max(1, int(std::lround(size.heightMm * scale)));
    SealTemplate inkOnly = record;
    inkOnly.backgroundColor = ColorTransparent;
    SealExtension plain = extension;
    plain.agedLook = 0; // the wear never moves the ink's ends
    const QImage image = renderer.RenderSealImage(inkOnly, plain, width, height);
    if (image.isNull())
        return {0, 0};
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Each row only looks left of the best left end so far, and the next loop only right of
        // the best right end, because nothing else can widen the span.
        for (int x = 0; x < left; ++x) {
            if (qAlpha(row[x]) != 0) {
                left = x;
                break;
            }
        }
        for (int x = image.width() - 1; x > right; --x) {
            if (qAlpha(row[x]) != 0) {
                right = x;
                break;
            }
        }
    }
    if (right < left)
        return {0, 0};
    // Example: 40 mm over 800 columns, with left 100 and right 699, gives 5 mm and 35 mm; right +
    // 1 counts the whole last column.
    const double mmPerPixel = size.widthMm / image.width();
    return {left * mmPerPixel, std::min(size.widthMm, (right + 1) * mmPerPixel)};
}

} // namespace vermilion
