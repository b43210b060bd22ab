#pragma once

#include "StampPlacement.h"

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <optional>
#include <string>

namespace vermilion {

// A PDF rectangle as a QRectF (x0, y0 lower left, y up); empty when the
// object is not a rectangle.
QRectF PdfBox(QPDFObjectHandle box);

// The page as a viewer shows it: the crop box clipped to the media box (or
// the media box, or US Letter without one), /Rotate normalised as viewers
// do, /UserUnit when usable. Nothing for a page whose size no viewer can
// show (a box of absurd coordinates, a side of more than a million points).
std::optional<PageGeometry> ReadPageGeometry(QPDFPageObjectHelper& page);

// A number as a content stream writes it: no exponent, enough digits for
// small scales, no trailing zeros.
std::string PdfNumber(double value);

// The content that draws the form `name` with the matrix, clipped to `clip`
// (user space) when given, in the graphics state `state` (a resource name)
// when there is one.
std::string PlaceFormContent(const std::string& name, const std::string& state, const PdfMatrix& matrix,
                             const QRectF* clip);

} // namespace vermilion
