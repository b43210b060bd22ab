#pragma once

#include "RevisionChange.h"

#include <QString>

namespace vermilion {

// A change appended after a signature, in the interface's language:
// "revision 3 changes the content of page 1".
QString RevisionChangeText(const RevisionChange& change);

// What a certification (DocMDP permission 1, 2 or 3) allows, in words.
QString CertificationText(int permission);

} // namespace vermilion
