#pragma once

#include <QString>

namespace vermilion {

// Registers the seal font shipped in the program's resources (Regular and
// Bold) with the process's font database, privately, the first time it is
// called, and gives its family name: empty when the font is missing or was
// rejected. Later calls return the same answer without loading again.
QString LoadSealFontFamily();

// How many times the font data was actually registered (0 or 1); for tests.
int SealFontLoadCount();

} // namespace vermilion
