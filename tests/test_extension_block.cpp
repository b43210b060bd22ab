// What follows the record in a template file: the extension block with the
// physical size, and how readers treat damaged or foreign tails.

#include "ExtensionBlock.h"
#include "SealDefaults.h"
#include "SealExtension.h"
#include "TemplateFile.h"
#include "TemplateFixtures.h"
#include "TemplateHeader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QStringList>
#include <QTest>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

using namespace vermilion;
using namespace vermilion::test;

// Tests the optional block that may follow a seal template record in a file. Each SealExtension
// field is stored as a tagged entry, held to its range on write and on read, and read back;
// ReadTemplateFile must still return the record whatever tail follows it. Most tests build an
// extension, save it with the default record through WriteTemplateFile, then compare the file's
// bytes and what ReadTemplateFile returns. Others build raw blocks by hand, recompute their CRC
// and pass them straight to ReadExtensionBlock. Every file goes into one temporary directory owned
// by the test object, and the metatype declaration lets SealExtension serve as a QTest data
// column.
Q_DECLARE_METATYPE(vermilion::SealExtension)


namespace {

// Each test that compares file bytes starts from this same default-filled record, so it can
// rebuild the expected record bytes itself.
SealTemplate DefaultRecord()
{
    SealTemplate record;
    FillDefaultTemplate(record);
    return record;
}

// Gives an empty array when the file cannot be opened, so a missing file fails the comparison that
// follows instead of stopping the test.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies the bytes WriteExtensionBlock produces into a QByteArray so they can be appended to
// record bytes or compared with a file's contents.
QByteArray Block(const SealExtension& extension)
{
    const std::vector<std::uint8_t> block = WriteExtensionBlock(extension);
    return QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
}

// Writes value least significant byte first at offset at, which must already lie at least four
// bytes before the end of bytes; 0x12345678 becomes 78 56 34 12.
void PutU32(QByteArray& bytes, int at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// Recomputes the check of a block whose payload was changed on purpose.
void Reseal(QByteArray& block)
{
    // The CRC-32 covers every byte after the header and is stored at header offset 12. The payload
    // size comes from the array's own size, not from the length field at offset 8, so callers set
    // that field themselves.
    const auto* payload = reinterpret_cast<const std::uint8_t*>(block.constData()) + ExtensionHeaderSize;
    PutU32(block, 12, Crc32(payload, std::size_t(block.size()) - ExtensionHeaderSize));
}

// The extension's fields as text, so that a failed comparison shows them.
QString Described(const SealExtension& e)
{
    // Borders come first, then texts after a slash, one digit per mark; borders {1,0,0,0,1} and
    // texts {0,1,0,0} give "10001/0100".
    QString ovals;
    for (std::uint8_t mark : e.ellipseBorders)
        ovals += QString::number(mark);
    ovals += QLatin1Char('/');
    for (std::uint8_t mark : e.ellipseTexts)
        ovals += QString::number(mark);
    // Micro-text, unknown entries and the foreign block appear only as sizes, so two extensions
    // that differ only in those contents describe alike; callers also compare with == for that
    // reason.
    return QStringList{QStringLiteral("size %1x%2").arg(e.physicalWidthUm).arg(e.physicalHeightUm),
                       QStringLiteral("ovals ") + ovals,
                       QStringLiteral("aged %1 %2 %3 edge %4")
                           .arg(e.agedLook)
                           .arg(e.agedStrength)
                           .arg(e.agedSeed)
                           .arg(e.agedEdge),
                       QStringLiteral("pattern %1 %2 %3 %4 %5")
                           .arg(e.patternOn)
                           .arg(e.patternLineUm)
                           .arg(e.patternCount)
                           .arg(e.patternAmplitude)
                           .arg(e.patternSeed),
                       QStringLiteral("micro-text of %1 units %2 %3")
                           .arg(e.microText.size())
                           .arg(e.microTextHeightUm)
                           .arg(e.microTextInsetUm),
                       QStringLiteral("unknown %1 foreign %2").arg(e.unknownEntries.size()).arg(e.foreignBlock.size())}
        .join(QStringLiteral("; "));
}

} // namespace

// QTest runs the private slots in the order they are declared, and it runs a slot that has a _data
// twin once per row of that table.
class TestExtensionBlock : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Saves the default record with the extension to t.cst and reads it back into read. If the
    // save fails it returns an empty path and leaves read untouched, which is why callers check
    // the path first. Because the name is fixed, each call overwrites the file of the previous
    // call.
    QString SaveAndRead(const SealExtension& extension, TemplateFileResult& read)
    {
        const QString path = m_dir.filePath(QStringLiteral("t.cst"));
        const TemplateFileResult saved
            = WriteTemplateFile(QFile::encodeName(path).toStdString(), DefaultRecord(), extension);
        // A failed save stops here, so read keeps whatever it held before.
        if (saved.status != TemplateFileStatus::Ok)
            return {};
        read = ReadTemplateFile(QFile::encodeName(path).toStdString());
        return path;
    }

private slots:
    void crcMatchesTheStandardCheckValue()
    {
        const char text[] = "123456789";
        // For the nine ASCII digits this is the well-known CRC-32 check value, so Crc32 is the
        // standard CRC-32 that Reseal and the block checks rely on.
        QCOMPARE(Crc32(reinterpret_cast<const std::uint8_t*>(text), 9), 0xCBF43926u);
    }

    void designWithNothingNewSavesThePlainRecord()
    {
        TemplateFileResult read;
        // With a default-constructed extension nothing beyond the record may be written.
        const QString path = SaveAndRead(SealExtension{}, read);
        QVERIFY(!path.isEmpty());
        SealTemplate stamped = DefaultRecord();
        // The writer stamps the header while saving, so the expected bytes come from a copy
        // stamped the same way.
        StampTemplateHeader(stamped);
        // The whole file must equal the stamped record alone, with no block and no trailing bytes.
        QCOMPARE(ReadAll(path), TemplateFileBytes(stamped));
        QCOMPARE(read.status, TemplateFileStatus::Ok);
        // Reading a file with no tail gives an empty extension and still reports Ok.
        QVERIFY(read.extension.isEmpty());
    }

    void physicalSizeRoundTripsAfterAnUnchangedRecord()
    {
        SealExtension extension;
        extension.physicalWidthUm = 40000;
        extension.physicalHeightUm = 30000;
        TemplateFileResult read;
        const QString path = SaveAndRead(extension, read);
        QVERIFY(!path.isEmpty());
        const QByteArray bytes = ReadAll(path);
        SealTemplate stamped = DefaultRecord();
        StampTemplateHeader(stamped);
        QCOMPARE(bytes.left(int(SealTemplateSize)), TemplateFileBytes(stamped));
        // The block is one entry, 8 bytes of tag and length followed by 8 bytes of width and
        // height, after the block header.
        QCOMPARE(bytes.size(), qsizetype(SealTemplateSize + ExtensionHeaderSize + 16));
        // The block starts right after the record with the magic bytes "VmEx".
        QCOMPARE(bytes.mid(int(SealTemplateSize), 4), QByteArray("VmEx"));
        QCOMPARE(read.status, TemplateFileStatus::Ok);
        // The reader returns exactly the extension that was written.
        QVERIFY(read.extension == extension);
        // The record read back must equal the stamped record byte for byte, so appending a block
        // does not change how the record is read.
        QVERIFY(std::memcmp(&*read.record, &stamped, sizeof stamped) == 0);
    }

    // Oval marks come back after the record as it was; a block holding only
    // them has no physical size.
    void ovalMarksRoundTrip()
    {
        SealExtension extension;
        // Each kind of mark goes into its own entry, one byte per mark, which is where the 5 and 4
        // bytes below come from.
        extension.ellipseBorders = {1, 0, 0, 0, 1};
        extension.ellipseTexts = {0, 1, 0, 0};
        QVERIFY(!extension.isEmpty());
        TemplateFileResult read;
        const QString path = SaveAndRead(extension, read);
        QVERIFY(!path.isEmpty());
        SealTemplate stamped = DefaultRecord();
        StampTemplateHeader(stamped);
        const QByteArray bytes = ReadAll(path);
        QCOMPARE(bytes.left(int(SealTemplateSize)), TemplateFileBytes(stamped));
        // Two entries: 8 + 5 and 8 + 4 bytes.
        QCOMPARE(bytes.size(), qsizetype(SealTemplateSize + ExtensionHeaderSize + 13 + 12));
        QCOMPARE(read.status, TemplateFileStatus::Ok);
        QVERIFY(read.extension == extension);
        // Only fields that were set are stored, so the width keeps its default of 0.
        QCOMPARE(read.extension.physicalWidthUm, 0);
    }

    // The aged look: on, it is one entry of strength and seed after an
    // unchanged record; off, nothing of it is saved whatever its values.
    void agedLookRoundTrip_data()
    {
        QTest::addColumn<int>("look");
        QTest::addColumn<int>("strength");
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("blockSize"); // 0: the plain record alone
        QTest::addColumn<int>("readStrength");
        QTest::addColumn<int>("readSeed");
        // One entry after the block header: 8 bytes of tag and length, then strength and seed as
        // four bytes each.
        const int entry = int(ExtensionHeaderSize) + 8 + 8;
        QTest::newRow("on") << 1 << 60 << 12345 << entry << 60 << 12345;
        QTest::newRow("on, strength 0 kept") << 1 << 0 << 7 << entry << 0 << 7;
        QTest::newRow("on, largest seed") << 1 << 100 << MaxAgedSeed << entry << 100 << MaxAgedSeed;
        // The strength is held to the range 0 to 100 on write: 400 becomes 100.
        QTest::newRow("on, strength held to 100") << 1 << 400 << 3 << entry << 100 << 3;
        QTest::newRow("on, negative strength held to 0") << 1 << -20 << 3 << entry << 0 << 3;
        // A seed of -1 has every bit set; dropping the top bit gives MaxAgedSeed.
        QTest::newRow("on, negative seed loses its top bit") << 1 << 50 << -1 << entry << 50 << MaxAgedSeed;
        // With the look off the writer stores nothing, so the strength and seed set here come back
        // as defaults.
        QTest::newRow("off with values") << 0 << 80 << 99 << 0 << 0 << 0;
        // Only a look of exactly 1 counts as on.
        QTest::newRow("a look of 2 is off") << 2 << 80 << 99 << 0 << 0 << 0;
    }

    void agedLookRoundTrip()
    {
        QFETCH(int, look);
        QFETCH(int, strength);
        QFETCH(int, seed);
        QFETCH(int, blockSize);
        QFETCH(int, readStrength);
        QFETCH(int, readSeed);
        SealExtension extension;
        extension.agedLook = look;
        extension.agedStrength = strength;
        extension.agedSeed = seed;
        // isEmpty decides whether a block is written, so it must be false exactly in the rows that
        // expect one.
        QCOMPARE(extension.isEmpty(), blockSize == 0);
        TemplateFileResult read;
        const QString path = SaveAndRead(extension, read);
        QVERIFY(!path.isEmpty());
        const QByteArray bytes = ReadAll(path);
        SealTemplate stamped = DefaultRecord();
        StampTemplateHeader(stamped);
        QCOMPARE(bytes.left(int(SealTemplateSize)), TemplateFileBytes(stamped));
        // blockSize 0 means the file is the record alone.
        QCOMPARE(bytes.size(), qsizetype(SealTemplateSize) + blockSize);
        QCOMPARE(read.status, TemplateFileStatus::Ok);
        QCOMPARE(read.extension.isAged(), blockSize != 0);
        if (blockSize != 0) {
            QCOMPARE(read.extension.agedStrength, readStrength);
            QCOMPARE(read.extension.agedSeed, readSeed);
        } else {
            // When no block was written, reading gives a default-constructed extension, even
            // though look, strength and seed were set before saving.
            QVERIFY(read.extension == SealExtension{});
        }
    }

    // The worn edge: an entry of its own after the look's, only while the
    // look is on with an edge above 0; the look's entry stays the same bytes,
    // so a design without an edge saves as before and a reader that knows
    // only the look still reads strength and seed.
    void agedEdgeRoundTrip_data()
    {
        QTest::addColumn<int>("look");
        QTest::addColumn<int>("edge");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("readEdge");
        QTest::newRow("edge 0: as before") << 1 << 0 << false << 0;
        QTest::newRow("edge 60") << 1 << 60 << true << 60;
        QTest::newRow("edge 1") << 1 << 1 << true << 1;
        // An edge of 250 is held to 100 on write, and the entry is still written.
        QTest::newRow("edge held to 100") << 1 << 250 << true << 100;
        // A negative edge counts as 0 and writes no entry, exactly like an edge of 0.
        QTest::newRow("negative edge: as 0") << 1 << -5 << false << 0;
        // With the look off, the edge is not written whatever its value.
        QTest::newRow("look off: nothing") << 0 << 80 << false << 0;
    }

    void agedEdgeRoundTrip()
    {
        QFETCH(int, look);
        QFETCH(int, edge);
        QFETCH(bool, stored);
        QFETCH(int, readEdge);
        SealExtension withoutEdge;
        withoutEdge.agedLook = look;
        withoutEdge.agedStrength = 70;
        withoutEdge.agedSeed = 4242;
        SealExtension extension = withoutEdge;
        extension.agedEdge = edge;
        // The two blocks differ only in the edge, so any difference between them belongs to the
        // edge.
        const std::vector<std::uint8_t> before = WriteExtensionBlock(withoutEdge);
        const std::vector<std::uint8_t> block = WriteExtensionBlock(extension);
        if (!stored) {
            QCOMPARE(block, before);
        } else {
            // The edge entry adds 12 bytes: an 8-byte head and a 4-byte value.
            QCOMPARE(block.size(), before.size() + 12);
            // Header aside (length and check), the look's entry as before.
            QVERIFY(std::equal(before.begin() + ExtensionHeaderSize, before.end(), block.begin() + ExtensionHeaderSize));
            // The entry head holds the tag in its first byte and zeros in the next three, then the
            // length; only those first four bytes of the last 12 are checked here.
            const std::uint8_t edgeEntry[4] = {std::uint8_t(TagAgedEdge), 0, 0, 0};
            QVERIFY(std::equal(edgeEntry, edgeEntry + 4, block.end() - 12));
        }

        TemplateFileResult read;
        const QString path = SaveAndRead(extension, read);
        QVERIFY(!path.isEmpty());
        // The file is the record followed by exactly the block WriteExtensionBlock produced.
        QCOMPARE(ReadAll(path).size(), qsizetype(SealTemplateSize + block.size()));
        QCOMPARE(read.status, TemplateFileStatus::Ok);
        QCOMPARE(read.extension.isAged(), look == 1);
        if (look == 1) {
            QCOMPARE(read.extension.agedStrength, 70);
            QCOMPARE(read.extension.agedSeed, 4242);
        }
        // With the look off the edge reads back 0, because no edge entry was written.
        QCOMPARE(read.extension.agedEdge, readEdge);
        QVERIFY(read.extension.unknownEntries.empty());
    }

    // The edge's entry as another writer may have made it: before the look's
    // or after entries unknown here (where an older writer puts it back),
    // longer, short, or without the look.
    void agedEdgeFromAFile_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("unknownBytes");
        // An entry is the tag in byte 0, zeros in bytes 1 to 3, the data length at bytes 4 to 7,
        // then the data.
        auto entry = [](ExtensionTag tag, QByteArray data) {
            QByteArray bytes(8, '\0');
            bytes[0] = char(tag);
            PutU32(bytes, 4, std::uint32_t(data.size()));
            return bytes + data;
        };
        auto number = [](std::uint32_t value) {
            QByteArray data(4, '\0');
            PutU32(data, 0, value);
            return data;
        };
        // An aged-look entry with strength 40 and seed 3.
        const QByteArray look = entry(TagAgedLook, number(40) + number(3));
        // Tag 99 is unknown here. Its entry is kept whole in unknownEntries, so the expected count
        // is its 8 head bytes plus 3 data bytes, that is 11.
        const QByteArray unknown = entry(ExtensionTag(99), QByteArray("xyz"));
        QTest::newRow("after the look") << look + entry(TagAgedEdge, number(35)) << true << 35 << 0;
        QTest::newRow("before the look") << entry(TagAgedEdge, number(35)) + look << true << 35 << 0;
        QTest::newRow("after an unknown entry") << look + unknown + entry(TagAgedEdge, number(90)) << true << 90
                                                << int(unknown.size());
        QTest::newRow("held to 100") << look + entry(TagAgedEdge, number(0x7FFFFFFF)) << true << 100 << 0;
        // Read as a signed 32-bit number, 0xFFFFFFF6 is -10, which is held to 0.
        QTest::newRow("negative held to 0") << look + entry(TagAgedEdge, number(0xFFFFFFF6u)) << true << 0 << 0;
        // Only the first four data bytes hold the edge; the extra bytes are ignored.
        QTest::newRow("longer: first 4 bytes") << look + entry(TagAgedEdge, number(12) + "more") << true << 12 << 0;
        // One byte is too short for the value, so the entry is skipped and the edge stays 0.
        QTest::newRow("short: skipped") << look + entry(TagAgedEdge, QByteArray("\x20", 1)) << true << 0 << 0;
        // The edge is read even without the look entry, but isAged stays false.
        QTest::newRow("without the look: read, look off") << entry(TagAgedEdge, number(50)) << false << 50 << 0;
    }

    void agedEdgeFromAFile()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, on);
        QFETCH(int, edge);
        QFETCH(int, unknownBytes);
        // The header is built by hand: the magic, version byte 1, the header length at byte 6,
        // then eight zero bytes for the length at offset 8 and the check at offset 12, which are
        // filled in next.
        QByteArray block = QByteArray("VmEx\x01\x00\x10\x00", 8) + QByteArray(8, '\0') + payload;
        PutU32(block, 8, std::uint32_t(payload.size()));
        // ReadExtensionBlock rejects a block whose length or check does not match (see the tail
        // rows), so both are set before reading.
        Reseal(block);
        const std::optional<SealExtension> read
            = ReadExtensionBlock(reinterpret_cast<const std::uint8_t*>(block.constData()), std::size_t(block.size()));
        QVERIFY(read);
        QCOMPARE(read->isAged(), on);
        QCOMPARE(read->agedEdge, edge);
        QCOMPARE(int(read->unknownEntries.size()), unknownBytes);
        // Written again: the edge's entry only with the look on and an edge.
        const std::vector<std::uint8_t> again = WriteExtensionBlock(*read);
        const std::optional<SealExtension> reread
            = ReadExtensionBlock(again.data(), again.size());
        QCOMPARE(reread.has_value(), !again.empty());
        if (reread)
            QCOMPARE(reread->agedEdge, on ? edge : 0);
    }

    // The line pattern and the micro-text: stored only when used, read back
    // as written, values held to their ranges on the way out.
    void securityMarksRoundTrip_data()
    {
        QTest::addColumn<SealExtension>("written");
        QTest::addColumn<int>("blockSize"); // 0: the plain record alone
        QTest::addColumn<SealExtension>("expected");
        // A pattern entry is an 8-byte head and four 4-byte values: line width, count, amplitude
        // and seed.
        const int pattern = 8 + 16;
        auto marks = [](int on, int line, int count, int amplitude, int seed, const char16_t* text, int height,
                        int inset) {
            SealExtension e;
            e.patternOn = on;
            e.patternLineUm = line;
            e.patternCount = count;
            e.patternAmplitude = amplitude;
            e.patternSeed = seed;
            e.microText = text;
            e.microTextHeightUm = height;
            e.microTextInsetUm = inset;
            return e;
        };
        const int header = int(ExtensionHeaderSize);
        // The pattern is on with ordinary values and there is no micro-text, so only the pattern
        // entry is written.
        const SealExtension plain = marks(1, 80, 24, 70, 12345, u"", 600, 300);
        QTest::newRow("pattern") << plain << header + pattern << plain;
        QTest::newRow("pattern at its extremes")
            << marks(1, 50, MaxPatternCount, 0, MaxPatternSeed, u"", 600, 300) << header + pattern
            << marks(1, 50, MaxPatternCount, 0, MaxPatternSeed, u"", 600, 300);
        // Values out of range are held on write: a line of 5 rises to 50, the count drops to
        // MaxPatternCount, an amplitude of 400 drops to 100, and a seed of -1 becomes
        // MaxPatternSeed.
        QTest::newRow("pattern values held")
            << marks(1, 5, 100000, 400, -1, u"", 600, 300) << header + pattern
            << marks(1, 50, MaxPatternCount, 100, MaxPatternSeed, u"", 600, 300);
        // With the pattern off and no micro-text nothing is stored, so these rows check only that
        // the read extension is empty.
        QTest::newRow("pattern off with values: plain record")
            << marks(0, 300, 50, 10, 9, u"", 900, 0) << 0 << marks(0, 300, 50, 10, 9, u"", 900, 0);
        QTest::newRow("pattern of 2 is off") << marks(2, 80, 24, 70, 1, u"", 600, 300) << 0
                                             << marks(2, 80, 24, 70, 1, u"", 600, 300);
        const SealExtension micro = marks(0, 80, 24, 70, 0, u"防伪微缩ABC", 750, 400);
        // A micro-text entry is an 8-byte head, height and inset as four bytes each, then two
        // bytes per UTF-16 unit; this text has 7 units.
        QTest::newRow("micro-text") << micro << header + 8 + 8 + 2 * 7 << micro;
        // A height of 5 rises to 500 and an inset of -3 rises to 0.
        QTest::newRow("micro-text values held")
            << marks(0, 80, 24, 70, 0, u"x", 5, -3) << header + 8 + 8 + 2 << marks(0, 80, 24, 70, 0, u"x", 500, 0);
        QTest::newRow("micro-text inset held")
            << marks(0, 80, 24, 70, 0, u"x", 5000, 99999999) << header + 8 + 8 + 2
            << marks(0, 80, 24, 70, 0, u"x", MaxMicroTextHeightUm, MaxMicroTextInsetUm);
        // 400 units are cut to MaxMicroTextUnits on write, and the expected extension is cut to
        // match.
        const std::u16string longText(400, u'印');
        SealExtension longer = marks(0, 80, 24, 70, 0, u"", 600, 300);
        longer.microText = longText;
        SealExtension cut = longer;
        cut.microText.resize(MaxMicroTextUnits);
        QTest::newRow("long micro-text cut") << longer << header + 8 + 8 + 2 * int(MaxMicroTextUnits) << cut;
        SealExtension both = micro;
        both.patternOn = 1;
        // Both entries go into one block, so their sizes add.
        QTest::newRow("both") << both << header + pattern + 8 + 8 + 2 * 7 << both;
    }

    void securityMarksRoundTrip()
    {
        QFETCH(SealExtension, written);
        QFETCH(int, blockSize);
        QFETCH(SealExtension, expected);
        // Same rule as for the aged look: a block is written exactly when the extension is not
        // empty.
        QCOMPARE(written.isEmpty(), blockSize == 0);
        TemplateFileResult read;
        const QString path = SaveAndRead(written, read);
        QVERIFY(!path.isEmpty());
        const QByteArray bytes = ReadAll(path);
        SealTemplate stamped = DefaultRecord();
        StampTemplateHeader(stamped);
        QCOMPARE(bytes.left(int(SealTemplateSize)), TemplateFileBytes(stamped));
        QCOMPARE(bytes.size(), qsizetype(SealTemplateSize) + blockSize);
        QCOMPARE(read.status, TemplateFileStatus::Ok);
        if (blockSize == 0) {
            QVERIFY(read.extension == SealExtension{});
            return;
        }
        // Pattern fields are compared only when a pattern is expected, because with the pattern
        // off they are not stored.
        QCOMPARE(read.extension.hasPattern(), expected.hasPattern());
        if (expected.hasPattern()) {
            QCOMPARE(read.extension.patternLineUm, expected.patternLineUm);
            QCOMPARE(read.extension.patternCount, expected.patternCount);
            QCOMPARE(read.extension.patternAmplitude, expected.patternAmplitude);
            QCOMPARE(read.extension.patternSeed, expected.patternSeed);
        }
        // The micro-text is compared even when none is expected, because an empty text must stay
        // empty.
        QVERIFY(read.extension.microText == expected.microText);
        if (expected.hasMicroText()) {
            QCOMPARE(read.extension.microTextHeightUm, expected.microTextHeightUm);
            QCOMPARE(read.extension.microTextInsetUm, expected.microTextInsetUm);
        }
        // Saved again, the same bytes.
        TemplateFileResult again;
        // SaveAndRead reuses t.cst, so path now names this second save; its tail must be exactly
        // what WriteExtensionBlock gives for the extension that was read back.
        QVERIFY(!SaveAndRead(read.extension, again).isEmpty());
        QCOMPARE(ReadAll(path), bytes.left(int(SealTemplateSize)) + Block(read.extension));
    }

    // Each known entry as another writer may have made it, and what is read
    // of it: one table of {entries, expected}. Only 1 sets an oval mark;
    // absurd values are held to their ranges; an entry shorter than its
    // values is skipped (the marks' entries set what they hold); a longer
    // one is read for what is known; the size after them still counts.
    void entriesFromAFile_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<SealExtension>("expected");
        auto entry = [](ExtensionTag tag, const QByteArray& data) {
            QByteArray bytes(8, '\0');
            bytes[0] = char(tag);
            PutU32(bytes, 4, std::uint32_t(data.size()));
            return bytes + data;
        };
        // Packs each value as four little-endian bytes, one after another.
        auto numbers = [](std::initializer_list<std::uint32_t> values) {
            QByteArray data(int(values.size()) * 4, '\0');
            int at = 0;
            for (std::uint32_t value : values) {
                PutU32(data, at, value);
                at += 4;
            }
            return data;
        };
        auto ovals = [](std::array<std::uint8_t, BorderCount> borders, std::array<std::uint8_t, TextCount> texts) {
            SealExtension e;
            e.ellipseBorders = borders;
            e.ellipseTexts = texts;
            return e;
        };
        auto aged = [](int strength, int seed) {
            SealExtension e;
            e.agedLook = 1;
            e.agedStrength = strength;
            e.agedSeed = seed;
            return e;
        };
        auto withPattern = [](int line, int count, int amplitude, int seed) {
            SealExtension e;
            e.patternOn = 1;
            e.patternLineUm = line;
            e.patternCount = count;
            e.patternAmplitude = amplitude;
            e.patternSeed = seed;
            return e;
        };
        auto withText = [](const char16_t* text, int height, int inset) {
            SealExtension e;
            e.microText = text;
            e.microTextHeightUm = height;
            e.microTextInsetUm = inset;
            return e;
        };
        const ExtensionTag borders = TagEllipseBorders;
        const ExtensionTag texts = TagEllipseTexts;
        QTest::newRow("oval marks") << entry(borders, QByteArray("\x01\x00\x01\x00\x00", 5))
                                           + entry(texts, QByteArray("\x00\x00\x00\x01", 4))
                                    << ovals({1, 0, 1, 0, 0}, {0, 0, 0, 1});
        // Only a byte of exactly 1 sets a mark. 02, ff, 80 and 7f leave their marks at 0, so only
        // the third border is set.
        QTest::newRow("oval marks absurd") << entry(borders, QByteArray("\x02\xff\x01\x80\x7f", 5))
                                           << ovals({0, 0, 1, 0, 0}, {});
        // A one-byte text entry sets only the first text mark; the other marks keep their default
        // of 0.
        QTest::newRow("oval marks short") << entry(texts, QByteArray("\x01", 1)) << ovals({}, {1, 0, 0, 0});
        // An empty oval entry sets nothing, and the extension holds only the width appended later.
        QTest::newRow("oval marks empty") << entry(borders, QByteArray()) << SealExtension{};
        // Bytes past the fifth are ignored.
        QTest::newRow("oval marks long") << entry(borders, QByteArray(1000, '\x01')) << ovals({1, 1, 1, 1, 1}, {});
        QTest::newRow("aged") << entry(TagAgedLook, numbers({30, 77})) << aged(30, 77);
        QTest::newRow("aged strength above 100") << entry(TagAgedLook, numbers({0x7FFFFFFF, 1})) << aged(100, 1);
        // 0x80000000 is the most negative 32-bit value and is held to 0.
        QTest::newRow("aged strength negative") << entry(TagAgedLook, numbers({0x80000000u, 1})) << aged(0, 1);
        // The seed's top bit is dropped: 0x80000009 reads as 9.
        QTest::newRow("aged seed with the top bit") << entry(TagAgedLook, numbers({5, 0x80000009u})) << aged(5, 9);
        QTest::newRow("aged longer entry") << entry(TagAgedLook, numbers({40, 2}) + QByteArray("later")) << aged(40, 2);
        // Three bytes cannot hold the strength, so the whole entry is skipped.
        QTest::newRow("aged short entry skipped") << entry(TagAgedLook, QByteArray("\x1e\x00\x00", 3)) << SealExtension{};
        QTest::newRow("aged empty entry skipped") << entry(TagAgedLook, QByteArray()) << SealExtension{};
        QTest::newRow("pattern") << entry(TagLinePattern, numbers({120, 30, 55, 4711})) << withPattern(120, 30, 55, 4711);
        // A strength-like count and line of 0x7FFFFFFF drop to their maximums, the negative
        // amplitude 0x80000000 rises to 0, and the seed 0xFFFFFFFF loses its top bit to become
        // MaxPatternSeed.
        QTest::newRow("pattern absurd") << entry(TagLinePattern, numbers({0x7FFFFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu}))
                                        << withPattern(MaxPatternLineUm, MaxPatternCount, 0, MaxPatternSeed);
        // A negative line and count rise to their minimums instead of to 0.
        QTest::newRow("pattern negative") << entry(TagLinePattern, numbers({0xFFFFFFFFu, 0x80000000u, 0xFFFFFF00u, 3}))
                                          << withPattern(MinPatternLineUm, MinPatternCount, 0, 3);
        QTest::newRow("pattern longer entry") << entry(TagLinePattern, numbers({60, 2, 3, 4}) + QByteArray("later"))
                                              << withPattern(60, 2, 3, 4);
        QTest::newRow("pattern short entry skipped") << entry(TagLinePattern, numbers({60, 2, 3})) << SealExtension{};
        // The text is little-endian UTF-16: the bytes 'A', 0, 'B', 0 give "AB".
        QTest::newRow("micro-text") << entry(TagMicroText, numbers({800, 1200}) + QByteArray("A\0B\0", 4))
                                    << withText(u"AB", 800, 1200);
        // A trailing odd byte cannot form a unit and is dropped.
        QTest::newRow("micro-text odd byte ignored")
            << entry(TagMicroText, numbers({800, 0}) + QByteArray("A\0B", 3)) << withText(u"A", 800, 0);
        QTest::newRow("micro-text absurd numbers")
            << entry(TagMicroText, numbers({0xFFFFFFFFu, 0x7FFFFFFF}) + QByteArray("A\0", 2))
            << withText(u"A", MinMicroTextHeightUm, MaxMicroTextInsetUm);
        // Each pair of 'A' bytes forms the unit 0x4141, and the 1000 units are cut to
        // MaxMicroTextUnits.
        QTest::newRow("micro-text too long cut")
            << entry(TagMicroText, numbers({600, 300}) + QByteArray(2 * 1000, 'A'))
            << withText(std::u16string(MaxMicroTextUnits, u'\u4141').c_str(), 600, 300);
        // Height and inset without any text give no micro-text, so the entry leaves the extension
        // as it was.
        QTest::newRow("micro-text without text") << entry(TagMicroText, numbers({600, 300})) << SealExtension{};
        QTest::newRow("micro-text short entry skipped") << entry(TagMicroText, numbers({600})) << SealExtension{};
    }

    void entriesFromAFile()
    {
        QFETCH(QByteArray, entries);
        QFETCH(SealExtension, expected);
        // The size after them still counts.
        entries += QByteArray("\x01\x00\x00\x00\x08\x00\x00\x00\x70\x94\x00\x00\x00\x00\x00\x00", 16);
        expected.physicalWidthUm = 38000;
        QByteArray block = QByteArray("VmEx\x01\x00\x10\x00", 8) + QByteArray(8, '\0') + entries;
        PutU32(block, 8, std::uint32_t(entries.size()));
        Reseal(block);
        const std::optional<SealExtension> read
            = ReadExtensionBlock(reinterpret_cast<const std::uint8_t*>(block.constData()), std::size_t(block.size()));
        QVERIFY(read);
        // Descriptions are compared first so that a mismatch prints readable fields; the == that
        // follows catches differences the descriptions leave out.
        QCOMPARE(Described(*read), Described(expected));
        QVERIFY(*read == expected);
    }

    // Whatever follows the record, the file opens with its record; only a
    // whole block of the known version gives an extension.
    void tailsAfterTheRecord_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("widthUm");

        SealExtension ext;
        ext.physicalWidthUm = 38000;
        // A valid block that holds only a width of 38000 µm.
        const QByteArray good = Block(ext);
        QTest::newRow("whole block") << good << 38000;
        // Bytes after the payload that the length names are ignored.
        QTest::newRow("block then junk") << good + QByteArray("more") << 38000;
        QTest::newRow("junk text") << QByteArray("hello, world, this is not a block") << 0;
        QTest::newRow("one byte") << QByteArray(1, 'V') << 0;
        // Ten bytes are fewer than a header, so there is no extension.
        QTest::newRow("header cut short") << good.left(10) << 0;
        // The payload is one byte short of the stored length, so the block is rejected.
        QTest::newRow("payload cut short") << good.left(good.size() - 1) << 0;

        QByteArray magic = good;
        magic[0] = 'X';
        QTest::newRow("other magic") << magic << 0;
        QByteArray version = good;
        // Byte 4 is the format version; a version this reader does not decode gives no fields.
        version[4] = 2;
        QTest::newRow("later version") << version << 0;
        QByteArray check = good;
        // Flips the lowest bit of the first value after the first entry's head without resealing,
        // so the CRC no longer matches.
        check[int(ExtensionHeaderSize) + 8] = char(check[int(ExtensionHeaderSize) + 8] ^ 1);
        QTest::newRow("bad check") << check << 0;
        QByteArray huge = good;
        // A length far past the bytes present must be rejected rather than read beyond the end.
        PutU32(huge, 8, 0xFFFFFFF0u);
        QTest::newRow("length past the end") << huge << 0;
        QByteArray entry = good;
        // The first entry's length is set past the payload and the check is recomputed, so only
        // the entry bounds can reject it.
        PutU32(entry, int(ExtensionHeaderSize) + 4, 0xFFFFFFFFu);
        Reseal(entry);
        QTest::newRow("entry longer than the payload") << entry << 0;

        // An entry of an unknown tag before the known one is skipped.
        QByteArray unknown = good;
        // Tag 0x63 with three data bytes; the block length is recomputed after the insertion.
        const QByteArray foreign = QByteArray("\x63\x00\x00\x00\x03\x00\x00\x00", 8) + QByteArray("abc");
        unknown.insert(int(ExtensionHeaderSize), foreign);
        PutU32(unknown, 8, std::uint32_t(unknown.size() - int(ExtensionHeaderSize)));
        Reseal(unknown);
        QTest::newRow("unknown tag first") << unknown << 38000;

        // Absurd stored values count as not set.
        for (const auto& [name, value] : {std::pair{"zero", 0u}, std::pair{"negative", 0xFFFFD8F0u},
                                          std::pair{"below 0.1 mm", 99u}, std::pair{"above 10 m", 10000001u}}) {
            QByteArray absurd = good;
            PutU32(absurd, int(ExtensionHeaderSize) + 8, value);
            Reseal(absurd);
            QTest::newRow(name) << absurd << 0;
        }
    }

    void tailsAfterTheRecord()
    {
        QFETCH(QByteArray, tail);
        QFETCH(int, widthUm);
        SealTemplate stamped = DefaultRecord();
        StampTemplateHeader(stamped);
        const QString path = m_dir.filePath(QStringLiteral("tail.cst"));
        // WriteFile puts the raw bytes on disk, so the tails need not come from this writer.
        WriteFile(path, TemplateFileBytes(stamped) + tail);
        const TemplateFileResult read = ReadTemplateFile(QFile::encodeName(path).toStdString());
        QCOMPARE(read.status, TemplateFileStatus::Ok);
        // The record is read whole whatever the tail holds.
        QVERIFY(std::memcmp(&*read.record, &stamped, sizeof stamped) == 0);
        QCOMPARE(read.extension.physicalWidthUm, widthUm);
    }

    // A later version stores new fields as new tags, or a block of a new
    // format version; opening and saving such a file here loses none of it.
    void laterVersionsDataSurvivesAResave_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("sameBytes");

        SealExtension ext;
        ext.physicalWidthUm = 38000;
        ext.agedLook = 1;
        ext.agedSeed = 7;
        const QByteArray good = Block(ext);
        // Tag 9 is unknown here; its entry carries five bytes.
        const QByteArray later = QByteArray("\x09\x00\x00\x00\x05\x00\x00\x00", 8) + QByteArray("later");

        QByteArray after = good + later;
        // The block length is recomputed so that it covers the appended entry.
        PutU32(after, 8, std::uint32_t(after.size() - int(ExtensionHeaderSize)));
        Reseal(after);
        QTest::newRow("unknown tag after the known ones") << after << true;

        QByteArray before = good;
        before.insert(int(ExtensionHeaderSize), later);
        PutU32(before, 8, std::uint32_t(before.size() - int(ExtensionHeaderSize)));
        Reseal(before);
        // Saving may write the unknown entry in another place, so for this row only the size and
        // what is read again are checked, not the bytes.
        QTest::newRow("unknown tag first") << before << false;

        SealExtension marked = ext;
        marked.patternOn = 1;
        marked.microText = u"微缩";
        QByteArray markedAfter = Block(marked) + later;
        PutU32(markedAfter, 8, std::uint32_t(markedAfter.size() - int(ExtensionHeaderSize)));
        Reseal(markedAfter);
        QTest::newRow("unknown tag after the pattern and micro-text") << markedAfter << true;

        QByteArray version = good + later;
        version[4] = 2;
        // The check covers only the payload, so changing the version byte keeps the block intact
        // but makes it one of another version, which is carried over as it stands.
        QTest::newRow("block of version 2") << version << true;
        QByteArray header = good;
        header[6] = 24;
        // The header length byte says 24, and eight extra bytes make up the longer header; such a
        // block is also carried over unchanged.
        QTest::newRow("longer header") << header + QByteArray(8, 'h') << true;
    }

    void laterVersionsDataSurvivesAResave()
    {
        QFETCH(QByteArray, tail);
        QFETCH(bool, sameBytes);
        SealTemplate stamped = DefaultRecord();
        StampTemplateHeader(stamped);
        const QByteArray original = TemplateFileBytes(stamped) + tail;
        const QString path = m_dir.filePath(QStringLiteral("later.cst"));
        const QString again = m_dir.filePath(QStringLiteral("again.cst"));
        WriteFile(path, original);
        const TemplateFileResult read = ReadTemplateFile(QFile::encodeName(path).toStdString());
        QCOMPARE(read.status, TemplateFileStatus::Ok);
        // No field of ours is set alongside the foreign block, so saving must keep all of it.
        QVERIFY(!read.extension.foreignBlockWouldBeLost());
        QCOMPARE(WriteTemplateFile(QFile::encodeName(again).toStdString(), *read.record, read.extension).status,
                 TemplateFileStatus::Ok);
        const QByteArray saved = ReadAll(again);
        // Even when the bytes may be ordered differently, nothing is lost or added.
        QCOMPARE(saved.size(), original.size());
        if (sameBytes)
            QCOMPARE(saved, original);
        const TemplateFileResult reread = ReadTemplateFile(QFile::encodeName(again).toStdString());
        // Reading the saved file gives the same extension as the first read.
        QVERIFY(reread.extension == read.extension);
    }

    // A block of another version cannot take a field of ours: the design
    // that sets one says so before it is saved.
    void foreignBlockLostOnlyWhenTheDesignSetsFieldsOfItsOwn()
    {
        SealExtension extension;
        // A bare header whose version byte is 2, held as it would be after reading a block of
        // another version.
        extension.foreignBlock = {'V', 'm', 'E', 'x', 2, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QVERIFY(!extension.foreignBlockWouldBeLost());
        // A foreign block alone makes the extension non-empty, so it is written back.
        QVERIFY(!extension.isEmpty());
        extension.physicalWidthUm = 40000;
        // Setting a field of our own requires a block of our version, which cannot hold the
        // foreign block as well.
        QVERIFY(extension.foreignBlockWouldBeLost());
        const std::vector<std::uint8_t> block = WriteExtensionBlock(extension);
        const std::optional<SealExtension> read = ReadExtensionBlock(block.data(), block.size());
        QVERIFY(read);
        QCOMPARE(read->physicalWidthUm, 40000);
        // The written block holds the width only; the foreign bytes are gone.
        QVERIFY(read->foreignBlock.empty());
    }

    void physicalSizeOfADesign_data()
    {
        QTest::addColumn<int>("widthPx");
        QTest::addColumn<int>("heightPx");
        QTest::addColumn<int>("widthUm");
        QTest::addColumn<int>("heightUm");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        // Without a stored size each pixel counts as 0.16 mm, so 300 px gives 48 mm.
        QTest::newRow("default 0.16 mm a pixel") << 300 << 300 << 0 << 0 << 48.0 << 48.0;
        QTest::newRow("not square") << 300 << 200 << 0 << 0 << 48.0 << 32.0;
        QTest::newRow("width set, height follows") << 300 << 300 << 38000 << 0 << 38.0 << 38.0;
        // The height follows the pixel aspect: 40 × 200 / 300 ≈ 26.67 mm.
        QTest::newRow("width set, aspect kept") << 300 << 200 << 40000 << 0 << 40.0 << 40.0 * 200 / 300;
        QTest::newRow("both set") << 300 << 300 << 40000 << 30000 << 40.0 << 30.0;
        // A height set alone does not change the width, which keeps the pixel default.
        QTest::newRow("only height set") << 300 << 300 << 0 << 20000 << 48.0 << 20.0;
        // Zero or negative pixel counts give 0 mm.
        QTest::newRow("no pixels") << 0 << -5 << 0 << 0 << 0.0 << 0.0;
        // With no pixel width the aspect cannot be taken, so the height comes out as 0 although
        // the stored width is used.
        QTest::newRow("width set, no pixels") << 0 << 300 << 38000 << 0 << 38.0 << 0.0;
        // 5 µm and -7 µm are out of range and count as unset, so the pixel default applies.
        QTest::newRow("out of range stored") << 300 << 300 << 5 << -7 << 48.0 << 48.0;
    }

    void physicalSizeOfADesign()
    {
        QFETCH(int, widthPx);
        QFETCH(int, heightPx);
        QFETCH(int, widthUm);
        QFETCH(int, heightUm);
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        SealTemplate record = DefaultRecord();
        record.width = widthPx;
        record.height = heightPx;
        // This brace initialisation sets the first two members of SealExtension, the physical
        // width and height in micrometres.
        const PhysicalSize size = DesignPhysicalSize(record, SealExtension{widthUm, heightUm});
        // The tolerance absorbs floating rounding, and the message prints the value actually
        // computed.
        QVERIFY2(std::abs(size.widthMm - widthMm) < 1e-9, qPrintable(QString::number(size.widthMm)));
        QVERIFY2(std::abs(size.heightMm - heightMm) < 1e-9, qPrintable(QString::number(size.heightMm)));
    }

    void millimetresToStoredValues()
    {
        // Millimetres times 1000 give micrometres.
        QCOMPARE(MillimetresToUm(41.5), 41500);
        QCOMPARE(MillimetresToUm(0.1), 100);
        QCOMPARE(MillimetresToUm(10000), 10000000);
        // 0.05 mm is 50 µm, below the 100 µm minimum, so the result is 0, the value for "not set".
        QCOMPARE(MillimetresToUm(0.05), 0);
        QCOMPARE(MillimetresToUm(-3), 0);
        // 10000.5 mm is above the 10 m maximum, so the result is 0.
        QCOMPARE(MillimetresToUm(10000.5), 0);
        // NaN and infinity also give 0 rather than an undefined conversion.
        QCOMPARE(MillimetresToUm(std::numeric_limits<double>::quiet_NaN()), 0);
        QCOMPARE(MillimetresToUm(std::numeric_limits<double>::infinity()), 0);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs every slot; including the moc file
// supplies the meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestExtensionBlock)
#include "test_extension_block.moc"
