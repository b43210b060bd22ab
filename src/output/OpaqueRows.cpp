/*
 * Gives encoders any picture as opaque RGB32 rows. A Format_RGB32 picture is read in place; any
 * other is drawn on white into a reusable strip of rows when one of its rows is asked for.
 */
#include "OpaqueRows.h"

#include <QPainter>

#include <algorithm>

namespace vermilion {

namespace {

constexpr int StripPixels = 1 << 18;

int StripRows(const QImage& picture, int wanted)
{
    // The default strip height is 2^18 / width, so a 512-pixel-wide picture gets 512 rows. The
    // height is always kept between 1 and the picture's height.
    if (wanted <= 0)
        wanted = StripPixels / std::max(1, picture.width());
    return std::clamp(wanted, 1, std::max(1, picture.height()));
}

} // namespace

OpaqueRows::OpaqueRows(const QImage& picture, int stripRows)
    : m_picture(picture)
    , m_stripRows(StripRows(picture, stripRows))
    , m_direct(picture.format() == QImage::Format_RGB32)
{
    if (!m_direct && !picture.isNull()) {
        m_strip = QImage(picture.width(), m_stripRows, QImage::Format_RGB32);
        m_valid = !m_strip.isNull();
    }
}

const QRgb* OpaqueRows::row(int y)
{
    if (m_direct)
        return reinterpret_cast<const QRgb*>(m_picture.constScanLine(y));
    // Strips start at multiples of the strip height. A row in the current strip reuses it;
    // otherwise the strip is cleared to white and redrawn, and the last strip may be short.
    const int top = y - y % m_stripRows;
    if (top != m_stripTop) {
        const int rows = std::min(m_stripRows, m_picture.height() - top);
        m_strip.fill(Qt::white);
        QPainter painter(&m_strip);
        painter.drawImage(QPoint(0, 0), m_picture, QRect(0, top, m_picture.width(), rows));
        painter.end();
        m_stripTop = top;
    }
    return reinterpret_cast<const QRgb*>(m_strip.constScanLine(y - top));
}

} // namespace vermilion
