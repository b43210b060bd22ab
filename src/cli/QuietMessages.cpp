/*
 * Drops every Qt message unless VERMILION_DEBUG is set; a fatal message is always printed to
 * standard error, and then the process aborts.
 */
#include "QuietMessages.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("VERMILION_DEBUG")) {
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
        if (type == QtFatalMsg)
            std::abort();
    }
}
