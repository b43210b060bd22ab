// The five built-in templates as the program ships them.

#include "BuiltinTemplates.h"
#include "FieldText.h"
#include "MakerInfo.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "TemplateHeader.h"

#include <QTest>

#include <cstring>
#include <utility>

using namespace vermilion;

namespace {

// Expected values for one border. The single size is compared with both the width and the height,
// so every expected border is square.
struct Border {
    int type, size, line, roundness;
};
// Expected values for one text, compared field by field with a SealText. The font is not held here
// because Check requires the same face, bold and upright, for every text.
struct Text {
    const char16_t* content;
    int areaW, areaH, size, layout, spacing, offX, offY;
    SealColor color;
};
// Expected values for one shape. Colour, offsets and picture path are not held here because Check
// requires red, zero and an empty path for every shape.
struct Shape {
    int type, w, h, line, roundness;
};

// Checks one template against its row; items beyond the lists must be the
// unused defaults of a built-in.
void Check(const SealTemplate& t, int w, int h, const int clip[5], std::initializer_list<Border> borders,
           std::initializer_list<Text> texts, std::initializer_list<Shape> shapes)
{
    // The header must be valid before any field is compared, and the background is transparent in
    // every built-in.
    QVERIFY(HasValidTemplateHeader(t));
    QCOMPARE(t.width, w);
    QCOMPARE(t.height, h);
    QCOMPARE(t.backgroundColor, ColorTransparent);
    // The clip array is read in the order left, top, width, height, corner.
    QCOMPARE(t.clipLeft, clip[0]);
    QCOMPARE(t.clipTop, clip[1]);
    QCOMPARE(t.clipWidth, clip[2]);
    QCOMPARE(t.clipHeight, clip[3]);
    QCOMPARE(t.clipCorner, clip[4]);

    // The index walks the record's fixed array, not the expected list, so slots the row does not
    // name are checked too.
    std::size_t i = 0;
    for (const SealBorder& b : t.borders) {
        const Border e = i < borders.size() ? borders.begin()[i] : Border{1, 0, 1, 0};
        QCOMPARE(b.type, e.type);
        QCOMPARE(b.width, e.size);
        QCOMPARE(b.height, e.size);
        QCOMPARE(b.lineWidth, e.line);
        QCOMPARE(b.roundness, e.roundness);
        QCOMPARE(b.lineColor, SealRed);
        QCOMPARE(b.fillColor, ColorTransparent);
        ++i;
    }
    i = 0;
    for (const SealText& x : t.texts) {
        // Unlisted texts must have empty content, zero area, size and layout, spacing 5, offsets 0
        // and the seal red.
        const Text e = i < texts.size() ? texts.begin()[i] : Text{u"", 0, 0, 0, 0, 5, 0, 0, SealRed};
        // The message gives the 1-based number of the text, so "text 1" means texts[0].
        QVERIFY2(FieldText(x.content) == e.content, qPrintable(QStringLiteral("text %1").arg(i + 1)));
        QCOMPARE(x.areaWidth, e.areaW);
        QCOMPARE(x.areaHeight, e.areaH);
        QCOMPARE(x.size, e.size);
        QCOMPARE(x.layout, e.layout);
        QCOMPARE(x.spacing, e.spacing);
        QCOMPARE(x.offsetX, e.offX);
        QCOMPARE(x.offsetY, e.offY);
        QCOMPARE(x.color, e.color);
        // Listed and unused texts alike must carry this face name.
        QVERIFY(FieldText(x.font.faceName) == u"图章专用字体");
        QCOMPARE(x.font.bold, 1);
        QCOMPARE(x.font.italic, 0);
        QCOMPARE(x.font.underline, 0);
        ++i;
    }
    i = 0;
    for (const SealShape& s : t.shapes) {
        // Unlisted shapes must be type 0 with zero size and a line width of 1.
        const Shape e = i < shapes.size() ? shapes.begin()[i] : Shape{0, 0, 0, 1, 0};
        QCOMPARE(s.type, e.type);
        QCOMPARE(s.width, e.w);
        QCOMPARE(s.height, e.h);
        QCOMPARE(s.lineWidth, e.line);
        QCOMPARE(s.roundness, e.roundness);
        QCOMPARE(s.color, SealRed);
        QCOMPARE(s.offsetX, 0);
        QCOMPARE(s.offsetY, 0);
        QVERIFY(FieldText(s.imagePath).empty());
        ++i;
    }
}

// Used by the templates with no clip: every clip value is zero.
const int NoClip[5] = {0, 0, 0, 0, 0};
// The band clip shared by 324 and 325: it starts 120 from the top and is 300 wide, 60 high, with
// no corner.
const int Band[5] = {0, 120, 300, 60, 0};

} // namespace

class TestBuiltinTemplates : public QObject {
    Q_OBJECT

private slots:
    void template323()
    {
        // The result is tested as a boolean and then dereferenced, and it is empty for identifiers
        // that are not built-ins (see unknownIdentifiers).
        const auto t = LoadBuiltinTemplate(323);
        QVERIFY(t);
        // 323 has two rings, 256 and 248, with lines of 3 and 2, two texts with layouts 1 and 2,
        // and one shape of type 2.
        Check(*t, 300, 300, NoClip, {{1, 256, 3, 0}, {1, 248, 2, 0}},
              {{u"岚舟科技发展有限公司", 180, 180, 35, 1, 5, 0, 0, SealRed},
               {u"林子墨专用章", 180, 180, 30, 2, 5, 0, 0, SealRed}},
              {{2, 100, 100, 1, 0}});
    }

    void template323DiffersFromDefaultsOnlyWhereItShould()
    {
        // Starts from the defaults and then zeroes exactly what 323 leaves unused. memcmp covers
        // sizeof bytes, padding included, so any other change to 323 or to the defaults makes this
        // fail.
        SealTemplate expected;
        FillDefaultTemplate(expected);
        // Stamping is needed so the header bytes match the loaded template, which has a valid
        // header.
        StampTemplateHeader(expected);
        // Only the third and fourth texts lose their area, size and layout. Their content and the
        // other fields must already equal the defaults.
        for (int i : {2, 3}) {
            expected.texts[i].areaWidth = expected.texts[i].areaHeight = 0;
            expected.texts[i].size = 0;
            expected.texts[i].layout = 0;
        }
        // Shapes 1 to 4 lose their size, while shape 0 keeps the default size.
        for (int i = 1; i < 5; ++i)
            expected.shapes[i].width = expected.shapes[i].height = 0;
        const auto t = LoadBuiltinTemplate(323);
        QVERIFY(t);
        QVERIFY(std::memcmp(&*t, &expected, sizeof expected) == 0);
    }

    void bandTemplates_data()
    {
        // The two band rows differ only in the band text's colour and in the inner shape's type,
        // line and roundness. Everything else is shared.
        QTest::addColumn<int>("id");
        QTest::addColumn<uint>("bandTextColor");
        QTest::addColumn<int>("innerType");
        QTest::addColumn<int>("innerLine");
        QTest::addColumn<int>("innerRoundness");
        QTest::newRow("324: white on a red bar") << 324 << 0x00FFFFFFu << 4 << 3 << 3;
        QTest::newRow("325: red inside two outlines") << 325 << 0x000000C8u << 5 << 1 << 0;
    }

    void bandTemplates()
    {
        QFETCH(int, id);
        QFETCH(uint, bandTextColor);
        QFETCH(int, innerType);
        QFETCH(int, innerLine);
        QFETCH(int, innerRoundness);
        const auto t = LoadBuiltinTemplate(id);
        QVERIFY(t);
        // The address is used as the second text's content, so it must be non-empty and shorter
        // than 20 code units.
        const std::u16string_view web(MakerWebAddressCaps);
        QVERIFY(!web.empty() && web.size() < 20);
        // Four rings and three texts. The first text is the band line with layout 3 at offset 125.
        // The outer shape is 290 by 60, the same height as the Band clip.
        Check(*t, 300, 300, Band, {{1, 256, 3, 0}, {1, 248, 2, 0}, {1, 144, 2, 0}, {1, 130, 3, 0}},
              {{u"岚舟网络出品", 180, 60, 40, 3, 5, 0, 125, bandTextColor},
               {MakerWebAddressCaps, 200, 200, 28, 2, 3, 0, 0, SealRed},
               {u"精品软件系列", 180, 180, 38, 1, 5, 0, 0, SealRed}},
              {{5, 290, 60, 3, 3}, {innerType, 280, 50, innerLine, innerRoundness}});
    }

    void template326()
    {
        const auto t = LoadBuiltinTemplate(326);
        QVERIFY(t);
        // 326 is drawn on a 200 canvas with rings of 190 and 180.
        Check(*t, 200, 200, NoClip, {{1, 190, 3, 0}, {1, 180, 2, 0}},
              {{u"砚溪码社群", 120, 120, 35, 1, 5, 0, 0, SealRed},
               {u"签到专章用", 180, 40, 26, 3, 3, 0, 135, SealRed}},
              {{3, 70, 70, 2, 0}, {2, 50, 50, 1, 0}});
    }

    void template330()
    {
        const auto t = LoadBuiltinTemplate(330);
        QVERIFY(t);
        // The two texts stack: the first starts at 20 with an area 90 high, so it ends at 110,
        // where the second starts.
        Check(*t, 200, 200, NoClip, {{2, 190, 5, 3}, {2, 176, 3, 1}},
              {{u"墨林", 180, 90, 80, 3, 10, 0, 20, SealRed}, {u"印子", 180, 90, 80, 3, 10, 0, 110, SealRed}},
              {{0, 100, 100, 1, 0}});
    }

    void unknownIdentifiers()
    {
        // Identifiers just outside each known group: 322 and 327 around 323 to 326, 331 after 330,
        // 400 and 406 around 401 to 405. Small numbers such as 1 and 5 are refused because this
        // call takes identifiers, not positions.
        for (int id : {0, 1, 5, 322, 327, 331, -323, 400, 406})
            QVERIFY(!LoadBuiltinTemplate(id));
        QVERIFY(BuiltinTemplateName(0).isEmpty());
        QVERIFY(BuiltinTemplateName(406).isEmpty());
    }

    // The first five stay plain records with the names the pane gives them.
    void firstFiveKeepNothingBeyondTheRecord()
    {
        for (int position = 0; position < BuiltinPositionCount; ++position) {
            const int id = BuiltinTemplateIds[std::size_t(position)];
            // An empty extension means the design holds nothing beyond the plain record.
            const auto design = LoadBuiltinDesign(id);
            QVERIFY(design);
            QVERIFY(design->extension.isEmpty());
            // The name is a fixed prefix followed by the 1-based position, so position 0 ends in
            // 1.
            QCOMPARE(BuiltinTemplateName(id), QStringLiteral("模版%1").arg(position + 1));
        }
    }

    void standardKinds_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSize>("millimetres");
        QTest::addColumn<int>("ringType");
        QTest::addColumn<bool>("oval");
        QTest::addColumn<int>("star");
        // Columns: the canvas in pixels, the physical size in millimetres, the outer ring's type,
        // whether it is oval, and the first shape's type.
        QTest::newRow("official") << 401 << "公章" << QSize(300, 300) << QSize(42, 42) << 1 << false << 2;
        QTest::newRow("contract") << 402 << "合同专用章" << QSize(300, 300) << QSize(42, 42) << 1 << false << 2;
        QTest::newRow("finance") << 403 << "财务专用章" << QSize(300, 300) << QSize(38, 38) << 1 << false << 2;
        QTest::newRow("invoice") << 404 << "发票专用章" << QSize(400, 300) << QSize(40, 30) << 1 << true << 0;
        QTest::newRow("personal") << 405 << "法人章" << QSize(200, 200) << QSize(20, 20) << 2 << false << 0;
    }

    // Each kind at its physical size, its outer ring filling the canvas
    // (the stroke inside it), with a valid header. A curved ring keeps a
    // pixel of margin, so that its smoothed edge is never cut by the
    // canvas, and has an even size, so that it is centred on whole pixels.
    void standardKinds()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QSize, pixels);
        QFETCH(QSize, millimetres);
        QFETCH(int, ringType);
        QFETCH(bool, oval);
        QFETCH(int, star);
        const auto design = LoadBuiltinDesign(id);
        QVERIFY(design);
        const SealTemplate& t = design->record;
        QVERIFY(HasValidTemplateHeader(t));
        QCOMPARE(BuiltinTemplateName(id), name);
        QCOMPARE(QSize(t.width, t.height), pixels);
        // The extension stores micrometres, so 42 mm must read 42000.
        QCOMPARE(design->extension.physicalWidthUm, millimetres.width() * 1000);
        QCOMPARE(design->extension.physicalHeightUm, millimetres.height() * 1000);
        const SealBorder& ring = t.borders[0];
        QCOMPARE(ring.type, ringType);
        if (ringType == 1) {
            // Both axes are checked the same way, the ring's width against the canvas width and
            // its height against the canvas height.
            for (const auto& [size, canvas] : {std::pair(ring.width, t.width), std::pair(ring.height, t.height)}) {
                // Size plus line plus 2 must fit the canvas, while size plus line plus 4 must not.
                // For a line of 3 on 300 pixels this allows 294 or 295, and the evenness checks
                // below leave only 294.
                QVERIFY2(size + ring.lineWidth + 2 <= canvas && size + ring.lineWidth + 4 > canvas,
                         qPrintable(QStringLiteral("ring %1 of line %2 on %3").arg(size).arg(ring.lineWidth).arg(canvas)));
                QCOMPARE(size % 2, 0);
                QCOMPARE((canvas - size) % 2, 0);
            }
        } else {
            // A ring that is not type 1 fills the canvas exactly, with its size plus its line
            // equal to the canvas.
            QCOMPARE(ring.width + ring.lineWidth, t.width);
            QCOMPARE(ring.height + ring.lineWidth, t.height);
        }
        // The first border and the first text carry the ellipse mark exactly when the kind is
        // oval.
        QCOMPARE(design->extension.ellipseBorders[0] == 1, oval);
        QCOMPARE(design->extension.ellipseTexts[0] == 1, oval);
        QCOMPARE(t.shapes[0].type, star);
        QVERIFY(!FieldText(t.texts[0].content).empty());
        // Nothing else is left over from the defaults.
        for (int i = 1; i < 5; ++i)
            QCOMPARE(t.borders[i].width, 0);
    }

    // The invoice seal: the name along the top of the oval, the taxpayer
    // number across the middle, the kind below it.
    void invoiceSealLines()
    {
        const auto design = LoadBuiltinDesign(404);
        QVERIFY(design);
        const SealTemplate& t = design->record;
        // The first text follows the oval (layout 1), and the second is a straight line (layout
        // 3).
        QCOMPARE(t.texts[0].layout, 1);
        QCOMPARE(t.texts[1].layout, 3);
        QCOMPARE(FieldText(t.texts[1].content).size(), std::size_t(18));
        // The middle line is centred vertically: its offset plus half its area height equals half
        // the canvas, which is 150 on a canvas 300 high.
        QCOMPARE(t.texts[1].offsetY + t.texts[1].areaHeight / 2, t.height / 2);
        QVERIFY(FieldText(t.texts[2].content) == u"发票专用章");
        // The kind's line must start below the middle line's bottom edge, allowing up to 4 pixels
        // of overlap.
        QVERIFY(t.texts[2].offsetY > t.texts[1].offsetY + t.texts[1].areaHeight - 4);
    }
};

// No application object is created, since these tests only load records.
QTEST_APPLESS_MAIN(TestBuiltinTemplates)
#include "test_builtin_templates.moc"
