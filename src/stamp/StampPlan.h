#pragma once

#include "StampFailure.h"
#include "StampPlacement.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vermilion {

struct StampRequest;

// The seal on one page as shown (from its top-left corner, y down, in any
// one unit): the seal's whole box and, for the cross-page seal, the slice
// of it that shows.
struct ShownSeal {
    QRectF seal;
    std::optional<QRectF> slice;
};

// The whole seal of `size` centred at `centre`.
ShownSeal ShownSealAt(const QPointF& centre, const QSizeF& size);

// Slice `index` of `count` of the cross-page seal on a page `pageWidth`
// wide: the ink's span (from the seal's left edge; one not within the seal:
// the whole width) cut into equal slices, the slice's right side on the
// page's right edge, the seal's centre at height `centreY`.
ShownSeal CrossPageSlice(double pageWidth, double centreY, const QSizeF& size, std::pair<double, double> inkSpan,
                         int index, int count);

// Where the seal goes on one page of the document.
struct PagePlacement {
    int pageIndex = 0;           // 0-based
    PdfMatrix matrix;            // the seal's form on the page
    std::optional<QRectF> clip;  // the slice of the cross-page seal, user space
    QRectF rect;                 // what the seal (or its slice) covers, user space
};

// The placements in the order of the request's pages, or why there are none.
struct StampPlan {
    std::vector<PagePlacement> placements;
    std::optional<StampFailure> failure;
};

// The geometry of page `index` (0-based) of a document; nothing when no
// viewer can show it.
using PageGeometryOf = std::function<std::optional<PageGeometry>(int index)>;

// Where the request's seal goes on each of its pages of a document of
// `pageCount` pages, its form's box being `formBox` (points, y up): the
// request's pages, or those its page list names. Reads no file. Refused: no
// pages, a page list that is not one, a seal size or centre that is not a
// finite number, a page past the end (before any page is looked at), then the
// first page whose size no viewer shows or that the centre (or the cross-
// page seal's height) is not on.
StampPlan PlanStamp(const StampRequest& request, const QRectF& formBox, int pageCount,
                    const PageGeometryOf& pageGeometry);

} // namespace vermilion
