#pragma once

// The seal's one-page PDF brought into a document as a form XObject.
// Internal to the stamping library: it includes qpdf's headers.

#include "StampFailure.h"

#include <QByteArray>
#include <QRectF>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <optional>

namespace vermilion {

struct SealForm {
    QPDFObjectHandle form; // in the document
    QRectF box;            // its bounding box, points, y up
};

// Copies the seal's page into `pdf` as a form, its streams read at once so
// that nothing of the seal's file is needed later. Nothing, with `failure`
// set, when the seal is not a PDF of one page; qpdf's exceptions pass.
std::optional<SealForm> CopySealForm(QPDF& pdf, const QByteArray& sealPdf, StampFailure* failure);

// The graphics state that lays the seal on like ink: black text stays black
// under it (multiply blending).
QPDFObjectHandle InkState();

} // namespace vermilion
