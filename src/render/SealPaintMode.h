#pragma once

namespace vermilion {

// How a design reaches a painter.
//  Pixels:   the seal bitmap at one device pixel per design pixel; kept text
//            layers, text drawn by the font engine, the clip region with
//            hard pixel edges.
//  Outlines: any device at any scale (bitmaps at a density, SVG, PDF,
//            printers, a zoomed preview); texts are glyph outlines and the
//            clip region is geometry, so no device needs fonts or clipping.
enum class SealPaintMode { Pixels, Outlines };

} // namespace vermilion
