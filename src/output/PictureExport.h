#pragma once

#include "SealColor.h"

#include <QImage>
#include <QString>

namespace vermilion {

class ErrorReporter;
class PictureSaveDialog;
class SealRenderer;

struct PictureExportResult {
    bool ok = false;
    QString path;     // the file written (or that was to be written)
    QString message;  // what the user is shown on failure: "保存失败 <cause>"
};

// The seal laid on opaque white (Format_RGB32), the way it looks on paper;
// a null image when memory runs out.
QImage FlattenOnWhite(const QImage& seal);

// Writes the seal bitmap as a picture. The file name and format follow
// ResolvePictureFormat (a relative path is taken from the current folder
// first). PNG keeps the seal's alpha; JPEG, GIF and BMP lay the seal on white
// (a seal with a background colour is opaque already, so backgroundColor no
// longer changes the pixels), a strip at a time without copying the bitmap.
// Nothing half-written is ever left behind and an existing file is replaced
// only by a complete one.
PictureExportResult WriteSealPicture(const QImage& seal, SealColor backgroundColor, const QString& chosenPath);

// Saves the renderer's seal bitmap, rendering once first when there is none.
// A renderer that still has no seal bitmap gives ok = false and an empty message.
PictureExportResult ExportSealPicture(SealRenderer& renderer, const QString& chosenPath);

// The save-picture command: renders once when there is no seal bitmap (and
// does nothing when there still is none), asks for the file, writes it and
// shows "保存失败 <cause>" through `errors` when that fails. A cancelled
// dialog writes nothing: ok = false with an empty message.
PictureExportResult SaveSealPicture(SealRenderer& renderer, PictureSaveDialog& dialog, ErrorReporter& errors);

} // namespace vermilion
