// The seal at its physical size: pictures at a density, drawn at scale
// rather than enlarged, and the SVG and PDF documents as other programs
// read them.

#include "PictureExport.h"
#include "RenderFixtures.h"
#include "SealEnums.h"
#include "SealExtension.h"
#include "Millimetres.h"
#include "VectorExport.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vermilion;
using namespace vermilion::test;

namespace {

SealTemplate DefaultRecord()
{
    SealTemplate record;
    FillDefaultTemplate(record);
    return record;
}

QImage OnWhite(const QImage& image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

// How far two pictures of the same size differ, laid on white: the mean
// difference per channel, and the share of pixels off by more than 64.
struct Difference {
    double mean = 1e9;
    double farShare = 1;
};

Difference Compare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return {};
    const QImage x = OnWhite(a);
    const QImage y = OnWhite(b);
    double sum = 0;
    qint64 far = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col]))});
            sum += d;
            far += d > 64 ? 1 : 0;
        }
    }
    const double pixels = double(x.width()) * x.height();
    return {sum / pixels, double(far) / pixels};
}

// Pixels of a row whose alpha is neither clear nor solid, from the left
// edge up to the first solid one: how soft the first edge met is.
int SoftPixelsBeforeInk(const QImage& image, int row)
{
    int soft = 0;
    for (int x = 0; x < image.width(); ++x) {
        const int alpha = qAlpha(image.pixel(x, row));
        if (alpha >= 250)
            return soft;
        if (alpha > 5)
            ++soft;
    }
    return soft;
}

bool RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return false;
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitCode() == 0;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestTrueSize : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Export(const SealTemplate& record, const QString& name, double dpi = 0, PhysicalSize physical = {})
    {
        SealRenderer renderer([record](SealTemplate& target) { target = record; });
        const QString path = m_dir.filePath(name);
        const PictureExportResult result = ExportSealPicture(renderer, path, PictureDensity{dpi, physical});
        if (!result.ok)
            qWarning() << OutputFailureText(result.failure);
        return result.ok ? result.path : QString();
    }

    static void RequireTool(const char* program)
    {
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/setup-deps installs it)").arg(program)));
    }

private slots:
    void pixelsAtADensity_data()
    {
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("48 mm at 300") << 48.0 << 48.0 << 300.0 << QSize(567, 567);
        QTest::newRow("38 mm at 300") << 38.0 << 38.0 << 300.0 << QSize(449, 449);
        QTest::newRow("48 mm at 1200") << 48.0 << 48.0 << 1200.0 << QSize(2268, 2268);
        QTest::newRow("oval 40 x 30 at 600") << 40.0 << 30.0 << 600.0 << QSize(945, 709);
        QTest::newRow("zero dpi") << 48.0 << 48.0 << 0.0 << QSize();
        QTest::newRow("negative dpi") << 48.0 << 48.0 << -3.0 << QSize();
        QTest::newRow("not a number") << 48.0 << 48.0 << std::numeric_limits<double>::quiet_NaN() << QSize();
        QTest::newRow("infinite") << 48.0 << 48.0 << std::numeric_limits<double>::infinity() << QSize();
        QTest::newRow("below a pixel") << 0.01 << 48.0 << 300.0 << QSize();
        QTest::newRow("past the pixel cap") << 48.0 << 48.0 << 100000.0 << QSize();
    }

    void pixelsAtADensity()
    {
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QFETCH(double, dpi);
        QFETCH(QSize, pixels);
        QCOMPARE(PixelsAtDensity(PhysicalSize{widthMm, heightMm}, dpi), pixels);
    }

    // Drawn at the scale, the ring's edge is as sharp as at 1:1: one or two
    // soft pixels, where the 1:1 bitmap enlarged four times has several.
    void scaledDrawingIsSharp()
    {
        const SealTemplate record = DefaultRecord();
        SealRenderer renderer([record](SealTemplate& target) { target = record; });
        renderer.RenderSeal();
        const QImage enlarged = renderer.sealBitmap().scaled(1200, 1200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage drawn = renderer.RenderSealImage(record, 1200, 1200);
        QCOMPARE(drawn.size(), QSize(1200, 1200));
        QCOMPARE(drawn.format(), QImage::Format_ARGB32);
        QVERIFY2(SoftPixelsBeforeInk(drawn, 600) <= 2, qPrintable(QString::number(SoftPixelsBeforeInk(drawn, 600))));
        QVERIFY(SoftPixelsBeforeInk(enlarged, 600) >= 4);
        // The same design: the drawing brought back to 1:1 matches the bitmap.
        // Arc characters stand at whole degrees and whole pixels in the
        // bitmap and exactly in the drawing, up to two design pixels apart:
        // without them the two agree closely, with them a little less.
        const QImage back = drawn.scaled(300, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const Difference d = Compare(back, renderer.sealBitmap());
        QVERIFY2(d.mean < 12 && d.farShare < 0.07, qPrintable(QStringLiteral("%1 %2").arg(d.mean).arg(d.farShare)));
        SealTemplate noArcs = record;
        for (SealText& text : noArcs.texts)
            if (text.layout == LayoutTopArc || text.layout == LayoutBottomArc)
                text.layout = LayoutNone;
        SealRenderer plain([noArcs](SealTemplate& target) { target = noArcs; });
        plain.RenderSeal();
        const Difference p = Compare(plain.RenderSealImage(noArcs, 1200, 1200)
                                         .scaled(300, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                     plain.sealBitmap());
        QVERIFY2(p.mean < 4 && p.farShare < 0.02, qPrintable(QStringLiteral("%1 %2").arg(p.mean).arg(p.farShare)));
    }

    // The clip region cuts the borders at any scale, as geometry.
    void clipRegionAtScale()
    {
        SealTemplate record = BlankSeal();
        record.borders[0] = Circle(256, 6);
        record.clipLeft = 0;
        record.clipTop = 130;
        record.clipWidth = 300;
        record.clipHeight = 40;
        SealRenderer renderer([record](SealTemplate& target) { target = record; });
        const QImage drawn = renderer.RenderSealImage(record, 900, 900);
        // The ring's left edge at mid height lies in the band: no ink there;
        // above the band the ring is drawn.
        QCOMPARE(Alpha(drawn, 3 * 24, 450), 0);
        QVERIFY(Alpha(drawn, 3 * 24, 3 * 100) > 0 || Alpha(drawn, 3 * 30, 3 * 100) > 0);
        const QByteArray svg = SealSvgDocument(renderer, record, PhysicalSize{48, 48});
        QVERIFY(!svg.contains("clipPath"));
    }

    void densityIsRecordedInTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("recordsDensity");
        QTest::newRow("png") << QStringLiteral("d.png") << true;
        QTest::newRow("jpg") << QStringLiteral("d.jpg") << true;
        QTest::newRow("bmp") << QStringLiteral("d.bmp") << true;
        QTest::newRow("gif") << QStringLiteral("d.gif") << false;
    }

    void densityIsRecordedInTheFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, recordsDensity);
        const QString path = Export(DefaultRecord(), name, 600);
        QVERIFY(!path.isEmpty());
        QImageReader reader(path);
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(1134, 1134));
        if (recordsDensity) {
            // 600 dpi is 23622 dots per metre; JPEG keeps whole dots per inch.
            QVERIFY2(std::abs(image.dotsPerMeterX() - 23622) <= 1, qPrintable(QString::number(image.dotsPerMeterX())));
            QVERIFY(std::abs(image.dotsPerMeterY() - 23622) <= 1);
        }
        if (name.endsWith(QLatin1String("jpg"))) {
            const QByteArray bytes = ReadAll(path);
            const qsizetype jfif = bytes.indexOf(QByteArray("JFIF\0", 5));
            QVERIFY(jfif > 0);
            QCOMPARE(int(quint8(bytes[jfif + 7])), 1); // dots per inch
            QCOMPARE((quint8(bytes[jfif + 8]) << 8) | quint8(bytes[jfif + 9]), 600);
        }
    }

    void svgDocument()
    {
        const QString path = Export(DefaultRecord(), QStringLiteral("seal.svg"));
        QVERIFY(!path.isEmpty());
        const QByteArray svg = ReadAll(path);
        QVERIFY(svg.contains("<svg width=\"48mm\" height=\"48mm\""));
        QVERIFY(svg.contains("viewBox=\"0 0 300 300\""));
        QVERIFY(!svg.contains("<text"));

        SealTemplate oval = DefaultRecord();
        oval.height = 200;
        const QByteArray sized = ReadAll(Export(oval, QStringLiteral("sized.svg"), 0, PhysicalSize{41.5, 30}));
        QVERIFY(sized.contains("<svg width=\"41.5mm\" height=\"30mm\""));
        QVERIFY(sized.contains("viewBox=\"0 0 300 200\""));
    }

    // rsvg-convert draws our SVG like our own PNG at the same density.
    void svgDrawsLikeThePicture()
    {
        RequireTool("rsvg-convert");
        const SealTemplate record = DefaultRecord();
        const QString svg = Export(record, QStringLiteral("cmp.svg"));
        const QString png = Export(record, QStringLiteral("cmp.png"), 600);
        const QString drawn = m_dir.filePath(QStringLiteral("rsvg.png"));
        QVERIFY(RunTool(QStringLiteral("rsvg-convert"),
                        {QStringLiteral("-w"), QStringLiteral("1134"), QStringLiteral("-h"), QStringLiteral("1134"),
                         svg, QStringLiteral("-o"), drawn}));
        const Difference d = Compare(QImage(drawn), QImage(png));
        QVERIFY2(d.mean < 3 && d.farShare < 0.01, qPrintable(QStringLiteral("%1 %2").arg(d.mean).arg(d.farShare)));
    }

    // A physical size of another aspect than the design stretches the SVG
    // as it stretches the picture and the PDF (a 2:1 seal, not a round one
    // in the middle of a wide page).
    void stretchedSvgDrawsLikeThePicture()
    {
        RequireTool("rsvg-convert");
        const SealTemplate record = DefaultRecord();
        const QString svg = Export(record, QStringLiteral("wide.svg"), 0, PhysicalSize{40, 20});
        const QString png = Export(record, QStringLiteral("wide.png"), 300, PhysicalSize{40, 20});
        QVERIFY(ReadAll(svg).contains("preserveAspectRatio=\"none\""));
        QVERIFY(!ReadAll(Export(record, QStringLiteral("round.svg"))).contains("preserveAspectRatio"));
        const QImage picture(png);
        const QString drawn = m_dir.filePath(QStringLiteral("wide-rsvg.png"));
        QVERIFY(RunTool(QStringLiteral("rsvg-convert"),
                        {QStringLiteral("-w"), QString::number(picture.width()), QStringLiteral("-h"),
                         QString::number(picture.height()), svg, QStringLiteral("-o"), drawn}));
        const Difference d = Compare(QImage(drawn), picture);
        QVERIFY2(d.mean < 3 && d.farShare < 0.01, qPrintable(QStringLiteral("%1 %2").arg(d.mean).arg(d.farShare)));
    }

    void pdfDocument()
    {
        RequireTool("pdfinfo");
        RequireTool("pdffonts");
        RequireTool("qpdf");
        const QString pdf = Export(DefaultRecord(), QStringLiteral("seal.pdf"));
        QVERIFY(!pdf.isEmpty());
        QByteArray info;
        QVERIFY(RunTool(QStringLiteral("pdfinfo"), {pdf}, &info));
        // 48 mm is 136.063 points.
        QVERIFY2(info.contains("Page size:       136.063 x 136.063 pts"), info.constData());
        QVERIFY(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")).match(QString::fromLatin1(info)).hasMatch());
        QByteArray fonts;
        QVERIFY(RunTool(QStringLiteral("pdffonts"), {pdf}, &fonts));
        QCOMPARE(fonts.count('\n'), 2); // the heading only: no fonts at all
        QByteArray check;
        QVERIFY(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &check));
        QVERIFY(check.contains("No syntax or stream encoding errors"));
    }

    // pdftoppm draws our PDF like our own PNG at the same density, with or
    // without a background.
    void pdfDrawsLikeThePicture_data()
    {
        QTest::addColumn<quint32>("background");
        QTest::newRow("transparent") << quint32(ColorTransparent);
        QTest::newRow("pale yellow") << quint32(MakeSealColor(255, 250, 200));
    }

    void pdfDrawsLikeThePicture()
    {
        RequireTool("pdftoppm");
        QFETCH(quint32, background);
        SealTemplate record = DefaultRecord();
        record.backgroundColor = background;
        const QString pdf = Export(record, QStringLiteral("cmp.pdf"));
        const QString png = Export(record, QStringLiteral("cmpp.png"), 600);
        QVERIFY(RunTool(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                         pdf, m_dir.filePath(QStringLiteral("poppler"))}));
        const QImage drawn(m_dir.filePath(QStringLiteral("poppler.png")));
        QCOMPARE(drawn.size(), QSize(1134, 1134));
        const Difference d = Compare(drawn, QImage(png));
        QVERIFY2(d.mean < 3 && d.farShare < 0.01, qPrintable(QStringLiteral("%1 %2").arg(d.mean).arg(d.farShare)));
    }

    void vectorDocumentsOfNoSeal()
    {
        SealRenderer renderer;
        QVERIFY(SealSvgDocument(renderer, BlankSeal(0, 300), PhysicalSize{48, 48}).isEmpty());
        QVERIFY(SealPdfDocument(renderer, BlankSeal(300, 300), PhysicalSize{0, 48}).isEmpty());
        QCOMPARE(MillimetreText(48), std::string("48"));
        QCOMPARE(MillimetreText(41.5), std::string("41.5"));
        QCOMPARE(MillimetreText(26.6666666), std::string("26.667"));
        QCOMPARE(MillimetreText(48, 1), std::string("48.0"));
        QCOMPARE(ParseMillimetresToUm(" 40.5mm"), 40500);
        QCOMPARE(ParseMillimetresToUm("40 毫米"), 40000);
        QCOMPARE(ParseMillimetresToUm("40,5"), 0);
        QCOMPARE(ParseMillimetresToUm("0.01"), 0);
    }
};

QTEST_MAIN(TestTrueSize)
#include "test_true_size.moc"
