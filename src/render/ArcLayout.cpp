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
                              std::int32_t baseRotation, bool exact)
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
        const double theta
            = (exact ? place.centreAngle - pivot : double(place.offsetDegrees)) * DegreesToRadians;
        place.x = centreX + float(double(r) * std::sin(theta));
        place.y = centreY - float(double(r) * std::cos(theta));
        place.rotation = float(double(baseRotation) + place.centreAngle);
        result.glyphs.push_back(place);
        const double advance = double((float(spacing) + w) * 360.0f) / diameterLength;
        x = bottom ? x - advance : x + advance;
    }
    return result;
}

namespace {

// Arc length along an ellipse (semi-axes a, b) from its top point, clockwise,
// at evenly spaced parameters over a whole turn.
class EllipseArcTable {
public:
    static constexpr int Steps = 2048;

    EllipseArcTable(double a, double b)
    {
        m_length.resize(Steps + 1);
        m_length[0] = 0;
        double previousX = 0;
        double previousY = -b;
        for (int i = 1; i <= Steps; ++i) {
            const double t = 2 * Pi * i / Steps;
            const double x = a * std::sin(t);
            const double y = -b * std::cos(t);
            m_length[std::size_t(i)] = m_length[std::size_t(i - 1)] + std::hypot(x - previousX, y - previousY);
            previousX = x;
            previousY = y;
        }
    }

    double perimeter() const { return m_length.back(); }

    // The parameter (radians, clockwise from the top) at arc length s from
    // the top; negative s goes anticlockwise. Lengths past a whole turn wrap.
    double parameterAt(double s) const
    {
        const double whole = perimeter();
        if (!(whole > 0) || !std::isfinite(s))
            return 0;
        const double sign = s < 0 ? -1.0 : 1.0;
        const double rest = std::fmod(std::fabs(s), whole);
        const auto found = std::lower_bound(m_length.begin(), m_length.end(), rest);
        const std::size_t i = std::size_t(std::clamp<std::ptrdiff_t>(found - m_length.begin(), 1, Steps));
        const double low = m_length[i - 1];
        const double span = m_length[i] - low;
        const double fraction = span > 0 ? std::clamp((rest - low) / span, 0.0, 1.0) : 0.0;
        return sign * 2 * Pi * (double(i - 1) + fraction) / Steps;
    }

private:
    std::vector<double> m_length;
};

} // namespace

ArcLayoutResult LayoutEllipseText(const std::vector<float>& widths, std::int32_t spacing, double ellipseX,
                                  double ellipseY, double ellipseWidth, double ellipseHeight, bool bottom)
{
    ArcLayoutResult result;
    if (widths.empty() || !std::isfinite(ellipseX) || !std::isfinite(ellipseY) || !std::isfinite(ellipseWidth)
        || !std::isfinite(ellipseHeight) || ellipseWidth < 0 || ellipseHeight < 0)
        return result;
    const double a = ellipseWidth / 2;
    const double b = ellipseHeight / 2;
    const double centreX = ellipseX + a;
    const double centreY = ellipseY + b;
    const EllipseArcTable table(a, b);

    // Arc-length positions of the character centres, the run centred on 0.
    double total = 0;
    for (std::size_t i = 0; i < widths.size(); ++i)
        total += double(widths[i]) + (i + 1 < widths.size() ? double(spacing) : 0.0);
    double run = -total / 2;
    result.glyphs.reserve(widths.size());
    for (float w : widths) {
        const double s = run + double(w) / 2;
        run += double(w) + double(spacing);
        // On the bottom, reading left to right runs against the parameter;
        // the arc from the bottom point mirrors the arc from the top.
        const double t = bottom ? Pi - table.parameterAt(s) : table.parameterAt(s);
        ArcGlyphPlace place;
        place.centreAngle = t / DegreesToRadians;
        place.x = float(centreX + a * std::sin(t));
        place.y = float(centreY - b * std::cos(t));
        // The tangent along the reading direction gives the glyph's baseline.
        const double dx = a * std::cos(t);
        const double dy = b * std::sin(t);
        const double angle = (dx == 0 && dy == 0) ? 0.0 : bottom ? std::atan2(-dy, -dx) : std::atan2(dy, dx);
        place.rotation = float(angle / DegreesToRadians);
        result.glyphs.push_back(place);
    }
    result.halfAngle = table.perimeter() > 0 ? total / table.perimeter() * 180.0 : 0.0;
    result.startAngle = result.glyphs.empty() ? 0.0 : result.glyphs.front().centreAngle;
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
