// JSON templates: the form made from the field table, read back without a
// value changed, its errors naming the key, the edits of a batch column under
// the limit rules, and the shipped schema checked by python3-jsonschema.

#include "BuiltinTemplates.h"
#include "DesignFile.h"
#include "DesignJson.h"
#include "DesignSchema.h"
#include "ExtensionBlock.h"
#include "FieldPath.h"
#include "FieldText.h"
#include "PictureShape.h"
#include "SealEnums.h"
#include "SealDefaults.h"
#include "TemplateBytes.h"
#include "TemplateHeader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <functional>

using namespace vermilion;

// std::function has to be registered as a metatype before QTest can carry it in a data column.
Q_DECLARE_METATYPE(std::function<void(SealDesign&)>)

namespace {

using Change = std::function<void(SealDesign&)>;

// The bytes of the .cst file the program writes for a design.
QByteArray CstBytes(SealDesign design)
{
    // design is taken by value, so stamping the header changes only this copy. The record bytes
    // come first and the extension block is appended after them.
    StampTemplateHeader(design.record);
    const TemplateImage image = WriteTemplateBytes(design.record);
    QByteArray bytes(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    const std::vector<std::uint8_t> block = WriteExtensionBlock(design.extension);
    bytes.append(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
    return bytes;
}

SealDesign ThroughJson(const SealDesign& design)
{
    // Sends the design to JSON and back over the default base. A failure is logged and yields an
    // empty SealDesign, which then fails whatever comparison follows.
    const DesignJsonResult read = DesignFromJson(DesignToJson(design), DefaultJsonBase());
    if (!read.design)
        qWarning() << DesignFailureText(read.error);
    return read.design.value_or(SealDesign{});
}

SealDesign Default()
{
    // The base that keys left out are filled from; the tests also start from it as their default
    // seal.
    return DefaultJsonBase();
}

} // namespace

class TestDesignJson : public QObject {
    Q_OBJECT

private slots:
    // Every built-in and the default seal: .cst -> .json -> .cst, byte for byte.
    void builtinsRoundTripByteIdentical()
    {
        // The default seal and every built-in, each made into a design of record plus extension.
        std::vector<SealDesign> designs{Default()};
        for (int id : BuiltinTemplateIds) {
            const std::optional<BuiltinDesign> builtin = LoadBuiltinDesign(id);
            QVERIFY(builtin);
            designs.push_back(SealDesign{builtin->record, builtin->extension});
        }
        // Comparing the written .cst bytes covers every field, the stamped header included.
        for (const SealDesign& design : designs)
            QCOMPARE(CstBytes(ThroughJson(design)), CstBytes(design));
    }

    // Values a file made elsewhere may hold are kept, however odd; a limit
    // rule of the grid would have changed each of them.
    void oddValuesKept_data()
    {
        // An edit applied to the default design before the round trip.
        QTest::addColumn<Change>("change");
        QTest::newRow("negative size") << Change([](SealDesign& d) { d.record.width = -5; });
        QTest::newRow("line width 0") << Change([](SealDesign& d) { d.record.borders[1].lineWidth = 0; });
        QTest::newRow("roundness 250") << Change([](SealDesign& d) { d.record.shapes[2].roundness = 250; });
        QTest::newRow("unknown layout") << Change([](SealDesign& d) { d.record.texts[3].layout = 99; });
        // Reserved fields at INT_MIN and INT_MAX must survive the round trip.
        QTest::newRow("reserved words") << Change([](SealDesign& d) {
            d.record.texts[0].reserved1 = INT_MIN;
            d.record.texts[2].reserved2 = INT_MAX;
        });
        QTest::newRow("text without terminator") << Change([](SealDesign& d) {
            // Every unit of the field is filled, so the text has no terminating zero.
            for (char16_t& unit : d.record.texts[1].content)
                unit = u'印';
        });
        QTest::newRow("lone surrogate") << Change([](SealDesign& d) {
            // A high surrogate with no low surrogate after it, between 'a' and 'z'.
            SetFieldText(d.record.texts[0].content, u"a\xD800z");
        });
        QTest::newRow("control characters") << Change([](SealDesign& d) {
            // A tab, a double quote, a backslash and a newline, all of which JSON has to escape.
            SetFieldText(d.record.shapes[0].imagePath, u"/tmp/\t\"x\\\n.png");
        });
        QTest::newRow("font weight 700, face of 32 units") << Change([](SealDesign& d) {
            // Values beyond plain flags: bold 700, underline -1, and a face name that fills every
            // unit.
            d.record.texts[0].font.bold = 700;
            d.record.texts[0].font.underline = -1;
            for (char16_t& unit : d.record.texts[0].font.faceName)
                unit = u'F';
        });
        QTest::newRow("mark 7, aged look 5") << Change([](SealDesign& d) {
            // An ellipse mark of 7, an aged look of 5 and a negative strength.
            d.extension.ellipseBorders[0] = 7;
            d.extension.agedLook = 5;
            d.extension.agedStrength = -3;
        });
        QTest::newRow("aged with a worn edge") << Change([](SealDesign& d) {
            d.extension.agedLook = 1;
            d.extension.agedSeed = 31;
            d.extension.agedEdge = 65;
        });
        // agedEdge 100 must be kept although agedLook stays off.
        QTest::newRow("worn edge kept with the look off") << Change([](SealDesign& d) { d.extension.agedEdge = 100; });
        QTest::newRow("stored sizes") << Change([](SealDesign& d) {
            // 41234 µm is not a whole millimetre, and MinPhysicalUm is the smallest allowed size.
            d.extension.physicalWidthUm = 41234;
            d.extension.physicalHeightUm = MinPhysicalUm;
        });
        QTest::newRow("colours") << Change([](SealDesign& d) {
            // A background with every bit set, and a colour whose top byte is not zero.
            d.record.backgroundColor = 0xFFFFFFFF;
            d.record.texts[2].color = 0x12345678;
        });
        QTest::newRow("a later version's entries") << Change([](SealDesign& d) {
            // Extension bytes this version does not know must come back unchanged, as opaque
            // bytes.
            d.extension.unknownEntries = {9, 0, 0, 0, 3, 0, 0, 0, 'n', 'e', 'w'};
        });
        QTest::newRow("a block of another version") << Change([](SealDesign& d) {
            // A whole block of another version is kept as bytes as well.
            d.extension.foreignBlock = {'V', 'm', 'E', 'x', 2, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        });
    }

    void oddValuesKept()
    {
        QFETCH(Change, change);
        SealDesign design = Default();
        change(design);
        const SealDesign back = ThroughJson(design);
        // The round trip must give both an equal design and identical .cst bytes.
        QVERIFY(back == design);
        QCOMPARE(CstBytes(back), CstBytes(design));
    }

    // A template's relative picture paths are taken from its own folder,
    // wherever the program runs, and its file keeps them as written: read and
    // written again, the same bytes.
    void relativePicturesFromTheTemplatesFolder()
    {
        QTemporaryDir dir;
        SealDesign design = Default();
        // A relative picture path in slot 4 and an absolute one in slot 3.
        design.record.shapes[4].type = ShapeImage;
        SetFieldText(design.record.shapes[4].imagePath, u"pics/logo.png");
        design.record.shapes[3].type = ShapeImage;
        SetFieldText(design.record.shapes[3].imagePath, u"/srv/seals/logo.png");
        // The same checks run through a JSON file and through a .cst file.
        for (const char* name : {"t.json", "t.cst"}) {
            const QString path = dir.filePath(QLatin1String(name));
            QCOMPARE(WriteDesignFile(path, design).status, TemplateFileStatus::Ok);
            const DesignFileResult read = ReadDesignFile(path);
            QCOMPARE(read.status, TemplateFileStatus::Ok);
            // The folder the reader records for the file. ShapePicturePath joins the relative path
            // to it and leaves the absolute path as it is.
            const std::u16string& folder = read.extension.pictureFolder.path;
            QCOMPARE(ShapePicturePath(read.record->shapes[4], folder), dir.filePath(QStringLiteral("pics/logo.png")));
            QCOMPARE(ShapePicturePath(read.record->shapes[3], folder), QStringLiteral("/srv/seals/logo.png"));
            const QString again = dir.filePath(QStringLiteral("again-") + QLatin1String(name));
            // The design is written again from what was read. The relative path must still come
            // out relative, so the two files are identical.
            QCOMPARE(WriteDesignFile(again, SealDesign{*read.record, read.extension}).status, TemplateFileStatus::Ok);
            QFile first(path);
            QFile second(again);
            QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
            QCOMPARE(second.readAll(), first.readAll());
        }
    }

    // A stored side outside 0.1 to 10000 mm counts as not set, in JSON as a
    // template file's reader takes it: written as not stored.
    void sizesOutOfBoundsAreNotStored()
    {
        SealDesign design = Default();
        // 5 µm is 0.005 mm, below 0.1 mm (100 µm). INT_MAX µm, about 2147 m, is far past 10000 mm
        // (10000000 µm). Both must come back as 0, meaning not stored.
        design.extension.physicalWidthUm = 5;
        design.extension.physicalHeightUm = INT_MAX;
        SealDesign unset = design;
        unset.extension.physicalWidthUm = 0;
        unset.extension.physicalHeightUm = 0;
        const SealDesign back = ThroughJson(design);
        QVERIFY(back == unset);
        QCOMPARE(CstBytes(back), CstBytes(unset));
    }

    // What is wrong is named by the key's path; nothing is half read.
    void errorsNameTheKey_data()
    {
        // A JSON document and the start of the message it must fail with.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // Each message leads with the key's path, then a full-width colon and the reason.
        QTest::newRow("unknown key") << QByteArray(R"({"widht": 3})") << "widht：没有这个名称";
        // Index 2 is the third item, and the path names it as texts[2].
        QTest::newRow("unknown key in an item") << QByteArray(R"({"texts": [{}, {}, {"sizee": 1}]})")
                                                << "texts[2].sizee：没有这个名称";
        QTest::newRow("text for an integer") << QByteArray(R"({"texts": [{}, {}, {"size": "20"}]})")
                                             << "texts[2].size：应为";
        QTest::newRow("fraction") << QByteArray(R"({"width": 1.5})") << "width：应为";
        // 3000000000 is above INT_MAX, 2147483647.
        QTest::newRow("beyond 32 bits") << QByteArray(R"({"width": 3000000000})") << "width：应为";
        // 1e308 parses as a finite double but is no 32-bit integer, so the key is named.
        QTest::newRow("absurd number") << QByteArray(R"({"width": 1e308})") << "width：应为";
        // 1e999 overflows a double, so the document fails to parse and there is no key to name.
        QTest::newRow("number too large to parse") << QByteArray(R"({"width": 1e999})") << "JSON 无效";
        QTest::newRow("object for an array") << QByteArray(R"({"texts": {}})") << "texts：应为数组";
        // Five texts where four is the most allowed.
        QTest::newRow("too many items") << QByteArray(R"({"texts": [{}, {}, {}, {}, {}]})") << "texts：最多 4 项";
        QTest::newRow("bad colour") << QByteArray(R"({"borders": [{"lineColor": "red"}]})") << "borders[0].lineColor：应为颜色";
        QTest::newRow("bad switch") << QByteArray(R"({"aged": {"on": "yes"}})") << "aged.on：应为";
        QTest::newRow("mark beyond a byte") << QByteArray(R"({"borders": [{"ellipse": 300}]})")
                                            << "borders[0].ellipse：这个值超出";
        // 261 characters are refused in a file, whereas a column edit cuts longer content down to
        // 259.
        QTest::newRow("text too long") << QByteArray("{\"texts\": [{\"content\": \"" + QByteArray(261, 'a') + "\"}]}")
                                       << "texts[0].content：这个值超出";
        // An escaped zero character counts as out of range.
        QTest::newRow("zero character") << QByteArray(R"({"texts": [{"content": "a\u0000b"}]})")
                                        << "texts[0].content：这个值超出";
        // weight is not a key of font; bold is.
        QTest::newRow("font key") << QByteArray(R"({"texts": [{"font": {"weight": 700}}]})") << "texts[0].font.weight：没有这个名称";
        // 33 units, one more than the 32 a face name holds.
        QTest::newRow("face too long") << QByteArray("{\"texts\": [{\"font\": {\"faceName\": \"" + QByteArray(33, 'f') + "\"}}]}")
                                       << "texts[0].font.faceName：这个值超出";
        QTest::newRow("size not a number") << QByteArray(R"({"physicalSize": {"widthMm": "40"}})")
                                           << "physicalSize.widthMm：应为毫米数";
        QTest::newRow("size key") << QByteArray(R"({"physicalSize": {"depthMm": 4}})") << "physicalSize.depthMm：没有这个名称";
        // What --size-mm and the grid refuse.
        QTest::newRow("size negative") << QByteArray(R"({"physicalSize": {"widthMm": -5}})")
                                       << "physicalSize.widthMm：应为 0.1 到 10000 的毫米数";
        // 1e-300 is positive but still below 0.1 mm.
        QTest::newRow("size all but 0") << QByteArray(R"({"physicalSize": {"widthMm": 1e-300}})")
                                        << "physicalSize.widthMm：应为 0.1 到 10000 的毫米数";
        // 0.04 mm is refused even with heightStored set.
        QTest::newRow("size under 0.1 mm") << QByteArray(R"({"physicalSize": {"heightMm": 0.04, "heightStored": true}})")
                                           << "physicalSize.heightMm：应为 0.1 到 10000 的毫米数";
        QTest::newRow("size past 10 m") << QByteArray(R"({"physicalSize": {"widthMm": 10000.5}})")
                                        << "physicalSize.widthMm：应为 0.1 到 10000 的毫米数";
        // A key given twice: the document model would keep the last one.
        QTest::newRow("key twice") << QByteArray(R"({"width": 300, "height": 10, "width": 3})")
                                   << "width：同一个对象中这个键出现了两次";
        // Duplicate keys are found inside array items and inside nested objects too.
        QTest::newRow("key twice in an item") << QByteArray(R"({"texts": [{}, {"size": 1, "content": "a", "size": 2}]})")
                                              << "texts[1].size：同一个对象中这个键出现了两次";
        QTest::newRow("key twice in the size")
            << QByteArray(R"({"physicalSize": {"widthMm": 40, "widthMm": -5}})")
            << "physicalSize.widthMm：同一个对象中这个键出现了两次";
        // widthStored given without widthMm is reported under widthMm.
        QTest::newRow("stored without size") << QByteArray(R"({"physicalSize": {"widthStored": true}})")
                                             << "physicalSize.widthMm：应为毫米数";
        QTest::newRow("entries cut off") << QByteArray(R"({"unknownExtension": {"entries": "CQAAAAMAAAA="}})")
                                         << "unknownExtension.entries：不是模版文件的扩展数据";
        // "%%%" is not Base64.
        QTest::newRow("not Base64") << QByteArray(R"({"unknownExtension": {"block": "%%%"}})")
                                    << "unknownExtension.block：应为 Base64";
        QTest::newRow("not an object") << QByteArray("[1, 2]") << "JSON 的顶层应为对象";
        QTest::newRow("trailing garbage") << QByteArray(R"({"width": 3} x)") << "JSON 无效";
        // 200000 opening brackets, nested deeper than the JSON reader accepts.
        QTest::newRow("deep") << QByteArray(200000, '[') << "JSON 无效";
        // 2 MiB of content: the size is refused before any key is looked at, so the message is
        // about the document's size, not the content's length.
        QTest::newRow("huge") << QByteArray("{\"texts\": [{\"content\": \"" + QByteArray(2 * 1024 * 1024, 'a') + "\"}]}")
                              << "JSON 太大";
    }

    void errorsNameTheKey()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        // A failed read must return no design at all, so nothing is half read.
        const DesignJsonResult read = DesignFromJson(json, Default());
        QVERIFY(!read.design);
        const QString shown = DesignFailureText(read.error);
        // Only the start of the message is compared.
        QVERIFY2(shown.startsWith(error), qPrintable(shown));
    }

    // Colours are written as the grid shows them, #RRGGBB (none: nothing
    // painted); the stored 0x00BBGGRR of earlier files still reads.
    void colourForms_data()
    {
        // The text given, the stored 0x00BBGGRR value, and the text written back.
        QTest::addColumn<QString>("given");
        QTest::addColumn<uint>("stored");
        QTest::addColumn<QString>("written");
        // Red goes in the low byte: "#C80000" stores 0x000000C8. "#0080ff" (red 00, green 80, blue
        // FF) stores 0x00FF8000 and is written back in upper case.
        QTest::newRow("seal red") << "#C80000" << 0x000000C8u << "#C80000";
        QTest::newRow("lower case") << "#0080ff" << 0x00FF8000u << "#0080FF";
        QTest::newRow("none") << "none" << uint(ColorTransparent) << "none";
        QTest::newRow("earlier form") << "0x000000C8" << 0x000000C8u << "#C80000";
        // "0xff" is 0x000000FF, red FF, so it is written back as "#FF0000".
        QTest::newRow("earlier form, short") << "0xff" << 0x000000FFu << "#FF0000";
        // A colour with a non-zero top byte has no #RRGGBB form, so it is written back in hex
        // form.
        QTest::newRow("a top byte kept") << "0x01C80000" << 0x01C80000u << "0x01C80000";
    }
    void colourForms()
    {
        QFETCH(QString, given);
        QFETCH(uint, stored);
        QFETCH(QString, written);
        // The colour text is put into the first text's color key.
        const QByteArray json = "{\"texts\": [{\"color\": \"" + given.toUtf8() + "\"}]}";
        const DesignJsonResult read = DesignFromJson(json, Default());
        QVERIFY2(read.design, qPrintable(DesignFailureText(read.error)));
        QCOMPARE(read.design->record.texts[0].color, SealColor(stored));
        // The design is written back to JSON and parsed with QJsonDocument to read the colour
        // text.
        const QJsonObject back = QJsonDocument::fromJson(DesignToJson(*read.design)).object();
        QCOMPARE(back.value(QStringLiteral("texts")).toArray().at(0).toObject().value(QStringLiteral("color")).toString(),
                 written);
        // A batch column takes what the file takes.
        SealDesign edited = Default();
        // An empty failure text means the edit was taken.
        QCOMPARE(DesignFailureText(EditDesignField(edited, QStringLiteral("texts[0].color"), given)), QString());
        QCOMPARE(edited.record.texts[0].color, SealColor(stored));
    }

    // A key left out keeps the base's value; a partial template is the default seal with its changes.
    void missingKeysKeepTheBase()
    {
        // The first text is an empty object and keeps the base. The second changes content and
        // bold, and widthMm 40 is stored as 40000 µm.
        const DesignJsonResult read = DesignFromJson(
            R"({"texts": [{}, {"content": "财务专用章", "font": {"bold": true}}], "physicalSize": {"widthMm": 40}})", Default());
        QVERIFY2(read.design, qPrintable(DesignFailureText(read.error)));
        SealDesign expected = Default();
        SetFieldText(expected.record.texts[1].content, u"财务专用章");
        expected.record.texts[1].font.bold = 1;
        expected.extension.physicalWidthUm = 40000;
        QVERIFY(*read.design == expected);
    }

    // A batch column is an edit: the grid's limit rules apply, an empty cell changes nothing.
    void columnEdits_data()
    {
        // A field path, the cell's text, and the change expected on the default design.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Change>("expected");
        QTest::newRow("content") << "texts[0].content" << "甲公司" << Change([](SealDesign& d) {
            SetFieldText(d.record.texts[0].content, u"甲公司");
        });
        // 300 characters are cut to 259 rather than refused, unlike the file reader, which refuses
        // 261.
        QTest::newRow("content cut to fit") << "texts[3].content" << QString(300, QLatin1Char('a')) << Change([](SealDesign& d) {
            SetFieldText(d.record.texts[3].content, std::u16string(259, u'a'));
        });
        // -4 is raised to the smallest line width, 1.
        QTest::newRow("line width at least 1") << "borders[0].lineWidth" << "-4"
                                               << Change([](SealDesign& d) { d.record.borders[0].lineWidth = 1; });
        // Strength 150 is held to 100; in the next rows edge 101 is held to 100 and -7 to 0.
        QTest::newRow("strength held to 100") << "aged.strength" << "150"
                                              << Change([](SealDesign& d) { d.extension.agedStrength = 100; });
        QTest::newRow("edge held to 100") << "aged.edge" << "101"
                                          << Change([](SealDesign& d) { d.extension.agedEdge = 100; });
        QTest::newRow("edge held to 0") << "aged.edge" << "-7" << Change([](SealDesign& d) { d.extension.agedEdge = 0; });
        QTest::newRow("edge") << "aged.edge" << "45" << Change([](SealDesign& d) { d.extension.agedEdge = 45; });
        // -3 becomes 0.
        QTest::newRow("width not negative") << "width" << "-3" << Change([](SealDesign& d) { d.record.width = 0; });
        // The switch takes its shown text, "开启", as on.
        QTest::newRow("switch by its text") << "aged.on" << "开启" << Change([](SealDesign& d) { d.extension.agedLook = 1; });
        QTest::newRow("font bold") << "texts[1].font.bold" << "true"
                                   << Change([](SealDesign& d) { d.record.texts[1].font.bold = 1; });
        // "#FF8000" is stored as 0x000080FF, with red FF in the low byte.
        QTest::newRow("colour as #RRGGBB") << "texts[2].color" << "#FF8000"
                                           << Change([](SealDesign& d) { d.record.texts[2].color = 0x000080FF; });
        // 40.5 mm is 40500 µm.
        QTest::newRow("size in mm") << "physicalSize.widthMm" << "40.5"
                                    << Change([](SealDesign& d) { d.extension.physicalWidthUm = 40500; });
        // The expected change for an empty cell does nothing.
        QTest::newRow("empty cell") << "texts[0].size" << "" << Change([](SealDesign&) {});
    }

    void columnEdits()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(Change, expected);
        SealDesign design = Default();
        // The expected design is the default with the row's change applied.
        SealDesign wanted = Default();
        expected(wanted);
        QCOMPARE(DesignFailureText(EditDesignField(design, path, text)), QString());
        QVERIFY(design == wanted);
    }

    void columnErrors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<DesignFailureCode>("code");
        QTest::addColumn<QString>("words");
        constexpr DesignFailureCode Unknown = DesignFailureCode::UnknownKey;
        QTest::newRow("no such field") << "texts[0].contnet" << "x" << Unknown << "texts[0].contnet：没有这个名称";
        // texts has four items, indices 0 to 3, so index 4 names no field.
        QTest::newRow("item out of range") << "texts[4].content" << "x" << Unknown << "texts[4].content：没有这个名称";
        // aged is a single group, not a list, so an index makes the path unknown.
        QTest::newRow("index on a single group") << "aged[0].on" << "true" << Unknown << "aged[0].on：没有这个名称";
        QTest::newRow("no number") << "texts[0].size" << "big" << DesignFailureCode::NotAnInteger
                                   << "texts[0].size：值无效：big（应为整数）";
        QTest::newRow("bad colour") << "texts[0].color" << "red" << DesignFailureCode::NotAColour
                                    << "texts[0].color：值无效：red（应为颜色：#RRGGBB，或 none 表示无色）";
        // 0 mm lies below the 0.1 mm minimum.
        QTest::newRow("size out of range") << "physicalSize.widthMm" << "0" << DesignFailureCode::NotMillimetres
                                           << "physicalSize.widthMm：值无效：0（应为 0.1 到 10000 的毫米数）";
    }

    void columnErrors()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(DesignFailureCode, code);
        QFETCH(QString, words);
        SealDesign design = Default();
        const DesignFailure failure = EditDesignField(design, path, text);
        QCOMPARE(int(failure.code), int(code));
        QCOMPARE(failure.path, path);
        QCOMPARE(DesignFailureText(failure), words);
        QVERIFY(design == Default());
    }

    // Both forms through files; a .json name writes the JSON form.
    void filesOfBothForms()
    {
        QTemporaryDir dir;
        SealDesign design = Default();
        design.extension.agedLook = 1;
        SetFieldText(design.record.texts[0].content, u"乙公司");
        // T.JSON checks that the suffix is matched whatever its case.
        for (const char* name : {"t.json", "t.cst", "T.JSON"}) {
            const QString path = dir.filePath(QLatin1String(name));
            QCOMPARE(WriteDesignFile(path, design).status, TemplateFileStatus::Ok);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The file must start with '{' exactly when the path counts as JSON.
            QCOMPARE(file.peek(1) == "{", IsJsonTemplatePath(path));
            // A JSON template names its schema first.
            if (IsJsonTemplatePath(path))
                QVERIFY(file.peek(200).contains("\"$schema\": \"" + DesignSchemaUri().toUtf8() + '"'));
            const DesignFileResult read = ReadDesignFile(path);
            QCOMPARE(read.status, TemplateFileStatus::Ok);
            QVERIFY((SealDesign{*read.record, read.extension} == design));
        }
        // A byte order mark (as some editors write) is no error.
        QByteArray withMark = "\xEF\xBB\xBF" + DesignToJson(design);
        QCOMPARE(ReadDesignBytes(withMark, QStringLiteral("x.json")).status, TemplateFileStatus::Ok);
        // A width given as text fails as an invalid template.
        const DesignFileResult bad = ReadDesignBytes(R"({"width": "x"})", QStringLiteral("bad.json"));
        QCOMPARE(bad.status, TemplateFileStatus::InvalidTemplate);
        // The failure message starts with the file name, then the key that failed.
        QCOMPARE(DesignFileFailureText(bad).left(20), QStringLiteral("打开失败 bad.json：width："));
    }

    // The schema states the ranges values are drawn within.
    void schemaStatesRanges_data()
    {
        // The group, the key, and the integer bounds the schema must state for it.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("pattern line width") << "pattern" << "lineWidthUm" << 50 << 300;
        QTest::newRow("pattern lines") << "pattern" << "count" << 1 << 60;
        QTest::newRow("micro-text height") << "microText" << "heightUm" << 500 << 1000;
        QTest::newRow("aged strength") << "aged" << "strength" << 0 << 100;
        QTest::newRow("pattern amplitude") << "pattern" << "amplitude" << 0 << 100;
        QTest::newRow("micro-text inset") << "microText" << "insetUm" << 0 << 20000;
        QTest::newRow("aged edge") << "aged" << "edge" << 0 << 100;
    }

    void schemaStatesRanges()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        const QJsonObject schema = QJsonDocument::fromJson(DesignJsonSchema()).object();
        const auto properties = [](const QJsonObject& object) {
            return object.value(QLatin1String("properties")).toObject();
        };
        // Looks up properties.<group>.properties.<key> in the schema.
        const QJsonObject field = properties(properties(schema).value(group).toObject()).value(key).toObject();
        QCOMPARE(field.value(QLatin1String("type")).toString(), QStringLiteral("integer"));
        // A missing bound reads as -1 and so fails against every expected value in these rows.
        QCOMPARE(field.value(QLatin1String("minimum")).toInt(-1), minimum);
        QCOMPARE(field.value(QLatin1String("maximum")).toInt(-1), maximum);
    }

    // Strict validators (ajv's strict mode) refuse a list of types ("type":
    // ["boolean", "integer"]); both shipped schemas give alternatives instead.
    void schemasListNoUnionTypes_data()
    {
        QTest::addColumn<QByteArray>("schema");
        QTest::newRow("templates") << DesignJsonSchema();
        // The job schema is read from the source tree; a failed open aborts the data function.
        QFile jobs(QStringLiteral(VERMILION_SOURCE_DIR "/res/schema/job.schema.json"));
        QVERIFY(jobs.open(QIODevice::ReadOnly));
        QTest::newRow("stamping jobs") << jobs.readAll();
    }

    void schemasListNoUnionTypes()
    {
        QFETCH(QByteArray, schema);
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(schema, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QStringList unions;
        // Walks the whole document, array items by index and object members by key, and records
        // the path of any "type" whose value is an array. For example, {"properties": {"on":
        // {"type": ["boolean", "integer"]}}} records "/properties/on".
        std::function<void(const QJsonValue&, const QString&)> walk = [&](const QJsonValue& value, const QString& at) {
            if (value.isArray()) {
                const QJsonArray items = value.toArray();
                for (qsizetype i = 0; i < items.size(); ++i)
                    walk(items[i], at + QStringLiteral("/%1").arg(i));
                return;
            }
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (it.key() == QLatin1String("type") && it.value().isArray())
                    unions << at;
                walk(it.value(), at + QLatin1Char('/') + it.key());
            }
        };
        walk(document.object(), QString());
        QVERIFY2(unions.isEmpty(), qPrintable(unions.join(QLatin1Char(' '))));
    }

    // The shipped schema is the one the table makes, and python3-jsonschema
    // finds our output valid under it (and a wrong document not).
    void schemaValidatesOutput()
    {
        QFile shipped(QStringLiteral(VERMILION_SOURCE_DIR "/res/schema/seal.schema.json"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        // The shipped file must equal, byte for byte, the schema the program makes; the message
        // tells how to regenerate it.
        QVERIFY2(shipped.readAll() == DesignJsonSchema(),
                 "res/schema/seal.schema.json is out of date: vermilion-render --schema > res/schema/seal.schema.json");

        QTemporaryDir dir;
        QStringList documents;
        // Each document gets the next name in turn, d0.json, d1.json and so on, numbered by how
        // many are already listed.
        auto add = [&](const QByteArray& json) {
            const QString path = dir.filePath(QStringLiteral("d%1.json").arg(documents.size()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(json);
            documents << path;
        };
        add(DesignToJson(Default()));
        for (int id : BuiltinTemplateIds) {
            const std::optional<BuiltinDesign> builtin = LoadBuiltinDesign(id);
            add(DesignToJson(SealDesign{builtin->record, builtin->extension}));
        }
        // A design holding odd values must still validate.
        SealDesign odd = Default();
        odd.record.texts[0].font.bold = 700;
        odd.extension.ellipseTexts[1] = 9;
        odd.extension.unknownEntries = {9, 0, 0, 0, 0, 0, 0, 0};
        odd.extension.physicalHeightUm = 30000;
        add(DesignToJson(odd));
        // The odd design is validated in both its full JSON form and its template JSON form.
        add(DesignToJsonTemplate(odd));
        const QString wrong = dir.filePath(QStringLiteral("wrong.json"));
        {
            QFile file(wrong);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A size given as text, which the schema must refuse.
            file.write(R"({"texts": [{"size": "20"}]})");
        }
        // The script checks the schema itself under draft 2020-12 and validates every listed
        // document; a failure raises and exits non-zero. It exits 3 if the last, wrong document is
        // found valid.
        const QString script = QStringLiteral(
            "import json, sys, jsonschema\n"
            "schema = json.load(open(sys.argv[1]))\n"
            "jsonschema.Draft202012Validator.check_schema(schema)\n"
            "v = jsonschema.Draft202012Validator(schema)\n"
            "for p in sys.argv[2:-1]:\n"
            "    v.validate(json.load(open(p)))\n"
            "sys.exit(3 if v.is_valid(json.load(open(sys.argv[-1]))) else 0)\n");
        QProcess python;
        // Arguments are the schema, then the documents, then the wrong document last, as the
        // script expects.
        python.start(QStringLiteral("/usr/bin/python3"),
                     QStringList{QStringLiteral("-c"), script, shipped.fileName()} + documents + QStringList{wrong});
        // The interpreter gets up to 60 seconds to finish.
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestDesignJson)
#include "test_design_json.moc"
