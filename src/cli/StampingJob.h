#pragma once

#include "RenderJob.h"
#include "SignCommand.h"
#include "StampJob.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vermilion {

// One seal of a stamping job: the design it is made from and where it goes
// (the placement part of a StampJob; its files are the job's).
struct JobSeal {
    DesignSource source;
    StampJob place;
};

// A stamping job as a contract office runs it: any number of seals, by
// keyword, by position or across pages, laid on every input file in one
// pass, each file's result written to the output pattern, optionally signed.
// Read from a job file (vermilion-render --job), paths relative to it.
struct StampingJob {
    QStringList inputs;   // files and patterns (* ? [...] in the file name), as absolute paths
    QString output;       // {stem}: the input's name without .pdf; {name}: with it
    std::vector<JobSeal> seals;
    std::optional<SignOptions> sign;
    int appearance = 0;   // the seal that becomes the signature's widget
    QString reportPath;   // JSON: what each input became; empty: none
    bool overwrite = false;
};

// Reads a job file's JSON; nothing, with the reason in `error`, when it is
// not a job: an unknown member, a value of the wrong type or range, no
// seals, a seal placed two ways, an output pattern that names every input's
// result alike. `folder` is the job file's folder: relative paths start there.
std::optional<StampingJob> ReadStampingJob(const QByteArray& json, const QString& folder, QString& error);

// Reads the job file at `path` (at most 1 MB).
std::optional<StampingJob> ReadStampingJobFile(const QString& path, QString& error);

// "builtin:ID" (an identifier or a position from 1) or a path.
std::optional<DesignSource> DesignSourceNamed(const QString& name, QString& error);

} // namespace vermilion
