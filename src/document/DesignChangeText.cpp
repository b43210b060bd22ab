/*
 * Words a change between two seal designs. Each field value is rendered as display text by its
 * type. DescribeDesignChange compares every shown field of every group and item. When exactly one
 * differs, it produces a line of the form "group label before → after" and a merge key naming that
 * field, which stays the same however the fields are ordered. Otherwise only the count of changed
 * fields is kept.
 */
#include "DesignChangeText.h"

#include "DesignFields.h"
#include "FieldTexts.h"
#include "Millimetres.h"
#include "SealColor.h"
#include "SealItem.h"

#include <QCoreApplication>

#include <cstring>

namespace vermilion {

namespace {

// Longest text quoted in a change before it is cut with "…".
constexpr qsizetype QuotedTextLength = 12;

QString Quoted(const std::u16string& text)
{
    QString shown = QString::fromStdU16String(text);
    // The size counts UTF-16 units: a text of 20 units shows its first 12 and "…", inside curly
    // quotes.
    if (shown.size() > QuotedTextLength)
        shown = shown.left(QuotedTextLength) + QStringLiteral("…");
    return QStringLiteral("“%1”").arg(shown);
}

QString ColourText(SealColor color, const char16_t* noneLabel)
{
    // Transparent shows the field's own none label when it has a non-empty one, else the
    // translated default.
    if (color == ColorTransparent)
        return noneLabel && *noneLabel ? ShownFieldText(noneLabel) : QCoreApplication::translate("SealColorProperty", "透明");
    return HexText(color);
}

QString OptionText(std::span<const std::u16string_view> options, std::int32_t value)
{
    // A value outside the options, negative ones included, shows the translated 无 label instead of
    // failing.
    if (value < 0 || std::size_t(value) >= options.size())
        return QCoreApplication::translate("Option", "无");
    const std::u16string_view name = options[std::size_t(value)];
    return ShownOptionText(name);
}

QString MicrometresText(std::int32_t micrometres)
{
    // 0 stands for the automatic size and shows the translated 自动. Any other value is turned into
    // millimetres at 1000 µm each, so 1500 is shown as 1.5 millimetres in MillimetreText's
    // wording.
    if (micrometres == 0)
        return QCoreApplication::translate("DesignChangeText", "自动");
    return QCoreApplication::translate("DesignChangeText", "%1 毫米")
        .arg(QString::fromStdString(vermilion::MillimetreText(double(micrometres) / 1000.0)));
}

// Which group the merge key names (stable across the fields' order).
int GroupKey(FieldGroup group, std::size_t item)
{
    // Fixed numbers per group keep keys the same when fields are reordered. Items are added to a
    // base, so Border item 2 gives 22.
    switch (group) {
    case FieldGroup::Seal:
        return 0;
    case FieldGroup::Clip:
        return 1;
    case FieldGroup::Text:
        return int(10 + item);
    case FieldGroup::Border:
        return int(20 + item);
    case FieldGroup::Shape:
        return int(30 + item);
    case FieldGroup::Aged:
        return 40;
    case FieldGroup::Pattern:
        return 41;
    case FieldGroup::MicroText:
        return 42;
    }
    return -1;
}

} // namespace

QString FieldValueText(const DesignField& field, const SealDesign& design, std::size_t item)
{
    switch (field.type) {
    case FieldType::Integer:
        return QString::number(field.intValue(design, item));
    case FieldType::Option:
    case FieldType::Switch:
        return OptionText(field.options, field.intValue(design, item));
    case FieldType::Colour:
        return ColourText(SealColor(std::uint32_t(field.intValue(design, item))), field.noneLabel);
    case FieldType::Font: {
        const SealFont font = field.fontValue(design, item);
        std::size_t length = 0;
        // The face name is a fixed array that may fill without a terminating zero, so it is read
        // only up to FaceNameUnits units.
        while (length < FaceNameUnits && font.faceName[length] != u'\0')
            ++length;
        QString text = QString::fromUtf16(font.faceName, qsizetype(length));
        // Underline is not shown in this text, which is why DescribeDesignChange also compares
        // fonts byte by byte.
        if (font.bold != 0)
            text += QCoreApplication::translate("DesignChangeText", " 粗体");
        if (font.italic != 0)
            text += QCoreApplication::translate("DesignChangeText", " 斜体");
        return text;
    }
    case FieldType::Text:
    case FieldType::Path:
        return Quoted(field.textValue(design, item));
    case FieldType::Millimetre:
        return MicrometresText(field.intValue(design, item));
    }
    return {};
}

QString FieldGroupText(FieldGroup group, std::size_t item)
{
    switch (group) {
    case FieldGroup::Seal:
        return {};
    case FieldGroup::Clip:
        return QCoreApplication::translate("DesignChangeText", "剪辑区域");
    case FieldGroup::Text:
        return SealItemName(SealItemRef::text(int(item)));
    case FieldGroup::Border:
        // Borders are numbered from 1 for the user.
        return QCoreApplication::translate("DesignChangeText", "边框%1").arg(item + 1);
    case FieldGroup::Shape:
        return SealItemName(SealItemRef::shape(int(item)));
    case FieldGroup::Aged:
        return QCoreApplication::translate("DesignChangeText", "做旧");
    case FieldGroup::Pattern:
        return QCoreApplication::translate("DesignChangeText", "防伪纹");
    case FieldGroup::MicroText:
        return QCoreApplication::translate("DesignChangeText", "微缩文字");
    }
    return {};
}

QString SealItemMoveText(SealItemRef item, QPoint from, QPoint to)
{
    return QCoreApplication::translate("DesignChangeText", "移动 %1 (%2, %3) → (%4, %5)")
        .arg(SealItemName(item))
        .arg(from.x())
        .arg(from.y())
        .arg(to.x())
        .arg(to.y());
}

QString FieldKey(const FieldRef& ref)
{
    // For example, Text item 2 with field 5 gives "12:5".
    return QStringLiteral("%1:%2").arg(GroupKey(ref.group, ref.item)).arg(ref.index);
}

DesignChange DescribeDesignChange(const SealDesign& before, const SealDesign& after)
{
    DesignChange change;
    for (FieldGroup group : FieldGroups) {
        const std::span<const DesignField> fields = DesignFields(group);
        for (std::size_t item = 0; item < FieldGroupItems(group); ++item) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const DesignField& field = fields[i];
                if (!field.isShown())
                    continue;
                const QString was = FieldValueText(field, before, item);
                const QString now = FieldValueText(field, after, item);
                // Two fonts that read the same may still differ (the underline).
                bool sameFont = true;
                if (field.type == FieldType::Font) {
                    const SealFont fontBefore = field.fontValue(before, item);
                    const SealFont fontAfter = field.fontValue(after, item);
                    // Compares the whole font struct, so a change in underline alone still counts.
                    sameFont = std::memcmp(&fontBefore, &fontAfter, sizeof fontBefore) == 0;
                }
                if (was == now && sameFont)
                    continue;
                ++change.changedFields;
                const QString groupText = FieldGroupText(group, item);
                // Each changed field overwrites the text and key, keeping the last; they survive
                // only if it was the only change.
                change.text = QStringLiteral("%1%2 %3 → %4")
                                  .arg(groupText.isEmpty() ? QString() : groupText + QLatin1Char(' '),
                                       ShownFieldText(field.label), was, now);
                change.fieldKey = FieldKey(FieldRef{group, item, i});
            }
        }
    }
    // With no change or with several, the count remains but there is no single line or key.
    if (change.changedFields != 1) {
        change.text.clear();
        change.fieldKey.clear();
    }
    return change;
}

DesignChange DescribeDesignChange(const SealTemplate& before, const SealExtension& beforeExtension,
                                  const SealTemplate& after, const SealExtension& afterExtension)
{
    return DescribeDesignChange(SealDesign{before, beforeExtension}, SealDesign{after, afterExtension});
}

} // namespace vermilion
