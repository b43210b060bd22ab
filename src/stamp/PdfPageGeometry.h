#pragma once

#include "StampPlacement.h"

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace vermilion {

// A PDF rectangle as a QRectF (x0, y0 lower left, y up); empty when the
// object is not a rectangle.
QRectF PdfBox(QPDFObjectHandle box);

// The page as a viewer shows it: crop box (or media box, or US Letter),
// /Rotate and /UserUnit.
PageGeometry ReadPageGeometry(QPDFPageObjectHelper& page);

} // namespace vermilion
