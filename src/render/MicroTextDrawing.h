#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

class QPainter;

namespace vermilion {

class SealTextDrawing;

// The micro-text ring: the extension's micro-text repeated all round the
// inside of the outer ring, in the first text's font and the seal's ink,
// letters upright to the outside and read clockwise from the top. Its
// letters are outlines scaled so that the tallest letter of the text is
// exactly the micro-text height on paper; copies are spread evenly so that
// the ring closes.

// Letters drawn at most: a seal so large that the ring would need more
// gets fewer copies, spread further apart.
inline constexpr int MaxMicroTextLetters = 3000;

// How deep the ring reaches in from the outer ring's inner edge, in
// millimetres (inset plus height); 0 without micro-text.
double MicroTextRingDepthMm(const SealExtension& extension);

// Draws the micro-text of the extension, when there is one, in design
// pixels like SealRenderer::PaintSeal.
void DrawMicroText(QPainter& painter, const SealTemplate& record, const SealExtension& extension,
                   SealTextDrawing& text);

} // namespace vermilion
