/*
 * Works out a design's physical size in millimetres and turns millimetres into stored micrometres.
 * Both treat a size as set only when it falls within MinPhysicalUm..MaxPhysicalUm.
 */
#include "SealExtension.h"

#include <cmath>

namespace vermilion {

namespace {

bool Valid(std::int32_t um)
{
    return um >= MinPhysicalUm && um <= MaxPhysicalUm;
}

} // namespace

PhysicalSize DesignPhysicalSize(const SealTemplate& record, const SealExtension& extension)
{
    const double pxMm = DefaultMicrometresPerPixel / 1000.0;
    const double widthPx = record.width > 0 ? double(record.width) : 0.0;
    const double heightPx = record.height > 0 ? double(record.height) : 0.0;
    PhysicalSize size;
    const bool widthSet = Valid(extension.physicalWidthUm);
    size.widthMm = widthSet ? extension.physicalWidthUm / 1000.0 : widthPx * pxMm;
    if (Valid(extension.physicalHeightUm))
        size.heightMm = extension.physicalHeightUm / 1000.0;
    else if (widthSet)
        size.heightMm = widthPx > 0 ? size.widthMm * heightPx / widthPx : 0.0;
    else
        size.heightMm = heightPx * pxMm;
    return size;
}

std::int32_t MillimetresToUm(double millimetres)
{
    if (!std::isfinite(millimetres))
        return 0;
    // The value is rounded to whole micrometres, so 41.4996 mm gives 41500, while 0.05 mm gives
    // 50, which is below the minimum and returns 0.
    const double um = std::round(millimetres * 1000.0);
    if (um < MinPhysicalUm || um > MaxPhysicalUm)
        return 0;
    return std::int32_t(um);
}

} // namespace vermilion
