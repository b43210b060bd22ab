#pragma once

#include "SealColor.h"

#include <QImage>
#include <QString>

namespace vermilion {

class SealRenderer;

struct PictureExportResult {
    bool ok = false;
    QString path;     // the file written (or that was to be written)
    QString message;  // what the user is shown on failure: "保存失败 <cause>"
};

// Writes the seal bitmap as a picture at `chosenPath`. Nothing half-written
// is ever left behind and an existing file is replaced only by a complete one.
PictureExportResult WriteSealPicture(const QImage& seal, SealColor backgroundColor, const QString& chosenPath);

// Saves the renderer's seal bitmap, rendering once first when there is none.
// A renderer that still has no seal bitmap gives ok = false and an empty message.
PictureExportResult ExportSealPicture(SealRenderer& renderer, const QString& chosenPath);

} // namespace vermilion
