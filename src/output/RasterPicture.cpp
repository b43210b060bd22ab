/*
 * Writes the raster picture formats. A path is resolved to its file and format, an encoder is
 * found for that format, and the picture is converted only when the encoder cannot take its pixel
 * format. The bytes are then encoded into an AtomicFile, which replaces the target only on commit.
 * WriteRasterPicture takes one of two routes. It writes the job's seal bitmap, redrawn when
 * pictures need a longer wait, or it draws the design anew at the job's density. Progress is split
 * between drawing and writing.
 */
#include "RasterPicture.h"

#include "AtomicFile.h"
#include "FieldText.h"
#include "PictureEncoders.h"
#include "PictureFormat.h"
#include "SealEnums.h"
#include "SealRenderer.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cmath>

namespace vermilion {

namespace {

// A shape counts as a picture only when its type is image, both sides are positive and its image
// path is not empty.
bool HasPictureShape(const SealTemplate& record)
{
    return std::any_of(std::begin(record.shapes), std::end(record.shapes), [](const SealShape& shape) {
        return shape.type == ShapeImage && shape.width > 0 && shape.height > 0 && !FieldText(shape.imagePath).empty();
    });
}

// The seal to write at its own size. The bitmap handed over may come from a
// preview, which does not wait for pictures: a design with pictures is drawn
// again here, waiting for them as long as the job says, unless the bitmap
// was drawn waiting as long.
QImage SealWithPictures(const PictureExportJob& job)
{
    // The handed bitmap is kept when it is null or the design has no picture. It is also kept when
    // the bitmap was already drawn waiting at least as long as the job asks.
    if (job.seal.isNull() || !HasPictureShape(job.record) || job.sealPictureWait >= job.pictureWait)
        return job.seal;
    // The renderer reads the job's record and extension through callbacks that copy them in.
    SealRenderer renderer([&job](SealTemplate& target) { target = job.record; });
    renderer.setExtensionSource([&job](SealExtension& target) { target = job.extension; });
    renderer.setPictureWait(job.pictureWait);
    renderer.RenderSeal();
    // Falls back to the job's bitmap when the new drawing produced none.
    const QImage seal = renderer.hasSealBitmap() ? renderer.sealBitmap() : job.seal;
    renderer.ReleaseRenderResources();
    return seal;
}

} // namespace

PictureExportResult PictureExportFailure(const QString& path, int errorNumber)
{
    return PictureExportFailure(path, OutputFailure::File(errorNumber));
}

PictureExportResult PictureExportFailure(const QString& path, OutputFailure failure)
{
    failure.path = path;
    return {false, path, std::move(failure)};
}

// Cancelled results carry an empty failure; callers test the cancelled flag.
PictureExportResult PictureExportCancelled(const QString& path)
{
    PictureExportResult result {false, path, {}};
    result.cancelled = true;
    return result;
}

QString AbsolutePicturePath(const QString& path)
{
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return path;
    return QDir::currentPath() + QLatin1Char('/') + path;
}

// The density's size is used only when both sides are positive; otherwise the design's default
// size with an empty extension is used.
PhysicalSize PictureExportSize(const SealTemplate& record, const PictureDensity& density)
{
    if (density.physical.widthMm > 0 && density.physical.heightMm > 0)
        return density.physical;
    return DesignPhysicalSize(record, SealExtension{});
}

QSize PixelsAtDensity(const PhysicalSize& size, double dpi)
{
    // A dpi that is not finite or not positive, or a side that is not finite, gives an empty size.
    if (!std::isfinite(dpi) || dpi <= 0 || !std::isfinite(size.widthMm) || !std::isfinite(size.heightMm))
        return {};
    // Millimetres to inches to pixels, rounded: 30 mm at 600 dpi gives 30 / 25.4 × 600 = 708.66,
    // which rounds to 709.
    const double width = std::round(size.widthMm / 25.4 * dpi);
    const double height = std::round(size.heightMm / 25.4 * dpi);
    // The product is taken in double, so a huge size is refused instead of overflowing an int.
    if (width < 1 || height < 1 || width * height > double(MaxSealPixels))
        return {};
    return QSize(int(width), int(height));
}

// Paints the seal over a white RGB32 canvas, so transparent parts come out white and the density
// is kept. It returns a null image when the canvas cannot be allocated.
QImage FlattenOnWhite(const QImage& seal)
{
    QImage picture(seal.size(), QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.setDotsPerMeterX(seal.dotsPerMeterX());
    picture.setDotsPerMeterY(seal.dotsPerMeterY());
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, seal);
    painter.end();
    return picture;
}

PictureExportResult WriteSealPicture(const QImage& seal, SealColor backgroundColor, const QString& chosenPath,
                                     const ExportProgress& progress)
{
    if (chosenPath.isEmpty())
        return PictureExportFailure(chosenPath, ENOENT);
    const ResolvedPicturePath target = ResolvePictureFormat(AbsolutePicturePath(chosenPath));
    if (seal.isNull())
        return PictureExportFailure(target.path, OutputFailure::Of(OutputFailureCode::EmptySeal));
    // A negative index means no encoder is registered for the format's MIME type.
    const int encoder = FindImageEncoder(PictureMimeType(target.extension));
    if (encoder < 0)
        return PictureExportFailure(target.path, OutputFailure::WithDetail(OutputFailureCode::NoEncoder, target.extension));

    // The opaque formats lay the picture on white a strip at a time (see
    // OpaqueRows): no copy of the whole picture is made here. A seal with a
    // background colour is opaque, so the colour needs no case of its own.
    (void)backgroundColor;
    QImage picture = seal;
    // A 1-bit picture stays 1-bit in PNG and BMP.
    const bool keepsMono = seal.format() == QImage::Format_Mono
        && (target.extension == QLatin1String("png") || target.extension == QLatin1String("bmp"));
    // ARGB32 and RGB32 pass through as they are, and so does Mono bound for PNG or BMP. Anything
    // else, such as Mono bound for JPEG, is converted to ARGB32.
    if (seal.format() != QImage::Format_ARGB32 && seal.format() != QImage::Format_RGB32 && !keepsMono)
        picture = seal.convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull())
        return PictureExportFailure(target.path, OutputFailure::Of(OutputFailureCode::OutOfMemory));

    // An AtomicFile left uncommitted is discarded by its destructor, so any early return below
    // leaves the target untouched.
    AtomicFile file(QFile::encodeName(target.path).toStdString());
    if (!file.open())
        return PictureExportFailure(target.path, file.error());
    ProgressMeter meter(progress);
    const EncodeResult encoded = ImageEncoders()[std::size_t(encoder)].encode(picture, file, meter);
    // Cancellation is checked first, so a stopped encode is reported as cancelled, not failed.
    if (encoded.cancelled)
        return PictureExportCancelled(target.path);
    if (encoded.failure.failed())
        return PictureExportFailure(target.path, encoded.failure);
    // The target is replaced only here, after the encoder has finished; the progress meter
    // finishes only on success.
    if (!file.commit())
        return PictureExportFailure(target.path, file.error());
    meter.finish();
    return {true, target.path, {}};
}

PictureExportJob PictureExportJob::FromRenderer(const SealRenderer& renderer, const QString& chosenPath,
                                                const PictureDensity& density)
{
    PictureExportJob job {renderer.renderRecord(), renderer.renderExtension(), renderer.sealBitmap(), chosenPath, density};
    // Records how long the bitmap waited for pictures, which SealWithPictures compares with the
    // job's wait.
    job.sealPictureWait = renderer.bitmapPictureWait();
    return job;
}

PictureExportResult WriteRasterPicture(const PictureExportJob& job, SealRenderer& renderer, ProgressMeter& progress)
{
    const SealTemplate& record = job.record;
    const auto writeOn = [&progress](double done) { return progress.advance(done); };
    // The negated test also sends a NaN density down the bitmap route.
    if (!(job.density.dpi > 0))
        return WriteSealPicture(SealWithPictures(job), record.backgroundColor, job.chosenPath, writeOn);
    const ResolvedPicturePath target = ResolvePictureFormat(AbsolutePicturePath(job.chosenPath));
    const QSize pixels = PixelsAtDensity(PictureExportSize(record, job.density), job.density.dpi);
    if (pixels.isEmpty())
        return PictureExportFailure(target.path, OutputFailure::AtDensity(job.density.dpi));
    // Drawing takes the first 0.4 of the progress. The return of advance(0) is ignored, and
    // cancellation is honoured only once drawing ends.
    progress.beginStage(0, PictureDrawingShare);
    progress.advance(0);
    QImage picture = renderer.RenderSealImage(record, job.extension, pixels.width(), pixels.height());
    if (picture.isNull())
        return PictureExportFailure(target.path, OutputFailure::Of(OutputFailureCode::OutOfMemory));
    if (!progress.advance(1))
        return PictureExportCancelled(target.path);
    // Dots per metre is dpi / 0.0254, so 300 dpi gives 11811.
    const int dotsPerMetre = int(std::lround(job.density.dpi / 0.0254));
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    // Writing takes the remaining 0.6 of the progress.
    progress.beginStage(PictureDrawingShare, 1);
    return WriteSealPicture(picture, record.backgroundColor, target.path, writeOn);
}

} // namespace vermilion
