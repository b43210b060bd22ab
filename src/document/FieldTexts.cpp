/*
 * Looks up interface-language texts for field labels and option names, formats colours, and
 * matches typed text back to an option's index.
 */
#include "FieldTexts.h"

#include <QCoreApplication>

namespace vermilion {

namespace {

QString Translated(const char* context, std::u16string_view source)
{
    if (source.empty())
        return {};
    // translate takes its source as UTF-8, so the UTF-16 table text is converted first.
    const QByteArray key = QString::fromUtf16(source.data(), qsizetype(source.size())).toUtf8();
    return QCoreApplication::translate(context, key.constData());
}

} // namespace

QString ShownFieldText(std::u16string_view source)
{
    return Translated("Field", source);
}

QString ShownOptionText(std::u16string_view source)
{
    return Translated("Option", source);
}

QString HexText(SealColor color)
{
    // Each channel gives two lowercase hex digits: red 200, green 0, blue 0 gives "c80000".
    return QString::asprintf("%02x%02x%02x", unsigned(SealColorRed(color)), unsigned(SealColorGreen(color)),
                             unsigned(SealColorBlue(color)));
}

std::int32_t FindOption(std::span<const std::u16string_view> options, const QString& typed)
{
    const QString text = typed.trimmed();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const QString source = QString::fromUtf16(options[i].data(), qsizetype(options[i].size()));
        // The source text must match exactly, while the translated one may match in any case; the
        // first matching option wins.
        if (text == source || text.compare(ShownOptionText(options[i]), Qt::CaseInsensitive) == 0)
            return std::int32_t(i);
    }
    return -1;
}

} // namespace vermilion
