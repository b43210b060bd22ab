// vermilion-render --thumbnail SIZE IN OUT.png as a file manager runs it:
// the seal drawn to fit SIZE, pictures it cannot read left out, and files it
// refuses (or hostile ones) handled within bounds, writing nothing.

#include "CliFixtures.h"
#include "ExtensionBlock.h"
#include "FieldText.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "TemplateFixtures.h"
#include "TemplateHeader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <climits>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// Defaults are filled first and the header is stamped last, so the stamp covers the finished
// record. The "other version" row edits the version after this and expects the CLI to refuse the
// result.
SealTemplate DefaultSeal()
{
    SealTemplate t;
    FillDefaultTemplate(t);
    StampTemplateHeader(t);
    return t;
}

// The extension block goes after the record's file bytes. The vector's bytes are copied into the
// QByteArray with their exact length, so a zero byte inside the block does not cut it short.
QByteArray WithExtension(const SealTemplate& t, const SealExtension& extension)
{
    const std::vector<std::uint8_t> block = WriteExtensionBlock(extension);
    return TemplateFileBytes(t) + QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
}

// A seal whose first shape is a picture from `path`, the rest of the default seal kept.
SealTemplate PictureSeal(const QString& path)
{
    SealTemplate t = DefaultSeal();
    // Slot 4 of the shapes is reset to a value-initialised shape before its fields are set, so
    // nothing from the default shape in that slot carries into the picture.
    // unreadablePicturesAreLeftOut switches the same slot off to build its comparison seal.
    SealShape& shape = t.shapes[4];
    shape = {};
    shape.type = ShapeImage;
    shape.width = 120;
    shape.height = 120;
    // QString's UTF-16 buffer is passed on as char16_t units, so the path is stored unit for unit
    // and not re-encoded.
    SetFieldText(shape.imagePath, reinterpret_cast<const char16_t*>(path.utf16()));
    return t;
}

bool HasInk(const QImage& image)
{
    // Scans row by row and returns at the first pixel that is more than half opaque, red above 150
    // and green below 100. An opaque (200, 0, 0) pixel counts; opaque white fails on green 255,
    // and a fully transparent pixel fails on alpha 0.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128 && qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

// All rows share one temporary folder for the life of the process. Rows reuse fixed file names, so
// each row overwrites or removes what an earlier row left under the same name.
class TestCliThumbnail : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the bytes into the shared folder and returns the full path, so a data row can pass it
    // straight on as IN.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        WriteFile(path, bytes);
        return path;
    }

    // Arguments go in the order a file manager passes them: the option, then SIZE, IN and OUT.
    CliRun thumbnail(const QString& size, const QString& in, const QString& out)
    {
        return RunCli({QStringLiteral("--thumbnail"), size, in, out});
    }

private slots:
    // The longer side gets SIZE pixels, the other follows the design's
    // aspect; transparent around the seal, the ink red.
    void drawsTheSealToFit_data()
    {
        // The design's width and height, the SIZE asked for, and the PNG size expected back.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("square 128") << 300 << 300 << 128 << QSize(128, 128);
        // The longer side gets SIZE and the other side scales by the same ratio. 300 x 150 at 128
        // gives 128 x (150 x 128 / 300) = 128 x 64, and 100 x 400 at 256 gives 64 x 256.
        QTest::newRow("wide 128") << 300 << 150 << 128 << QSize(128, 64);
        QTest::newRow("tall 256") << 100 << 400 << 256 << QSize(64, 256);
        // A small design is scaled up rather than capped at its own size: 300 becomes 1024.
        QTest::newRow("larger than the design") << 300 << 300 << 1024 << QSize(1024, 1024);
        // 3000 x 1 at 64 would give a height of 1 x 64 / 3000, about 0.02 pixels. The thumbnail is
        // kept one pixel high rather than zero.
        QTest::newRow("a sliver keeps a pixel") << 3000 << 1 << 64 << QSize(64, 1);
    }

    void drawsTheSealToFit()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, size);
        QFETCH(QSize, expected);
        SealTemplate t = DefaultSeal();
        // Only the record's size changes; everything else stays the default seal.
        t.width = width;
        t.height = height;
        const QString in = write(QStringLiteral("fit.cst"), TemplateFileBytes(t));
        const QString out = m_dir.filePath(QStringLiteral("fit.png"));
        // Without this removal, an OUT left by an earlier row could let a failed run pass the size
        // check.
        QFile::remove(out);
        const CliRun run = thumbnail(QString::number(size), in, out);
        QCOMPARE(run.exitCode, 0);
        // A successful run must print nothing on standard error; if it does, the text is shown as
        // the failure message.
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        // The format is named explicitly, so reading the image does not depend on the file's
        // suffix.
        const QImage image(out, "PNG");
        QCOMPARE(image.size(), expected);
        // Only square designs are also checked for a transparent top-left pixel and for red ink;
        // the other rows are checked for size alone.
        if (width == height) {
            QVERIFY(image.hasAlphaChannel());
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QVERIFY(HasInk(image));
        }
    }

    // OUT is written under exactly the name given (file managers pass a
    // temporary name), whatever its extension, and an aged template draws.
    void writesTheNameGiven()
    {
        SealExtension aged;
        // agedLook 1 switches the aged drawing on, at strength 80, so the aged path has to draw
        // within the same thumbnail run.
        aged.agedLook = 1;
        aged.agedStrength = 80;
        const QString in = write(QStringLiteral("aged.cst"), WithExtension(DefaultSeal(), aged));
        // The name ends in XXXXXX and has no .png suffix, like the temporary names file managers
        // pass.
        const QString out = m_dir.filePath(QStringLiteral("thumb-XXXXXX"));
        QCOMPARE(thumbnail(QStringLiteral("128"), in, out).exitCode, 0);
        // The CLI must not add a suffix of its own. The image is then read from the exact name,
        // with the format given explicitly.
        QVERIFY(!QFile::exists(out + QStringLiteral(".png")));
        QCOMPARE(QImage(out, "PNG").size(), QSize(128, 128));
    }

    // A JSON template draws as the same design in a .cst does; written, it
    // names its schema.
    void jsonTemplatesDraw()
    {
        const QString json = m_dir.filePath(QStringLiteral("saved.json"));
        const QString cst = m_dir.filePath(QStringLiteral("saved.cst"));
        // Both files are saved by the CLI from built-in 2, so they hold the same design in its two
        // forms.
        QCOMPARE(RunCli({QStringLiteral("--builtin"), QStringLiteral("2"), QStringLiteral("--save-template"), json}).exitCode, 0);
        QCOMPARE(RunCli({QStringLiteral("--builtin"), QStringLiteral("2"), QStringLiteral("--save-template"), cst}).exitCode, 0);
        QFile written(json);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Only the first 200 bytes are read, so the schema reference has to come at the start of
        // the written JSON.
        const QByteArray start = written.read(200);
        QVERIFY2(start.contains("\"$schema\": \"file://") && start.contains("/seal.schema.json\""), start.constData());
        const QString fromJson = m_dir.filePath(QStringLiteral("json-thumb.png"));
        const QString fromCst = m_dir.filePath(QStringLiteral("cst-thumb.png"));
        const CliRun run = thumbnail(QStringLiteral("128"), json, fromJson);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(thumbnail(QStringLiteral("128"), cst, fromCst).exitCode, 0);
        const QImage a(fromJson, "PNG");
        QVERIFY(HasInk(a));
        // The two thumbnails must match pixel for pixel, not merely both show ink.
        QVERIFY(a == QImage(fromCst, "PNG"));
    }

    // A file it refuses, or a bad request: exit 1, one line, nothing
    // written, and an existing OUT as it was; never a wait on a FIFO.
    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("args"); // SIZE IN (OUT is added)
        QTest::addColumn<bool>("named");      // the message names IN
        // A valid template for the SIZE and argument rows, so those refusals can only come from
        // SIZE or from the missing OUT.
        const QString good = write(QStringLiteral("good.cst"), TemplateFileBytes(DefaultSeal()));
        SealTemplate zero = DefaultSeal();
        // Width 0 gives a design with no size; its row accepts a message that does not name IN.
        zero.width = 0;
        SealTemplate unstamped = DefaultSeal();
        unstamped.version = 2;
        // 6000 bytes filled from (i * 7919) % 251: a fixed pattern of values 0 to 250, the same on
        // every run, that does not form a template.
        QByteArray noise(6000, '\0');
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919) % 251);
        const QString fifo = m_dir.filePath(QStringLiteral("fifo.cst"));
        // Opening a FIFO for reading blocks until a writer appears, and no writer ever does here.
        // The row expects a quick refusal, and a failed mkfifo aborts the data function.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString s128 = QStringLiteral("128");

        QTest::newRow("not a template") << QStringList{s128, write(QStringLiteral("noise.cst"), noise)} << true;
        // Only the first 100 bytes of a valid template file.
        QTest::newRow("short") << QStringList{s128, write(QStringLiteral("short.cst"), TemplateFileBytes(DefaultSeal()).left(100))} << true;
        QTest::newRow("empty") << QStringList{s128, write(QStringLiteral("empty.cst"), {})} << true;
        QTest::newRow("other version") << QStringList{s128, write(QStringLiteral("v2.cst"), TemplateFileBytes(unstamped))} << true;
        QTest::newRow("no size") << QStringList{s128, write(QStringLiteral("zero.cst"), TemplateFileBytes(zero))} << false;
        // A path that is never created in the folder.
        QTest::newRow("missing") << QStringList{s128, m_dir.filePath(QStringLiteral("none.cst"))} << true;
        QTest::newRow("folder") << QStringList{s128, m_dir.path()} << true;
        QTest::newRow("FIFO") << QStringList{s128, fifo} << true;
        // /dev/zero yields zeros without end, so any read that waits for the end of the file would
        // run past the time bound below.
        QTest::newRow("device") << QStringList{s128, QStringLiteral("/dev/zero")} << true;
        QTest::newRow("size 0") << QStringList{QStringLiteral("0"), good} << false;
        // 2049 is refused, while 1024 in drawsTheSealToFit is accepted.
        QTest::newRow("size past the largest") << QStringList{QStringLiteral("2049"), good} << false;
        QTest::newRow("size negative") << QStringList{QStringLiteral("-128"), good} << false;
        QTest::newRow("size a word") << QStringList{QStringLiteral("large"), good} << false;
        // Only SIZE is given. With one argument no OUT is appended below, so the run lacks IN as
        // well.
        QTest::newRow("no OUT") << QStringList{s128} << false;
        // Valid JSON whose width is text, and JSON cut off inside an array. Both are refused as
        // templates, with IN named.
        QTest::newRow("JSON not a design") << QStringList{s128, write(QStringLiteral("other.json"), R"({"width": "wide"})")} << true;
        QTest::newRow("JSON broken") << QStringList{s128, write(QStringLiteral("broken.json"), R"({"texts": [)")} << true;
    }

    void refusalsWriteNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, named);
        // The OUT for the existing-thumbnail check, removed so that only the old content written
        // below can be in it.
        const QString out = m_dir.filePath(QStringLiteral("refused.png"));
        QFile::remove(out);
        const QString fresh = m_dir.filePath(QStringLiteral("fresh.png"));
        // OUT is appended only when the row holds both SIZE and IN; shorter rows run as given.
        const QStringList full = QStringList{QStringLiteral("--thumbnail")} + args
            + (args.size() == 2 ? QStringList{fresh} : QStringList{});
        CliRun run = RunCli(full, {}, 10000);
        QCOMPARE(run.exitCode, 1);
        // The message must be one line: exactly one newline on standard error.
        QCOMPARE(run.err.count('\n'), 1);
        if (named)
            QVERIFY2(QString::fromLocal8Bit(run.err).contains(args[1]), run.err.constData());
        QVERIFY(!QFile::exists(fresh));
        // Every row, the FIFO and /dev/zero included, must end within five seconds.
        QVERIFY(run.milliseconds < 5000);
        // Rows without both SIZE and IN have no OUT to protect.
        if (args.size() != 2)
            return;
        // An existing thumbnail is left as it was.
        WriteFile(out, "old thumbnail");
        // The same refused input again, this time aimed at an OUT that already exists.
        run = RunCli({QStringLiteral("--thumbnail"), args[0], args[1], out});
        QCOMPARE(run.exitCode, 1);
        QFile kept(out);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old thumbnail"));
        // No hidden file whose name holds "refused" may remain. A partly written temporary such as
        // .refused.png.part beside OUT would fail this check.
        QCOMPARE(QDir(m_dir.path()).entryList(QStringList{QStringLiteral(".*refused*")}, QDir::Hidden | QDir::Files),
                 QStringList());
    }

    // A picture shape whose file cannot be read (a sandbox hides it, it is
    // gone, it is not a plain file, or not a picture) is left out: the
    // thumbnail is that of the seal without the shape. A picture that can be
    // read is drawn; a relative path is taken from the template's folder.
    void unreadablePicturesAreLeftOut_data()
    {
        // The picture path put into the shape, and whether the thumbnail must differ from the seal
        // without that shape.
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("drawn");
        const QString fifo = m_dir.filePath(QStringLiteral("picture-fifo.png"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        // A 40 x 40 blue PNG, the only picture among these rows that can be read.
        QImage blue(40, 40, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        const QString readable = m_dir.filePath(QStringLiteral("blue.png"));
        QVERIFY(blue.save(readable));

        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("gone.png")) << false;
        // An absolute path under a folder that does not exist.
        QTest::newRow("in a folder that is not there") << QStringLiteral("/nonexistent-sandbox/x.png") << false;
        QTest::newRow("a folder") << m_dir.path() << false;
        QTest::newRow("a FIFO") << fifo << false;
        QTest::newRow("a device") << QStringLiteral("/dev/zero") << false;
        // None of the terminal, the process's memory file or a /proc status file is a plain
        // picture file.
        QTest::newRow("the terminal") << QStringLiteral("/dev/tty") << false;
        QTest::newRow("the process's memory") << QStringLiteral("/proc/self/mem") << false;
        QTest::newRow("a kernel view") << QStringLiteral("/proc/self/status") << false;
        const QString deviceLink = m_dir.filePath(QStringLiteral("zero-link.png"));
        // QFile::link fails when the link name already exists, so a link left by an earlier run is
        // removed first.
        QFile::remove(deviceLink);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), deviceLink));
        QTest::newRow("a link to a device") << deviceLink << false;
        // A relative path that climbs out of the template's folder toward a file outside it; the
        // shape must be left out.
        QTest::newRow("climbing out of the folder") << QStringLiteral("../../../../../../../../etc/hostname") << false;
        // 4096 bytes of 'g' under a .png name.
        QTest::newRow("not a picture") << write(QStringLiteral("garbage.png"), QByteArray(4096, 'g')) << false;
        QTest::newRow("readable") << readable << true;
        // Relative: from the template's folder, wherever the file manager runs.
        QTest::newRow("readable, relative to the template") << QStringLiteral("blue.png") << true;
    }

    void unreadablePicturesAreLeftOut()
    {
        QFETCH(QString, picture);
        QFETCH(bool, drawn);
        // The two seals differ only in slot 4: one has a picture shape there, the other no shape.
        const SealTemplate withPicture = PictureSeal(picture);
        SealTemplate without = withPicture;
        without.shapes[4].type = ShapeNone;
        const QString a = m_dir.filePath(QStringLiteral("with.png"));
        const QString b = m_dir.filePath(QStringLiteral("without.png"));
        // IN is written into the shared folder next to blue.png, which is what the relative row
        // resolves against. Both thumbnails are made at 256.
        const CliRun run = thumbnail(QStringLiteral("256"), write(QStringLiteral("with.cst"), TemplateFileBytes(withPicture)), a);
        QCOMPARE(run.exitCode, 0);
        // A FIFO, a device or the terminal as the picture must not hold the run past five seconds.
        QVERIFY(run.milliseconds < 5000);
        QCOMPARE(thumbnail(QStringLiteral("256"), write(QStringLiteral("without.cst"), TemplateFileBytes(without)), b).exitCode, 0);
        // A left-out picture gives the same image as the seal with no shape, so equal images mean
        // the picture was not drawn. A drawn picture must change the image.
        QCOMPARE(QImage(a) == QImage(b), !drawn);
    }

    // Hostile records: huge or negative sizes, line widths and offsets, the
    // longest texts at huge sizes. Each ends on its own within the time
    // limit, with a thumbnail of at most SIZE or with nothing.
    void hostileTemplatesAreBounded_data()
    {
        // The raw file bytes handed to the CLI as IN.
        QTest::addColumn<QByteArray>("bytes");
        SealTemplate huge = DefaultSeal();
        // Both sides at INT_MAX, 2147483647, while the thumbnail asked for is at most 512.
        huge.width = INT_MAX;
        huge.height = INT_MAX;
        QTest::newRow("huge design") << TemplateFileBytes(huge);

        SealTemplate negative = DefaultSeal();
        negative.width = -300;
        QTest::newRow("negative width") << TemplateFileBytes(negative);

        SealTemplate lines = DefaultSeal();
        // Every border becomes a circle with INT_MAX for its size, line width and roundness.
        for (SealBorder& border : lines.borders) {
            border.type = BorderCircle;
            border.width = INT_MAX;
            border.height = INT_MAX;
            border.lineWidth = INT_MAX;
            border.roundness = INT_MAX;
        }
        QTest::newRow("huge borders") << TemplateFileBytes(lines);

        SealTemplate texts = DefaultSeal();
        // 259 UTF-16 units of one CJK character, the length a column edit cuts longer content to
        // in the design JSON tests.
        const std::u16string longText(259, u'章');
        // Every text gets the largest size, the smallest spacing, and an area INT_MAX wide but one
        // unit high. Texts 0 and 1 are laid on the top arc and the rest horizontally.
        for (std::size_t i = 0; i < TextCount; ++i) {
            SetFieldText(texts.texts[i].content, longText);
            texts.texts[i].size = INT_MAX;
            texts.texts[i].spacing = INT_MIN;
            texts.texts[i].areaWidth = INT_MAX;
            texts.texts[i].areaHeight = 1;
            texts.texts[i].layout = i < 2 ? LayoutTopArc : LayoutHorizontal;
        }
        QTest::newRow("long texts, huge sizes") << TemplateFileBytes(texts);

        SealTemplate shapes = DefaultSeal();
        for (std::size_t i = 0; i < ShapeCount; ++i) {
            shapes.shapes[i] = {};
            // Types cycle through six consecutive values starting at ShapeSolidStar; for example,
            // shape 7 takes ShapeSolidStar + 1.
            shapes.shapes[i].type = ShapeType(ShapeSolidStar + int(i % 6));
            shapes.shapes[i].width = INT_MAX;
            // INT_MIN has no positive counterpart in int, so the height and offset are at the far
            // negative end.
            shapes.shapes[i].height = INT_MIN;
            shapes.shapes[i].lineWidth = INT_MAX;
            shapes.shapes[i].roundness = INT_MAX;
            shapes.shapes[i].offsetX = INT_MIN;
        }
        QTest::newRow("huge shapes") << TemplateFileBytes(shapes);

        SealExtension worn;
        worn.agedLook = 1;
        // The aged look at its largest strength and seed, with every border and text mark set to
        // 1, applied on top of the huge-text template.
        worn.agedStrength = MaxAgedStrength;
        worn.agedSeed = MaxAgedSeed;
        worn.ellipseBorders.fill(1);
        worn.ellipseTexts.fill(1);
        QTest::newRow("worn ovals of huge texts") << WithExtension(texts, worn);
    }

    void hostileTemplatesAreBounded()
    {
        QFETCH(QByteArray, bytes);
        const QString out = m_dir.filePath(QStringLiteral("hostile.png"));
        QFile::remove(out);
        const CliRun run = RunCli({QStringLiteral("--thumbnail"), QStringLiteral("512"),
                                   write(QStringLiteral("hostile.cst"), bytes), out},
                                  {}, 30000);
        // A run must end within 15 seconds; the elapsed time is printed if it does not.
        QVERIFY2(run.milliseconds < 15000, qPrintable(QString::number(run.milliseconds)));
        // Success must leave a readable PNG no larger than 512 on either side; a refusal must
        // leave no OUT at all.
        if (run.exitCode == 0) {
            const QImage image(out, "PNG");
            QVERIFY(!image.isNull());
            QVERIFY(image.width() <= 512 && image.height() <= 512);
        } else {
            QVERIFY(!QFile::exists(out));
        }
    }
};

// QTEST_MAIN builds the application and runs every private slot; the .moc include supplies the
// Q_OBJECT code for this class.
QTEST_MAIN(TestCliThumbnail)
#include "test_cli_thumbnail.moc"
