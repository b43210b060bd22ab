#pragma once

#include <QList>
#include <QRect>

namespace vermilion {

// The main window's first rectangle when no placement was saved: 800 x 600
// on a work area wider than 1000 and taller than 700 pixels, else 640 x 480,
// centred on the work area (integer halves, truncated toward zero).
QRect DefaultWindowRect(const QRect& workArea);

// A restored window rectangle brought within the screens' work areas (the
// primary one first): no larger than the work area it overlaps most (the
// primary one when it overlaps none) and moved to lie inside it. A saved
// placement is input and may name any size or position.
QRect FitWindowRect(const QRect& rect, const QList<QRect>& workAreas);

} // namespace vermilion
