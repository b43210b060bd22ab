#include "PictureEncoders.h"

#include <QCoreApplication>

#include <array>

namespace vermilion {

namespace {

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

QString OutOfMemoryProblem()
{
    return QCoreApplication::translate("PictureExport", "内存不足");
}

QString EncoderProblem(const QString& detail)
{
    return QCoreApplication::translate("PictureExport", "图片编码失败（%1）").arg(detail);
}

} // namespace vermilion
