// The render pipeline, borders and shapes, probed pixel by pixel.

#include "FieldText.h"
#include "RenderFixtures.h"
#include "SealGeometry.h"
#include "ShapeDrawing.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vermilion;
using namespace vermilion::test;

// Each test builds a record with BlankSeal and the fixture helpers, renders it, and checks chosen
// pixels against values worked out from the geometry; m_dir holds the picture files that some
// tests write.
class TestRenderPipeline : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void toArgb()
    {
        // ToArgb reads a colour as 0x00BBGGRR and forces alpha to 0xFF, so 0xC8 in the low byte
        // becomes opaque red 0xFFC80000.
        QCOMPARE(ToArgb(0x000000C8u), 0xFFC80000u);
        QCOMPARE(ToArgb(0x00FFFFFFu), 0xFFFFFFFFu);
        // From 0xAB123456 the top byte is dropped, leaving R 0x56, G 0x34 and B 0x12, which gives
        // 0xFF563412.
        QCOMPARE(ToArgb(0xAB123456u), 0xFF563412u); // top byte ignored
        // On its own, ToArgb turns ColorTransparent into opaque white, so any transparency has to
        // be decided before the conversion.
        QCOMPARE(ToArgb(ColorTransparent), 0xFFFFFFFFu);
    }

    void centring()
    {
        // CentredStart truncates: (300 - 101) / 2 = 99.5 gives 99, and (100 - 301) / 2 = -100.5
        // gives -100, so an odd leftover pixel goes to the right or bottom side.
        QCOMPARE(CentredStart(300, 101), std::int64_t(99));
        QCOMPARE(CentredStart(100, 301), std::int64_t(-100));
        QCOMPARE(CentredStart(300, 256), std::int64_t(22));
    }

    void bitmapSizeAndBackground_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<uint>("background");
        QTest::addColumn<bool>("hasBitmap");
        QTest::addColumn<uint>("corner");
        // A background of 0xFFFFFFFF leaves every pixel fully clear, unlike the conversion in
        // toArgb.
        QTest::newRow("transparent") << 300 << 200 << 0xFFFFFFFFu << true << 0x00000000u;
        QTest::newRow("opaque red, top byte ignored") << 300 << 200 << 0xAB0000C8u << true << 0xFFC80000u;
        QTest::newRow("white") << 5 << 7 << 0x00FFFFFFu << true << 0xFFFFFFFFu;
        QTest::newRow("zero width") << 0 << 300 << 0x00FFFFFFu << false << 0u;
        QTest::newRow("zero height") << 300 << 0 << 0x00FFFFFFu << false << 0u;
        QTest::newRow("negative") << -5 << 300 << 0x00FFFFFFu << false << 0u;
        // 20000 x 20000 pixels at 4 bytes each is 1.6e9 bytes, so no bitmap is made.
        QTest::newRow("over a gigabyte") << 20000 << 20000 << 0x00FFFFFFu << false << 0u;
    }

    void bitmapSizeAndBackground()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(uint, background);
        QFETCH(bool, hasBitmap);
        QFETCH(uint, corner);
        SealTemplate t = BlankSeal(width, height);
        t.backgroundColor = background;
        SealRenderer renderer([&t](SealTemplate& target) { target = t; });
        renderer.RenderSeal();
        QCOMPARE(renderer.hasSealBitmap(), hasBitmap);
        if (!hasBitmap) {
            // Without a bitmap, sealWidth and sealHeight report 0, not the requested size.
            QCOMPARE(renderer.sealWidth(), 0);
            QCOMPARE(renderer.sealHeight(), 0);
            return;
        }
        const QImage image = renderer.sealBitmap();
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(width, height));
        // With no borders or shapes, the background alone fills the bitmap, so opposite corners
        // must both show it.
        QCOMPARE(uint(image.pixel(0, 0)), corner);
        QCOMPARE(uint(image.pixel(width - 1, height - 1)), corner);
    }

    void renderReplacesThePreviousBitmap()
    {
        SealTemplate t = BlankSeal(300, 300);
        // 0x0000FF00 read as 0x00BBGGRR is green, which appears as 0xFF00FF00.
        t.backgroundColor = 0x0000FF00;
        SealRenderer renderer([&t](SealTemplate& target) { target = t; });
        renderer.RenderSeal();
        QCOMPARE(renderer.sealBitmap().pixel(10, 10), 0xFF00FF00u);
        t.backgroundColor = ColorTransparent;
        // The callback copies t again on every RenderSeal, so changes to t show up in the next
        // render.
        renderer.RenderSeal();
        QCOMPARE(Alpha(renderer.sealBitmap(), 10, 10), 0);
        // renderRecord gives back the record used by the last render.
        QCOMPARE(renderer.renderRecord().backgroundColor, ColorTransparent);
        t.width = 0;
        // A zero width drops the previous bitmap instead of keeping it.
        renderer.RenderSeal();
        QVERIFY(!renderer.hasSealBitmap());
    }

    // A 256-pixel circle of width 3 around (150, 150) covers radii 126.5 to 129.5.
    void ringRadii()
    {
        SealTemplate t = BlankSeal();
        t.borders[0] = Circle(256, 3);
        const QImage image = Render(t);
        // Row 149's pixel centres lie 0.5 above the centre line; columns to the right and left.
        for (int x : {277, 278, 21, 22})
            QVERIFY2(Alpha(image, x, 149) > 240, qPrintable(QString::number(x)));
        // Columns 275 and 24 lie 125.5 from the centre and columns 281 and 18 lie 131.5 from it,
        // so all four fall outside 126.5..129.5, as does the centre itself.
        for (int x : {275, 281, 24, 18, 150})
            QVERIFY2(Alpha(image, x, 149) == 0, qPrintable(QString::number(x)));
        // With no colour given, the ring is drawn in opaque 0xC8 red.
        QCOMPARE(image.pixel(277, 149), 0xFFC80000u);
        // Symmetric: the ring's top and bottom match its left and right.
        QCOMPARE(Alpha(image, 149, 22), Alpha(image, 22, 149));
        QCOMPARE(Alpha(image, 149, 277), Alpha(image, 277, 149));
    }

    void circleUsesTheSmallerSide()
    {
        SealTemplate t = BlankSeal();
        // 0x00FF0000 read as 0x00BBGGRR is blue.
        t.borders[0] = Circle(256, 2, SealRed, 0x00FF0000); // blue fill
        // With width 256 and height 200, the circle takes the diameter 200 and spans (50, 50) to
        // (250, 250).
        t.borders[0].height = 200;
        const QImage image = Render(t);
        QCOMPARE(image.pixel(150, 150), 0xFF0000FFu);
        QCOMPARE(Alpha(image, 150, 45), 0);  // would be inside a 256 circle
        QCOMPARE(Alpha(image, 40, 150), 0);
        // Pixel centre 51.5 lies 98.5 from the centre, on the outline of the radius-100 circle.
        QVERIFY(Alpha(image, 51, 149) > 0);  // the circle of 200 at (50, 50)
    }

    void borderFillAndOutlineOptions_data()
    {
        QTest::addColumn<uint>("line");
        QTest::addColumn<uint>("fill");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<uint>("centre");
        QTest::addColumn<uint>("edge");
        // In these rows 0xFFFFFFFF switches a part off, while 0x000000C8 draws it in opaque red.
        QTest::newRow("fill, no outline") << 0xFFFFFFFFu << 0x000000C8u << 3 << 0xFFC80000u << 0u;
        QTest::newRow("neither") << 0xFFFFFFFFu << 0xFFFFFFFFu << 3 << 0u << 0u;
        QTest::newRow("outline only") << 0x000000C8u << 0xFFFFFFFFu << 3 << 0u << 0xFFC80000u;
        // A line width of 0 draws no outline, even when a line colour is set.
        QTest::newRow("line width 0 draws no outline") << 0x000000C8u << 0xFFFFFFFFu << 0 << 0u << 0u;
    }

    void borderFillAndOutlineOptions()
    {
        QFETCH(uint, line);
        QFETCH(uint, fill);
        QFETCH(int, lineWidth);
        QFETCH(uint, centre);
        QFETCH(uint, edge);
        for (int type : {int(BorderCircle), int(BorderRectangle)}) {
            SealTemplate t = BlankSeal();
            // Both the circle and the square rectangle span (50, 50) to (250, 250), so the same
            // pixels must match for both types.
            t.borders[0] = SealBorder{type, 200, 200, 0, lineWidth, line, fill};
            const QImage image = Render(t);
            QCOMPARE(uint(image.pixel(150, 150)), centre);
            QCOMPARE(uint(image.pixel(250, 149)), edge); // x = 250 is the right edge at 50 + 200
            // Two pixels beyond the edge must be clear, so the outline does not spread further.
            QCOMPARE(uint(image.pixel(252, 149)), 0u);
        }
    }

    void borderSkips_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Types 0 and 3 are not border kinds, and a zero height or a negative width has no area;
        // each row must leave a blank bitmap.
        QTest::newRow("type 0") << 0 << 200 << 200;
        QTest::newRow("type 3") << 3 << 200 << 200;
        QTest::newRow("height 0") << 1 << 200 << 0;
        QTest::newRow("width negative") << 2 << -200 << 200;
    }

    void borderSkips()
    {
        QFETCH(int, type);
        QFETCH(int, width);
        QFETCH(int, height);
        SealTemplate t = BlankSeal();
        t.borders[2] = SealBorder{type, width, height, 0, 3, SealRed, SealRed};
        const QImage image = Render(t);
        // The render is converted to ARGB32 so that it compares equal to BlankImage, pixel for
        // pixel.
        QVERIFY(image.convertToFormat(QImage::Format_ARGB32) == BlankImage());
    }

    // A 200 x 100 rectangle with radius 20 at (50, 100): its corners are arcs in 40 x 40 boxes.
    void roundedRectangleBorder()
    {
        SealTemplate t = BlankSeal();
        // The rectangle spans (50, 100) to (250, 200) with corner radius 20, so the top-left arc
        // is centred at (70, 120).
        t.borders[0] = SealBorder{BorderRectangle, 200, 100, 20, 1, ColorTransparent, SealRed};
        const QImage image = Render(t);
        // Pixel centre (51.5, 101.5) lies about 26 from the arc's centre (70, 120), outside radius
        // 20, so the corner leaves it clear.
        QCOMPARE(Alpha(image, 51, 101), 0);      // cut off by the corner arc
        QCOMPARE(Alpha(image, 248, 198), 0);
        // Pixel centre (60.5, 110.5) lies about 13.4 from (70, 120), inside the arc.
        QCOMPARE(Alpha(image, 60, 110), 255);    // inside the arc
        QCOMPARE(Alpha(image, 50, 150), 255);    // straight left edge
        QCOMPARE(Alpha(image, 150, 100), 255);   // straight top edge
        QCOMPARE(Alpha(image, 150, 99), 0);
        t.borders[0].roundness = 0;
        // With roundness 0 the corner pixel itself is filled.
        QCOMPARE(Alpha(Render(t), 50, 100), 255);
    }

    void laterBordersPaintOverEarlierOnes()
    {
        SealTemplate t = BlankSeal();
        t.borders[0] = Circle(200, 1, ColorTransparent, 0x00FF0000);
        t.borders[1] = Circle(200, 1, ColorTransparent, 0x0000FF00);
        // Border 1 is green and border 0 is blue; the centre is green because border 1 is drawn
        // later.
        QCOMPARE(Render(t).pixel(150, 150), 0xFF00FF00u);
    }

    // The clip band cuts the borders only: shapes in it are whole.
    void clipBandCutsOnlyBorders()
    {
        SealTemplate t = BlankSeal();
        t.borders[0] = Circle(256, 3);
        t.clipLeft = 0;
        t.clipTop = 120;
        t.clipWidth = 300;
        t.clipHeight = 60;
        // A 40 x 40 solid rectangle moved 100 to the right is centred at (250, 150), wholly inside
        // the band from y 120 to 180.
        t.shapes[0] = Shape(ShapeSolidRect, 40, 40, 1, 100, 0);
        const QImage image = Render(t);
        QCOMPARE(Alpha(image, 277, 149), 0);   // ring cut inside the band
        QCOMPARE(Alpha(image, 277, 121), 0);
        QVERIFY(Alpha(image, 149, 22) > 240);  // ring kept above the band
        // (241, 60) and (273, 115) both lie about 128 from the centre, on the ring, and above the
        // band, so they keep their ink.
        QVERIFY(Alpha(image, 241, 60) > 0);     // and beside it, outside y 120..180
        QVERIFY(Alpha(image, 273, 115) > 0);
        QCOMPARE(image.pixel(250, 150), 0xFFC80000u); // the shape inside the band is drawn
        t.clipHeight = 0; // only one side positive: no clip
        QVERIFY(Alpha(Render(t), 277, 149) > 240);
    }

    void roundedClipCorner()
    {
        SealTemplate t = BlankSeal();
        // The 300 x 300 filled rectangle covers the whole bitmap, so the clip shows up as a clear
        // hole.
        t.borders[0] = SealBorder{BorderRectangle, 300, 300, 0, 1, ColorTransparent, SealRed};
        t.clipLeft = 100;
        t.clipTop = 100;
        t.clipWidth = 100;
        t.clipHeight = 100;
        // A 100 x 100 clip at (100, 100) with corner 0 cuts a square hole, including its corner
        // pixel.
        t.clipCorner = 0;
        QImage image = Render(t);
        QCOMPARE(Alpha(image, 100, 100), 0);
        QCOMPARE(Alpha(image, 150, 150), 0);
        QCOMPARE(Alpha(image, 99, 150), 255);
        // A clip corner of 10 rounds the hole, so its corner pixel stays drawn, while (100, 150)
        // on its straight edge is still cut.
        t.clipCorner = 10;
        image = Render(t);
        QCOMPARE(Alpha(image, 100, 100), 255); // the rounded corner leaves this drawn
        QCOMPARE(Alpha(image, 150, 150), 0);
        QCOMPARE(Alpha(image, 100, 150), 0);
    }

    void starVertices()
    {
        SealShape s = Shape(ShapeSolidStar, 100, 100);
        // Ten vertices alternate between outer points and inner corners, starting at the top point
        // (150, 100), 50 above the centre.
        const std::array<QPoint, 10> expected = {QPoint(150, 100), QPoint(161, 135), QPoint(197, 135),
                                                 QPoint(168, 155), QPoint(179, 190), QPoint(150, 169),
                                                 QPoint(121, 190), QPoint(132, 155), QPoint(103, 135),
                                                 QPoint(139, 135)};
        QCOMPARE(StarVertices(s, 300, 300), expected);
        // Width 101 with height 100 gives the same vertices, so the extra pixel of width does not
        // change the star.
        s.width = 101;
        QCOMPARE(StarVertices(s, 300, 300), expected);
        const SealShape moved = Shape(ShapeSolidStar, 60, 80, 1, 10, -20);
        // This star is centred at (160, 130): the smaller side, 60, gives an outer radius of 30,
        // so its top point is at y 100.
        const auto v = StarVertices(moved, 300, 300);
        QCOMPARE(v[0], QPoint(160, 100));
        QCOMPARE(v[5], QPoint(160, 130 + 11)); // inner radius 0.382 * 30 = 11.46
    }

    void starsDrawn()
    {
        SealTemplate t = BlankSeal();
        t.shapes[0] = Shape(ShapeSolidStar, 100, 100);
        QImage image = Render(t);
        // (150, 110) lies inside the upper arm, while (120, 110), between two arms, stays clear.
        QCOMPARE(image.pixel(150, 150), 0xFFC80000u);
        QCOMPARE(image.pixel(150, 110), 0xFFC80000u);
        QCOMPARE(Alpha(image, 120, 110), 0);
        t.shapes[0] = Shape(ShapeHollowStar, 100, 100, 0); // width 0 outlines 1 pixel wide
        image = Render(t);
        QCOMPARE(Alpha(image, 150, 150), 0);
        int painted = 0;
        for (int y = 125; y < 145; ++y) // across the edge from (103, 135) to (139, 135)
            painted += Alpha(image, 120, y) > 0;
        // A 1-pixel outline crossing column 120 may mark up to two pixels there, which allows for
        // anti-aliasing.
        QVERIFY(painted > 0 && painted <= 2);
    }

    void basicShapes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        // 120 x 60 box at (90, 120).
        QTest::newRow("solid ellipse") << 6 << QPoint(205, 150) << QPoint(205, 125);
        // The box spans x 90..210 and y 120..180. (205, 125) is inside the rectangle but outside
        // the ellipse's curve, and (211, 150) is just past the right edge.
        QTest::newRow("solid rectangle") << 4 << QPoint(205, 125) << QPoint(211, 150);
        QTest::newRow("hollow rectangle edge") << 5 << QPoint(90, 150) << QPoint(150, 150);
        QTest::newRow("hollow ellipse edge") << 7 << QPoint(150, 120) << QPoint(150, 150);
        // Type 8 has no inside point; x = -1 skips that check below.
        QTest::newRow("type 8 draws nothing") << 8 << QPoint(-1, -1) << QPoint(150, 150);
    }

    void basicShapes()
    {
        QFETCH(int, type);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        SealTemplate t = BlankSeal();
        t.shapes[0] = Shape(type, 120, 60, 2);
        const QImage image = Render(t);
        if (inside.x() >= 0)
            QCOMPARE(Alpha(image, inside.x(), inside.y()), 255);
        QCOMPARE(Alpha(image, outside.x(), outside.y()), 0);
    }

    void oddCentringAndWhiteShapes()
    {
        SealTemplate t = BlankSeal();
        // For a shape, 0xFFFFFFFF is drawn as opaque white, not treated as clear as it is for the
        // background.
        t.shapes[0] = Shape(ShapeSolidRect, 101, 10, 1, 0, 0, 0xFFFFFFFFu);
        const QImage image = Render(t);
        // CentredStart(300, 101) = 99, so the 101 columns run from 99 to 199 and columns 98 and
        // 200 stay clear.
        QCOMPARE(Alpha(image, 98, 150), 0);
        QCOMPARE(image.pixel(99, 150), 0xFFFFFFFFu);
        QCOMPARE(image.pixel(199, 150), 0xFFFFFFFFu);
        QCOMPARE(Alpha(image, 200, 150), 0);
    }

    void shapesLieOverBordersInRecordOrder()
    {
        SealTemplate t = BlankSeal();
        t.borders[0] = Circle(280, 1, ColorTransparent, 0x0000FF00);
        t.shapes[0] = Shape(ShapeSolidRect, 100, 100, 1, 0, 0, 0x00FF0000); // blue
        t.shapes[1] = Shape(ShapeSolidEllipse, 50, 50);
        const QImage image = Render(t);
        // The centre shows shape 1's red ellipse over shape 0's blue square, (110, 110) lies in
        // the square outside the ellipse, and (150, 40) shows only the green ring.
        QCOMPARE(image.pixel(150, 150), 0xFFC80000u);
        QCOMPARE(image.pixel(110, 110), 0xFF0000FFu);
        QCOMPARE(image.pixel(150, 40), 0xFF00FF00u);
    }

    // A 2 x 2 picture stretched to 80 x 40: each quarter keeps its colour.
    void pictureStretchedToItsBox()
    {
        QImage fixture(2, 2, QImage::Format_ARGB32);
        fixture.setPixel(0, 0, 0xFFFF0000);
        fixture.setPixel(1, 0, 0xFF00FF00);
        fixture.setPixel(0, 1, 0xFF0000FF);
        fixture.setPixel(1, 1, 0xFFFFFF00);
        const QString path = m_dir.filePath(QStringLiteral("quad.png"));
        QVERIFY(fixture.save(path));

        SealTemplate t = BlankSeal();
        // The box starts at CentredStart(300, 80) = 110 plus 10, and CentredStart(300, 40) = 130
        // minus 20.
        t.shapes[0] = Shape(ShapeImage, 80, 40, 1, 10, -20);
        // SetFieldText copies the UTF-16 path into the shape's fixed path field.
        SetFieldText(t.shapes[0].imagePath, reinterpret_cast<const char16_t*>(path.utf16()));
        const QImage image = Render(t);
        // Box at (110 + 10, 130 - 20) = (120, 110), 80 x 40.
        QCOMPARE(image.pixel(125, 113), 0xFFFF0000u);
        QCOMPARE(image.pixel(195, 113), 0xFF00FF00u);
        QCOMPARE(image.pixel(125, 147), 0xFF0000FFu);
        QCOMPARE(image.pixel(195, 147), 0xFFFFFF00u);
        // One pixel outside each side of the box is clear, so the picture is scaled to the box and
        // not drawn beyond it.
        QCOMPARE(Alpha(image, 119, 130), 0);
        QCOMPARE(Alpha(image, 200, 130), 0);
        QCOMPARE(Alpha(image, 150, 109), 0);
        QCOMPARE(Alpha(image, 150, 150), 0);
    }

    void unreadablePicturesDrawNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty path") << QString();
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/seal.png");
        QTest::newRow("folder") << QStringLiteral("/tmp");
        QTest::newRow("endless device") << QStringLiteral("/dev/zero");
        QTest::newRow("truncated") << QStringLiteral("TRUNCATED");
        QTest::newRow("huge header") << QStringLiteral("HUGE");
        QTest::newRow("FIFO") << QStringLiteral("FIFO");
    }

    void unreadablePicturesDrawNothing()
    {
        QFETCH(QString, path);
        // The markers TRUNCATED, HUGE and FIFO are replaced by files made here in the temporary
        // folder.
        if (path == QLatin1String("TRUNCATED")) {
            QImage big(64, 64, QImage::Format_RGB32);
            big.fill(Qt::blue);
            path = m_dir.filePath(QStringLiteral("cut.png"));
            QVERIFY(big.save(path));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Cutting the PNG to half its length leaves a valid start with its image data
            // incomplete.
            QVERIFY(f.resize(f.size() / 2));
        } else if (path == QLatin1String("HUGE")) {
            // A PNG header claiming 100000 x 100000 pixels.
            QImage tiny(1, 1, QImage::Format_RGB32);
            path = m_dir.filePath(QStringLiteral("huge.png"));
            QVERIFY(tiny.save(path));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            const char size[8] = {0, 1, (char)0x86, (char)0xA0, 0, 1, (char)0x86, (char)0xA0};
            // In the PNG layout, bytes 16 to 23 hold the IHDR width and height, after the 8-byte
            // signature and the chunk's length and type.
            bytes.replace(16, 8, QByteArray(size, 8));
            f.seek(0);
            f.write(bytes);
        } else if (path == QLatin1String("FIFO")) {
            path = m_dir.filePath(QStringLiteral("pipe.png"));
            // Nobody writes to this pipe, so the render must finish without waiting on it.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        SealTemplate t = BlankSeal();
        t.shapes[0] = Shape(ShapeImage, 80, 40);
        SetFieldText(t.shapes[0].imagePath, reinterpret_cast<const char16_t*>(path.utf16()));
        // A second shape at (250, 250) shows that a failed picture does not stop later shapes from
        // being drawn.
        t.shapes[1] = Shape(ShapeSolidRect, 10, 10, 1, 100, 100);
        const QImage image = Render(t);
        // (150, 150) is inside the picture's box, so it must stay clear.
        QCOMPARE(Alpha(image, 150, 150), 0);
        QCOMPARE(Alpha(image, 250, 250), 255); // the next shape is still drawn
    }

private:
    // The expected result of a render that draws nothing: 300 x 300 pixels, all fully clear.
    static QImage BlankImage()
    {
        QImage blank(300, 300, QImage::Format_ARGB32);
        blank.fill(0);
        return blank;
    }
};

QTEST_MAIN(TestRenderPipeline)
#include "test_render_pipeline.moc"
