#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace vermilion {

// The replacement character: what a lone surrogate half of a text stands for.
inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// How many 16-bit units the character starting at `at` takes: 2 for a
// surrogate pair, else 1.
qsizetype SealCharacterUnits(QStringView text, qsizetype at);

// The characters a seal text draws, in order: a surrogate pair is one
// character, a lone half is the replacement character.
std::vector<char32_t> SealCharacters(QStringView text);

// The text with every lone surrogate half replaced by the replacement
// character; the length in 16-bit units stays the same.
QString WithLoneSurrogatesReplaced(QStringView text);

// One character as a string (one or two units).
QString SealCharacterString(char32_t character);

} // namespace vermilion
