#pragma once

#include <QByteArray>

namespace vermilion {

struct InkOutlines;

// The outlines as an SVG document of the frame's size in millimetres (the
// viewBox in millimetres too): <path> elements filled black even-odd, and
// nothing else (no strokes, texts or pictures).
QByteArray OutlineSvgDocument(const InkOutlines& outlines);

} // namespace vermilion
