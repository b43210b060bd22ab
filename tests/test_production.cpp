// Production output for seal makers: 1-bit pictures, mirror, negative and
// offset, and cut outlines as DXF, PLT and SVG, each read back by another
// program (ezdxf, a small HPGL reader, rsvg-convert) and compared with our
// own 1-bit picture and with the colour render.

#include "BuiltinTemplates.h"
#include "InkOutlines.h"
#include "InkRecorder.h"
#include "MonoPicture.h"
#include "PictureExport.h"
#include "ProductionExport.h"
#include "RenderFixtures.h"
#include "SealExtension.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <climits>
#include <vector>

using namespace vermilion;
using namespace vermilion::test;

namespace {

constexpr const char* Python = "/usr/bin/python3";

struct Design {
    SealTemplate record {};
    SealExtension extension;
};

Design DesignNamed(const QString& name)
{
    Design design;
    if (name == QLatin1String("default")) {
        FillDefaultTemplate(design.record);
    } else {
        const BuiltinDesign builtin = *LoadBuiltinDesign(name.toInt());
        design.record = builtin.record;
        design.extension = builtin.extension;
    }
    return design;
}

PhysicalSize SizeOf(const Design& design)
{
    return DesignPhysicalSize(design.record, design.extension);
}

// Where a picture is dark once laid on white: ink.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> ink;
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && ink[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    qint64 count() const { return std::count(ink.begin(), ink.end(), 1); }
};

Mask InkOf(const QImage& image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    Mask mask{flat.width(), flat.height(), {}};
    mask.ink.resize(std::size_t(flat.width()) * std::size_t(flat.height()));
    for (int y = 0; y < flat.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        for (int x = 0; x < flat.width(); ++x)
            mask.ink[std::size_t(y) * std::size_t(flat.width()) + std::size_t(x)] = qGray(row[x]) < 128 ? 1 : 0;
    }
    return mask;
}

QImage Mirrored(const Mask& mask)
{
    QImage image(mask.width, mask.height, QImage::Format_RGB32);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            image.setPixel(x, y, mask.at(mask.width - 1 - x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// The share of ink pixels, of either picture, with no ink of the other
// within one pixel; 1 when the sizes differ or there is no ink.
double FarShare(const Mask& a, const Mask& b)
{
    if (a.width != b.width || a.height != b.height)
        return 1;
    qint64 ink = 0;
    qint64 far = 0;
    auto near = [](const Mask& m, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (m.at(x + dx, y + dy))
                    return true;
        return false;
    };
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y)) {
                ++ink;
                far += near(b, x, y) ? 0 : 1;
            }
            if (b.at(x, y)) {
                ++ink;
                far += near(a, x, y) ? 0 : 1;
            }
        }
    }
    return ink == 0 ? 1 : double(far) / double(ink);
}

// A 1-bit picture brought to another size by averaging, then thresholded.
Mask Resampled(const QImage& picture, QSize size)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8)
                            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return InkOf(grey);
}

// Polygons in millimetres, y upward, filled even-odd at a size in pixels.
QImage FillPolygons(const QList<QPolygonF>& polygons, double widthMm, double heightMm, QSize pixels)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF& polygon : polygons) {
        QPolygonF flipped;
        for (const QPointF& p : polygon)
            flipped << QPointF(p.x(), heightMm - p.y());
        path.addPolygon(flipped);
        path.closeSubpath();
    }
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels.width() / widthMm, pixels.height() / heightMm);
    painter.fillPath(path, Qt::black);
    return image;
}

bool Run(const QString& program, const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr,
         const QString& workingDirectory = {})
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, args);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
        return false;
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    return process.exitCode() == 0;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint32 Big32(const QByteArray& bytes, int at)
{
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16)
        | (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
}

quint32 Little32(const QByteArray& bytes, int at)
{
    return quint32(quint8(bytes[at])) | (quint32(quint8(bytes[at + 1])) << 8) | (quint32(quint8(bytes[at + 2])) << 16)
        | (quint32(quint8(bytes[at + 3])) << 24);
}

ProductionOptions Options(bool mirror, bool negative, double margin = 0, double offset = 0, bool mono = true)
{
    ProductionOptions options;
    options.mirror = mirror;
    options.negative = negative;
    options.negativeMarginMm = margin;
    options.offsetMm = offset;
    options.mono = mono;
    return options;
}

} // namespace

class TestProduction : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const Design& design, const QString& name, const ProductionOptions& options, double dpi = 0,
                  QList<int>* leftOutPictures = nullptr)
    {
        ProductionExportJob job;
        job.record = design.record;
        job.extension = design.extension;
        job.size = SizeOf(design);
        job.chosenPath = m_dir.filePath(name);
        job.options = options;
        job.dpi = dpi;
        const PictureExportResult result = job.write(leftOutPictures);
        return result.ok ? result.path : QString();
    }

    static InkOutlines Trace(const Design& design, const ProductionOptions& options,
                             std::size_t budget = DefaultOutlineVertexBudget,
                             std::uint64_t workBudget = DefaultOutlineWorkBudget)
    {
        SealRenderer renderer;
        return TraceInkOutlines(renderer, design.record, design.extension, SizeOf(design), options, budget,
                                workBudget);
    }

private slots:
    // PNG of colour type 0 and bit depth 1, BMP of 1 bit, both at 1200 dpi
    // unless told, with the density recorded and nothing but black and white.
    void monoFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("dpi");
        QTest::newRow("png, 1200 by default") << "face.png" << 0.0;
        QTest::newRow("bmp, 1200 by default") << "face.bmp" << 0.0;
        QTest::newRow("png at 600") << "face600.png" << 600.0;
        QTest::newRow("bmp at 300") << "face300.bmp" << 300.0;
    }

    void monoFiles()
    {
        QFETCH(QString, name);
        QFETCH(double, dpi);
        const Design design = DesignNamed(QStringLiteral("default"));
        const QString path = write(design, name, Options(true, true, 1));
        QVERIFY(!path.isEmpty());
        const double density = dpi > 0 ? dpi : 1200;
        const QString written = dpi > 0 ? write(design, name, Options(true, true, 1), dpi) : path;
        QVERIFY(!written.isEmpty());
        const QByteArray bytes = ReadAll(written);
        const quint32 perMetre = quint32(std::lround(density / 0.0254));
        const PhysicalSize size = SizeOf(design);
        const QSize pixels = PixelsAtDensity(PhysicalSize{size.widthMm + 2, size.heightMm + 2}, density);
        if (name.endsWith(QLatin1String(".png"))) {
            QCOMPARE(Big32(bytes, 16), quint32(pixels.width()));
            QCOMPARE(Big32(bytes, 20), quint32(pixels.height()));
            QCOMPARE(int(bytes[24]), 1); // bit depth
            QCOMPARE(int(bytes[25]), 0); // greyscale
            const int phys = int(bytes.indexOf("pHYs"));
            QVERIFY(phys > 0);
            QCOMPARE(Big32(bytes, phys + 4), perMetre);
            QCOMPARE(Big32(bytes, phys + 8), perMetre);
        } else {
            QCOMPARE(Little32(bytes, 18), quint32(pixels.width()));
            QCOMPARE(Little32(bytes, 22), quint32(pixels.height()));
            QCOMPARE(int(bytes[28]), 1); // bits per pixel
            QCOMPARE(Little32(bytes, 38), perMetre);
        }
        const QImage read(written);
        QCOMPARE(read.size(), pixels);
        const QImage grey = read.convertToFormat(QImage::Format_Grayscale8);
        qint64 black = 0;
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x) {
                const int v = grey.constScanLine(y)[x];
                QVERIFY2(v == 0 || v == 255, "a grey pixel");
                black += v == 0 ? 1 : 0;
            }
        QVERIFY(black > 0);
    }

    // The 1-bit picture is the renderer's seal: the colour picture at the
    // same density, thresholded, has the same ink.
    void monoFollowsTheRenderer_data()
    {
        QTest::addColumn<QString>("design");
        QTest::newRow("default") << "default";
        QTest::newRow("324, white text on a bar") << "324";
        for (int id : BuiltinTemplateIds)
            if (id != 324)
                QTest::addRow("%d", id) << QString::number(id);
    }

    void monoFollowsTheRenderer()
    {
        QFETCH(QString, design);
        const Design d = DesignNamed(design);
        const InkOutlines outlines = Trace(d, {});
        QVERIFY2(outlines.ok(), qPrintable(OutputCauseText(outlines.failure)));
        const QImage mono = MonoPicture(outlines, 300);
        SealRenderer renderer;
        SealExtension plain = d.extension;
        plain.agedLook = 0;
        const QImage colour = renderer.RenderSealImage(d.record, plain, mono.width(), mono.height());
        const double far = FarShare(InkOf(mono), InkOf(colour));
        QVERIFY2(far < 0.01, qPrintable(QString::number(far)));
    }

    // The aged look, worn edge and all, plays no part in the outlines a seal
    // maker cuts: the same 1-bit face as without it.
    void agedLookAndEdgeLeaveTheFaceAlone()
    {
        Design frayed = DesignNamed(QStringLiteral("default"));
        const QImage plain = MonoPicture(Trace(frayed, {}), 300);
        frayed.extension.agedLook = 1;
        frayed.extension.agedStrength = 60;
        frayed.extension.agedSeed = 7;
        frayed.extension.agedEdge = 100;
        QCOMPARE(MonoPicture(Trace(frayed, {}), 300), plain);
    }

    // Mirror exchanges left and right; the negative is black inside the
    // seal's outline where there is no ink, and its margin grows the frame.
    void mirrorAndNegative()
    {
        const Design design = DesignNamed(QStringLiteral("default"));
        const Mask plain = InkOf(MonoPicture(Trace(design, {}), 300));
        const Mask mirrored = InkOf(MonoPicture(Trace(design, Options(true, false)), 300));
        QVERIFY(FarShare(mirrored, InkOf(Mirrored(plain))) < 0.01);
        QVERIFY(FarShare(mirrored, plain) > 0.02); // the default seal is not symmetric

        const Mask negative = InkOf(MonoPicture(Trace(design, Options(false, true)), 300));
        QCOMPARE(negative.width, plain.width);
        qint64 both = 0;
        for (std::size_t i = 0; i < plain.ink.size(); ++i)
            both += plain.ink[i] && negative.ink[i] ? 1 : 0;
        QVERIFY2(both < plain.count() / 50, qPrintable(QString::number(both)));
        // The corners lie outside the round border; the centre between ring
        // and star is black.
        QVERIFY(!negative.at(1, 1));
        QVERIFY(!negative.at(negative.width - 2, negative.height - 2));
        QVERIFY(negative.count() > plain.count());

        const InkOutlines framed = Trace(design, Options(false, true, 2));
        QCOMPARE(framed.widthMm, SizeOf(design).widthMm + 4);
        const Mask withMargin = InkOf(MonoPicture(framed, 300));
        QVERIFY(withMargin.count() > negative.count());
        // Two millimetres at 300 dpi is 23.6 pixels: the picture grows by
        // that on each side, and the black face reaches that far past the
        // ring's outer edge, which therefore stays where it was in pixels.
        QCOMPARE(withMargin.width, plain.width + 47);
        int ring = 0;
        while (ring < plain.width && !plain.at(ring, plain.height / 2))
            ++ring;
        QVERIFY(ring > 10 && ring < plain.width / 4);
        QVERIFY(!withMargin.at(ring - 3, withMargin.height / 2));
        QVERIFY(withMargin.at(ring + 2, withMargin.height / 2));
        QVERIFY(!negative.at(ring + 2, negative.height / 2)); // the ring itself is empty in the negative
    }

    // Without a border the negative is the whole canvas, with the margin.
    void negativeWithoutBorder()
    {
        Design design;
        design.record = BlankSeal(100, 100);
        design.record.shapes[0] = Shape(ShapeSolidEllipse, 40, 40);
        const InkOutlines negative = Trace(design, Options(false, true, 1));
        QVERIFY(negative.ok());
        const Mask mask = InkOf(MonoPicture(negative, 300));
        QVERIFY(mask.at(1, 1));
        QVERIFY(mask.at(mask.width - 2, mask.height - 2));
        QVERIFY(!mask.at(mask.width / 2, mask.height / 2));
    }

    // Fills in white or the background colour take ink away, in painting
    // order; so does the clip region; ink painted later covers them again.
    void paperAndClipAreSubtracted()
    {
        Design design;
        design.record = BlankSeal(100, 100);
        design.extension.physicalWidthUm = 10000; // 10 mm, 0.1 mm a pixel
        design.record.borders[0] = SealBorder{BorderRectangle, 80, 80, 0, 0, ColorTransparent, SealRed};
        design.record.shapes[0] = Shape(ShapeSolidRect, 40, 40, 1, 0, 0, MakeSealColor(255, 255, 255));
        design.record.shapes[1] = Shape(ShapeSolidRect, 10, 10);
        InkOutlines outlines = Trace(design, {});
        QVERIFY(outlines.ok());
        Mask mask = InkOf(MonoPicture(outlines, 254)); // 10 pixels a millimetre
        QVERIFY(mask.at(15, 15));      // the red square
        QVERIFY(!mask.at(35, 50));     // the white square
        QVERIFY(mask.at(50, 50));      // the small red square on it
        QCOMPARE(outlines.polygons.size(), 3);

        design.record.clipLeft = 0;
        design.record.clipTop = 0;
        design.record.clipWidth = 30;
        design.record.clipHeight = 100;
        outlines = Trace(design, {});
        mask = InkOf(MonoPicture(outlines, 254));
        QVERIFY(!mask.at(15, 50)); // the border under the clip region
        QVERIFY(mask.at(80, 50));
    }

    // The offset grows the ink outward; strokes too thin to engrave gain
    // the offset on both sides.
    void offsetGrowsTheInk()
    {
        Design design;
        design.record = BlankSeal(100, 100);
        design.extension.physicalWidthUm = 10000;
        design.record.shapes[0] = Shape(ShapeHollowRect, 60, 60, 1);
        const Mask thin = InkOf(MonoPicture(Trace(design, {}), 254));
        const Mask grown = InkOf(MonoPicture(Trace(design, Options(false, false, 0, 0.3)), 254));
        // A line 0.1 mm wide becomes 0.7 mm: 1 pixel to 7 at 10 a millimetre.
        int wide = 0;
        for (int x = 0; x < grown.width; ++x)
            wide += grown.at(x, 50) ? 1 : 0;
        QVERIFY2(wide >= 12 && wide <= 16, qPrintable(QString::number(wide)));
        QVERIFY(grown.count() > 3 * thin.count());
    }

    // Picture shapes have no outline: left out, with a warning naming them.
    void pictureShapesAreNamed()
    {
        Design design = DesignNamed(QStringLiteral("default"));
        design.record.shapes[2] = Shape(ShapeImage, 30, 30);
        QList<int> leftOut;
        QVERIFY(!write(design, QStringLiteral("pic.dxf"), {}, 0, &leftOut).isEmpty());
        QCOMPARE(leftOut, QList<int>{2});
        QCOMPARE(LeftOutPictureNotes(leftOut), QStringList{QStringLiteral("图形3 是图片，没有轮廓，已略去")});
    }

    // Our DXF (through ezdxf, audited), PLT and outline SVG (through
    // rsvg-convert) are the same seal as our 1-bit picture at 1200 dpi, at
    // 300 dpi: under 1% of ink pixels more than one pixel apart.
    void outlinesReadByOthers_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<bool>("negative");
        for (const char* design : {"default", "324"})
            for (const char* format : {"dxf", "plt", "svg"}) {
                QTest::addRow("%s %s", design, format) << design << format << false << false;
                QTest::addRow("%s %s mirrored negative", design, format) << design << format << true << true;
            }
        QTest::newRow("default dxf mirrored") << "default" << "dxf" << true << false;
    }

    void outlinesReadByOthers()
    {
        QFETCH(QString, design);
        QFETCH(QString, format);
        QFETCH(bool, mirror);
        QFETCH(bool, negative);
        const Design d = DesignNamed(design);
        const ProductionOptions options = Options(mirror, negative, negative ? 1.5 : 0);
        const QString stem = QStringLiteral("%1-%2-%3").arg(design).arg(int(mirror)).arg(int(negative));
        const QString outline = write(d, stem + QLatin1Char('.') + format, options);
        QVERIFY(!outline.isEmpty());
        const QString picture = write(d, stem + QStringLiteral(".png"), options, 1200);
        QVERIFY(!picture.isEmpty());
        const QImage mono(picture);
        const PhysicalSize size = SizeOf(d);
        const double widthMm = size.widthMm + (negative ? 3 : 0);
        const double heightMm = size.heightMm + (negative ? 3 : 0);
        const QSize pixels = PixelsAtDensity(PhysicalSize{widthMm, heightMm}, 300);

        QImage read;
        if (format == QLatin1String("svg")) {
            if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
                QSKIP("rsvg-convert is not installed (scripts/setup-deps installs it)");
            const QByteArray svg = ReadAll(outline);
            QVERIFY(svg.contains("width=\"") && svg.contains("mm\" height=\""));
            QVERIFY(!svg.contains("<text") && !svg.contains("<image") && !svg.contains("stroke="));
            QVERIFY(svg.contains("fill-rule=\"evenodd\""));
            const QString drawn = m_dir.filePath(stem + QStringLiteral("-rsvg.png"));
            QVERIFY(Run(QStringLiteral("rsvg-convert"),
                        {QStringLiteral("-w"), QString::number(pixels.width()), QStringLiteral("-h"),
                         QString::number(pixels.height()), outline, QStringLiteral("-o"), drawn}));
            read = QImage(drawn);
        } else {
            if (!QFile::exists(QLatin1String(Python)))
                QSKIP("/usr/bin/python3 is not installed");
            if (format == QLatin1String("dxf")
                && !Run(QLatin1String(Python), {QStringLiteral("-c"), QStringLiteral("import ezdxf")}))
                QSKIP("python3-ezdxf is not installed (scripts/setup-deps installs it)");
            QByteArray out;
            QByteArray err;
            QVERIFY2(Run(QLatin1String(Python),
                         {QStringLiteral(VERMILION_TEST_DATA "/../read_outlines.py"), outline}, &out, &err),
                     err.constData());
            QList<QPolygonF> polygons;
            for (const QByteArray& line : out.split('\n')) {
                const QList<QByteArray> numbers = line.split(' ');
                if (numbers.size() < 6)
                    continue;
                QPolygonF polygon;
                for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
                    polygon << QPointF(numbers[i].toDouble(), numbers[i + 1].toDouble());
                polygons << polygon;
            }
            QVERIFY(!polygons.isEmpty());
            read = FillPolygons(polygons, widthMm, heightMm, pixels);
        }
        QCOMPARE(read.size(), pixels);
        const double far = FarShare(InkOf(read), Resampled(mono, pixels));
        QVERIFY2(far < 0.01, qPrintable(QString::number(far)));
    }

    // Whatever a record holds, outlines finish in bounded time and memory:
    // within the budget of points, or a clear message.
    void hostileBounds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::newRow("259 characters at size 1") << 0 << 1;
        QTest::newRow("259 characters at size 500") << 0 << 500;
        QTest::newRow("star of radius 0") << 1 << 0;
        QTest::newRow("star of radius 2^31 - 1") << 1 << INT_MAX;
        QTest::newRow("hollow ellipse of 2^31 - 1") << 2 << INT_MAX;
        QTest::newRow("8000-pixel seal") << 3 << 8000;
    }

    void hostileBounds()
    {
        QFETCH(int, kind);
        QFETCH(int, value);
        Design design;
        design.record = BlankSeal(300, 300);
        if (kind == 0) {
            for (std::size_t t = 0; t < TextCount; ++t) {
                SealText& text = design.record.texts[t];
                for (std::size_t i = 0; i + 1 < TextUnits; ++i)
                    text.content[i] = char16_t(0x4E00 + (i * 37 + t) % 20000);
                text.size = value;
                text.color = SealRed;
                text.layout = int(t % 2 == 0 ? LayoutHorizontal : LayoutTopArc);
                text.areaWidth = 280;
                text.areaHeight = 280;
            }
        } else if (kind == 3) {
            design.record = BlankSeal(value, value);
            FillDefaultTemplate(design.record);
            design.record.width = value;
            design.record.height = value;
        } else {
            design.record.shapes[0] = Shape(kind == 1 ? ShapeSolidStar : ShapeHollowEllipse, value, value, 3);
            design.record.shapes[1] = Shape(ShapeHollowStar, value, value, 2);
        }
        const InkOutlines outlines = Trace(design, Options(true, true, 1, 0.2));
        if (outlines.ok()) {
            QVERIFY(outlines.vertexCount() <= DefaultOutlineVertexBudget);
        } else if (outlines.failure.code == OutputFailureCode::OutlineTooComplex) {
            QCOMPARE(outlines.failure.limit, std::int64_t(DefaultOutlineVertexBudget));
        } else {
            QCOMPARE(int(outlines.failure.code), int(OutputFailureCode::OutlineTooMuchWork));
            QVERIFY(OutputCauseText(outlines.failure).startsWith(QStringLiteral("轮廓太复杂")));
        }
    }

    // Past the budget: a message that says why, and no file.
    void overBudget()
    {
        const Design design = DesignNamed(QStringLiteral("default"));
        const InkOutlines outlines = Trace(design, {}, 200);
        QVERIFY(!outlines.ok());
        QCOMPARE(int(outlines.failure.code), int(OutputFailureCode::OutlineTooComplex));
        QCOMPARE(outlines.failure.limit, std::int64_t(200));
        QCOMPARE(OutputCauseText(outlines.failure), QStringLiteral("轮廓太复杂：超过 200 个点，无法输出"));
        QVERIFY(outlines.polygons.isEmpty());
    }

    // Past the budget of work, at any step: refused before the work is done,
    // with words of their own; the default design needs far less.
    void overWorkBudget_data()
    {
        QTest::addColumn<bool>("production");
        QTest::newRow("recording") << false;
        QTest::newRow("offset and negative") << true;
    }

    void overWorkBudget()
    {
        QFETCH(bool, production);
        const Design design = DesignNamed(QStringLiteral("default"));
        const ProductionOptions options = production ? Options(false, true, 1, 0.2) : ProductionOptions{};
        const InkOutlines whole = Trace(design, options);
        QVERIFY(whole.ok());
        // Just enough to record: the steps after are refused.
        std::uint64_t budget = 1000;
        if (production) {
            SealRenderer renderer;
            InkRecorder recorder(QSizeF(SizeOf(design).widthMm, SizeOf(design).heightMm),
                                 design.record.backgroundColor, DefaultOutlineVertexBudget, DefaultOutlineWorkBudget);
            {
                QPainter painter(&recorder);
                painter.scale(SizeOf(design).widthMm * InkDeviceUnitsPerMm / design.record.width,
                              SizeOf(design).heightMm * InkDeviceUnitsPerMm / design.record.height);
                renderer.PaintSeal(painter, design.record, design.extension, SealPaintMode::Outlines);
            }
            recorder.ink();
            budget = recorder.work() + 10;
        }
        const InkOutlines outlines = Trace(design, options, DefaultOutlineVertexBudget, budget);
        QVERIFY(!outlines.ok());
        QCOMPARE(int(outlines.failure.code), int(OutputFailureCode::OutlineTooMuchWork));
        QCOMPARE(OutputCauseText(outlines.failure), QStringLiteral("轮廓太复杂：图形彼此重叠太多，无法在合理时间内输出"));
        QVERIFY(outlines.polygons.isEmpty());
    }

    // The headless renderer: .dxf and .plt always outlines, .svg outlines
    // with any production option, and bad values refused.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("starts");
        QTest::addColumn<bool>("ok");
        QTest::newRow("dxf") << QStringList() << "a.dxf" << QByteArray("0\nSECTION\n2\nHEADER") << true;
        QTest::newRow("plt mirrored") << QStringList{"--mirror"} << "b.plt" << QByteArray("IN;") << true;
        QTest::newRow("svg negative")
            << QStringList{"--negative=2", "--offset", "0.1"} << "c.svg" << QByteArray("<?xml") << true;
        QTest::newRow("png mono") << QStringList{"--mono", "--dpi", "300"} << "d.png" << QByteArray("\x89PNG") << true;
        QTest::newRow("offset too large") << QStringList{"--offset", "2"} << "e.dxf" << QByteArray() << false;
        QTest::newRow("bad margin") << QStringList{"--negative=x"} << "f.dxf" << QByteArray() << false;
        QTest::newRow("pdf refused") << QStringList{"--mirror"} << "g.pdf" << QByteArray() << false;
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(QByteArray, starts);
        QFETCH(bool, ok);
        const QString path = m_dir.filePath(file);
        QByteArray err;
        const bool ran = Run(QStringLiteral(VERMILION_RENDER_EXE), args << QStringLiteral("-o") << path, nullptr, &err);
        QCOMPARE(ran, ok);
        if (!ok) {
            QVERIFY(!err.isEmpty());
            QVERIFY(!QFile::exists(path));
            return;
        }
        const QByteArray bytes = ReadAll(path);
        QVERIFY2(bytes.startsWith(starts), bytes.left(40).constData());
        if (file.endsWith(QLatin1String(".svg")))
            QVERIFY(bytes.contains("width=\"52mm\"")); // 48 mm and a 2 mm frame each side
        if (file.endsWith(QLatin1String(".png")))
            QCOMPARE(int(bytes[24]), 1);
    }

    // A short name relative to the working folder is the same form as a
    // whole path: an outline file, not a picture named "a.dxf.png".
    void shortRelativeNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("dxf") << "a.dxf" << QByteArray("0\nSECTION\n2\nHEADER");
        QTest::newRow("plt") << "b.plt" << QByteArray("IN;");
        QTest::newRow("png") << "c.png" << QByteArray("\x89PNG");
    }

    void shortRelativeNames()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, starts);
        QTemporaryDir dir;
        QVERIFY(Run(QStringLiteral(VERMILION_RENDER_EXE), {QStringLiteral("-o"), file}, nullptr, nullptr, dir.path()));
        const QByteArray bytes = ReadAll(dir.filePath(file));
        QVERIFY2(bytes.startsWith(starts), bytes.left(40).constData());
        QVERIFY(!QFile::exists(dir.filePath(file + QStringLiteral(".png"))));
    }
};

QTEST_MAIN(TestProduction)
#include "test_production.moc"
