#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <QString>

#include <array>
#include <optional>

namespace vermilion {

// The built-in templates in the order the template pane shows them: the
// five first templates, then the standard seal kinds.
inline constexpr std::array<int, 10> BuiltinTemplateIds = {323, 324, 325, 326, 330, 401, 402, 403, 404, 405};
// How many of them the command-line renderer also takes by position (1 to 5).
inline constexpr int BuiltinPositionCount = 5;

// A built-in design: its record and what its file keeps beyond the record
// (physical size, ovals).
struct BuiltinDesign {
    SealTemplate record;
    SealExtension extension;
};

// A built-in template by its identifier, read from the program's resources;
// nothing for another identifier or a resource shorter than a record.
std::optional<SealTemplate> LoadBuiltinTemplate(int id);
// The same with the extension block that follows the record, if any.
std::optional<BuiltinDesign> LoadBuiltinDesign(int id);

// The name a built-in shows under its thumbnail and in the renderer's list:
// "模版1" to "模版5" for the first five, the seal kind for the others; empty
// for an unknown identifier.
QString BuiltinTemplateName(int id);

} // namespace vermilion
