#include "StampPlan.h"

#include "PageSelection.h"
#include "PdfStamper.h"

#include <cmath>

namespace vermilion {

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;

StampPlan Refused(const StampFailure& failure)
{
    StampPlan plan;
    plan.failure = failure;
    return plan;
}

StampFailure OffPage(StampError error, const StampRequest& request, int pageIndex)
{
    StampFailure failure = PageStampFailure(error, pageIndex + 1);
    failure.centreXMm = request.centreMm.x();
    failure.centreYMm = request.centreMm.y();
    return failure;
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
                         int index, int count)
{
    double inkLeft = 0;
    double inkWidth = size.width();
    if (inkSpan.second > inkSpan.first && inkSpan.first >= 0 && inkSpan.second <= size.width()) {
        inkLeft = inkSpan.first;
        inkWidth = inkSpan.second - inkSpan.first;
    }
    const double slice = count > 0 ? inkWidth / count : inkWidth;
    const double left = pageWidth - inkLeft - double(index + 1) * slice;
    const double top = centreY - size.height() / 2;
    return {QRectF(left, top, size.width(), size.height()), QRectF(pageWidth - slice, top, slice, size.height())};
}

StampPlan PlanStamp(const StampRequest& request, const QRectF& formBox, int pageCount,
                    const PageGeometryOf& pageGeometry)
{
    std::vector<int> pages = request.pages;
    if (pages.empty() && !request.pageList.isEmpty()) {
        StampFailure failure;
        const std::optional<std::vector<int>> listed = ParsePageList(request.pageList, pageCount, &failure);
        if (!listed)
            return Refused(failure);
        pages = *listed;
    }
    if (pages.empty())
        return Refused(StampError::NoPagesChosen);
    const QSizeF sizeMm = request.sealSizeMm;
    if (!(sizeMm.width() > 0) || !(sizeMm.height() > 0) || !Finite(sizeMm.width()) || !Finite(sizeMm.height()))
        return Refused(StampError::InvalidSealSize);
    if (!Finite(request.centreMm.x()) || !Finite(request.centreMm.y()))
        return Refused(StampError::InvalidCentre);
    for (int index : pages) {
        if (index < 0 || index >= pageCount)
            return Refused(PageStampFailure(StampError::PageMissing, index + 1, pageCount));
    }

    const QSizeF size(sizeMm.width() * PointsPerMm, sizeMm.height() * PointsPerMm);
    const QPointF centre(request.centreMm.x() * PointsPerMm, request.centreMm.y() * PointsPerMm);
    const std::pair<double, double> inkSpan(request.inkSpanMm.first * PointsPerMm,
                                            request.inkSpanMm.second * PointsPerMm);
    const int count = int(pages.size());
    StampPlan plan;
    plan.placements.reserve(pages.size());
    for (int k = 0; k < count; ++k) {
        const int index = pages[std::size_t(k)];
        const std::optional<PageGeometry> geometry = pageGeometry(index);
        if (!geometry)
            return Refused(PageStampFailure(StampError::InvalidPageSize, index + 1));
        ShownSeal shown;
        if (request.straddle) {
            const double width = ShownPageSize(*geometry).width();
            if (!IsOnShownPage(*geometry, QPointF(width, centre.y())))
                return Refused(OffPage(StampError::CrossPageSealOffPage, request, index));
            shown = CrossPageSlice(width, centre.y(), size, inkSpan, k, count);
        } else {
            if (!IsOnShownPage(*geometry, centre))
                return Refused(OffPage(StampError::CentreOffPage, request, index));
            shown = ShownSealAt(centre, size);
        }
        PagePlacement placement;
        placement.pageIndex = index;
        placement.matrix = PlaceOnShownPage(*geometry, formBox, shown.seal.center(), size);
        if (!UsableMatrix(placement.matrix))
            return Refused(PageStampFailure(StampError::InvalidPageSize, index + 1));
        if (shown.slice)
            placement.clip = ShownRectToUserSpace(*geometry, *shown.slice);
        placement.rect = ShownRectToUserSpace(*geometry, shown.slice ? *shown.slice : shown.seal);
        plan.placements.push_back(placement);
    }
    return plan;
}

} // namespace vermilion
