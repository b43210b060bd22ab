#include "PictureExport.h"

#include "AtomicFile.h"
#include "FileErrors.h"
#include "OutputSeams.h"
#include "PictureEncoders.h"
#include "PictureFormat.h"
#include "SealRenderer.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <cerrno>

namespace vermilion {

namespace {

PictureExportResult Failure(const QString& path, int errorNumber)
{
    return {false, path,
            QStringLiteral("保存失败 ") + QString::fromStdString(DescribeFileFailure(path.toStdString(), errorNumber))};
}

PictureExportResult Failure(const QString& path, const QString& problem)
{
    return {false, path, QStringLiteral("保存失败 %1：%2").arg(path, problem)};
}

QString AbsolutePath(const QString& path)
{
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return path;
    return QDir::currentPath() + QLatin1Char('/') + path;
}

} // namespace

QImage FlattenOnWhite(const QImage& seal)
{
    QImage picture(seal.size(), QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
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
        return Failure(target.path, QStringLiteral("没有图章图片"));
    const int encoder = FindImageEncoder(PictureMimeType(target.extension));
    if (encoder < 0)
        return Failure(target.path, QStringLiteral("没有 %1 格式的编码器").arg(target.extension));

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

PictureExportResult ExportSealPicture(SealRenderer& renderer, const QString& chosenPath)
{
    if (!renderer.hasSealBitmap())
        renderer.RenderSeal();
    if (!renderer.hasSealBitmap())
        return {false, chosenPath, QString()};
    return WriteSealPicture(renderer.sealBitmap(), renderer.renderRecord().backgroundColor, chosenPath);
}

PictureExportResult SaveSealPicture(SealRenderer& renderer, PictureSaveDialog& dialog, ErrorReporter& errors)
{
    if (!renderer.hasSealBitmap())
        renderer.RenderSeal();
    if (!renderer.hasSealBitmap())
        return {};
    const QString chosen = dialog.choosePicturePath();
    if (chosen.isEmpty())
        return {};
    PictureExportResult result = WriteSealPicture(renderer.sealBitmap(), renderer.renderRecord().backgroundColor, chosen);
    if (!result.ok)
        errors.showError(result.message);
    return result;
}

} // namespace vermilion
