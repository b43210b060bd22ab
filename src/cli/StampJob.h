#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <QPointF>
#include <QString>

namespace vermilion {

struct StampRequest;

// A seal stamped onto a PDF document as vermilion-render --stamp does it.
struct StampJob {
    QString sourcePath;
    QString outputPath;
    QPointF at;         // the seal's centre, mm from the top-left corner
    QString pages;      // the page list as typed; empty: the first page (all for a cross-page seal)
    bool straddle = false;
};

// Fills the request for the design; an error message (empty on success).
QString PrepareStamp(const StampJob& job, const SealTemplate& record, const SealExtension& extension,
                     const PhysicalSize& physical, StampRequest& request);

} // namespace vermilion
