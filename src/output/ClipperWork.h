#pragma once

#include <cstdint>

#include <polyclipping/clipper.hpp>

namespace vermilion {

// What combining polygons may cost, known before Clipper runs. Clipper's
// sweep stops at the height of every vertex and walks the edges active
// there, and handles every crossing of two edges; polygons that pile up on
// one another (hundreds of large glyphs in one place) make both grow
// quadratically. The estimate adds the scanbeams each edge spans, the pairs
// of edges that share a cell of a grid over the polygons (two edges that
// cross share the cell of their crossing, so this is at least the
// crossings) and the sorting of the edges. O(n log n) in the edges.
std::uint64_t ClipperWorkBound(const ClipperLib::Paths& subject, const ClipperLib::Paths& clip = {});

} // namespace vermilion
