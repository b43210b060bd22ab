#pragma once

#include "JobOutput.h"
#include "SealDesign.h"
#include "SealRenderer.h"

#include <QString>
#include <QStringList>

namespace vermilion {

struct StampResult;

// How one output was written.
struct OutputResult {
    QString error;             // empty when the file was written
    QStringList pictureNotes;  // picture shapes whose files were left out of a picture or stamp
    QStringList outlineNotes;  // picture shapes production outlines left out
    QString notice;            // a stamp changed a signed PDF without signing it
};

// The file `output` makes of a design; a design file only when asked.
OutputKind outputKind(const JobOutput& output);

// What a stamping that succeeded has to say, a line each (empty: nothing):
// a seal laid on a signed PDF without signing it, cross-page slices
// narrower than 1 mm.
QString StampNotices(const StampResult& stamped, const QString& sourcePath);

// Why a picture at the output's density cannot be made of a design of size
// `physical`; empty when it can (or when the output is no raster picture).
QString densityFailure(const JobOutput& output, const PhysicalSize& physical);

// Writes each design's output, the one place that chooses between a design
// file, a stamped PDF, production output and a picture. One renderer is kept
// for the pictures of the designs written in turn (one writer per thread).
class OutputWriter {
public:
    OutputWriter();
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    // Writes the design as `output` says. Nothing is shown here: the
    // result is for the caller to word and show.
    OutputResult write(const SealDesign& design, const JobOutput& output);

private:
    SealDesign m_design;
    SealRenderer m_renderer;
};

} // namespace vermilion
