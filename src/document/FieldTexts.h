#pragma once

#include "SealColor.h"

#include <QString>

#include <cstdint>
#include <span>
#include <string_view>

namespace vermilion {

// The texts of the field table (labels, descriptions) and of the options
// (SealEnums.h) in the interface's language. The tables hold the Chinese
// source texts, marked with UI_TEXT; the translation is looked up when a text
// is shown.
QString ShownFieldText(std::u16string_view source);
QString ShownOptionText(std::u16string_view source);

// The position of a typed option among the options: the text shown in the
// interface's language or the source text, either one; -1 when neither.
std::int32_t FindOption(std::span<const std::u16string_view> options, const QString& typed);

// A colour as the grid shows it: six hexadecimal digits, red first ("c80000").
QString HexText(SealColor color);

} // namespace vermilion
