/*
 * Turns a dotted JSON-form path and a typed text into one edit of a SealDesign. Resolve maps the
 * path to an entry of the field table, its item and an optional sub-key. EditDesignField then
 * parses the text by the field's type and writes it through the field's setter. IsDesignFieldPath
 * uses the same resolution, so any path it accepts is one an edit can act on. Texts the helpers
 * cannot read become a typed DesignFailure.
 */
#include "FieldPath.h"

#include "DesignFields.h"
#include "FieldText.h"
#include "JsonFieldNames.h"
#include "Millimetres.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace vermilion {

namespace {

// A field named by a path: the field, its item, and for a font or the
// physical size the key within it.
struct FieldTarget {
    const DesignField* field = nullptr;
    std::size_t item = 0;
    // The second path part: a font member name, or a physical side key such as "widthMm"; empty
    // otherwise.
    QString subKey;
};

// Splits the path on dots. A head naming a group selects that group and is dropped. A group of
// several items must be indexed, a single item must not be, and the index must be below the item
// count, or the path is refused. Without a named group, the key is sought only among groups that
// have no name. For example, "texts[1].font.bold" gives the font field of item 1 with sub-key
// "bold", when texts names a group of at least two items.
std::optional<FieldTarget> Resolve(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('.'));
    std::optional<FieldGroup> group;
    std::size_t item = 0;
    // The index takes one to three digits. A longer index leaves the brackets in the head, so it
    // is not split off as a group name.
    static const QRegularExpression indexed(QStringLiteral("^([A-Za-z]+)\\[(\\d{1,3})\\]$"));
    const QRegularExpressionMatch match = indexed.match(parts.first());
    const QString head = match.hasMatch() ? match.captured(1) : parts.first();
    for (FieldGroup candidate : FieldGroups) {
        const char* name = FieldGroupName(candidate);
        if (!name || head != QLatin1String(name))
            continue;
        const std::size_t items = FieldGroupItems(candidate);
        // A bare name for a group of several items, or an index on a group of one item, refuses
        // the path.
        if (match.hasMatch() != (items > 1))
            return std::nullopt;
        item = match.hasMatch() ? match.captured(2).toULong() : 0;
        if (item >= items)
            return std::nullopt;
        group = candidate;
        parts.removeFirst();
    }
    // After the group, one key or a key and a sub-key must remain; "a.b.c" under no named group is
    // refused.
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    const QString key = parts.first();
    const QString subKey = parts.size() == 2 ? parts.last() : QString();
    for (FieldGroup candidate : FieldGroups) {
        if (group ? candidate != *group : FieldGroupName(candidate) != nullptr)
            continue;
        for (const DesignField& field : DesignFields(candidate)) {
            // Physical sides are reached only as "physicalSize.<side>Mm" or
            // "physicalSize.<side>Stored", never by a key of their own.
            if (IsPhysicalSide(field)) {
                const QString side = PhysicalSideName(field);
                if (key == PhysicalSizeKey && (subKey == side + QLatin1String("Mm") || subKey == side + QLatin1String("Stored")))
                    return FieldTarget{&field, item, subKey};
                continue;
            }
            if (JsonFieldKey(field) != key)
                continue;
            if (field.type == FieldType::Font) {
                static const QStringList fontKeys{QStringLiteral("faceName"), QStringLiteral("bold"),
                                                  QStringLiteral("italic"), QStringLiteral("underline")};
                // A font needs one of its four member names; a bare font key is refused. Other
                // fields take no sub-key.
                if (!fontKeys.contains(subKey))
                    return std::nullopt;
            } else if (!subKey.isEmpty()) {
                return std::nullopt;
            }
            return FieldTarget{&field, item, subKey};
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> Integer(const QString& text)
{
    bool ok = false;
    // Surrounding blanks are allowed. Text with other characters, or beyond the int range, fails
    // toInt and gives nothing.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

// true/false, 1/0, or one of the field's two option texts (否/是, 关闭/开启).
std::optional<std::int32_t> Switch(const QString& text, std::span<const std::u16string_view> options)
{
    const QString value = text.trimmed();
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1"))
        return 1;
    if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || value == QLatin1String("0"))
        return 0;
    // Only the first two option texts count, checked after the English forms: the first gives 0,
    // the second gives 1.
    for (std::size_t i = 0; i < options.size() && i < 2; ++i)
        if (value == QString::fromUtf16(options[i].data(), qsizetype(options[i].size())))
            return std::int32_t(i);
    return std::nullopt;
}

// A colour as the JSON form writes it ("#RRGGBB", "none", or the stored
// "0x00BBGGRR"), blanks around it allowed.
std::optional<std::uint32_t> Colour(const QString& text)
{
    return ParseColourText(text.trimmed());
}

std::u16string Std(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

} // namespace

bool IsDesignFieldPath(const QString& path)
{
    return Resolve(path).has_value();
}

DesignFailure EditDesignField(SealDesign& design, const QString& path, const QString& text)
{
    const std::optional<FieldTarget> target = Resolve(path);
    // The path is checked before the text, so an unknown path fails even when the text is empty.
    if (!target)
        return DesignFailure::At(DesignFailureCode::UnknownKey, path);
    if (text.isEmpty())
        return {};
    const DesignField& field = *target->field;
    const std::size_t item = target->item;
    auto invalid = [&](DesignFailureCode code) { return DesignFailure::Typed(code, path, text); };
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::Option: {
        const std::optional<std::int32_t> number = Integer(text);
        if (!number)
            return invalid(DesignFailureCode::NotAnInteger);
        field.set(design, item, *number);
        return {};
    }
    case FieldType::Switch: {
        const std::optional<std::int32_t> on = Switch(text, field.options);
        if (!on)
            return invalid(DesignFailureCode::NotASwitch);
        field.set(design, item, *on);
        return {};
    }
    case FieldType::Colour: {
        const std::optional<std::uint32_t> colour = Colour(text);
        if (!colour)
            return invalid(DesignFailureCode::NotAColour);
        field.set(design, item, std::int32_t(*colour));
        return {};
    }
    case FieldType::Text:
    case FieldType::Path:
        field.set(design, item, Std(text));
        return {};
    case FieldType::Font: {
        // The current font is read and only the named member changed, so writing it back keeps the
        // other members.
        SealFont font = field.fontValue(design, item);
        if (target->subKey == QLatin1String("faceName")) {
            SetFieldText(font.faceName, Std(text));
        } else {
            // Font flags take only true/false or 1/0, because no option texts are passed.
            const std::optional<std::int32_t> on = Switch(text, {});
            if (!on)
                return invalid(DesignFailureCode::NotASwitch);
            (target->subKey == QLatin1String("bold") ? font.bold
             : target->subKey == QLatin1String("italic") ? font.italic
                                                         : font.underline) = *on;
        }
        field.set(design, item, font);
        return {};
    }
    case FieldType::Millimetre: {
        // A "Stored" sub-key is a switch, not a length. Off clears the stored size to 0. On with
        // nothing stored stores the size that applies now. On with a size already stored leaves it
        // alone.
        if (target->subKey.endsWith(QLatin1String("Stored"))) {
            const std::optional<std::int32_t> on = Switch(text, {});
            if (!on)
                return invalid(DesignFailureCode::NotASwitch);
            if (*on == 0) {
                field.set(design, item, std::int32_t(0));
            } else if (field.intValue(design, item) == 0) {
                // Stored as the size that applies now.
                const PhysicalSize applied = DesignPhysicalSize(design.record, design.extension);
                // The side comes from the sub-key's start: "heightStored" stores the applied
                // height, and any other the width.
                const bool height = target->subKey.startsWith(QLatin1String("height"));
                field.set(design, item, MillimetresToUm(height ? applied.heightMm : applied.widthMm));
            }
            return {};
        }
        const std::int32_t um = ParseMillimetresToUm(text.toStdString());
        // A parsed result of 0 is refused as not millimetres, so a zero length cannot be set
        // through this path.
        if (um == 0)
            return invalid(DesignFailureCode::NotMillimetres);
        field.set(design, item, um);
        return {};
    }
    }
    return {};
}

} // namespace vermilion
