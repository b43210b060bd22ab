/*
 * Writes a wall-clock stamp to standard error at the first seal paint when asked to by the
 * environment, and can then quit.
 */
#include "FirstPaintProbe.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace vermilion {

void NoteSealPainted()
{
    // Set before the environment check, so every later call returns at once whether or not the
    // variable is set.
    static bool noted = false;
    if (noted)
        return;
    noted = true;
    if (!qEnvironmentVariableIsSet("VERMILION_FIRST_PAINT"))
        return;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "vermilion: first seal painted at %lld.%06ld\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec / 1000);
    std::fflush(stderr);
    if (qgetenv("VERMILION_FIRST_PAINT") == "exit")
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}

} // namespace vermilion
