#pragma once

#include <cstddef>
#include <string_view>

namespace vermilion {

// The text held by a fixed UTF-16 field: up to its first terminator, or the
// whole array when it holds none. Never reads past the array.
template <std::size_t N>
std::u16string_view FieldText(const char16_t (&field)[N])
{
    std::size_t length = 0;
    while (length < N && field[length] != u'\0')
        ++length;
    return std::u16string_view(field, length);
}

// Stores text in a fixed UTF-16 field: cut to N - 1 units, terminated, and
// zero after the terminator.
template <std::size_t N>
void SetFieldText(char16_t (&field)[N], std::u16string_view text)
{
    const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::size_t i = 0;
    for (; i < length; ++i)
        field[i] = text[i];
    for (; i < N; ++i)
        field[i] = u'\0';
}

// Stores text in a fixed UTF-16 field as it is: all N units when it has N
// (then without a terminator, as a record may hold it), else terminated;
// zero after the terminator. Longer text is cut to N units.
template <std::size_t N>
void StoreWholeFieldText(char16_t (&field)[N], std::u16string_view text)
{
    const std::size_t length = text.size() < N ? text.size() : N;
    std::size_t i = 0;
    for (; i < length; ++i)
        field[i] = text[i];
    for (; i < N; ++i)
        field[i] = u'\0';
}

} // namespace vermilion
