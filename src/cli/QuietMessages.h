#pragma once

#include <QtGlobal>

// Qt's own notes (missing runtime folder and the like) are not for the user of
// a command-line tool; VERMILION_DEBUG brings them back. Install with
// qInstallMessageHandler.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message);
