#pragma once

#include "SealTemplate.h"

namespace vermilion {

inline constexpr std::int32_t TemplateVersion = 1;
inline constexpr char16_t TemplateMagic[] = u"SealTemplate";

// Sets version 1 and the magic text (terminated, rest of the field zero).
void StampTemplateHeader(SealTemplate& record);

// True when version is exactly 1 and the magic, read up to its first
// terminator, is exactly "SealTemplate".
bool HasValidTemplateHeader(const SealTemplate& record);

} // namespace vermilion
