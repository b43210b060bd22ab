#pragma once

#include "SealTemplate.h"

#include <array>
#include <optional>

namespace vermilion {

// The built-in templates in the order the template pane shows them.
inline constexpr std::array<int, 5> BuiltinTemplateIds = {323, 324, 325, 326, 330};

// A built-in template by its identifier (323, 324, 325, 326, 330), read from
// the program's resources; nothing for another identifier or a resource
// shorter than a record.
std::optional<SealTemplate> LoadBuiltinTemplate(int id);

} // namespace vermilion
