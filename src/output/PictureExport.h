#pragma once

#include "ExportProgress.h"
#include "OutputFailure.h"
#include "PictureCache.h"
#include "PictureChoice.h"
#include "SealColor.h"
#include "SealExtension.h"
#include "SealTemplate.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <chrono>
#include <functional>

namespace vermilion {

class SealRenderer;

struct PictureExportResult {
    bool ok = false;
    QString path;           // the file written (or that was to be written)
    OutputFailure failure;  // why it failed; OutputFailureText() words it
    // Stopped because the progress receiver asked: nothing was written, an
    // existing file is as it was, and there is nothing to show.
    bool cancelled = false;
    // The picture shapes (by number) that production outlines left out of a
    // file that was written; LeftOutPictureNotes() words them.
    QList<int> leftOutPictures {};
};

// How large a picture is: the design's own pixels (dpi 0, the default), or
// its physical size at a density in dots per inch. SVG and PDF always take
// the physical size; a physical size of 0 means the design's default one.
struct PictureDensity {
    double dpi = 0;
    PhysicalSize physical;
};

// Pixels of a physical size at a density: round(mm / 25.4 * dpi) each way.
// An empty size when the density is not a positive finite number, a side
// comes to less than 1 pixel, or the picture would exceed MaxSealPixels.
QSize PixelsAtDensity(const PhysicalSize& size, double dpi);

// The seal laid on opaque white (Format_RGB32), the way it looks on paper;
// a null image when memory runs out.
QImage FlattenOnWhite(const QImage& seal);

// Writes the seal bitmap as a picture. The file name and format follow
// ResolvePictureFormat (a relative path is taken from the current folder
// first). PNG keeps the seal's alpha; JPEG, GIF and BMP lay the seal on white
// (a seal with a background colour is opaque already, so backgroundColor no
// longer changes the pixels), a strip at a time without copying the bitmap.
// Nothing half-written is ever left behind and an existing file is replaced
// only by a complete one. Progress goes to `progress`, which can stop the
// writing (then cancelled is set).
PictureExportResult WriteSealPicture(const QImage& seal, SealColor backgroundColor, const QString& chosenPath,
                                     const ExportProgress& progress = {});

// One picture export with everything it needs copied from the renderer, so
// that it can be written on any thread: the seal bitmap (shared, and never
// changed once rendered), the design with its extension, the file and the
// density. A design with picture shapes is drawn again when written, so
// that a picture the bitmap left out while it was being read is in the file,
// unless the bitmap's own render waited for pictures as long as the job would.
struct PictureExportJob {
    SealTemplate record {};
    SealExtension extension;
    QImage seal;
    QString chosenPath;
    PictureDensity density;
    // How long the drawing waits for each picture that is still being read.
    std::chrono::milliseconds pictureWait = PictureTimeLimit;
    // How long the render that drew `seal` waited for each picture (none
    // for a preview): at least pictureWait, and `seal` holds every picture a
    // new drawing would, so it is written as it is.
    std::chrono::milliseconds sealPictureWait {0};

    // The renderer's last render, to be written to `chosenPath`.
    static PictureExportJob FromRenderer(const SealRenderer& renderer, const QString& chosenPath,
                                         const PictureDensity& density);
    // Writes the file as ExportSealPicture does. A vector document, or a
    // picture at a density, is drawn by `renderer`, or when that is null by
    // a renderer made for the purpose on the calling thread.
    PictureExportResult write(const ExportProgress& progress = {}, SealRenderer* renderer = nullptr) const;
};

// Runs the writing step of an export and returns its result: the desktop
// program on a thread of its own behind a progress dialog; none runs it
// right away on the calling thread.
using ExportWrite = std::function<PictureExportResult(const ExportProgress& progress)>;
using RunExport = std::function<PictureExportResult(const ExportWrite& write)>;

// Saves the renderer's seal bitmap, rendering once first when there is none.
// A renderer that still has no seal bitmap gives ok = false and NoSealPicture.
// At a density the design is drawn anew at that size (never the bitmap
// enlarged) and the file records the density (PNG pHYs, JPEG JFIF, BMP
// pixels per metre; GIF has none). SVG and PDF are vector documents of the
// physical size.
PictureExportResult ExportSealPicture(SealRenderer& renderer, const QString& chosenPath,
                                      const PictureDensity& density = {});

// The save-picture command's work: renders once when there is no seal
// bitmap (when there still is none it fails with NoSealPicture and asks
// nothing), asks `choose` for the file, and writes it. A cancelled choice
// writes nothing: ok = false with no failure. Production output (an option,
// or .dxf and .plt) lists the picture shapes it left out. The result is for
// the caller to show; nothing is shown here.
// The density is the choice's; `physical` is the design's size. The file is
// written through `run` when given, else right away with `renderer`.
PictureExportResult SaveSealPicture(SealRenderer& renderer, const ChoosePicture& choose,
                                    const PhysicalSize& physical = {}, const RunExport& run = {});

} // namespace vermilion
