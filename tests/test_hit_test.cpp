// Picking items of a design: which text or shape lies under a point, and
// where each item lies, from the geometry the renderer draws with.

#include "DesignChangeText.h"
#include "FieldText.h"
#include "PictureShape.h"
#include "RenderFixtures.h"
#include "SealHitTest.h"
#include "SealItem.h"
#include "SealFontResolver.h"
#include "SealTextDrawing.h"
#include "SlowPicture.h"

#include <QPainterPathStroker>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cstring>

using namespace vermilion;
using namespace vermilion::test;

// These types must be registered as metatypes before QTest data columns can hold them.
Q_DECLARE_METATYPE(vermilion::SealItemRef)
Q_DECLARE_METATYPE(vermilion::SealTemplate)
Q_DECLARE_METATYPE(vermilion::SealExtension)

namespace {

// Each call returns a fresh filled template, so a test can change its copy freely.
SealTemplate DefaultSeal()
{
    SealTemplate record;
    FillDefaultTemplate(record);
    return record;
}

// Starts from the default template's third text, so the font and layout come from there. Only the
// content, size, area height and offsets are set.
SealText Horizontal(const char16_t* content, int offsetX, int offsetY, int size = 30)
{
    SealText text = DefaultSeal().texts[2];
    SetFieldText(text.content, content);
    text.size = size;
    text.areaHeight = 40;
    text.offsetX = offsetX;
    text.offsetY = offsetY;
    return text;
}

// A picture file of 20 x 20 red pixels.
QString PictureFile(const QTemporaryDir& dir)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("dot.png"));
    // The picture is saved as a PNG, going by the file's suffix; the result of save() is not
    // checked here.
    image.save(path);
    return path;
}

void SetPicture(SealShape& shape, const QString& path)
{
    // QString holds UTF-16 units, so utf16() with size() gives the same text as a char16_t view of
    // path.size() units.
    SetFieldText(shape.imagePath, std::u16string_view(reinterpret_cast<const char16_t*>(path.utf16()),
                                                      std::size_t(path.size())));
}

} // namespace

// Each `_data` slot supplies the rows for the slot of the same name.
class TestHitTest : public QObject {
    Q_OBJECT
private slots:
    void pointsOfTheDefaultSeal_data();
    void pointsOfTheDefaultSeal();
    void topmostItemWins_data();
    void topmostItemWins();
    void areaCoversWhatIsDrawn_data();
    void areaCoversWhatIsDrawn();
    void movingAnItemMovesItsArea();
    void itemMoves();
    void farOffValues();
    void pickingWithoutWaitTakesPictureAsLastRead();
};

void TestHitTest::pointsOfTheDefaultSeal_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<SealItemRef>("expected");
    // The top text runs along a circle of 180 around the centre, the
    // bottom text likewise; the star of 100 sits in the middle.
    QTest::newRow("top arc, at its middle") << QPointF(150, 60) << SealItemRef::text(0);
    QTest::newRow("top arc, towards its start") << QPointF(150 - 80, 110) << SealItemRef::text(0);
    QTest::newRow("bottom arc") << QPointF(150, 240) << SealItemRef::text(1);
    QTest::newRow("centre star") << QPointF(150, 150) << SealItemRef::shape(0);
    QTest::newRow("star's upper point") << QPointF(150, 103) << SealItemRef::shape(0);
    QTest::newRow("between star's points") << QPointF(150 - 30, 150 - 30) << SealItemRef{};
    QTest::newRow("empty corner") << QPointF(5, 5) << SealItemRef{};
    // The outer ring is drawn but is not an item, so a point on it picks nothing.
    QTest::newRow("on the outer ring: borders are not items") << QPointF(150, 23) << SealItemRef{};
    QTest::newRow("off the seal") << QPointF(-3, 150) << SealItemRef{};
    QTest::newRow("below the seal") << QPointF(150, 300) << SealItemRef{};
}

void TestHitTest::pointsOfTheDefaultSeal()
{
    QFETCH(QPointF, point);
    QFETCH(SealItemRef, expected);
    SealTextDrawing text;
    const SealItemRef hit = HitTestSeal(text, DefaultSeal(), SealExtension{}, point);
    // The names are compared first so that a failure prints readable names. The second check then
    // catches refs that differ while having the same name.
    QCOMPARE(SealItemName(hit), SealItemName(expected));
    QVERIFY(hit == expected);
}

void TestHitTest::topmostItemWins_data()
{
    QTest::addColumn<SealTemplate>("record");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<SealItemRef>("expected");

    const QPointF centre(150, 150);
    SealTemplate seal = DefaultSeal();
    // Text 2 is set horizontally over the star at the centre. The next row keeps it and adds text
    // 3 in the same place, so the later index must win.
    seal.texts[2] = Horizontal(u"中心", 0, 130);
    QTest::newRow("text over the star") << seal << centre << SealItemRef::text(2);
    seal.texts[3] = Horizontal(u"重叠", 0, 130);
    QTest::newRow("later text over earlier text") << seal << centre << SealItemRef::text(3);

    seal = DefaultSeal();
    // A 40 × 40 rectangle in shapes[3] covers the star in shapes[0], so the higher index is
    // picked.
    seal.shapes[3] = Shape(ShapeSolidRect, 40, 40);
    QTest::newRow("later shape over earlier shape") << seal << centre << SealItemRef::shape(3);
    seal.shapes[3] = Shape(ShapeHollowEllipse, 60, 60);
    // An outlined ellipse is picked inside its outline too. A 60 wide ellipse reaches about 30 px
    // from the centre, so (150, 104) lies outside it, on the star's upper point.
    QTest::newRow("inside an outlined shape") << seal << centre << SealItemRef::shape(3);
    QTest::newRow("beside an outlined shape, on the star's point") << seal << QPointF(150, 104)
                                                                    << SealItemRef::shape(0);

    seal = DefaultSeal();
    // The next rows each make an item undrawable: empty text, LayoutNone, a width of 0, or a
    // picture that cannot be read. Each time the pick falls through to the star below it.
    seal.texts[2] = Horizontal(u"", 0, 130);
    QTest::newRow("empty text is not hit") << seal << centre << SealItemRef::shape(0);
    seal.texts[2] = Horizontal(u"中心", 0, 130);
    seal.texts[2].layout = LayoutNone;
    QTest::newRow("text without layout is not hit") << seal << centre << SealItemRef::shape(0);
    seal = DefaultSeal();
    seal.shapes[2] = Shape(ShapeSolidRect, 0, 40);
    QTest::newRow("shape without width is not hit") << seal << centre << SealItemRef::shape(0);
    seal.shapes[2] = Shape(ShapeImage, 60, 60);
    SetPicture(seal.shapes[2], QStringLiteral("/nonexistent/picture.png"));
    QTest::newRow("picture that cannot be read is not hit") << seal << centre << SealItemRef::shape(0);
    // The rectangle is moved 200 to the right, so nothing of it lies at x = 299 on the seal's
    // right edge.
    seal.shapes[2] = Shape(ShapeSolidRect, 60, 60, 1, 200, 0);
    QTest::newRow("shape moved off the seal") << seal << QPointF(299, 150) << SealItemRef{};
}

void TestHitTest::topmostItemWins()
{
    QFETCH(SealTemplate, record);
    QFETCH(QPointF, point);
    QFETCH(SealItemRef, expected);
    SealTextDrawing text;
    const SealItemRef hit = HitTestSeal(text, record, SealExtension{}, point);
    QCOMPARE(SealItemName(hit), SealItemName(expected));
}

// Every pixel the renderer inks for an item lies in the item's area (to
// within a pixel of antialiasing), and the area is not much larger than
// the ink.
void TestHitTest::areaCoversWhatIsDrawn_data()
{
    QTest::addColumn<SealTemplate>("record");
    QTest::addColumn<SealExtension>("extension");
    QTest::addColumn<SealItemRef>("item");

    // The directory is static so the picture file still exists when the rows run. A local
    // QTemporaryDir would delete it as soon as this function returns.
    static QTemporaryDir dir;
    const QString picture = PictureFile(dir);
    const SealTemplate full = DefaultSeal();
    // Each row starts from a blank seal with one item, so every inked pixel in the render belongs
    // to that item.
    SealTemplate seal = BlankSeal();
    seal.texts[0] = full.texts[0];
    QTest::newRow("top arc") << seal << SealExtension{} << SealItemRef::text(0);
    seal.texts[0].offsetX = 23;
    seal.texts[0].offsetY = -17;
    QTest::newRow("top arc, moved") << seal << SealExtension{} << SealItemRef::text(0);

    seal = BlankSeal();
    seal.texts[1] = full.texts[1];
    // The bottom text gets a wider and taller area. The extension's ellipseTexts[1] then lays the
    // same text on an ellipse instead of a circle.
    seal.texts[1].areaWidth = 260;
    seal.texts[1].areaHeight = 160;
    QTest::newRow("bottom arc") << seal << SealExtension{} << SealItemRef::text(1);
    SealExtension oval;
    oval.ellipseTexts[1] = 1;
    QTest::newRow("bottom of an ellipse") << seal << oval << SealItemRef::text(1);
    seal.texts[1].offsetX = -20;
    QTest::newRow("bottom of an ellipse, moved") << seal << oval << SealItemRef::text(1);

    seal = BlankSeal();
    seal.texts[3] = Horizontal(u"财务专用", 12, 170);
    QTest::newRow("horizontal") << seal << SealExtension{} << SealItemRef::text(3);

    seal = BlankSeal();
    seal.shapes[0] = full.shapes[0];
    QTest::newRow("solid star") << seal << SealExtension{} << SealItemRef::shape(0);
    seal.shapes[0] = Shape(ShapeHollowStar, 120, 90, 3, -30, 10);
    QTest::newRow("hollow star") << seal << SealExtension{} << SealItemRef::shape(0);
    seal.shapes[0] = Shape(ShapeHollowRect, 120, 70, 4, 10, 20);
    seal.shapes[0].roundness = 12;
    QTest::newRow("rounded outlined rectangle") << seal << SealExtension{} << SealItemRef::shape(0);
    seal.shapes[0] = Shape(ShapeSolidEllipse, 150, 60, 1, 0, -40);
    QTest::newRow("ellipse") << seal << SealExtension{} << SealItemRef::shape(0);
    seal.shapes[0] = Shape(ShapeImage, 80, 50, 1, 30, 30);
    SetPicture(seal.shapes[0], picture);
    QTest::newRow("picture") << seal << SealExtension{} << SealItemRef::shape(0);
}

void TestHitTest::areaCoversWhatIsDrawn()
{
    QFETCH(SealTemplate, record);
    QFETCH(SealExtension, extension);
    QFETCH(SealItemRef, item);

    // The lambdas capture the fetched values by reference; these stay alive for as long as the
    // renderer is used in this function.
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    renderer.setExtensionSource([&extension](SealExtension& target) { target = extension; });
    renderer.RenderSeal();
    const QImage drawn = renderer.sealBitmap();
    QVERIFY(!drawn.isNull());

    SealTextDrawing text;
    const QPainterPath area = SealItemArea(text, record, extension, item);
    QVERIFY(!area.isEmpty());
    // A 3 px stroke around the area, united with it, widens the area by 1.5 px on each side. This
    // allows for antialiased edges.
    QPainterPathStroker margin;
    margin.setWidth(3.0);
    const QPainterPath grown = area.united(margin.createStroke(area));

    QRect ink;
    int outside = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // Pixels under half opacity count as background, so faint antialiasing does not grow
            // the ink rectangle.
            if (qAlpha(drawn.pixel(x, y)) < 128)
                continue;
            ink |= QRect(x, y, 1, 1);
            // A pixel is tested at its centre, (x + 0.5, y + 0.5), against the widened area.
            if (!grown.contains(QPointF(x + 0.5, y + 0.5)))
                ++outside;
        }
    }
    QVERIFY(!ink.isEmpty());
    QCOMPARE(outside, 0);
    // Not much larger than the ink: line height and spacing add a little.
    const QRectF bounds = area.boundingRect();
    // An area may exceed the ink by a quarter plus a fixed margin. Ink 100 × 100 allows an area of
    // up to 137 × 149.
    QVERIFY2(bounds.width() <= ink.width() * 1.25 + 12 && bounds.height() <= ink.height() * 1.25 + 24,
             qPrintable(QStringLiteral("area %1 x %2, ink %3 x %4")
                            .arg(bounds.width()).arg(bounds.height()).arg(ink.width()).arg(ink.height())));
}

// The area follows the offsets exactly: what the view draws as the outline
// of a drag is where the item lands.
void TestHitTest::movingAnItemMovesItsArea()
{
    SealTextDrawing text;
    const SealTemplate before = DefaultSeal();
    // Each item is moved by (7, -11). Its area's bounding box must move by exactly that amount and
    // keep its width, within 0.01.
    for (SealItemRef item : {SealItemRef::text(0), SealItemRef::text(1), SealItemRef::shape(0)}) {
        SealTemplate after = before;
        QVERIFY(MoveSealItemBy(after, item, QPoint(7, -11)));
        const QPainterPath was = SealItemArea(text, before, SealExtension{}, item);
        const QPainterPath now = SealItemArea(text, after, SealExtension{}, item);
        const QRectF expected = was.boundingRect().translated(7, -11);
        const QRectF got = now.boundingRect();
        QVERIFY2(std::abs(got.left() - expected.left()) < 0.01 && std::abs(got.top() - expected.top()) < 0.01
                     && std::abs(got.width() - expected.width()) < 0.01,
                 qPrintable(SealItemName(item)));
    }
}

void TestHitTest::itemMoves()
{
    SealTemplate record = DefaultSeal();
    record.texts[1].offsetX = 5;
    // shapes[4].offsetY starts 3 below INT_MAX, so the later move by 10 would overflow unless it
    // is clamped.
    record.shapes[4].offsetY = INT_MAX - 3;

    QVERIFY(MoveSealItemBy(record, SealItemRef::text(1), QPoint(-12, 4)));
    // offsetX 5 plus -12 gives -7, and offsetY 0 plus 4 gives 4.
    QCOMPARE(SealItemOffset(record, SealItemRef::text(1)), QPoint(-7, 4));
    // Only the item that was moved changes; text 0 and shape 1 keep their offsets.
    QCOMPARE(record.texts[0].offsetX, 0);
    QCOMPARE(record.shapes[1].offsetX, 0);

    // Offsets stay within 32 bits.
    QVERIFY(MoveSealItemBy(record, SealItemRef::shape(4), QPoint(1, 10)));
    // INT_MAX - 3 + 10 stops at INT_MAX. The x offset moves freely from 0 to 1.
    QCOMPARE(record.shapes[4].offsetY, INT_MAX);
    QCOMPARE(record.shapes[4].offsetX, 1);

    // Items out of range change nothing.
    const SealTemplate kept = record;
    QVERIFY(!MoveSealItemBy(record, SealItemRef::text(int(TextCount)), QPoint(1, 1)));
    QVERIFY(!MoveSealItemBy(record, SealItemRef::shape(-1), QPoint(1, 1)));
    QVERIFY(!MoveSealItemBy(record, SealItemRef{}, QPoint(1, 1)));
    QCOMPARE(std::memcmp(&kept, &record, sizeof record), 0);

    // Items are numbered from 1 in the step text: text(0) reads as 文字1 and shape(4) as 图形5.
    QCOMPARE(SealItemMoveText(SealItemRef::text(0), QPoint(0, 0), QPoint(12, -3)),
             QStringLiteral("移动 文字1 (0, 0) → (12, -3)"));
    QCOMPARE(SealItemMoveText(SealItemRef::shape(4), QPoint(-1, 2), QPoint(9, 2)),
             QStringLiteral("移动 图形5 (-1, 2) → (9, 2)"));
}

// Records with values far beyond what the grid offers: every item is looked
// at, none is hit where it does not lie on the seal, nothing overflows.
void TestHitTest::farOffValues()
{
    SealTemplate record = DefaultSeal();
    record.texts[0].offsetX = INT_MAX;
    record.texts[1].offsetY = INT_MIN;
    record.texts[2] = Horizontal(u"远", INT_MIN, INT_MAX);
    record.texts[3] = Horizontal(u"很大", 0, 0, MaxTextPixelSize);
    record.texts[3].areaHeight = INT_MAX;
    record.shapes[0] = Shape(ShapeHollowEllipse, INT_MAX, INT_MAX, INT_MAX);
    record.shapes[1] = Shape(ShapeSolidStar, INT_MAX, 7, 1, INT_MIN, INT_MAX);
    record.shapes[2] = Shape(ShapeHollowRect, INT_MAX, INT_MAX, 3, INT_MIN, INT_MIN);
    record.shapes[2].roundness = INT_MAX;
    record.shapes[3] = Shape(ShapeSolidEllipse, 40, 40, 1, INT_MAX, INT_MAX);
    SealExtension oval;
    oval.ellipseTexts[1] = 1;

    SealTextDrawing text;
    const QRectF seal(0, 0, 300, 300);
    // Every text's area is either empty or lies inside the 300 × 300 seal, however far its values
    // reach.
    for (int i = 0; i < int(TextCount); ++i) {
        const QRectF bounds = SealItemArea(text, record, oval, SealItemRef::text(i)).boundingRect();
        QVERIFY(bounds.isEmpty() || seal.contains(bounds));
    }
    // Text 0 was moved INT_MAX to the right, so nothing of it is left on the seal and its area is
    // empty.
    QVERIFY(SealItemArea(text, record, oval, SealItemRef::text(0)).isEmpty());
    QVERIFY(SealItemArea(text, record, oval, SealItemRef::shape(3)).isEmpty());
    // Shape 3 is pushed out by INT_MAX both ways, so a point near the bottom-right corner must not
    // pick it.
    QVERIFY(HitTestSeal(text, record, oval, QPointF(280, 290)) != SealItemRef::shape(3));

    // The seal is INT_MAX on each side. A 100 × 100 rectangle at its middle is still picked there,
    // and a point near the corner picks nothing.
    SealTemplate huge = BlankSeal(INT_MAX, INT_MAX);
    huge.shapes[0] = Shape(ShapeSolidRect, 100, 100);
    const QPointF middle(INT_MAX / 2.0, INT_MAX / 2.0);
    QVERIFY(HitTestSeal(text, huge, SealExtension{}, middle) == SealItemRef::shape(0));
    QVERIFY(!HitTestSeal(text, huge, SealExtension{}, QPointF(10, 10)).isValid());
}

// Picking in the preview passes no picture wait: a picture still being read
// is not waited for (not hit, as the preview shows none), and one read
// before is hit where it was drawn, without reading the file again; the
// note of why a picture is not drawn stays what the render said.
void TestHitTest::pickingWithoutWaitTakesPictureAsLastRead()
{
    QTemporaryDir dir;
    const QString picture = PictureFile(dir);
    // The cache is cleared so the picture counts as never read before this test.
    PictureCache::instance().clear();
    SealTemplate seal = BlankSeal();
    // A 200 × 200 rectangle lies under the 100 × 100 picture. When the picture is not taken, the
    // rectangle is what a pick at the centre finds.
    seal.shapes[1] = Shape(ShapeSolidRect, 200, 200);
    seal.shapes[2] = Shape(ShapeImage, 100, 100);
    SetPicture(seal.shapes[2], picture);
    const QPointF centre(150, 150);
    SealTextDrawing text;
    {
        SlowPicture slow(picture);
        PictureWaits waits;
        // With a wait of zero the picture still being read is skipped: the rectangle is picked and
        // the picture's area is empty.
        QCOMPARE(HitTestSeal(text, seal, SealExtension{}, centre, std::chrono::milliseconds(0)), SealItemRef::shape(1));
        QVERIFY(SealItemArea(text, seal, SealExtension{}, SealItemRef::shape(2), std::chrono::milliseconds(0)).isEmpty());
        // No wait longer than zero was recorded, and the picture has no refusal noted, so a
        // skipped read does not count as a failed one.
        QVERIFY(waits.longestHere() == std::chrono::milliseconds(0));
        QVERIFY(!PictureRefusal(picture).failed());
    }
    // Read by a render, then held back again: picked where it was drawn.
    QVERIFY(!LoadShapePicture(picture).isNull());
    SlowPicture slow(picture);
    QCOMPARE(HitTestSeal(text, seal, SealExtension{}, centre, std::chrono::milliseconds(0)), SealItemRef::shape(2));
    QVERIFY(!slow.reached());
}

QTEST_MAIN(TestHitTest)
#include "test_hit_test.moc"
