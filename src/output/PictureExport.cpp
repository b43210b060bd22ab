#include "PictureExport.h"

#include "AtomicFile.h"
#include "FileErrors.h"
#include "OutputSeams.h"
#include "PictureEncoders.h"
#include "PictureFormat.h"
#include "SealRenderer.h"
#include "VectorExport.h"
#include "SealSizeCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <cerrno>
#include <cmath>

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

PhysicalSize ExportSize(const SealRenderer& renderer, const PictureDensity& density)
{
    if (density.physical.widthMm > 0 && density.physical.heightMm > 0)
        return density.physical;
    return DesignPhysicalSize(renderer.renderRecord(), SealExtension{});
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

PictureExportResult WriteDesignPicture(SealRenderer& renderer, const QString& chosenPath,
                                       const PictureDensity& density)
{
    if (chosenPath.isEmpty())
        return Failure(chosenPath, ENOENT);
    const SealTemplate& record = renderer.renderRecord();
    const ResolvedPicturePath target = ResolvePictureFormat(AbsolutePath(chosenPath));
    if (IsVectorPictureExtension(target.extension)) {
        const PhysicalSize size = ExportSize(renderer, density);
        const QByteArray document = target.extension == QLatin1String("svg")
            ? SealSvgDocument(renderer, record, size, renderer.renderExtension())
            : SealPdfDocument(renderer, record, size, renderer.renderExtension());
        if (document.isEmpty())
            return Failure(target.path, QCoreApplication::translate("PictureExport", "无法生成 %1 文档").arg(target.extension.toUpper()));
        return WriteBytes(target.path, document);
    }
    if (!(density.dpi > 0))
        return WriteSealPicture(renderer.sealBitmap(), record.backgroundColor, chosenPath);
    const QSize pixels = PixelsAtDensity(ExportSize(renderer, density), density.dpi);
    if (pixels.isEmpty())
        return Failure(target.path, QCoreApplication::translate("PictureExport", "图片太大或太小：%1 dpi 下的尺寸不在 1 到 2^28 像素之间")
                                        .arg(density.dpi));
    QImage picture = renderer.RenderSealImage(record, renderer.renderExtension(), pixels.width(), pixels.height());
    if (picture.isNull())
        return Failure(target.path, OutOfMemoryProblem());
    const int dotsPerMetre = int(std::lround(density.dpi / 0.0254));
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    return WriteSealPicture(picture, record.backgroundColor, target.path);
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

PictureExportResult WriteSealPicture(const QImage& seal, SealColor backgroundColor, const QString& chosenPath)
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
    if (seal.format() != QImage::Format_ARGB32 && seal.format() != QImage::Format_RGB32)
        picture = seal.convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull())
        return Failure(target.path, OutOfMemoryProblem());

    AtomicFile file(QFile::encodeName(target.path).toStdString());
    if (!file.open())
        return Failure(target.path, file.error());
    const EncodeResult encoded = ImageEncoders()[std::size_t(encoder)].encode(picture, file);
    if (encoded.errorNumber != 0)
        return Failure(target.path, encoded.errorNumber);
    if (!encoded.problem.isEmpty())
        return Failure(target.path, encoded.problem);
    if (!file.commit())
        return Failure(target.path, file.error());
    return {true, target.path, QString()};
}

PictureExportResult ExportSealPicture(SealRenderer& renderer, const QString& chosenPath,
                                      const PictureDensity& density)
{
    if (!renderer.hasSealBitmap())
        renderer.RenderSeal();
    if (!renderer.hasSealBitmap())
        return {false, chosenPath, QString()};
    return WriteDesignPicture(renderer, chosenPath, density);
}

PictureExportResult SaveSealPicture(SealRenderer& renderer, PictureSaveDialog& dialog, ErrorReporter& errors,
                                    const PhysicalSize& physical)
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
    PictureExportResult result = WriteDesignPicture(renderer, chosen, PictureDensity{dialog.chosenDpi(), physical});
    if (!result.ok)
        errors.showError(result.message);
    return result;
}

} // namespace vermilion
