#pragma once

#include "PageOcr.h"
#include "SealStamp.h"
#include "StampPlan.h"
#include "StampFailure.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace vermilion {

// One place the keyword was found: its page (0-based) and the box around
// its characters, in millimetres from the top-left corner of the page as
// shown (the frame of PageGeometry: the crop box clipped to the media box,
// turned by /Rotate, scaled by /UserUnit), y down.
struct KeywordHit {
    int pageIndex = 0;
    QRectF boxMm;
};

// The occurrences found, in page order then reading order, or why there
// are none.
struct KeywordSearchResult {
    std::vector<KeywordHit> hits;
    std::optional<StampFailure> failure;
    // The pages (0-based, ascending) read by OCR: searched with `ocr`
    // and without a text layer.
    std::vector<int> ocrPages;
};

// Finds `keyword` on `pages` (0-based) of the PDF whose bytes are `pdf`, as
// a reader sees the text: white space (in the keyword and on the page) and
// invisible format characters do not count, full-width and half-width forms
// (and every other compatibility form) are alike (NFKC on both sides); case
// counts. Text split over text objects, fonts and words matches; a match
// lies on one line of one page, never across lines. Occurrences are counted
// over all the pages searched, in page order then the reader's order of the
// page's text; First and Last pick one of them. Occurrences do not overlap.
//
// `path` names the document in failures. Refused: a keyword of nothing but
// blanks (EmptyKeyword), no pages (NoPagesChosen), a page the document does
// not have (PageMissing), a document that cannot be read or is encrypted
// (as stamping refuses it), a page searched whose size no viewer shows
// (InvalidPageSize), and a keyword found on none of the pages
// (KeywordNotFound, naming the keyword and the pages searched).
//
// At most the first MaxKeywordPageCharacters characters of a page's text
// (as matched) are searched.
//
// With `ocr`, a page searched that has no text layer (no character a reader
// sees: a scan) is read by OCR (ReadPageByOcr) and searched in the text
// read, its characters' boxes those OCR gives; a page with a text layer is
// never read by OCR. OCR reads brackets loosely (甲方（盖章） as 甲方〈盖章)),
// so on those pages both the keyword and the text are in OcrMatchForm.
// `readings` (when given) keeps the pages read, and the pages already in it
// are not read again. Refused besides: the Chinese data missing (OcrDataMissing), a page too
// large to read (OcrPageTooLarge), a page OCR cannot read (OcrFailed).
inline constexpr int MaxKeywordPageCharacters = 1 << 20;

KeywordSearchResult FindKeyword(const QByteArray& pdf, const QString& keyword, const std::vector<int>& pages,
                                KeywordOccurrence occurrence, const QString& path = QString(), bool ocr = false);

// The same in a document already read as stamping reads it: `pageCount`
// pages whose geometry `pageGeometry` gives (the text is read from `pdf`).
KeywordSearchResult FindKeyword(const QByteArray& pdf, int pageCount, const PageGeometryOf& pageGeometry,
                                const QString& keyword, const std::vector<int>& pages, KeywordOccurrence occurrence,
                                const QString& path = QString(), bool ocr = false, OcrReadings* readings = nullptr);

// Text as it is matched on a page read by OCR: white space and invisible
// format characters left out, NFKC, and the opening brackets （ ( 〈 ⟨ all
// "(", the closing ones ） ) 〉 ⟩ all ")".
QString OcrMatchForm(const QString& text);

} // namespace vermilion
