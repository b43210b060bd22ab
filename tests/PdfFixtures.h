#pragma once

// Helpers for tests that put the seal on PDF pages and measure where it
// landed: a one-colour seal, a plain A4 document, and the bounds of the
// seal's ink on a rendered page (Qt PDF), in millimetres.

#include "RenderFixtures.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace vermilion::test {

// A solid blue square of 300 x 300 design pixels (48 mm by default).
inline SealTemplate BlueSquare()
{
    SealTemplate t = BlankSeal(300, 300);
    t.backgroundColor = MakeSealColor(0, 0, 255);
    return t;
}

// An A4 document of `pages` pages with a little black text in a corner.
inline void MakeDocument(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.drawText(QPointF(100, 100), QStringLiteral("page %1").arg(i + 1));
    }
}

// The bounds of the blue ink of a page, in millimetres from its top-left
// corner as shown; the page's size in `pageMm`.
// The bounds of the blue ink of a picture drawn at `pixelsPerMm`, in
// millimetres from its top-left corner; empty when there is none.
inline QRectF BlueBounds(const QImage& picture, double pixelsPerMm)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) > 128 && qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    return QRectF(left / pixelsPerMm, top / pixelsPerMm, (right - left + 1) / pixelsPerMm,
                  (bottom - top + 1) / pixelsPerMm);
}

// The bounds of the blue ink of a page, in millimetres from its top-left
// corner as shown; the page's size in `pageMm`.
inline QRectF BlueInk(const QString& path, int page, QSizeF* pageMm = nullptr, double pixelsPerMm = 10)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return {};
    const QSizeF mm = document.pagePointSize(page) * (25.4 / 72);
    if (pageMm)
        *pageMm = mm;
    return BlueBounds(document.render(page, QSize(qRound(mm.width() * pixelsPerMm), qRound(mm.height() * pixelsPerMm))),
                      pixelsPerMm);
}

inline bool Within(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// The mean difference per colour channel (0..255) of two pictures of one
// size, each laid on white; a huge value when the sizes differ.
inline double DifferenceOnWhite(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1e9;
    auto flat = [](const QImage& image) {
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter painter(&out);
        painter.drawImage(0, 0, image);
        return out;
    };
    const QImage x = flat(a);
    const QImage y = flat(b);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i)
            sum += std::abs(qRed(p[i]) - qRed(q[i])) + std::abs(qGreen(p[i]) - qGreen(q[i]))
                + std::abs(qBlue(p[i]) - qBlue(q[i]));
    }
    return sum / (3.0 * x.width() * x.height());
}

// A part of a page as a reader draws it: `areaMm` from the page's top-left
// corner, at `pixelsPerMm`.
inline QImage PagePart(const QString& path, int page, const QRectF& areaMm, double pixelsPerMm)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return {};
    const QSizeF mm = document.pagePointSize(page) * (25.4 / 72);
    const QImage image
        = document.render(page, QSize(qRound(mm.width() * pixelsPerMm), qRound(mm.height() * pixelsPerMm)));
    return image.copy(QRectF(areaMm.topLeft() * pixelsPerMm, areaMm.size() * pixelsPerMm).toRect());
}

} // namespace vermilion::test
