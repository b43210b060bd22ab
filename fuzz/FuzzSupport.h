#pragma once

// Shared by the fuzz targets that need Qt: one application object on the
// offscreen platform, made before the first input.

#include <QGuiApplication>

#include <cstdlib>

namespace vermilion::fuzz {

inline void StartQt()
{
    static int argc = 1;
    static char name[] = "vermilion-fuzz";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
}

} // namespace vermilion::fuzz
