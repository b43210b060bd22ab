/*
 * Converts the seal record to and from its little-endian byte image. On a little-endian host the
 * image is a plain copy of the record; on a big-endian host SwapTemplateByteOrder reverses each
 * field in place. It walks the image once with a cursor and uses ForEachTextField to find where
 * 16-bit text ranges break up the 32-bit fields. The swap is its own inverse, so reading and
 * writing share it.
 */
#include "TemplateBytes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace vermilion {

namespace {

// A half-open byte range, begin included and end excluded.
struct Range {
    std::size_t begin;
    std::size_t end;
};

// Where the UTF-16 fields lie in the byte image; everything else is made of
// 32-bit fields.
template <typename F>
void ForEachTextField(F&& visit)
{
    // Ranges are visited in ascending offset order, which the single forward cursor in
    // SwapTemplateByteOrder depends on.
    visit(Range{offsetof(SealTemplate, magic), offsetof(SealTemplate, magic) + sizeof(char16_t) * MagicUnits});
    for (std::size_t t = 0; t < TextCount; ++t) {
        const std::size_t base = offsetof(SealTemplate, texts) + t * sizeof(SealText);
        visit(Range{base + offsetof(SealText, content), base + offsetof(SealText, content) + 2 * TextUnits});
        const std::size_t face = base + offsetof(SealText, font) + offsetof(SealFont, faceName);
        visit(Range{face, face + 2 * FaceNameUnits});
    }
    for (std::size_t s = 0; s < ShapeCount; ++s) {
        const std::size_t base = offsetof(SealTemplate, shapes) + s * sizeof(SealShape);
        visit(Range{base + offsetof(SealShape, imagePath), base + offsetof(SealShape, imagePath) + 2 * TextUnits});
    }
}

} // namespace

void SwapTemplateByteOrder(TemplateImage& image)
{
    std::size_t at = 0;
    // Reverses each 4-byte word from the cursor up to end; for the magic range, swapWords(4)
    // reverses bytes 0 to 3 (version), then its 16 units are swapped up to byte 36.
    auto swapWords = [&](std::size_t end) {
        for (; at + 4 <= end; at += 4) {
            std::swap(image[at], image[at + 3]);
            std::swap(image[at + 1], image[at + 2]);
        }
    };
    ForEachTextField([&](Range text) {
        swapWords(text.begin);
        for (; at + 2 <= text.end; at += 2)
            std::swap(image[at], image[at + 1]);
    });
    // Handles any 32-bit fields after the last text range; here there are none, since the last
    // image path ends at byte 5512.
    swapWords(image.size());
}

TemplateImage WriteTemplateBytes(const SealTemplate& record)
{
    TemplateImage image;
    std::memcpy(image.data(), &record, image.size());
    if constexpr (std::endian::native == std::endian::big)
        SwapTemplateByteOrder(image);
    return image;
}

std::optional<SealTemplate> ReadTemplateBytes(const std::uint8_t* data, std::size_t size)
{
    // A null source or one under 5512 bytes yields no record.
    if (data == nullptr || size < SealTemplateSize)
        return std::nullopt;
    TemplateImage image;
    // Only the first 5512 bytes are copied; anything after them is left for the caller.
    std::copy_n(data, image.size(), image.begin());
    if constexpr (std::endian::native == std::endian::big)
        SwapTemplateByteOrder(image);
    SealTemplate record;
    std::memcpy(&record, image.data(), sizeof record);
    return record;
}

} // namespace vermilion
