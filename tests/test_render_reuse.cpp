// What a batch run keeps from one row to the next never shows in a row's
// picture: a renderer drawing designs in turn (keeping the seal drawn up to
// the first changed text) gives each design the pixels a fresh renderer
// gives, and the PNG band encoder (reusing the last picture's compressed
// bands) writes files that read back as each picture, whatever came before.

#include "FieldText.h"
#include "PictureExport.h"
#include "PngBands.h"
#include "RenderFixtures.h"
#include "SealDesign.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

using namespace vermilion;
using namespace vermilion::test;

namespace {

using Edit = std::function<void(SealDesign&)>;

// Designs in turn, each the default seal with its own edits.
struct Rows {
    std::vector<Edit> edits;
};

// Copies a QString into a fixed-size UTF-16 field of the design. The length comes from size(), so
// the text's UTF-16 units are read without a terminator.
template <std::size_t N>
void SetText(char16_t (&field)[N], const QString& text)
{
    SetFieldText(field, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

// Replaces the words of text number `text`, which defaults to the first text (index 0).
Edit Name(const QString& name, std::size_t text = 0)
{
    return [name, text](SealDesign& design) { SetText(design.record.texts[text].content, name); };
}

// Runs a and then b on the same design, so b wins wherever both set the same field.
Edit Both(Edit a, Edit b)
{
    return [a, b](SealDesign& design) {
        a(design);
        b(design);
    };
}

// Every design starts again from the default template with a default extension. Edits therefore
// never pile up from one row to the next; only the renderer's kept state could carry anything
// over.
SealDesign Apply(const Edit& edit)
{
    SealDesign design;
    FillDefaultTemplate(design.record);
    edit(design);
    return design;
}

// The reference, drawn by a renderer that has drawn nothing before. copy() makes a deep copy, so
// the image stays valid after the renderer is destroyed.
QImage Alone(const SealDesign& design)
{
    SealRenderer renderer([&design](SealTemplate& target) { target = design.record; });
    renderer.setExtensionSource([&design](SealExtension& target) { target = design.extension; });
    renderer.RenderSeal();
    return renderer.sealBitmap().copy();
}

} // namespace

// Lets Rows be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Rows)

class TestRenderReuse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Two pictures of one size and name pattern, told apart by colour.
        for (const auto& [name, colour] : {std::pair{"red.png", 0xFFE00000u}, std::pair{"blue.png", 0xFF0000E0u}}) {
            QImage picture(8, 8, QImage::Format_ARGB32);
            picture.fill(colour);
            QVERIFY(picture.save(m_dir.filePath(QString::fromLatin1(name))));
        }
    }

    void rowsDrawnInTurnEqualRowsDrawnAlone_data()
    {
        QTest::addColumn<Rows>("rows");
        // Leaves the default seal untouched. A row can use it to return to the default after
        // edited rows.
        const Edit same = [](SealDesign&) {};
        // Captures the path by value, because each returned edit runs long after this data
        // function has returned.
        const auto picture = [this](const char* name) -> Edit {
            const QString path = m_dir.filePath(QString::fromLatin1(name));
            return [path](SealDesign& design) {
                // Overwrites shape 1 with an image shape. Its file path is then set separately.
                design.record.shapes[1] = Shape(ShapeImage, 60, 60, 1, 0, 40);
                SetText(design.record.shapes[1].imagePath, path);
            };
        };
        // The first row is repeated last, but not next to itself. Lengths differ from three
        // characters down to one, so what was kept from the previous row must not leak into a
        // shorter or longer text.
        QTest::newRow("the first text's words") << Rows{{Name(QStringLiteral("甲公司")), Name(QStringLiteral("乙有限公司")),
                                                         Name(QStringLiteral("丙")), Name(QStringLiteral("乙有限公司"))}};
        // The first rows change only text 1, then text 0 changes, then text 1 again. This makes
        // the first changed text move back and forth between rows.
        QTest::newRow("a later text, then the first")
            << Rows{{Name(QStringLiteral("甲"), 1), Name(QStringLiteral("乙"), 1), Name(QStringLiteral("丙公司")),
                     Name(QStringLiteral("丁"), 1)}};
        // "same" at both ends: the last row returns to the default right after a size change, so
        // any kept colour or size must be dropped.
        QTest::newRow("a text's colour and size")
            << Rows{{same, [](SealDesign& d) { d.record.texts[0].color = 0x00FF0000u; },
                     [](SealDesign& d) { d.record.texts[0].size = 20; }, same}};
        QTest::newRow("a horizontal text")
            << Rows{{[](SealDesign& d) { d.record.texts[2].layout = LayoutHorizontal; },
                     Both([](SealDesign& d) { d.record.texts[2].layout = LayoutHorizontal; }, Name(QStringLiteral("编号一"), 2)),
                     Both([](SealDesign& d) { d.record.texts[2].layout = LayoutHorizontal; }, Name(QStringLiteral("编号二二"), 2))}};
        QTest::newRow("a border besides a text")
            << Rows{{Name(QStringLiteral("甲公司")), Both(Name(QStringLiteral("乙公司")), [](SealDesign& d) { d.record.borders[0].lineColor = 0x00C80000u; }),
                     Name(QStringLiteral("丙公司")), Both(Name(QStringLiteral("丁公司")), [](SealDesign& d) { d.record.borders[0].lineWidth = 6; })}};
        QTest::newRow("the background and a shape")
            << Rows{{Name(QStringLiteral("甲公司")), Both(Name(QStringLiteral("乙公司")), [](SealDesign& d) { d.record.backgroundColor = 0x00F0F0F0u; }),
                     Both(Name(QStringLiteral("丙公司")), [](SealDesign& d) { d.record.shapes[0].color = 0x00008000u; })}};
        // Each step pairs a text change with an extension field, which the record source does not
        // carry. Reuse must therefore notice changes that come only through the extension.
        QTest::newRow("what the record does not hold")
            << Rows{{Name(QStringLiteral("甲公司")), Both(Name(QStringLiteral("乙公司")), [](SealDesign& d) { d.extension.ellipseTexts[0] = 1; }),
                     Both(Name(QStringLiteral("丙公司")), [](SealDesign& d) { d.extension.microText = u"甲乙丙丁"; }),
                     Both(Name(QStringLiteral("丁公司")), [](SealDesign& d) { d.extension.patternOn = 1; }),
                     Name(QStringLiteral("戊公司"))}};
        // The line pattern and the micro-text under the texts take their ink
        // from the first text with words when the ring has no line, and the
        // micro-text its face from the first text.
        const Edit patternInTextInk = [](SealDesign& d) {
            d.extension.patternOn = 1;
            d.record.borders[0].lineColor = ColorTransparent;
        };
        const Edit microText = [](SealDesign& d) { d.extension.microText = u"甲乙丙丁戊己庚辛"; };
        QTest::newRow("the line pattern in the texts' ink")
            << Rows{{Both(patternInTextInk, Name(QStringLiteral("甲公司"))),
                     Both(patternInTextInk, [](SealDesign& d) { d.record.texts[0].color = 0x00C00000u; }),
                     Both(patternInTextInk, [](SealDesign& d) { d.record.texts[0].content[0] = u'\0'; d.record.texts[1].color = 0x00008000u; })}};
        QTest::newRow("the micro-text in the first text's face")
            << Rows{{Both(microText, Name(QStringLiteral("甲公司"))),
                     Both(microText, [](SealDesign& d) { d.record.texts[0].font.bold = 1; }),
                     Both(microText, [](SealDesign& d) { SetText(d.record.texts[0].font.faceName, QStringLiteral("Serif")); })}};
        QTest::newRow("the aged look")
            << Rows{{Name(QStringLiteral("甲公司")), Both(Name(QStringLiteral("乙公司")), [](SealDesign& d) { d.extension.agedLook = 1; }),
                     Both(Name(QStringLiteral("丙公司")), [](SealDesign& d) { d.extension.agedLook = 1; d.extension.agedSeed = 7; }),
                     Name(QStringLiteral("丁公司"))}};
        // A change of size in the middle of the row, then back to the default size with only a
        // text change.
        QTest::newRow("the size")
            << Rows{{Name(QStringLiteral("甲公司")), Name(QStringLiteral("乙公司")),
                     Both(Name(QStringLiteral("丙公司")), [](SealDesign& d) { d.record.width = d.record.height = 240; }),
                     Name(QStringLiteral("丁公司"))}};
        // The same file twice in a row, then a different file of the same size, then the first
        // file again.
        QTest::newRow("a picture shape's file")
            << Rows{{Both(Name(QStringLiteral("甲公司")), picture("red.png")), Both(Name(QStringLiteral("乙公司")), picture("red.png")),
                     Both(Name(QStringLiteral("丙公司")), picture("blue.png")), Both(Name(QStringLiteral("丁公司")), picture("red.png"))}};
    }

    // Pixel for pixel, each row as a fresh renderer draws it alone.
    void rowsDrawnInTurnEqualRowsDrawnAlone()
    {
        QFETCH(Rows, rows);
        SealDesign current;
        // Both sources read `current` by reference at each RenderSeal. Assigning `current` before
        // the call is therefore what selects the row's design.
        SealRenderer renderer([&current](SealTemplate& target) { target = current.record; });
        renderer.setExtensionSource([&current](SealExtension& target) { target = current.extension; });
        // Twice through the rows: the second time every row follows another.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < rows.edits.size(); ++i) {
                current = Apply(rows.edits[i]);
                renderer.RenderSeal();
                QVERIFY(renderer.hasSealBitmap());
                // Alone draws the same `current` on a renderer of its own, so the only difference
                // tested is the state kept by `renderer`.
                QVERIFY2(renderer.sealBitmap() == Alone(current), qPrintable(QStringLiteral("row %1").arg(i)));
            }
        }
    }

    void pngBandsReadBackAsEachPicture_data()
    {
        QTest::addColumn<QList<QImage>>("pictures");
        std::vector<QImage> seals;
        for (const QString& name : {QStringLiteral("甲公司"), QStringLiteral("乙有限公司"), QStringLiteral("丙")})
            seals.push_back(Alone(Apply(Name(name))));
        // A copy, so seals[0] keeps its pixel for the rows that use it unchanged.
        QImage dotted = seals[0].copy();
        dotted.setPixel(299, 299, 0x80102030u); // the last band's last pixel only
        QImage atDensity = seals[1].copy();
        // X and Y densities differ, so each axis is checked on its own.
        atDensity.setDotsPerMeterX(11811);
        atDensity.setDotsPerMeterY(5906);
        // seals[1] appears twice in a row at the end: a picture identical to the previous one.
        QTest::newRow("rows of one template") << QList<QImage>{seals[0], seals[1], seals[2], seals[1], seals[1]};
        QTest::newRow("one pixel in one band") << QList<QImage>{seals[0], dotted, seals[0]};
        QTest::newRow("a density") << QList<QImage>{seals[0], atDensity};
        // Alternates pictures with alpha and opaque ones, so bands kept from one format must not
        // be reused for the other.
        QTest::newRow("opaque (RGB)") << QList<QImage>{seals[0], FlattenOnWhite(seals[0]), FlattenOnWhite(seals[1]), seals[1]};
        // A single row, 17 rows, and a width of 297 instead of 300. Each picture's size differs
        // from the one before, then the row returns to full size.
        QTest::newRow("other sizes: one row, rows short of a band")
            << QList<QImage>{seals[0], seals[0].copy(0, 100, 300, 1), seals[0].copy(0, 0, 300, 17),
                             seals[1].copy(0, 0, 300, 17), seals[0].copy(3, 0, 297, 300), seals[0]};
    }

    // Valid files (checksums, stream) of the same pixels and density.
    void pngBandsReadBackAsEachPicture()
    {
        QFETCH(QList<QImage>, pictures);
        // One encoder serves the whole row. Each encode may reuse bands from the previous picture,
        // which is the behaviour under test.
        PngBandEncoder encoder;
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const QImage& picture = pictures[i];
            // Every picture in these rows must be accepted by the encoder.
            QVERIFY(PngBandEncoder::Takes(picture));
            QByteArray png;
            QVERIFY(encoder.encode(picture, png));
            QImage read;
            QVERIFY2(read.loadFromData(png, "PNG"), qPrintable(QStringLiteral("picture %1").arg(i)));
            QCOMPARE(read.size(), picture.size());
            // The decoder may return another pixel format. Converting to the source's format makes
            // the comparison about pixels only.
            QVERIFY2(read.convertToFormat(picture.format()) == picture, qPrintable(QStringLiteral("picture %1").arg(i)));
            // Density is checked only when the picture sets one (greater than 0). Otherwise the
            // read value is compared with itself, which always passes.
            QCOMPARE(read.dotsPerMeterX(), picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : read.dotsPerMeterX());
            QCOMPARE(read.dotsPerMeterY(), picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : read.dotsPerMeterY());
        }
    }

private:
    // Holds red.png and blue.png from initTestCase. The directory lives as long as the test
    // object, so picture edits made in the data function still find the files when the rows run.
    QTemporaryDir m_dir;
};

// Creates the application object the renderer and image loading run under, then runs the slots.
QTEST_MAIN(TestRenderReuse)
#include "test_render_reuse.moc"
