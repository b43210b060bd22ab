#pragma once

#include "PictureCache.h"
#include "SealExtension.h"
#include "SealItem.h"
#include "SealTemplate.h"

#include <QPainterPath>
#include <QPointF>

namespace vermilion {

class SealTextDrawing;

// Where an item lies on the seal, in design pixels, from the geometry the
// renderer draws it with, cut to the seal: a filled shape's outline, an
// outlined shape's outline grown by half its line, a picture's box, the
// glyph cells of an arc text, the character boxes of a horizontal text.
// Empty when the item draws nothing (no type, no size, no content, a
// picture that cannot be read, a text without its font) or lies off the
// seal. `text` makes the fonts and keeps glyph outlines. A picture still
// being read after `pictureWait` counts as not drawn; with no wait, a
// picture counts as its last read left it (PictureCache::kept()), without
// reading the file again: the preview picks on what it shows.
QPainterPath SealItemArea(SealTextDrawing& text, const SealTemplate& record, const SealExtension& extension,
                          SealItemRef item, std::chrono::milliseconds pictureWait = PictureTimeLimit);

// The topmost item whose area holds `point` (design pixels): texts above
// shapes, a later one above an earlier one, as they are drawn; none when
// the point hits no item or lies off the seal.
SealItemRef HitTestSeal(SealTextDrawing& text, const SealTemplate& record, const SealExtension& extension,
                        QPointF point, std::chrono::milliseconds pictureWait = PictureTimeLimit);

} // namespace vermilion
