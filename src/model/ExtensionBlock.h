#pragma once

#include "SealExtension.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vermilion {

// The extension block that may follow the 5512-byte record in a template
// file. Readers of the plain record never look past byte 5512, so the block
// costs them nothing.
//
// Layout (little-endian):
//   0  4  magic "VmEx"
//   4  2  format version (1)
//   6  2  header size (16)
//   8  4  payload length in bytes
//  12  4  CRC-32 (IEEE) of the payload
//  16  .. payload: entries of { u16 tag, u16 reserved (0), u32 length, data }
// Entries with unknown tags are skipped, so later fields are new tags.
// Tag 1, physical size: i32 width, i32 height in micrometres (0: not set).
// Tag 2, ellipse borders: one byte per border (5), 1 for an ellipse.
// Tag 3, ellipse texts: one byte per text (4), 1 for an arc along an ellipse.
// A mark other than 0 or 1 counts as 0. Tags 2 and 3 are written only when
// a mark is set.
// Tag 4, aged look: i32 strength (0..100), u32 seed; written only when the
// look is on, and its presence turns it on. A strength outside 0..100 is
// held to it, the seed's top bit is dropped (seeds are 0..2^31-1), and an
// entry shorter than 8 bytes is skipped.
// Tag 7, aged edge: i32 edge (0..100); written only when the look is on and
// the edge is above 0 (a design without it saves as before). A separate tag
// rather than a longer tag 4, so that a reader that knows only tag 4 keeps
// it as an unknown entry and writes it back. Without tag 4 it is read but
// draws nothing; the edge is held to 0..100, and an entry shorter than 4
// bytes is skipped.
// Tag 5, line pattern: i32 line width (um), i32 count, i32 amplitude, u32
// seed; written only when the pattern is on, and its presence turns it on.
// Values are held to their ranges (SealExtension.h), the seed's top bit is
// dropped, and an entry shorter than 16 bytes is skipped.
// Tag 6, micro-text: i32 letter height (um), i32 inset (um), then the text
// in UTF-16LE (at most MaxMicroTextUnits units; an odd last byte is
// ignored); written only when the text is not empty. The numbers are held
// to their ranges, and an entry shorter than 8 bytes is skipped.
inline constexpr char ExtensionMagic[4] = {'V', 'm', 'E', 'x'};
inline constexpr std::uint16_t ExtensionVersion = 1;
inline constexpr std::size_t ExtensionHeaderSize = 16;
// A payload larger than this is not read.
inline constexpr std::size_t MaxExtensionPayload = 64 * 1024;

enum ExtensionTag : std::uint16_t {
    TagPhysicalSize = 1,
    TagEllipseBorders = 2,
    TagEllipseTexts = 3,
    TagAgedLook = 4,
    TagLinePattern = 5,
    TagMicroText = 6,
    TagAgedEdge = 7,
};

// The block for the extension: empty when nothing in it is set.
std::vector<std::uint8_t> WriteExtensionBlock(const SealExtension& extension);

// The extension from the bytes that follow the record, or nothing when
// there are none or they are not a block this reader understands (wrong
// magic, version, length or check). Values out of range count as not set.
std::optional<SealExtension> ReadExtensionBlock(const std::uint8_t* data, std::size_t size);

// CRC-32 (IEEE 802.3, as zlib computes it).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

} // namespace vermilion
