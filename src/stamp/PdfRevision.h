#pragma once

#include "IncrementalUpdate.h"
#include "PdfInput.h"
#include "StampFailure.h"

#include <QByteArray>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace vermilion {

// A PDF opened so that what is changed goes into an appended revision: the
// source's bytes stay the first bytes of the output, and only objects that
// were marked changed or added are written after them.
class PdfRevision {
public:
    // Opens the file; nothing with `failure` set when it is not a readable,
    // unencrypted PDF with a usable cross-reference tail.
    static std::unique_ptr<PdfRevision> open(const QString& path, StampFailure* failure);
    // The same over a document already read (it is read once).
    static std::unique_ptr<PdfRevision> over(std::unique_ptr<PdfInput> input, const QString& path,
                                             StampFailure* failure);

    QPDF& pdf() { return m_input->pdf(); }
    const QByteArray& source() const { return m_input->bytes(); }
    const PdfTail& tail() const { return m_tail; }

    // Whether qpdf had to repair the file to read it (or warned while
    // reading it): a revision appended to it would not extend the document
    // the user sees.
    bool repaired() const;

    // An object of the source that is changed in this revision.
    void markChanged(QPDFObjectHandle object);

    // A new indirect object; its number is above every number the source
    // uses, free ones included.
    QPDFObjectHandle add(QPDFObjectHandle object);

    // The source and the revision; `customBodies` replace the written text
    // of those new objects (a signature dictionary with its placeholders).
    std::optional<AppendedUpdate> write(const std::map<int, QByteArray>& customBodies, StampFailure* failure);

private:
    PdfRevision() = default;

    std::unique_ptr<PdfInput> m_input;
    PdfTail m_tail;
    int m_sourceSize = 0;  // the source's trailer /Size
    std::set<QPDFObjGen> m_changed;
    std::vector<QPDFObjectHandle> m_added;
};

// How the source is already signed: the number of signature fields that
// carry a value, and the DocMDP permission of a certifying signature (0:
// none; 1: no changes; 2: forms and signing; 3: also annotations).
struct SignatureState {
    int signatures = 0;
    int docMdp = 0;
};
SignatureState ReadSignatureState(QPDF& pdf);

// The fields of the document's form (terminal and not), full names, depth
// and count bounded.
std::set<std::string> FormFieldNames(QPDF& pdf);

} // namespace vermilion
