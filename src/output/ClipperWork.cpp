/*
 * Estimates how much work Clipper's polygon combination would do on the subject and clip paths,
 * without running it. Extent finds the box around every point, and EdgeGrid lays square cells over
 * that box, counts each edge in the cells it crosses and sums the pairs that share a cell.
 * ClipperWorkBound adds the distinct vertex heights each edge spans, found by binary search over
 * the sorted heights, and a sorting term. Each path is treated as closed, so its last vertex joins
 * its first.
 */
#include "ClipperWork.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace vermilion {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Cells on the longer side of the grid: about twice the square root of the
// edges (so that the grid costs no more than the edges), at most this.
constexpr int MaxGridCells = 512;

// The bounds start inverted, so the first point sets all four.
struct Extent {
    cInt left = std::numeric_limits<cInt>::max();
    cInt top = std::numeric_limits<cInt>::max();
    cInt right = std::numeric_limits<cInt>::min();
    cInt bottom = std::numeric_limits<cInt>::min();

    void add(const Paths& paths)
    {
        for (const Path& path : paths)
            for (const ClipperLib::IntPoint& point : path) {
                left = std::min(left, point.X);
                top = std::min(top, point.Y);
                right = std::max(right, point.X);
                bottom = std::max(bottom, point.Y);
            }
    }
    // True only when no point was added, since left then stays above right.
    bool empty() const { return left > right; }
};

class EdgeGrid {
public:
    // The cell count along the longer side is twice the square root of the edge count, kept
    // between 4 and 512: 100 edges give 20 cells, 1 edge gives 4, 100000 edges give 512.
    EdgeGrid(const Extent& extent, std::uint64_t edges)
        : m_left(double(extent.left))
        , m_top(double(extent.top))
        , m_cells(int(std::clamp(2 * std::sqrt(double(edges)), 4.0, double(MaxGridCells))))
    {
        // The side is at least 1, so a box that is a single point still gets a cell size above
        // zero.
        const double side = std::max({double(extent.right) - m_left, double(extent.bottom) - m_top, 1.0});
        m_cell = side / m_cells;
        // The +1 gives the right and bottom edges of the box their own column and row: a 100 by 50
        // box with 20 cells of 5 gets 21 columns and 11 rows.
        m_columns = std::clamp(int(std::ceil((double(extent.right) - m_left) / m_cell)) + 1, 1, m_cells + 1);
        m_rows = std::clamp(int(std::ceil((double(extent.bottom) - m_top) / m_cell)) + 1, 1, m_cells + 1);
        m_counts.assign(std::size_t(m_columns) * std::size_t(m_rows), 0);
    }

    // Counts the edge once in every cell it passes through, sampling it at
    // a third of a cell.
    void addEdge(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b)
    {
        // Endpoints are converted to cell units, so a length of 1 means one cell.
        const double ax = (double(a.X) - m_left) / m_cell, ay = (double(a.Y) - m_top) / m_cell;
        const double bx = (double(b.X) - m_left) / m_cell, by = (double(b.Y) - m_top) / m_cell;
        const double length = std::max(std::abs(bx - ax), std::abs(by - ay));
        // Three samples per cell along the longer axis: an edge 2 cells long is sampled 7 times.
        const int steps = int(std::min(std::ceil(length * 3), double(4 * m_cells)));
        // Consecutive samples in the same cell count the edge there only once.
        std::size_t last = std::numeric_limits<std::size_t>::max();
        for (int i = 0; i <= steps; ++i) {
            // A zero-length edge gets a single sample at its start.
            const double t = steps > 0 ? double(i) / steps : 0;
            const std::size_t cell = index(ax + (bx - ax) * t, ay + (by - ay) * t);
            if (cell != last)
                ++m_counts[cell];
            last = cell;
        }
    }

    // Pairs of edges that share a cell.
    std::uint64_t sharedPairs() const
    {
        std::uint64_t pairs = 0;
        for (const std::uint32_t count : m_counts)
            pairs += std::uint64_t(count) * (count > 0 ? count - 1 : 0) / 2;
        return pairs;
    }

private:
    std::size_t index(double x, double y) const
    {
        // Coordinates are truncated and clamped, so a sample that rounds past the last row or
        // column still lands inside the grid.
        const int column = std::clamp(int(x), 0, m_columns - 1);
        const int row = std::clamp(int(y), 0, m_rows - 1);
        return std::size_t(row) * std::size_t(m_columns) + std::size_t(column);
    }

    double m_left;
    double m_top;
    int m_cells;
    double m_cell = 1;
    int m_columns = 1;
    int m_rows = 1;
    std::vector<std::uint32_t> m_counts;
};

} // namespace

std::uint64_t ClipperWorkBound(const Paths& subject, const Paths& clip)
{
    Extent extent;
    extent.add(subject);
    extent.add(clip);
    if (extent.empty())
        return 0;
    std::uint64_t edges = 0;
    // Each path is closed, so it has as many edges as vertices.
    for (const Paths* paths : {&subject, &clip})
        for (const Path& path : *paths)
            edges += path.size();
    // The sweep stops at every vertex's height (a scanbeam) and walks the
    // edges active there: each edge costs the scanbeams it spans.
    std::vector<cInt> heights;
    heights.reserve(std::size_t(edges));
    for (const Paths* paths : {&subject, &clip})
        for (const Path& path : *paths)
            for (const ClipperLib::IntPoint& point : path)
                heights.push_back(point.Y);
    std::sort(heights.begin(), heights.end());
    // The distinct heights are the scanbeams where the sweep stops.
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::uint64_t active = 0;
    EdgeGrid grid(extent, edges);
    for (const Paths* paths : {&subject, &clip})
        for (const Path& path : *paths)
            for (std::size_t i = 0; i < path.size(); ++i) {
                const ClipperLib::IntPoint& a = path[i];
                // The modulo joins the last vertex back to the first; a one-point path gives one
                // zero-length edge.
                const ClipperLib::IntPoint& b = path[(i + 1) % path.size()];
                grid.addEdge(a, b);
                // This counts the distinct heights from the edge's lowest to its highest y: an
                // edge from 0 to 10 with heights {0, 5, 10, 20} spans 3.
                const auto low = std::lower_bound(heights.begin(), heights.end(), std::min(a.Y, b.Y));
                const auto high = std::upper_bound(low, heights.end(), std::max(a.Y, b.Y));
                active += std::uint64_t(high - low);
            }
    // Sorting costs about n times the bit width of n: 1000 edges have a bit width of 10, giving
    // 1000 × 11 = 11000.
    const std::uint64_t sorting = edges * std::uint64_t(std::bit_width(edges) + 1);
    return sorting + active + grid.sharedPairs();
}

} // namespace vermilion
