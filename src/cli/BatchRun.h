#pragma once

#include "RenderJob.h"

#include <QString>


namespace vermilion {

// vermilion-render --batch: one seal per row of a table (DesignTable.h),
// each from the row's template (column "template"), else --template, else
// the default seal; the job's own changes (--size-mm, --aged), then the
// row's field columns (named by their JSON path) as edits. Each row runs the
// job's output on its design, to the row's file: the -o pattern's {name} is
// the row's value in that column, made safe for a file name ({row}: the
// row's number); the file's type is the pattern's, never a value's. A
// pattern naming a template (.cst, .json) writes each row's design. Rows are
// read from the table as they are written, in parallel, one writer per
// thread, so that memory holds only the rows in flight. Without --overwrite
// a file already at a row's name fails that row and the others are written;
// with it only a regular file is replaced, never a symbolic link.
// Runs the batch: failed rows on standard error with their number and id, in
// the table's order as they are done, a progress line while on a terminal, a
// summary on standard output. 0 when every row was written, 1 otherwise.
// `job.batch` names the table; `threads` 0 is two per core.
int RunBatch(const RenderJob& job, int threads = 0);

// A table value as part of a file name: no folder separators, control
// characters or characters other systems refuse, never "." or "..". Its
// length is the file system's to judge (a row whose name is too long fails).
QString SafeFileNamePart(const QString& value);

} // namespace vermilion
