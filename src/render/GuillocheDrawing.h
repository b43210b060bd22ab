#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <QPolygonF>

#include <cstdint>
#include <vector>

class QPainter;

namespace vermilion {

// The anti-counterfeit line pattern (防伪纹): interlaced sinusoidal rosette
// lines in a band inside the outer ring, stroked in the seal's ink at their
// physical width. The lines follow from the extension's values alone (a
// small generator of its own, no library randomness), so one seed gives one
// drawing in every run and on every machine.

// Points of one line at most, and of all lines together.
inline constexpr int MaxPatternLinePoints = 4096;

// A small deterministic generator (SplitMix64).
class PatternRandom {
public:
    explicit PatternRandom(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint64_t next();
    // A whole number in lo..hi.
    int between(int lo, int hi);
    // A number in [0, 1).
    double unit();

private:
    std::uint64_t m_state;
};

// The pattern's lines as closed polylines (first point not repeated), in
// millimetres about the ring's centre, their centre lines kept within the
// ellipse of semi-axes radiusXMm x radiusYMm. Values are held to their
// ranges first, so a hand-made file cannot ask for more than
// MaxPatternCount lines of MaxPatternLinePoints points.
std::vector<QPolygonF> PatternLines(const SealExtension& extension, double radiusXMm, double radiusYMm);

// Draws the pattern of the extension when it is on, in design pixels like
// SealRenderer::PaintSeal: inside the outer ring (and inside the micro-text
// ring when there is one).
void DrawLinePattern(QPainter& painter, const SealTemplate& record, const SealExtension& extension);

} // namespace vermilion
