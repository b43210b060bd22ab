#pragma once

#include "SealTemplate.h"

class QPainter;

namespace vermilion {

// Draws the seal texts: fonts, measuring, the arc and horizontal layouts.
// Keeps the seal font between renders.
class SealTextDrawing {
public:
    // Draws one text on a seal of sealWidth x sealHeight, or nothing.
    void DrawSealText(QPainter& canvas, const SealText& text, int sealWidth, int sealHeight);

    void releaseResources();
};

} // namespace vermilion
