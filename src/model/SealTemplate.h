/*
 * Declares the seal template record and its parts: a header of version and magic text, the canvas
 * size and background colour, a clip rectangle, then fixed arrays of five borders, four texts and
 * five shapes. Every slot is present in every record, used or not, so each record has the same
 * size whatever it holds. TemplateBytes copies the record to and from its byte image, and
 * TemplateHeader stamps and checks the version and magic.
 */
#pragma once

#include "SealColor.h"

#include <cstddef>
#include <cstdint>

namespace vermilion {

// The seal record is a plain value whose in-memory layout is also its byte
// image (template files and built-in templates): little-endian 32-bit
// integers and UTF-16 code units, no padding. The static_asserts below pin
// every offset.

inline constexpr std::size_t MagicUnits = 16;
inline constexpr std::size_t TextUnits = 260;      // at most 259 units plus the terminator
inline constexpr std::size_t FaceNameUnits = 32;   // at most 31 units plus the terminator
// These counts fix how many slots each array has in the byte image, so changing one moves every
// later offset and the asserts below stop the build.
inline constexpr std::size_t BorderCount = 5;
inline constexpr std::size_t TextCount = 4;
inline constexpr std::size_t ShapeCount = 5;

// Seven 4-byte fields, 28 bytes in all; the asserts also prove that SealColor takes exactly 4
// bytes here.
struct SealBorder {
    std::int32_t type;        // BorderType
    std::int32_t width;
    std::int32_t height;
    std::int32_t roundness;
    std::int32_t lineWidth;
    SealColor lineColor;
    SealColor fillColor;
};

struct SealFont {
    // 32 units take 64 bytes, so the style flags start at offset 64.
    char16_t faceName[FaceNameUnits];
    std::int32_t bold;
    std::int32_t italic;
    std::int32_t underline;
};

struct SealText {
    // 260 units take 520 bytes, which is where areaWidth begins.
    char16_t content[TextUnits];
    std::int32_t areaWidth;
    std::int32_t areaHeight;
    SealFont font;
    std::int32_t size;
    SealColor color;
    std::int32_t layout;      // TextLayout
    std::int32_t spacing;
    std::int32_t offsetX;
    std::int32_t offsetY;
    // The two reserved fields keep their 8 bytes in the image, so a text slot stays 636 bytes.
    std::int32_t reserved1;
    std::int32_t reserved2;
};

struct SealShape {
    std::int32_t type;        // ShapeType
    std::int32_t width;
    std::int32_t height;
    std::int32_t lineWidth;
    std::int32_t roundness;
    SealColor color;
    std::int32_t offsetX;
    std::int32_t offsetY;
    // The path comes last, so the eight 32-bit fields before it fill the first 32 bytes.
    char16_t imagePath[TextUnits];
};

// Each text field starts on a multiple of 4 bytes, which the byte-order swap in TemplateBytes
// relies on when it switches between 32-bit words and 16-bit units.
struct SealTemplate {
    std::int32_t version;
    char16_t magic[MagicUnits];
    std::int32_t width;
    std::int32_t height;
    SealColor backgroundColor;
    std::int32_t clipLeft;
    std::int32_t clipTop;
    std::int32_t clipWidth;
    std::int32_t clipHeight;
    std::int32_t clipCorner;
    SealBorder borders[BorderCount];
    SealText texts[TextCount];
    SealShape shapes[ShapeCount];
};

// 68 bytes of header and clip fields, plus 5 × 28 for borders, 4 × 636 for texts and 5 × 552 for
// shapes: 68 + 140 + 2544 + 2760 = 5512.
inline constexpr std::size_t SealTemplateSize = 5512;

// Text fields are counted in 2-byte units in every byte offset computed from them.
static_assert(sizeof(char16_t) == 2);
static_assert(sizeof(SealBorder) == 28);
static_assert(sizeof(SealFont) == 76);
static_assert(sizeof(SealText) == 636);
static_assert(sizeof(SealShape) == 552);
static_assert(sizeof(SealTemplate) == SealTemplateSize);

// Adding, removing or reordering a field makes one of these fail at compile time instead of
// silently changing the file format.
static_assert(offsetof(SealTemplate, version) == 0);
static_assert(offsetof(SealTemplate, magic) == 4);
static_assert(offsetof(SealTemplate, width) == 36);
static_assert(offsetof(SealTemplate, height) == 40);
static_assert(offsetof(SealTemplate, backgroundColor) == 44);
static_assert(offsetof(SealTemplate, clipLeft) == 48);
static_assert(offsetof(SealTemplate, clipTop) == 52);
static_assert(offsetof(SealTemplate, clipWidth) == 56);
static_assert(offsetof(SealTemplate, clipHeight) == 60);
static_assert(offsetof(SealTemplate, clipCorner) == 64);
static_assert(offsetof(SealTemplate, borders) == 68);
static_assert(offsetof(SealTemplate, texts) == 208);
static_assert(offsetof(SealTemplate, shapes) == 2752);

static_assert(offsetof(SealBorder, type) == 0);
static_assert(offsetof(SealBorder, width) == 4);
static_assert(offsetof(SealBorder, height) == 8);
static_assert(offsetof(SealBorder, roundness) == 12);
static_assert(offsetof(SealBorder, lineWidth) == 16);
static_assert(offsetof(SealBorder, lineColor) == 20);
static_assert(offsetof(SealBorder, fillColor) == 24);

static_assert(offsetof(SealText, content) == 0);
static_assert(offsetof(SealText, areaWidth) == 520);
static_assert(offsetof(SealText, areaHeight) == 524);
static_assert(offsetof(SealText, font) == 528);
static_assert(offsetof(SealText, size) == 604);
static_assert(offsetof(SealText, color) == 608);
static_assert(offsetof(SealText, layout) == 612);
static_assert(offsetof(SealText, spacing) == 616);
static_assert(offsetof(SealText, offsetX) == 620);
static_assert(offsetof(SealText, offsetY) == 624);
static_assert(offsetof(SealText, reserved1) == 628);
static_assert(offsetof(SealText, reserved2) == 632);

static_assert(offsetof(SealFont, faceName) == 0);
static_assert(offsetof(SealFont, bold) == 64);
static_assert(offsetof(SealFont, italic) == 68);
static_assert(offsetof(SealFont, underline) == 72);

static_assert(offsetof(SealShape, type) == 0);
static_assert(offsetof(SealShape, width) == 4);
static_assert(offsetof(SealShape, height) == 8);
static_assert(offsetof(SealShape, lineWidth) == 12);
static_assert(offsetof(SealShape, roundness) == 16);
static_assert(offsetof(SealShape, color) == 20);
static_assert(offsetof(SealShape, offsetX) == 24);
static_assert(offsetof(SealShape, offsetY) == 28);
static_assert(offsetof(SealShape, imagePath) == 32);

} // namespace vermilion
