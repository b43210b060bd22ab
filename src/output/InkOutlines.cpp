/*
 * Turns a seal template into the polygons of its ink, in millimetres, for production output.
 * TraceInkOutlines paints the seal through an InkRecorder to collect the ink as integer Clipper
 * paths. It may then grow them by an offset and clip them to the frame, and may invert them into a
 * negative within a margin, before converting them to QPolygonF. Each Clipper step is first
 * charged to a WorkLeft seeded with what recording left, and the final vertex count is checked
 * against its own budget; any overrun returns a failure with no polygons.
 */
#include "InkOutlines.h"

#include "ClipperWork.h"

#include "InkRecorder.h"
#include "SealEnums.h"
#include "SealRenderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vermilion {

using ClipperLib::cInt;
using ClipperLib::Clipper;
using ClipperLib::ClipperOffset;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Round joins of an offset follow the arc within 0.01 mm.
constexpr double ArcToleranceUnits = 0.01 * InkUnitsPerMm;

Paths Grown(const Paths& paths, double mm, ClipperLib::JoinType join)
{
    // Distances of zero or less, and NaN, leave the paths as they are.
    if (!(mm > 0))
        return paths;
    // The miter limit of 2 governs mitred joins; round joins follow the arc tolerance.
    ClipperOffset offset(2.0, ArcToleranceUnits);
    offset.AddPaths(paths, join, ClipperLib::etClosedPolygon);
    Paths result;
    offset.Execute(result, mm * InkUnitsPerMm);
    return result;
}

Paths Combined(const Paths& subject, const Paths& clip, ClipperLib::ClipType type)
{
    Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    Paths result;
    // Non-zero filling on both sides, so overlapping paths count as one area.
    clipper.Execute(type, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return result;
}

Path Rectangle(cInt left, cInt top, cInt right, cInt bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

bool HasBorder(const SealTemplate& record)
{
    for (const SealBorder& border : record.borders) {
        // Borders smaller than 1×1 or of any other type are skipped; one with a fill, or with a
        // visible line of positive width, counts.
        if (border.width < 1 || border.height < 1
            || (border.type != BorderCircle && border.type != BorderRectangle))
            continue;
        if (border.fillColor != ColorTransparent || (border.lineColor != ColorTransparent && border.lineWidth > 0))
            return true;
    }
    return false;
}

// The ink's outer outlines, filled: what lies inside the seal's edge.
Paths OuterArea(const Paths& ink)
{
    Paths outers;
    for (const Path& path : ink) {
        // Only paths with a true Orientation are kept; their union fills everything inside them,
        // holes included.
        if (ClipperLib::Orientation(path))
            outers.push_back(path);
    }
    Clipper clipper;
    clipper.AddPaths(outers, ClipperLib::ptSubject, true);
    Paths result;
    clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return result;
}

std::size_t CountVertices(const Paths& paths)
{
    std::size_t count = 0;
    for (const Path& path : paths)
        count += path.size();
    return count;
}

OutputFailure OverBudget(std::size_t budget)
{
    return OutputFailure::Of(OutputFailureCode::OutlineTooComplex, std::int64_t(budget));
}

// The work of the steps after recording, counted against what recording left.
class WorkLeft {
public:
    explicit WorkLeft(std::uint64_t left)
        : m_left(left)
    {
    }
    // Whether combining these fits. An offset makes a ring round every edge,
    // rounded at the corners, and joins them: measured at about eight times
    // the work of joining the edges themselves.
    bool afford(const Paths& subject, const Paths& clip = {}, std::uint64_t factor = 1)
    {
        // Work is charged only when it fits, so a refused step leaves the budget as it was.
        const std::uint64_t work = ClipperWorkBound(subject, clip) * factor;
        if (work > m_left)
            return false;
        m_left -= work;
        return true;
    }

private:
    std::uint64_t m_left;
};

} // namespace

std::size_t InkOutlines::vertexCount() const
{
    std::size_t count = 0;
    for (const QPolygonF& polygon : polygons)
        count += std::size_t(polygon.size());
    return count;
}

InkOutlines TraceInkOutlines(SealRenderer& renderer, const SealTemplate& record, const SealExtension& extension,
                             const PhysicalSize& size, const ProductionOptions& options, std::size_t vertexBudget,
                             std::uint64_t workBudget)
{
    InkOutlines result;
    // The negated comparisons also reject NaN sizes.
    if (record.width < 1 || record.height < 1 || !(size.widthMm > 0) || !(size.heightMm > 0)
        || !std::isfinite(size.widthMm) || !std::isfinite(size.heightMm)) {
        result.failure = OutputFailure::Of(OutputFailureCode::NoSealSize);
        return result;
    }
    for (std::size_t i = 0; i < ShapeCount; ++i) {
        const SealShape& shape = record.shapes[i];
        if (shape.type == ShapeImage && shape.width >= 1 && shape.height >= 1)
            result.leftOutPictures << int(i);
    }

    // Production output has no aged look.
    SealExtension plain = extension;
    plain.agedLook = 0;
    InkRecorder recorder(QSizeF(size.widthMm, size.heightMm), record.backgroundColor, vertexBudget, workBudget);
    {
        // The painter lives in this block, so it stops painting before the recorder is read.
        QPainter painter(&recorder);
        // Each axis is scaled on its own, so a template whose aspect differs from the physical
        // size is stretched to fit it.
        painter.scale(size.widthMm * InkDeviceUnitsPerMm / record.width,
                      size.heightMm * InkDeviceUnitsPerMm / record.height);
        renderer.PaintSeal(painter, record, plain, SealPaintMode::Outlines);
    }
    const OutputFailure tooMuchWork = OutputFailure::Of(OutputFailureCode::OutlineTooMuchWork);
    if (recorder.tooMuchWork()) {
        result.failure = tooMuchWork;
        return result;
    }
    if (recorder.overBudget()) {
        result.failure = OverBudget(vertexBudget);
        return result;
    }

    const cInt width = cInt(std::llround(size.widthMm * InkUnitsPerMm));
    const cInt height = cInt(std::llround(size.heightMm * InkUnitsPerMm));
    const Paths canvas{Rectangle(0, 0, width, height)};
    Paths shapes = recorder.ink();
    // Taking the ink can itself run over the work budget, so the check is repeated.
    if (recorder.tooMuchWork()) {
        result.failure = tooMuchWork;
        return result;
    }
    // The subtraction is clamped, so a recorder that went past the budget leaves 0 rather than
    // wrapping around.
    WorkLeft work(workBudget - std::min(workBudget, recorder.work()));
    if (options.offsetMm > 0) {
        // The offset is charged at eight times the bound, as WorkLeft explains, and the clip to
        // the canvas once.
        if (!work.afford(shapes, {}, 8)) {
            result.failure = tooMuchWork;
            return result;
        }
        shapes = Grown(shapes, std::min(options.offsetMm, MaxProductionOffsetMm), ClipperLib::jtRound);
        if (!work.afford(shapes, canvas)) {
            result.failure = tooMuchWork;
            return result;
        }
        // Intersecting with the canvas trims any growth that spills past the frame.
        shapes = Combined(shapes, canvas, ClipperLib::ctIntersection);
    }

    double margin = 0;
    if (options.negative) {
        margin = std::clamp(options.negativeMarginMm, 0.0, MaxNegativeMarginMm);
        // The face is charged at five times the ink's bound before it is built.
        if (!work.afford(shapes, {}, 5)) {
            result.failure = tooMuchWork;
            return result;
        }
        // With a drawn border the face follows the seal's outer edge, grown with round corners;
        // without one, it is the frame grown with mitred corners.
        const Paths face = HasBorder(record) ? Grown(OuterArea(shapes), margin, ClipperLib::jtRound)
                                             : Grown(canvas, margin, ClipperLib::jtMiter);
        if (!work.afford(face, shapes)) {
            result.failure = tooMuchWork;
            return result;
        }
        // Subtracting the ink from the face turns the ink into holes.
        shapes = Combined(face, shapes, ClipperLib::ctDifference);
    }
    // Offsetting and the negative can add vertices, so the vertex budget is checked again on the
    // final paths.
    if (CountVertices(shapes) > vertexBudget) {
        result.failure = OverBudget(vertexBudget);
        return result;
    }

    // The margin widens each side: a 40 mm frame with a margin of 2 becomes 44 mm.
    result.widthMm = size.widthMm + 2 * margin;
    result.heightMm = size.heightMm + 2 * margin;
    result.polygons.reserve(qsizetype(shapes.size()));
    for (const Path& path : shapes) {
        QPolygonF polygon;
        polygon.reserve(qsizetype(path.size()));
        for (const ClipperLib::IntPoint& point : path) {
            // Shifting by the margin moves the face, which was grown out to −margin, back to 0.
            double x = double(point.X) / InkUnitsPerMm + margin;
            const double y = double(point.Y) / InkUnitsPerMm + margin;
            // Mirroring comes after the shift and is taken about the full width: x 3 in a 44 mm
            // frame becomes 41.
            if (options.mirror)
                x = result.widthMm - x;
            polygon.append(QPointF(x, y));
        }
        result.polygons.append(std::move(polygon));
    }
    return result;
}

} // namespace vermilion
