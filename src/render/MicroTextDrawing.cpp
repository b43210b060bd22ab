#include "MicroTextDrawing.h"

#include "RingInterior.h"
#include "SealFontResolver.h"
#include "SealGeometry.h"
#include "SealTextDrawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vermilion {

namespace {

// The size the letters are made at before they are scaled to the height.
constexpr int LetterPixelSize = 96;
// Room between two copies of the text, in letter heights.
constexpr double CopyGap = 1.0;
// Room between two letters, in letter heights.
constexpr double LetterGap = 0.08;

// Arc length along an ellipse, sampled, to place letters by distance.
class EllipseRun {
public:
    EllipseRun(double radiusX, double radiusY)
        : m_radiusX(radiusX)
        , m_radiusY(radiusY)
    {
        m_lengths.reserve(Samples + 1);
        m_lengths.push_back(0);
        QPointF last = at(angleOf(0));
        for (int i = 1; i <= Samples; ++i) {
            const QPointF point = at(angleOf(i));
            m_lengths.push_back(m_lengths.back() + std::hypot(point.x() - last.x(), point.y() - last.y()));
            last = point;
        }
    }

    double length() const { return m_lengths.back(); }

    // The parameter angle at a distance along the ellipse from the top, clockwise.
    double angleAt(double distance) const
    {
        const auto it = std::lower_bound(m_lengths.begin(), m_lengths.end(), distance);
        const auto i = std::clamp<std::ptrdiff_t>(it - m_lengths.begin(), 1, Samples);
        const double from = m_lengths[std::size_t(i - 1)];
        const double to = m_lengths[std::size_t(i)];
        const double share = to > from ? (distance - from) / (to - from) : 0;
        return angleOf(int(i - 1)) + share * (angleOf(int(i)) - angleOf(int(i - 1)));
    }

    QPointF at(double angle) const { return {m_radiusX * std::cos(angle), m_radiusY * std::sin(angle)}; }
    // The unit tangent (clockwise on the page) and outward normal at an angle.
    QPointF tangent(double angle) const { return unit({-m_radiusX * std::sin(angle), m_radiusY * std::cos(angle)}); }
    QPointF normal(double angle) const { return unit({m_radiusY * std::cos(angle), m_radiusX * std::sin(angle)}); }

private:
    static constexpr int Samples = 2048;
    static double angleOf(int sample) { return -std::numbers::pi / 2 + 2 * std::numbers::pi * sample / Samples; }
    static QPointF unit(QPointF v)
    {
        const double length = std::hypot(v.x(), v.y());
        return length > 0 ? v / length : QPointF(0, -1);
    }

    double m_radiusX;
    double m_radiusY;
    std::vector<double> m_lengths;
};

struct Letter {
    QPainterPath outline; // centred on its line box
    double advance;              // in letter pixels
};

} // namespace

double MicroTextRingDepthMm(const SealExtension& extension)
{
    if (!extension.hasMicroText())
        return 0;
    return (HeldTo(extension.microTextInsetUm, 0, MaxMicroTextInsetUm)
            + HeldTo(extension.microTextHeightUm, MinMicroTextHeightUm, MaxMicroTextHeightUm))
        / 1000.0;
}

void DrawMicroText(QPainter& painter, const SealTemplate& record, const SealExtension& extension,
                   SealTextDrawing& text)
{
    if (!extension.hasMicroText())
        return;
    const RingInterior interior = SealRingInterior(record, extension);
    if (!interior.valid)
        return;
    const double height = HeldTo(extension.microTextHeightUm, MinMicroTextHeightUm, MaxMicroTextHeightUm) / 1000.0;
    const double inset = HeldTo(extension.microTextInsetUm, 0, MaxMicroTextInsetUm) / 1000.0;

    bool usesSealFont = false;
    std::optional<QFont> font = CreateTextFont(record.texts[0].font, LetterPixelSize, usesSealFont, text.sealFont());
    if (!font) {
        font = QFont(GenericSansSerifFamily());
        font->setPixelSize(LetterPixelSize);
    }
    const QFontMetricsF metrics(*font);

    // The letters, and how tall the tallest one's ink is.
    const QString content = QString::fromStdU16String(extension.microText.substr(0, MaxMicroTextUnits));
    std::vector<Letter> letters;
    double top = 0;
    double bottom = 0;
    for (char32_t character : content.toUcs4()) {
        if (character < 0x20)
            continue;
        const QPainterPath& outline = text.outlines().outline(*font, character);
        const QRectF ink = outline.boundingRect();
        if (!ink.isEmpty()) {
            top = std::min(top, ink.top());
            bottom = std::max(bottom, ink.bottom());
        }
        const double advance = metrics.horizontalAdvance(QString::fromUcs4(&character, 1));
        letters.push_back({outline, std::max(advance, 0.0)});
    }
    if (letters.empty() || !(bottom > top))
        return;
    const double scale = height / (bottom - top);

    // The line the letters' line boxes are centred on: the letters' ink
    // tops lie `inset` inside the ring.
    const double anchor = inset - top * scale;
    const double radiusX = interior.radiusXMm - anchor;
    const double radiusY = interior.radiusYMm - anchor;
    if (radiusX < height * 2 || radiusY < height * 2)
        return;
    const EllipseRun run(radiusX, radiusY);
    const double gap = LetterGap * height;

    // Copies of the text, as many as fit (letters cut when one does not),
    // spread evenly round the ring.
    double textLength = 0;
    std::size_t used = 0;
    for (const Letter& letter : letters) {
        const double next = textLength + letter.advance * scale + gap;
        if (next > run.length() - CopyGap * height && used > 0)
            break;
        textLength = next;
        ++used;
    }
    int copies = std::max(1, int(std::floor(run.length() / (textLength + CopyGap * height))));
    copies = std::min(copies, std::max(1, MaxMicroTextLetters / int(used)));
    const double pitch = run.length() / copies;

    QPainterPath ink;
    ink.setFillRule(Qt::WindingFill);
    for (int copy = 0; copy < copies; ++copy) {
        double along = copy * pitch;
        for (std::size_t i = 0; i < used; ++i) {
            const double advance = letters[i].advance * scale;
            const double angle = run.angleAt(along + advance / 2);
            const QPointF at = run.at(angle);
            const QPointF tangent = run.tangent(angle);
            const QPointF normal = run.normal(angle);
            const QTransform place(scale * tangent.x(), scale * tangent.y(), -scale * normal.x(), -scale * normal.y(),
                                   at.x(), at.y());
            ink.addPath(place.map(letters[i].outline));
            along += advance + gap;
        }
    }

    painter.save();
    interior.toMillimetres(painter);
    painter.fillPath(ink, SealQColor(SealInkColor(record)));
    painter.restore();
}

} // namespace vermilion
