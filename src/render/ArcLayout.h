#pragma once

#include <cstdint>
#include <vector>

namespace vermilion {

// Where one character of an arc text goes.
struct ArcGlyphPlace {
    double centreAngle = 0;  // degrees, screen sense (clockwise, 0 along +x)
    std::int32_t offsetDegrees = 0; // whole degrees from the pivot, used for the position
    float x = 0;             // centre point on the text circle, surface pixels
    float y = 0;
    float rotation = 0;      // degrees the glyph is turned: 90 + centre angle
};

struct ArcLayoutResult {
    double halfAngle = 0;    // half the angle the whole text spans
    double startAngle = 0;
    std::vector<ArcGlyphPlace> glyphs;
};

// Lays characters of the given widths out along the top (pivot 270) or the
// bottom (pivot 90) of the circle bounded by the square (circleX, circleY,
// circleWidth); total is the measured length with spacing.
//
// A seal picture at its own pixels places each character at a whole number
// of degrees from the pivot (offsetDegrees), as such pictures have always
// been drawn. Where a step between characters (width plus spacing) is not a
// whole number of degrees — small condensed digits: 7.5 + 2 pixels on a
// circle of 238 make 4.6 degrees — that rounding makes the gaps uneven by
// up to a degree, which a drawing at scale magnifies. With `exact` the
// position follows the unrounded angle, so equal steps give equal gaps.
ArcLayoutResult LayoutArcText(const std::vector<float>& widths, float total, std::int32_t spacing,
                              std::int32_t circleX, std::int32_t circleY, std::int32_t circleWidth, bool bottom,
                              std::int32_t baseRotation = 90, bool exact = false);

// Lays characters of the given widths out along the top or the bottom of the
// ellipse bounded by `ellipse` (x, y, width, height): the character centres
// lie on the ellipse at equal arc-length steps of width plus spacing, the run
// centred on the top (or bottom) point and read left to right; each glyph is
// turned so that its vertical axis follows the ellipse's normal (tops
// outward on the top, toward the centre on the bottom). centreAngle is the
// ellipse parameter in degrees (0 at the top, clockwise); offsetDegrees is
// not used. An ellipse with an axis below 0 or not finite lays out nothing.
ArcLayoutResult LayoutEllipseText(const std::vector<float>& widths, std::int32_t spacing, double ellipseX,
                                  double ellipseY, double ellipseWidth, double ellipseHeight, bool bottom);

// The square surface and circle of an arc text on a seal: side is the
// seal's smaller side, the circle inset by margin on every side.
struct ArcFrame {
    std::int32_t side = 0;
    std::int32_t margin = 0;
    std::int32_t circleWidth = 0;
    std::int64_t surfaceX = 0; // where the surface lies on the seal
    std::int64_t surfaceY = 0;
};
ArcFrame ArcTextFrame(std::int32_t sealWidth, std::int32_t sealHeight, std::int32_t areaWidth,
                      std::int32_t areaHeight, std::int32_t offsetX, std::int32_t offsetY);

// The left edges of the characters of a horizontal text on a seal of
// sealWidth: the run is centred on the width and moved by offsetX.
std::vector<std::int32_t> HorizontalTextPositions(const std::vector<float>& widths, float total,
                                                  std::int32_t spacing, std::int32_t sealWidth,
                                                  std::int32_t offsetX);

} // namespace vermilion
