#pragma once

#include "SealTemplate.h"

namespace vermilion {

// The face name that selects the seal font shipped inside the program.
inline constexpr char16_t SealFontFaceName[] = u"图章专用字体";

// Zero-fills the record, then sets the default design: a 300-pixel seal with
// two red rings, a company name on the top arc, a caption on the bottom arc
// and a solid star in the middle. version and magic stay empty.
void FillDefaultTemplate(SealTemplate& record);

} // namespace vermilion
