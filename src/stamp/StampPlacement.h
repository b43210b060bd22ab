#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace vermilion {

// A page as a viewer shows it: the visible box (the crop box, or the media
// box) in the page's own user space, turned by /Rotate, with /UserUnit.
struct PageGeometry {
    QRectF box;           // x0, y0 (lower left), width, height in user units, y up
    int rotate = 0;       // 0, 90, 180 or 270 (clockwise)
    double userUnit = 1;  // points per user unit
};

// Width and height of the page as shown, in points.
QSizeF ShownPageSize(const PageGeometry& page);

// A PDF transformation matrix [a b c d e f]: x' = a x + c y + e, y' = b x + d y + f.
struct PdfMatrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// Where a form (whose bounding box is `formBox`, in points, y up) goes so
// that it shows upright on the page with its box's centre at `centre` and
// the box scaled to `size` (both in points, from the top-left corner of
// the page as shown), turned by `turnDegrees` (clockwise as shown) about
// that centre.
PdfMatrix PlaceOnShownPage(const PageGeometry& page, const QRectF& formBox, const QPointF& centre,
                           const QSizeF& size, double turnDegrees = 0);

// A matrix that draws the seal at a usable size at a place that can be
// written exactly.
bool UsableMatrix(const PdfMatrix& matrix);

// A rectangle given on the page as shown (points from its top-left corner,
// y down) in the page's user space, for a clip path.
QRectF ShownRectToUserSpace(const PageGeometry& page, const QRectF& shown);

// A rectangle of the page's user space (y up) on the page as shown (points
// from its top-left corner, y down): the inverse of ShownRectToUserSpace.
QRectF UserRectToShownPage(const PageGeometry& page, const QRectF& user);

// Whether a point of the page as shown lies on it.
bool IsOnShownPage(const PageGeometry& page, const QPointF& point);

} // namespace vermilion
