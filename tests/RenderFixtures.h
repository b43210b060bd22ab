#pragma once

// Small helpers shared by the renderer tests: a blank record to build on and
// a way to render one.

#include "SealDefaults.h"
#include "SealEnums.h"
#include "SealRenderer.h"

#include <QImage>

#include <cstdlib>
#include <cstring>

namespace vermilion::test {

// A seal of the given size with nothing on it.
inline SealTemplate BlankSeal(int width = 300, int height = 300)
{
    SealTemplate t;
    std::memset(&t, 0, sizeof t);
    t.width = width;
    t.height = height;
    t.backgroundColor = ColorTransparent;
    return t;
}

inline QImage Render(const SealTemplate& record)
{
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    renderer.RenderSeal();
    return renderer.sealBitmap();
}

inline SealBorder Circle(int size, int lineWidth, SealColor line = SealRed, SealColor fill = ColorTransparent)
{
    return SealBorder{BorderCircle, size, size, 0, lineWidth, line, fill};
}

inline SealShape Shape(int type, int width, int height, int lineWidth = 1, int offsetX = 0, int offsetY = 0,
                       SealColor color = SealRed)
{
    SealShape s{};
    s.type = type;
    s.width = width;
    s.height = height;
    s.lineWidth = lineWidth;
    s.color = color;
    s.offsetX = offsetX;
    s.offsetY = offsetY;
    return s;
}

inline int Alpha(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Mean difference of alpha per pixel (0..255) of two pictures of one size.
inline double AlphaDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1e9;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

} // namespace vermilion::test
