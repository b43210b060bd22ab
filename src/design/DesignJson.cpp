/*
 * Converts a SealDesign to and from JSON, using the field tables (DesignFields) as the only list
 * of keys. Writing walks every FieldGroup. An unnamed group's fields sit at the root, a one-item
 * group becomes an object and a many-item group becomes an array. The physical-size sides are
 * gathered into one object, and unknown extension bytes are kept as base64. Reading checks the
 * size, parses, refuses duplicate keys, then lets a Reader overwrite a copy of a base design key
 * by key through each field's own store. The first error stops the read and records its key path
 * and code.
 */
#include "DesignJson.h"

#include "DesignFields.h"
#include "ExtensionBlock.h"
#include "FieldText.h"
#include "JsonFieldNames.h"
#include "JsonStream.h"
#include "SealDefaults.h"
#include "TemplateHeader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>

namespace vermilion {

namespace {

// Copies UTF-16 units one for one between QString and std::u16string; no conversion or checking
// happens here.
QString Utf16(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

std::u16string Std(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A switch: true or false when 0 or 1, else the number as it is stored.
QJsonValue SwitchJson(std::int32_t value)
{
    if (value == 0 || value == 1)
        return value == 1;
    return value;
}

// Millimetre fields are stored in micrometres and shown in millimetres, so 42500 is written as
// 42.5. Colours go through ColourText, and a font becomes an object of its face name and three
// switches.
QJsonValue FieldJson(const DesignField& field, const SealDesign& design, std::size_t item)
{
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::Option:
        return field.intValue(design, item);
    case FieldType::Colour:
        return ColourText(std::uint32_t(field.intValue(design, item)));
    case FieldType::Switch:
        return SwitchJson(field.intValue(design, item));
    case FieldType::Text:
    case FieldType::Path:
        return Utf16(field.textValue(design, item));
    case FieldType::Font: {
        const SealFont font = field.fontValue(design, item);
        return QJsonObject{{"faceName", Utf16(FieldText(font.faceName))},
                           {"bold", SwitchJson(font.bold)},
                           {"italic", SwitchJson(font.italic)},
                           {"underline", SwitchJson(font.underline)}};
    }
    case FieldType::Millimetre:
        return field.intValue(design, item) / 1000.0;
    }
    // A type the switch does not list is written as JSON null.
    return {};
}

// Rounds to whole micrometres, so for example 41.99987 becomes 42.0.
double ThreeDecimals(double millimetres)
{
    return std::round(millimetres * 1000) / 1000;
}

void AddFields(QJsonObject& object, FieldGroup group, const SealDesign& design, std::size_t item)
{
    QJsonObject physical;
    // The applied size is what the seal is drawn at; it is shown for any side that is not stored.
    const PhysicalSize applied = DesignPhysicalSize(design.record, design.extension);
    for (const DesignField& field : DesignFields(group)) {
        if (!IsPhysicalSide(field)) {
            object.insert(JsonFieldKey(field), FieldJson(field, design, item));
            continue;
        }
        const QString side = PhysicalSideName(field);
        // A side outside the bounds counts as not set, as in a template file.
        const std::int32_t raw = field.intValue(design, item);
        // A stored side outside MinPhysicalUm to MaxPhysicalUm is written as not set (0), as a
        // template file would treat it.
        const std::int32_t stored = raw >= MinPhysicalUm && raw <= MaxPhysicalUm ? raw : 0;
        const double shown = side == QLatin1String("height") ? applied.heightMm : applied.widthMm;
        // For example, a stored width of 50000 µm gives widthMm 50.0 with widthStored true. A
        // width of 0 gives the applied width, rounded, with widthStored false.
        physical.insert(side + QLatin1String("Mm"), stored != 0 ? stored / 1000.0 : ThreeDecimals(shown));
        physical.insert(side + QLatin1String("Stored"), stored != 0);
    }
    // Groups with no physical side add no physical-size key.
    if (!physical.isEmpty())
        object.insert(PhysicalSizeKey, physical);
}

// The entries of unknown tags as the extension block holds them: each whole.
bool AreWholeEntries(const QByteArray& bytes)
{
    if (std::size_t(bytes.size()) > MaxExtensionPayload)
        return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    std::size_t at = 0;
    const std::size_t size = std::size_t(bytes.size());
    while (at < size) {
        if (size - at < 8)
            return false;
        const std::uint32_t length = std::uint32_t(data[at + 4]) | std::uint32_t(data[at + 5]) << 8
            | std::uint32_t(data[at + 6]) << 16 | std::uint32_t(data[at + 7]) << 24;
        // The length is compared with what remains, rather than adding to `at` first, so a huge
        // length cannot wrap the sum.
        if (length > size - at - 8)
            return false;
        at += 8 + length;
    }
    return true;
}

// A block of another format version: its magic, within the size a reader takes.
bool IsForeignBlock(const QByteArray& bytes)
{
    return std::size_t(bytes.size()) >= ExtensionHeaderSize
        && std::size_t(bytes.size()) <= ExtensionHeaderSize + MaxExtensionPayload
        && std::memcmp(bytes.constData(), ExtensionMagic, sizeof ExtensionMagic) == 0;
}

// Reads a JSON object into a copy of the base design. Each key's value is checked and stored
// through its field, and the first failure sets m_error and ends the read. read gives back either
// the whole design or the error, never both.
class Reader {
public:
    explicit Reader(const SealDesign& base)
        : m_design(base)
    {
    }

    DesignJsonResult read(const QJsonObject& root)
    {
        if (!readRoot(root))
            return {std::nullopt, m_error};
        return {m_design, {}};
    }

private:
    bool fail(const QString& path, DesignFailureCode code)
    {
        m_error = DesignFailure::At(code, path);
        return false;
    }

    bool readRoot(const QJsonObject& root)
    {
        // Keys are tried in this order: the unknown-extension key, the schema key (its type is
        // checked and its text ignored), a named group, then the fields of the unnamed groups,
        // which live at the root.
        for (auto it = root.begin(); it != root.end(); ++it) {
            const QString key = it.key();
            if (key == UnknownExtensionKey) {
                if (!readUnknownExtension(it.value(), key))
                    return false;
                continue;
            }
            if (key == SchemaKey) {
                if (!it.value().isString())
                    return fail(key, DesignFailureCode::ExpectedString);
                continue;
            }
            bool grouped = false;
            // Every named group matching the key is read.
            for (FieldGroup group : FieldGroups) {
                const char* name = FieldGroupName(group);
                if (!name || key != QLatin1String(name))
                    continue;
                grouped = true;
                if (!readGroup(group, it.value(), key))
                    return false;
            }
            if (grouped)
                continue;
            bool known = false;
            // Only unnamed groups are asked here; the first that knows the key ends the search,
            // and a key none knows is refused.
            for (FieldGroup group : FieldGroups) {
                if (FieldGroupName(group) != nullptr)
                    continue;
                if (!readKey(group, 0, key, it.value(), key, known))
                    return false;
                if (known)
                    break;
            }
            if (!known)
                return fail(key, DesignFailureCode::UnknownKey);
        }
        return true;
    }

    bool readGroup(FieldGroup group, const QJsonValue& value, const QString& path)
    {
        // A one-item group takes an object. Any other group takes an array of at most `items`
        // objects, and items left out keep the base's values. For example, with 4 items, an array
        // of 5 fails with TooManyItems carrying 4. A bad second element is reported at "name[1]".
        const std::size_t items = FieldGroupItems(group);
        if (items == 1) {
            if (!value.isObject())
                return fail(path, DesignFailureCode::ExpectedObject);
            return readItem(group, 0, value.toObject(), path);
        }
        if (!value.isArray())
            return fail(path, DesignFailureCode::ExpectedArray);
        const QJsonArray array = value.toArray();
        if (std::size_t(array.size()) > items) {
            m_error = DesignFailure::At(DesignFailureCode::TooManyItems, path, std::int64_t(items));
            return false;
        }
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString itemPath = path + QStringLiteral("[%1]").arg(i);
            if (!array.at(i).isObject())
                return fail(itemPath, DesignFailureCode::ExpectedObject);
            if (!readItem(group, std::size_t(i), array.at(i).toObject(), itemPath))
                return false;
        }
        return true;
    }

    bool readItem(FieldGroup group, std::size_t item, const QJsonObject& object, const QString& path)
    {
        // Every key of an item must name a field of the group, else the read fails at "path.key".
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString keyPath = path + QLatin1Char('.') + it.key();
            bool known = false;
            if (!readKey(group, item, it.key(), it.value(), keyPath, known))
                return false;
            if (!known)
                return fail(keyPath, DesignFailureCode::UnknownKey);
        }
        return true;
    }

    // Reads `key` when it names a field of the group; `known` says whether it does.
    bool readKey(FieldGroup group, std::size_t item, const QString& key, const QJsonValue& value, const QString& path,
                 bool& known)
    {
        // The physical-size key is known only in a group that has physical sides. Those sides are
        // never matched by their own field keys, only through that object.
        known = false;
        if (key == PhysicalSizeKey) {
            bool any = false;
            for (const DesignField& field : DesignFields(group))
                any = any || IsPhysicalSide(field);
            if (!any)
                return true;
            known = true;
            return readPhysical(group, item, value, path);
        }
        for (const DesignField& field : DesignFields(group)) {
            if (IsPhysicalSide(field) || JsonFieldKey(field) != key)
                continue;
            known = true;
            return readField(field, item, value, path);
        }
        return true;
    }

    // Only JSON numbers that are whole and fit in 32 bits pass. For example, 3.0 gives 3, while
    // 3.5, 3e10 and true all fail with ExpectedInteger.
    std::optional<std::int32_t> integer(const QJsonValue& value, const QString& path)
    {
        const double number = value.toDouble();
        if (!value.isDouble() || !std::isfinite(number) || number != std::trunc(number)
            || number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
            fail(path, DesignFailureCode::ExpectedInteger);
            return std::nullopt;
        }
        return std::int32_t(number);
    }

    // true and false read as 1 and 0, and any other number goes through integer, matching how
    // SwitchJson writes.
    std::optional<std::int32_t> switchValue(const QJsonValue& value, const QString& path)
    {
        if (value.isBool())
            return value.toBool() ? 1 : 0;
        if (!value.isDouble()) {
            fail(path, DesignFailureCode::ExpectedSwitch);
            return std::nullopt;
        }
        return integer(value, path);
    }

    std::optional<QString> text(const QJsonValue& value, const QString& path)
    {
        if (!value.isString()) {
            fail(path, DesignFailureCode::ExpectedString);
            return std::nullopt;
        }
        return value.toString();
    }

    // Stores the value as it is; a value the field cannot hold (too long, a
    // zero character, out of the field's range) is an error.
    bool store(const DesignField& field, std::size_t item, const FieldValue& value, const QString& path)
    {
        field.store(m_design, item, value);
        const FieldValue kept = field.get(m_design, item);
        const bool same = std::holds_alternative<std::int32_t>(value)
            ? std::get_if<std::int32_t>(&kept) && *std::get_if<std::int32_t>(&kept) == std::get<std::int32_t>(value)
            : std::get_if<std::u16string>(&kept) && *std::get_if<std::u16string>(&kept) == std::get<std::u16string>(value);
        if (!same)
            return fail(path, DesignFailureCode::OutOfFieldRange);
        return true;
    }

    bool readField(const DesignField& field, std::size_t item, const QJsonValue& value, const QString& path)
    {
        switch (field.type) {
        case FieldType::Integer:
        case FieldType::Option: {
            const std::optional<std::int32_t> number = integer(value, path);
            return number && store(field, item, *number, path);
        }
        case FieldType::Switch: {
            const std::optional<std::int32_t> number = switchValue(value, path);
            return number && store(field, item, *number, path);
        }
        case FieldType::Colour: {
            // Only a string ParseColourText accepts is a colour; a number or bad text fails with
            // ExpectedColour.
            const std::optional<std::uint32_t> colour
                = value.isString() ? ParseColourText(value.toString()) : std::nullopt;
            if (!colour)
                return fail(path, DesignFailureCode::ExpectedColour);
            return store(field, item, std::int32_t(*colour), path);
        }
        case FieldType::Text:
        case FieldType::Path: {
            const std::optional<QString> string = text(value, path);
            return string && store(field, item, Std(*string), path);
        }
        case FieldType::Font:
            return readFont(field, item, value, path);
        case FieldType::Millimetre: {
            const std::optional<std::int32_t> um = micrometres(value, path);
            return um && store(field, item, *um, path);
        }
        }
        // Reached only for a type the switch does not list.
        return fail(path, DesignFailureCode::UnknownKey);
    }

    std::optional<std::int32_t> micrometres(const QJsonValue& value, const QString& path)
    {
        if (!value.isDouble()) {
            fail(path, DesignFailureCode::ExpectedMillimetres);
            return std::nullopt;
        }
        // 0: not set; else what --size-mm and the grid take, no more.
        const std::int32_t um = MillimetresToUm(value.toDouble());
        if (um == 0 && value.toDouble() != 0) {
            fail(path, DesignFailureCode::MillimetresOutOfRange);
            return std::nullopt;
        }
        return um;
    }

    bool readFont(const DesignField& field, std::size_t item, const QJsonValue& value, const QString& path)
    {
        if (!value.isObject())
            return fail(path, DesignFailureCode::ExpectedObject);
        // The font starts from the field's current font, so members the object leaves out keep the
        // base's values. It is stored only once every key has been read.
        SealFont font = field.fontValue(m_design, item);
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString keyPath = path + QLatin1Char('.') + it.key();
            if (it.key() == QLatin1String("faceName")) {
                const std::optional<QString> name = text(it.value(), keyPath);
                if (!name)
                    return false;
                const std::u16string units = Std(*name);
                // The face name is stored whole or not at all and then compared, so a name the
                // field cannot hold fails rather than being cut.
                StoreWholeFieldText(font.faceName, units);
                if (FieldText(font.faceName) != units)
                    return fail(keyPath,
                                DesignFailureCode::OutOfFieldRange);
                continue;
            }
            // Maps the key to one of the font's three switch members; any other key is refused.
            std::int32_t SealFont::*member = it.key() == QLatin1String("bold") ? &SealFont::bold
                : it.key() == QLatin1String("italic")                          ? &SealFont::italic
                : it.key() == QLatin1String("underline")                       ? &SealFont::underline
                                                                                : nullptr;
            if (!member)
                return fail(keyPath, DesignFailureCode::UnknownKey);
            const std::optional<std::int32_t> number = switchValue(it.value(), keyPath);
            if (!number)
                return false;
            font.*member = *number;
        }
        field.store(m_design, item, font);
        return true;
    }

    // Each side has an Mm and a Stored key. If Stored is false, 0 is stored and any Mm only shows
    // the drawn size. A given Mm must convert to a nonzero size and is stored. Stored true without
    // an Mm fails, and neither key leaves the base's value. Other keys are checked after all
    // sides.
    bool readPhysical(FieldGroup group, std::size_t item, const QJsonValue& value, const QString& path)
    {
        if (!value.isObject())
            return fail(path, DesignFailureCode::ExpectedObject);
        const QJsonObject object = value.toObject();
        QStringList known;
        for (const DesignField& field : DesignFields(group)) {
            if (!IsPhysicalSide(field))
                continue;
            const QString side = PhysicalSideName(field);
            const QString mmKey = side + QLatin1String("Mm");
            const QString storedKey = side + QLatin1String("Stored");
            known << mmKey << storedKey;
            const QJsonValue mm = object.value(mmKey);
            const QJsonValue stored = object.value(storedKey);
            if (!stored.isUndefined() && !stored.isBool())
                return fail(path + QLatin1Char('.') + storedKey, DesignFailureCode::ExpectedTrueOrFalse);
            std::optional<std::int32_t> um;
            if (!mm.isUndefined()) {
                // What --size-mm and the grid take, no more.
                if (!mm.isDouble())
                    return fail(path + QLatin1Char('.') + mmKey, DesignFailureCode::ExpectedMillimetres);
                um = MillimetresToUm(mm.toDouble());
                // (Not stored, it only shows the size the pixels give.)
                if (*um == 0 && !(stored.isBool() && !stored.toBool()))
                    return fail(path + QLatin1Char('.') + mmKey, DesignFailureCode::MillimetresOutOfRange);
            }
            if (stored.isBool() && !stored.toBool())
                field.store(m_design, item, std::int32_t(0));
            else if (um)
                field.store(m_design, item, *um);
            else if (stored.isBool())
                return fail(path + QLatin1Char('.') + mmKey, DesignFailureCode::ExpectedMillimetres);
        }
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!known.contains(it.key()))
                return fail(path + QLatin1Char('.') + it.key(), DesignFailureCode::UnknownKey);
        return true;
    }

    // Only "entries" and "block" are allowed, each a strict base64 string. The decoded entries
    // must be whole entries and the block a foreign block. Each one replaces the base's bytes.
    bool readUnknownExtension(const QJsonValue& value, const QString& path)
    {
        if (!value.isObject())
            return fail(path, DesignFailureCode::ExpectedObject);
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString keyPath = path + QLatin1Char('.') + it.key();
            const bool entries = it.key() == QLatin1String("entries");
            if (!entries && it.key() != QLatin1String("block"))
                return fail(keyPath, DesignFailureCode::UnknownKey);
            const auto decoded = QByteArray::fromBase64Encoding(it.value().toString().toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (!it.value().isString() || !decoded)
                return fail(keyPath, DesignFailureCode::ExpectedBase64);
            if (entries ? !AreWholeEntries(*decoded) : !IsForeignBlock(*decoded))
                return fail(keyPath, DesignFailureCode::NotExtensionData);
            std::vector<std::uint8_t>& target = entries ? m_design.extension.unknownEntries : m_design.extension.foreignBlock;
            target.assign((*decoded).begin(), (*decoded).end());
        }
        return true;
    }

    // A copy of the base, overwritten key by key; it is returned only if the whole object reads.
    SealDesign m_design;
    // Set by fail; only the failure that stopped the read is kept.
    DesignFailure m_error;
};

} // namespace

// A physical side is a Millimetre field of the Seal group whose name starts with "physical" and
// ends with "Um".
bool IsPhysicalSide(const DesignField& field)
{
    const std::string_view name = field.name;
    return field.group == FieldGroup::Seal && field.type == FieldType::Millimetre && name.starts_with("physical")
        && EndsWith(name, "Um");
}

QString PhysicalSideName(const DesignField& field)
{
    const std::string_view name = field.name;
    // Drops the 8 letters of "physical" and the 2 of "Um", then lowers the first letter, so
    // "physicalHeightUm" gives "height". AddFields and readPhysical build the "heightMm" and
    // "heightStored" keys from this.
    QString side = QString::fromLatin1(name.substr(8, name.size() - 10));
    if (!side.isEmpty())
        side[0] = side[0].toLower();
    return side;
}

QString JsonFieldKey(const DesignField& field)
{
    const std::string_view name = field.name;
    // A millimetre field named in micrometres gets its "Um" swapped for "Mm", so xUm becomes xMm.
    // Other names are used unchanged.
    if (field.type == FieldType::Millimetre && EndsWith(name, "Um"))
        return QString::fromLatin1(name.substr(0, name.size() - 2)) + QLatin1String("Mm");
    return QString::fromLatin1(name);
}

// Transparent is written as "none". Any other value with a nonzero top byte is written raw as "0x"
// and 8 hex digits, and the rest as "#RRGGBB" from the channel accessors. For example, red 255,
// green 0 and blue 16 give "#FF0010".
QString ColourText(std::uint32_t colour)
{
    if (colour == ColorTransparent)
        return QStringLiteral("none");
    // A top byte that carries nothing is kept as it was read.
    if (colour >> 24)
        return QStringLiteral("0x") + QString::number(colour, 16).toUpper().rightJustified(8, QLatin1Char('0'));
    const std::uint32_t rgb = (SealColorRed(colour) << 16) | (SealColorGreen(colour) << 8) | SealColorBlue(colour);
    return QLatin1Char('#') + QString::number(rgb, 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

// Accepts "none" in any case, "#RRGGBB" built with MakeSealColor, or "0x" followed by 1 to 8 hex
// digits taken as the raw value. Anything else gives nothing, which readField reports as
// ExpectedColour.
std::optional<std::uint32_t> ParseColourText(const QString& text)
{
    static const QRegularExpression web(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
    static const QRegularExpression stored(QStringLiteral("^0[xX][0-9A-Fa-f]{1,8}$"));
    if (text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return ColorTransparent;
    if (const QRegularExpressionMatch match = web.match(text); match.hasMatch()) {
        const std::uint32_t rgb = match.captured(1).toUInt(nullptr, 16);
        return MakeSealColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
    }
    if (stored.match(text).hasMatch())
        return std::uint32_t(text.mid(2).toULong(nullptr, 16));
    return std::nullopt;
}

// Groups are written in FieldGroups order, with unnamed groups' fields placed straight into the
// root. The unknown-extension object is added only when there are bytes to keep.
QJsonObject DesignToJsonObject(const SealDesign& design)
{
    QJsonObject root;
    for (FieldGroup group : FieldGroups) {
        const char* name = FieldGroupName(group);
        if (!name) {
            AddFields(root, group, design, 0);
            continue;
        }
        const std::size_t items = FieldGroupItems(group);
        if (items == 1) {
            QJsonObject object;
            AddFields(object, group, design, 0);
            root.insert(QLatin1String(name), object);
            continue;
        }
        QJsonArray array;
        for (std::size_t i = 0; i < items; ++i) {
            QJsonObject object;
            AddFields(object, group, design, i);
            array.append(object);
        }
        root.insert(QLatin1String(name), array);
    }
    const SealExtension& extension = design.extension;
    if (!extension.unknownEntries.empty() || !extension.foreignBlock.empty()) {
        QJsonObject kept;
        auto base64 = [](const std::vector<std::uint8_t>& bytes) {
            return QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toBase64());
        };
        if (!extension.unknownEntries.empty())
            kept.insert("entries", base64(extension.unknownEntries));
        if (!extension.foreignBlock.empty())
            kept.insert("block", base64(extension.foreignBlock));
        root.insert(UnknownExtensionKey, kept);
    }
    return root;
}

QByteArray DesignToJson(const SealDesign& design)
{
    return QJsonDocument(DesignToJsonObject(design)).toJson(QJsonDocument::Indented);
}

// Only the template form carries the schema key; DesignToJson leaves it out. readRoot accepts
// either.
QByteArray DesignToJsonTemplate(const SealDesign& design)
{
    QJsonObject root = DesignToJsonObject(design);
    root.insert(SchemaKey, DesignSchemaUri());
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString DesignSchemaUri()
{
    return QStringLiteral(VERMILION_SCHEMA_URI);
}

DesignJsonResult DesignFromJsonObject(const QJsonObject& object, const SealDesign& base)
{
    return Reader(base).read(object);
}

// The checks run in this order: size, parse, top-level object, duplicate keys, then the Reader.
// The duplicate check has to scan the raw bytes.
DesignJsonResult DesignFromJson(const QByteArray& json, const SealDesign& base)
{
    if (json.size() > MaxDesignJsonBytes)
        return {std::nullopt, DesignFailure::At(DesignFailureCode::JsonTooLarge, QString(), MaxDesignJsonBytes)};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt, DesignFailure::Parsing(error.errorString(), error.offset)};
    if (!document.isObject())
        return {std::nullopt, DesignFailure::At(DesignFailureCode::JsonNotObject, QString())};
    // The document keeps only the last of a key given twice: refused, not guessed.
    if (const QString twice = FirstDuplicateJsonKey(json); !twice.isEmpty())
        return {std::nullopt, DesignFailure::At(DesignFailureCode::DuplicateKey, twice)};
    return DesignFromJsonObject(document.object(), base);
}

// Used as the base when reading a JSON template: omitted keys take the default template's values,
// and the record carries the template header.
SealDesign DefaultJsonBase()
{
    SealDesign design;
    FillDefaultTemplate(design.record);
    StampTemplateHeader(design.record);
    return design;
}

} // namespace vermilion
