#pragma once

#include "ProductionOptions.h"
#include "SealDesign.h"
#include "StampJob.h"

#include <QString>

#include <functional>
#include <optional>

namespace vermilion {

// vermilion-render --batch: one seal per row of a table (DesignTable.h),
// each from the row's template (column "template"), else --template, else
// the default seal; the run's own --size-mm and --aged, then the row's
// field columns (named by their JSON path) as edits. The -o pattern's
// {name} is the row's value in that column, made safe for a file name
// ({row}: the row's number); the file's type is the pattern's, never a
// value's. Rows are read from the table as they are written, in parallel,
// one renderer per thread, so that memory holds only the rows in flight.
struct BatchJob {
    QString tablePath;
    QString templatePath;
    QString outputPattern;
    double dpi = 0;
    ProductionOptions production;
    std::optional<StampJob> stamp; // its outputPath is each row's
    std::function<void(SealDesign&)> adjust;
    int threads = 0; // 0: one per core
    // Replace a regular file already at a row's name (never a symbolic
    // link); without it such a row fails and the others are written.
    bool overwrite = false;
};

// Runs the batch: failed rows on standard error with their number and id, in
// the table's order as they are done, a progress line while on a terminal, a
// summary on standard output. 0 when every row was written, 1 otherwise.
int RunBatch(const BatchJob& job);

// A table value as part of a file name: no folder separators, control
// characters or characters other systems refuse, never "." or "..". Its
// length is the file system's to judge (a row whose name is too long fails).
QString SafeFileNamePart(const QString& value);

} // namespace vermilion
