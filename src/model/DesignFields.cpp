/*
 * Describes each field of a seal design as one constant table row per group. A row's get and store
 * pointers are template instances bound to a single member of the design's record or extension.
 * ItemAt decides which struct a member lives in: the record, one text, border or shape chosen by
 * the item index, or the extension. The accessors turn that member into a FieldValue variant or
 * back. DesignField::set applies a row's limit or text cut and then calls store, which writes
 * exactly what it is given. The other functions answer questions about groups, limits and units
 * for the readers of the tables.
 */
#include "DesignFields.h"

#include "FieldText.h"
#include "SealEnums.h"
#include "UiText.h"

#include <algorithm>
#include <array>

namespace vermilion {

namespace {

// The default background and fill colour of the tables below.
constexpr SealColor White = MakeSealColor(255, 255, 255);

// The choice of the oval rows: its position is the mark kept in the extension.
constexpr std::array<std::u16string_view, 2> MarkNames = {UI_TEXT("Option", "否"), UI_TEXT("Option", "是")};
// The choice of the aged look: its position is the value kept in the extension.
constexpr std::array<std::u16string_view, 2> AgedLookNames = {UI_TEXT("Option", "关闭"), UI_TEXT("Option", "开启")};

// The item of a design that holds members of class C.
template <class C>
C& ItemAt(SealDesign& design, std::size_t item);
// The record and the extension exist once per design, so their specialisations ignore the item.
// Texts, borders and shapes index their arrays directly with no check, so the item must be below
// the group's FieldGroupItems.
template <>
SealTemplate& ItemAt<SealTemplate>(SealDesign& design, std::size_t) { return design.record; }
template <>
SealText& ItemAt<SealText>(SealDesign& design, std::size_t item) { return design.record.texts[item]; }
template <>
SealBorder& ItemAt<SealBorder>(SealDesign& design, std::size_t item) { return design.record.borders[item]; }
template <>
SealShape& ItemAt<SealShape>(SealDesign& design, std::size_t item) { return design.record.shapes[item]; }
template <>
SealExtension& ItemAt<SealExtension>(SealDesign& design, std::size_t) { return design.extension; }

// Reuses the non-const specialisations by casting const away. The result is returned as const and
// only read, so the design is never written through it.
template <class C>
const C& ItemAt(const SealDesign& design, std::size_t item)
{
    return ItemAt<C>(const_cast<SealDesign&>(design), item);
}

// Splits a pointer-to-data-member type into its class and its value type. This lets one `auto
// Member` parameter say both which item to fetch and what type to convert to.
template <class M>
struct MemberOf;
template <class C, class V>
struct MemberOf<V C::*> {
    using Class = C;
    using Value = V;
};

// Accessors of an integer (or colour) member.
template <auto Member>
FieldValue GetInt(const SealDesign& design, std::size_t item)
{
    using C = typename MemberOf<decltype(Member)>::Class;
    // Every integer-like member, colours included, is widened or narrowed to int32.
    return std::int32_t(ItemAt<C>(design, item).*Member);
}

template <auto Member>
void StoreInt(SealDesign& design, std::size_t item, const FieldValue& value)
{
    using M = MemberOf<decltype(Member)>;
    // A value of another alternative is ignored. The number is converted to the member's own type
    // with no range check; limits belong to DesignField::set.
    if (const auto* number = std::get_if<std::int32_t>(&value))
        ItemAt<typename M::Class>(design, item).*Member = typename M::Value(*number);
}

// Accessors of a fixed UTF-16 text member.
template <auto Member>
FieldValue GetText(const SealDesign& design, std::size_t item)
{
    using C = typename MemberOf<decltype(Member)>::Class;
    // Copied into an owned u16string, so the FieldValue does not depend on the design staying
    // alive.
    return std::u16string(FieldText(ItemAt<C>(design, item).*Member));
}

template <auto Member>
void StoreText(SealDesign& design, std::size_t item, const FieldValue& value)
{
    using C = typename MemberOf<decltype(Member)>::Class;
    // No cut happens here. set() has already shortened an edited text; a direct store writes the
    // text as given.
    if (const auto* text = std::get_if<std::u16string>(&value))
        StoreWholeFieldText(ItemAt<C>(design, item).*Member, *text);
}

// Only the text rows use these, since fonts exist only on texts.
FieldValue GetFont(const SealDesign& design, std::size_t item) { return design.record.texts[item].font; }

void StoreFont(SealDesign& design, std::size_t item, const FieldValue& value)
{
    if (const auto* font = std::get_if<SealFont>(&value))
        design.record.texts[item].font = *font;
}

// The oval mark of one item, kept in the extension.
template <auto Marks>
FieldValue GetMark(const SealDesign& design, std::size_t item)
{
    // Marks points to a per-item byte array in the extension. The same item index as the text or
    // border it marks picks one byte, whose value is a position in MarkNames.
    return std::int32_t((design.extension.*Marks)[item]);
}

template <auto Marks>
void StoreMark(SealDesign& design, std::size_t item, const FieldValue& value)
{
    if (const auto* number = std::get_if<std::int32_t>(&value))
        (design.extension.*Marks)[item] = std::uint8_t(*number);
}

// The micro-text, kept in the extension (cut to MaxMicroTextUnits).
FieldValue GetMicroText(const SealDesign& design, std::size_t) { return design.extension.microText; }

// Keeps at most MaxMicroTextUnits UTF-16 units; a shorter text is kept whole. After set() has cut
// a text to TextUnits - 1, the smaller of the two cuts wins.
void StoreMicroText(SealDesign& design, std::size_t, const FieldValue& value)
{
    if (const auto* text = std::get_if<std::u16string>(&value))
        design.extension.microText = text->substr(0, MaxMicroTextUnits);
}

using T = FieldType;
using L = FieldLimit;
using G = FieldGroup;
// The empty option list of every row that is not an Option or a Switch.
constexpr std::span<const std::u16string_view> NoOptions{};

// Each macro expands to the last two entries of a row: the get and store instances for that
// member.
#define INT_FIELD(member) &GetInt<member>, &StoreInt<member>
#define TEXT_FIELD(member) &GetText<member>, &StoreText<member>

// Rows give, in order: group, name, label, description, type, limit, initial value, spin range,
// options, allowNone, noneLabel, initialText, get and store. version and magic have no label, so
// they are kept and written out but not shown. The physical sides live in the extension, and 0
// means they are not set.
const DesignField SealTable[] = {
    {G::Seal, "version", nullptr, nullptr, T::Integer, L::None, 0, 0, 0, NoOptions, false, u"", u"",
     INT_FIELD(&SealTemplate::version)},
    {G::Seal, "magic", nullptr, nullptr, T::Text, L::None, 0, 0, 0, NoOptions, false, u"", u"",
     TEXT_FIELD(&SealTemplate::magic)},
    {G::Seal, "width", UI_TEXT("Field", "宽度"), UI_TEXT("Field", "指定图章宽度"), T::Integer, L::NotNegative, 300, 50, 1000,
     NoOptions, false, u"", u"", INT_FIELD(&SealTemplate::width)},
    {G::Seal, "height", UI_TEXT("Field", "高度"), UI_TEXT("Field", "指定图章高度"), T::Integer, L::NotNegative, 300, 50, 1000,
     NoOptions, false, u"", u"", INT_FIELD(&SealTemplate::height)},
    {G::Seal, "backgroundColor", UI_TEXT("Field", "背景"), UI_TEXT("Field", "指定图章的背景颜色"), T::Colour, L::None,
     std::int32_t(White), 0, 0, NoOptions, true, u"", u"", INT_FIELD(&SealTemplate::backgroundColor)},
    // The JSON view gives the physical size as it applies ("physicalSize").
    {G::Seal, "physicalWidthUm", UI_TEXT("Field", "实际宽度"), UI_TEXT("Field", "印章实物的宽度，即整张图章图片的宽度（毫米）；留空则每像素0.16毫米"),
     T::Millimetre, L::None, 0, 0, 0, NoOptions, false, u"", u"", INT_FIELD(&SealExtension::physicalWidthUm)},
    {G::Seal, "physicalHeightUm", UI_TEXT("Field", "实际高度"), UI_TEXT("Field", "印章实物的高度（毫米）；留空则按图章宽高比随实际宽度变化"),
     T::Millimetre, L::None, 0, 0, 0, NoOptions, false, u"", u"", INT_FIELD(&SealExtension::physicalHeightUm)},
};

// The clip rows have no limit, so set() stores typed values as given. Their spin ranges only bound
// the arrows; clipCorner, for example, is not held to 0..100.
const DesignField ClipTable[] = {
    {G::Clip, "clipLeft", UI_TEXT("Field", "左边"), UI_TEXT("Field", "指定剪辑区左边位置"), T::Integer, L::None, 0, 50, 1000,
     NoOptions, false, u"", u"", INT_FIELD(&SealTemplate::clipLeft)},
    {G::Clip, "clipTop", UI_TEXT("Field", "顶边"), UI_TEXT("Field", "指定剪辑区顶边位置"), T::Integer, L::None, 0, 50, 1000,
     NoOptions, false, u"", u"", INT_FIELD(&SealTemplate::clipTop)},
    {G::Clip, "clipWidth", UI_TEXT("Field", "宽度"), UI_TEXT("Field", "指定剪辑区宽度"), T::Integer, L::None, 0, 50, 1000,
     NoOptions, false, u"", u"", INT_FIELD(&SealTemplate::clipWidth)},
    {G::Clip, "clipHeight", UI_TEXT("Field", "高度"), UI_TEXT("Field", "指定剪辑区高度"), T::Integer, L::None, 0, 50, 1000,
     NoOptions, false, u"", u"", INT_FIELD(&SealTemplate::clipHeight)},
    {G::Clip, "clipCorner", UI_TEXT("Field", "圆角"), UI_TEXT("Field", "指定剪辑区圆角角度"), T::Integer, L::None, 0, 0, 100,
     NoOptions, false, u"", u"", INT_FIELD(&SealTemplate::clipCorner)},
};

// Every row but the ellipse switch reaches the text record at the item index. The switch reads and
// writes the byte of the same index in the extension's ellipseTexts array. The reserved rows are
// hidden but still copied through.
const DesignField TextTable[] = {
    {G::Text, "content", UI_TEXT("Field", "文本"), UI_TEXT("Field", "指定文字内容"), T::Text, L::None, 0, 0, 0, NoOptions, false,
     u"", u"文字内容", TEXT_FIELD(&SealText::content)},
    {G::Text, "areaWidth", UI_TEXT("Field", "宽度"), UI_TEXT("Field", "指定文字区域宽度"), T::Integer, L::None, 100, 50, 500,
     NoOptions, false, u"", u"", INT_FIELD(&SealText::areaWidth)},
    {G::Text, "areaHeight", UI_TEXT("Field", "高度"), UI_TEXT("Field", "指定文字区域高度"), T::Integer, L::None, 100, 50, 500,
     NoOptions, false, u"", u"", INT_FIELD(&SealText::areaHeight)},
    {G::Text, "font", UI_TEXT("Field", "字体"), u"", T::Font, L::None, 0, 0, 0, NoOptions, false, u"", u"", &GetFont, &StoreFont},
    {G::Text, "size", UI_TEXT("Field", "大小"), UI_TEXT("Field", "指定文字大小"), T::Integer, L::None, 20, 6, 100, NoOptions,
     false, u"", u"", INT_FIELD(&SealText::size)},
    {G::Text, "color", UI_TEXT("Field", "颜色"), UI_TEXT("Field", "指定文字颜色"), T::Colour, L::None, std::int32_t(SealRed), 0,
     0, NoOptions, false, u"", u"", INT_FIELD(&SealText::color)},
    {G::Text, "spacing", UI_TEXT("Field", "间距"), UI_TEXT("Field", "文字间距"), T::Integer, L::None, 0, -50, 50, NoOptions,
     false, u"", u"", INT_FIELD(&SealText::spacing)},
    {G::Text, "offsetX", UI_TEXT("Field", "横向偏移"), UI_TEXT("Field", "指定横向偏移位置"), T::Integer, L::None, 0, 0, 100,
     NoOptions, false, u"", u"", INT_FIELD(&SealText::offsetX)},
    {G::Text, "offsetY", UI_TEXT("Field", "纵向偏移"), UI_TEXT("Field", "指定纵向偏移位置"), T::Integer, L::None, 0, 0, 100,
     NoOptions, false, u"", u"", INT_FIELD(&SealText::offsetY)},
    {G::Text, "layout", UI_TEXT("Field", "排版"), UI_TEXT("Field", "指定文字排版风格"), T::Option, L::None, 0, 0, 0,
     TextLayoutNames, false, u"", u"", INT_FIELD(&SealText::layout)},
    {G::Text, "ellipse", UI_TEXT("Field", "沿椭圆"), UI_TEXT("Field", "是：顶部或底部环排沿宽度×高度的椭圆排列，而不是圆"), T::Switch,
     L::None, 0, 0, 0, MarkNames, false, u"", u"", &GetMark<&SealExtension::ellipseTexts>,
     &StoreMark<&SealExtension::ellipseTexts>},
    {G::Text, "reserved1", nullptr, nullptr, T::Integer, L::None, 0, 0, 0, NoOptions, false, u"", u"",
     INT_FIELD(&SealText::reserved1)},
    {G::Text, "reserved2", nullptr, nullptr, T::Integer, L::None, 0, 0, 0, NoOptions, false, u"", u"",
     INT_FIELD(&SealText::reserved2)},
};

// lineWidth is AtLeastOne, so setting 0 stores 1. lineColor allows "no colour" under its own
// noneLabel. The ellipse switch keeps its mark per border in the extension.
const DesignField BorderTable[] = {
    {G::Border, "type", UI_TEXT("Field", "类型"), UI_TEXT("Field", "指定边框的类型"), T::Option, L::None, 0, 0, 0,
     BorderTypeNames, false, u"", u"", INT_FIELD(&SealBorder::type)},
    {G::Border, "width", UI_TEXT("Field", "直径"), UI_TEXT("Field", "指定边框大小"), T::Integer, L::None, 256, 50, 1000,
     NoOptions, false, u"", u"", INT_FIELD(&SealBorder::width)},
    {G::Border, "height", UI_TEXT("Field", "直径"), UI_TEXT("Field", "指定边框大小"), T::Integer, L::None, 256, 50, 1000,
     NoOptions, false, u"", u"", INT_FIELD(&SealBorder::height)},
    {G::Border, "roundness", UI_TEXT("Field", "圆度"), UI_TEXT("Field", "指定圆角大小"), T::Integer, L::Percent, 0, 0, 100,
     NoOptions, false, u"", u"", INT_FIELD(&SealBorder::roundness)},
    {G::Border, "lineWidth", UI_TEXT("Field", "线宽"), UI_TEXT("Field", "边框线条粗细"), T::Integer, L::AtLeastOne, 4, 1,
     MaxSpinLineWidth, NoOptions, false, u"", u"", INT_FIELD(&SealBorder::lineWidth)},
    // No colour here means no outline at all, so white stays white.
    {G::Border, "lineColor", UI_TEXT("Field", "颜色"), UI_TEXT("Field", "指定边框的线条颜色"), T::Colour, L::None,
     std::int32_t(SealRed), 0, 0, NoOptions, true, UI_TEXT("Field", "无边线"), u"", INT_FIELD(&SealBorder::lineColor)},
    {G::Border, "fillColor", UI_TEXT("Field", "背景"), UI_TEXT("Field", "指定边框的背景颜色"), T::Colour, L::None,
     std::int32_t(White), 0, 0, NoOptions, true, u"", u"", INT_FIELD(&SealBorder::fillColor)},
    {G::Border, "ellipse", UI_TEXT("Field", "椭圆"), UI_TEXT("Field", "是：圆形边框画成宽度×高度的椭圆（不认椭圆的程序画成其内切圆）"),
     T::Switch, L::None, 0, 0, 0, MarkNames, false, u"", u"", &GetMark<&SealExtension::ellipseBorders>,
     &StoreMark<&SealExtension::ellipseBorders>},
};

// roundness is a Percent limit, so setting 150 stores 100. The image path is a Path kept in the
// shape's fixed text member, which limits its length like any text.
const DesignField ShapeTable[] = {
    {G::Shape, "type", UI_TEXT("Field", "类型"), UI_TEXT("Field", "指定图形的类型"), T::Option, L::None, 0, 0, 0,
     ShapeTypeNames, false, u"", u"", INT_FIELD(&SealShape::type)},
    {G::Shape, "width", UI_TEXT("Field", "宽度"), UI_TEXT("Field", "指定图形宽度"), T::Integer, L::None, 100, 50, 1000,
     NoOptions, false, u"", u"", INT_FIELD(&SealShape::width)},
    {G::Shape, "height", UI_TEXT("Field", "高度"), UI_TEXT("Field", "指定图形高度"), T::Integer, L::None, 100, 50, 1000,
     NoOptions, false, u"", u"", INT_FIELD(&SealShape::height)},
    {G::Shape, "lineWidth", UI_TEXT("Field", "线宽"), UI_TEXT("Field", "指定线条宽度"), T::Integer, L::AtLeastOne, 1, 1,
     MaxSpinLineWidth, NoOptions, false, u"", u"", INT_FIELD(&SealShape::lineWidth)},
    {G::Shape, "roundness", UI_TEXT("Field", "圆度"), UI_TEXT("Field", "指定圆角大小"), T::Integer, L::Percent, 0, 0, 100,
     NoOptions, false, u"", u"", INT_FIELD(&SealShape::roundness)},
    {G::Shape, "color", UI_TEXT("Field", "颜色"), UI_TEXT("Field", "指定图形颜色"), T::Colour, L::None, std::int32_t(SealRed), 0,
     0, NoOptions, false, u"", u"", INT_FIELD(&SealShape::color)},
    {G::Shape, "offsetX", UI_TEXT("Field", "横向偏移"), UI_TEXT("Field", "指定横向偏移位置"), T::Integer, L::None, 0, 0, 100,
     NoOptions, false, u"", u"", INT_FIELD(&SealShape::offsetX)},
    {G::Shape, "offsetY", UI_TEXT("Field", "纵向偏移"), UI_TEXT("Field", "指定纵向偏移位置"), T::Integer, L::None, 0, 0, 100,
     NoOptions, false, u"", u"", INT_FIELD(&SealShape::offsetY)},
    {G::Shape, "imagePath", UI_TEXT("Field", "图片文件"), UI_TEXT("Field", "自定义图形文件路径"), T::Path, L::None, 0, 0, 0,
     NoOptions, false, u"", u"", TEXT_FIELD(&SealShape::imagePath)},
};

// All aged values live in the extension, one set per design. The switch uses the on/off names.
// strength and edge are held to 0..100 by their Percent limit, and seed only to not below 0.
const DesignField AgedTable[] = {
    {G::Aged, "on", UI_TEXT("Field", "效果"),
     UI_TEXT("Field", "开启：印迹像真实盖出的印章一样有细小断笔、浓淡不匀和毛边；同一种子每次都得到同样的印迹"), T::Switch, L::None, 0, 0, 0,
     AgedLookNames, false, u"", u"", INT_FIELD(&SealExtension::agedLook)},
    {G::Aged, "strength", UI_TEXT("Field", "强度"), UI_TEXT("Field", "做旧的程度（0～100）；0且毛边为0时与关闭相同"), T::Integer, L::Percent,
     DefaultAgedStrength, 0, MaxAgedStrength, NoOptions, false, u"", u"", INT_FIELD(&SealExtension::agedStrength)},
    {G::Aged, "seed", UI_TEXT("Field", "种子"), UI_TEXT("Field", "磨损花样的编号；换一个数得到另一种印迹"), T::Integer,
     L::NotNegative, 0, 0, MaxAgedSeed, NoOptions, false, u"", u"", INT_FIELD(&SealExtension::agedSeed)},
    {G::Aged, "edge", UI_TEXT("Field", "毛边"),
     UI_TEXT("Field", "环和笔画的轮廓像旧印面一样起毛、参差的程度（0～100）；0为原样的轮廓"), T::Integer,
     L::Percent, 0, 0, MaxAgedEdge, NoOptions, false, u"", u"", INT_FIELD(&SealExtension::agedEdge)},
};

// These values also sit in the extension. lineWidthUm and count are held to their own Min/Max
// constants by set(); a typed width below MinPatternLineUm, for example, is raised to it.
const DesignField PatternTable[] = {
    {G::Pattern, "on", UI_TEXT("Field", "效果"),
     UI_TEXT("Field", "开启：在外圈以内印上交织的细线花纹，难以仿制；同一种子每次都得到同样的花纹"), T::Switch, L::None, 0, 0,
     0, AgedLookNames, false, u"", u"", INT_FIELD(&SealExtension::patternOn)},
    {G::Pattern, "lineWidthUm", UI_TEXT("Field", "线宽"), UI_TEXT("Field", "花纹线条的实际粗细（微米，50～300，即0.05～0.3毫米）"),
     T::Integer, L::PatternLine, DefaultPatternLineUm, MinPatternLineUm, MaxPatternLineUm, NoOptions, false, u"", u"",
     INT_FIELD(&SealExtension::patternLineUm)},
    {G::Pattern, "count", UI_TEXT("Field", "线数"), UI_TEXT("Field", "交织的花纹线条数（1～60）"), T::Integer, L::PatternCount,
     DefaultPatternCount, MinPatternCount, MaxPatternCount, NoOptions, false, u"", u"",
     INT_FIELD(&SealExtension::patternCount)},
    {G::Pattern, "amplitude", UI_TEXT("Field", "振幅"), UI_TEXT("Field", "花纹起伏的幅度（0～100）；0为同心圆"), T::Integer,
     L::Percent, DefaultPatternAmplitude, 0, MaxPatternAmplitude, NoOptions, false, u"", u"",
     INT_FIELD(&SealExtension::patternAmplitude)},
    {G::Pattern, "seed", UI_TEXT("Field", "种子"), UI_TEXT("Field", "花纹的编号；换一个数得到另一种花纹"), T::Integer,
     L::NotNegative, 0, 0, MaxPatternSeed, NoOptions, false, u"", u"", INT_FIELD(&SealExtension::patternSeed)},
};

// The content row uses its own accessors because the extension keeps the micro-text as a u16string
// rather than a fixed field. The two micrometre rows are held to their limits' ranges.
const DesignField MicroTextTable[] = {
    {G::MicroText, "content", UI_TEXT("Field", "文本"), UI_TEXT("Field", "沿外圈内侧一圈重复排列的微缩文字；留空则不印"), T::Text,
     L::None, 0, 0, 0, NoOptions, false, u"", u"", &GetMicroText, &StoreMicroText},
    {G::MicroText, "heightUm", UI_TEXT("Field", "字高"), UI_TEXT("Field", "微缩文字的实际高度（微米，500～1000，即0.5～1毫米）"),
     T::Integer, L::MicroTextHeight, DefaultMicroTextHeightUm, MinMicroTextHeightUm, MaxMicroTextHeightUm, NoOptions,
     false, u"", u"", INT_FIELD(&SealExtension::microTextHeightUm)},
    {G::MicroText, "insetUm", UI_TEXT("Field", "内缩"), UI_TEXT("Field", "文字外缘到外圈内边的距离（微米）"), T::Integer,
     L::MicroTextInset, DefaultMicroTextInsetUm, 0, 5000, NoOptions, false, u"", u"",
     INT_FIELD(&SealExtension::microTextInsetUm)},
};

#undef INT_FIELD
#undef TEXT_FIELD

} // namespace

// Exported views of the local arrays, so other files show the same option texts.
const std::span<const std::u16string_view> YesNoNames = MarkNames;
const std::span<const std::u16string_view> OnOffNames = AgedLookNames;

// Only texts, borders and shapes have several items; every other group has one.
std::size_t FieldGroupItems(FieldGroup group)
{
    switch (group) {
    case FieldGroup::Text:
        return TextCount;
    case FieldGroup::Border:
        return BorderCount;
    case FieldGroup::Shape:
        return ShapeCount;
    case FieldGroup::Seal:
    case FieldGroup::Clip:
    case FieldGroup::Aged:
    case FieldGroup::Pattern:
    case FieldGroup::MicroText:
        break;
    }
    return 1;
}

// Seal and clip values stand at the top of the JSON view, so they have no group name.
const char* FieldGroupName(FieldGroup group)
{
    switch (group) {
    case FieldGroup::Text:
        return "texts";
    case FieldGroup::Border:
        return "borders";
    case FieldGroup::Shape:
        return "shapes";
    case FieldGroup::Aged:
        return "aged";
    case FieldGroup::Pattern:
        return "pattern";
    case FieldGroup::MicroText:
        return "microText";
    case FieldGroup::Seal:
    case FieldGroup::Clip:
        break;
    }
    return nullptr;
}

// Only limits with two ends have a range. NotNegative and AtLeastOne have just a lower end and
// None has neither, so all three give nullopt.
std::optional<LimitEnds> LimitRange(FieldLimit limit)
{
    switch (limit) {
    case FieldLimit::Percent:
        return LimitEnds{0, 100};
    case FieldLimit::PatternLine:
        return LimitEnds{MinPatternLineUm, MaxPatternLineUm};
    case FieldLimit::PatternCount:
        return LimitEnds{MinPatternCount, MaxPatternCount};
    case FieldLimit::MicroTextHeight:
        return LimitEnds{MinMicroTextHeightUm, MaxMicroTextHeightUm};
    case FieldLimit::MicroTextInset:
        return LimitEnds{0, MaxMicroTextInsetUm};
    case FieldLimit::NotNegative:
    case FieldLimit::AtLeastOne:
    case FieldLimit::None:
        break;
    }
    return std::nullopt;
}

// One-ended limits and None return inside the switch. Every enumerator that reaches the end has a
// range in LimitRange, so dereferencing the optional holds. For a Percent field, 130 becomes 100
// and -5 becomes 0.
std::int32_t LimitedValue(std::int32_t value, FieldLimit limit)
{
    switch (limit) {
    case FieldLimit::NotNegative:
        return std::max<std::int32_t>(value, 0);
    case FieldLimit::AtLeastOne:
        return std::max<std::int32_t>(value, 1);
    case FieldLimit::None:
        return value;
    case FieldLimit::Percent:
    case FieldLimit::PatternLine:
    case FieldLimit::PatternCount:
    case FieldLimit::MicroTextHeight:
    case FieldLimit::MicroTextInset:
        break;
    }
    const LimitEnds ends = *LimitRange(limit);
    return HeldTo(value, ends.minimum, ends.maximum);
}

// The unit follows the limit, not the type. The physical sides (Millimetre type, no limit)
// therefore get no unit here.
const char16_t* FieldUnit(const DesignField& field)
{
    switch (field.limit) {
    case FieldLimit::PatternLine:
    case FieldLimit::MicroTextHeight:
    case FieldLimit::MicroTextInset:
        return UI_TEXT("Field", "微米");
    default:
        return nullptr;
    }
}

// The tables are static, so a returned span and a FieldRef's index into it stay valid for the
// whole run. An unknown group gets an empty span.
std::span<const DesignField> DesignFields(FieldGroup group)
{
    switch (group) {
    case FieldGroup::Seal:
        return SealTable;
    case FieldGroup::Clip:
        return ClipTable;
    case FieldGroup::Text:
        return TextTable;
    case FieldGroup::Border:
        return BorderTable;
    case FieldGroup::Shape:
        return ShapeTable;
    case FieldGroup::Aged:
        return AgedTable;
    case FieldGroup::Pattern:
        return PatternTable;
    case FieldGroup::MicroText:
        return MicroTextTable;
    }
    return {};
}

// Linear search comparing the string_view against each row's C string. Names are unique within a
// group, so the first match is the only one.
const DesignField* FindDesignField(FieldGroup group, std::string_view name)
{
    for (const DesignField& field : DesignFields(group))
        if (name == field.name)
            return &field;
    return nullptr;
}

// A text or font value gives 0.
std::int32_t DesignField::intValue(const SealDesign& design, std::size_t item) const
{
    const FieldValue value = get(design, item);
    const auto* number = std::get_if<std::int32_t>(&value);
    return number ? *number : 0;
}

// The local copy is moved out rather than copied a second time.
std::u16string DesignField::textValue(const SealDesign& design, std::size_t item) const
{
    FieldValue value = get(design, item);
    auto* text = std::get_if<std::u16string>(&value);
    return text ? std::move(*text) : std::u16string();
}

// A value that is not a font gives a default SealFont.
SealFont DesignField::fontValue(const SealDesign& design, std::size_t item) const
{
    const FieldValue value = get(design, item);
    const auto* font = std::get_if<SealFont>(&value);
    return font ? *font : SealFont{};
}

void DesignField::set(SealDesign& design, std::size_t item, const FieldValue& value) const
{
    // Integers, which include colours, options and switches, pass through the field's limit before
    // being stored.
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        store(design, item, LimitedValue(*number, limit));
        return;
    }
    // An edited text ends within the field, leaving room for its terminator.
    if (const auto* text = std::get_if<std::u16string>(&value); text && text->size() >= TextUnits) {
        // For example, a text of exactly TextUnits units is stored as its first TextUnits - 1.
        store(design, item, text->substr(0, TextUnits - 1));
        return;
    }
    // Fonts and texts shorter than TextUnits are stored unchanged.
    store(design, item, value);
}

} // namespace vermilion
