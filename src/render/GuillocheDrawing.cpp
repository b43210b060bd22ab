#include "GuillocheDrawing.h"

#include "MicroTextDrawing.h"
#include "RingInterior.h"
#include "SealGeometry.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vermilion {

namespace {

// Space kept free between the pattern and the ring (or the micro-text).
constexpr double PatternMarginMm = 0.35;
// The band the lines swing across: from this share of the free radius out.
constexpr double BandInnerShare = 0.3;
// How many waves a band has for its width: a wave's length about this
// share of the band's width times 2 pi.
constexpr double Steepness = 2.4;

} // namespace

std::uint64_t PatternRandom::next()
{
    m_state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int PatternRandom::between(int lo, int hi)
{
    const auto span = std::uint64_t(std::int64_t(hi) - lo + 1);
    return int(std::int64_t(lo) + std::int64_t(next() % span));
}

double PatternRandom::unit()
{
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

std::vector<QPolygonF> PatternLines(const SealExtension& extension, double radiusXMm, double radiusYMm)
{
    std::vector<QPolygonF> lines;
    if (!(radiusXMm > 0) || !(radiusYMm > 0) || !std::isfinite(radiusXMm) || !std::isfinite(radiusYMm))
        return lines;
    const int count = HeldTo(extension.patternCount, MinPatternCount, MaxPatternCount);
    const double amplitude = HeldTo(extension.patternAmplitude, 0, MaxPatternAmplitude) / 100.0;
    PatternRandom random(std::uint64_t(std::uint32_t(extension.patternSeed) & std::uint32_t(MaxPatternSeed))
                         ^ 0x5EA1u);

    // The lines lie in two or three concentric bands. In each band they
    // follow one rosette wave with an overtone, phase-shifted from line to
    // line by an even share of a turn so that they interlace; the waves are
    // as steep as their amplitude allows to stay a fine mesh.
    const int bands = std::min(count, random.between(2, 3));
    const double bandWidth = (1 - BandInnerShare) / bands;
    const double halfBand = bandWidth / 2;
    for (int band = 0; band < bands; ++band) {
        const int lines_ = count / bands + (band < count % bands ? 1 : 0);
        const double middle = BandInnerShare + bandWidth * (band + 0.5);
        const int lobes = std::clamp(int(std::lround(middle / halfBand * Steepness)) + random.between(-2, 2), 5, 200);
        const int overtone = lobes * 2 + random.between(-3, 3);
        const double overtoneShare = 0.12 + 0.16 * random.unit();
        const int overtoneTurn = random.between(0, 1) == 0 ? -1 : 1;
        const int direction = band % 2 == 0 ? 1 : -1;
        const double turn = 2 * std::numbers::pi * random.unit() / lobes;
        // Without amplitude the lines are rings spread over the band; the
        // more they swing, the closer together their middles.
        const double spread = (1 - amplitude) * (1 - amplitude) * halfBand;
        const double swing = (halfBand - spread) * amplitude;
        const int points = std::clamp(overtone * 24, 720, MaxPatternLinePoints);
        for (int i = 0; i < lines_; ++i) {
            const double phase = direction * 2 * std::numbers::pi * i / lines_;
            const double base = lines_ > 1 ? middle + spread * (2.0 * i / (lines_ - 1) - 1) : middle;
            QPolygonF line;
            line.reserve(points);
            for (int p = 0; p < points; ++p) {
                const double angle = 2 * std::numbers::pi * p / points + turn;
                const double wave = (1 - overtoneShare) * std::sin(lobes * angle + phase)
                    + overtoneShare * std::sin(overtone * angle + overtoneTurn * phase);
                const double radius = base + swing * wave;
                line.append(QPointF(radiusXMm * radius * std::cos(angle), radiusYMm * radius * std::sin(angle)));
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

void DrawLinePattern(QPainter& painter, const SealTemplate& record, const SealExtension& extension)
{
    if (!extension.hasPattern())
        return;
    const RingInterior interior = SealRingInterior(record, extension);
    if (!interior.valid)
        return;
    const double width = HeldTo(extension.patternLineUm, MinPatternLineUm, MaxPatternLineUm) / 1000.0;
    const double inside = PatternMarginMm + width / 2 + MicroTextRingDepthMm(extension);
    const double radiusX = interior.radiusXMm - inside;
    const double radiusY = interior.radiusYMm - inside;
    if (radiusX < width * 4 || radiusY < width * 4)
        return;
    const std::vector<QPolygonF> lines = PatternLines(extension, radiusX, radiusY);

    painter.save();
    interior.toMillimetres(painter);
    QPen pen(SealQColor(SealInkColor(record)), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF& line : lines) {
        QPainterPath path;
        path.addPolygon(line);
        path.closeSubpath();
        painter.drawPath(path);
    }
    painter.restore();
}

} // namespace vermilion
