#pragma once

#include "PdfRevision.h"
#include "PdfStamper.h"
#include "StampPlan.h"

#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vermilion {

// Where the seal went on one page of a revision, and that page's object.
struct RevisionStampPlace : PagePlacement {
    QPDFObjectHandle page;
};

// An annotation's flags: printed, locked (neither moved nor deleted).
constexpr int AnnotationPrintLocked = 4 | 128;

// A rectangle as a PDF array [left bottom right top].
QPDFObjectHandle PdfRectArray(const QRectF& rect);

// A new Form XObject drawing the seal's `form` at `place` in the page's
// user space (its /BBox is the place's rect), laid on with the multiply
// graphics state `ink`: an annotation's appearance.
QPDFObjectHandle SealAppearance(PdfRevision& revision, QPDFObjectHandle form, QPDFObjectHandle ink,
                                const PagePlacement& place);

// Appends `annotation` to the page's /Annots (a new direct array), marking
// the page changed.
void AddAnnotation(PdfRevision& revision, QPDFObjectHandle page, QPDFObjectHandle annotation);

// Copies the request's seals into the revision and puts them on their
// pages (`form` is set to the form of the first placement's seal), changing only the page objects: over a source that
// carries signatures (or a certification) each seal is a /Stamp annotation
// (printed, locked) whose appearance is the seal, and no page's content or
// resources change; otherwise the seal is drawn in the page's content. With `drawFirst`
// false the first page is left undrawn (its seal becomes a signature's
// appearance) but its place is still returned. Nothing with `failure` set
// when a page or a seal is unusable; nothing with `cancelled` set when the
// request's progress cancelled. `narrowSlice` is told a cross-page slice
// narrower than 1 mm, `ocrPages` the pages (from 1) read by OCR.
std::optional<std::vector<RevisionStampPlace>> StampRevision(PdfRevision& revision, const StampRequest& request,
                                                             QPDFObjectHandle& form, bool drawFirst,
                                                             StampFailure* failure, bool* cancelled,
                                                             std::optional<double>* narrowSlice = nullptr,
                                                             std::vector<int>* ocrPages = nullptr);

// The drawing of a placed seal: "q [clip] matrix cm /Name Do Q".
std::string PlacedFormText(const std::string& name, const PagePlacement& place, const std::string& state = {});

// Stamps a PDF that carries signatures, already read as `input`: the stamp becomes an appended
// revision so the signatures stay valid; refused for a certified document
// that allows no annotations (DocMDP 1 or 2). The result's warning says that the seal is an
// unsigned change made after the signatures (unsignedAfterSignatures).
StampResult StampSignedPdf(const StampRequest& request, std::unique_ptr<PdfInput> input);

} // namespace vermilion
