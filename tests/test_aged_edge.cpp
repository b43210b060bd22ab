// The aged look's worn edge (毛边): only the ink's outline frays, the same way
// for one seed, at every density and on every output, and an edge of 0 or a
// look that is off change nothing.

#include "BuiltinTemplates.h"
#include "InkEdge.h"
#include "PdfFixtures.h"
#include "SealExtension.h"
#include "VectorExport.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace vermilion;
using namespace vermilion::test;

namespace {

SealTemplate DefaultRecord()
{
    SealTemplate record;
    FillDefaultTemplate(record);
    return record;
}

SealExtension Aged(int strength, int seed, int edge)
{
    SealExtension extension;
    extension.agedLook = 1;
    extension.agedStrength = strength;
    extension.agedSeed = seed;
    extension.agedEdge = edge;
    return extension;
}

QImage AtSize(const SealTemplate& record, const SealExtension& extension, int width, int height)
{
    SealRenderer renderer;
    return renderer.RenderSealImage(record, extension, width, height);
}

// Each pixel the mean of a factor x factor block.
QImage Reduced(const QImage& image, int factor)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(image.width() / factor, image.height() / factor, QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int alpha = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    alpha += qAlpha(source.pixel(x * factor + i, y * factor + j));
            out.setPixel(x, y, qRgba(0, 0, 0, alpha / (factor * factor)));
        }
    }
    return out;
}

// Per pixel, the distance in pixels (8-neighbour steps) to the nearest
// pixel whose ink (alpha at least half) differs from a neighbour's: the
// outline of the ink.
std::vector<int> OutlineDistance(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    const auto inked = [&](int x, int y) { return qAlpha(image.pixel(x, y)) >= 128; };
    std::vector<int> distance(std::size_t(w) * std::size_t(h), -1);
    std::vector<int> queue;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool here = inked(x, y);
            const bool edge = (x > 0 && inked(x - 1, y) != here) || (x + 1 < w && inked(x + 1, y) != here)
                || (y > 0 && inked(x, y - 1) != here) || (y + 1 < h && inked(x, y + 1) != here);
            if (edge) {
                distance[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 0;
                queue.push_back(y * w + x);
            }
        }
    for (std::size_t at = 0; at < queue.size(); ++at) {
        const int x = queue[at] % w;
        const int y = queue[at] / w;
        const int next = distance[std::size_t(queue[at])] + 1;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                int& d = distance[std::size_t(ny) * std::size_t(w) + std::size_t(nx)];
                if (d < 0) {
                    d = next;
                    queue.push_back(ny * w + nx);
                }
            }
    }
    return distance;
}

// Where the worn edge changed a picture against the plain one.
struct EdgeChanges {
    int changed = 0;     // pixels whose alpha moved by more than 24 levels
    int gained = 0;      // of them, more ink
    int farthest = 0;    // the largest distance from the outline of a changed pixel
    int deepInside = 0;  // changed pixels farther than `band` inside the ink
    int farOutside = 0;  // changed pixels farther than `band` outside it
};

EdgeChanges ChangesAgainst(const QImage& frayed, const QImage& plain, int band)
{
    const std::vector<int> distance = OutlineDistance(plain);
    EdgeChanges changes;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const int before = qAlpha(plain.pixel(x, y));
            const int after = qAlpha(frayed.pixel(x, y));
            if (std::abs(after - before) <= 24)
                continue;
            ++changes.changed;
            changes.gained += after > before;
            const int d = distance[std::size_t(y) * std::size_t(plain.width()) + std::size_t(x)];
            changes.farthest = std::max(changes.farthest, d);
            if (d > band)
                ++(before >= 128 ? changes.deepInside : changes.farOutside);
        }
    return changes;
}

} // namespace

class TestAgedEdge : public QObject {
    Q_OBJECT

private slots:
    // An edge does nothing while the look is off, and an edge of 0 adds
    // nothing to the worn look (the worn pictures of today stay as they are).
    void edgeZeroOrLookOffDrawsAsBefore_data()
    {
        QTest::addColumn<int>("builtin"); // 0: the default seal
        QTest::addColumn<int>("look");
        QTest::addColumn<int>("strength");
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("sameAsStrength"); // the look drawn with this strength and no edge; -1: off
        QTest::newRow("default, off with an edge") << 0 << 0 << 60 << 90 << -1;
        QTest::newRow("oval invoice seal, off with an edge") << 404 << 0 << 0 << 100 << -1;
        QTest::newRow("default, on at 0 and edge 0") << 0 << 1 << 0 << 0 << -1;
        QTest::newRow("default, worn, edge 0") << 0 << 1 << 60 << 0 << 60;
        QTest::newRow("finance seal, worn, negative edge") << 403 << 1 << 70 << -4 << 70;
    }

    void edgeZeroOrLookOffDrawsAsBefore()
    {
        QFETCH(int, builtin);
        QFETCH(int, look);
        QFETCH(int, strength);
        QFETCH(int, edge);
        QFETCH(int, sameAsStrength);
        SealTemplate record = DefaultRecord();
        SealExtension plain;
        if (builtin != 0) {
            const std::optional<BuiltinDesign> design = LoadBuiltinDesign(builtin);
            QVERIFY(design);
            record = design->record;
            plain = design->extension;
        }
        SealExtension extension = plain;
        extension.agedLook = look;
        extension.agedStrength = strength;
        extension.agedSeed = 4711;
        extension.agedEdge = edge;
        SealExtension expected = plain;
        if (sameAsStrength >= 0) {
            expected.agedLook = 1;
            expected.agedStrength = sameAsStrength;
            expected.agedSeed = 4711;
        }
        QCOMPARE(AtSize(record, extension, 300, 300), AtSize(record, expected, 300, 300));
        QCOMPARE(AtSize(record, extension, 700, 700), AtSize(record, expected, 700, 700));
    }

    // The edge moves only the outline: on the seal at a few densities,
    // pixels change only within the edge's reach of the plain ink's outline,
    // never deep in a ring or far out on the paper; ink is both gained and
    // lost; a stronger edge reaches farther.
    void changesOnlyNearTheOutline_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("edge");
        QTest::newRow("300 px, edge 100") << 300 << 100;
        QTest::newRow("600 px, edge 100") << 600 << 100;
        QTest::newRow("1200 px, edge 100") << 1200 << 100;
        QTest::newRow("1200 px, edge 30") << 1200 << 30;
    }

    void changesOnlyNearTheOutline()
    {
        QFETCH(int, side);
        QFETCH(int, edge);
        const SealTemplate record = DefaultRecord();
        const QImage plain = AtSize(record, {}, side, side);
        const QImage frayed = AtSize(record, Aged(0, 21, edge), side, side);
        const double scale = side / 300.0;
        // The swing and the hairs reach at most 2.3 design pixels at 100;
        // a pixel more for anti-aliasing and the 8-neighbour steps.
        const int band = int(std::ceil(2.3 * edge / 100.0 * scale * 1.1)) + 2;
        const EdgeChanges changes = ChangesAgainst(frayed, plain, band);
        const QString report = QStringLiteral("changed %1, gained %2, farthest %3 (band %4), inside %5, outside %6")
                                   .arg(changes.changed)
                                   .arg(changes.gained)
                                   .arg(changes.farthest)
                                   .arg(band)
                                   .arg(changes.deepInside)
                                   .arg(changes.farOutside);
        QVERIFY2(changes.deepInside == 0 && changes.farOutside == 0, qPrintable(report));
        // The outline of the default seal is long: plenty of it frays, both ways.
        QVERIFY2(changes.changed > 40 * side / 300 * edge / 100, qPrintable(report));
        QVERIFY2(changes.gained > changes.changed / 5 && changes.gained < changes.changed * 4 / 5, qPrintable(report));
        // Most of the ink is untouched.
        const std::vector<int> distance = OutlineDistance(plain);
        const auto inner = std::count_if(distance.begin(), distance.end(), [band](int d) { return d > band; });
        QVERIFY2(inner > std::int64_t(side) * side / 2, qPrintable(report));
    }

    // On plain rasters: a solid square changes only within reach of its
    // sides, its middle and the paper around it stay exact; a hairline
    // stroke keeps its middle.
    void fraysASquareAndKeepsAThinStroke()
    {
        QImage ink(240, 240, QImage::Format_ARGB32_Premultiplied);
        ink.fill(Qt::transparent);
        {
            QPainter painter(&ink);
            painter.fillRect(QRect(40, 40, 120, 120), QColor(200, 20, 20));
            painter.fillRect(QRect(190, 20, 2, 200), QColor(200, 20, 20)); // a stroke 2 pixels wide
        }
        InkRasterFrame frame;
        frame.scaleX = frame.scaleY = 4; // four raster pixels a design pixel
        frame.designWidth = frame.designHeight = 60;
        const int reach = InkEdgeReach(frame, 100);
        QVERIFY(reach > 4 && reach < 16);
        const QImage frayed = FrayInkEdge(ink, frame, 100, 5);
        QCOMPARE(frayed.size(), ink.size());
        QCOMPARE(FrayInkEdge(ink, frame, 0, 5), ink);
        QVERIFY(FrayInkEdge(QImage(), frame, 50, 5).isNull());
        QVERIFY(FrayInkEdge(ink.convertToFormat(QImage::Format_RGB32), frame, 50, 5).isNull());

        int changedNearSquare = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 175; ++x) {
                // Distance from the square's outline (x, y between 40 and 160).
                const int dx = std::max({40 - x, x - 159, 0});
                const int dy = std::max({40 - y, y - 159, 0});
                const bool inside = dx == 0 && dy == 0;
                const int distance = inside ? std::min({x - 40, 159 - x, y - 40, 159 - y}) : std::max(dx, dy);
                if (frayed.pixel(x, y) != ink.pixel(x, y)) {
                    QVERIFY2(distance <= reach, qPrintable(QStringLiteral("(%1, %2) at %3").arg(x).arg(y).arg(distance)));
                    ++changedNearSquare;
                }
            }
        QVERIFY(changedNearSquare > 200);
        // The middle column of the stroke keeps most of its ink all along.
        int kept = 0;
        for (int y = 30; y < 210; ++y)
            kept += qAlpha(frayed.pixel(190, y)) + qAlpha(frayed.pixel(191, y)) >= 255;
        QVERIFY2(kept > 180 * 9 / 10, qPrintable(QString::number(kept)));
    }

    // One seed frays the same on two renders; another seed frays otherwise.
    void sameSeedSameEdge()
    {
        const SealTemplate record = DefaultRecord();
        const QImage first = AtSize(record, Aged(40, 77, 80), 600, 600);
        const QImage second = AtSize(record, Aged(40, 77, 80), 600, 600);
        const QImage worn = AtSize(record, Aged(40, 77, 0), 600, 600);
        const QImage other = AtSize(record, Aged(40, 78, 80), 600, 600);
        QVERIFY(AlphaDifference(first, second) < 0.01);
        // Another seed: another wear and another edge; the edge alone, too.
        QVERIFY2(AlphaDifference(first, other) > 1, qPrintable(QString::number(AlphaDifference(first, other))));
        QVERIFY2(AlphaDifference(first, worn) > 0.5, qPrintable(QString::number(AlphaDifference(first, worn))));
        const double edgeOnly = AlphaDifference(AtSize(record, Aged(0, 77, 80), 600, 600),
                                                AtSize(record, Aged(0, 78, 80), 600, 600));
        QVERIFY2(edgeOnly > 0.5, qPrintable(QString::number(edgeOnly)));
    }

    // The fraying is a pattern of the design: drawn at twice the density and
    // reduced, it is close to the picture at the lower density, far closer
    // than another seed's. (At the design's own pixels the finest hairs are
    // below a pixel and fade out, so there the match is looser.)
    void edgeFollowsTheDesignAtAnyDensity_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("share"); // of the other seed's difference at most
        QTest::newRow("300 and 600") << 300 << 0.6;
        QTest::newRow("600 and 1200") << 600 << 0.5;
        QTest::newRow("900 and 1800") << 900 << 0.5;
    }

    void edgeFollowsTheDesignAtAnyDensity()
    {
        QFETCH(int, side);
        QFETCH(double, share);
        const SealTemplate record = DefaultRecord();
        const auto reduced = [&record, side](const SealExtension& extension, int factor) {
            return Reduced(AtSize(record, extension, side * factor, side * factor), factor);
        };
        const SealExtension frayed = Aged(0, 3, 100);
        const QImage single = reduced(frayed, 1);
        // Drawing at a higher density alone moves the anti-aliased outline
        // a little: that much any two densities differ anyway.
        const double plain = AlphaDifference(reduced({}, 1), reduced({}, 2));
        const double same = AlphaDifference(single, reduced(frayed, 2)) - plain;
        const double other = AlphaDifference(single, reduced(Aged(0, 4, 100), 1));
        QVERIFY2(same < other * share,
                 qPrintable(QStringLiteral("twice %1 (plain %2), other seed %3").arg(same).arg(plain).arg(other)));
    }

    // A painter that draws only a part and a picture drawn in tiles give the
    // pixels of the whole picture: the tiles read far enough for the edge.
    void partsAndTilesMatchTheWhole()
    {
        const SealTemplate record = DefaultRecord();
        const SealExtension extension = Aged(50, 77, 100);
        const QImage whole = AtSize(record, extension, 900, 900);
        QImage part(900, 900, QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::transparent);
        const QRect exposed(130, 410, 300, 170);
        {
            QPainter painter(&part);
            painter.setClipRect(exposed);
            painter.scale(3, 3);
            SealRenderer renderer;
            renderer.PaintSeal(painter, record, extension, SealPaintMode::Outlines);
        }
        QCOMPARE(part.convertToFormat(QImage::Format_ARGB32).copy(exposed), whole.copy(exposed));

        // 2600 pixels a side: tiles of 2048 meet inside the seal.
        const QImage big = AtSize(record, extension, 2600, 2600);
        QImage window(400, 400, QImage::Format_ARGB32_Premultiplied);
        window.fill(Qt::transparent);
        {
            QPainter painter(&window);
            painter.translate(-1900, -1900);
            painter.scale(2600.0 / 300, 2600.0 / 300);
            SealRenderer renderer;
            renderer.PaintSeal(painter, record, extension, SealPaintMode::Outlines);
        }
        QVERIFY(AlphaDifference(window.convertToFormat(QImage::Format_ARGB32), big.copy(1900, 1900, 400, 400)) < 0.5);
    }

    // SVG carries the frayed ink as its embedded picture, the PDF shows it.
    void vectorOutputsCarryTheEdge()
    {
        const SealTemplate record = DefaultRecord();
        const SealExtension extension = Aged(0, 8, 100);
        SealRenderer renderer;
        const QByteArray svg = SealSvgDocument(renderer, record, PhysicalSize{48, 48}, extension);
        static const QRegularExpression data(QStringLiteral("data:image/png;base64,([A-Za-z0-9+/=\\s]+)"));
        const QRegularExpressionMatch match = data.match(QString::fromUtf8(svg));
        QVERIFY(match.hasMatch());
        const QImage embedded = QImage::fromData(
            QByteArray::fromBase64(match.captured(1).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1()));
        QCOMPARE(embedded.size(), QSize(1134, 1134));
        QVERIFY(AlphaDifference(embedded.convertToFormat(QImage::Format_ARGB32), AtSize(record, extension, 1134, 1134))
                < 0.01);

        const QByteArray pdf = SealPdfDocument(renderer, record, PhysicalSize{48, 48}, extension);
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        QCOMPARE(document.status(), QPdfDocument::Status::Ready);
        const QImage page = document.render(0, QSize(1134, 1134));
        const double toFrayed = DifferenceOnWhite(page, AtSize(record, extension, 1134, 1134));
        const double toPlain = DifferenceOnWhite(page, AtSize(record, {}, 1134, 1134));
        QVERIFY2(toFrayed < toPlain / 2, qPrintable(QStringLiteral("frayed %1, plain %2").arg(toFrayed).arg(toPlain)));
    }
};

QTEST_MAIN(TestAgedEdge)
#include "test_aged_edge.moc"
