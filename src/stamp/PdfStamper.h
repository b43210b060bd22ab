#pragma once

#include "SealStamp.h"
#include "StampFailure.h"

#include <QByteArray>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vermilion {

// What to stamp where: the request's own seal, then any more, laid on
// pages of another PDF as vector content, all in one output.
struct StampRequest : SealStamp {
    QString sourcePath;
    QString outputPath;
    // Seals after the request's own, in the order they are laid on.
    std::vector<SealStamp> moreSeals;
    // Told after each page (done, total); returning false cancels.
    std::function<bool(int, int)> progress;

    // Every seal of the request, its own first.
    std::vector<const SealStamp*> seals() const;
};

// Where one seal (or one slice of a cross-page seal) went.
struct PlacedSeal {
    int seal = 0;     // which of the request's seals (StampRequest::seals)
    int page = 0;     // from 1
    QPointF centreMm; // its centre, mm from the top-left corner of the page as shown
};

struct StampResult {
    bool ok = false;
    bool cancelled = false;
    // Why it failed (neither ok nor cancelled); StampFailureText() words it.
    std::optional<StampFailure> failure;
    // On success: the document carries signatures, and the new seal is an
    // unsigned change made after them (UnsignedChangeNoticeText()).
    bool unsignedAfterSignatures = false;
    // The narrowest slice of a cross-page seal, in millimetres, when one is
    // narrower than 1 mm (a warning: the slices are hard to match).
    std::optional<double> narrowSliceMm;
    // On success: every placement, seal by seal.
    std::vector<PlacedSeal> placed;
    // On success: the pages (from 1, ascending) that had no text layer and
    // were read by OCR to find a keyword (SealStamp::ocr).
    std::vector<int> ocrPages;
};

// The number of pages of a PDF, or -1 with `failure` set when it cannot be
// read (not a PDF, damaged beyond repair, encrypted).
int PdfPageCount(const QString& path, StampFailure* failure = nullptr);

// Whether the two paths name one file (the same device and inode), however
// they reach it.
bool IsSameFile(const QString& first, const QString& second);

// Why a stamping request is refused before anything is read: a seal with
// no pages (nor a page list nor a keyword), a seal size, centre or offset
// that is not a finite number, an empty keyword, an output name not
// ending in .pdf, or an output that is the source under any name (a hard
// link included). Stamping and signing refuse through this one check.
std::optional<StampFailure> CheckStampRequest(const StampRequest& request);
// Only the output's part of that check: a .pdf name that is not the source.
std::optional<StampFailure> CheckStampOutput(const QString& sourcePath, const QString& outputPath);

// Writes the source PDF with the seal added on the chosen pages to the
// output path: the seal is one form XObject placed with its matrix on each
// page, so the document's text, links, forms and structure stay; the ink is
// laid on with multiply blending. The source is read whole before anything
// else and is never changed (an output naming the same file is refused);
// the output must be a .pdf file and appears whole or not at all.
StampResult StampPdf(const StampRequest& request);

} // namespace vermilion
