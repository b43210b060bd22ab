#pragma once

// Fixed-point value noise shared by the ink's wear and its worn edge:
// positions in 1/65536 of a design pixel, values in 1/65536, integer
// hashing, so that one seed gives the same pattern on every machine.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vermilion::inkmath {

using i64 = std::int64_t;

constexpr i64 One = i64(1) << 16;

// A lattice spacing of n/d design pixels.
constexpr i64 Cell(i64 n, i64 d = 1)
{
    return n * One / d;
}

// A value of 0..1 as a fraction of One.
constexpr i64 Frac(i64 n, i64 d)
{
    return n * One / d;
}

inline std::uint32_t Mix(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

inline i64 FloorDiv(i64 a, i64 b)
{
    i64 q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0))
        --q;
    return q;
}

inline i64 Clamp01(i64 value)
{
    return std::clamp<i64>(value, 0, One);
}

// a * b for two fractions of One.
inline i64 Times(i64 a, i64 b)
{
    return (a * b) >> 16;
}

// The smooth step 3f^2 - 2f^3 of a fraction.
inline i64 Smooth(i64 f)
{
    return (f * f * (3 * One - 2 * f)) >> 32;
}

// One lattice coordinate of a position: the lattice line before it and the
// smoothed weight of the one after.
struct LatticeStep {
    i64 index;
    i64 weight;
};

// Value noise: a random value (0..One) on every point of a square lattice,
// smoothly interpolated between them.
class ValueNoise {
public:
    ValueNoise(std::uint32_t key, i64 cell)
        : m_key(key)
        , m_cell(cell)
    {
    }

    LatticeStep step(i64 position) const
    {
        const i64 index = FloorDiv(position, m_cell);
        const i64 fraction = ((position - index * m_cell) << 16) / m_cell;
        return {index, Smooth(fraction)};
    }

    i64 at(LatticeStep x, LatticeStep y)
    {
        if (x.index != m_x || y.index != m_y || !m_cached) {
            m_x = x.index;
            m_y = y.index;
            m_cached = true;
            m_corners = {lattice(m_x, m_y), lattice(m_x + 1, m_y), lattice(m_x, m_y + 1),
                         lattice(m_x + 1, m_y + 1)};
        }
        const i64 top = m_corners[0] + (((m_corners[1] - m_corners[0]) * x.weight) >> 16);
        const i64 bottom = m_corners[2] + (((m_corners[3] - m_corners[2]) * x.weight) >> 16);
        return top + (((bottom - top) * y.weight) >> 16);
    }

private:
    i64 lattice(i64 x, i64 y) const
    {
        std::uint32_t h = Mix(m_key + std::uint32_t(x) * 0x9E3779B9u);
        h = Mix(h ^ (std::uint32_t(y) * 0x85EBCA77u));
        return i64(h >> 16);
    }

    std::uint32_t m_key;
    i64 m_cell;
    i64 m_x = 0;
    i64 m_y = 0;
    bool m_cached = false;
    std::array<i64, 4> m_corners{};
};

// The design position of raster pixel centres along one axis.
inline std::vector<i64> DesignPositions(int count, double origin, double scale)
{
    std::vector<i64> positions(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        positions[std::size_t(i)] = std::llround((double(i) + 0.5 - origin) / scale * 65536.0);
    return positions;
}

inline i64 ScaleQ16(double scale)
{
    return std::max<i64>(1, std::llround(scale * 65536.0));
}

} // namespace vermilion::inkmath
