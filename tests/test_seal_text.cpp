// Seal texts with real fonts: font resolution, the seal font, skips, colours,
// the horizontal band, long texts and hostile values.

#include "BuiltinTemplates.h"
#include "FieldText.h"
#include "GlyphOutlineCache.h"
#include "RenderFixtures.h"
#include "SealFontLoader.h"
#include "SealFontResolver.h"
#include "TextMeasure.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QTest>

#include <climits>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// The text uses the seal font face, bold, in SealRed, with spacing 5. Every field not set here is
// zero through value-initialisation, and the area is square, area by area.
SealText MakeText(std::u16string_view content, int layout, int size = 30, int area = 180)
{
    SealText x{};
    SetFieldText(x.content, content);
    SetFieldText(x.font.faceName, SealFontFaceName);
    x.font.bold = 1;
    x.areaWidth = x.areaHeight = area;
    x.size = size;
    x.layout = layout;
    x.color = SealRed;
    x.spacing = 5;
    return x;
}

// A pixel counts as painted when its alpha is above 0. A null rect means the whole image; the
// loops include the rect's bottom and right edges.
int PaintedPixels(const QImage& image, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    int painted = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    return painted;
}

// Largest difference of any channel between two pictures of one size.
int MaxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Both pictures must be the same size, because b is read at a's coordinates.
            worst = std::max({worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                              qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

} // namespace

// These tests need installed fonts and painting, so the file ends with QTEST_MAIN, which creates
// the application object that QFontDatabase needs.
class TestSealText : public QObject {
    Q_OBJECT

private slots:
    void sealFontIsEmbedded()
    {
        // Asking twice returns the same family but loads the font only once.
        const QString family = LoadSealFontFamily();
        QCOMPARE(family, QStringLiteral("Vermilion Seal Serif"));
        QCOMPARE(LoadSealFontFamily(), family);
        QCOMPARE(SealFontLoadCount(), 1);
        // Its own family name is not an installed face that a text can name.
        QVERIFY(!IsInstalledFontFamily(family));
    }

    void createTextFont_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("bold");
        QTest::addColumn<int>("italic");
        QTest::addColumn<int>("underline");
        QTest::addColumn<bool>("sealFont");
        // Any non-zero value turns a style on (7 and -1 both count). A trailing space, an unknown
        // name, or the seal font's own family name all fail to select the seal font.
        QTest::newRow("seal font, bold") << "图章专用字体" << 1 << 0 << 0 << true;
        QTest::newRow("italic") << "图章专用字体" << 0 << 1 << 0 << true;
        QTest::newRow("underline") << "图章专用字体" << 0 << 0 << 1 << true;
        QTest::newRow("all three, any non-zero") << "图章专用字体" << 7 << -1 << 1 << true;
        QTest::newRow("trailing space") << "图章专用字体 " << 1 << 0 << 0 << false;
        QTest::newRow("not installed") << "No Such Face 42" << 0 << 0 << 0 << false;
        QTest::newRow("the seal font's own family") << "Vermilion Seal Serif" << 0 << 0 << 0 << false;
    }

    void createTextFont()
    {
        QFETCH(QString, face);
        QFETCH(int, bold);
        QFETCH(int, italic);
        QFETCH(int, underline);
        QFETCH(bool, sealFont);
        SealFont f{};
        SetFieldText(f.faceName, std::u16string_view(reinterpret_cast<const char16_t*>(face.utf16()), std::size_t(face.size())));
        f.bold = bold;
        f.italic = italic;
        f.underline = underline;
        SealFontState state;
        // The flag starts at the opposite of the expected answer, so the comparison proves
        // CreateTextFont wrote it.
        bool usesSealFont = !sealFont;
        const std::optional<QFont> font = CreateTextFont(f, 35, usesSealFont, state);
        QVERIFY(font);
        QCOMPARE(usesSealFont, sealFont);
        QCOMPARE(font->pixelSize(), 35);
        QCOMPARE(font->bold(), bold != 0);
        QCOMPARE(font->italic(), italic != 0);
        QCOMPARE(font->underline(), underline != 0);
        const QString used = QFontInfo(*font).family();
        if (sealFont) {
            QCOMPARE(used, QStringLiteral("Vermilion Seal Serif"));
            // Bold is the real Bold face, not a thickened Regular.
            QCOMPARE(QFontInfo(*font).styleName(), bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
        }
        else
            QVERIFY2(used != face && used != QStringLiteral("Vermilion Seal Serif"), qPrintable(used));
        // The seal font is every font's fallback.
        QVERIFY(font->families().contains(QStringLiteral("Vermilion Seal Serif")));
    }

    // A font without Chinese characters takes them from the seal font.
    void sealFontIsEveryFontsFallback()
    {
        if (!IsInstalledFontFamily(QStringLiteral("DejaVu Sans")))
            QSKIP("DejaVu Sans is not installed");
        SealFont f{};
        SetFieldText(f.faceName, u"DejaVu Sans");
        SealFontState state;
        bool seal = true;
        // The font is made only to be passed on; the seal flag is not checked here.
        const QFont latin = *CreateTextFont(f, 40, seal, state);
        QFont sealOnly = latin;
        sealOnly.setFamilies({QStringLiteral("Vermilion Seal Serif")});
        // '印' is missing from the Latin font, so its outline comes from the fallback, the seal
        // font. 'A' then shows the two fonts really differ.
        const QPainterPath fallback = CentredGlyphOutline(latin, u'印');
        QVERIFY(!fallback.isEmpty());
        // The same glyph (the line box around it comes from the first font).
        QCOMPARE(fallback.boundingRect().size(), CentredGlyphOutline(sealOnly, u'印').boundingRect().size());
        QVERIFY(CentredGlyphOutline(latin, u'A').boundingRect().size()
                != CentredGlyphOutline(sealOnly, u'A').boundingRect().size());
    }

    // A character outside the 16-bit range is one character: measured,
    // laid out and drawn once, from an installed font when the seal font
    // lacks it. U+1D400 (mathematical bold capital A) is in DejaVu, not in
    // the seal font. A lone surrogate half draws as the replacement character.
    void surrogatePairsAreOneCharacter_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("top arc") << int(LayoutTopArc);
        QTest::newRow("bottom arc") << int(LayoutBottomArc);
        QTest::newRow("horizontal") << int(LayoutHorizontal);
    }

    void surrogatePairsAreOneCharacter()
    {
        QFETCH(int, layout);
        if (QFontDatabase::families().filter(QStringLiteral("DejaVu")).isEmpty())
            QSKIP("no DejaVu font is installed");
        // The one character takes two UTF-16 units.
        const std::u16string pair = u"\U0001D400";
        QCOMPARE(pair.size(), std::size_t(2));
        auto picture = [layout](std::u16string_view content) {
            SealTemplate t = BlankSeal();
            t.texts[0] = MakeText(content, layout, 40);
            if (layout == LayoutHorizontal)
                t.texts[0].offsetY = 100;
            return Render(t);
        };

        SealFontState state;
        bool seal = false;
        // With MakeText's font (the seal font, bold), U+1D400 has to come from an installed font.
        const QFont font = *CreateTextFont(MakeText(u"", layout).font, 40, seal, state);
        std::vector<float> widths;
        // Three widths for four units means the pair was measured as one character. The gaps are
        // passed as 5 and kept out of the widths, so widths[1] > 5 shows a real glyph.
        MeasureCharWidths(QString::fromStdU16String(u"印" + pair + u"章"), font, widths, 5);
        QCOMPARE(widths.size(), std::size_t(3));
        QVERIFY(widths[1] > 5);

        const QImage drawn = picture(u"印" + pair + u"章");
        QVERIFY(PaintedPixels(drawn) > 0);
        // Neither two characters nor stand-ins for a missing glyph.
        for (std::u16string_view other : {std::u16string_view(u"印??章"), std::u16string_view(u"印?章"),
                                          std::u16string_view(u"印\uFFFD章"), std::u16string_view(u"印\uFFFD\uFFFD章")})
            QVERIFY2(MaxDifference(drawn, picture(other)) > 0, qPrintable(QString::fromStdU16String(std::u16string(other))));

        // Lone halves, first, in the middle and last.
        const char16_t high = 0xD835, low = 0xDC00;
        // A low half first, a high half in the middle and a high half last. Each must draw exactly
        // as U+FFFD in the same place and still measure as one character each, five in all.
        const std::u16string lone = std::u16string(1, low) + u"印" + std::u16string(1, high) + u"章" + std::u16string(1, high);
        QCOMPARE(MaxDifference(picture(lone), picture(u"\uFFFD印\uFFFD章\uFFFD")), 0);
        MeasureCharWidths(QString::fromStdU16String(lone), font, widths, 5);
        QCOMPARE(widths.size(), std::size_t(5));
    }

    void outlinesOfCharactersTheSealFontLacks()
    {
        if (QFontDatabase::families().filter(QStringLiteral("DejaVu")).isEmpty())
            QSKIP("no DejaVu font is installed");
        // The QFont is named before the font is loaded; it resolves its family only when the
        // outline is asked for.
        QFont sealOnly(QStringLiteral("Vermilion Seal Serif"));
        LoadSealFontFamily();
        sealOnly.setPixelSize(40);
        const QPainterPath bold = CentredGlyphOutline(sealOnly, U'\U0001D400');
        QVERIFY(!bold.isEmpty());
        QVERIFY(bold.boundingRect().size() != CentredGlyphOutline(sealOnly, U'\uFFFD').boundingRect().size());
        QVERIFY(bold.boundingRect().size() != CentredGlyphOutline(sealOnly, u'?').boundingRect().size());
    }

    void sealFontLoadedOncePerRenderer()
    {
        SealTemplate t;
        FillDefaultTemplate(t);
        // The loader copies t into the renderer's record on each render.
        SealRenderer renderer([&t](SealTemplate& target) { target = t; });
        renderer.RenderSeal();
        renderer.RenderSeal();
        // Two renders, but one load: the font stays loaded between them until
        // ReleaseRenderResources, which drops it along with the bitmap.
        QCOMPARE(renderer.textDrawing().sealFont().loadCount(), 1);
        QVERIFY(renderer.textDrawing().sealFont().loaded());
        renderer.ReleaseRenderResources();
        QVERIFY(!renderer.hasSealBitmap());
        QVERIFY(!renderer.textDrawing().sealFont().loaded());
    }

    // Without the seal font its texts are skipped, and nothing else is.
    void missingSealFontSkipsOnlyItsTexts()
    {
        SealTemplate t;
        FillDefaultTemplate(t);
        // This third text uses an installed face, placed in the band y 250 to 299, so it must
        // still be drawn when the seal font cannot be had.
        SetFieldText(t.texts[2].content, u"ABC");
        SetFieldText(t.texts[2].font.faceName, u"sans-serif");
        t.texts[2].offsetY = 250;
        SealRenderer renderer([&t](SealTemplate& target) { target = t; });
        // A loader that returns an empty family makes the seal font unavailable.
        renderer.textDrawing() = SealTextDrawing([] { return QString(); });
        renderer.RenderSeal();
        // The failed load is still counted once.
        QCOMPARE(renderer.textDrawing().sealFont().loadCount(), 1);
        // The expected picture is the same template with the two seal-font texts emptied.
        SealTemplate without = t;
        SetFieldText(without.texts[0].content, u"");
        SetFieldText(without.texts[1].content, u"");
        SealRenderer plain([&without](SealTemplate& target) { target = without; });
        plain.RenderSeal();
        QCOMPARE(renderer.sealBitmap(), plain.sealBitmap());
        QVERIFY(PaintedPixels(plain.sealBitmap(), QRect(0, 250, 300, 50)) > 0); // the other text is there
    }

    // The seal font's faces are asked for as the texts need them: the weight
    // of each text, each weight once, nothing more once the font is missing.
    void sealFontFacesFollowTheTexts_data()
    {
        // A text per letter, on separate rows at y 40, 120 and 200. `asked` is the sequence of
        // face requests in first-use order, over two renders.
        QTest::addColumn<QString>("weights"); // one text per letter: B bold, R regular
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("asked");
        QTest::newRow("all bold") << "BBB" << true << "B";
        QTest::newRow("all regular") << "RR" << true << "R";
        QTest::newRow("regular, then bold") << "RBR" << true << "RB";
        QTest::newRow("bold, then regular") << "BRB" << true << "BR";
        // After the bold face fails, the regular face is never asked for, and nothing is drawn.
        QTest::newRow("missing font") << "BR" << false << "B";
    }

    void sealFontFacesFollowTheTexts()
    {
        QFETCH(QString, weights);
        QFETCH(bool, available);
        QFETCH(QString, asked);
        SealTemplate t = BlankSeal();
        for (qsizetype i = 0; i < weights.size(); ++i) {
            t.texts[i] = MakeText(u"印章", LayoutHorizontal);
            t.texts[i].font.bold = weights[i] == QLatin1Char('B') ? 1 : 0;
            t.texts[i].offsetY = int(40 + 80 * i);
        }
        QString calls;
        SealRenderer renderer([&t](SealTemplate& target) { target = t; });
        // The loader records each face asked for, then loads the real face or reports it missing.
        renderer.textDrawing() = SealTextDrawing(SealFontState::FaceLoader([&](bool bold) {
            calls += bold ? QLatin1Char('B') : QLatin1Char('R');
            return available ? LoadSealFontFace(bold) : QString();
        }));
        renderer.RenderSeal();
        renderer.RenderSeal();
        QCOMPARE(calls, asked);
        QCOMPARE(renderer.textDrawing().sealFont().loadCount(), 1);
        // Each render must draw both faces from that single load, which the load count of 1
        // confirms.
        QCOMPARE(PaintedPixels(renderer.sealBitmap()) > 0, available);
    }

    void skips_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("fontsMade");
        // fontsMade counts fonts created. Each row but layout 4 is skipped before a font is made;
        // layout 4 gets its font yet still paints no pixel.
        QTest::newRow("layout 0") << 0 << "印" << 30 << 100 << 0;
        QTest::newRow("empty content") << 1 << "" << 30 << 100 << 0;
        QTest::newRow("size 0") << 3 << "印" << 0 << 100 << 0;
        QTest::newRow("area 0") << 1 << "印" << 30 << 0 << 0;
        QTest::newRow("size two billion") << 1 << "印" << 2000000000 << 100 << 0;
        QTest::newRow("layout 4 makes a font, draws nothing") << 4 << "印" << 30 << 100 << 1;
        QTest::newRow("layout -1") << -1 << "印" << 30 << 100 << 0;
    }

    void skips()
    {
        QFETCH(int, layout);
        QFETCH(QString, content);
        QFETCH(int, size);
        QFETCH(int, area);
        QFETCH(int, fontsMade);
        SealTemplate t = BlankSeal();
        t.texts[0] = MakeText(std::u16string_view(reinterpret_cast<const char16_t*>(content.utf16()), std::size_t(content.size())),
                              layout, size, area);
        SealRenderer renderer([&t](SealTemplate& target) { target = t; });
        renderer.RenderSeal();
        QCOMPARE(renderer.textDrawing().fontsMade(), fontsMade);
        QCOMPARE(PaintedPixels(renderer.sealBitmap()), 0);
    }

    void whiteTextIsWhite()
    {
        SealTemplate t = BlankSeal();
        // The background value 0 has zero alpha, so it paints no pixel of its own.
        t.backgroundColor = 0x00000000; // black
        t.texts[0] = MakeText(u"国", LayoutHorizontal, 80, 100);
        t.texts[0].color = 0xFFFFFFFFu;
        t.texts[0].offsetY = 100;
        const QImage image = Render(t);
        int white = 0;
        // Only exactly opaque white pixels in the 100 by 100 square around the text count; blended
        // edge pixels do not.
        for (int y = 100; y < 200; ++y)
            for (int x = 100; x < 200; ++x)
                white += image.pixel(x, y) == 0xFFFFFFFFu;
        QVERIFY(white > 200);
    }

    // The band from offsetY 200, 40 high: a 60-pixel character is cut to it
    // and centred on y = 220.
    void horizontalBandCutsTheCharacter()
    {
        SealTemplate t = BlankSeal();
        t.texts[0] = MakeText(u"国国", LayoutHorizontal, 60, 40);
        t.texts[0].offsetY = 200;
        const QImage image = Render(t);
        // Nothing is painted above row 200 or from row 240 down, which is the band from offsetY
        // 200 with height 40.
        QCOMPARE(PaintedPixels(image, QRect(0, 0, 300, 200)), 0);
        QCOMPARE(PaintedPixels(image, QRect(0, 240, 300, 60)), 0);
        QVERIFY(PaintedPixels(image, QRect(0, 200, 300, 40)) > 200);
        // Painted rows reach both edges of the band: the glyph was cut, not shrunk.
        QVERIFY(PaintedPixels(image, QRect(0, 200, 300, 1)) > 0);
        QVERIFY(PaintedPixels(image, QRect(0, 239, 300, 1)) > 0);
    }

    // Widths of every character of a long line, far past 32 characters.
    void longTextsMeasureEveryCharacter()
    {
        SealFontState state;
        bool seal = false;
        SealFont f{};
        SetFieldText(f.faceName, SealFontFaceName);
        const QFont font = *CreateTextFont(f, 20, seal, state);
        // 129 pairs plus "A" makes 259 characters, with spacing 2.
        const QString text = QStringLiteral("印章").repeated(129) + QStringLiteral("A");
        std::vector<float> widths;
        const float total = MeasureCharWidths(text, font, widths, 2);
        QCOMPARE(widths.size(), std::size_t(259));
        for (std::size_t i = 0; i + 1 < widths.size(); ++i)
            QVERIFY2(qAbs(widths[i] - widths[0]) < 0.01f, qPrintable(QString::number(i)));
        QVERIFY(widths[258] > 1 && widths[258] < widths[0]);
        // The total is the widths plus 258 gaps of 2. The spacing goes between characters only,
        // not after the last one.
        QVERIFY(qAbs(total - (258 * widths[0] + widths[258] + 258 * 2)) < 0.1f);
    }

    // Drawing texts straight onto the seal, through kept layers, or (arcs) on
    // a surface of their own gives the same picture.
    void drawingWaysAgree_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("default: two arcs") << 0;
        QTest::newRow("324: white horizontal text on a bar") << 324;
        QTest::newRow("330: two horizontal rows") << 330;
    }

    void drawingWaysAgree()
    {
        // Id 0 is the default template; the other ids are built-in templates loaded by number.
        QFETCH(int, id);
        SealTemplate t;
        if (id == 0)
            FillDefaultTemplate(t);
        else
            t = *LoadBuiltinTemplate(id);
        t.texts[0].offsetX = 13;
        // Moving a text past the edge checks that all three ways clip it alike.
        t.texts[1].offsetY = -170; // reaches over the surface's (or the seal's) edge
        SealRenderer plain([&t](SealTemplate& target) { target = t; });
        // One renderer sends arcs through their own surface and keeps no layers, one draws
        // straight, and one keeps layers. Any two may differ by at most 2 per channel.
        plain.textDrawing().setArcMode(SealTextDrawing::ArcMode::ViaSurface);
        plain.textDrawing().setKeepTextLayers(false);
        plain.RenderSeal();
        SealRenderer direct([&t](SealTemplate& target) { target = t; });
        direct.textDrawing().setKeepTextLayers(false);
        direct.RenderSeal();
        SealRenderer kept([&t](SealTemplate& target) { target = t; });
        kept.RenderSeal();
        // The lambdas capture t by reference, so changing t changes what every renderer reads on
        // its next render.
        kept.RenderSeal(); // the second render comes from the kept layers
        QVERIFY(MaxDifference(plain.sealBitmap(), direct.sealBitmap()) <= 2);
        QVERIFY2(MaxDifference(plain.sealBitmap(), kept.sealBitmap()) <= 2, qPrintable(QString::number(MaxDifference(plain.sealBitmap(), kept.sealBitmap()))));
        // A changed text is drawn anew, not taken from the kept layer.
        t.texts[0].color = 0x00FF0000;
        kept.RenderSeal();
        direct.RenderSeal();
        QVERIFY(MaxDifference(direct.sealBitmap(), kept.sealBitmap()) <= 2);
    }

    void hostileTexts()
    {
        // Each value goes into a different field of a different text, for each of the three
        // layouts. The picture must keep its 120 by 100 size.
        const int values[] = {INT_MIN, -2000000000, -1, 1, 7, 2000000000, INT_MAX};
        for (int layout = 1; layout <= 3; ++layout) {
            for (int v : values) {
                SealTemplate t = BlankSeal(120, 100);
                for (int i = 0; i < 4; ++i)
                    t.texts[i] = MakeText(u"岚舟科技", layout, 30, 100);
                t.texts[0].size = v;
                t.texts[1].areaWidth = t.texts[1].areaHeight = v;
                t.texts[2].spacing = v;
                t.texts[3].offsetX = v;
                t.texts[3].offsetY = v;
                QCOMPARE(Render(t).size(), QSize(120, 100));
            }
            // 259 characters on a small circle, and a content with no terminator.
            SealTemplate t = BlankSeal(60, 60);
            // Text 0 has 259 characters in an area of 3. Text 1's content is filled to the end, so
            // FieldText reads the whole array.
            t.texts[0] = MakeText(std::u16string(259, u'印'), layout, 40, 3);
            t.texts[1] = MakeText(u"", layout, 20, 50);
            std::fill(std::begin(t.texts[1].content), std::end(t.texts[1].content), u'章');
            QCOMPARE(Render(t).size(), QSize(60, 60));
        }
    }
};

// A full application object is created, because the font database and painting need one.
QTEST_MAIN(TestSealText)
#include "test_seal_text.moc"
