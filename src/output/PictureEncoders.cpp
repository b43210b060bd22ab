#include "PictureEncoders.h"

#include "AtomicFile.h"

#include <QIODevice>
#include <QImageWriter>

#include <array>

namespace vermilion {

namespace {

// Hands QImageWriter's bytes straight to the temporary file, so that a
// failed write keeps its error number in the AtomicFile.
class AtomicFileDevice final : public QIODevice {
public:
    explicit AtomicFileDevice(AtomicFile& file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        return m_file.write(data, std::size_t(size)) ? size : -1;
    }

private:
    AtomicFile& m_file;
};

EncodeResult WriteWithQt(const QImage& picture, AtomicFile& file, const char* format)
{
    AtomicFileDevice device(file);
    QImageWriter writer(&device, format);
    const bool written = writer.write(picture);
    if (file.error() != 0)
        return {file.error(), {}};
    if (!written)
        return {0, EncoderProblem(writer.errorString())};
    return {};
}

constexpr std::array<ImageEncoder, 4> Encoders = {{
    {"image/bmp", &EncodeBmp},
    {"image/jpeg", &EncodeJpeg},
    {"image/gif", &EncodeGif},
    {"image/png", &EncodePng},
}};

} // namespace

std::span<const ImageEncoder> ImageEncoders()
{
    return Encoders;
}

int FindImageEncoder(std::string_view mimeType)
{
    for (std::size_t i = 0; i < Encoders.size(); ++i) {
        if (Encoders[i].mimeType == mimeType)
            return int(i);
    }
    return -1;
}

EncodeResult EncodeBmp(const QImage& picture, AtomicFile& file)
{
    // Qt writes 32-bit pictures as 24-bit BMP files.
    if (picture.format() == QImage::Format_RGB32)
        return WriteWithQt(picture, file, "bmp");
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    if (opaque.isNull())
        return {0, OutOfMemoryProblem()};
    return WriteWithQt(opaque, file, "bmp");
}

QString OutOfMemoryProblem()
{
    return QStringLiteral("内存不足");
}

QString EncoderProblem(const QString& detail)
{
    return QStringLiteral("图片编码失败（%1）").arg(detail);
}

} // namespace vermilion
