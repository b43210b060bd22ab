#pragma once

#include "PictureExport.h"
#include "PictureFormat.h"
#include "ProductionOptions.h"

#include <QStringList>

namespace vermilion {

// Whether a file extension (lower case) names a cut-outline format: "dxf",
// "plt". Such files always hold outlines.
bool IsOutlineExtension(QStringView extension);

// The file and the form of a production export: names ending in .dxf or .plt
// (any case, after at least four characters) are kept as they are; anything
// else follows ResolvePictureFormat.
ResolvedPicturePath ResolveProductionPath(const QString& chosenPath);

// Whether a file is written as production output: any production form is
// asked for, or the file's name is a .dxf or .plt (always outlines). A
// relative name is judged as the export judges it: from the current folder
// ("k.dxf" is an outline, not a picture named "k.dxf.png").
bool IsProductionOutput(const ProductionOptions& options, const QString& path);

// What a production export needs, copied so that it can run on any thread.
struct ProductionExportJob {
    SealTemplate record {};
    SealExtension extension;
    PhysicalSize size;          // the design's physical size
    QString chosenPath;
    ProductionOptions options;
    double dpi = 0;             // 0: DefaultProductionDpi

    // Writes the file: DXF and PLT outlines; SVG as outlines only; PNG, BMP,
    // JPEG and GIF as a black-on-white picture at the density (1-bit in PNG
    // and BMP when `mono`). PDF is refused. The picture shapes left out of
    // outlines go to `leftOutPictures` when given (LeftOutPictureNotes()
    // words them). Drawn by `renderer`, or a renderer of its own when that
    // is null.
    PictureExportResult write(QList<int>* leftOutPictures = nullptr, SealRenderer* renderer = nullptr) const;
};

// A line for each picture shape left out (LeftOutPictureText() with the
// shape's name as the grid shows it).
QStringList LeftOutPictureNotes(const QList<int>& shapes);

} // namespace vermilion
