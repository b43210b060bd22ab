#pragma once

#include <QByteArray>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vermilion {

// Which of a keyword's occurrences in the pages searched carry the seal.
enum class KeywordOccurrence { All, First, Last };

// The edge of the pages a cross-page seal is cut over.
enum class StraddleEdge { Right, Left };

// A slight random turn and shift of each placed seal, so that a batch does
// not look machine-made; the same seed places the same.
struct StampJitter {
    double maxDegrees = 0; // turned by up to this many degrees either way
    double maxShiftMm = 0; // moved by up to this much in each direction
    std::uint64_t seed = 0;
};

// One seal laid on a document: the seal as a one-page PDF of its physical
// size (SealPdfDocument) and where it goes.
struct SealStamp {
    QByteArray sealPdf;
    QSizeF sealSizeMm;
    // The seal's centre, in millimetres from the top-left corner of each
    // page as it is shown (its crop box, turned by /Rotate).
    QPointF centreMm;
    // Pages (0-based, ascending); empty: none, or those of `pageList`.
    std::vector<int> pages;
    // Pages named by a list ("1,3-5", "all", "odd", "last"; ParsePageList),
    // read against the document when it is stamped, so that it is read
    // once; used when `pages` is empty.
    QString pageList;
    // The cross-page seal: the seal's ink cut into as many equal vertical
    // strips as pages, one strip at the chosen edge of each page at the
    // centre's height (the centre's x is not used).
    bool straddle = false;
    StraddleEdge straddleEdge = StraddleEdge::Right;
    // The cross-page seal at half of each page's height, not the centre's.
    bool straddleMidHeight = false;
    // Where the ink lies across the seal, in millimetres from its left
    // edge (SealInkSpan): the cross-page seal cuts this span into its
    // slices. Left unset (or not within the seal), the whole width.
    std::pair<double, double> inkSpanMm{0, 0};
    // Placed by a keyword: centred on the characters of each chosen
    // occurrence of this text on the chosen pages (all pages when none are
    // chosen), moved by `keywordOffsetMm` (right and down); `centreMm` is
    // not used.
    QString keyword;
    KeywordOccurrence occurrence = KeywordOccurrence::All;
    QPointF keywordOffsetMm;
    // The keyword also looked for on pages without a text layer (scans),
    // read by OCR.
    bool ocr = false;
    std::optional<StampJitter> jitter;
};

} // namespace vermilion
