/*
 * Turns a template record and its extension into an indented JSON object by walking every field
 * group. A group with no name puts its fields at the top level, a single-item group becomes one
 * object, and a group with several items becomes an array of objects, one per item. Millimetre
 * fields are left out, and a rounded physical size is added last.
 */
#include "RecordJson.h"

#include "DesignFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cmath>

namespace vermilion {

namespace {

QString Hex(SealColor color)
{
    // Pads to eight hex digits but never cuts, so 0x1234 gives "0x00001234".
    return QStringLiteral("0x") + QString::number(color, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

template <std::size_t N>
QString Text(const char16_t (&field)[N])
{
    // Stops at the first null or at the buffer's end, so a full buffer with no terminator still
    // reads all N characters.
    std::size_t length = 0;
    while (length < N && field[length] != u'\0')
        ++length;
    return Text(std::u16string_view(field, length));
}

// One field of one item as the JSON view gives it.
QJsonValue FieldJson(const DesignField& field, const SealDesign& design, std::size_t item)
{
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::Option:
        return field.intValue(design, item);
    case FieldType::Colour:
        return Hex(SealColor(field.intValue(design, item)));
    case FieldType::Switch:
        // Only the value 1 reads as true; 0, 2 or -1 give false.
        return field.intValue(design, item) == 1;
    case FieldType::Text:
    case FieldType::Path:
        return Text(field.textValue(design, item));
    case FieldType::Font: {
        const SealFont font = field.fontValue(design, item);
        return QJsonObject{{"faceName", Text(font.faceName)}, {"bold", font.bold}, {"italic", font.italic},
                           {"underline", font.underline}};
    }
    case FieldType::Millimetre:
        break;
    }
    // Millimetre fields land here as a null value, but AddFields never asks for them.
    return {};
}

// Every field of one item that the JSON view shows, added to `object`.
void AddFields(QJsonObject& object, FieldGroup group, const SealDesign& design, std::size_t item)
{
    for (const DesignField& field : DesignFields(group))
        if (field.type != FieldType::Millimetre)
            object.insert(QLatin1String(field.name), FieldJson(field, design, item));
}

} // namespace

QByteArray RecordToJson(const SealTemplate& record, const SealExtension& extension)
{
    const SealDesign design{record, extension};
    QJsonObject root;
    for (FieldGroup group : FieldGroups) {
        const char* name = FieldGroupName(group);
        // A group with no name adds its fields to the root itself, as item 0.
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
    const PhysicalSize physical = DesignPhysicalSize(record, extension);
    // Rounded to three decimals, so 12.34567 mm becomes 12.346. A side counts as stored only when
    // the extension holds a nonzero micrometre value.
    root.insert("physicalSize", QJsonObject{{"widthMm", std::round(physical.widthMm * 1000) / 1000},
                                            {"heightMm", std::round(physical.heightMm * 1000) / 1000},
                                            {"widthStored", extension.physicalWidthUm != 0},
                                            {"heightStored", extension.physicalHeightUm != 0}});
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace vermilion
