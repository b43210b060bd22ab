#pragma once

#include "PictureEncoders.h"

#include <QRgb>

#include <cstdint>
#include <vector>

namespace vermilion {

class OpaqueRows;
class ProgressMeter;

// The colours of a GIF and how each row of the picture maps to them. A
// picture of at most 256 colours keeps exactly its own. A richer one gets
// 256 colours that libimagequant chooses from a sample of at most 2^22 of
// its pixels (every n-th pixel of every n-th row) with white among them, and
// every pixel goes to the nearest of them (weighted by how the eye sees red,
// green and blue) with Floyd-Steinberg dithering along serpentine rows. The
// nearest colour is looked up in a table of cells of 4 x 4 x 4 values, each
// filled the first time a colour falls in it. Nothing of the size of the
// picture is kept: rows are read top down, once to find the colours and once
// to map them.
class GifPalette {
public:
    GifPalette();
    ~GifPalette();
    GifPalette(const GifPalette&) = delete;
    GifPalette& operator=(const GifPalette&) = delete;

    // Takes the picture's own colours; false when it has more than 256, or
    // when `progress` asked to stop (see its stopped()).
    bool takeOwnColours(OpaqueRows& rows, ProgressMeter& progress);
    // Chooses 256 colours from a sample of the picture; a problem, or
    // cancelled when asked to stop.
    EncodeResult chooseColours(OpaqueRows& rows, ProgressMeter& progress);
    // The colours, opaque, at most 256.
    const std::vector<QRgb>& colours() const { return m_colours; }
    // Whether the picture kept its own colours.
    bool isExact() const { return m_exact; }
    // Maps the next row of the picture to indices into colours(); rows are
    // given top down, each once.
    void mapRow(const QRgb* row, int width, std::uint8_t* indices);

private:
    int slotOf(std::uint32_t key) const;
    std::uint8_t nearest(int red, int green, int blue);
    void mapExact(const QRgb* row, int width, std::uint8_t* indices);
    void mapDithered(const QRgb* row, int width, std::uint8_t* indices);

    std::vector<QRgb> m_colours;
    bool m_exact = false;
    // The picture's own colours: open addressing, a key of 0 is an empty slot.
    std::vector<std::uint32_t> m_keys;
    std::vector<std::uint8_t> m_slotIndex;
    // Nearest colour per cell, -1 while unknown.
    std::vector<std::int16_t> m_cells;
    // Floyd-Steinberg errors of this row and the next, three per pixel with
    // one pixel of margin either side, in sixteenths.
    std::vector<int> m_thisError;
    std::vector<int> m_nextError;
    bool m_leftToRight = true;
};

} // namespace vermilion
