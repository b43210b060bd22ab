#pragma once

#include <QImage>

namespace vermilion {

// The rows of a picture laid on white, as opaque Format_RGB32 pixels, made a
// strip at a time: an encoder of an opaque format reads a picture of any size
// without a whole-picture copy. Pixels equal those of the picture drawn on
// white with QPainter. Rows may be read in any order; reading them in order
// (either way) makes each strip once.
class OpaqueRows {
public:
    // A strip of `stripRows` rows, or by default of about 2^18 pixels (1 MiB)
    // however wide or narrow the picture.
    explicit OpaqueRows(const QImage& picture, int stripRows = 0);

    int width() const { return m_picture.width(); }
    int height() const { return m_picture.height(); }
    // The picture's density, for encoders that record it.
    int dotsPerMeterX() const { return m_picture.dotsPerMeterX(); }
    int dotsPerMeterY() const { return m_picture.dotsPerMeterY(); }
    // False when a strip could not be allocated.
    bool isValid() const { return m_valid; }
    // Row y of the picture on white; valid until the next call.
    const QRgb* row(int y);

private:
    QImage m_picture;
    QImage m_strip;
    int m_stripRows;
    int m_stripTop = -1;
    bool m_direct;
    bool m_valid = true;
};

} // namespace vermilion
