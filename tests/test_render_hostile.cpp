// Records a template file from anyone can carry: whatever their values, a
// render finishes, draws what it can and never crashes. Run it under the
// sanitizer build to catch overflow and out-of-range access.

#include "FieldText.h"
#include "PictureExport.h"
#include "RenderFixtures.h"
#include "VectorExport.h"

#include <QRandomGenerator>
#include <QTest>

#include <climits>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// Values at and next to the int limits, together with zero and small numbers, so that sums,
// products and negations in the renderer reach the edges of the int range.
const int Extremes[] = {INT_MIN, INT_MIN + 1, -2000000000, -65536, -1, 0, 1, 2, 65536, 2000000000, INT_MAX};

} // namespace

// Fills template records with extreme or random values and checks only that a render still gives a
// bitmap of the expected size, or a clean refusal where the size itself is unusable.
class TestRenderHostile : public QObject {
    Q_OBJECT

private slots:
    void extremeBorders_data()
    {
        QTest::addColumn<int>("value");
        for (int v : Extremes)
            QTest::addRow("%d", v) << v;
    }

    // One extreme value in every field of every border, shape and the clip.
    void extremeBorders()
    {
        QFETCH(int, value);
        // Fields 0 to 3 pick one border member to make extreme; field 4 moves the clip origin;
        // field 5 sets the clip size and corner; field 6 keeps a 40 x 40 clip and makes only its
        // corner extreme.
        for (int field = 0; field < 7; ++field) {
            SealTemplate t = BlankSeal(120, 90);
            for (int i = 0; i < 5; ++i) {
                // The five borders alternate between types 1 and 2 (i % 2), so both border kinds
                // meet each extreme value.
                t.borders[i] = SealBorder{1 + i % 2, 100, 80, 10, 3, SealRed, 0x00FF0000};
                int* fields[] = {&t.borders[i].width, &t.borders[i].height, &t.borders[i].roundness,
                                 &t.borders[i].lineWidth};
                // For fields 4 to 6 the borders keep ordinary values, so only the clip is extreme.
                if (field < 4)
                    *fields[field] = value;
            }
            if (field == 4) {
                t.clipLeft = value;
                t.clipTop = value;
                t.clipWidth = 50;
                t.clipHeight = 50;
            } else if (field == 5) {
                t.clipWidth = value;
                t.clipHeight = value;
                t.clipCorner = value;
            } else if (field == 6) {
                t.clipWidth = t.clipHeight = 40;
                t.clipCorner = value;
            }
            const QImage image = Render(t);
            // Whatever the border values, the bitmap keeps the record's own 120 x 90 size.
            QCOMPARE(image.size(), QSize(120, 90));
        }
    }

    void extremeShapes_data()
    {
        // The same rows as extremeBorders: one for each extreme value.
        extremeBorders_data();
    }

    void extremeShapes()
    {
        QFETCH(int, value);
        for (int field = 0; field < 6; ++field) {
            SealTemplate t = BlankSeal(120, 90);
            for (int i = 0; i < 5; ++i) {
                SealShape& s = t.shapes[i];
                // The five shapes have types 2 to 6, so each of those kinds meets each extreme
                // value in turn.
                s = Shape(2 + i, 60, 40, 2, 3, -3);
                s.roundness = 5;
                int* fields[] = {&s.width, &s.height, &s.lineWidth, &s.roundness, &s.offsetX, &s.offsetY};
                *fields[field] = value;
            }
            QCOMPARE(Render(t).size(), QSize(120, 90));
        }
    }

    void extremeSealSizes()
    {
        for (int w : Extremes) {
            for (int h : {INT_MIN, -1, 0, 1, 3, INT_MAX}) {
                SealTemplate t;
                FillDefaultTemplate(t);
                t.width = w;
                t.height = h;
                SealRenderer renderer([&t](SealTemplate& target) { target = t; });
                renderer.RenderSeal();
                // A size the renderer refuses gives no bitmap, which is allowed; when a bitmap
                // exists, it must have exactly the requested size.
                if (renderer.hasSealBitmap())
                    QCOMPARE(renderer.sealBitmap().size(), QSize(w, h));
            }
        }
        // A thin, tall seal still renders.
        SealTemplate t;
        FillDefaultTemplate(t);
        t.width = 1;
        t.height = 40000;
        // A 1 x 40000 sliver is a valid size and must still produce a bitmap.
        QCOMPARE(Render(t).size(), QSize(1, 40000));
    }

    void picturePathWithoutTerminator()
    {
        SealTemplate t = BlankSeal(64, 64);
        t.shapes[0] = Shape(ShapeImage, 30, 30);
        // The path field is filled with 'a' up to its end, leaving no terminating zero; the render
        // must still finish at 64 x 64.
        std::fill(std::begin(t.shapes[0].imagePath), std::end(t.shapes[0].imagePath), u'a');
        QCOMPARE(Render(t).size(), QSize(64, 64));
    }

    // Random bytes in every integer field (the text fields stay empty: the
    // text tests have their own hostile cases).
    void randomRecords()
    {
        // The fixed seed makes every run draw the same 300 records.
        QRandomGenerator random(20261213);
        for (int round = 0; round < 300; ++round) {
            SealTemplate t = BlankSeal(1 + int(random.bounded(200)), 1 + int(random.bounded(200)));
            // Half of the picks fall in 0..119, a quarter in -300..299, and a quarter are one of
            // the Extremes; bounded excludes its upper end.
            auto pick = [&]() -> int {
                switch (random.bounded(4)) {
                case 0: return Extremes[random.bounded(int(std::size(Extremes)))];
                case 1: return int(random.bounded(-300, 300));
                default: return int(random.bounded(0, 120));
                }
            };
            t.backgroundColor = random.generate();
            t.clipLeft = pick();
            t.clipTop = pick();
            t.clipWidth = pick();
            t.clipHeight = pick();
            t.clipCorner = pick();
            for (SealBorder& b : t.borders)
                b = SealBorder{int(random.bounded(-1, 4)), pick(), pick(), pick(), pick(), random.generate(),
                               random.generate()};
            for (SealShape& s : t.shapes) {
                // Shape types run from -1 to 8. Image shapes are turned into ShapeNone, so no file
                // is ever read.
                s = Shape(int(random.bounded(-1, 9)), pick(), pick(), pick(), pick(), pick(), random.generate());
                s.roundness = pick();
                if (s.type == ShapeImage)
                    s.type = ShapeNone;
            }
            SealRenderer renderer([&t](SealTemplate& target) { target = t; });
            renderer.RenderSeal();
            // Width and height are both in 1..200, so each of these records must give a bitmap.
            QVERIFY(renderer.hasSealBitmap());
            // The same record drawn at a scale and as documents, where the
            // clip region is geometry.
            if (round % 3 == 0) {
                // Every third record is also drawn 3 times wider and 2 times taller (at most 600 x
                // 400) and exported to both document formats, which must not come out empty.
                QCOMPARE(renderer.RenderSealImage(t, t.width * 3, t.height * 2).size(), QSize(t.width * 3, t.height * 2));
                QVERIFY(!SealSvgDocument(renderer, t, PhysicalSize{20, 20}).isEmpty());
                QVERIFY(!SealPdfDocument(renderer, t, PhysicalSize{20, 20}).isEmpty());
            }
        }
    }

    // Sizes at a scale: absurd asks give no picture rather than a huge one.
    void scaledPicturesOfAbsurdSize()
    {
        SealTemplate t;
        FillDefaultTemplate(t);
        SealRenderer renderer([&t](SealTemplate& target) { target = t; });
        // A zero side gives a null image instead of a bitmap.
        QVERIFY(renderer.RenderSealImage(t, 0, 10).isNull());
        QVERIFY(renderer.RenderSealImage(t, INT_MAX, INT_MAX).isNull());
        // 32768 x 16384 is refused, while the long, thin 4000 x 3 two lines below is drawn.
        QVERIFY(renderer.RenderSealImage(t, 1 << 15, 1 << 14).isNull());
        QCOMPARE(renderer.RenderSealImage(t, 1, 1).size(), QSize(1, 1));
        QCOMPARE(renderer.RenderSealImage(t, 4000, 3).size(), QSize(4000, 3));
        t.width = INT_MIN;
        // An invalid record width makes both the scaled render and the SVG export empty, even when
        // the requested output size is sensible.
        QVERIFY(renderer.RenderSealImage(t, 300, 300).isNull());
        QVERIFY(SealSvgDocument(renderer, t, PhysicalSize{48, 48}).isEmpty());
        // This physical size at 1200 dpi is too large, so PixelsAtDensity gives an empty size
        // instead of a huge one.
        QVERIFY(PixelsAtDensity(PhysicalSize{10000, 10000}, 1200).isEmpty());
    }
};

QTEST_MAIN(TestRenderHostile)
#include "test_render_hostile.moc"
