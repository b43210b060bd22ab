#pragma once

#include "ExportProgress.h"
#include "PictureExport.h"

#include <QString>

namespace vermilion {

// The raster half of the picture export (PNG, BMP, JPEG, GIF), kept apart
// from the vector documents and the production output so that a program
// that only writes pictures loads nothing else.

// Drawing the design anew takes this share of an export at a density or to a
// vector document; writing the rest.
inline constexpr double PictureDrawingShare = 0.4;

// What a failed or stopped export returns: the system's error number, or a
// failure (given the path here), or cancelled.
PictureExportResult PictureExportFailure(const QString& path, int errorNumber);
PictureExportResult PictureExportFailure(const QString& path, OutputFailure failure);
PictureExportResult PictureExportCancelled(const QString& path);

// A relative path taken from the current folder.
QString AbsolutePicturePath(const QString& path);

// The physical size an export draws at: the density's, else the design's
// default one.
PhysicalSize PictureExportSize(const SealTemplate& record, const PictureDensity& density);

// Writes a job whose format is a raster one: the seal bitmap as it is, or the
// design drawn anew at the job's density.
PictureExportResult WriteRasterPicture(const PictureExportJob& job, SealRenderer& renderer, ProgressMeter& progress);

} // namespace vermilion
