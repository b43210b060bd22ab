#include "PictureExport.h"

#include "AtomicFile.h"
#include "FieldText.h"
#include "FileErrors.h"
#include "OutputSeams.h"
#include "PictureEncoders.h"
#include "PictureFormat.h"
#include "ProductionExport.h"
#include "SealEnums.h"
#include "SealRenderer.h"
#include "VectorExport.h"
#include "SealSizeCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cmath>
#include <memory>

namespace vermilion {

namespace {

PictureExportResult Failure(const QString& path, int errorNumber)
{
    return {false, path,
            QCoreApplication::translate("PictureExport", "保存失败 ") + QString::fromStdString(DescribeFileFailure(path.toStdString(), errorNumber))};
}

PictureExportResult Failure(const QString& path, const QString& problem)
{
    return {false, path, QCoreApplication::translate("PictureExport", "保存失败 %1：%2").arg(path, problem)};
}

QString AbsolutePath(const QString& path)
{
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return path;
    return QDir::currentPath() + QLatin1Char('/') + path;
}

PhysicalSize ExportSize(const SealTemplate& record, const PictureDensity& density)
{
    if (density.physical.widthMm > 0 && density.physical.heightMm > 0)
        return density.physical;
    return DesignPhysicalSize(record, SealExtension{});
}

PictureExportResult Cancelled(const QString& path)
{
    PictureExportResult result {false, path, QString()};
    result.cancelled = true;
    return result;
}

PictureExportResult WriteBytes(const QString& path, const QByteArray& bytes)
{
    AtomicFile file(QFile::encodeName(path).toStdString());
    if (!file.open())
        return Failure(path, file.error());
    if (!file.write(bytes.constData(), std::size_t(bytes.size())) || !file.commit())
        return Failure(path, file.error());
    return {true, path, QString()};
}

// Drawing the design anew takes this share of an export at a density or
// to a vector document; writing the rest.
constexpr double DrawingShare = 0.4;

bool HasPictureShape(const SealTemplate& record)
{
    return std::any_of(std::begin(record.shapes), std::end(record.shapes), [](const SealShape& shape) {
        return shape.type == ShapeImage && shape.width > 0 && shape.height > 0 && !FieldText(shape.imagePath).empty();
    });
}

// The seal to write at its own size. The bitmap handed over may come from a
// preview, which does not wait for pictures: a design with pictures is drawn
// again here, waiting for them as long as the job says.
QImage SealWithPictures(const PictureExportJob& job)
{
    if (job.seal.isNull() || !HasPictureShape(job.record))
        return job.seal;
    SealRenderer renderer([&job](SealTemplate& target) { target = job.record; });
    renderer.setExtensionSource([&job](SealExtension& target) { target = job.extension; });
    renderer.setPictureWait(job.pictureWait);
    renderer.RenderSeal();
    const QImage seal = renderer.hasSealBitmap() ? renderer.sealBitmap() : job.seal;
    renderer.ReleaseRenderResources();
    return seal;
}

PictureExportResult WriteJob(const PictureExportJob& job, SealRenderer& renderer, ProgressMeter& progress)
{
    if (job.chosenPath.isEmpty())
        return Failure(job.chosenPath, ENOENT);
    const SealTemplate& record = job.record;
    const ResolvedPicturePath target = ResolvePictureFormat(AbsolutePath(job.chosenPath));
    if (IsVectorPictureExtension(target.extension)) {
        const PhysicalSize size = ExportSize(record, job.density);
        progress.advance(0);
        const QByteArray document = target.extension == QLatin1String("svg")
            ? SealSvgDocument(renderer, record, size, job.extension)
            : SealPdfDocument(renderer, record, size, job.extension);
        if (document.isEmpty())
            return Failure(target.path, QCoreApplication::translate("PictureExport", "无法生成 %1 文档").arg(target.extension.toUpper()));
        if (!progress.advance(DrawingShare))
            return Cancelled(target.path);
        PictureExportResult written = WriteBytes(target.path, document);
        progress.finish();
        return written;
    }
    const auto writeOn = [&progress](double done) { return progress.advance(done); };
    if (!(job.density.dpi > 0))
        return WriteSealPicture(SealWithPictures(job), record.backgroundColor, job.chosenPath, writeOn);
    const QSize pixels = PixelsAtDensity(ExportSize(record, job.density), job.density.dpi);
    if (pixels.isEmpty())
        return Failure(target.path, QCoreApplication::translate("PictureExport", "图片太大或太小：%1 dpi 下的尺寸不在 1 到 2^28 像素之间")
                                        .arg(job.density.dpi));
    progress.beginStage(0, DrawingShare);
    progress.advance(0);
    QImage picture = renderer.RenderSealImage(record, job.extension, pixels.width(), pixels.height());
    if (picture.isNull())
        return Failure(target.path, OutOfMemoryProblem());
    if (!progress.advance(1))
        return Cancelled(target.path);
    const int dotsPerMetre = int(std::lround(job.density.dpi / 0.0254));
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    progress.beginStage(DrawingShare, 1);
    return WriteSealPicture(picture, record.backgroundColor, target.path, writeOn);
}

} // namespace

QSize PixelsAtDensity(const PhysicalSize& size, double dpi)
{
    if (!std::isfinite(dpi) || dpi <= 0 || !std::isfinite(size.widthMm) || !std::isfinite(size.heightMm))
        return {};
    const double width = std::round(size.widthMm / 25.4 * dpi);
    const double height = std::round(size.heightMm / 25.4 * dpi);
    if (width < 1 || height < 1 || width * height > double(MaxSealPixels))
        return {};
    return QSize(int(width), int(height));
}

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
        return Failure(chosenPath, ENOENT);
    const ResolvedPicturePath target = ResolvePictureFormat(AbsolutePath(chosenPath));
    if (seal.isNull())
        return Failure(target.path, QCoreApplication::translate("PictureExport", "没有图章图片"));
    const int encoder = FindImageEncoder(PictureMimeType(target.extension));
    if (encoder < 0)
        return Failure(target.path, QCoreApplication::translate("PictureExport", "没有 %1 格式的编码器").arg(target.extension));

    // The opaque formats lay the picture on white a strip at a time (see
    // OpaqueRows): no copy of the whole picture is made here. A seal with a
    // background colour is opaque, so the colour needs no case of its own.
    (void)backgroundColor;
    QImage picture = seal;
    // A 1-bit picture stays 1-bit in PNG and BMP.
    const bool keepsMono = seal.format() == QImage::Format_Mono
        && (target.extension == QLatin1String("png") || target.extension == QLatin1String("bmp"));
    if (seal.format() != QImage::Format_ARGB32 && seal.format() != QImage::Format_RGB32 && !keepsMono)
        picture = seal.convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull())
        return Failure(target.path, OutOfMemoryProblem());

    AtomicFile file(QFile::encodeName(target.path).toStdString());
    if (!file.open())
        return Failure(target.path, file.error());
    ProgressMeter meter(progress);
    const EncodeResult encoded = ImageEncoders()[std::size_t(encoder)].encode(picture, file, meter);
    if (encoded.cancelled)
        return Cancelled(target.path);
    if (encoded.errorNumber != 0)
        return Failure(target.path, encoded.errorNumber);
    if (!encoded.problem.isEmpty())
        return Failure(target.path, encoded.problem);
    if (!file.commit())
        return Failure(target.path, file.error());
    meter.finish();
    return {true, target.path, QString()};
}

PictureExportJob PictureExportJob::FromRenderer(const SealRenderer& renderer, const QString& chosenPath,
                                                const PictureDensity& density)
{
    return {renderer.renderRecord(), renderer.renderExtension(), renderer.sealBitmap(), chosenPath, density};
}

PictureExportResult PictureExportJob::write(const ExportProgress& progress, SealRenderer* renderer) const
{
    ProgressMeter meter(progress);
    if (renderer != nullptr)
        return WriteJob(*this, *renderer, meter);
    SealRenderer own;
    own.setPictureWait(pictureWait);
    PictureExportResult result = WriteJob(*this, own, meter);
    own.ReleaseRenderResources();
    return result;
}

PictureExportResult ExportSealPicture(SealRenderer& renderer, const QString& chosenPath,
                                      const PictureDensity& density)
{
    if (!renderer.hasSealBitmap())
        renderer.RenderSeal();
    if (!renderer.hasSealBitmap())
        return {false, chosenPath, QString()};
    return PictureExportJob::FromRenderer(renderer, chosenPath, density).write({}, &renderer);
}

PictureExportResult SaveSealPicture(SealRenderer& renderer, PictureSaveDialog& dialog, ErrorReporter& errors,
                                    const PhysicalSize& physical, const RunExport& run)
{
    if (!renderer.hasSealBitmap())
        renderer.RenderSeal();
    if (!renderer.hasSealBitmap()) {
        PictureExportResult nothing;
        nothing.message = NoSealPictureReason(renderer.renderRecord());
        errors.showError(nothing.message);
        return nothing;
    }
    const QString chosen = dialog.choosePicturePath();
    if (chosen.isEmpty())
        return {};
    const ProductionOptions production = dialog.chosenProduction();
    if (production.any() || IsOutlineExtension(ResolveProductionPath(chosen).extension)) {
        // Black ink on white for the seal maker: drawn from the design, with
        // what outlines cannot hold listed once the file is written.
        ProductionExportJob job;
        job.record = renderer.renderRecord();
        job.extension = renderer.renderExtension();
        job.size = physical.widthMm > 0 && physical.heightMm > 0
            ? physical
            : DesignPhysicalSize(job.record, job.extension);
        job.chosenPath = chosen;
        job.options = production;
        job.dpi = dialog.chosenDpi();
        auto warnings = std::make_shared<QStringList>();
        PictureExportResult result = run ? run([job, warnings](const ExportProgress&) { return job.write(warnings.get()); })
                                         : job.write(warnings.get(), &renderer);
        if (!result.ok && !result.cancelled)
            errors.showError(result.message);
        else if (result.ok && !warnings->isEmpty())
            errors.showWarning(warnings->join(QLatin1Char('\n')));
        return result;
    }
    const PictureExportJob job = PictureExportJob::FromRenderer(renderer, chosen, {dialog.chosenDpi(), physical});
    PictureExportResult result = run ? run([job](const ExportProgress& progress) { return job.write(progress); })
                                     : job.write({}, &renderer);
    if (!result.ok && !result.cancelled)
        errors.showError(result.message);
    return result;
}

} // namespace vermilion
