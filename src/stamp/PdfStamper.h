#pragma once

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

// What to stamp where: the seal as a one-page PDF of its physical size
// (SealPdfDocument), laid on pages of another PDF as vector content.
struct StampRequest {
    QString sourcePath;
    QString outputPath;
    QByteArray sealPdf;
    QSizeF sealSizeMm;
    // The seal's centre, in millimetres from the top-left corner of each
    // page as it is shown (its crop box, turned by /Rotate).
    QPointF centreMm;
    // Pages (0-based, ascending); empty: none, or those of `pageList`.
    std::vector<int> pages;
    // Pages named by a list ("1,3-5", "all"; ParsePageList), read against
    // the document when it is stamped, so that it is read once; used when
    // `pages` is empty.
    QString pageList;
    // The cross-page seal: the seal cut into as many equal vertical slices
    // as pages, slice k at the right edge of page k at the centre's height
    // (the centre's x is not used).
    bool straddle = false;
    // Where the ink lies across the seal, in millimetres from its left
    // edge (SealInkSpan): the cross-page seal cuts this span into its
    // slices. Left unset (or not within the seal), the whole width.
    std::pair<double, double> inkSpanMm{0, 0};
    // Told after each page (done, total); returning false cancels.
    std::function<bool(int, int)> progress;
};

struct StampResult {
    bool ok = false;
    bool cancelled = false;
    // Why it failed (neither ok nor cancelled); StampFailureText() words it.
    std::optional<StampFailure> failure;
    // On success: the document carries signatures, and the new seal is an
    // unsigned change made after them (UnsignedChangeNoticeText()).
    bool unsignedAfterSignatures = false;
};

// The number of pages of a PDF, or -1 with `failure` set when it cannot be
// read (not a PDF, damaged beyond repair, encrypted).
int PdfPageCount(const QString& path, StampFailure* failure = nullptr);

// Whether the two paths name one file (the same device and inode), however
// they reach it.
bool IsSameFile(const QString& first, const QString& second);

// Why a stamping request is refused before anything is read: no pages (nor
// a page list), a
// seal size or centre that is not a finite number, an output name not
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
