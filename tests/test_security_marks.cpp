// The anti-counterfeit marks: the line pattern (防伪纹) and the micro-text
// ring. The same values draw the same seal everywhere; both come out at
// their physical size in the SVG document and survive the production
// outlines; values a hand-made file may hold cost bounded time.

#include "DesignFields.h"
#include "GuillocheDrawing.h"
#include "InkOutlines.h"
#include "MicroTextDrawing.h"
#include "MonoPicture.h"
#include "RenderFixtures.h"
#include "RingInterior.h"
#include "SealExtension.h"
#include "VectorExport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace vermilion;
using namespace vermilion::test;

Q_DECLARE_METATYPE(vermilion::SealExtension)

namespace {

// One circle border 256 pixels across with a 3-pixel line: its inner edge
// is (256 - 3) / 2 pixels from the centre. Without a line colour it draws
// nothing and only bounds the marks, at 256 / 2 pixels.
SealTemplate RingSeal(SealColor line = SealRed)
{
    SealTemplate record = BlankSeal(300, 300);
    record.borders[0] = Circle(256, 3, line);
    return record;
}

SealExtension Pattern(int lineUm, int count, int amplitude, int seed)
{
    SealExtension extension;
    extension.patternOn = 1;
    extension.patternLineUm = lineUm;
    extension.patternCount = count;
    extension.patternAmplitude = amplitude;
    extension.patternSeed = seed;
    return extension;
}

SealExtension MicroText(const char16_t* text, int heightUm, int insetUm)
{
    SealExtension extension;
    extension.microText = text;
    extension.microTextHeightUm = heightUm;
    extension.microTextInsetUm = insetUm;
    return extension;
}

QImage Draw(const SealTemplate& record, const SealExtension& extension, int side = 600)
{
    SealRenderer renderer;
    return renderer.RenderSealImage(record, extension, side, side);
}

// Hash of the pattern's points, rounded to 0.1 micrometre.
QByteArray LinesHash(const std::vector<QPolygonF>& lines)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QPolygonF& line : lines)
        for (const QPointF& point : line) {
            const qint64 xy[2] = {qint64(std::llround(point.x() * 1e4)), qint64(std::llround(point.y() * 1e4))};
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(xy), sizeof xy));
        }
    return hash.result().toHex().left(16);
}

void RequireTool(const char* program)
{
    if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
        QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/setup-deps installs it)").arg(program)));
}

} // namespace

class TestSecurityMarks : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // One seed, one drawing: in two renderers, and as the same points as
    // when this test was written (no library randomness, nothing that
    // depends on the run); another seed, another drawing.
    void sameValuesSameDrawing_data()
    {
        QTest::addColumn<SealExtension>("extension");
        QTest::addColumn<SealExtension>("other");
        QTest::newRow("pattern, seed") << Pattern(80, 24, 70, 1) << Pattern(80, 24, 70, 2);
        QTest::newRow("pattern, count") << Pattern(80, 24, 70, 1) << Pattern(80, 25, 70, 1);
        QTest::newRow("pattern, amplitude") << Pattern(150, 12, 40, 99) << Pattern(150, 12, 41, 99);
        QTest::newRow("micro-text") << MicroText(u"防伪微缩", 600, 300) << MicroText(u"防伪微缩", 600, 400);
    }

    void sameValuesSameDrawing()
    {
        QFETCH(SealExtension, extension);
        QFETCH(SealExtension, other);
        const SealTemplate record = RingSeal();
        const QImage first = Draw(record, extension);
        QVERIFY(!first.isNull());
        QCOMPARE(Draw(record, extension), first);
        QVERIFY(Draw(record, other) != first);
        // The marks are there at all: more ink than the ring alone.
        QVERIFY(first != Draw(record, SealExtension{}));
    }

    void patternPointsArePinned_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<QByteArray>("hash");
        QTest::newRow("seed 0") << 0 << QByteArray("cd1b91a8be650e7e");
        QTest::newRow("seed 20261214") << 20261214 << QByteArray("322d2cc6987fbd54");
        QTest::newRow("largest seed") << MaxPatternSeed << QByteArray("4cb5b5f93fcab50c");
    }

    void patternPointsArePinned()
    {
        QFETCH(int, seed);
        QFETCH(QByteArray, hash);
        const std::vector<QPolygonF> lines = PatternLines(Pattern(80, 24, 70, seed), 18.0, 18.0);
        QCOMPARE(int(lines.size()), 24);
        QCOMPARE(LinesHash(lines), hash);
    }

    // The lines stay inside the ellipse they are given, whatever the values.
    void patternStaysInside_data()
    {
        QTest::addColumn<SealExtension>("extension");
        QTest::addColumn<double>("radiusX");
        QTest::addColumn<double>("radiusY");
        QTest::addColumn<int>("lines");
        QTest::newRow("circle") << Pattern(80, 24, 70, 5) << 18.0 << 18.0 << 24;
        QTest::newRow("full swing") << Pattern(80, 30, 100, 6) << 18.0 << 18.0 << 30;
        QTest::newRow("no swing") << Pattern(80, 9, 0, 6) << 18.0 << 18.0 << 9;
        QTest::newRow("one line") << Pattern(80, 1, 100, 6) << 18.0 << 18.0 << 1;
        QTest::newRow("ellipse") << Pattern(80, 40, 100, 7) << 25.0 << 12.0 << 40;
        QTest::newRow("absurd values") << Pattern(-1, 1 << 30, 1 << 30, -5) << 18.0 << 18.0 << MaxPatternCount;
        QTest::newRow("no room") << Pattern(80, 24, 70, 5) << 0.0 << 18.0 << 0;
        QTest::newRow("not a number") << Pattern(80, 24, 70, 5) << std::nan("") << 18.0 << 0;
    }

    void patternStaysInside()
    {
        QFETCH(SealExtension, extension);
        QFETCH(double, radiusX);
        QFETCH(double, radiusY);
        QFETCH(int, lines);
        const std::vector<QPolygonF> drawn = PatternLines(extension, radiusX, radiusY);
        QCOMPARE(int(drawn.size()), lines);
        double farthest = 0;
        double nearest = 1;
        for (const QPolygonF& line : drawn) {
            QVERIFY(line.size() >= 3 && line.size() <= MaxPatternLinePoints);
            for (const QPointF& point : line) {
                const double reach = std::hypot(point.x() / radiusX, point.y() / radiusY);
                farthest = std::max(farthest, reach);
                nearest = std::min(nearest, reach);
            }
        }
        if (lines > 0) {
            QVERIFY2(farthest <= 1 + 1e-9, qPrintable(QString::number(farthest)));
            // The middle of the seal stays free for its star or emblem.
            QVERIFY2(nearest >= 0.29, qPrintable(QString::number(nearest)));
        }
    }

    // The SVG document: the pattern's stroke is the line width on paper,
    // whatever the design's pixel size and physical size.
    void lineWidthAtTrueSize_data()
    {
        QTest::addColumn<int>("lineUm");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<double>("physicalMm");
        QTest::newRow("finest, default size") << 50 << 300 << 0.0;
        QTest::newRow("0.12 mm at 30 mm") << 120 << 300 << 30.0;
        QTest::newRow("widest at 60 mm, 500 pixels") << 300 << 500 << 60.0;
    }

    void lineWidthAtTrueSize()
    {
        QFETCH(int, lineUm);
        QFETCH(int, pixels);
        QFETCH(double, physicalMm);
        SealTemplate record = BlankSeal(pixels, pixels);
        record.borders[0] = Circle(pixels * 85 / 100, 3);
        SealExtension extension = Pattern(lineUm, 6, 70, 3);
        extension.physicalWidthUm = MillimetresToUm(physicalMm);
        const PhysicalSize size = DesignPhysicalSize(record, extension);
        SealRenderer renderer;
        const QByteArray svg = SealSvgDocument(renderer, record, size, extension);
        QVERIFY(svg.contains(QByteArray("width=\"") + QByteArray::number(size.widthMm) + "mm\""));
        const double mmPerUnit = size.widthMm / pixels; // the view box is the design's pixels

        // The pattern's strokes are the round-capped ones.
        static const QRegularExpression group(
            QStringLiteral("<g [^>]*stroke-width=\"([0-9.e-]+)\"[^>]*stroke-linecap=\"round\"[^>]*"
                           "transform=\"matrix\\(([^)]*)\\)\""));
        int strokes = 0;
        for (const QRegularExpressionMatch& match : group.globalMatch(QString::fromUtf8(svg))) {
            const QStringList m = match.captured(2).split(QLatin1Char(','));
            QCOMPARE(m.size(), 6);
            const double scale = std::sqrt(std::abs(m[0].toDouble() * m[3].toDouble() - m[1].toDouble() * m[2].toDouble()));
            const double widthMm = match.captured(1).toDouble() * scale * mmPerUnit;
            QVERIFY2(std::abs(widthMm - lineUm / 1000.0) < 1e-4, qPrintable(QString::number(widthMm)));
            ++strokes;
        }
        QVERIFY(strokes >= 1);
    }

    // The micro-text, read back from the SVG document as another program
    // draws it: its letters reach from `inset` inside the ring's inner edge
    // inward by the height, in millimetres.
    void microTextAtTrueSize_data()
    {
        QTest::addColumn<int>("heightUm");
        QTest::addColumn<int>("insetUm");
        QTest::newRow("0.5 mm") << 500 << 300;
        QTest::newRow("0.75 mm, no inset") << 750 << 0;
        QTest::newRow("1 mm, 1 mm in") << 1000 << 1000;
    }

    void microTextAtTrueSize()
    {
        RequireTool("rsvg-convert");
        QFETCH(int, heightUm);
        QFETCH(int, insetUm);
        // The ring bounds the text but draws nothing.
        const SealTemplate record = RingSeal(ColorTransparent);
        const SealExtension extension = MicroText(u"上海防伪微缩文字", heightUm, insetUm);
        const PhysicalSize size = DesignPhysicalSize(record, extension);
        SealRenderer renderer;
        const QString svgPath = m_dir.filePath(QStringLiteral("micro.svg"));
        const QString pngPath = m_dir.filePath(QStringLiteral("micro.png"));
        {
            QFile file(svgPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(SealSvgDocument(renderer, record, size, extension));
        }
        constexpr int PixelsPerMm = 80;
        const int side = int(std::lround(size.widthMm * PixelsPerMm));
        QProcess rsvg;
        rsvg.start(QStringLiteral("rsvg-convert"),
                   {QStringLiteral("-w"), QString::number(side), QStringLiteral("-h"), QString::number(side),
                    QStringLiteral("-o"), pngPath, svgPath});
        QVERIFY(rsvg.waitForFinished(60000));
        QCOMPARE(rsvg.exitCode(), 0);
        const QImage picture = QImage(pngPath).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.width(), side);

        const double centre = side / 2.0;
        double nearest = 1e9;
        double farthest = 0;
        qint64 ink = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (qAlpha(picture.pixel(x, y)) >= 128) {
                    const double r = std::hypot(x + 0.5 - centre, y + 0.5 - centre) / PixelsPerMm;
                    nearest = std::min(nearest, r);
                    farthest = std::max(farthest, r);
                    ++ink;
                }
        QVERIFY(ink > 0);
        // A ring without a line bounds the text with its box.
        const double ringMm = 256 / 2.0 * size.widthMm / 300;
        const double tolerance = 0.03; // two pixels of the reading, and the letters' curvature
        QVERIFY2(std::abs(farthest - (ringMm - insetUm / 1000.0)) < tolerance, qPrintable(QString::number(farthest)));
        QVERIFY2(std::abs((farthest - nearest) - heightUm / 1000.0) < tolerance,
                 qPrintable(QString::number(farthest - nearest)));
    }

    // The production outlines keep the finest lines: at 1200 dpi, 1 bit,
    // every line of the pattern is ink along its whole length.
    void finestLinesSurviveProduction()
    {
        const SealTemplate record = RingSeal(ColorTransparent);
        const SealExtension extension = Pattern(MinPatternLineUm, 24, 70, 11);
        const PhysicalSize size = DesignPhysicalSize(record, extension);
        SealRenderer renderer;
        const InkOutlines outlines = TraceInkOutlines(renderer, record, extension, size, {});
        QVERIFY2(outlines.ok(), qPrintable(OutputFailureText(outlines.failure)));
        QVERIFY(outlines.vertexCount() > 0 && outlines.vertexCount() <= DefaultOutlineVertexBudget);
        const QImage mono = MonoPicture(outlines, 1200);
        QVERIFY(!mono.isNull());
        const double dotsPerMm = 1200 / 25.4;

        // Where DrawLinePattern puts the lines: the ring's inner edge less
        // the margin and half the line.
        const RingInterior interior = SealRingInterior(record, extension);
        QVERIFY(interior.valid);
        const double inside = 0.35 + MinPatternLineUm / 2000.0;
        const std::vector<QPolygonF> lines
            = PatternLines(extension, interior.radiusXMm - inside, interior.radiusYMm - inside);
        qint64 points = 0;
        qint64 missed = 0;
        for (const QPolygonF& line : lines)
            for (qsizetype i = 0; i < line.size(); i += 7) {
                const QPointF at = (line[i] + QPointF(size.widthMm / 2, size.heightMm / 2)) * dotsPerMm;
                const int x = int(at.x());
                const int y = int(at.y());
                ++points;
                if (qGray(mono.pixel(x, y)) > 127)
                    ++missed;
            }
        QVERIFY(points > 1000);
        QVERIFY2(missed == 0, qPrintable(QStringLiteral("%1 of %2").arg(missed).arg(points)));
    }

    // Values no grid lets through, as a hand-made file or a caller may give
    // them: drawn within their ranges, in bounded time, without a crash.
    void hostileValuesStayBounded_data()
    {
        QTest::addColumn<SealExtension>("extension");
        QTest::addColumn<int>("physicalUm");
        SealExtension worst = Pattern(1 << 30, 1 << 30, 1 << 30, -1);
        worst.microText = std::u16string(MaxMicroTextUnits, u'防');
        worst.microTextHeightUm = -5;
        worst.microTextInsetUm = 1 << 30;
        QTest::newRow("everything absurd") << worst << 0;
        SealExtension tiny = Pattern(-100, -100, -100, 0);
        tiny.microText = std::u16string(MaxMicroTextUnits, u'i');
        tiny.microTextHeightUm = 1 << 30;
        tiny.microTextInsetUm = -100;
        QTest::newRow("negative values") << tiny << 0;
        QTest::newRow("a ten-metre seal") << worst << MaxPhysicalUm;
        SealExtension small = Pattern(300, MaxPatternCount, 100, 1);
        small.microText = u"微缩";
        QTest::newRow("a seal too small for them") << small << MinPhysicalUm;
    }

    void hostileValuesStayBounded()
    {
        QFETCH(SealExtension, extension);
        QFETCH(int, physicalUm);
        extension.physicalWidthUm = physicalUm;
        const SealTemplate record = RingSeal();
        const QImage picture = Draw(record, extension, 400);
        QVERIFY(!picture.isNull());
        SealRenderer renderer;
        const InkOutlines outlines
            = TraceInkOutlines(renderer, record, extension, DesignPhysicalSize(record, extension), {});
        if (outlines.ok())
            QVERIFY(outlines.vertexCount() <= DefaultOutlineVertexBudget);
        else
            QVERIFY2(outlines.failure.code == OutputFailureCode::OutlineTooComplex
                         || outlines.failure.code == OutputFailureCode::OutlineTooMuchWork,
                     qPrintable(OutputFailureText(outlines.failure)));
    }

    // Edits through the field table are held to the ranges the marks have.
    void limitsOnEdit_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("stored");
        const int pattern = int(FieldGroup::Pattern);
        const int micro = int(FieldGroup::MicroText);
        QTest::newRow("line width below 0.05 mm") << pattern << "lineWidthUm" << 10 << MinPatternLineUm;
        QTest::newRow("line width above 0.3 mm") << pattern << "lineWidthUm" << 301 << MaxPatternLineUm;
        QTest::newRow("line width in range") << pattern << "lineWidthUm" << 175 << 175;
        QTest::newRow("no lines") << pattern << "count" << 0 << MinPatternCount;
        QTest::newRow("too many lines") << pattern << "count" << 5000 << MaxPatternCount;
        QTest::newRow("amplitude above 100") << pattern << "amplitude" << 250 << 100;
        QTest::newRow("negative seed") << pattern << "seed" << -4 << 0;
        QTest::newRow("height below 0.5 mm") << micro << "heightUm" << 100 << MinMicroTextHeightUm;
        QTest::newRow("height above 1 mm") << micro << "heightUm" << 1001 << MaxMicroTextHeightUm;
        QTest::newRow("height in range") << micro << "heightUm" << 820 << 820;
        QTest::newRow("negative inset") << micro << "insetUm" << -1 << 0;
        QTest::newRow("inset too far") << micro << "insetUm" << (1 << 30) << MaxMicroTextInsetUm;
    }

    void limitsOnEdit()
    {
        QFETCH(int, group);
        QFETCH(QString, field);
        QFETCH(int, typed);
        QFETCH(int, stored);
        const DesignField* row = FindDesignField(FieldGroup(group), field.toStdString());
        QVERIFY(row);
        QVERIFY(row->isShown());
        SealDesign design{};
        FillDefaultTemplate(design.record);
        row->set(design, 0, std::int32_t(typed));
        QCOMPARE(row->intValue(design, 0), stored);
    }

    // The micro-text field keeps at most MaxMicroTextUnits units, and the
    // design with neither mark keeps an empty extension.
    void microTextFieldIsCut()
    {
        const DesignField* row = FindDesignField(FieldGroup::MicroText, "content");
        QVERIFY(row);
        SealDesign design{};
        row->set(design, 0, std::u16string(1000, u'字'));
        QCOMPARE(design.extension.microText.size(), MaxMicroTextUnits);
        row->set(design, 0, std::u16string());
        QVERIFY(design.extension.isEmpty());
    }
};

QTEST_MAIN(TestSecurityMarks)
#include "test_security_marks.moc"
