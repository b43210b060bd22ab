#include "PictureExport.h"

#include "AtomicFile.h"
#include "FileErrors.h"
#include "SealRenderer.h"

#include <QFile>
#include <QImageWriter>

#include <cerrno>

namespace vermilion {

namespace {

PictureExportResult Failure(const QString& path, int errorNumber)
{
    return {false, path,
            QStringLiteral("保存失败 ")
                + QString::fromStdString(DescribeFileFailure(QFile::encodeName(path).toStdString(), errorNumber))};
}

} // namespace

PictureExportResult WriteSealPicture(const QImage& seal, SealColor backgroundColor, const QString& chosenPath)
{
    (void)backgroundColor;
    const QString path = chosenPath;
    AtomicFile file(QFile::encodeName(path).toStdString());
    if (!file.open())
        return Failure(path, file.error());
    {
        QFile device;
        if (!device.open(file.descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            return Failure(path, EIO);
        QImageWriter writer(&device, "png");
        errno = 0;
        if (!writer.write(seal) || !device.flush())
            return Failure(path, errno != 0 ? errno : EIO);
    }
    if (!file.commit())
        return Failure(path, file.error());
    return {true, path, QString()};
}

PictureExportResult ExportSealPicture(SealRenderer& renderer, const QString& chosenPath)
{
    if (!renderer.hasSealBitmap())
        renderer.RenderSeal();
    if (!renderer.hasSealBitmap())
        return {false, chosenPath, QString()};
    return WriteSealPicture(renderer.sealBitmap(), renderer.renderRecord().backgroundColor, chosenPath);
}

} // namespace vermilion
