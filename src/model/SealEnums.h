/*
 * Declares the integers the record stores for border types, text layouts and shape types, and the
 * editor's option names, listed in value order.
 */
#pragma once

#include "UiText.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vermilion {

// These numbers are stored in template files, and each one is also the index of its name in the
// matching names array.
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
    UI_TEXT("Option", "无"), UI_TEXT("Option", "圆形"), UI_TEXT("Option", "矩形")};
// The position must equal the TextLayout value, so entry 1 is the top arc.
inline constexpr std::array<std::u16string_view, 4> TextLayoutNames = {
    UI_TEXT("Option", "无"), UI_TEXT("Option", "顶部环排"), UI_TEXT("Option", "底部环排"), UI_TEXT("Option", "横向排列")};
// Values 0 to 7 each have a name here; a new shape type needs its name at the position of its
// value.
inline constexpr std::array<std::u16string_view, 8> ShapeTypeNames = {
    UI_TEXT("Option", "无"), UI_TEXT("Option", "自定义图片"), UI_TEXT("Option", "实心五星 ★"), UI_TEXT("Option", "空心五星 ☆"),
    UI_TEXT("Option", "实心矩形 ■"), UI_TEXT("Option", "空心矩形 □"), UI_TEXT("Option", "实心椭圆 ●"), UI_TEXT("Option", "空心椭圆 ○")};

} // namespace vermilion
