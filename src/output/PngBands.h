#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace vermilion {

class ProgressMeter;

// PNG files of seal-sized pictures written a band of rows at a time, each
// band compressed on its own (zlib's run-length strategy over the "sub" row
// filter, as the PNG encoder does, and flushed at the band's end), so that a
// band whose filtered rows are the same as in the picture encoded before
// takes that picture's compressed bytes as they are. Pictures drawn one
// after another from one template (a batch's rows) differ only where their
// texts differ: only those bands are compressed again. The file holds the
// same pixels whatever was cached; the chunks are written here (IHDR, pHYs
// with a density, one IDAT, IEND).
class PngBandEncoder {
public:
    // Pictures larger than this go through libpng row by row instead.
    static constexpr std::int64_t MaxPixels = std::int64_t(1) << 20;
    static constexpr int BandRows = 16;

    PngBandEncoder();
    ~PngBandEncoder();
    PngBandEncoder(const PngBandEncoder&) = delete;
    PngBandEncoder& operator=(const PngBandEncoder&) = delete;

    // Whether `picture` is one this encoder writes: Format_ARGB32 or
    // Format_RGB32 of at most MaxPixels.
    static bool Takes(const QImage& picture);
    // The whole PNG file of `picture` in `png`; false when zlib fails, or
    // when `progress` (told after each band) says to stop.
    bool encode(const QImage& picture, QByteArray& png, ProgressMeter* progress = nullptr);

    // The encoder of the calling thread (its cache is the thread's last picture).
    static PngBandEncoder& ForThread();

private:
    struct Band {
        std::vector<QRgb> pixels; // the band's rows as they were
        QByteArray deflated;      // its filtered rows compressed, ending byte-aligned (not final)
        unsigned long adler = 1;  // of its filtered rows
        std::size_t filteredSize = 0;
    };
    bool deflateBand(Band& band);

    void* m_stream = nullptr; // z_stream, raw deflate
    int m_width = 0;
    int m_height = 0;
    bool m_alpha = false;
    std::vector<Band> m_bands;
    std::vector<unsigned char> m_filtered; // the band being compressed
    std::vector<unsigned char> m_row;      // a row in the file's byte order
};

} // namespace vermilion
