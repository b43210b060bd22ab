#include "ArcLayout.h"

#include "SealGeometry.h"

#include <algorithm>
#include <cmath>

namespace vermilion {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double DegreesToRadians = 0.017453292519943295;

} // namespace

ArcLayoutResult LayoutArcText(const std::vector<float>& widths, float total, std::int32_t spacing,
                              std::int32_t circleX, std::int32_t circleY, std::int32_t circleWidth, bool bottom,
                              std::int32_t baseRotation)
{
    ArcLayoutResult result;
    if (widths.empty() || circleWidth <= 0)
        return result;
    const double diameterLength = double(circleWidth) * Pi;
    result.halfAngle = double(total * 360.0f) / diameterLength * 0.5;
    result.startAngle = bottom ? result.halfAngle - 90.0 - double(widths.front() * 0.5f)
                               : 270.0 - result.halfAngle;
    const double pivot = bottom ? 90.0 : 270.0;
    const std::int32_t r = circleWidth / 2;
    const float centreX = float(std::int64_t(circleX) + r);
    const float centreY = float(std::int64_t(circleY) + r);

    result.glyphs.reserve(widths.size());
    // The bottom arc runs against the angle: each character's centre lies
    // half its width after the running angle's edge, so that neighbours of
    // different widths keep the spacing between them. For the first
    // character, and for characters of equal width, this is the same as
    // adding the half width to the running angle.
    double x = bottom ? result.startAngle + double(widths.front() * 360.0f) / diameterLength : result.startAngle;
    for (float w : widths) {
        ArcGlyphPlace place;
        const double half = double(w * 360.0f) / diameterLength * 0.5;
        place.centreAngle = bottom ? x - half : half + x;
        place.offsetDegrees = TruncToInt(place.centreAngle - pivot);
        const double theta = double(place.offsetDegrees) * DegreesToRadians;
        place.x = centreX + float(double(r) * std::sin(theta));
        place.y = centreY - float(double(r) * std::cos(theta));
        place.rotation = float(double(baseRotation) + place.centreAngle);
        result.glyphs.push_back(place);
        const double advance = double((float(spacing) + w) * 360.0f) / diameterLength;
        x = bottom ? x - advance : x + advance;
    }
    return result;
}

ArcFrame ArcTextFrame(std::int32_t sealWidth, std::int32_t sealHeight, std::int32_t areaWidth,
                      std::int32_t areaHeight, std::int32_t offsetX, std::int32_t offsetY)
{
    ArcFrame frame;
    frame.side = std::min(sealWidth, sealHeight);
    const std::int64_t a = std::min(areaWidth, areaHeight);
    frame.margin = std::int32_t(std::max<std::int64_t>(0, (std::int64_t(frame.side) - a) / 2));
    frame.circleWidth = frame.side - 2 * frame.margin;
    frame.surfaceX = CentredStart(sealWidth, frame.side) + offsetX;
    frame.surfaceY = CentredStart(sealHeight, frame.side) + offsetY;
    return frame;
}

std::vector<std::int32_t> HorizontalTextPositions(const std::vector<float>& widths, float total,
                                                  std::int32_t spacing, std::int32_t sealWidth,
                                                  std::int32_t offsetX)
{
    std::vector<std::int32_t> positions;
    positions.reserve(widths.size());
    float x = float(TruncToInt(double((float(sealWidth) - total) * 0.5f + float(offsetX))));
    for (float w : widths) {
        positions.push_back(TruncToInt(double(x)));
        x = float(TruncToInt(double(x + w + float(spacing))));
    }
    return positions;
}

} // namespace vermilion
