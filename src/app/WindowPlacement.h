#pragma once

#include <QMargins>
#include <QList>
#include <QRect>

class QWidget;

namespace vermilion {

// The main window's first rectangle when no placement was saved, the whole
// window with its frame: 800 x 600 on a work area wider than 1000 and taller
// than 700 pixels, else 640 x 480, centred on the work area (integer halves,
// truncated toward zero).
QRect DefaultWindowRect(const QRect& workArea);

// The inside of that rectangle for a window frame of these margins.
QRect DefaultClientRect(const QRect& workArea, const QMargins& frame);

// Gives a window without saved placement its first rectangle: now for the
// frame it has (none before it is shown), and once more when the window
// manager has framed it, so that the whole window is the default size.
void PlaceWindowByDefault(QWidget& window, const QRect& workArea);

// A restored window rectangle brought within the screens' work areas (the
// primary one first): no larger than the work area it overlaps most (the
// primary one when it overlaps none) and moved to lie inside it. A saved
// placement is input and may name any size or position.
QRect FitWindowRect(const QRect& rect, const QList<QRect>& workAreas);

} // namespace vermilion
