#pragma once

#include "SealTemplate.h"

#include <QImage>
#include <QString>

class QPainter;

namespace vermilion {

// Largest decoded picture accepted, in megabytes of image memory.
inline constexpr int PictureAllocationLimitMB = 256;

// Decodes a picture file. Only regular files are read (a FIFO, a device or
// a folder gives a null image without blocking); a file the decoder cannot
// read completely, or whose decoded size exceeds the limit, gives a null image.
QImage LoadShapePicture(const QString& path);

// Draws the picture named by the shape's imagePath stretched to the shape's
// box; nothing when the path is empty or the picture cannot be read.
void DrawPictureShape(QPainter& canvas, const SealShape& shape, int sealWidth, int sealHeight);

} // namespace vermilion
