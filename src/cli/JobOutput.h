#pragma once

#include "ProductionOptions.h"
#include "SignCommand.h"
#include "StampJob.h"

#include <QString>

#include <optional>

namespace vermilion {

// What a job writes from a design, and how.
struct JobOutput {
    QString path;                  // as typed; the writers add a missing extension
    double dpi = 0;                // 0: the design's own pixels
    ProductionOptions production;  // engraving forms (production output)
    std::optional<StampJob> stamp; // the seal stamped onto a PDF written at `path`
    std::optional<SignOptions> sign; // the stamped PDF signed as it is written
    bool designFile = false;       // the design itself (.cst or .json at `path`)
};

// The kinds of file a job's output can be, in the order they are chosen.
enum class OutputKind {
    DesignFile, // the design as a template
    Stamp,      // a stamped PDF
    Production, // black ink for the seal maker: outlines or production pictures
    Picture,    // a raster picture, SVG or PDF of the seal
};

} // namespace vermilion
