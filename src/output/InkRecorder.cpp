/*
 * Records painting as integer polygon geometry. The Engine receives every QPainter call made on an
 * InkRecorder and turns fills and pen strokes into Clipper paths in ink units. It cuts each one to
 * the canvas and the current clip, then folds it into the accumulated ink. Shapes of the same
 * paint (ink or paper) wait in a pending list; a change of paint, end() or ink() flushes that
 * list, uniting ink or subtracting paper. Two budgets run across all steps: points converted in
 * toPaths, and estimated Clipper work checked by afford before each combination. Once either is
 * exceeded, later shapes, clips and flushes are skipped and ink() returns nothing.
 */
#include "InkRecorder.h"

#include "ClipperWork.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vermilion {

using ClipperLib::cInt;
using ClipperLib::Clipper;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Clipper refuses coordinates beyond about 4.6e18; anything this far off the
// canvas is cut away in the end whatever its exact place.
constexpr double CoordinateLimit = 1e18;

// What a fill does to the ink.
enum class Paint { Ink, Paper };

cInt ToUnits(double deviceUnits)
{
    const double value = deviceUnits * (InkUnitsPerMm / InkDeviceUnitsPerMm);
    if (!(value > -CoordinateLimit))
        return cInt(-CoordinateLimit);
    if (!(value < CoordinateLimit))
        return cInt(CoordinateLimit);
    return cInt(std::llround(value));
}

// Applies one Boolean operation of clip to subject, both closed and read with the same fill rule.
// A fresh Clipper per call means no paths carry over between steps.
Paths Combined(const Paths& subject, const Paths& clip, ClipperLib::ClipType type, ClipperLib::PolyFillType fill)
{
    Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    Paths result;
    clipper.Execute(type, result, fill, fill);
    return result;
}

// Unites the paths with themselves under the given fill rule, so overlapping or self-crossing
// figures become non-overlapping outlines. An even-odd shape keeps its holes when later steps read
// it non-zero.
Paths Normalized(const Paths& paths, ClipperLib::PolyFillType fill)
{
    Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    Paths result;
    clipper.Execute(ClipperLib::ctUnion, result, fill, fill);
    return result;
}

} // namespace

class InkRecorder::Engine final : public QPaintEngine {
public:
    // The canvas is one rectangle from the origin to the size in ink units; 40 × 30 mm gives the
    // far corner (400000, 300000). Every shape and the final ink are intersected with it.
    Engine(QSizeF sizeMm, SealColor paper, std::size_t budget, std::uint64_t workBudget)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_paper(paper)
        , m_budget(budget)
        , m_workBudget(workBudget)
    {
        const cInt width = cInt(std::llround(sizeMm.width() * InkUnitsPerMm));
        const cInt height = cInt(std::llround(sizeMm.height() * InkUnitsPerMm));
        m_canvas = {{{0, 0}, {width, 0}, {width, height}, {0, height}}};
    }

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

    bool begin(QPaintDevice*) override { return true; }
    // Flushing here lets the last pending fills reach m_ink when the painter ends.
    bool end() override
    {
        flush();
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    // Only pen, brush, transform and clip are kept. Clip paths and regions are converted with the
    // transform carried in the same state.
    void updateState(const QPaintEngineState& changed) override
    {
        const QPaintEngine::DirtyFlags flags = changed.state();
        if (flags & DirtyPen)
            m_pen = changed.pen();
        if (flags & DirtyBrush)
            m_brush = changed.brush();
        if (flags & DirtyTransform)
            m_transform = changed.transform();
        if (flags & DirtyClipEnabled)
            m_clipEnabled = changed.isClipEnabled();
        if (flags & DirtyClipPath) {
            QPainterPath path = changed.clipPath();
            applyClip(changed.clipOperation(), path, changed.transform());
        }
        if (flags & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(changed.clipRegion());
            applyClip(changed.clipOperation(), path, changed.transform());
        }
    }

    void drawPath(const QPainterPath& path) override
    {
        // A fill counts only with a visible brush, and a stroke only with a visible pen whose
        // brush paints. Both go through addShape in this order, so the stroke lands over its own
        // fill.
        if (m_brush.style() != Qt::NoBrush && m_brush.color().alpha() > 0)
            addShape(toPaths(path, m_transform), path.fillRule(), paintOf(m_brush.color()));
        if (m_pen.style() != Qt::NoPen && m_pen.brush().style() != Qt::NoBrush && m_pen.color().alpha() > 0) {
            QPen pen = m_pen;
            // A zero or negative width is stroked as width 1 in the path's coordinates, before the
            // transform.
            if (pen.widthF() <= 0)
                pen.setWidthF(1);
            QPainterPathStroker stroker(pen);
            // Fine enough at the device's scale, never finer than a
            // hundred-thousandth of the path.
            const double scale = std::max(std::hypot(m_transform.m11(), m_transform.m12()),
                                          std::hypot(m_transform.m21(), m_transform.m22()));
            const QRectF bounds = path.controlPointRect();
            // For example, at 2 device units per path unit the threshold is 0.125 path units, a
            // quarter of a device unit. A path 100000 units across raises it to 1.
            double threshold = scale > 0 ? 0.25 / scale : 0.25;
            threshold = std::max(threshold, std::max(bounds.width(), bounds.height()) * 1e-5);
            if (std::isfinite(threshold) && threshold > 0)
                stroker.setCurveThreshold(threshold);
            const QPainterPath stroke = stroker.createStroke(path);
            // The stroker's outline overlaps itself, so it is filled non-zero.
            addShape(toPaths(stroke, m_transform), Qt::WindingFill, paintOf(m_pen.color()));
        }
    }

    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override
    {
        // Fewer than two points draw nothing. Polyline mode strokes the open path with the brush
        // suspended, so only the pen counts. The other modes close the path and fill it by the
        // mode's rule, convex mode counting as winding.
        if (pointCount < 2)
            return;
        QPainterPath path;
        path.moveTo(points[0]);
        for (int i = 1; i < pointCount; ++i)
            path.lineTo(points[i]);
        if (mode == PolylineMode) {
            const QBrush brush = m_brush;
            m_brush = Qt::NoBrush;
            drawPath(path);
            m_brush = brush;
            return;
        }
        path.closeSubpath();
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        drawPath(path);
    }

    void drawRects(const QRectF* rects, int rectCount) override
    {
        for (int i = 0; i < rectCount; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            drawPath(path);
        }
    }

    void drawEllipse(const QRectF& rect) override
    {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
    }

    void drawLines(const QLineF* lines, int lineCount) override
    {
        // Each line is stroked on its own with the brush off, and the brush is restored
        // afterwards.
        const QBrush brush = m_brush;
        m_brush = Qt::NoBrush;
        for (int i = 0; i < lineCount; ++i) {
            QPainterPath path;
            path.moveTo(lines[i].p1());
            path.lineTo(lines[i].p2());
            drawPath(path);
        }
        m_brush = brush;
    }

    // Pictures leave no geometry; only their number is kept for pictureCount.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++m_pictures; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        ++m_pictures;
    }

    Paths ink()
    {
        flush();
        // Flushes the queue and cuts the ink to the canvas once more. The result is empty when
        // either budget was exceeded, including by this last step.
        if (m_overBudget || !afford(m_ink, m_canvas))
            return {};
        return Combined(m_ink, m_canvas, ClipperLib::ctIntersection, ClipperLib::pftNonZero);
    }

    // afford sets m_overBudget together with m_tooMuchWork, so excluding the work case leaves only
    // the point budget.
    bool overBudget() const { return m_overBudget && !m_tooMuchWork; }
    bool tooMuchWork() const { return m_tooMuchWork; }
    std::uint64_t work() const { return m_work; }
    int pictureCount() const { return m_pictures; }

private:
    Paint paintOf(const QColor& color) const
    {
        // Only the RGB part is compared; alpha was already checked in drawPath. White, and the
        // paper colour when there is one, erase ink, and every other colour is ink.
        const QRgb rgb = color.rgb() & 0xFFFFFF;
        if (rgb == 0xFFFFFF)
            return Paint::Paper;
        if (m_paper != ColorTransparent && rgb == (ToArgb(m_paper) & 0xFFFFFF))
            return Paint::Paper;
        return Paint::Ink;
    }

    // The path's figures in ink units, curves flattened at the device's scale.
    Paths toPaths(const QPainterPath& path, const QTransform& transform)
    {
        Paths paths;
        // Points are counted before conversion, across all calls including clip paths. The first
        // polygon that passes the budget ends the call with nothing. Non-finite points are
        // dropped, and a figure left with fewer than three points is discarded.
        if (m_overBudget)
            return paths;
        const QList<QPolygonF> polygons = path.toSubpathPolygons(transform);
        for (const QPolygonF& polygon : polygons) {
            m_vertices += std::size_t(polygon.size());
            if (m_vertices > m_budget) {
                m_overBudget = true;
                return {};
            }
            Path converted;
            converted.reserve(std::size_t(polygon.size()));
            for (const QPointF& point : polygon) {
                if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
                    continue;
                converted.push_back({ToUnits(point.x()), ToUnits(point.y())});
            }
            if (converted.size() >= 3)
                paths.push_back(std::move(converted));
        }
        return paths;
    }

    void applyClip(Qt::ClipOperation operation, const QPainterPath& path, const QTransform& transform)
    {
        // NoClip forgets the clip. Otherwise the figures are normalized by their own fill rule.
        // IntersectClip narrows an existing clip, and any other operation replaces it. An empty
        // clip path gives an empty clip, which removes every later shape.
        if (operation == Qt::NoClip) {
            m_clipped = false;
            m_clip.clear();
            return;
        }
        const Paths figures = toPaths(path, transform);
        if (m_overBudget || !afford(figures))
            return;
        const Paths area = Normalized(figures, path.fillRule() == Qt::OddEvenFill ? ClipperLib::pftEvenOdd
                                                                                 : ClipperLib::pftNonZero);
        if (operation == Qt::IntersectClip && m_clipped) {
            if (!afford(m_clip, area))
                return;
            m_clip = Combined(m_clip, area, ClipperLib::ctIntersection, ClipperLib::pftNonZero);
        } else {
            m_clip = area;
        }
        m_clipped = true;
        m_clipEnabled = true;
    }

    void addShape(const Paths& paths, Qt::FillRule rule, Paint paint)
    {
        // Each shape is normalized by its own rule, then cut to the canvas and, while clipping is
        // on, to the clip, paying for each step first. An empty result changes nothing and flushes
        // nothing.
        if (paths.empty() || m_overBudget || !afford(paths))
            return;
        Paths shape = Normalized(paths, rule == Qt::OddEvenFill ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero);
        // Only the canvas counts: what lies off it never meets the rest.
        if (!afford(shape, m_canvas))
            return;
        shape = Combined(shape, m_canvas, ClipperLib::ctIntersection, ClipperLib::pftNonZero);
        if (m_clipEnabled && m_clipped) {
            if (!afford(shape, m_clip))
                return;
            shape = Combined(shape, m_clip, ClipperLib::ctIntersection, ClipperLib::pftNonZero);
        }
        if (shape.empty())
            return;
        // A change of paint flushes the queue first, so ink and paper apply in painting order.
        if (paint != m_pendingPaint)
            flush();
        m_pendingPaint = paint;
        m_pending.insert(m_pending.end(), std::make_move_iterator(shape.begin()), std::make_move_iterator(shape.end()));
    }

    // Consecutive fills of the same kind are combined with the ink at once.
    void flush()
    {
        if (m_pending.empty() || m_overBudget)
            return;
        // Ink is united with the existing ink in a single union. Paper is subtracted from it, and
        // paper that comes before any ink is dropped. A step that cannot be afforded leaves m_ink
        // as it was, and the queue is cleared either way.
        if (m_pendingPaint == Paint::Ink) {
            m_pending.insert(m_pending.end(), m_ink.begin(), m_ink.end());
            if (afford(m_pending))
                m_ink = Normalized(m_pending, ClipperLib::pftNonZero);
        } else if (!m_ink.empty()) {
            if (afford(m_ink, m_pending))
                m_ink = Combined(m_ink, m_pending, ClipperLib::ctDifference, ClipperLib::pftNonZero);
        }
        m_pending.clear();
    }

    // Whether combining these is within the budget of work; past it,
    // recording stops.
    bool afford(const Paths& subject, const Paths& clip = {})
    {
        // The estimate accumulates over the whole recording and is added even when the step is
        // then refused, so m_work may pass the budget by the last estimate.
        m_work += ClipperWorkBound(subject, clip);
        if (m_work <= m_workBudget)
            return true;
        m_overBudget = true;
        m_tooMuchWork = true;
        return false;
    }

    SealColor m_paper;
    std::size_t m_budget;
    std::uint64_t m_workBudget;
    // Running point count checked against m_budget in toPaths.
    std::size_t m_vertices = 0;
    std::uint64_t m_work = 0;
    bool m_overBudget = false;
    bool m_tooMuchWork = false;
    int m_pictures = 0;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    bool m_clipEnabled = false;
    bool m_clipped = false;
    // The normalized clip in ink units; it applies only while both m_clipped and m_clipEnabled are
    // set.
    Paths m_clip;
    Paths m_canvas;
    Paths m_ink;
    // Cut shapes of m_pendingPaint that are not yet combined with m_ink.
    Paths m_pending;
    Paint m_pendingPaint = Paint::Ink;
};

InkRecorder::InkRecorder(QSizeF sizeMm, SealColor paper, std::size_t vertexBudget, std::uint64_t workBudget)
    : m_engine(std::make_unique<Engine>(sizeMm, paper, vertexBudget, workBudget))
    , m_sizeMm(sizeMm)
{
}

InkRecorder::~InkRecorder() = default;

QPaintEngine* InkRecorder::paintEngine() const
{
    return m_engine.get();
}

ClipperLib::Paths InkRecorder::ink() const
{
    return m_engine->ink();
}

bool InkRecorder::overBudget() const
{
    return m_engine->overBudget();
}

bool InkRecorder::tooMuchWork() const
{
    return m_engine->tooMuchWork();
}

std::uint64_t InkRecorder::work() const
{
    return m_engine->work();
}

int InkRecorder::pictureCount() const
{
    return m_engine->pictureCount();
}

int InkRecorder::metric(PaintDeviceMetric which) const
{
    switch (which) {
    case PdmWidth:
        // Sizes round up and are clamped to 1..1e9, so even a zero canvas reports a usable device.
        // For example, 12.5 mm is 1250 device units, and the resolution is 2540 dpi.
        return int(std::clamp(std::ceil(m_sizeMm.width() * InkDeviceUnitsPerMm), 1.0, 1e9));
    case PdmHeight:
        return int(std::clamp(std::ceil(m_sizeMm.height() * InkDeviceUnitsPerMm), 1.0, 1e9));
    case PdmWidthMM:
        return int(std::clamp(std::ceil(m_sizeMm.width()), 1.0, 1e9));
    case PdmHeightMM:
        return int(std::clamp(std::ceil(m_sizeMm.height()), 1.0, 1e9));
    case PdmNumColors:
        return 2;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return int(InkDeviceUnitsPerMm * 25.4);
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(which);
    }
}

} // namespace vermilion
