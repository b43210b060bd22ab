/*
 * Works out what one design change did by walking every field table (seal, clip area, each text,
 * border and shape, and aging) and formatting each row's value before and after as the grid would
 * show it. Each row names a kind and a byte offset, and its value is copied out of the item, the
 * extension or the item's oval mark. ChangeFinder counts the differing rows across all tables.
 * Only when exactly one row differs does it keep that row's text and a key built from the group's
 * number and the row's index.
 */
#include "DesignChangeText.h"

#include "FieldText.h"
#include "FieldTexts.h"
#include "PropertyFieldTable.h"
#include "SealColor.h"
#include "SealColorProperty.h"
#include "SealItem.h"

#include <QCoreApplication>

#include <cstring>
#include <span>

namespace vermilion {

namespace {

// Longest text quoted in a change before it is cut with "…".
constexpr qsizetype QuotedTextLength = 12;

std::int32_t IntAt(const void* base, std::size_t offset)
{
    std::int32_t value = 0;
    // Copying the bytes reads the four-byte value at any offset without relying on its alignment.
    std::memcpy(&value, static_cast<const char*>(base) + offset, sizeof value);
    return value;
}

QString Quoted(std::u16string_view text)
{
    QString shown = QString::fromUtf16(text.data(), qsizetype(text.size()));
    // Length is counted in UTF-16 units: a 15-unit text shows its first 12 followed by "…".
    if (shown.size() > QuotedTextLength)
        shown = shown.left(QuotedTextLength) + QStringLiteral("…");
    return QStringLiteral("“%1”").arg(shown);
}

QString ColourText(SealColor color, const char16_t* noneLabel)
{
    // A row's own label for transparent, when not empty, takes the place of the general "透明".
    if (color == ColorTransparent)
        return noneLabel && *noneLabel ? ShownFieldText(noneLabel) : QCoreApplication::translate("SealColorProperty", "透明");
    return HexText(color);
}

QString OptionText(std::span<const std::u16string_view> options, std::int32_t value)
{
    // Negative or past-the-end values read as "无" rather than indexing outside the table.
    if (value < 0 || std::size_t(value) >= options.size())
        return QCoreApplication::translate("Option", "无");
    const std::u16string_view name = options[std::size_t(value)];
    return ShownOptionText(name);
}

QString MillimetreText(std::int32_t micrometres)
{
    if (micrometres == 0)
        return QCoreApplication::translate("DesignChangeText", "自动");
    // Values are stored in micrometres, with zero meaning automatic: 48000 shows "48 毫米" and 48500
    // shows "48.5 毫米", with up to seven significant digits.
    return QCoreApplication::translate("DesignChangeText", "%1 毫米").arg(double(micrometres) / 1000.0, 0, 'g', 7);
}

// One item's side of a change: the item in the record (null for the seal's
// own rows), the extension and the item's oval mark.
struct ItemSide {
    // Base for the record-side offsets; null for the aging rows.
    const void* item;
    const SealExtension* extension;
    // Mark rows read this instead of memory at an offset.
    std::uint8_t mark;
};

// The row's value as the grid shows it, or nothing when the row holds no
// value of its own here.
template <class Row>
QString ValueText(const Row& row, const ItemSide& side)
{
    switch (row.kind) {
    case FieldKind::Integer:
        return QString::number(IntAt(side.item, row.offset));
    case FieldKind::Option:
        return OptionText(row.options, IntAt(side.item, row.offset));
    case FieldKind::Colour:
        return ColourText(SealColor(std::uint32_t(IntAt(side.item, row.offset))), row.noneLabel);
    // A font is shown as its face name with bold and italic marks; its other bytes are compared by
    // sameBytes.
    case FieldKind::Font: {
        SealFont font{};
        std::memcpy(&font, static_cast<const char*>(side.item) + row.offset, sizeof font);
        QString text = QString::fromUtf16(FieldText(font.faceName).data(), qsizetype(FieldText(font.faceName).size()));
        if (font.bold != 0)
            text += QCoreApplication::translate("DesignChangeText", " 粗体");
        if (font.italic != 0)
            text += QCoreApplication::translate("DesignChangeText", " 斜体");
        return text;
    }
    case FieldKind::Text:
    case FieldKind::PictureFile: {
        char16_t units[TextUnits];
        std::memcpy(units, static_cast<const char*>(side.item) + row.offset, sizeof units);
        return Quoted(FieldText(units));
    }
    case FieldKind::Mark:
        // The mark comes from the extension's per-item oval list, not from the item's bytes.
        return OptionText(row.options, side.mark);
    case FieldKind::Millimetre:
        return MillimetreText(IntAt(side.extension, row.offset));
    case FieldKind::ExtensionOption:
        return OptionText(row.options, IntAt(side.extension, row.offset));
    case FieldKind::ExtensionInteger:
        return QString::number(IntAt(side.extension, row.offset));
    }
    return {};
}

class ChangeFinder {
public:
    template <class Row>
    void compare(std::span<const Row> rows, const QString& group, int groupIndex, const ItemSide& before,
                 const ItemSide& after)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            const QString was = ValueText(row, before);
            const QString now = ValueText(row, after);
            if (was == now && sameBytes(row, before, after))
                continue;
            // Each differing row overwrites the text and key, so they end up as the last one
            // found; result keeps them only when that row was the only one.
            ++m_change.changedFields;
            const QString label = ShownFieldText(row.label);
            m_change.text = QStringLiteral("%1%2 %3 → %4")
                                .arg(group.isEmpty() ? QString() : group + QLatin1Char(' '), label, was, now);
            // For the second text (group 11) and row 3, this gives "11:3".
            m_change.fieldKey = QStringLiteral("%1:%2").arg(groupIndex).arg(i);
        }
    }

    DesignChange result() const
    {
        DesignChange change = m_change;
        if (change.changedFields != 1) {
            change.text.clear();
            change.fieldKey.clear();
        }
        return change;
    }

private:
    // Two values that read the same may still differ (a font's underline).
    template <class Row>
    static bool sameBytes(const Row& row, const ItemSide& before, const ItemSide& after)
    {
        // Only font rows are compared byte by byte; for the other kinds, equal texts mean equal
        // values.
        if (row.kind != FieldKind::Font)
            return true;
        return std::memcmp(static_cast<const char*>(before.item) + row.offset,
                           static_cast<const char*>(after.item) + row.offset, sizeof(SealFont))
            == 0;
    }

    DesignChange m_change;
};

} // namespace

DesignChange DescribeDesignChange(const SealTemplate& before, const SealExtension& beforeExtension,
                                  const SealTemplate& after, const SealExtension& afterExtension)
{
    // Every table feeds the same finder, so the count covers the whole design.
    ChangeFinder finder;
    // The seal's rows: the record's own values and the physical size.
    finder.compare(SealFields(), QString(), 0, {&before, &beforeExtension, 0}, {&after, &afterExtension, 0});
    finder.compare(ClipFields(), QCoreApplication::translate("vermilion::CPropertiesWnd", "剪辑区域"), 1, {&before, &beforeExtension, 0},
                   {&after, &afterExtension, 0});
    // The group numbers 0, 1, 10+i, 20+i, 30+i and 40 keep the keys of different items apart while
    // each count stays under ten.
    for (std::size_t i = 0; i < TextCount; ++i)
        finder.compare(TextFields(), SealItemName(SealItemRef::text(int(i))), int(10 + i),
                       {&before.texts[i], &beforeExtension, beforeExtension.ellipseTexts[i]},
                       {&after.texts[i], &afterExtension, afterExtension.ellipseTexts[i]});
    for (std::size_t i = 0; i < BorderCount; ++i)
        finder.compare(BorderFields(), QCoreApplication::translate("vermilion::CPropertiesWnd", "边框%1").arg(i + 1), int(20 + i),
                       {&before.borders[i], &beforeExtension, beforeExtension.ellipseBorders[i]},
                       {&after.borders[i], &afterExtension, afterExtension.ellipseBorders[i]});
    for (std::size_t i = 0; i < ShapeCount; ++i)
        finder.compare(ShapeFields(), SealItemName(SealItemRef::shape(int(i))), int(30 + i),
                       {&before.shapes[i], &beforeExtension, 0}, {&after.shapes[i], &afterExtension, 0});
    finder.compare(AgedFields(), QCoreApplication::translate("vermilion::CPropertiesWnd", "做旧"), 40, {nullptr, &beforeExtension, 0},
                   {nullptr, &afterExtension, 0});
    return finder.result();
}

} // namespace vermilion
