/*
 * Splits seal text into Unicode characters: surrogate pairs are joined, and each lone surrogate
 * half becomes the replacement character. SealCharacterUnits sets the step that the other
 * functions walk by.
 */
#include "SealCharacters.h"

namespace vermilion {

qsizetype SealCharacterUnits(QStringView text, qsizetype at)
{
    // The bounds check comes first, so a high half in the last unit counts as lone. For "a"
    // followed by a high half, the result is 'a' and then the replacement character.
    if (at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate())
        return 2;
    return 1;
}

std::vector<char32_t> SealCharacters(QStringView text)
{
    std::vector<char32_t> characters;
    // The unit count is an upper bound, since each character takes one or two units.
    characters.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = SealCharacterUnits(text, i);
        if (units == 2)
            characters.push_back(QChar::surrogateToUcs4(text.at(i), text.at(i + 1)));
        else if (text.at(i).isSurrogate())
            characters.push_back(ReplacementCharacter);
        else
            characters.push_back(text.at(i).unicode());
        i += units;
    }
    return characters;
}

QString WithLoneSurrogatesReplaced(QStringView text)
{
    QString result = text.toString();
    for (qsizetype i = 0; i < result.size();) {
        const qsizetype units = SealCharacterUnits(result, i);
        // The replacement character fits in one unit, so replacing it in place keeps every index.
        if (units == 1 && result.at(i).isSurrogate())
            result[i] = QChar(char16_t(ReplacementCharacter));
        i += units;
    }
    return result;
}

QString SealCharacterString(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

} // namespace vermilion
