// The headless renderer as a user runs it.

#include "FieldText.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "TemplateFile.h"
#include "TemplateBytes.h"
#include "TemplateFixtures.h"
#include "TemplateHeader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <cstring>
#include <QThread>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// Result of one run. The exit code stays -1 when the process timed out or did not exit normally.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program with an optional working directory and waits up to 60 seconds. On a timeout
// it returns the default Run, and a crash also reports -1, so a test expecting 0, 1 or 2 fails in
// either case.
Run RunProgram(const QString& program, const QStringList& args, const QString& folder = QString())
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The display variables are removed so the renderer must work without a window system. A run
    // that needs one fails here.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return {};
    // Both streams are read only after the process has finished.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

Run RunRender(const QStringList& args)
{
    return RunProgram(QStringLiteral(VERMILION_RENDER_EXE), args);
}

} // namespace

// m_dir is one temporary folder shared by every slot, so each test uses its own file names except
// where it deliberately reads back an earlier output.
class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // vermilion-render draws pictures itself and hands every other job to the
    // whole tool: for any command line the two give the same files, the same
    // messages and the same exit status.
    void frontAndWholeToolAnswerAlike_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("output"); // the file written, if any
        QTest::addColumn<int>("exitCode");
        // The shipped 324 template, located from the test data folder.
        const QString cst = QStringLiteral(VERMILION_TEST_DATA "/../../res/templates/324.cst");
        QTest::newRow("default seal") << QStringList{"-o", "seal.png"} << "seal.png" << 0;
        QTest::newRow("template at a density") << QStringList{cst, "--dpi", "150", "-o", "a.bmp"} << "a.bmp" << 0;
        QTest::newRow("jpeg name") << QStringList{"-o", "b.jpeg", cst} << "b.jpeg" << 0;
        // A name without an extension gets ".png" appended: "plain" is written as "plain.png".
        QTest::newRow("no extension") << QStringList{"-o", "plain"} << "plain.png" << 0;
        QTest::newRow("vector") << QStringList{"-o", "c.svg"} << "c.svg" << 0;
        QTest::newRow("outlines by their name") << QStringList{"-o", "k.dxf"} << "k.dxf" << 0;
        QTest::newRow("production picture") << QStringList{"--mono", "-o", "l.png"} << "l.png" << 0;
        QTest::newRow("upper-case name") << QStringList{"-o", "SEAL.GIF"} << "SEAL.GIF" << 0;
        QTest::newRow("missing template") << QStringList{"none.cst", "-o", "d.png"} << QString() << 1;
        // Uses a file as if it were a folder, so the path cannot be opened.
        QTest::newRow("not a template") << QStringList{cst + "/x.cst", "-o", "e.png"} << QString() << 1;
        QTest::newRow("bad density") << QStringList{"--dpi", "-3", "-o", "f.png"} << QString() << 1;
        QTest::newRow("absurd density") << QStringList{"--dpi", "1e9", "-o", "g.png"} << QString() << 1;
        // With two -o options, the later path is the file that is checked.
        QTest::newRow("two outputs") << QStringList{"-o", "h.png", "-o", "i.png"} << "i.png" << 0;
        QTest::newRow("-o without a path") << QStringList{"-o"} << QString() << 1;
        QTest::newRow("folder not there") << QStringList{"-o", "no/such/j.png"} << QString() << 1;
        // No arguments prints usage with status 2, which is kept apart from 1, the status for
        // errors.
        QTest::newRow("usage") << QStringList{} << QString() << 2;
    }

    void frontAndWholeToolAnswerAlike()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, output);
        QFETCH(int, exitCode);
        QTemporaryDir front;
        QTemporaryDir whole;
        // Each program runs in its own empty folder, so relative output names land there and the
        // two folders can be compared.
        const Run a = RunProgram(QStringLiteral(VERMILION_RENDER_EXE), args, front.path());
        const Run b = RunProgram(QStringLiteral(VERMILION_RENDER_JOBS_EXE), args, whole.path());
        QCOMPARE(a.exitCode, exitCode);
        QCOMPARE(b.exitCode, exitCode);
        // The folder path is replaced by DIR, so messages that contain absolute paths still
        // compare equal between the two folders.
        QCOMPARE(QString::fromLocal8Bit(a.err).replace(front.path(), "DIR"),
                 QString::fromLocal8Bit(b.err).replace(whole.path(), "DIR"));
        QCOMPARE(a.out, b.out);
        // Both folders must hold the same file names, so neither program may leave an extra or
        // temporary file behind.
        QCOMPARE(QDir(front.path()).entryList(QDir::Files), QDir(whole.path()).entryList(QDir::Files));
        if (output.isEmpty())
            return;
        QFile first(front.filePath(output));
        QFile second(whole.filePath(output));
        QVERIFY2(first.open(QIODevice::ReadOnly), qPrintable(output));
        QVERIFY(second.open(QIODevice::ReadOnly));
        // The written files must match byte for byte.
        QCOMPARE(first.readAll(), second.readAll());
    }

    void defaultSealWithoutDisplay()
    {
        const QString out = m_dir.filePath(QStringLiteral("seal.png"));
        const Run run = RunRender({QStringLiteral("-o"), out});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QImage image(out);
        QCOMPARE(image.size(), QSize(300, 300));
        QVERIFY(image.hasAlphaChannel());
        // A corner pixel outside the ring is fully transparent.
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
        // Both pixels must be fully opaque in the same seal colour.
        QCOMPARE(image.pixel(150, 150), 0xFFC80000u); // the star
        QCOMPARE(image.pixel(277, 149), 0xFFC80000u); // the outer ring
    }

    void builtinsByPositionAndIdentifier_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("size");
        // "1" and "4" are positions and "330" is an identifier. Position 1 is 323 with a 300
        // canvas, and position 4 is 326 with a 200 canvas.
        QTest::newRow("1") << "1" << 300;
        QTest::newRow("330") << "330" << 200;
        QTest::newRow("4") << "4" << 200;
    }

    void builtinsByPositionAndIdentifier()
    {
        QFETCH(QString, id);
        QFETCH(int, size);
        const QString out = m_dir.filePath(QStringLiteral("b%1.png").arg(id));
        const Run run = RunRender({QStringLiteral("--builtin"), id, QStringLiteral("-o"), out});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QImage(out).size(), QSize(size, size));
    }

    // One line per built-in: identifier, a tab, the name; the first five
    // identifiers as they always were.
    void listBuiltins()
    {
        const Run run = RunRender({QStringLiteral("--list-builtins")});
        QCOMPARE(run.exitCode, 0);
        // SkipEmptyParts drops the empty piece after the final newline.
        const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{"323\t模版1", "324\t模版2", "325\t模版3", "326\t模版4", "330\t模版5",
                                     "401\t公章", "402\t合同专用章", "403\t财务专用章", "404\t发票专用章",
                                     "405\t法人章"}));
    }

    // The invoice seal comes with its physical size and ovals: a picture at a
    // density has the oval's proportions, its template keeps the extension,
    // and the JSON shows the marks.
    void ovalBuiltinKeepsItsExtension()
    {
        const QString png = m_dir.filePath(QStringLiteral("invoice.png"));
        const QString cst = m_dir.filePath(QStringLiteral("invoice.cst"));
        // 254 dpi is 10 pixels per millimetre, so the 40 by 30 mm invoice seal becomes 400 by 300
        // pixels.
        const Run run = RunRender({QStringLiteral("--builtin"), QStringLiteral("404"), QStringLiteral("--dpi"),
                                   QStringLiteral("254"), QStringLiteral("-o"), png, QStringLiteral("--save-template"),
                                   cst, QStringLiteral("--json")});
        QCOMPARE(run.exitCode, 0);
        const QImage picture(png);
        QCOMPARE(picture.size(), QSize(400, 300));
        QVERIFY(qAlpha(picture.pixel(4, 150)) > 200);   // the ring at the left end of the long axis
        // A circle 290 wide centred on a 400-wide picture would start at (400 - 290) / 2 = 55.
        // That pixel must be empty, which shows the ring is an oval.
        QCOMPARE(qAlpha(picture.pixel(55, 150)), 0);    // where a circle of 290 would be
        QFile file(cst);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The plain record is 5512 bytes, so a larger file shows the extension was saved after it.
        QVERIFY(file.size() > 5512);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        // Only the first border is marked as an ellipse, while the second is not.
        QVERIFY(json.value(QStringLiteral("borders")).toArray().at(0).toObject().value(QStringLiteral("ellipse")).toBool());
        QVERIFY(!json.value(QStringLiteral("borders")).toArray().at(1).toObject().value(QStringLiteral("ellipse")).toBool());
        QVERIFY(json.value(QStringLiteral("texts")).toArray().at(0).toObject().value(QStringLiteral("ellipse")).toBool());
        // The stored width of 40 mm reappears in the JSON.
        QCOMPARE(json.value(QStringLiteral("physicalSize")).toObject().value(QStringLiteral("widthMm")).toDouble(), 40.0);
        // The saved template draws the same picture.
        const QString again = m_dir.filePath(QStringLiteral("invoice2.png"));
        QCOMPARE(RunRender({cst, QStringLiteral("--dpi"), QStringLiteral("254"), QStringLiteral("-o"), again}).exitCode, 0);
        // Drawing from the saved file must give the same pixels.
        QCOMPARE(QImage(again), picture);
    }

    void saveTemplateAndJson()
    {
        const QString cst = m_dir.filePath(QStringLiteral("copy.cst"));
        const Run run = RunRender({QStringLiteral("--builtin"), QStringLiteral("324"), QStringLiteral("--save-template"),
                                   cst, QStringLiteral("--json")});
        QCOMPARE(run.exitCode, 0);
        QFile f(cst);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // 324 carries no extension, so the saved file is exactly the 5512-byte record.
        QCOMPARE(bytes.size(), qsizetype(5512));
        QCOMPARE(bytes.left(4), QByteArray("\x01\0\0\0", 4));

        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        // 120 is the top of the Band clip shared by 324 and 325.
        QCOMPARE(json.value(QStringLiteral("clipTop")).toInt(), 120);
        QCOMPARE(json.value(QStringLiteral("magic")).toString(), QStringLiteral("SealTemplate"));
        const QJsonObject text1 = json.value(QStringLiteral("texts")).toArray().at(0).toObject();
        QCOMPARE(text1.value(QStringLiteral("content")).toString(), QStringLiteral("岚舟网络出品"));
        // The band text's colour is written as a hex string.
        QCOMPARE(text1.value(QStringLiteral("color")).toString(), QStringLiteral("#FFFFFF"));
        QCOMPARE(text1.value(QStringLiteral("font")).toObject().value(QStringLiteral("faceName")).toString(),
                 QStringLiteral("图章专用字体"));

        // The saved template renders like the built-in it came from.
        const QString a = m_dir.filePath(QStringLiteral("a.png"));
        const QString b = m_dir.filePath(QStringLiteral("b.png"));
        QCOMPARE(RunRender({cst, QStringLiteral("-o"), a}).exitCode, 0);
        QCOMPARE(RunRender({QStringLiteral("--builtin"), QStringLiteral("324"), QStringLiteral("-o"), b}).exitCode, 0);
        // The saved template must draw exactly like the built-in it came from.
        QCOMPARE(QImage(a), QImage(b));
    }

    // A JSON template: written by --save-template, read back as a source,
    // the same seal as the .cst; a wrong key named with exit 1 and nothing written.
    void jsonTemplates()
    {
        const QString json = m_dir.filePath(QStringLiteral("t.json"));
        const QString cst = m_dir.filePath(QStringLiteral("t.cst"));
        const QString again = m_dir.filePath(QStringLiteral("again.cst"));
        // 404 brings a physical size and --aged adds the worn look, so the round trip covers the
        // extension as well as the record.
        QCOMPARE(RunRender({QStringLiteral("--builtin"), QStringLiteral("404"), QStringLiteral("--aged"), QStringLiteral("40"),
                            QStringLiteral("--save-template"), cst}).exitCode, 0);
        // The chain runs from .cst to JSON and back to .cst. The last file must equal the first
        // byte for byte.
        QCOMPARE(RunRender({cst, QStringLiteral("--save-template"), json}).exitCode, 0);
        QCOMPARE(RunRender({json, QStringLiteral("--save-template"), again}).exitCode, 0);
        QFile a(cst), b(again);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());
        const QString fromJson = m_dir.filePath(QStringLiteral("j.png"));
        const QString fromCst = m_dir.filePath(QStringLiteral("c.png"));
        QCOMPARE(RunRender({json, QStringLiteral("-o"), fromJson}).exitCode, 0);
        QCOMPARE(RunRender({cst, QStringLiteral("-o"), fromCst}).exitCode, 0);
        QCOMPARE(QImage(fromJson), QImage(fromCst));

        const QString bad = m_dir.filePath(QStringLiteral("bad.json"));
        // The second text's size is a string. The error must name the key path with the zero-based
        // index, texts[1].size.
        WriteFile(bad, R"({"texts": [{}, {"size": "big"}]})");
        const QString none = m_dir.filePath(QStringLiteral("none.png"));
        const Run run = RunRender({bad, QStringLiteral("-o"), none});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("texts[1].size"), run.err.constData());
        // Nothing is written when the source is rejected.
        QVERIFY(!QFile::exists(none));
    }

    // A terminated export removes its temporary file; the old picture stays.
    void terminatedExportLeavesNothing()
    {
        SealTemplate t;
        FillDefaultTemplate(t);
        StampTemplateHeader(t);
        // A 6000 by 6000 canvas makes the export slow enough to be caught mid-write.
        t.width = 6000;
        t.height = 6000;
        const QString cst = m_dir.filePath(QStringLiteral("big.cst"));
        WriteFile(cst, TemplateFileBytes(t));
        const QString folder = m_dir.filePath(QStringLiteral("terminated"));
        QVERIFY(QDir().mkpath(folder));
        const QString out = folder + QStringLiteral("/big.png");
        // Placeholder content lets the test tell whether the old file survived.
        WriteFile(out, "old picture");

        QProcess process;
        process.start(QStringLiteral(VERMILION_RENDER_EXE), {cst, QStringLiteral("-o"), out});
        QVERIFY(process.waitForStarted());
        const QDir dir(folder);
        bool writing = false;
        // Polls every 2 ms, up to 30000 times, until the folder holds more than the old picture.
        // Hidden files are included, so a hidden temporary file is also counted.
        for (int i = 0; i < 30000 && !writing && process.state() == QProcess::Running; ++i) {
            writing = dir.entryList(QDir::Files | QDir::Hidden).size() > 1;
            if (!writing)
                QThread::msleep(2);
        }
        // If the export finished before a second file appeared, the test is skipped rather than
        // failed.
        if (!writing) {
            process.waitForFinished();
            QSKIP("the export ended before it could be interrupted");
        }
        QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
        QVERIFY(process.waitForFinished(60000));
        // The process must have ended through the signal and not by a normal exit.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        // Only the final name remains, so the temporary file has been removed.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("big.png")});
        // The old picture, or (when the kill came just after the new one
        // took its place) the whole new one: never a part of it.
        QFile kept(out);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray bytes = kept.readAll();
        if (bytes != QByteArray("old picture")) {
            // 6000 × 6000 pixels pass Qt's default limit for decoding (128 MB).
            const int limit = QImageReader::allocationLimit();
            QImageReader::setAllocationLimit(256);
            const QImage whole = QImage::fromData(bytes, "PNG");
            QImageReader::setAllocationLimit(limit);
            // A replaced file must decode as the whole 6000 by 6000 picture.
            QCOMPARE(whole.size(), QSize(6000, 6000));
        }
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString dir = m_dir.path();
        // For a missing file only the prefix and a space are checked. The two invalid-file rows
        // check the full message with the path.
        QTest::newRow("missing template") << QStringList{dir + QStringLiteral("/none.cst")} << QStringLiteral("打开失败 ");
        QTest::newRow("short template") << QStringList{dir + QStringLiteral("/short.cst")}
                                        << QStringLiteral("打开失败 %1/short.cst：无效的模版文件").arg(dir);
        QTest::newRow("unstamped record") << QStringList{dir + QStringLiteral("/unstamped.cst")}
                                          << QStringLiteral("打开失败 %1/unstamped.cst：无效的模版文件").arg(dir);
        // zero.cst has a width of 0, so there is no picture to draw. failures also checks that
        // zero.png is not created.
        QTest::newRow("no seal picture") << QStringList{dir + QStringLiteral("/zero.cst"), QStringLiteral("-o"),
                                                        dir + QStringLiteral("/zero.png")}
                                         << QStringLiteral("没有图章图片");
        QTest::newRow("unwritable picture") << QStringList{QStringLiteral("-o"), dir + QStringLiteral("/no/dir/x.png")}
                                            << QStringLiteral("保存失败 ");
        // 6 is neither an accepted position nor an identifier.
        QTest::newRow("unknown builtin") << QStringList{QStringLiteral("--builtin"), QStringLiteral("6")}
                                         << QStringLiteral("没有这个内置模版");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")}
                                        << QStringLiteral("未知选项");
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        SealTemplate t;
        FillDefaultTemplate(t);
        // The fixtures are rewritten for every row. The unstamped and short files are written
        // before stamping, so only zero.cst has a valid header, and short.cst keeps just the first
        // 100 bytes.
        WriteFile(m_dir.filePath(QStringLiteral("unstamped.cst")), TemplateFileBytes(t));
        WriteFile(m_dir.filePath(QStringLiteral("short.cst")), TemplateFileBytes(t).left(100));
        StampTemplateHeader(t);
        t.width = 0;
        WriteFile(m_dir.filePath(QStringLiteral("zero.cst")), TemplateFileBytes(t));

        const Run run = RunRender(args);
        // Any positive status passes. The row's point is the message.
        QVERIFY(run.exitCode > 0);
        const QString err = QString::fromLocal8Bit(run.err);
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("zero.png"))));
    }

    // A physical size given for the run is stored after the record, which
    // stays the plain record, and sizes pictures at a density.
    void physicalSizeStoredAndUsed()
    {
        const QString plain = m_dir.filePath(QStringLiteral("plain.cst"));
        const QString sized = m_dir.filePath(QStringLiteral("sized.cst"));
        // One template is saved with the default settings and one with a 38 mm size, so the two
        // can be compared.
        QCOMPARE(RunRender({QStringLiteral("--save-template"), plain}).exitCode, 0);
        QCOMPARE(RunRender({QStringLiteral("--size-mm"), QStringLiteral("38"), QStringLiteral("--save-template"), sized})
                     .exitCode,
                 0);
        QFile a(plain), b(sized);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray plainBytes = a.readAll();
        const QByteArray sizedBytes = b.readAll();
        QCOMPARE(plainBytes.size(), 5512);
        QVERIFY(sizedBytes.size() > 5512);
        // The sized file starts with exactly the plain 5512 bytes, with the size appended after
        // them.
        QCOMPARE(sizedBytes.left(5512), plainBytes);

        const QString png = m_dir.filePath(QStringLiteral("sized.png"));
        QCOMPARE(RunRender({sized, QStringLiteral("--dpi"), QStringLiteral("300"), QStringLiteral("-o"), png}).exitCode, 0);
        // 38 mm at 300 dpi is 38 / 25.4 × 300 ≈ 448.8, which rounds to 449.
        QCOMPARE(QImage(png).size(), QSize(449, 449));

        const Run json = RunRender({sized, QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        const QJsonObject physical = QJsonDocument::fromJson(json.out).object().value(QStringLiteral("physicalSize")).toObject();
        QCOMPARE(physical.value(QStringLiteral("widthMm")).toDouble(), 38.0);
        QCOMPARE(physical.value(QStringLiteral("heightMm")).toDouble(), 38.0);
        // A single number stores the width only. The height is reported as 38 but is not stored.
        QCOMPARE(physical.value(QStringLiteral("widthStored")).toBool(), true);
        QCOMPARE(physical.value(QStringLiteral("heightStored")).toBool(), false);

        // Without --dpi the picture keeps the design's own pixels.
        QCOMPARE(RunRender({sized, QStringLiteral("-o"), png}).exitCode, 0);
        // Without --dpi the picture keeps the default 300 pixel canvas.
        QCOMPARE(QImage(png).size(), QSize(300, 300));
    }

    // --aged stores the look after the plain record; a template with the look
    // draws worn without the option, the same pixels as the option gives,
    // and a strength alone keeps the template's seed.
    void agedLookStoredAndDrawn()
    {
        const QString plain = m_dir.filePath(QStringLiteral("plain-aged.cst"));
        const QString aged = m_dir.filePath(QStringLiteral("aged.cst"));
        QCOMPARE(RunRender({QStringLiteral("--save-template"), plain}).exitCode, 0);
        QCOMPARE(RunRender({QStringLiteral("--aged"), QStringLiteral("60,99"), QStringLiteral("--save-template"), aged})
                     .exitCode,
                 0);
        QFile a(plain), b(aged);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray plainBytes = a.readAll();
        const QByteArray agedBytes = b.readAll();
        // The look adds 32 bytes after the 5512-byte record.
        QCOMPARE(agedBytes.size(), 5512 + 16 + 8 + 8);
        QCOMPARE(agedBytes.left(5512), plainBytes);

        const QString fromFile = m_dir.filePath(QStringLiteral("from-file.png"));
        const QString fromOption = m_dir.filePath(QStringLiteral("from-option.png"));
        const QString unworn = m_dir.filePath(QStringLiteral("unworn.png"));
        QCOMPARE(RunRender({aged, QStringLiteral("-o"), fromFile}).exitCode, 0);
        QCOMPARE(RunRender({QStringLiteral("--aged"), QStringLiteral("60,99"), QStringLiteral("-o"), fromOption}).exitCode, 0);
        QCOMPARE(RunRender({QStringLiteral("-o"), unworn}).exitCode, 0);
        // The stored look must reproduce the option's pixels exactly, and those pixels must differ
        // from the unworn seal.
        QCOMPARE(QImage(fromFile), QImage(fromOption));
        QVERIFY(QImage(fromFile) != QImage(unworn));

        // The command-line strength of 30 replaces the stored 60, while the seed 99 comes from the
        // file.
        const Run json = RunRender({aged, QStringLiteral("--aged"), QStringLiteral("30"), QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        const QJsonObject look = QJsonDocument::fromJson(json.out).object().value(QStringLiteral("aged")).toObject();
        QCOMPARE(look.value(QStringLiteral("on")).toBool(), true);
        QCOMPARE(look.value(QStringLiteral("strength")).toInt(), 30);
        QCOMPARE(look.value(QStringLiteral("seed")).toInt(), 99);
    }

    // --aged S,SEED,EDGE stores the edge as one entry more; the edge draws
    // from the template as from the option; a strength or a seed alone keeps
    // the template's edge, and "S,,EDGE" its seed.
    void agedEdgeStoredAndKept()
    {
        const QString plain = m_dir.filePath(QStringLiteral("plain-edge.cst"));
        const QString frayed = m_dir.filePath(QStringLiteral("frayed.cst"));
        QCOMPARE(RunRender({QStringLiteral("--aged"), QStringLiteral("60,99"), QStringLiteral("--save-template"), plain})
                     .exitCode,
                 0);
        QCOMPARE(RunRender({QStringLiteral("--aged"), QStringLiteral("60,99,70"), QStringLiteral("--save-template"), frayed})
                     .exitCode,
                 0);
        QFile a(plain), b(frayed);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray plainBytes = a.readAll();
        const QByteArray frayedBytes = b.readAll();
        QCOMPARE(plainBytes.size(), 5512 + 16 + 8 + 8);
        // The edge adds 12 bytes beyond the 32 of the look.
        QCOMPARE(frayedBytes.size(), 5512 + 16 + 8 + 8 + 8 + 4);
        // The record and the look's entry as without the edge; the edge after.
        QCOMPARE(frayedBytes.left(5512), plainBytes.left(5512));
        // The last 16 bytes of the plain file reappear at the same offset in the frayed file. The
        // 16 bytes right after the record are not compared.
        QCOMPARE(frayedBytes.mid(5512 + 16, 16), plainBytes.mid(5512 + 16));

        const QString fromFile = m_dir.filePath(QStringLiteral("frayed-file.png"));
        const QString fromOption = m_dir.filePath(QStringLiteral("frayed-option.png"));
        const QString worn = m_dir.filePath(QStringLiteral("worn-only.png"));
        QCOMPARE(RunRender({frayed, QStringLiteral("-o"), fromFile}).exitCode, 0);
        QCOMPARE(RunRender({QStringLiteral("--aged"), QStringLiteral("60,99,70"), QStringLiteral("-o"), fromOption}).exitCode, 0);
        QCOMPARE(RunRender({plain, QStringLiteral("-o"), worn}).exitCode, 0);
        QCOMPARE(QImage(fromFile), QImage(fromOption));
        // The frayed edge must change the picture compared with the same look without an edge.
        QVERIFY(QImage(fromFile) != QImage(worn));

        struct Case {
            const char* option;
            int strength, seed, edge;
        };
        // "30" keeps the seed and edge. "30,5" replaces the seed. "30,,0" keeps seed 99 through
        // the empty part and sets the edge to 0. Spaces around the parts are accepted.
        for (const Case& c : {Case{"30", 30, 99, 70}, Case{"30,5", 30, 5, 70}, Case{"30,,0", 30, 99, 0},
                              Case{" 40 , 6 , 100 ", 40, 6, 100}}) {
            const Run json = RunRender({frayed, QStringLiteral("--aged"), QString::fromLatin1(c.option), QStringLiteral("--json")});
            QCOMPARE(json.exitCode, 0);
            const QJsonObject look = QJsonDocument::fromJson(json.out).object().value(QStringLiteral("aged")).toObject();
            QCOMPARE(look.value(QStringLiteral("strength")).toInt(), c.strength);
            QCOMPARE(look.value(QStringLiteral("seed")).toInt(), c.seed);
            QCOMPARE(look.value(QStringLiteral("edge")).toInt(), c.edge);
        }
    }

    void outputTypeFromTheExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("svg") << QStringLiteral("s.svg") << QByteArray("<?xml");
        QTest::newRow("pdf") << QStringLiteral("s.pdf") << QByteArray("%PDF-");
        QTest::newRow("png at a density") << QStringLiteral("s600.png") << QByteArray("\x89PNG");
    }

    void outputTypeFromTheExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        const QString out = m_dir.filePath(name);
        // Every row uses the same arguments, so only the output name chooses the file type, and
        // each file's first bytes are checked.
        QCOMPARE(RunRender({QStringLiteral("--dpi"), QStringLiteral("600"), QStringLiteral("-o"), out}).exitCode, 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith(start));
    }

    // Bad values: one line on standard error, exit 1, nothing written.
    void badValuesWriteNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        // Density must be a positive number.
        QTest::newRow("dpi 0") << QStringList{QStringLiteral("--dpi"), QStringLiteral("0")};
        QTest::newRow("dpi -3") << QStringList{QStringLiteral("--dpi"), QStringLiteral("-3")};
        QTest::newRow("dpi word") << QStringList{QStringLiteral("--dpi"), QStringLiteral("high")};
        QTest::newRow("dpi missing") << QStringList{QStringLiteral("--dpi")};
        // Size takes one number or two joined by "x". A trailing "x" or a third part is rejected.
        QTest::newRow("size 0") << QStringList{QStringLiteral("--size-mm"), QStringLiteral("0")};
        QTest::newRow("size x") << QStringList{QStringLiteral("--size-mm"), QStringLiteral("x")};
        QTest::newRow("size 40x") << QStringList{QStringLiteral("--size-mm"), QStringLiteral("40x")};
        QTest::newRow("size 40x30x20") << QStringList{QStringLiteral("--size-mm"), QStringLiteral("40x30x20")};
        QTest::newRow("size too large") << QStringList{QStringLiteral("--size-mm"), QStringLiteral("20000")};
        // 9000 mm at 1200 dpi is about 425,197 pixels across, which the pixel cap must refuse.
        QTest::newRow("past the pixel cap") << QStringList{QStringLiteral("--dpi"), QStringLiteral("100000")};
        QTest::newRow("size past the cap") << QStringList{QStringLiteral("--size-mm"), QStringLiteral("9000"),
                                                          QStringLiteral("--dpi"), QStringLiteral("1200")};
        // Strength runs from 0 to 100.
        QTest::newRow("aged 101") << QStringList{QStringLiteral("--aged"), QStringLiteral("101")};
        QTest::newRow("aged -1") << QStringList{QStringLiteral("--aged"), QStringLiteral("-1")};
        QTest::newRow("aged word") << QStringList{QStringLiteral("--aged"), QStringLiteral("much")};
        QTest::newRow("aged bad seed") << QStringList{QStringLiteral("--aged"), QStringLiteral("50,x")};
        QTest::newRow("aged negative seed") << QStringList{QStringLiteral("--aged"), QStringLiteral("50,-2")};
        // 2147483648 is 2^31, one past the largest 31-bit seed.
        QTest::newRow("aged seed past 31 bits") << QStringList{QStringLiteral("--aged"), QStringLiteral("50,2147483648")};
        QTest::newRow("aged edge 101") << QStringList{QStringLiteral("--aged"), QStringLiteral("50,1,101")};
        QTest::newRow("aged edge -1") << QStringList{QStringLiteral("--aged"), QStringLiteral("50,1,-1")};
        // An empty edge is refused, although an empty seed is accepted in agedEdgeStoredAndKept.
        QTest::newRow("aged empty edge") << QStringList{QStringLiteral("--aged"), QStringLiteral("50,1,")};
        QTest::newRow("aged four parts") << QStringList{QStringLiteral("--aged"), QStringLiteral("50,1,2,3")};
        QTest::newRow("aged missing") << QStringList{QStringLiteral("--aged")};
    }

    void badValuesWriteNothing()
    {
        QFETCH(QStringList, args);
        const QString picture = m_dir.filePath(QStringLiteral("bad.png"));
        const QString saved = m_dir.filePath(QStringLiteral("bad.cst"));
        // Both a template and a picture are requested, so the check covers both kinds of output.
        const Run run = RunRender(args + QStringList{QStringLiteral("--save-template"), saved, QStringLiteral("-o"), picture});
        QCOMPARE(run.exitCode, 1);
        // Exactly one line is written to standard error.
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(!QFile::exists(picture));
        QVERIFY(!QFile::exists(saved));
    }

    // Stamping a PDF from the command line; failures leave OUT.pdf as it was.
    // A picture shape whose picture is not drawn is named on standard
    // error with the reason; the seal is still written.
    void leftOutPicturesAreNamed_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("none.png") << QStringLiteral("找不到");
        QTest::newRow("folder") << QStringLiteral("folder.png") << QStringLiteral("文件夹");
        QTest::newRow("fifo") << QStringLiteral("fifo.png") << QStringLiteral("不是普通文件");
        QTest::newRow("truncated") << QStringLiteral("cut.png") << QStringLiteral("解码");
    }

    void leftOutPicturesAreNamed()
    {
        QFETCH(QString, picture);
        QFETCH(QString, reason);
        // The return values are ignored, so on later rows the existing folder and FIFO are reused.
        QDir(m_dir.path()).mkpath(QStringLiteral("folder.png"));
        ::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("fifo.png"))).constData(), 0600);
        {
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            // Half of a valid PNG, so the file opens but cannot be decoded.
            WriteFile(m_dir.filePath(QStringLiteral("cut.png")), png.left(png.size() / 2));
        }
        SealTemplate record;
        FillDefaultTemplate(record);
        const QString path = m_dir.filePath(picture);
        // The fifth shape becomes a 50 by 50 picture shape that points at the row's path.
        record.shapes[4].type = ShapeImage;
        record.shapes[4].width = 50;
        record.shapes[4].height = 50;
        SetFieldText(record.shapes[4].imagePath, path.toStdU16String());
        const QString cst = m_dir.filePath(QStringLiteral("picture.cst"));
        QCOMPARE(WriteTemplateFile(QFile::encodeName(cst).toStdString(), record).status, TemplateFileStatus::Ok);
        const QString out = m_dir.filePath(QStringLiteral("picture.png"));
        const Run run = RunRender({cst, QStringLiteral("-o"), out});
        // A picture that cannot be drawn does not fail the run. Its full path and the reason
        // appear on standard error, and the seal is still written.
        QCOMPARE(run.exitCode, 0);
        const QString err = QString::fromLocal8Bit(run.err);
        QVERIFY2(err.contains(path) && err.contains(reason), qPrintable(err));
        QVERIFY(QFile::exists(out));
    }

    // A value of a look that is on and lies outside the range it is drawn
    // within is named, with what is drawn instead; the picture is written.
    // Saving a template draws nothing and says nothing. (A .cst file cannot
    // hold such values: its reader holds them to their ranges.)
    void valuesOutOfRangeAreNamed_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("named");
        // An out-of-range value is drawn at the nearest end of its range: a line width of 10 is
        // drawn at 50, and a count of 99 at 60.
        QTest::newRow("pattern line and count")
            << QByteArray(R"({"pattern": {"on": true, "lineWidthUm": 10, "count": 99}})") << "x.png"
            << QStringList{"pattern.lineWidthUm 为 10，超出 50～300，按 50 绘制", "pattern.count 为 99，超出 1～60，按 60 绘制"};
        QTest::newRow("micro-text height, SVG")
            << QByteArray(R"({"microText": {"content": "AB", "heightUm": 2000}})") << "x.svg"
            << QStringList{"microText.heightUm 为 2000，超出 500～1000，按 1000 绘制"};
        QTest::newRow("aged strength, PDF")
            << QByteArray(R"({"aged": {"on": 1, "strength": 150}})") << "x.pdf"
            << QStringList{"aged.strength 为 150，超出 0～100，按 100 绘制"};
        // A look that is off is not drawn, so its values are not named.
        QTest::newRow("pattern off: not drawn")
            << QByteArray(R"({"pattern": {"on": false, "lineWidthUm": 10}})") << "x.png" << QStringList{};
        // 50 is the lower bound itself, so the range includes its ends.
        QTest::newRow("within range") << QByteArray(R"({"pattern": {"on": true, "lineWidthUm": 50}})")
                                      << "x.png" << QStringList{};
    }

    void valuesOutOfRangeAreNamed()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, output);
        QFETCH(QStringList, named);
        const QString design = m_dir.filePath(QStringLiteral("range.json"));
        WriteFile(design, json);
        // Saving draws nothing, so it must succeed without any message.
        const Run saved = RunRender({design, QStringLiteral("--save-template"), m_dir.filePath(QStringLiteral("r.json"))});
        QCOMPARE(saved.exitCode, 0);
        QCOMPARE(saved.err, QByteArray());
        const QString out = m_dir.filePath(output);
        // The old output is removed so the existence check proves this run wrote it.
        QFile::remove(out);
        const Run run = RunRender({design, QStringLiteral("-o"), out});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFile::exists(out));
        const QStringList lines = QString::fromLocal8Bit(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), named.size());
        // Lines are matched in order, and only their endings, so each line may begin with text the
        // row does not fix.
        for (qsizetype i = 0; i < named.size(); ++i)
            QVERIFY2(lines[i].endsWith(named[i]), qPrintable(lines[i]));
    }

    void stampPdf()
    {
        const QString source = m_dir.filePath(QStringLiteral("doc.pdf"));
        {
            // A two-page source. The braces end the painter and the writer, which completes the
            // file before it is stamped.
            QPdfWriter writer(source);
            QPainter painter(&writer);
            painter.drawText(QPointF(100, 100), QStringLiteral("contract"));
            writer.newPage();
            painter.drawText(QPointF(100, 100), QStringLiteral("page two"));
        }
        const QString out = m_dir.filePath(QStringLiteral("doc-stamped.pdf"));
        Run run = RunRender({QStringLiteral("--stamp"), source, QStringLiteral("--at"), QStringLiteral("150,240"),
                             QStringLiteral("--pages"), QStringLiteral("all"), QStringLiteral("-o"), out});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QFile stamped(out);
        QVERIFY(stamped.open(QIODevice::ReadOnly));
        const QByteArray bytes = stamped.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // The stamped file must contain the /VmSeal name.
        QVERIFY(bytes.contains("/VmSeal"));
        stamped.close();

        // The failures are a missing source, a ';' instead of a comma, page 3 of a two-page file,
        // a position of 900, --stamp without --at, and --at without --stamp.
        const QList<QStringList> failures = {
            {QStringLiteral("--stamp"), m_dir.filePath(QStringLiteral("none.pdf")), QStringLiteral("--at"), QStringLiteral("10,10")},
            {QStringLiteral("--stamp"), source, QStringLiteral("--at"), QStringLiteral("10;10")},
            {QStringLiteral("--stamp"), source, QStringLiteral("--at"), QStringLiteral("10,10"), QStringLiteral("--pages"), QStringLiteral("3")},
            {QStringLiteral("--stamp"), source, QStringLiteral("--at"), QStringLiteral("900,10")},
            {QStringLiteral("--stamp"), source},
            {QStringLiteral("--at"), QStringLiteral("10,10")},
        };
        QFile old(out);
        // The output is replaced by "old" so each failure can be shown to leave it untouched.
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old");
        old.close();
        for (const QStringList& args : failures) {
            run = RunRender(args + QStringList{QStringLiteral("-o"), out});
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.err.count('\n'), 1);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old"));
            old.close();
        }
        // The unwritable output.
        run = RunRender({QStringLiteral("--stamp"), source, QStringLiteral("--at"), QStringLiteral("10,10"), QStringLiteral("-o"),
                         m_dir.filePath(QStringLiteral("no/such/dir/x.pdf"))});
        QCOMPARE(run.exitCode, 1);
        // The message starts with the save-failure prefix, and no path is checked.
        QVERIFY(QString::fromLocal8Bit(run.err).startsWith(QStringLiteral("保存失败")));
    }
};

// Unlike the built-in test, this one creates an application object.
QTEST_MAIN(TestCli)
#include "test_cli.moc"
