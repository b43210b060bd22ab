#include "PropertyFieldTable.h"

#include "SealColor.h"
#include "SealEnums.h"
#include "SealExtension.h"
#include "SealTemplate.h"
#include "MillimetreProperty.h"
#include "SealColorProperty.h"
#include "SealFontProperty.h"
#include "SealIntProperty.h"

#include <type_traits>

namespace vermilion {

namespace {

constexpr SealColor White = MakeSealColor(255, 255, 255);

// The choice of the oval rows: its position is the mark kept in the extension.
constexpr std::array<std::u16string_view, 2> MarkNames = {u"否", u"是"};

// The choice of the aged look: its position is the value kept in the extension.
constexpr std::array<std::u16string_view, 2> AgedLookNames = {u"关闭", u"开启"};

// A member of the rows as the row's cell, as the member's type.
template <auto Member>
CPropertyGridProperty* Keep(auto& rows, CPropertyGridProperty* made)
{
    using Pointer = std::remove_reference_t<decltype(rows.*Member)>;
    if (made)
        rows.*Member = static_cast<Pointer>(made);
    return rows.*Member;
}

template <int Index>
CPropertyGridProperty* KeepClip(SealRows& rows, CPropertyGridProperty* made)
{
    if (made)
        rows.clip[Index] = static_cast<CSealIntProperty*>(made);
    return rows.clip[Index];
}

using K = FieldKind;
using L = FieldLimit;
using TP = CPropertiesWnd::TextProperties;
using BP = CPropertiesWnd::BorderProperties;
using SP = CPropertiesWnd::ShapeProperties;
using AP = CPropertiesWnd::AgedProperties;
constexpr std::span<const std::u16string_view> NoOptions{};

const SealFieldRow SealTable[] = {
    {u"宽度", u"指定图章宽度", K::Integer, 300, 50, 1000, L::NotNegative, offsetof(SealTemplate, width), NoOptions,
     false, Keep<&SealRows::width>},
    {u"高度", u"指定图章高度", K::Integer, 300, 50, 1000, L::NotNegative, offsetof(SealTemplate, height), NoOptions,
     false, Keep<&SealRows::height>},
    {u"背景", u"指定图章的背景颜色", K::Colour, White, 0, 0, L::None, offsetof(SealTemplate, backgroundColor),
     NoOptions, true, Keep<&SealRows::background>},
    {u"实际宽度", u"印章实物的宽度，即整张图章图片的宽度（毫米）；留空则每像素0.16毫米", K::Millimetre, 0, 0, 0,
     L::None, offsetof(SealExtension, physicalWidthUm), NoOptions, false, Keep<&SealRows::physicalWidth>},
    {u"实际高度", u"印章实物的高度（毫米）；留空则按图章宽高比随实际宽度变化", K::Millimetre, 0, 0, 0, L::None,
     offsetof(SealExtension, physicalHeightUm), NoOptions, false, Keep<&SealRows::physicalHeight>},
};

const SealFieldRow ClipTable[] = {
    {u"左边", u"指定剪辑区左边位置", K::Integer, 0, 50, 1000, L::None, offsetof(SealTemplate, clipLeft), NoOptions,
     false, KeepClip<0>},
    {u"顶边", u"指定剪辑区顶边位置", K::Integer, 0, 50, 1000, L::None, offsetof(SealTemplate, clipTop), NoOptions,
     false, KeepClip<1>},
    {u"宽度", u"指定剪辑区宽度", K::Integer, 0, 50, 1000, L::None, offsetof(SealTemplate, clipWidth), NoOptions, false,
     KeepClip<2>},
    {u"高度", u"指定剪辑区高度", K::Integer, 0, 50, 1000, L::None, offsetof(SealTemplate, clipHeight), NoOptions,
     false, KeepClip<3>},
    {u"圆角", u"指定剪辑区圆角角度", K::Integer, 0, 0, 100, L::None, offsetof(SealTemplate, clipCorner), NoOptions,
     false, KeepClip<4>},
};

const TextFieldRow TextTable[] = {
    {u"文本", u"指定文字内容", K::Text, 0, 0, 0, L::None, offsetof(SealText, content), NoOptions, false,
     Keep<&TP::content>, u"文字内容"},
    {u"宽度", u"指定文字区域宽度", K::Integer, 100, 50, 500, L::None, offsetof(SealText, areaWidth), NoOptions, false,
     Keep<&TP::areaWidth>},
    {u"高度", u"指定文字区域高度", K::Integer, 100, 50, 500, L::None, offsetof(SealText, areaHeight), NoOptions, false,
     Keep<&TP::areaHeight>},
    {u"字体", u"", K::Font, 0, 0, 0, L::None, offsetof(SealText, font), NoOptions, false, Keep<&TP::font>},
    {u"大小", u"指定文字大小", K::Integer, 20, 6, 100, L::None, offsetof(SealText, size), NoOptions, false,
     Keep<&TP::size>},
    {u"颜色", u"指定文字颜色", K::Colour, SealRed, 0, 0, L::None, offsetof(SealText, color), NoOptions, false,
     Keep<&TP::color>},
    {u"间距", u"文字间距", K::Integer, 0, -50, 50, L::None, offsetof(SealText, spacing), NoOptions, false,
     Keep<&TP::spacing>},
    {u"横向偏移", u"指定横向偏移位置", K::Integer, 0, 0, 100, L::None, offsetof(SealText, offsetX), NoOptions, false,
     Keep<&TP::offsetX>},
    {u"纵向偏移", u"指定纵向偏移位置", K::Integer, 0, 0, 100, L::None, offsetof(SealText, offsetY), NoOptions, false,
     Keep<&TP::offsetY>},
    {u"排版", u"指定文字排版风格", K::Option, 0, 0, 0, L::None, offsetof(SealText, layout), TextLayoutNames, false,
     Keep<&TP::layout>},
    {u"沿椭圆", u"是：顶部或底部环排沿宽度×高度的椭圆排列，而不是圆", K::Mark, 0, 0, 0, L::None, 0, MarkNames, false,
     Keep<&TP::ellipse>},
};

const BorderFieldRow BorderTable[] = {
    {u"类型", u"指定边框的类型", K::Option, 0, 0, 0, L::None, offsetof(SealBorder, type), BorderTypeNames, false,
     Keep<&BP::type>},
    {u"直径", u"指定边框大小", K::Integer, 256, 50, 1000, L::None, offsetof(SealBorder, width), NoOptions, false,
     Keep<&BP::width>},
    {u"直径", u"指定边框大小", K::Integer, 256, 50, 1000, L::None, offsetof(SealBorder, height), NoOptions, false,
     Keep<&BP::height>},
    {u"圆度", u"指定圆角大小", K::Integer, 0, 0, 100, L::Percent, offsetof(SealBorder, roundness), NoOptions, false,
     Keep<&BP::roundness>},
    {u"线宽", u"边框线条粗细", K::Integer, 4, 1, CPropertiesWnd::MaxSpinLineWidth, L::AtLeastOne,
     offsetof(SealBorder, lineWidth), NoOptions, false, Keep<&BP::lineWidth>},
    // No colour here means no outline at all, so white stays white.
    {u"颜色", u"指定边框的线条颜色", K::Colour, SealRed, 0, 0, L::None, offsetof(SealBorder, lineColor), NoOptions,
     true, Keep<&BP::lineColor>, u"", u"无边线"},
    {u"背景", u"指定边框的背景颜色", K::Colour, White, 0, 0, L::None, offsetof(SealBorder, fillColor), NoOptions, true,
     Keep<&BP::fillColor>},
    {u"椭圆", u"是：圆形边框画成宽度×高度的椭圆（不认椭圆的程序画成其内切圆）", K::Mark, 0, 0, 0, L::None, 0, MarkNames,
     false, Keep<&BP::ellipse>},
};

const ShapeFieldRow ShapeTable[] = {
    {u"类型", u"指定图形的类型", K::Option, 0, 0, 0, L::None, offsetof(SealShape, type), ShapeTypeNames, false,
     Keep<&SP::type>},
    {u"宽度", u"指定图形宽度", K::Integer, 100, 50, 1000, L::None, offsetof(SealShape, width), NoOptions, false,
     Keep<&SP::width>},
    {u"高度", u"指定图形高度", K::Integer, 100, 50, 1000, L::None, offsetof(SealShape, height), NoOptions, false,
     Keep<&SP::height>},
    {u"线宽", u"指定线条宽度", K::Integer, 1, 1, CPropertiesWnd::MaxSpinLineWidth, L::AtLeastOne,
     offsetof(SealShape, lineWidth), NoOptions, false, Keep<&SP::lineWidth>},
    {u"圆度", u"指定圆角大小", K::Integer, 0, 0, 100, L::Percent, offsetof(SealShape, roundness), NoOptions, false,
     Keep<&SP::roundness>},
    {u"颜色", u"指定图形颜色", K::Colour, SealRed, 0, 0, L::None, offsetof(SealShape, color), NoOptions, false,
     Keep<&SP::color>},
    {u"横向偏移", u"指定横向偏移位置", K::Integer, 0, 0, 100, L::None, offsetof(SealShape, offsetX), NoOptions, false,
     Keep<&SP::offsetX>},
    {u"纵向偏移", u"指定纵向偏移位置", K::Integer, 0, 0, 100, L::None, offsetof(SealShape, offsetY), NoOptions, false,
     Keep<&SP::offsetY>},
    {u"图片文件", u"自定义图形文件路径", K::PictureFile, 0, 0, 0, L::None, offsetof(SealShape, imagePath), NoOptions,
     false, Keep<&SP::imagePath>},
};

const AgedFieldRow AgedTable[] = {
    {u"效果", u"开启：印迹像真实盖出的印章一样有细小断笔、浓淡不匀和毛边；同一种子每次都得到同样的印迹",
     K::ExtensionOption, 0, 0, 0, L::None, offsetof(SealExtension, agedLook), AgedLookNames, false,
     Keep<&AP::look>},
    {u"强度", u"做旧的程度（0～100）；0与关闭相同", K::ExtensionInteger, DefaultAgedStrength, 0, MaxAgedStrength,
     L::Percent, offsetof(SealExtension, agedStrength), NoOptions, false, Keep<&AP::strength>},
    {u"种子", u"磨损花样的编号；换一个数得到另一种印迹", K::ExtensionInteger, 0, 0, MaxAgedSeed, L::NotNegative,
     offsetof(SealExtension, agedSeed), NoOptions, false, Keep<&AP::seed>},
};

} // namespace

std::span<const SealFieldRow> SealFields() { return SealTable; }
std::span<const SealFieldRow> ClipFields() { return ClipTable; }
std::span<const TextFieldRow> TextFields() { return TextTable; }
std::span<const BorderFieldRow> BorderFields() { return BorderTable; }
std::span<const ShapeFieldRow> ShapeFields() { return ShapeTable; }
std::span<const AgedFieldRow> AgedFields() { return AgedTable; }

} // namespace vermilion
