#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include "SealStamp.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace vermilion {

struct StampRequest;

// A seal stamped onto a PDF document as vermilion-render --stamp does it.
struct StampJob {
    QString sourcePath;
    QString outputPath;
    QPointF at;         // the seal's centre, mm from the top-left corner
    QString pages;      // the page list as typed; empty: the first page (all for a cross-page seal or a keyword)
    bool straddle = false;
    StraddleEdge straddleEdge = StraddleEdge::Right;
    bool midHeight = false; // a cross-page seal without --at: at half of each page's height
    QString keyword;        // centred on this text where it is found (--keyword)
    KeywordOccurrence occurrence = KeywordOccurrence::All;
    QPointF keywordOffset;  // mm, right and down
    bool ocr = false;       // pages without a text layer read by OCR (--ocr)
    std::optional<StampJitter> jitter;
};

// Fills one seal for the design, placed as the job says: the seal's PDF,
// size, ink span and placement; an error message (empty on success).
QString PrepareSeal(const StampJob& job, const SealTemplate& record, const SealExtension& extension,
                    const PhysicalSize& physical, SealStamp& seal);

// Fills the request for the design (its own seal and its files); an error
// message (empty on success).
QString PrepareStamp(const StampJob& job, const SealTemplate& record, const SealExtension& extension,
                     const PhysicalSize& physical, StampRequest& request);

} // namespace vermilion
