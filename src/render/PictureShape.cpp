#include "PictureShape.h"

#include "FieldText.h"
#include "SealGeometry.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vermilion {

QImage LoadShapePicture(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking open and a type check first, so that a FIFO or a device
    // is never read.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        ::close(fd);
        return {};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QImageReader reader(&file);
    reader.setAllocationLimit(PictureAllocationLimitMB);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > qint64(PictureAllocationLimitMB) * 1024 * 1024 / 4)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

void DrawPictureShape(QPainter& canvas, const SealShape& shape, int sealWidth, int sealHeight)
{
    const std::u16string_view path = FieldText(shape.imagePath);
    if (path.empty())
        return;
    const QImage picture = LoadShapePicture(QString::fromUtf16(path.data(), qsizetype(path.size())));
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return;
    const QRectF target(double(CentredStart(sealWidth, shape.width) + shape.offsetX),
                        double(CentredStart(sealHeight, shape.height) + shape.offsetY), double(shape.width),
                        double(shape.height));
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    canvas.drawImage(target, picture, QRectF(0, 0, picture.width(), picture.height()));
    canvas.restore();
}

} // namespace vermilion
