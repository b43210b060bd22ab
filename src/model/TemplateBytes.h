#pragma once

#include "SealTemplate.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vermilion {

using TemplateImage = std::array<std::uint8_t, SealTemplateSize>;

// The record's byte image: little-endian integers and UTF-16LE units,
// whatever the host's byte order.
TemplateImage WriteTemplateBytes(const SealTemplate& record);

// A record from a byte source. Fewer than 5512 bytes give nothing; of a
// longer source only the first 5512 bytes are used.
std::optional<SealTemplate> ReadTemplateBytes(const std::uint8_t* data, std::size_t size);

// Reverses the byte order of every field of a byte image in place: 32-bit
// fields as four bytes, text fields unit by unit. Used on big-endian hosts.
void SwapTemplateByteOrder(TemplateImage& image);

} // namespace vermilion
