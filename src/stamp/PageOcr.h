#pragma once

// Reading the characters of a page that is a picture (a scan without a text
// layer) with Tesseract. Internal to the stamping library: it takes
// poppler's page.

#include "StampFailure.h"

#include <QRectF>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace poppler {
class page;
}

namespace vermilion {

// The Debian package that holds the Chinese data Tesseract reads with.
inline constexpr const char* OcrDataPackage = "tesseract-ocr-chi-sim";

// Pages are drawn for reading at OcrDpi; a page whose picture would then
// pass OcrMaxPixels pixels (about 0.09 m², A3 is 0.125 m²) or OcrMaxSide
// pixels on a side is drawn at the resolution that fits (larger pages give
// smaller characters), and one that would need less than OcrMinDpi (a page
// over about 0.35 m², larger than A2) is refused: it is not read.
inline constexpr double OcrDpi = 300;
inline constexpr double OcrMinDpi = 150;
inline constexpr double OcrMaxPixels = 12e6;
inline constexpr double OcrMaxSide = 16000;

// The resolution a page of `widthPt` × `heightPt` points (as shown) is
// drawn at for reading, or nothing when it is too large (or not a size).
std::optional<double> OcrResolution(double widthPt, double heightPt);

// One character read: its text and its box in points from the top-left
// corner of the page as shown (the frame of poppler's text boxes), y down;
// `lineStart` on the first character of each line.
struct OcrSymbol {
    QString text;
    QRectF box;
    bool lineStart = false;
};

// The pages of one document already read (by 0-based index), so that the
// seals of one request read each page once.
using OcrReadings = std::map<int, std::vector<OcrSymbol>>;

struct OcrPageResult {
    std::vector<OcrSymbol> symbols;
    // OcrDataMissing (no Chinese data), OcrPageTooLarge (page, limit: the
    // largest area in cm²) or OcrFailed (page).
    std::optional<StampFailure> failure;
};

// Reads page `pageIndex` (0-based) drawn as shown with Tesseract, language
// chi_sim alone. At most two pages are read at once in the whole process
// (Tesseract takes about 160 MB a page); a caller waits for its turn.
// Tesseract's data is looked for in $TESSDATA_PREFIX (or its tessdata)
// alone when that is an absolute folder, otherwise in the system's folders
// (never the current one); nothing is printed, no configuration file is
// read.
OcrPageResult ReadPageByOcr(const poppler::page& page, int pageIndex);

// The most pages that were being read at once so far in this process.
int OcrMostPagesAtOnce();

} // namespace vermilion
