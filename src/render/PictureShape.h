#pragma once

#include "PictureDecoder.h"
#include "SealTemplate.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace vermilion {

// The picture of a picture shape, through the picture cache (see
// PictureCache). Only regular files are read (a FIFO, a device or a folder
// gives a null image without blocking); a file the decoder cannot read
// completely, or that breaks a bound of DecodePictureBytes(), gives a null
// image and PictureRefusal() says why.
QImage LoadShapePicture(const QString& path);

// The box a picture shape is stretched to, in seal pixels.
QRectF PictureShapeBox(const SealShape& shape, int sealWidth, int sealHeight);

// Draws the picture named by the shape's imagePath stretched to the shape's
// box; nothing when the path is empty or the picture cannot be read or is
// refused.
void DrawPictureShape(QPainter& canvas, const SealShape& shape, int sealWidth, int sealHeight);

} // namespace vermilion
