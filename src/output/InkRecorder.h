#pragma once

#include "SealColor.h"

#include <QPaintDevice>
#include <QSizeF>

#include <cstddef>
#include <cstdint>
#include <memory>

#include <polyclipping/clipper.hpp>

namespace vermilion {

// Whole units of the recorded geometry per millimetre (0.1 micrometre).
inline constexpr double InkUnitsPerMm = 10000;
// Device units of the recording device per millimetre: the painter's
// transform must take the design to these units. Curves are flattened to a
// fraction of a device unit (0.005 mm), well within 0.01 mm.
inline constexpr double InkDeviceUnitsPerMm = 100;

// A paint device that keeps no pixels: it takes what a renderer paints, in
// painting order, as geometry. Fills and strokes (turned into their outlines)
// of the ink are added, fills in white or in the paper colour are taken away,
// and the clip region is respected. Pictures cannot be turned into geometry:
// they are only counted. Past a budget of points, or of the work of combining
// them (ClipperWorkBound(), counted before each step), recording stops and
// the result is marked as over budget.
class InkRecorder final : public QPaintDevice {
public:
    // sizeMm: the canvas; paper: the design's background colour
    // (ColorTransparent for none); white is always paper.
    InkRecorder(QSizeF sizeMm, SealColor paper, std::size_t vertexBudget, std::uint64_t workBudget);
    ~InkRecorder() override;
    InkRecorder(const InkRecorder&) = delete;
    InkRecorder& operator=(const InkRecorder&) = delete;

    QPaintEngine* paintEngine() const override;

    // The ink painted so far: non-overlapping polygons in InkUnitsPerMm, y
    // downward from the canvas's top-left corner, cut to the canvas. Holes
    // run the other way round from their outlines.
    ClipperLib::Paths ink() const;
    // Over the budget of points; over the budget of work.
    bool overBudget() const;
    bool tooMuchWork() const;
    // The work counted so far.
    std::uint64_t work() const;
    int pictureCount() const;

protected:
    int metric(PaintDeviceMetric which) const override;

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
    QSizeF m_sizeMm;
};

} // namespace vermilion
