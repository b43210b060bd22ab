#pragma once

// The one walk over a PDF's form fields, for signing and for verifying.
// Internal to the stamping and signing libraries: it includes qpdf's headers.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
#include <string>

namespace vermilion {

// A field of the form (terminal or not) with its full name ("parent.kid")
// and its type (/FT, inherited from its parents; empty when none).
struct FormField {
    // qpdf reads through non-const handles.
    mutable QPDFObjectHandle dict;
    mutable QPDFObjectHandle parent; // the field it is a kid of; null at the form's top
    std::string name;
    std::string type;
};

// The bounds of the walk: fields nested deeper than this, and more fields
// than this, are not visited.
inline constexpr int MaxFormFieldDepth = 32;
inline constexpr int MaxFormFields = 100000;

// How the walk ended: whole, or stopped at a bound (or by the visitor).
struct FormWalk {
    bool tooDeep = false;  // fields nested past MaxFormFieldDepth were skipped
    bool tooMany = false;  // the walk stopped after MaxFormFields fields
    bool stopped = false;  // the visitor stopped it
};

// Visits each field of the document's /AcroForm once (an object reached
// twice is visited the first time), parents before their kids, in the
// form's order. The visitor returns false to stop the walk.
FormWalk WalkFormFields(QPDF& pdf, const std::function<bool(const FormField& field)>& visit);

} // namespace vermilion
