#pragma once

#include "DesignFields.h"

#include <QString>

namespace vermilion {

// How the JSON form names the fields of the table (see DesignJson.h).

// The seal's physical sides, given together as "physicalSize".
bool IsPhysicalSide(const DesignField& field);
// Such a side's name in "physicalSize": "width" for physicalWidthUm
// (then "widthMm" and "widthStored").
QString PhysicalSideName(const DesignField& field);
// Any other field's key: its name, and for a length kept in micrometres
// ("lineWidthUm") the name in millimetres ("lineWidthMm").
QString JsonFieldKey(const DesignField& field);

inline const QString PhysicalSizeKey = QStringLiteral("physicalSize");
inline const QString UnknownExtensionKey = QStringLiteral("unknownExtension");
// The key naming the schema a JSON template follows (its value is not read).
inline const QString SchemaKey = QStringLiteral("$schema");

// Colours as "0x00BBGGRR"; nothing for a text that is not "0x" and one to
// eight hex digits.
QString ColourText(std::uint32_t colour);
std::optional<std::uint32_t> ParseColourText(const QString& text);

} // namespace vermilion
