// Ovals: ellipse borders and texts along the top or bottom of an ellipse,
// drawn the same in every output, what a reader of the plain record sees,
// and records with absurd oval values.

#include "ArcLayout.h"
#include "FieldText.h"
#include "RenderFixtures.h"
#include "VectorExport.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <climits>
#include <cmath>

using namespace vermilion;
using namespace vermilion::test;

namespace {

constexpr double Pi = 3.141592653589793;

// Arc length along the ellipse of semi-axes a, b between two parameters
// (radians, clockwise from the top), by fine steps.
double ArcLength(double a, double b, double from, double to)
{
    const int steps = 20000;
    double length = 0;
    for (int i = 0; i < steps; ++i) {
        const double t0 = from + (to - from) * i / steps;
        const double t1 = from + (to - from) * (i + 1) / steps;
        length += std::hypot(a * (std::sin(t1) - std::sin(t0)), b * (std::cos(t1) - std::cos(t0)));
    }
    return length;
}

// The ink of a picture: the bounding box of pixels with alpha above 100.
QRect Ink(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 100)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage FromSvg(const QByteArray& svg, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

SealText ArcText(const char16_t* content, int areaWidth, int areaHeight, int size, int layout, int spacing)
{
    SealTemplate defaults;
    FillDefaultTemplate(defaults);
    SealText text = defaults.texts[0];
    SetFieldText(text.content, content);
    text.areaWidth = areaWidth;
    text.areaHeight = areaHeight;
    text.size = size;
    text.layout = layout;
    text.spacing = spacing;
    text.offsetX = text.offsetY = 0;
    return text;
}

// An oval seal of 400 x 300: an elliptical ring and a run of characters
// along the top of an inner ellipse.
SealTemplate OvalRecord()
{
    SealTemplate t = BlankSeal(400, 300);
    t.borders[0] = SealBorder{BorderCircle, 390, 290, 0, 6, SealRed, ColorTransparent};
    t.texts[0] = ArcText(u"印艺工坊椭圆印章测试", 320, 200, 30, LayoutTopArc, 4);
    return t;
}

SealExtension OvalMarks()
{
    SealExtension e;
    e.ellipseBorders[0] = 1;
    e.ellipseTexts[0] = 1;
    return e;
}

} // namespace

class TestOvals : public QObject {
    Q_OBJECT

private slots:
    void ellipseLayout_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("charWidth");
        QTest::addColumn<int>("spacing");
        QTest::newRow("wide, top") << 400.0 << 300.0 << false << 9 << 30.0f << 4;
        QTest::newRow("wide, bottom") << 400.0 << 300.0 << true << 9 << 30.0f << 4;
        QTest::newRow("flat, top, long run") << 400.0 << 100.0 << false << 15 << 28.0f << 2;
        QTest::newRow("flat, bottom") << 400.0 << 100.0 << true << 7 << 28.0f << 10;
        QTest::newRow("tall, top") << 200.0 << 400.0 << false << 5 << 40.0f << 0;
        QTest::newRow("circle, bottom") << 300.0 << 300.0 << true << 11 << 25.0f << -3;
    }

    // Characters at equal arc-length steps of width plus spacing, centred on
    // the top or bottom point, read left to right, each glyph's vertical axis
    // along the ellipse's normal (outward on the top, inward on the bottom).
    void ellipseLayout()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, bottom);
        QFETCH(int, count);
        QFETCH(float, charWidth);
        QFETCH(int, spacing);
        const std::vector<float> widths(std::size_t(count), charWidth);
        const ArcLayoutResult layout = LayoutEllipseText(widths, spacing, 10, 20, width, height, bottom);
        QCOMPARE(int(layout.glyphs.size()), count);
        const double a = width / 2, b = height / 2, cx = 10 + a, cy = 20 + b;

        for (int i = 0; i < count; ++i) {
            const ArcGlyphPlace& g = layout.glyphs[std::size_t(i)];
            const double u = (g.x - cx) / a, v = (g.y - cy) / b;
            QVERIFY2(std::abs(u * u + v * v - 1) < 1e-3, qPrintable(QString::number(i)));
            // The glyph's up direction against the outward normal.
            const double r = double(g.rotation) * Pi / 180;
            const double nx = (g.x - cx) / (a * a), ny = (g.y - cy) / (b * b);
            const double along = (std::sin(r) * nx - std::cos(r) * ny) / std::hypot(nx, ny);
            QVERIFY2(std::abs(along - (bottom ? -1.0 : 1.0)) < 1e-4, qPrintable(QString::number(i)));
            // Mirror images about the vertical axis.
            const ArcGlyphPlace& m = layout.glyphs[std::size_t(count - 1 - i)];
            QVERIFY(std::abs((g.x - cx) + (m.x - cx)) < 1e-2);
            QVERIFY(std::abs(g.y - m.y) < 1e-2);
            if (i + 1 < count) {
                const ArcGlyphPlace& next = layout.glyphs[std::size_t(i + 1)];
                QVERIFY(next.x > g.x); // left to right
                // Parameters measured from the top (or the bottom) point, so
                // that the run never crosses where the angle wraps.
                const double sign = bottom ? 1.0 : -1.0;
                const double t0 = std::atan2((g.x - cx) / a, sign * (g.y - cy) / b);
                const double t1 = std::atan2((next.x - cx) / a, sign * (next.y - cy) / b);
                const double step = ArcLength(a, b, std::min(t0, t1), std::max(t0, t1));
                QVERIFY2(std::abs(step - double(charWidth + float(spacing))) < 0.3,
                         qPrintable(QStringLiteral("%1: %2").arg(i).arg(step)));
            }
        }
        const ArcGlyphPlace& middle = layout.glyphs[std::size_t(count / 2)];
        QVERIFY(std::abs(middle.x - cx) < 1e-2);
        QVERIFY(std::abs(middle.y - (bottom ? cy + b : cy - b)) < 1e-2);
        QVERIFY(std::abs(middle.rotation) < 1e-3);
    }

    // The ring and the text come out at the same places in the seal bitmap,
    // a picture at twice the size, the SVG and the preview's direct drawing;
    // without the marks the same record draws the circle of the smaller side.
    void ovalInEveryOutput()
    {
        const SealTemplate record = OvalRecord();
        const SealExtension marks = OvalMarks();
        SealRenderer renderer([&record](SealTemplate& target) { target = record; });
        renderer.setExtensionSource([&marks](SealExtension& target) { target = marks; });
        renderer.RenderSeal();
        QVERIFY(renderer.renderExtension() == marks);
        const QImage bitmap = renderer.sealBitmap();
        QCOMPARE(bitmap.size(), QSize(400, 300));
        // The ring reaches the ends of both axes; the inscribed circle's
        // left edge (x = 55) stays empty.
        QVERIFY(Alpha(bitmap, 6, 150) > 200);
        QVERIFY(Alpha(bitmap, 393, 150) > 200);
        QVERIFY(Alpha(bitmap, 200, 6) > 200);
        QVERIFY(Alpha(bitmap, 200, 293) > 200);
        QCOMPARE(Alpha(bitmap, 55, 150), 0);

        const QImage plain = Render(record);
        QVERIFY(Alpha(plain, 55, 150) > 200);
        QCOMPARE(Alpha(plain, 6, 150), 0);

        // The text of the ellipse spreads wider than on its circle of 200.
        SealTemplate textRecord = record;
        textRecord.borders[0].type = BorderNone;
        SealRenderer textRenderer([&textRecord](SealTemplate& target) { target = textRecord; });
        textRenderer.setExtensionSource([&marks](SealExtension& target) { target = marks; });
        textRenderer.RenderSeal();
        const QRect oval = Ink(textRenderer.sealBitmap());
        const QRect round = Ink(Render(textRecord));
        QVERIFY2(oval.width() > round.width() + 30,
                 qPrintable(QStringLiteral("%1 %2").arg(oval.width()).arg(round.width())));

        // The same renderer without the marks: the text kept from the last
        // render is not reused for the circle.
        SealExtension current = marks;
        SealRenderer toggled([&textRecord](SealTemplate& target) { target = textRecord; });
        toggled.setExtensionSource([&current](SealExtension& target) { target = current; });
        toggled.RenderSeal();
        QCOMPARE(Ink(toggled.sealBitmap()), oval);
        current = SealExtension{};
        toggled.RenderSeal();
        QCOMPARE(Ink(toggled.sealBitmap()), round);

        const QRect twice = Ink(textRenderer.RenderSealImage(textRecord, marks, 800, 600));
        QVERIFY2((QRectF(twice).topLeft() / 2 - QRectF(oval).topLeft()).manhattanLength() < 4,
                 qPrintable(QStringLiteral("%1,%2").arg(twice.x()).arg(twice.y())));
        QVERIFY(std::abs(twice.width() / 2 - oval.width()) < 4);

        const QByteArray svg = SealSvgDocument(textRenderer, textRecord, PhysicalSize{40, 30}, marks);
        QVERIFY(!svg.isEmpty());
        const QRect fromSvg = Ink(FromSvg(svg, QSize(400, 300)));
        QVERIFY2(std::abs(fromSvg.width() - oval.width()) < 4 && std::abs(fromSvg.left() - oval.left()) < 4,
                 qPrintable(QStringLiteral("%1 %2").arg(fromSvg.left()).arg(fromSvg.width())));
        QVERIFY(!SealPdfDocument(textRenderer, textRecord, PhysicalSize{40, 30}, marks).isEmpty());

        QImage direct(400, 300, QImage::Format_ARGB32_Premultiplied);
        direct.fill(Qt::transparent);
        {
            QPainter painter(&direct);
            textRenderer.PaintSeal(painter, textRecord, marks, SealPaintMode::Outlines);
        }
        const QRect fromDirect = Ink(direct.convertToFormat(QImage::Format_ARGB32));
        QVERIFY(std::abs(fromDirect.width() - oval.width()) < 4);
    }

    // A mark on a border that is not a circle, or on a text that is not an
    // arc, changes nothing.
    void marksOnlyTurnCirclesAndArcs()
    {
        SealTemplate t = BlankSeal(200, 120);
        t.borders[0] = SealBorder{BorderRectangle, 180, 100, 5, 3, SealRed, ColorTransparent};
        t.texts[0] = ArcText(u"横排文字", 180, 40, 24, LayoutHorizontal, 2);
        t.texts[0].offsetY = 40;
        SealExtension marks;
        marks.ellipseBorders.fill(1);
        marks.ellipseTexts.fill(1);
        SealRenderer renderer([&t](SealTemplate& target) { target = t; });
        renderer.setExtensionSource([&marks](SealExtension& target) { target = marks; });
        renderer.RenderSeal();
        QCOMPARE(renderer.sealBitmap(), Render(t));
    }

    void hostileOvals_data()
    {
        QTest::addColumn<int>("borderWidth");
        QTest::addColumn<int>("borderHeight");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("areaWidth");
        QTest::addColumn<int>("areaHeight");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("offset");
        QTest::newRow("zero axes") << 0 << 0 << 3 << 0 << 0 << 10 << 2 << 0;
        QTest::newRow("negative axes") << -5 << -7 << 3 << -100 << -1 << 10 << 2 << 0;
        QTest::newRow("one pixel") << 1 << 1 << 1 << 1 << 1 << 259 << 0 << 0;
        QTest::newRow("one pixel wide") << 1 << 90 << 1 << 1 << 90 << 259 << 1 << 0;
        QTest::newRow("259 characters, tiny ellipse") << 3 << 2 << 1 << 3 << 2 << 259 << 5 << 0;
        QTest::newRow("huge axes") << INT_MAX << INT_MAX << 3 << INT_MAX << INT_MAX << 259 << 2 << 0;
        QTest::newRow("huge by thin") << INT_MAX << 1 << 3 << INT_MAX << 1 << 40 << 2 << 0;
        QTest::newRow("huge line") << 100 << 60 << INT_MAX << 100 << 60 << 40 << 2 << 0;
        QTest::newRow("huge spacing") << 100 << 60 << 3 << 100 << 60 << 259 << INT_MAX << 0;
        QTest::newRow("most negative spacing") << 100 << 60 << 3 << 100 << 60 << 259 << INT_MIN << 0;
        QTest::newRow("far offsets") << 100 << 60 << 3 << 100 << 60 << 30 << 2 << INT_MIN;
        QTest::newRow("far offsets the other way") << 100 << 60 << 3 << 100 << 60 << 30 << 2 << INT_MAX;
    }

    // Absurd oval values render (or draw nothing) in every output; none
    // crashes or hangs.
    void hostileOvals()
    {
        QFETCH(int, borderWidth);
        QFETCH(int, borderHeight);
        QFETCH(int, lineWidth);
        QFETCH(int, areaWidth);
        QFETCH(int, areaHeight);
        QFETCH(int, length);
        QFETCH(int, spacing);
        QFETCH(int, offset);
        SealTemplate t = BlankSeal(120, 90);
        for (SealBorder& border : t.borders)
            border = SealBorder{BorderCircle, borderWidth, borderHeight, 0, lineWidth, SealRed, 0x00FF0000};
        const std::u16string content(std::size_t(length), u'章');
        for (int i = 0; i < 4; ++i) {
            t.texts[i] = ArcText(content.c_str(), areaWidth, areaHeight, 12, i % 2 ? LayoutBottomArc : LayoutTopArc,
                                 spacing);
            t.texts[i].offsetX = offset;
            t.texts[i].offsetY = -(offset / 2);
        }
        SealExtension marks;
        marks.ellipseBorders.fill(1);
        marks.ellipseTexts.fill(1);
        SealRenderer renderer([&t](SealTemplate& target) { target = t; });
        renderer.setExtensionSource([&marks](SealExtension& target) { target = marks; });
        renderer.RenderSeal();
        QVERIFY(renderer.hasSealBitmap());
        QCOMPARE(renderer.RenderSealImage(t, marks, 360, 180).size(), QSize(360, 180));
        QVERIFY(!SealSvgDocument(renderer, t, PhysicalSize{20, 15}, marks).isEmpty());
        QVERIFY(!SealPdfDocument(renderer, t, PhysicalSize{20, 15}, marks).isEmpty());
    }

    // Layouts of values a record cannot hold stay empty instead of failing.
    void degenerateLayouts()
    {
        const std::vector<float> widths(5, 10.0f);
        QVERIFY(LayoutEllipseText(widths, 0, 0, 0, -1, 10, false).glyphs.empty());
        QVERIFY(LayoutEllipseText(widths, 0, 0, 0, std::nan(""), 10, false).glyphs.empty());
        QVERIFY(LayoutEllipseText(widths, 0, 0, 0, 10, INFINITY, true).glyphs.empty());
        QVERIFY(LayoutEllipseText({}, 0, 0, 0, 10, 10, true).glyphs.empty());
        // A point: every character on it.
        const ArcLayoutResult point = LayoutEllipseText(widths, 3, 5, 5, 0, 0, false);
        QCOMPARE(int(point.glyphs.size()), 5);
        for (const ArcGlyphPlace& g : point.glyphs)
            QVERIFY(g.x == 5 && g.y == 5);
    }
};

QTEST_MAIN(TestOvals)
#include "test_ovals.moc"
