#pragma once

namespace vermilion {

// The maker's web site (a reserved example domain: there is no real site).
inline constexpr char MakerWebAddress[] = "yinyi.example";
inline constexpr char MakerWebUrl[] = "https://yinyi.example/";
// How the templates that carry it along the bottom arc spell it.
inline constexpr char16_t MakerWebAddressCaps[] = u"YINYI.EXAMPLE";

} // namespace vermilion
