/*
 * Builds the JSON Schema text for a design's JSON form by walking the field table group by group.
 * Each field's schema comes from its FieldType, its description from its label, description and
 * options, and the physical-size sides of a group are folded into one nested object. A group with
 * no name spreads its fields over the top level; a one-item group becomes an object, any other an
 * array capped at its item count. The "$schema" key and the unknown-extension block are added
 * last, and every object schema forbids keys it does not list.
 */
#include "DesignSchema.h"

#include "DesignFields.h"
#include "JsonFieldNames.h"
#include "SealExtension.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace vermilion {

namespace {

// A null pointer gives an empty string, so a field without a label or description adds nothing to
// its text.
QString Utf16(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

QJsonObject Integer()
{
    // The bounds are the whole 32-bit int range, -2147483648 to 2147483647.
    return QJsonObject{{"type", "integer"}, {"minimum", -2147483647.0 - 1}, {"maximum", 2147483647}};
}

// An integer held to [minimum, maximum] when drawn.
QJsonObject Integer(int minimum, int maximum)
{
    return QJsonObject{{"type", "integer"}, {"minimum", minimum}, {"maximum", maximum}};
}

// The range a field's value is drawn within, stated in the schema: the
// values of the aged look, the line pattern and the micro-text are held to
// their ranges when drawn. The record's own fields keep the whole int range
// that files written elsewhere may hold.
QJsonObject IntegerFor(const DesignField& field)
{
    // Only these three groups take their limit range; a field of any other group keeps the whole
    // int range even when it has a limit.
    const bool drawnWithin =
        field.group == FieldGroup::Aged || field.group == FieldGroup::Pattern || field.group == FieldGroup::MicroText;
    // A field of these groups with no limit range also falls back to the whole int range.
    if (const std::optional<LimitEnds> ends = LimitRange(field.limit); ends && drawnWithin)
        return Integer(ends->minimum, ends->maximum);
    return Integer();
}

// On or off: true/false, or the stored 0/1 (any other number reads as it
// is). Written as alternatives rather than a list of types, which strict
// validators (ajv's strict mode) refuse.
QJsonObject Switch()
{
    return QJsonObject{
        {"anyOf", QJsonArray{QJsonObject{{"type", "boolean"}}, QJsonObject{{"type", "integer"}}}}};
}

// What the grid calls the field, and what it is for.
QString Description(const DesignField& field)
{
    QString text = Utf16(field.label);
    const QString more = Utf16(field.description);
    // The description follows the label after a full-width colon only when it differs from it:
    // label "A" and description "B" give "A：B", an empty label gives "B" alone.
    if (!more.isEmpty() && more != text)
        text += (text.isEmpty() ? QString() : QStringLiteral("：")) + more;
    if (!field.options.empty()) {
        QStringList options;
        // Each option is listed as its index and its text, so options X and Y append "（0 X，1 Y）".
        for (std::size_t i = 0; i < field.options.size(); ++i)
            options << QStringLiteral("%1 %2").arg(i).arg(
                QString::fromUtf16(field.options[i].data(), qsizetype(field.options[i].size())));
        text += QStringLiteral("（") + options.join(QStringLiteral("，")) + QStringLiteral("）");
    }
    // A field not shown in the grid loses all of that text and gets a fixed note: reserved, not
    // shown in the property table, saved as it is.
    if (!field.isShown())
        text = QStringLiteral("保留：不在属性表中显示，原样保存");
    return text;
}

QJsonObject FieldSchema(const DesignField& field)
{
    QJsonObject schema;
    switch (field.type) {
    case FieldType::Integer:
        schema = IntegerFor(field);
        break;
    case FieldType::Option:
        // An option takes any int, not just the indices of its option list.
        schema = Integer();
        break;
    case FieldType::Colour:
        // "#RRGGBB"; "none" where nothing is painted; the stored form
        // "0x00BBGGRR" of earlier files.
        schema = QJsonObject{{"type", "string"}, {"pattern", "^(#[0-9A-Fa-f]{6}|[Nn][Oo][Nn][Ee]|0[xX][0-9A-Fa-f]{1,8})$"}};
        break;
    case FieldType::Switch:
        schema = Switch();
        break;
    case FieldType::Text:
    case FieldType::Path:
        schema = QJsonObject{{"type", "string"}};
        break;
    case FieldType::Font:
        schema = QJsonObject{{"type", "object"},
                             {"additionalProperties", false},
                             {"properties", QJsonObject{{"faceName", QJsonObject{{"type", "string"}}},
                                                        {"bold", Switch()},
                                                        {"italic", Switch()},
                                                        {"underline", Switch()}}}};
        break;
    case FieldType::Millimetre:
        // Millimetres take any JSON number, fractions included.
        schema = QJsonObject{{"type", "number"}};
        break;
    }
    const QString description = Description(field);
    if (!description.isEmpty())
        schema.insert("description", description);
    return schema;
}

QJsonObject ItemSchema(FieldGroup group)
{
    QJsonObject properties;
    QJsonObject physical;
    // Each physical side becomes two keys of the nested size object, "<side>Mm" (a number) and
    // "<side>Stored" (a boolean): side "width" gives "widthMm" and "widthStored".
    for (const DesignField& field : DesignFields(group)) {
        if (!IsPhysicalSide(field)) {
            properties.insert(JsonFieldKey(field), FieldSchema(field));
            continue;
        }
        const QString side = PhysicalSideName(field);
        QJsonObject mm{{"type", "number"}, {"description", Description(field) + QStringLiteral("；未存时为实际使用的尺寸")}};
        physical.insert(side + QLatin1String("Mm"), mm);
        physical.insert(side + QLatin1String("Stored"), QJsonObject{{"type", "boolean"}});
    }
    // The nested size object is added only to a group that has physical sides.
    if (!physical.isEmpty())
        properties.insert(PhysicalSizeKey,
                          QJsonObject{{"type", "object"}, {"additionalProperties", false}, {"properties", physical}});
    return QJsonObject{{"type", "object"}, {"additionalProperties", false}, {"properties", properties}};
}

} // namespace

QByteArray DesignJsonSchema()
{
    QJsonObject properties;
    for (FieldGroup group : FieldGroups) {
        const char* name = FieldGroupName(group);
        const QJsonObject item = ItemSchema(group);
        // A group with no name has its fields copied to the top level; a key already there is
        // replaced by the later one.
        if (!name) {
            const QJsonObject fields = item.value("properties").toObject();
            for (auto it = fields.begin(); it != fields.end(); ++it)
                properties.insert(it.key(), it.value());
            continue;
        }
        const std::size_t items = FieldGroupItems(group);
        // One item gives an object; more give an array of at most that many, so three text items
        // allow "texts" up to three long.
        if (items == 1)
            properties.insert(QLatin1String(name), item);
        else
            properties.insert(QLatin1String(name),
                              QJsonObject{{"type", "array"}, {"maxItems", qint64(items)}, {"items", item}});
    }
    // "$schema" is allowed so a template can name its schema; it is described as not used when
    // reading.
    properties.insert(SchemaKey, QJsonObject{{"type", "string"},
                                             {"description", "本模版所依的 JSON Schema 的 URI（读取时不用）"}});
    // Data from the extension block that this version does not know is kept as two Base64 strings,
    // "entries" and "block".
    properties.insert(UnknownExtensionKey,
                      QJsonObject{{"type", "object"},
                                  {"additionalProperties", false},
                                  {"description", "较新版本存入扩展块而本版本不认识的数据（Base64），原样保存"},
                                  {"properties", QJsonObject{{"entries", QJsonObject{{"type", "string"}}},
                                                             {"block", QJsonObject{{"type", "string"}}}}}});
    const QJsonObject schema{{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                             {"title", "Vermilion seal template"},
                             {"description", "印章设计的 JSON 模版；没有给出的值取默认图章的值"},
                             {"type", "object"},
                             {"additionalProperties", false},
                             {"properties", properties}};
    return QJsonDocument(schema).toJson(QJsonDocument::Indented);
}

} // namespace vermilion
