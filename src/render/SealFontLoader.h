#pragma once

#include <QString>

namespace vermilion {

// The seal font shipped in the program's resources has two faces, Regular
// and Bold. Each face is registered with the process's font database,
// privately and straight from the resource data (no copy of it is made), the
// first time it is asked for; later calls return the same answer without
// registering again. They are safe to call from any thread.

// Registers one face (Bold or Regular) and gives the seal font's family name:
// empty when the face is missing or was rejected. A text drawn in the seal
// font needs the face of its own weight registered before its font is
// matched, or the font database would thicken or thin the other face.
QString LoadSealFontFace(bool bold);

// Registers both faces and gives the family name (empty when neither face
// could be had): for fonts of any weight, such as the interface's fallback.
QString LoadSealFontFamily();

// The seal font's family name, for comparing names: the family of a face
// registered already, else of the Regular face, registered for this.
QString SealFontFamilyName();

// How many times the data of one face was registered at most (0 or 1); for
// tests.
int SealFontLoadCount();

} // namespace vermilion
