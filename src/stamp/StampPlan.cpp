/*
 * Turns one SealStamp into a StampPlan of per-page placements, or into a plan that holds only a
 * failure. PlanStamp takes its pages from SealPages or from the keyword matches, then checks the
 * size, the centres and the page range. For each page it draws the jitter and finds the seal's
 * rectangle on the shown page, either whole or as a CrossPageSlice strip. It then converts that
 * rectangle through the page geometry into a form matrix, a user-space rectangle and, for strips,
 * a clip. Millimetres are converted to points before any page geometry is used.
 */
#include "StampPlan.h"

#include "PageSelection.h"
#include "PdfStamper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vermilion {

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;

StampPlan Refused(const StampFailure& failure)
{
    StampPlan plan;
    plan.failure = failure;
    return plan;
}

// Page indexes are 0-based inside the plan, while failures name pages 1-based.
StampFailure OffPage(StampError error, int pageIndex)
{
    return PageStampFailure(error, pageIndex + 1);
}

bool Finite(double value)
{
    return std::isfinite(value);
}

} // namespace

ShownSeal ShownSealAt(const QPointF& centre, const QSizeF& size)
{
    return {QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()),
            std::nullopt};
}

ShownSeal CrossPageSlice(double pageWidth, double centreY, const QSizeF& size, std::pair<double, double> inkSpan,
                         int index, int count, StraddleEdge edge)
{
    double inkLeft = 0;
    double inkWidth = size.width();
    // The ink span counts only when it is increasing and lies within the seal's width; the default
    // {0,0} fails this test, so the whole width is cut.
    if (inkSpan.second > inkSpan.first && inkSpan.first >= 0 && inkSpan.second <= size.width()) {
        inkLeft = inkSpan.first;
        inkWidth = inkSpan.second - inkSpan.first;
    }
    const double slice = count > 0 ? inkWidth / count : inkWidth;
    const double top = centreY - size.height() / 2;
    if (edge == StraddleEdge::Left) {
        // Example, left edge, width 40, no ink span, two pages: the slice is 20. Page 0 gets left
        // -20, so its clip from 0 to 20 shows the seal's right strip. Page 1 gets left 0 and shows
        // the left strip.
        const double left = double(index + 1) * slice - inkLeft - inkWidth;
        return {QRectF(left, top, size.width(), size.height()), QRectF(0, top, slice, size.height())};
    }
    // Example, right edge, page width 600, width 40, two pages: page 0 holds the seal from 580 to
    // 620, and its clip from 580 to 600 shows the seal's left strip. With an ink span from 5 to 35
    // the slice is 15, and page 0 shows seal x from 5 to 20.
    const double left = pageWidth - inkLeft - double(index + 1) * slice;
    return {QRectF(left, top, size.width(), size.height()), QRectF(pageWidth - slice, top, slice, size.height())};
}

JitterDraw DrawJitter(const StampJitter& jitter, int index)
{
    // SplitMix64: the same numbers from the same seed on every machine
    // (the standard library's distributions may differ between builds).
    std::uint64_t state = jitter.seed ^ (0x9E3779B97F4A7C15ULL * std::uint64_t(index + 1));
    // The state mixes index + 1 into the seed, so each placement draws its own stream, and the
    // same seed and index always repeat it.
    auto next = [&state]() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        // The top 53 bits divided by 2^52 span [0, 2); subtracting one gives [-1, 1).
        z ^= z >> 31;
        // From -1 to 1.
        return double(z >> 11) / double(1ULL << 52) - 1.0;
    };
    // Non-finite limits become zero and the rest are clamped to 0..180 degrees and 0..1000 mm, so
    // a negative limit also means no jitter.
    const double degrees = Finite(jitter.maxDegrees) ? std::clamp(jitter.maxDegrees, 0.0, 180.0) : 0.0;
    const double shift = Finite(jitter.maxShiftMm) ? std::clamp(jitter.maxShiftMm, 0.0, 1000.0) : 0.0;
    JitterDraw draw;
    // The draws come in a fixed order, turn then x then y; reordering them changes every placement
    // made from a given seed.
    draw.degrees = degrees * next();
    const double dx = shift * next();
    const double dy = shift * next();
    draw.shiftMm = QPointF(dx, dy);
    return draw;
}

std::optional<std::vector<int>> SealPages(const SealStamp& seal, int pageCount, StampFailure* failure)
{
    // Explicit pages take precedence over the list, and the list over the keyword default of all
    // pages; the page range is checked in PlanStamp, not here.
    if (!seal.pages.empty())
        return seal.pages;
    if (!seal.pageList.isEmpty())
        return ParsePageList(seal.pageList, pageCount, failure);
    if (!seal.keyword.isEmpty())
        return ParsePageList(QStringLiteral("all"), pageCount, failure);
    return std::vector<int>{};
}

namespace {

// The box around `rect` turned by `degrees` about its centre.
QRectF TurnedBounds(const QRectF& rect, double degrees)
{
    if (degrees == 0)
        return rect;
    const double r = degrees * std::numbers::pi / 180.0;
    // Example: a 30 by 10 rectangle turned 90 degrees gives w ≈ 10 and h ≈ 30; turned 45 degrees,
    // both are about 28.3.
    const double w = std::abs(rect.width() * std::cos(r)) + std::abs(rect.height() * std::sin(r));
    const double h = std::abs(rect.width() * std::sin(r)) + std::abs(rect.height() * std::cos(r));
    return QRectF(rect.center().x() - w / 2, rect.center().y() - h / 2, w, h);
}

} // namespace

StampPlan PlanStamp(const SealStamp& seal, const QRectF& formBox, int pageCount, const PageGeometryOf& pageGeometry,
                    const std::vector<KeywordPlace>& found, int sealIndex)
{
    StampFailure listFailure;
    // A keyword seal still has its list parsed, so a bad list refuses the stamp even though its
    // pages come from found.
    const std::optional<std::vector<int>> listed = SealPages(seal, pageCount, &listFailure);
    if (!listed)
        return Refused(listFailure);
    // A keyword seal goes where its keyword was found, each with its own centre.
    const bool byKeyword = !seal.keyword.isEmpty();
    std::vector<int> pages;
    std::vector<QPointF> centres;
    if (byKeyword) {
        for (const KeywordPlace& place : found) {
            pages.push_back(place.pageIndex);
            centres.push_back(place.centreMm + seal.keywordOffsetMm);
        }
    } else {
        pages = *listed;
    }
    if (pages.empty())
        return Refused(StampError::NoPagesChosen);
    const QSizeF sizeMm = seal.sealSizeMm;
    if (!(sizeMm.width() > 0) || !(sizeMm.height() > 0) || !Finite(sizeMm.width()) || !Finite(sizeMm.height()))
        return Refused(StampError::InvalidSealSize);
    if (!Finite(seal.centreMm.x()) || !Finite(seal.centreMm.y()))
        return Refused(StampError::InvalidCentre);
    for (const QPointF& centre : centres) {
        if (!Finite(centre.x()) || !Finite(centre.y()))
            return Refused(StampError::InvalidCentre);
    }
    for (int index : pages) {
        if (index < 0 || index >= pageCount)
            return Refused(PageStampFailure(StampError::PageMissing, index + 1, pageCount));
    }

    const QSizeF size(sizeMm.width() * PointsPerMm, sizeMm.height() * PointsPerMm);
    const std::pair<double, double> inkSpan(seal.inkSpanMm.first * PointsPerMm, seal.inkSpanMm.second * PointsPerMm);
    const bool straddle = seal.straddle && !byKeyword;
    const int count = int(pages.size());
    StampPlan plan;
    plan.placements.reserve(pages.size());
    for (int k = 0; k < count; ++k) {
        const int index = pages[std::size_t(k)];
        // A page whose geometry cannot be read refuses the whole plan, and the placements already
        // made are dropped.
        const std::optional<PageGeometry> geometry = pageGeometry(index);
        if (!geometry)
            return Refused(PageStampFailure(StampError::InvalidPageSize, index + 1));
        // A cross-page seal is one seal: one turn and one shift for all its slices.
        const JitterDraw jitter = seal.jitter ? DrawJitter(*seal.jitter, straddle ? 0 : k) : JitterDraw();
        QPointF centreMm = byKeyword ? centres[std::size_t(k)] : seal.centreMm;
        centreMm += jitter.shiftMm;
        QPointF centre(centreMm.x() * PointsPerMm, centreMm.y() * PointsPerMm);
        ShownSeal shown;
        if (straddle) {
            const QSizeF page = ShownPageSize(*geometry);
            // Mid-height replaces the centre's y but keeps the jitter's vertical shift.
            if (seal.straddleMidHeight)
                centre.setY(page.height() / 2 + jitter.shiftMm.y() * PointsPerMm);
            const double edgeX = seal.straddleEdge == StraddleEdge::Left ? 0.0 : page.width();
            // With x on the edge, this test passes exactly when the centre's y lies within the
            // shown page's height.
            if (!IsOnShownPage(*geometry, QPointF(edgeX, centre.y()))) {
                StampFailure failure = OffPage(StampError::CrossPageSealOffPage, index);
                failure.centreXMm = centreMm.x();
                failure.centreYMm = centre.y() / PointsPerMm;
                return Refused(failure);
            }
            shown = CrossPageSlice(page.width(), centre.y(), size, inkSpan, k, count, seal.straddleEdge);
            const double sliceMm = shown.slice->width() / PointsPerMm;
            if (sliceMm < 1.0 && (!plan.narrowSliceMm || sliceMm < *plan.narrowSliceMm))
                plan.narrowSliceMm = sliceMm;
        } else {
            if (!IsOnShownPage(*geometry, centre)) {
                StampFailure failure = OffPage(StampError::CentreOffPage, index);
                failure.centreXMm = centreMm.x();
                failure.centreYMm = centreMm.y();
                return Refused(failure);
            }
            shown = ShownSealAt(centre, size);
        }
        PagePlacement placement;
        placement.seal = sealIndex;
        placement.pageIndex = index;
        // The matrix centres the whole seal, shifted for its strip, and turns it by the jitter;
        // for a cross-page seal the clip hides everything but the strip.
        placement.matrix = PlaceOnShownPage(*geometry, formBox, shown.seal.center(), size, jitter.degrees);
        if (!UsableMatrix(placement.matrix))
            return Refused(PageStampFailure(StampError::InvalidPageSize, index + 1));
        if (shown.slice)
            placement.clip = ShownRectToUserSpace(*geometry, *shown.slice);
        // The user-space area the ink may cover: the strip, or the bounds of the turned seal.
        placement.rect
            = ShownRectToUserSpace(*geometry, shown.slice ? *shown.slice : TurnedBounds(shown.seal, jitter.degrees));
        plan.placements.push_back(placement);
    }
    return plan;
}

} // namespace vermilion
