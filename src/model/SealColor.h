#pragma once

#include <cstdint>

namespace vermilion {

// A colour as stored in a seal record: red in the lowest byte, then green,
// then blue (0x00BBGGRR). The top byte carries nothing.
using SealColor = std::uint32_t;

// "No colour": paints nothing where the record allows it (seal background,
// border outline and border fill).
inline constexpr SealColor ColorTransparent = 0xFFFFFFFFu;

// The seal red every default uses: RGB(200, 0, 0).
inline constexpr SealColor SealRed = 0x000000C8u;

constexpr SealColor MakeSealColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return SealColor(red) | (SealColor(green) << 8) | (SealColor(blue) << 16);
}

constexpr std::uint8_t SealColorRed(SealColor c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t SealColorGreen(SealColor c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t SealColorBlue(SealColor c) { return std::uint8_t((c >> 16) & 0xFF); }

// Opaque 0xAARRGGBB for drawing; the stored top byte is ignored and
// ColorTransparent is not special here.
constexpr std::uint32_t ToArgb(SealColor c)
{
    return 0xFF000000u | (std::uint32_t(SealColorRed(c)) << 16)
        | (std::uint32_t(SealColorGreen(c)) << 8) | std::uint32_t(SealColorBlue(c));
}

} // namespace vermilion
