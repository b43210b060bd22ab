/*
 * Holds a fixed table of MIME types and their encode functions. ImageEncoders exposes the table,
 * and FindImageEncoder returns positions in the same order, so its index fits ImageEncoders().
 */
#include "PictureEncoders.h"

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

} // namespace vermilion
