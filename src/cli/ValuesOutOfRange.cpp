/*
 * Finds the integer values of the aged look, the line pattern and the micro-text that the drawing
 * would clamp, and turns each into a translated warning line. ValuesOutOfRange wraps the extension
 * in an otherwise default SealDesign so that the field table's accessors can read it. It skips
 * groups whose look is off and fields that have no limit range or are not integers. It reports a
 * field when LimitedValue changes its stored value. ValuesOutOfRangeNotes formats those findings
 * with the key, the value, the range and the drawn value.
 */
#include "ValuesOutOfRange.h"

#include "DesignFields.h"
#include "SealDesign.h"

#include <QCoreApplication>

namespace vermilion {

namespace {

// Any group other than these three counts as not drawn, so it is never reported.
bool IsDrawn(FieldGroup group, const SealExtension& extension)
{
    switch (group) {
    case FieldGroup::Aged:
        return extension.isAged();
    case FieldGroup::Pattern:
        return extension.hasPattern();
    case FieldGroup::MicroText:
        return extension.hasMicroText();
    default:
        return false;
    }
}

} // namespace

std::vector<ValueOutOfRange> ValuesOutOfRange(const SealExtension& extension)
{
    std::vector<ValueOutOfRange> found;
    // The field accessors take a whole design; only the extension is read here, and the record
    // stays default.
    SealDesign design;
    design.extension = extension;
    for (const FieldGroup group : {FieldGroup::Aged, FieldGroup::Pattern, FieldGroup::MicroText}) {
        if (!IsDrawn(group, extension))
            continue;
        for (const DesignField& field : DesignFields(group)) {
            const std::optional<LimitEnds> ends = LimitRange(field.limit);
            // A field without a limit range has nothing to clamp to, and only integer fields are
            // compared.
            if (!ends || field.type != FieldType::Integer)
                continue;
            // Item 0 is read for every field of these groups.
            const std::int32_t value = field.intValue(design, 0);
            const std::int32_t drawn = LimitedValue(value, field.limit);
            // For example, a value of 10 with a range of 50 to 300 is drawn as 50, so it differs
            // and is listed under "pattern.lineWidthUm". A value inside the range comes back
            // unchanged and is not listed.
            if (drawn != value)
                found.push_back({QString::fromLatin1(FieldGroupName(group)) + QLatin1Char('.')
                                     + QString::fromLatin1(field.name),
                                 value, drawn, ends->minimum, ends->maximum});
        }
    }
    return found;
}

QStringList ValuesOutOfRangeNotes(const SealExtension& extension)
{
    QStringList notes;
    for (const ValueOutOfRange& found : ValuesOutOfRange(extension))
        notes << QCoreApplication::translate("vermilion-render", "注意：%1 为 %2，超出 %3～%4，按 %5 绘制")
                     .arg(found.key)
                     .arg(found.value)
                     .arg(found.minimum)
                     .arg(found.maximum)
                     .arg(found.drawn);
    return notes;
}

} // namespace vermilion
