#pragma once

#include "PictureCache.h"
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
// image and PictureRefusal() says why. Waits at most `wait` for a picture
// still being read (then a null image, the refusal saying it is being read).
QImage LoadShapePicture(const QString& path, std::chrono::milliseconds wait = PictureTimeLimit);

// The file a picture shape names (empty: none): its path as stored, taken
// from `folder` (SealExtension::pictureFolder, the template's folder) when it
// is relative and the folder is known, else from the working folder.
QString ShapePicturePath(const SealShape& shape, const std::u16string& folder);

// Reads the pictures of the record's picture shapes into the picture cache,
// waiting at most `wait` for each: a drawing after it takes them without
// waiting (SealRenderer::setPictureWait(0)) and draws what a drawing that
// waited would. Relative paths are taken from `folder` (ShapePicturePath).
void ReadShapePictures(const SealTemplate& record, std::chrono::milliseconds wait = PictureTimeLimit,
                       const std::u16string& folder = {});

// The box a picture shape is stretched to, in seal pixels.
QRectF PictureShapeBox(const SealShape& shape, int sealWidth, int sealHeight);

// Draws the picture named by the shape's imagePath (relative to `folder`,
// see ShapePicturePath) stretched to the shape's box; nothing when the path
// is empty or the picture cannot be read or is refused, or is still being
// read after `wait`.
void DrawPictureShape(QPainter& canvas, const SealShape& shape, const std::u16string& folder, int sealWidth,
                      int sealHeight, std::chrono::milliseconds wait = PictureTimeLimit);

} // namespace vermilion
