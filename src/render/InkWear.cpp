#include "InkWear.h"

#include "InkSample.h"
#include "ValueNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// Everything the pattern depends on is integer arithmetic: design positions
// in 1/65536 of a design pixel, noise values and factors in 1/65536. Only the
// position of each raster pixel in the design is computed in floating point,
// by single IEEE operations, so the result is the same wherever it runs.

namespace vermilion {

namespace {

using namespace inkmath;

// The layers of the pattern, each a lattice of its own.
enum Layer {
    Zones,      // where the seal is more worn
    HolesLarge, // breaks: three octaves
    HolesMiddle,
    HolesSmall,
    DensityLarge, // uneven density: two octaves
    DensitySmall,
    Grain,       // a fine speckle of thinner ink
    WarpXLarge,  // the rough edge: the ink moved a little, two octaves a side
    WarpXSmall,
    WarpYLarge,
    WarpYSmall,
    LayerCount
};

constexpr std::array<i64, LayerCount> LayerCells = {
    Cell(48), Cell(8), Cell(7, 2), Cell(3, 2), Cell(30), Cell(11), Cell(11, 10),
    Cell(5, 2), Cell(1), Cell(5, 2), Cell(1),
};

// How far the ink may move for the rough edge, in design pixels, at full
// strength, and at most in raster pixels (reached only when a design pixel
// is drawn over some 1400 pixels wide).
constexpr i64 MaxWarp = Frac(7, 10);
constexpr i64 MaxWarpPixels = 1000;
constexpr i64 MaxShift = MaxWarpPixels * 256; // in 1/256 raster pixels

// Directions of the pressure tilt (one side of the seal lighter), as
// (cos, sin) in fractions of One, sixteen around the circle.
constexpr std::array<std::array<i64, 2>, 16> TiltDirections = {{
    {65536, 0},       {60547, 25080},   {46341, 46341},   {25080, 60547},
    {0, 65536},       {-25080, 60547},  {-46341, 46341},  {-60547, 25080},
    {-65536, 0},      {-60547, -25080}, {-46341, -46341}, {-25080, -60547},
    {0, -65536},      {25080, -60547},  {46341, -46341},  {60547, -25080},
}};

// Per layer, the lattice steps of every position.
using StepTable = std::array<std::vector<LatticeStep>, LayerCount>;

StepTable Steps(const std::array<ValueNoise, LayerCount>& noise, const std::vector<i64>& positions)
{
    StepTable table;
    for (std::size_t layer = 0; layer < LayerCount; ++layer) {
        table[layer].reserve(positions.size());
        for (i64 position : positions)
            table[layer].push_back(noise[layer].step(position));
    }
    return table;
}

QRgb Scaled(QRgb pixel, i64 factor)
{
    QRgb out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const i64 c = i64((pixel >> shift) & 0xFF);
        out |= QRgb(((c * factor + 32768) >> 16) & 0xFF) << shift;
    }
    return out;
}

} // namespace

int InkWearReach(const InkRasterFrame& frame, int strength)
{
    if (strength <= 0)
        return 0;
    const double scale = std::max(std::abs(frame.scaleX), std::abs(frame.scaleY));
    const double reach = double(MaxWarp) / double(One) * std::min(strength, 100) / 100.0 * scale;
    return int(std::min(std::ceil(reach), double(MaxWarpPixels))) + 2;
}

QImage WearInk(const QImage& ink, const InkRasterFrame& frame, int strength, std::uint32_t seed)
{
    if (ink.isNull() || ink.format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    if (strength <= 0)
        return ink;
    if (!(frame.scaleX > 0) || !(frame.scaleY > 0) || !std::isfinite(frame.originX)
        || !std::isfinite(frame.originY))
        return {};
    QImage worn(ink.size(), QImage::Format_ARGB32_Premultiplied);
    if (worn.isNull())
        return {};

    const i64 p = i64(std::min(strength, 100)) * One / 100;
    const std::uint32_t key = Mix(seed ^ 0x5EA1C0DEu);
    std::array<ValueNoise, LayerCount> noise{
        ValueNoise(0, 1), ValueNoise(0, 1), ValueNoise(0, 1), ValueNoise(0, 1), ValueNoise(0, 1), ValueNoise(0, 1),
        ValueNoise(0, 1), ValueNoise(0, 1), ValueNoise(0, 1), ValueNoise(0, 1), ValueNoise(0, 1),
    };
    for (std::size_t layer = 0; layer < LayerCount; ++layer)
        noise[layer] = ValueNoise(Mix(key + std::uint32_t(layer) * 0x68E31DA4u), LayerCells[layer]);

    const std::vector<i64> us = DesignPositions(ink.width(), frame.originX, frame.scaleX);
    const std::vector<i64> vs = DesignPositions(ink.height(), frame.originY, frame.scaleY);
    const StepTable columns = Steps(noise, us);
    const i64 scaleX = ScaleQ16(frame.scaleX);
    const i64 scaleY = ScaleQ16(frame.scaleY);
    const i64 warp = Times(MaxWarp, p);

    // The pressure tilt: one side of the seal a little lighter.
    const auto& tilt = TiltDirections[Mix(key ^ 0x7117u) & 15];
    const i64 centreX = i64(std::max(frame.designWidth, 1)) * One / 2;
    const i64 centreY = i64(std::max(frame.designHeight, 1)) * One / 2;
    const i64 radius = std::max(centreX, centreY);

    for (int y = 0; y < ink.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(worn.scanLine(y));
        std::array<LatticeStep, LayerCount> row;
        for (std::size_t layer = 0; layer < LayerCount; ++layer)
            row[layer] = noise[layer].step(vs[std::size_t(y)]);
        for (int x = 0; x < ink.width(); ++x) {
            const auto at = [&](Layer layer) { return noise[layer].at(columns[layer][std::size_t(x)], row[layer]); };
            // The rough edge: ink read from a little aside.
            const i64 wx = (2 * at(WarpXLarge) + at(WarpXSmall)) / 3;
            const i64 wy = (2 * at(WarpYLarge) + at(WarpYSmall)) / 3;
            const i64 dx = Times(2 * wx - One, warp); // design pixels
            const i64 dy = Times(2 * wy - One, warp);
            const i64 sx = (i64(x) << 8) + std::clamp<i64>((dx * scaleX) >> 24, -MaxShift, MaxShift);
            const i64 sy = (i64(y) << 8) + std::clamp<i64>((dy * scaleY) >> 24, -MaxShift, MaxShift);
            const int x0 = int(sx >> 8);
            const int y0 = int(sy >> 8);
            const QRgb p00 = PixelAt(ink, x0, y0);
            const QRgb p10 = PixelAt(ink, x0 + 1, y0);
            const QRgb p01 = PixelAt(ink, x0, y0 + 1);
            const QRgb p11 = PixelAt(ink, x0 + 1, y0 + 1);
            if ((p00 | p10 | p01 | p11) == 0) {
                out[x] = 0;
                continue;
            }
            const QRgb sample = Blend(p00, p10, p01, p11, int(sx & 255), int(sy & 255));

            // Breaks: where the hole pattern rises above a threshold that
            // falls with the strength, more so in worn zones.
            const i64 zone = at(Zones);
            const i64 holes = (4 * at(HolesLarge) + 2 * at(HolesMiddle) + at(HolesSmall)) / 7;
            const i64 threshold = One - Times(p, Frac(16, 100) + Times(Frac(30, 100), zone));
            const i64 keep = Clamp01((threshold - holes) * One / Frac(5, 100));

            // Uneven density: patches and one side a little lighter.
            const i64 patches = Clamp01(((2 * at(DensityLarge) + at(DensitySmall)) / 3 - Frac(30, 100)) * 2);
            const i64 along = (((us[std::size_t(x)] - centreX) * tilt[0] + (vs[std::size_t(y)] - centreY) * tilt[1])
                               >> 16)
                * One / radius;
            const i64 side = Clamp01((along + One) / 2);
            const i64 density
                = One - Times(p, Times(Frac(45, 100), patches) + Times(Frac(25, 100), side));

            // Grain: fine specks of thinner ink.
            const i64 grain = One - Times(p, Times(Frac(35, 100), Clamp01((at(Grain) - Frac(45, 100)) * 2)));

            out[x] = Scaled(sample, Times(Times(keep, density), grain));
        }
    }
    return worn;
}

} // namespace vermilion
