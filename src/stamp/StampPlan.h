#pragma once

#include "SealStamp.h"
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

struct SealStamp;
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
// the whole width) cut into equal slices, the seal's centre at height
// `centreY`. At the right edge, slice k is the k-th strip from the left of
// the ink, its right side on the page's right edge; at the left edge, the
// k-th strip from the right, its left side on the page's left edge.
ShownSeal CrossPageSlice(double pageWidth, double centreY, const QSizeF& size, std::pair<double, double> inkSpan,
                         int index, int count, StraddleEdge edge = StraddleEdge::Right);

// The turn (degrees, clockwise as shown) and shift (mm, right and down) of
// placement `index` of a seal with this jitter: each within its bound, the
// same for the same seed and index on every machine.
struct JitterDraw {
    double degrees = 0;
    QPointF shiftMm;
};
JitterDraw DrawJitter(const StampJitter& jitter, int index);

// Where the seal goes on one page of the document.
struct PagePlacement {
    int seal = 0;                // which of the request's seals (StampRequest::seals)
    int pageIndex = 0;           // 0-based
    PdfMatrix matrix;            // the seal's form on the page
    std::optional<QRectF> clip;  // the slice of the cross-page seal, user space
    QRectF rect;                 // what the seal (or its slice) covers, user space
    QPointF centreMm;            // the centre of the seal (or its slice) on the page as shown, mm
};

struct PlacedSeal;
// The placements as a result reports them.
std::vector<PlacedSeal> PlacedSeals(const std::vector<PagePlacement>& placements);

// The placements in the order of the request's pages, or why there are none.
struct StampPlan {
    std::vector<PagePlacement> placements;
    std::optional<StampFailure> failure;
    // The narrowest slice of a cross-page seal, mm, when under 1 mm.
    std::optional<double> narrowSliceMm;
    // The pages (0-based, ascending) read by OCR to find keywords.
    std::vector<int> ocrPages;
};

// One occurrence of a seal's keyword: its page (0-based) and the centre of
// its characters, mm on the page as shown.
struct KeywordPlace {
    int pageIndex = 0;
    QPointF centreMm;
};

// The geometry of page `index` (0-based) of a document; nothing when no
// viewer can show it.
using PageGeometryOf = std::function<std::optional<PageGeometry>(int index)>;

// The pages a seal goes on, or is searched for its keyword on: its pages,
// those its page list names, or, for a keyword with neither, every page.
// Nothing, with `failure` set, when the list is not one.
std::optional<std::vector<int>> SealPages(const SealStamp& seal, int pageCount, StampFailure* failure);

// Where a seal goes on each of its pages of a document of `pageCount`
// pages, its form's box being `formBox` (points, y up): the seal's pages,
// or for a keyword seal the places its keyword was `found`. Reads no file.
// Refused: no pages, a page list that is not one, a seal size or centre
// that is not a finite number, a page past the end (before any page is
// looked at), then the first page whose size no viewer shows or that the
// centre (or the cross-page seal's height) is not on. The placements'
// `seal` is `sealIndex`.
StampPlan PlanStamp(const SealStamp& seal, const QRectF& formBox, int pageCount, const PageGeometryOf& pageGeometry,
                    const std::vector<KeywordPlace>& found = {}, int sealIndex = 0);

} // namespace vermilion
