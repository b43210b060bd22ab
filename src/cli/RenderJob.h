#pragma once

#include "DesignChanges.h"
#include "JobOutput.h"
#include "SealDesign.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vermilion {

// Where a job's design comes from: a built-in template, a template file
// (.cst or .json), or, with neither, the default seal.
struct DesignSource {
    std::optional<int> builtin; // its identifier
    QString path;
};

// A batch run's table and what it adds to the job (BatchRun.h).
struct BatchTable {
    QString tablePath;
    QString templatePath;   // the rows' template when a row names none
    bool overwrite = false; // replace a regular file already at a row's name
};

// One run of vermilion-render: what the command line asks, parsed once
// (CommandLine.h), then checked and run on a design. A batch applies the
// job's changes to every row's design and writes the job's output through
// the same writer (OutputWriter.h), the row's file in place of the job's path.
struct RenderJob {
    // Answers that need no design.
    bool help = false;
    bool version = false;
    bool schema = false;
    bool listBuiltins = false;
    QString verifyPath; // --verify
    QString stampingJobPath; // --job: a stamping job file (StampingJob.h)
    QString caFile;     // --ca: for --verify, --sign and --extend
    QString extendPath; // --extend: the signed PDF whose signatures are made to last
    SigningChoice extendChoice; // --extend's level, authority, revocation files and roots

    DesignSource source;
    DesignChanges changes;
    JobOutput output;
    bool json = false;        // the design as JSON on standard output
    QString saveTemplatePath; // the design saved as a template
    std::optional<BatchTable> batch;

    // Why the job cannot run on `design`, before anything is written; empty when it can.
    QString check(const SealDesign& design) const;
    // Runs the job on `design` (its changes already applied): the design's
    // JSON, the saved template, then the output; messages on standard error.
    // The exit status: 0 when everything was written, 1 otherwise.
    int run(const SealDesign& design) const;
};

// The design a job's source names, with the job's changes applied; nothing
// with the reason in `error` when it cannot be read.
std::optional<SealDesign> loadDesign(const RenderJob& job, QString& error);

// Runs everything the job asks: an answer that needs no design (the usage,
// the version, a verification, the schema, the built-ins), a batch, or the
// job on the design its source names. The exit status.
int runJob(const RenderJob& job);

} // namespace vermilion
