#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vermilion {

// Physical lengths as people read and type them, the same in every program
// (the grid, the status bar, the undo steps' texts, documents and the
// headless tool). Independent of the locale: the decimal point is '.'.

// Millimetres with at most three decimals and no trailing zeros ("48",
// "41.5", "26.667").
std::string MillimetreText(double millimetres);
// Millimetres with exactly `decimals` decimals ("48.0").
std::string MillimetreText(double millimetres, int decimals);

// A typed length in millimetres: a number ('.' as the decimal point, blanks
// around it), optionally followed by "mm" (any case) or "毫米" (UTF-8). As
// whole micrometres, or 0 when the text is not a length that can be stored
// (see MillimetresToUm).
std::int32_t ParseMillimetresToUm(std::string_view text);

} // namespace vermilion
