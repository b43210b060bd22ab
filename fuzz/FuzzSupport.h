#pragma once

// Shared by the fuzz targets that need Qt: one application object on the
// offscreen platform, made before the first input.

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace vermilion::fuzz {

inline void StartQt()
{
    static int argc = 1;
    static char name[] = "vermilion-fuzz";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The image readers' warnings on every broken input only slow runs down.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::abort();
        }
    });
    // Never destroyed: destroying it among the exit handlers, after Qt's own
    // statics, crashes the fuzzer on its way out.
    static QGuiApplication* const app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace vermilion::fuzz
