#pragma once

// Small helpers shared by the renderer tests: a blank record to build on and
// a way to render one.

#include "SealDefaults.h"
#include "SealEnums.h"
#include "SealRenderer.h"

#include <QImage>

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

} // namespace vermilion::test
