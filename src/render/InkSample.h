#pragma once

// Reading a premultiplied ink raster between its pixels.

#include <QImage>

namespace vermilion::inkmath {

// The premultiplied pixel at (x, y), transparent outside the raster.
inline QRgb PixelAt(const QImage& ink, int x, int y)
{
    if (x < 0 || y < 0 || x >= ink.width() || y >= ink.height())
        return 0;
    return reinterpret_cast<const QRgb*>(ink.constScanLine(y))[x];
}

// Bilinear sample between four premultiplied pixels; weights in 1/256.
inline QRgb Blend(QRgb p00, QRgb p10, QRgb p01, QRgb p11, int fx, int fy)
{
    const int w00 = (256 - fx) * (256 - fy);
    const int w10 = fx * (256 - fy);
    const int w01 = (256 - fx) * fy;
    const int w11 = fx * fy;
    QRgb out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int c = int((p00 >> shift) & 0xFF) * w00 + int((p10 >> shift) & 0xFF) * w10
            + int((p01 >> shift) & 0xFF) * w01 + int((p11 >> shift) & 0xFF) * w11;
        out |= QRgb(((c + 32768) >> 16) & 0xFF) << shift;
    }
    return out;
}

} // namespace vermilion::inkmath
