#include "SealTextDrawing.h"

#include <QPainter>

namespace vermilion {

void SealTextDrawing::DrawSealText(QPainter& canvas, const SealText& text, int sealWidth, int sealHeight)
{
    // Texts are not drawn yet.
    (void)canvas;
    (void)text;
    (void)sealWidth;
    (void)sealHeight;
}

void SealTextDrawing::releaseResources()
{
}

} // namespace vermilion
