/*
 * Formats and parses millimetre lengths using to_chars and from_chars, which ignore the locale; a
 * parsed value is converted and range-checked by MillimetresToUm.
 */
#include "Millimetres.h"

#include "SealExtension.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace vermilion {

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool EndsWithUnit(std::string_view text, std::string_view unit, bool anyCase)
{
    if (text.size() < unit.size())
        return false;
    const std::string_view end = text.substr(text.size() - unit.size());
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const auto a = static_cast<unsigned char>(end[i]);
        const auto b = static_cast<unsigned char>(unit[i]);
        if (anyCase ? std::tolower(a) != std::tolower(b) : a != b)
            return false;
    }
    return true;
}

} // namespace

std::string MillimetreText(double millimetres, int decimals)
{
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), millimetres,
                                            std::chars_format::fixed, decimals);
    // If formatting fails the result is an empty string, which the trimming overload passes
    // through unchanged.
    if (error != std::errc())
        return {};
    return std::string(buffer.data(), end);
}

std::string MillimetreText(double millimetres)
{
    std::string text = MillimetreText(millimetres, 3);
    // Zeros are trimmed only after a decimal point, so 26.6666 gives "26.667", 48.0 gives "48",
    // and "300" keeps its zeros.
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::int32_t ParseMillimetresToUm(std::string_view text)
{
    text = Trimmed(text);
    // The unit is removed before the second trim, so "41.5 mm" and "41.5MM" both give 41500.
    if (EndsWithUnit(text, "mm", true))
        text.remove_suffix(2);
    else if (EndsWithUnit(text, "毫米", false))
        text.remove_suffix(std::string_view("毫米").size());
    text = Trimmed(text);
    // from_chars accepts a leading minus but not a plus, so the plus is removed here; a negative
    // value later becomes 0 in MillimetresToUm.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text after the number, as in "41.5cm", gives 0. "inf" and "nan" parse, but MillimetresToUm
    // returns 0 for them.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return 0;
    return MillimetresToUm(value);
}

} // namespace vermilion
