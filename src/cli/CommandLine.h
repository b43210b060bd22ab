#pragma once

#include "RenderJob.h"

#include <QString>
#include <QStringList>

namespace vermilion {

// A command line read into a job, or why it cannot be.
struct CommandLine {
    RenderJob job;
    QString error; // empty when the job is complete; the usage hint is the caller's

    bool ok() const { return error.isEmpty(); }
};

// Reads vermilion-render's arguments (the program's name first) into one
// job. Every option is checked on its own and with the others; nothing is
// read from files except the built-in templates' list.
CommandLine parseCommandLine(const QStringList& args);

} // namespace vermilion
