#pragma once

#include "OutputFailure.h"
#include "ProductionOptions.h"
#include "SealExtension.h"
#include "SealTemplate.h"

#include <QList>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace vermilion {

class SealRenderer;

// Points the outlines of one design may have, before and after combining.
inline constexpr std::size_t DefaultOutlineVertexBudget = 4'000'000;
// Work that combining them may take (ClipperWorkBound()), counted before each
// step: a unit is about 40 ns of Clipper's time on our machines, so at most
// about 6 s. The built-in designs with every production option take a few
// percent of it, the default security marks with the offset and the
// negative about 60 %.
inline constexpr std::uint64_t DefaultOutlineWorkBudget = 160'000'000;

// The ink of a design as closed, non-overlapping outlines at true size.
struct InkOutlines {
    // Closed polygons (the first point is not repeated) in millimetres, y
    // downward from the frame's top-left corner. Filled even-odd they are
    // the ink: holes are polygons of their own.
    QList<QPolygonF> polygons;
    // The frame: the design's physical size, grown on every side by the
    // margin of a negative.
    double widthMm = 0;
    double heightMm = 0;
    // Picture shapes left out (indices into the record's shapes), in order.
    QList<int> leftOutPictures;
    // Why there are no outlines (NoSealSize, OutlineTooComplex,
    // OutlineTooMuchWork); None when there are.
    OutputFailure failure;

    bool ok() const { return !failure.failed(); }
    std::size_t vertexCount() const;
};

// Paints the design through an InkRecorder (in outline form, without the
// aged look, every colour but white and the background colour counting as
// ink) and applies the options: the outward offset, then the negative
// (inside the seal's outer outline, or the canvas for a design without a
// border, grown by the margin), then the mirror. Curves are flattened to
// 0.01 mm. Past `vertexBudget` points, or `workBudget` of work before any
// step that combines them, the result is an error: tracing any design ends
// within seconds.
InkOutlines TraceInkOutlines(SealRenderer& renderer, const SealTemplate& record, const SealExtension& extension,
                             const PhysicalSize& size, const ProductionOptions& options,
                             std::size_t vertexBudget = DefaultOutlineVertexBudget,
                             std::uint64_t workBudget = DefaultOutlineWorkBudget);

} // namespace vermilion
