#pragma once

#include "StampingJob.h"

#include <QString>
#include <QStringList>

namespace vermilion {

// A job's or a batch table's design: a built-in template, a template file,
// or the default seal; nothing, with the reason in `error`, when it cannot
// be read.
std::optional<SealDesign> LoadNamedDesign(const DesignSource& source, QString& error);

// The input files a job names: its files as given and, for a pattern, the
// regular files of that folder whose names match it, in name order; each
// file once.
QStringList ExpandJobInputs(const QStringList& inputs);

// The output of one input: the pattern with {stem} (the input's name without
// .pdf) and {name} (its name) filled in, each made safe for a file name.
QString JobOutputPath(const QString& pattern, const QString& input);

// Runs a stamping job (vermilion-render --job): every seal's design is read
// and drawn once, then the input files are stamped (and signed) in
// parallel, `threads` at a time (0: one per core), with a progress line on a
// terminal; failed files on standard error, the report (when asked) written
// even when some fail. 0 when every file was written, 1 otherwise, 2 when
// the job cannot start (a template that cannot be read, no input).
int RunStampingJob(const StampingJob& job, int threads = 0);

} // namespace vermilion
