#include "SealBaseLayer.h"

#include "AgedInk.h"
#include "FieldText.h"
#include "SealEnums.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vermilion {

namespace {

// The record is integers and text units without padding (SealTemplate.h):
// its bytes compare as its values. The texts lie between the borders and
// the shapes.
constexpr std::size_t TextsStart = offsetof(SealTemplate, texts);
constexpr std::size_t TextsEnd = offsetof(SealTemplate, shapes);

bool SameOutsideTexts(const SealTemplate& a, const SealExtension& aExtension, const SealTemplate& b,
                      const SealExtension& bExtension)
{
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    return std::memcmp(x, y, TextsStart) == 0
        && std::memcmp(x + TextsEnd, y + TextsEnd, sizeof(SealTemplate) - TextsEnd) == 0 && aExtension == bExtension
        && aExtension.pictureFolder.path == bExtension.pictureFolder.path;
}

bool SameText(const SealText& a, const SealText& b)
{
    return std::memcmp(&a, &b, sizeof(SealText)) == 0;
}

} // namespace

bool SealBaseLayer::fits(const SealTemplate& other, const SealExtension& otherExtension) const
{
    if (image.isNull() || image.width() != other.width || image.height() != other.height
        || !SameOutsideTexts(record, extension, other, otherExtension))
        return false;
    for (std::size_t i = 0; i < texts; ++i)
        if (!SameText(record.texts[i], other.texts[i]))
            return false;
    return true;
}

bool MayKeepBaseLayer(const SealTemplate& record, const SealExtension& extension)
{
    // The line pattern and the micro-text lie under the texts but take their
    // ink (and the micro-text its face) from them (RingInterior.h).
    if (record.width < 1 || record.height < 1 || std::int64_t(record.width) * record.height > MaxLayerPixels
        || DrawsAgedInk(extension) || extension.hasPattern() || extension.hasMicroText())
        return false;
    return std::none_of(std::begin(record.shapes), std::end(record.shapes), [](const SealShape& shape) {
        return shape.type == ShapeImage && !FieldText(shape.imagePath).empty();
    });
}

std::optional<std::size_t> FirstChangedText(const SealTemplate& earlier, const SealExtension& earlierExtension,
                                            const SealTemplate& record, const SealExtension& extension)
{
    if (!SameOutsideTexts(earlier, earlierExtension, record, extension))
        return std::nullopt;
    for (std::size_t i = 0; i < TextCount; ++i)
        if (!SameText(earlier.texts[i], record.texts[i]))
            return i;
    return TextCount;
}

} // namespace vermilion
