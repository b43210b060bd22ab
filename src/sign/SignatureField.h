#pragma once

// The visible signature field a signing adds: a widget on the page of the
// first placement whose appearance is the seal, and an empty signature
// dictionary as its value. Internal to signing: it includes qpdf's headers.

#include "PdfRevision.h"
#include "RevisionStamp.h"

#include <qpdf/QPDFObjectHandle.hh>

namespace vermilion {

// Adds the field to the revision (a new name, "SignatureN"), appends its
// widget to the page's annotations and the form's fields, sets /SigFlags,
// and raises the catalog's /Version to 1.7 when lower (never the header).
// The widget draws the seal's `form` exactly as a stamp on that page would,
// laid on like ink. With `certifies`, the catalog's /Perms names the
// signature as the document's certification. Returns the signature
// dictionary, a new object whose body the caller writes
// (SignatureDictionary()).
QPDFObjectHandle AddSignatureField(PdfRevision& revision, QPDFObjectHandle form, const RevisionStampPlace& place,
                                   bool certifies);

// The same for a signature without a visible mark: its widget has no size
// and an empty appearance, on `page`.
QPDFObjectHandle AddInvisibleSignatureField(PdfRevision& revision, QPDFObjectHandle page, bool certifies);

} // namespace vermilion
