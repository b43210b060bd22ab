// The seal record: defaults, header stamp and test, text fields, byte image.

#include "FieldText.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "TemplateBytes.h"
#include "TemplateHeader.h"

#include <QTest>

#include <cstring>

using namespace vermilion;

namespace {

// Zeroing the whole struct with memset, not member by member, means every field (the reserved
// words included) starts at zero, so each header case below sets only the version and the magic it
// is testing.
SealTemplate Zeroed()
{
    SealTemplate t;
    std::memset(&t, 0, sizeof t);
    return t;
}

// Assembles four bytes starting at `at`, lowest byte first. For example, bytes 04 03 02 01 give
// 0x01020304. The caller must keep at + 3 inside the image.
std::uint32_t ReadLe32(const TemplateImage& image, std::size_t at)
{
    return std::uint32_t(image[at]) | std::uint32_t(image[at + 1]) << 8 | std::uint32_t(image[at + 2]) << 16
        | std::uint32_t(image[at + 3]) << 24;
}

} // namespace

// Tests the record itself, without fonts or drawing: defaults, the header stamp and check, the
// fixed-size text fields, and the byte image with its offsets and byte order.
class TestSealTemplate : public QObject {
    Q_OBJECT

private slots:
    void defaultRecord()
    {
        SealTemplate t;
        std::memset(&t, 0xAB, sizeof t); // every byte not set must come back 0
        FillDefaultTemplate(t);

        // FillDefaultTemplate leaves the header unstamped. The version is 0 and the magic is
        // empty, which the "version 0" row of headerTest rejects.
        QCOMPARE(t.version, 0);
        QVERIFY(FieldText(t.magic).empty());
        QCOMPARE(t.width, 300);
        QCOMPARE(t.height, 300);
        QCOMPARE(t.backgroundColor, ColorTransparent);
        QCOMPARE(t.clipLeft + t.clipTop + t.clipWidth + t.clipHeight + t.clipCorner, 0);

        // The tables are indexed by border. Only the first two circles have a size (256 and 248);
        // all five borders share the circle type and the line colour.
        const int sizes[5] = {256, 248, 0, 0, 0};
        const int lines[5] = {3, 2, 1, 1, 1};
        for (int i = 0; i < 5; ++i) {
            const SealBorder& b = t.borders[i];
            QCOMPARE(b.type, int(BorderCircle));
            QCOMPARE(b.width, sizes[i]);
            QCOMPARE(b.height, sizes[i]);
            QCOMPARE(b.roundness, 0);
            QCOMPARE(b.lineWidth, lines[i]);
            QCOMPARE(b.lineColor, SealColor(0x000000C8));
            QCOMPARE(b.fillColor, ColorTransparent);
        }

        // The tables are indexed by text. The last two texts have no content, yet they still carry
        // the same face, colour and spacing as the first two.
        const char16_t* contents[4] = {u"岚舟科技发展有限公司", u"林子墨专用章", u"", u""};
        const int areas[4] = {180, 180, 100, 100};
        const int textSizes[4] = {35, 30, 20, 20};
        const int layouts[4] = {1, 2, 3, 3};
        for (int i = 0; i < 4; ++i) {
            const SealText& x = t.texts[i];
            QVERIFY(FieldText(x.content) == contents[i]);
            QVERIFY(FieldText(x.font.faceName) == u"图章专用字体");
            QCOMPARE(x.font.bold, 1);
            QCOMPARE(x.font.italic, 0);
            QCOMPARE(x.font.underline, 0);
            QCOMPARE(x.areaWidth, areas[i]);
            QCOMPARE(x.areaHeight, areas[i]);
            QCOMPARE(x.size, textSizes[i]);
            QCOMPARE(x.layout, layouts[i]);
            QCOMPARE(x.color, SealColor(0x000000C8));
            QCOMPARE(x.spacing, 5);
            QCOMPARE(x.offsetX, 0);
            QCOMPARE(x.offsetY, 0);
            QCOMPARE(x.reserved1, 0);
            QCOMPARE(x.reserved2, 0);
            // Everything after a text's terminator is zero.
            for (std::size_t u = FieldText(x.content).size(); u < TextUnits; ++u)
                QCOMPARE(int(x.content[u]), 0);
        }

        for (int i = 0; i < 5; ++i) {
            const SealShape& s = t.shapes[i];
            // Only shape 0 is drawn as a solid star. The other four are typed as none but keep the
            // same 100 by 100 size.
            QCOMPARE(s.type, i == 0 ? int(ShapeSolidStar) : int(ShapeNone));
            QCOMPARE(s.width, 100);
            QCOMPARE(s.height, 100);
            QCOMPARE(s.lineWidth, 1);
            QCOMPARE(s.roundness, 0);
            QCOMPARE(s.color, SealColor(0x000000C8));
            QCOMPARE(s.offsetX, 0);
            QCOMPARE(s.offsetY, 0);
            QVERIFY(FieldText(s.imagePath).empty());
        }
    }

    void stampWritesHeaderBytes()
    {
        SealTemplate t;
        FillDefaultTemplate(t);
        // The magic is filled with 'x' first, so the stamp has to overwrite all 16 units,
        // including the four after "SealTemplate".
        std::fill(std::begin(t.magic), std::end(t.magic), u'x');
        StampTemplateHeader(t);
        const TemplateImage image = WriteTemplateBytes(t);
        // Thirty-six bytes: the version 1 as a little-endian int, then "SealTemplate" as UTF-16LE,
        // then four zero units (the terminator and the rest of the field).
        const unsigned char expected[] = {1, 0, 0, 0, 'S', 0, 'e', 0, 'a', 0, 'l', 0, 'T', 0, 'e', 0, 'm', 0, 'p', 0,
                                          'l', 0, 'a', 0, 't', 0, 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QCOMPARE(sizeof expected, std::size_t(36));
        QVERIFY(std::memcmp(image.data(), expected, sizeof expected) == 0);
        QVERIFY(HasValidTemplateHeader(t));
    }

    void headerTest_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("magic");
        QTest::addColumn<bool>("junkAfterTerminator");
        QTest::addColumn<bool>("valid");
        // The magic field is 16 units long. "SealTemplate" fills 12 of them, and the check
        // compares up to the terminator, so case, length and version 1 all matter.
        QTest::newRow("stamped") << 1 << "SealTemplate" << false << true;
        QTest::newRow("junk after the terminator") << 1 << "SealTemplate" << true << true;
        QTest::newRow("version 0, as from the editor") << 0 << "SealTemplate" << false << false;
        QTest::newRow("version 2") << 2 << "SealTemplate" << false << false;
        QTest::newRow("version -1") << -1 << "SealTemplate" << false << false;
        QTest::newRow("lower case") << 1 << "sealtemplate" << false << false;
        QTest::newRow("prefix only") << 1 << "SealTemplat" << false << false;
        QTest::newRow("longer") << 1 << "SealTemplates" << false << false;
        QTest::newRow("empty") << 1 << "" << false << false;
    }

    void headerTest()
    {
        QFETCH(int, version);
        QFETCH(QString, magic);
        QFETCH(bool, junkAfterTerminator);
        QFETCH(bool, valid);
        SealTemplate t = Zeroed();
        t.version = version;
        // QString holds UTF-16, so its utf16() buffer can be viewed as char16_t units without any
        // conversion.
        SetFieldText(t.magic, std::u16string_view(reinterpret_cast<const char16_t*>(magic.utf16()), std::size_t(magic.size())));
        // The terminator sits at unit 12, so units 13 to 15 lie after it. The "junk" row expects
        // them to be ignored.
        if (junkAfterTerminator)
            t.magic[13] = t.magic[14] = t.magic[15] = u'Z';
        QCOMPARE(HasValidTemplateHeader(t), valid);
    }

    void magicWithoutTerminatorIsRejected()
    {
        SealTemplate t = Zeroed();
        t.version = 1;
        // The literal is 17 units, counting its terminator. Copying sizeof t.magic (16 units)
        // leaves the field with no terminator at all.
        const char16_t full[] = u"SealTemplateSeal";
        std::memcpy(t.magic, full, sizeof t.magic); // 16 units, no terminator
        QVERIFY(!HasValidTemplateHeader(t));
    }

    void fieldTextStopsAtArrayEnd()
    {
        SealTemplate t = Zeroed();
        std::fill(std::begin(t.texts[0].content), std::end(t.texts[0].content), u'印');
        t.texts[0].areaWidth = 77; // the field after the content must not be read as text
        // With no terminator, FieldText stops at the array's end and returns exactly TextUnits
        // units.
        QCOMPARE(FieldText(t.texts[0].content).size(), TextUnits);
        std::fill(std::begin(t.texts[0].font.faceName), std::end(t.texts[0].font.faceName), u'A');
        QCOMPARE(FieldText(t.texts[0].font.faceName).size(), FaceNameUnits);
    }

    void setFieldTextCutsAndClears()
    {
        SealText x{};
        // The field is filled with 'Q' beforehand, so the test shows that SetFieldText clears
        // every unit after the new text, not just the terminator.
        std::fill(std::begin(x.content), std::end(x.content), u'Q');
        const std::u16string longText(400, u'字');
        // 400 units are cut to 259, which leaves room for the terminator at index 259.
        SetFieldText(x.content, longText);
        QCOMPARE(FieldText(x.content).size(), std::size_t(259));
        QCOMPARE(int(x.content[259]), 0);
        SetFieldText(x.content, u"ab");
        QCOMPARE(FieldText(x.content).size(), std::size_t(2));
        for (std::size_t i = 2; i < TextUnits; ++i)
            QCOMPARE(int(x.content[i]), 0);
    }

    void byteImageIsLittleEndianAtTheGivenOffsets()
    {
        SealTemplate t;
        FillDefaultTemplate(t);
        // The offsets follow from the layout. A 36-byte header puts width at 36. Five borders of
        // 28 bytes from offset 68 put the texts at 208, each 636 bytes long. Four texts end at
        // 2752, where the shapes begin at 552 bytes each, with offsetY at +28.
        t.width = 0x01020304;
        t.texts[3].reserved2 = 0x0A0B0C0D;
        t.shapes[4].offsetY = -2;
        t.texts[1].content[0] = u'\u6797'; // 林
        const TemplateImage image = WriteTemplateBytes(t);
        QCOMPARE(ReadLe32(image, 36), 0x01020304u);
        QCOMPARE(ReadLe32(image, 2748), 0x0A0B0C0Du); // text 4's last field ends at 2752
        QCOMPARE(ReadLe32(image, 2752 + 4 * 552 + 28), 0xFFFFFFFEu);
        // 0x6797 is written low byte first: 0x97, then 0x67.
        QCOMPARE(int(image[208 + 636]), 0x97);
        QCOMPARE(int(image[208 + 636 + 1]), 0x67);
        // Border 1 starts at 68 + 28, and its lineWidth is 16 bytes in. The default gives it 2.
        QCOMPARE(ReadLe32(image, 68 + 28 + 16), 2u); // border 2's lineWidth
    }

    void byteImageRoundTrip()
    {
        SealTemplate t;
        FillDefaultTemplate(t);
        StampTemplateHeader(t);
        // A negative value must survive the round trip with its sign bits intact.
        t.clipCorner = -7;
        const TemplateImage image = WriteTemplateBytes(t);
        const auto back = ReadTemplateBytes(image.data(), image.size());
        QVERIFY(back.has_value());
        // A byte-wise compare works because FillDefaultTemplate sets every byte it does not fill
        // to 0 (see defaultRecord).
        QVERIFY(std::memcmp(&*back, &t, sizeof t) == 0);
    }

    void shortSourceRejectedLongerSourceCut()
    {
        SealTemplate t;
        FillDefaultTemplate(t);
        const TemplateImage image = WriteTemplateBytes(t);
        // A source even one byte short is rejected, and so is a null pointer with length 0.
        QVERIFY(!ReadTemplateBytes(image.data(), image.size() - 1));
        QVERIFY(!ReadTemplateBytes(nullptr, 0));
        std::vector<std::uint8_t> longer(image.begin(), image.end());
        // The extra 0xEE bytes lie past the record's size and must not reach the result.
        longer.resize(6000, 0xEE);
        const auto back = ReadTemplateBytes(longer.data(), longer.size());
        QVERIFY(back.has_value());
        QVERIFY(std::memcmp(&*back, &t, sizeof t) == 0);
    }

    void byteSwapKeepsTextFieldsAsUnits()
    {
        SealTemplate t;
        FillDefaultTemplate(t);
        TemplateImage image = WriteTemplateBytes(t);
        const TemplateImage original = image;
        SwapTemplateByteOrder(image);
        // width 300 = 0x12C becomes big-endian; the first text unit 岚 (0x5C9A) swaps as a unit.
        QCOMPARE(int(image[36 + 2]), 0x01);
        QCOMPARE(int(image[36 + 3]), 0x2C);
        QCOMPARE(int(image[208]), 0x5C);
        QCOMPARE(int(image[209]), 0x9A);
        // A second swap restores the original bytes, which shows the swap is its own inverse.
        SwapTemplateByteOrder(image);
        QVERIFY(image == original);
    }
};

// No application object is created, because nothing here uses fonts or painting.
QTEST_APPLESS_MAIN(TestSealTemplate)
#include "test_seal_template.moc"
