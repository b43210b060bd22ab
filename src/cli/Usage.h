#pragma once

#include <QString>

namespace vermilion {

// vermilion-render's usage (--help), in the language installed for the
// messages: how to call it, then one line per option. The option lines come
// from one table in Usage.cpp; a new option adds its row there.
QString UsageText();

// "vermilion-render <version>" (--version).
QString VersionText();

// The width of a text on a terminal: East Asian wide characters take two
// columns.
int TerminalWidth(const QString& text);

// Breaks a text into lines of at most `width` terminal columns: at spaces,
// and between wide characters. A word longer than the width stays whole.
QStringList WrapText(const QString& text, int width);

} // namespace vermilion
