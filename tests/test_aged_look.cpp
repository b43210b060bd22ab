// The aged look: the ink worn the same way for one seed on every machine and
// at every density, on every output, and nothing changed while it is off.

#include "BuiltinTemplates.h"
#include "PdfFixtures.h"
#include "SealExtension.h"
#include "VectorExport.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTest>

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

SealExtension Aged(int strength, int seed, SealExtension extension = {})
{
    extension.agedLook = 1;
    extension.agedStrength = strength;
    extension.agedSeed = seed;
    return extension;
}

// The 1:1 seal bitmap, as the window and a picture at the design's pixels get it.
QImage Bitmap(const SealTemplate& record, const SealExtension& extension)
{
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    renderer.setExtensionSource([&extension](SealExtension& target) { target = extension; });
    renderer.RenderSeal();
    return renderer.sealBitmap();
}

QImage AtSize(const SealTemplate& record, const SealExtension& extension, int width, int height)
{
    SealRenderer renderer;
    return renderer.RenderSealImage(record, extension, width, height);
}

// How many pixels of `image` differ from `reference` by more than
// `levels` in any channel (ARGB32, straight alpha).
int PixelsBeyond(const QImage& image, const QImage& reference, int levels)
{
    const QImage a = image.convertToFormat(QImage::Format_ARGB32);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
    int beyond = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = lineA[x], q = lineB[x];
            if (qAbs(qAlpha(p) - qAlpha(q)) > levels || qAbs(qRed(p) - qRed(q)) > levels
                || qAbs(qGreen(p) - qGreen(q)) > levels || qAbs(qBlue(p) - qBlue(q)) > levels)
                ++beyond;
        }
    }
    return beyond;
}

// The sum of alpha over the picture, in whole pixels of full ink.
double InkAmount(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum / 255.0;
}

// Each pixel the mean of a factor x factor block.
QImage Reduced(const QImage& image, int factor)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(image.width() / factor, image.height() / factor, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int sum[4] = {};
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const QRgb p = source.pixel(x * factor + i, y * factor + j);
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                    sum[3] += qAlpha(p);
                }
            const int n = factor * factor;
            out.setPixel(x, y, qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n));
        }
    }
    return out;
}

} // namespace

class TestAgedLook : public QObject {
    Q_OBJECT

private slots:
    // Off (whatever its strength and seed), and on at strength 0, draw the
    // seal exactly as without the look, at 1:1 and at a density.
    void offAndStrengthZeroDrawAsBefore_data()
    {
        QTest::addColumn<int>("builtin"); // 0: the default seal
        QTest::addColumn<int>("look");
        QTest::addColumn<int>("strength");
        QTest::newRow("default, off") << 0 << 0 << 80;
        QTest::newRow("default, on at 0") << 0 << 1 << 0;
        QTest::newRow("oval invoice seal, off") << 404 << 0 << 100;
        QTest::newRow("oval invoice seal, on at 0") << 404 << 1 << 0;
        QTest::newRow("finance seal, look 2 counts as off") << 403 << 2 << 70;
    }

    void offAndStrengthZeroDrawAsBefore()
    {
        QFETCH(int, builtin);
        QFETCH(int, look);
        QFETCH(int, strength);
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
        QCOMPARE(Bitmap(record, extension), Bitmap(record, plain));
        QCOMPARE(AtSize(record, extension, 450, 450), AtSize(record, plain, 450, 450));
    }

    // One seed gives the same pixels on two renders (by two renderers);
    // another seed gives other pixels.
    void sameSeedSameInk()
    {
        const SealTemplate record = DefaultRecord();
        const QImage first = Bitmap(record, Aged(60, 20261213));
        const QImage second = Bitmap(record, Aged(60, 20261213));
        QVERIFY(!first.isNull());
        QCOMPARE(first, second);
        QVERIFY(first != Bitmap(record, Aged(60, 20261214)));
        QVERIFY(first != Bitmap(record, SealExtension{}));
        QCOMPARE(AtSize(record, Aged(60, 5), 700, 700), AtSize(record, Aged(60, 5), 700, 700));
    }

    // The worn default seal at 1:1 with a fixed strength and seed, pinned to
    // its reference picture: a change of the wear itself shows here, while
    // another compiler or processor stays within a level of ink. To accept a
    // deliberate change, run with VERMILION_UPDATE_REFERENCES=1 and look.
    void wornDefaultSealIsPinned()
    {
        const QImage bitmap = Bitmap(DefaultRecord(), Aged(60, 20261213));
        QCOMPARE(bitmap.size(), QSize(300, 300));
        const QString path = QStringLiteral(VERMILION_TEST_DATA "/reference/default-aged-60.png");
        if (qEnvironmentVariableIsSet("VERMILION_UPDATE_REFERENCES")) {
            QVERIFY(bitmap.save(path));
            return;
        }
        const QImage reference(path);
        QVERIFY2(!reference.isNull(), qPrintable(path));
        QCOMPARE(reference.size(), bitmap.size());
        // Processors round anti-aliased edges a level apart; the wear itself
        // (a break in a stroke, a thinner patch) moves whole levels of ink
        // over many pixels.
        const int beyondALevel = PixelsBeyond(bitmap, reference, 1);
        QVERIFY2(beyondALevel <= 20, qPrintable(QStringLiteral("%1 pixels differ by more than a level").arg(beyondALevel)));
        QVERIFY(PixelsBeyond(bitmap, reference, 8) <= 5);
        // A seed apart is far from it: the comparison sees the wear.
        QVERIFY(PixelsBeyond(Bitmap(DefaultRecord(), Aged(60, 20261214)), reference, 8) > 1000);
    }

    // The stronger the look, the less ink is left; some is always left.
    void wearGrowsWithStrength()
    {
        const SealTemplate record = DefaultRecord();
        const double full = InkAmount(Bitmap(record, {}));
        double before = full;
        for (int strength : {30, 60, 100}) {
            const double ink = InkAmount(Bitmap(record, Aged(strength, 9)));
            QVERIFY2(ink < before, qPrintable(QStringLiteral("strength %1: %2 of %3").arg(strength).arg(ink).arg(before)));
            QVERIFY2(ink > full * 0.4, qPrintable(QStringLiteral("strength %1: %2 of %3").arg(strength).arg(ink).arg(full)));
            before = ink;
        }
    }

    // The wear is a pattern of the design: twice the density shows the same
    // wear sampled finer, so that picture reduced to the design's pixels is
    // close to the picture at the design's pixels, far closer than another
    // seed's.
    void wearFollowsTheDesignAtAnyDensity()
    {
        const SealTemplate record = DefaultRecord();
        const QImage single = AtSize(record, Aged(70, 3), 300, 300);
        const QImage doubled = Reduced(AtSize(record, Aged(70, 3), 600, 600), 2);
        const QImage quadrupled = Reduced(AtSize(record, Aged(70, 3), 1200, 1200), 4);
        const QImage otherSeed = AtSize(record, Aged(70, 4), 300, 300);
        const double same2 = AlphaDifference(single, doubled);
        const double same4 = AlphaDifference(single, quadrupled);
        const double other = AlphaDifference(single, otherSeed);
        QVERIFY2(same2 < other / 3 && same4 < other / 3,
                 qPrintable(QStringLiteral("2x %1, 4x %2, other seed %3").arg(same2).arg(same4).arg(other)));
    }

    // A painter that draws only a part (the zoomed preview's exposed area)
    // and a picture drawn in tiles give the pixels of the whole picture.
    void partsAndTilesMatchTheWhole()
    {
        const SealTemplate record = DefaultRecord();
        const SealExtension extension = Aged(80, 77);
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
        const QImage argb = part.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(argb.copy(exposed), whole.copy(exposed));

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

        // A device of two pixels a point (a high-density screen).
        QImage sharp(600, 600, QImage::Format_ARGB32_Premultiplied);
        sharp.setDevicePixelRatio(2);
        sharp.fill(Qt::transparent);
        {
            QPainter painter(&sharp);
            SealRenderer renderer;
            renderer.PaintSeal(painter, record, extension, SealPaintMode::Outlines);
        }
        sharp.setDevicePixelRatio(1);
        QVERIFY(AlphaDifference(sharp.convertToFormat(QImage::Format_ARGB32), AtSize(record, extension, 600, 600)) < 0.5);
    }

    // SVG carries the worn ink as an embedded picture: the same pixels as
    // the picture of that size.
    void svgCarriesTheWornInk()
    {
        const SealTemplate record = DefaultRecord();
        SealRenderer renderer;
        const QByteArray plain = SealSvgDocument(renderer, record, PhysicalSize{48, 48}, {});
        QVERIFY(!plain.contains("<image"));
        const QByteArray svg = SealSvgDocument(renderer, record, PhysicalSize{48, 48}, Aged(60, 8));
        static const QRegularExpression data(QStringLiteral("data:image/png;base64,([A-Za-z0-9+/=\\s]+)"));
        const QRegularExpressionMatch match = data.match(QString::fromUtf8(svg));
        QVERIFY(match.hasMatch());
        const QImage embedded
            = QImage::fromData(QByteArray::fromBase64(match.captured(1).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1()));
        QVERIFY(!embedded.isNull());
        // 600 dots per inch of 48 mm.
        QCOMPARE(embedded.size(), QSize(1134, 1134));
        QCOMPARE(embedded.convertToFormat(QImage::Format_ARGB32),
                 AtSize(record, Aged(60, 8), 1134, 1134));
    }

    // The PDF document, as a reader draws it, shows the worn seal.
    void pdfShowsTheWornInk()
    {
        const SealTemplate record = DefaultRecord();
        SealRenderer renderer;
        const SealExtension extension = Aged(100, 12);
        const QByteArray pdf = SealPdfDocument(renderer, record, PhysicalSize{48, 48}, extension);
        QVERIFY(!pdf.isEmpty());
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        QCOMPARE(document.status(), QPdfDocument::Status::Ready);
        const QImage page = document.render(0, QSize(600, 600));
        const double toWorn = DifferenceOnWhite(page, AtSize(record, extension, 600, 600));
        const double toPlain = DifferenceOnWhite(page, AtSize(record, {}, 600, 600));
        QVERIFY2(toWorn < toPlain / 2, qPrintable(QStringLiteral("worn %1, plain %2").arg(toWorn).arg(toPlain)));
    }
};

QTEST_MAIN(TestAgedLook)
#include "test_aged_look.moc"
