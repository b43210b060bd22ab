#pragma once

#include <QString>

#include <vector>

namespace vermilion {

// Why a PDF could not be stamped (or its pages counted, or a page list
// read). The stamping library returns these; the programs word them with
// StampFailureText().
enum class StampError {
    // The page list.
    NoPageInDocument,   // "all" of a document without pages
    NoPageList,         // nothing typed
    InvalidPageList,    // input: the part that is not a page or range
    PageMissing,        // page, pageCount
    NoPageInList,       // input, pageCount: "even" of a one-page document
    // The document read.
    FileMissing,        // path
    OpenFailed,         // path, errorNumber
    NotRegularFile,     // path
    FileTooLarge,       // path, limit (GB)
    TooManyObjects,     // path, limit (the objects declared)
    PageUnreadable,     // path, page
    PageTreeLoop,       // path
    PageTreeTooDeep,    // path, limit (levels)
    NotReadablePdf,     // path
    Encrypted,          // path
    // What was asked.
    NoPagesChosen,
    InvalidSealSize,
    InvalidCentre,
    OutputNotPdf,       // path (the output)
    OverwritesSource,   // path (the output)
    InvalidSealPdf,
    InvalidPageSize,    // page
    CrossPageSealOffPage, // page, centreYMm
    CentreOffPage,      // page, centreXMm, centreYMm
    // A seal placed on a keyword of the pages.
    EmptyKeyword,       // input: the keyword as typed (nothing but blanks)
    KeywordNotFound,    // input: the keyword as typed, pages: those searched
    // Pages without a text layer read by OCR.
    OcrDataMissing,     // input: the Debian package that holds the data
    OcrPageTooLarge,    // page, limit (the largest page read, cm²)
    OcrFailed,          // page
    // A document that carries signatures.
    CertifiedNoChanges,     // path
    CertifiedSigningOnly,   // path
    CertifiedVisibleSignature, // path: a signing over a certification
    RepairedSignedDocument, // path
    // qpdf gave up: its own words in detail.
    PdfLibrary,
    // The output could not be written.
    SaveFailed,         // path, errorNumber
};

struct StampFailure {
    // A failure that needs no arguments converts from its code.
    StampFailure(StampError code = StampError::PdfLibrary)
        : error(code)
    {
    }

    StampError error;
    QString path;          // the file concerned
    int errorNumber = 0;   // the operating system's error number
    int page = 0;          // from 1
    int pageCount = 0;
    long long limit = 0;   // a bound of the file's or what it declares
    double centreXMm = 0;  // the seal's centre asked for
    double centreYMm = 0;
    QString input;         // the user's text that was refused, as typed
    std::vector<int> pages; // the pages concerned, from 1, ascending
    QString detail;        // a library's own words, shown as they are
};

// A failure about a file: `path` and, for the operating system's own
// failures, its error number.
inline StampFailure FileStampFailure(StampError error, const QString& path, int errorNumber = 0)
{
    StampFailure failure(error);
    failure.path = path;
    failure.errorNumber = errorNumber;
    return failure;
}

// A failure about page `page` (from 1).
inline StampFailure PageStampFailure(StampError error, int page, int pageCount = 0)
{
    StampFailure failure(error);
    failure.page = page;
    failure.pageCount = pageCount;
    return failure;
}

// qpdf's (or another library's) own words.
inline StampFailure LibraryStampFailure(const char* what)
{
    StampFailure failure(StampError::PdfLibrary);
    failure.detail = QString::fromLocal8Bit(what);
    return failure;
}

} // namespace vermilion
