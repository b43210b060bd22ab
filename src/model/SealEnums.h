#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vermilion {

enum BorderType : std::int32_t {
    BorderNone = 0,
    BorderCircle = 1,
    BorderRectangle = 2,
};

enum TextLayout : std::int32_t {
    LayoutNone = 0,
    LayoutTopArc = 1,
    LayoutBottomArc = 2,
    LayoutHorizontal = 3,
};

enum ShapeType : std::int32_t {
    ShapeNone = 0,
    ShapeImage = 1,
    ShapeSolidStar = 2,
    ShapeHollowStar = 3,
    ShapeSolidRect = 4,
    ShapeHollowRect = 5,
    ShapeSolidEllipse = 6,
    ShapeHollowEllipse = 7,
};

// The option texts the editor shows; an option's position is its value.
inline constexpr std::array<std::u16string_view, 3> BorderTypeNames = {
    u"无", u"圆形", u"矩形"};
inline constexpr std::array<std::u16string_view, 4> TextLayoutNames = {
    u"无", u"顶部环排", u"底部环排", u"横向排列"};
inline constexpr std::array<std::u16string_view, 8> ShapeTypeNames = {
    u"无", u"自定义图片", u"实心五星 ★", u"空心五星 ☆",
    u"实心矩形 ■", u"空心矩形 □", u"实心椭圆 ●", u"空心椭圆 ○"};

} // namespace vermilion
