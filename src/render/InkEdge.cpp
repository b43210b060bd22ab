#include "InkEdge.h"

#include "InkSample.h"
#include "ValueNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The outline is found from the ink's coverage summed over a box around each
// pixel (integers): where the sum is neither empty nor full the pixel lies
// near the outline, and the sum's slope points into the ink. The pixel then
// takes the ink from a little inward (the ink grows there) or outward (it is
// bitten away), as far as seeded noise says. Positions and noise are fixed
// point as in the wear; only the unit normal takes a square root, a single
// IEEE operation, so the result is the same wherever it runs.

namespace vermilion {

namespace {

using namespace inkmath;

// How far the outline moves at an edge of 100, in design pixels (0.19 mm at
// 0.16 mm a pixel), and at most in raster pixels.
constexpr double MaxFray = 1.2;
constexpr int MaxFrayPixels = 1000;

enum EdgeLayer {
    Wobble, // the outline's slow swing: an uneven pad
    Bumps,  // bumps and bites
    Fray,   // the ragged rim
    Fibres, // fine hairs of ink running out
    EdgeLayerCount
};

constexpr std::array<i64, EdgeLayerCount> EdgeCells = {Cell(6), Cell(9, 5), Cell(3, 5), Cell(3, 10)};

// How much of a layer shows at a density: a layer finer than the raster's
// pixels would alias (each pixel one sample of it), so it fades out below two
// pixels a cell, as its mean; in 1/65536, from the cell in raster pixels.
i64 LayerWeight(i64 cell, double scale)
{
    const double pixels = double(cell) / double(One) * scale;
    return std::llround(std::clamp((pixels - 0.5) / 1.5, 0.0, 1.0) * double(One));
}

// The displacement of the outline in design pixels for an edge of 100: a
// swing of -1..1 plus fibres out to 1 more, from the noise values (0..One)
// and the layers' weights.
double Displacement(const std::array<i64, EdgeLayerCount>& value, const std::array<i64, EdgeLayerCount>& weight)
{
    const auto centred = [&](EdgeLayer layer) { return Times(2 * value[layer] - One, weight[layer]); };
    const i64 swing = (9 * centred(Wobble) + 7 * centred(Bumps) + 5 * centred(Fray)) / 21;
    // Value noise gathers near its middle: spread it.
    const i64 spread = std::clamp<i64>(swing * 2, -One, One);
    const i64 hair = Times(std::max<i64>(0, value[Fibres] - Frac(72, 100)) * 3, weight[Fibres]);
    return double(spread + hair) / double(One);
}

// The half side of the box the slope is taken over: the reach in raster
// pixels, rounded so that it stays about the same in design pixels at every
// density (the slope, and so the fraying, then stays the same too), and a
// pixel more.
int RadiusFor(double reach, double scale)
{
    const double pixels = std::min(reach * scale, double(MaxFrayPixels));
    return std::max(1, int(std::lround(pixels))) + 1;
}

// The sums of alpha over 2r+1 pixels of one row, centred on each pixel.
void RowSums(const std::vector<std::uint8_t>& alpha, int width, int y, int height, int r, std::vector<std::int32_t>& out)
{
    std::fill(out.begin(), out.end(), 0);
    if (y < 0 || y >= height)
        return;
    const std::uint8_t* row = alpha.data() + std::size_t(y) * std::size_t(width);
    std::int32_t sum = 0;
    for (int x = 0; x < std::min(r, width); ++x)
        sum += row[x];
    for (int x = 0; x < width; ++x) {
        if (x + r < width)
            sum += row[x + r];
        if (x - r - 1 >= 0)
            sum -= row[x - r - 1];
        out[std::size_t(x)] = sum;
    }
}

} // namespace

int InkEdgeReach(const InkRasterFrame& frame, int edge)
{
    if (edge <= 0)
        return 0;
    const double scale = std::max(std::abs(frame.scaleX), std::abs(frame.scaleY));
    // The box of the sums, one pixel for the slope and one for the sample.
    return RadiusFor(MaxFray * 2 * std::min(edge, 100) / 100.0, scale) + 2;
}

QImage FrayInkEdge(const QImage& ink, const InkRasterFrame& frame, int edge, std::uint32_t seed)
{
    if (ink.isNull() || ink.format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    if (edge <= 0)
        return ink;
    if (!(frame.scaleX > 0) || !(frame.scaleY > 0) || !std::isfinite(frame.originX)
        || !std::isfinite(frame.originY))
        return {};
    QImage frayed(ink.size(), QImage::Format_ARGB32_Premultiplied);
    if (frayed.isNull())
        return {};

    const int width = ink.width();
    const int height = ink.height();
    const double amplitude = MaxFray * std::min(edge, 100) / 100.0; // design pixels
    // Fibres reach twice as far as the swing.
    const int rx = RadiusFor(2 * amplitude, frame.scaleX);
    const int ry = RadiusFor(2 * amplitude, frame.scaleY);
    const std::int64_t full = std::int64_t(255) * (2 * rx + 1) * (2 * ry + 1);
    // The slope across a straight outline: a box sum changes by a full
    // column (or row) of the box per pixel, over two pixels.
    const double slopeX = 2.0 * 255 * (2 * ry + 1);
    const double slopeY = 2.0 * 255 * (2 * rx + 1);

    std::vector<std::uint8_t> alpha(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint8_t(qAlpha(line[x]));
    }

    const std::uint32_t key = Mix(seed ^ 0xED6E0F1Bu);
    std::array<ValueNoise, EdgeLayerCount> noise{ValueNoise(0, 1), ValueNoise(0, 1), ValueNoise(0, 1),
                                                 ValueNoise(0, 1)};
    for (std::size_t layer = 0; layer < EdgeLayerCount; ++layer)
        noise[layer] = ValueNoise(Mix(key + std::uint32_t(layer) * 0x68E31DA4u), EdgeCells[layer]);
    const std::vector<i64> us = DesignPositions(width, frame.originX, frame.scaleX);
    const std::vector<i64> vs = DesignPositions(height, frame.originY, frame.scaleY);
    const double density = std::min(frame.scaleX, frame.scaleY);
    std::array<i64, EdgeLayerCount> weights{};
    for (std::size_t layer = 0; layer < EdgeLayerCount; ++layer)
        weights[layer] = LayerWeight(EdgeCells[layer], density);
    std::array<std::vector<LatticeStep>, EdgeLayerCount> columns;
    for (std::size_t layer = 0; layer < EdgeLayerCount; ++layer)
        for (i64 u : us)
            columns[layer].push_back(noise[layer].step(u));

    // Box sums of rows y - 1, y and y + 1 (S(k) in ring[(k + 3) % 3]),
    // kept by a running sum down the columns.
    std::array<std::vector<std::int32_t>, 3> ring;
    for (auto& row : ring)
        row.assign(std::size_t(width), 0);
    std::vector<std::int32_t> column(std::size_t(width), 0);
    std::vector<std::int32_t> rowSums(static_cast<std::size_t>(width));
    for (int j = 0; j < std::min(ry, height); ++j) {
        RowSums(alpha, width, j, height, rx, rowSums);
        for (std::size_t x = 0; x < column.size(); ++x)
            column[x] += rowSums[x];
    }
    ring[2] = column; // S(-1)
    const auto sumsOf = [&ring](int k) -> const std::vector<std::int32_t>& { return ring[std::size_t((k + 3) % 3)]; };

    for (int k = 0; k <= height; ++k) {
        // S(k) from S(k - 1).
        RowSums(alpha, width, k + ry, height, rx, rowSums);
        for (std::size_t x = 0; x < column.size(); ++x)
            column[x] += rowSums[x];
        RowSums(alpha, width, k - ry - 1, height, rx, rowSums);
        for (std::size_t x = 0; x < column.size(); ++x)
            column[x] -= rowSums[x];
        ring[std::size_t(k % 3)] = column;
        if (k == 0)
            continue;

        const int y = k - 1;
        const std::vector<std::int32_t>& above = sumsOf(y - 1);
        const std::vector<std::int32_t>& here = sumsOf(y);
        const std::vector<std::int32_t>& below = sumsOf(y + 1);
        const auto* in = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(frayed.scanLine(y));
        std::array<LatticeStep, EdgeLayerCount> row;
        for (std::size_t layer = 0; layer < EdgeLayerCount; ++layer)
            row[layer] = noise[layer].step(vs[std::size_t(y)]);
        for (int x = 0; x < width; ++x) {
            const std::int32_t sum = here[std::size_t(x)];
            if (sum == 0 || sum == full) {
                out[x] = in[x];
                continue;
            }
            const std::int32_t left = here[std::size_t(std::max(x - 1, 0))];
            const std::int32_t right = here[std::size_t(std::min(x + 1, width - 1))];
            // Into the ink, about 1 long across a straight outline.
            const double gx = double(right - left) / slopeX;
            const double gy = double(below[std::size_t(x)] - above[std::size_t(x)]) / slopeY;
            const double slope = std::sqrt(gx * gx + gy * gy);
            if (slope < 1.0 / 64) {
                out[x] = in[x];
                continue;
            }
            const auto at = [&](EdgeLayer layer) { return noise[layer].at(columns[layer][std::size_t(x)], row[layer]); };
            // Where the slope flattens (the middle of a thin stroke, the
            // outline's far reach) the ink moves less.
            const double fade = std::min(1.0, slope * 1.5);
            // A layer that does not show at this density is not looked up.
            const auto shown = [&](EdgeLayer layer) { return weights[layer] != 0 ? at(layer) : One / 2; };
            const std::array<i64, EdgeLayerCount> values{shown(Wobble), shown(Bumps), shown(Fray), shown(Fibres)};
            const double move = amplitude * fade * Displacement(values, weights);
            // Moving the outline out by `move` takes the ink from `move`
            // inward; in 1/256 raster pixels.
            const std::int64_t sx = (std::int64_t(x) << 8)
                + std::llround(move * gx / slope * frame.scaleX * 256.0);
            const std::int64_t sy = (std::int64_t(y) << 8)
                + std::llround(move * gy / slope * frame.scaleY * 256.0);
            const int x0 = int(sx >> 8);
            const int y0 = int(sy >> 8);
            out[x] = Blend(PixelAt(ink, x0, y0), PixelAt(ink, x0 + 1, y0), PixelAt(ink, x0, y0 + 1),
                           PixelAt(ink, x0 + 1, y0 + 1), int(sx & 255), int(sy & 255));
        }
    }
    return frayed;
}

} // namespace vermilion
