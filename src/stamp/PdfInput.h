#pragma once

// A PDF document read for stamping or signing, with qpdf. Internal to the
// stamping library: it includes qpdf's headers.

#include "StampFailure.h"

#include <QByteArray>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <memory>
#include <vector>

namespace vermilion {

// Why a document cannot be used (thrown inside the stamping library).
struct PdfProblem {
    StampFailure failure;
};

// The deepest page tree that is read (real documents are a few levels
// deep; qpdf walks the tree recursively).
inline constexpr int MaxPageTreeDepth = 256;

// The whole file is read into memory first, so that a file changed or cut
// off while it is stamped cannot give a document with some pages missing;
// declared sizes are checked against the file's size before qpdf reads
// them, and the page tree's shape is checked before qpdf walks it. Every
// page must be a page dictionary: a page that cannot be read refuses the
// document, it is never written blank.
class PdfInput {
public:
    // Throws PdfProblem.
    explicit PdfInput(const QString& path);
    // The same over bytes already in memory (a document being written);
    // `path` names it in failures.
    PdfInput(const QString& path, QByteArray bytes);
    PdfInput(const PdfInput&) = delete;
    PdfInput& operator=(const PdfInput&) = delete;

    QPDF& pdf() { return *m_pdf; }
    // The file's bytes, exactly as read.
    const QByteArray& bytes() const { return m_bytes; }
    // The pages, in order (checked when the document was opened).
    std::vector<QPDFPageObjectHelper>& pages() { return m_pages; }
    // qpdf had to reconstruct the file (a damaged cross-reference table).
    bool wasRepaired() const { return m_repaired; }
    // qpdf warned while reading the file (anything it had to mend or skip).
    bool warned() const { return m_warned; }

private:
    QString m_path;
    QByteArray m_bytes;
    std::unique_ptr<QPDF> m_pdf;
    std::vector<QPDFPageObjectHelper> m_pages;
    bool m_repaired = false;
    bool m_warned = false;
};

// Refuses (throws PdfProblem) a file whose cross-reference data declares
// more objects than a file of its size can hold: qpdf would allocate for
// every declared entry before finding out.
void CheckDeclaredSizes(const QByteArray& bytes, const QString& path);

// Refuses (throws PdfProblem) a page tree deeper than MaxPageTreeDepth or
// with a node that is not a dictionary, walking it without recursion.
void CheckPageTree(QPDF& pdf, const QString& path);

} // namespace vermilion
