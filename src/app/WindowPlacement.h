#pragma once

#include <QRect>

namespace vermilion {

// The main window's first rectangle when no placement was saved: 800 x 600
// on a work area wider than 1000 and taller than 700 pixels, else 640 x 480,
// centred on the work area (integer halves, truncated toward zero).
QRect DefaultWindowRect(const QRect& workArea);

} // namespace vermilion
