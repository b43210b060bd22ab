#pragma once

#include <QByteArray>
#include <QImage>

namespace vermilion {

// How a PNG picture is compressed: libpng's row filters (a mask of
// PNG_FILTER_NONE, _SUB, _UP, _AVG, _PAETH) and zlib's level (0 to 9) and
// strategy (Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED),
// window size (8 to 15 bits) and memory level (1 to 9). The choice changes
// the file's size and the time it takes, never a pixel.
struct PngCompression {
    int filters = 0;
    int level = 0;
    int strategy = 0;
    int windowBits = 15;
    int memoryLevel = 8;
};

// The compression pictures are written with: by libpng for pictures larger
// than PngBandEncoder::MaxPixels, in bands for the others (bench/bench_batch
// measures it against the others).
PngCompression SealPngCompression();

// The picture (Format_ARGB32, Format_RGB32 or Format_Mono, else converted)
// as the bytes of a PNG file compressed as `compression` says; empty when it
// cannot be encoded. For measuring and checking compressions side by side.
QByteArray EncodePngBytes(const QImage& picture, const PngCompression& compression);

} // namespace vermilion
