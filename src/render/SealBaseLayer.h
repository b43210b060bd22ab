#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <QImage>

#include <cstddef>
#include <optional>
#include <string>

namespace vermilion {

// The seal drawn up to one of its texts, kept by a renderer for the next
// render of the same design with other texts from there on (a batch's rows,
// a text being typed): that render starts from a copy of these pixels and
// draws only the texts from `texts` on. Everything else (background,
// borders, line pattern, micro-text, shapes) is drawn before the texts, so
// the result is the same pixels a whole render gives.
struct SealBaseLayer {
    QImage image;           // premultiplied, the seal's size
    SealTemplate record {}; // the design it was drawn from
    SealExtension extension;
    std::size_t texts = 0;  // the texts it holds: 0 to texts - 1

    // Whether a render of `record` and `extension` may start from the layer.
    bool fits(const SealTemplate& record, const SealExtension& extension) const;
};

// Whether a render of the design may start from a base layer at all: a
// seal of at most MaxLayerPixels, drawn without the aged look (which wears
// the ink as a whole), without the line pattern and the micro-text (drawn
// under the texts in the texts' ink and face) and without picture shapes
// (their files are read as each render draws them).
inline constexpr std::int64_t MaxLayerPixels = std::int64_t(1) << 22;
bool MayKeepBaseLayer(const SealTemplate& record, const SealExtension& extension);

// The first text in which `record` differs from `earlier` when nothing else
// of the two designs differs (TextCount when nothing does); none when more
// than texts differ.
std::optional<std::size_t> FirstChangedText(const SealTemplate& earlier, const SealExtension& earlierExtension,
                                            const SealTemplate& record, const SealExtension& extension);

} // namespace vermilion
