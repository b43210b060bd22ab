// vermilion-render --batch: a table becomes its seals in one run, each as a
// single run would draw it, bad rows reported and the others written.

#include "CliFixtures.h"
#include "FieldText.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "TemplateFixtures.h"
#include "TemplateHeader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// Writes bytes to a path for the tests. Truncate matters because several data rows rewrite the
// same file in the shared folder (refused.csv, names.json), and a longer earlier table must not
// leave a tail. A failed QVERIFY or QCOMPARE here returns from this helper only: the failure is
// recorded and the calling test goes on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write fails here, not later as a puzzling parse error in the CLI.
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Each slot drives the built command line through RunCli and checks only what it leaves behind:
// the exit code, stdout and stderr bytes, and the files in the output folders.
class TestCliBatch : public QObject {
    Q_OBJECT

private slots:
    // Every test that needs only a scratch file puts it in m_dir. Tests that assert what a folder
    // contains make their own QTemporaryDir so that folder starts empty.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every row as its single run draws it, rows written in parallel (two
    // threads and more rows than threads, so renderers are reused); the
    // batch's pictures equal the single runs' pixel for pixel.
    void rowsEqualSingleRuns()
    {
        // The header names fields by path with an index; each loop pass below adds one row. For i
        // = 4, for example, the row is r4 with size 26, strength 0 (4 is even), seed 4, edge 70 (4
        // % 3 == 1) and ellipse false.
        QByteArray csv = "id,texts[0].content,texts[1].size,aged.strength,aged.seed,aged.edge,borders[0].ellipse\n";
        const QStringList names{QStringLiteral("甲公司"), QStringLiteral("乙公司"), QStringLiteral("丙有限公司"),
                                QStringLiteral("丁"), QStringLiteral("戊己庚辛壬癸公司"), QStringLiteral("天地玄黄")};
        for (int i = 0; i < names.size(); ++i)
            csv += QStringLiteral("r%1,%2,%3,%4,%5,%6,%7\n")
                       .arg(i)
                       .arg(names[i])
                       .arg(14 + 3 * i)
                       .arg(i % 2 ? 60 : 0)
                       .arg(i)
                       .arg(i % 3 == 1 ? 70 : 0)
                       .arg(i % 3 == 0 ? "true" : "false")
                       .toUtf8();
        const QString table = m_dir.filePath(QStringLiteral("rows.csv"));
        Write(table, csv);
        const QString out = m_dir.filePath(QStringLiteral("rows"));
        // {id} in the -o pattern is replaced per row by that row's id cell, giving rows/r0.png …
        // rows/r5.png. The rows folder is not made beforehand.
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("--aged"), QStringLiteral("0"),
                                   QStringLiteral("-o"), out + QStringLiteral("/{id}.png")});
        QCOMPARE(run.exitCode, 0);
        // A loose check: the digit 6, the number of rows, must appear somewhere on stdout.
        QVERIFY(run.out.contains("6"));
        // stderr reaches the test through a pipe. There, progress must not be redrawn in place
        // with carriage returns.
        QVERIFY2(!run.err.contains('\r'), "a progress line in a pipe");
        for (int i = 0; i < names.size(); ++i) {
            // The same seal from a JSON template through a single run.
            const QString json = m_dir.filePath(QStringLiteral("single%1.json").arg(i));
            // The JSON repeats the row's cells with the same arithmetic, so for each i the single
            // run and the batch row get identical values. The only extra key is "on": true.
            Write(json, QStringLiteral(R"({"texts": [{"content": "%1"}, {"size": %2}], "aged": {"on": true, "strength": %3, "seed": %4, "edge": %5},
                                          "borders": [{"ellipse": %6}]})")
                            .arg(names[i])
                            .arg(14 + 3 * i)
                            .arg(i % 2 ? 60 : 0)
                            .arg(i)
                            .arg(i % 3 == 1 ? 70 : 0)
                            .arg(i % 3 == 0 ? "true" : "false")
                            .toUtf8());
            const QString single = m_dir.filePath(QStringLiteral("single%1.png").arg(i));
            QCOMPARE(RunCli({json, QStringLiteral("-o"), single}).exitCode, 0);
            const QImage batch(out + QStringLiteral("/r%1.png").arg(i));
            QVERIFY(!batch.isNull());
            // QImage equality compares format, size and every pixel. A mismatch names the row.
            QVERIFY2(batch == QImage(single), qPrintable(QStringLiteral("row %1").arg(i)));
        }
    }

    // Bad rows (a value that does not parse, a missing template, a name
    // given twice) are reported by row and id; the others are written; exit 1.
    void badRowsReportedOthersWritten()
    {
        const QString tpl = m_dir.filePath(QStringLiteral("big.json"));
        // Only texts[0] is set, so this template draws something other than the default seal. The
        // final check depends on that.
        Write(tpl, R"({"texts": [{"content": "模版公司"}]})");
        const QString table = m_dir.filePath(QStringLiteral("bad.csv"));
        Write(table, "\xEF\xBB\xBF" "id,texts[1].size,template,name\r\n"
                     "a,20,,\"甲, 北京\"\r\n"
                     "b,big,,乙\r\n"
                     "c,20,nowhere.cst,丙\r\n"
                     "d,20,,\"甲, 北京\"\r\n"
                     "e,20," + tpl.toUtf8() + ",\"多行\n名字\"\r\n");
        const QString out = m_dir.filePath(QStringLiteral("bad"));
        // The sub folder does not exist yet, so the run must create it. VERMILION_LANG=zh selects
        // the Chinese messages matched below.
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("-o"),
                                   out + QStringLiteral("/sub/{name}.svg")},
                                  {{QStringLiteral("VERMILION_LANG"), QStringLiteral("zh")}});
        QCOMPARE(run.exitCode, 1);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(QStringLiteral("第 3 行（b）：texts[1].size")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("第 4 行（c）")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("第 5 行（d）：输出文件与第 2 行相同")), qPrintable(err));
        QVERIFY(!err.contains(QStringLiteral("（a）")) && !err.contains(QStringLiteral("（e）")));
        // The summary reads: 2 written, 3 failed, 5 rows in all.
        QVERIFY(QString::fromUtf8(run.out).contains(QStringLiteral("写出 2 个，失败 3 个，共 5 行")));
        // The newline in e's name became an underscore, while the comma and space in a's name are
        // kept as they are.
        QCOMPARE(QDir(out + QStringLiteral("/sub")).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("多行_名字.svg"), QStringLiteral("甲, 北京.svg")}));
        // The row's template was used: its seal is not the default one.
        QFile fromTemplate(out + QStringLiteral("/sub/多行_名字.svg"));
        QFile fromDefault(out + QStringLiteral("/sub/甲, 北京.svg"));
        QVERIFY(fromTemplate.open(QIODevice::ReadOnly) && fromDefault.open(QIODevice::ReadOnly));
        // The two SVGs differ, so row e really used tpl and not the default seal.
        QVERIFY(fromTemplate.readAll() != fromDefault.readAll());
    }

    // A value in the name never leaves the folder of the pattern.
    void namesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("file");
        // Each row pairs an id cell with the only file that may appear. ".." becomes "__", every
        // slash, backslash or colon becomes "_", and an empty value becomes "_".
        QTest::newRow("parent") << ".." << "__.png";
        QTest::newRow("climbing") << "../../x" << ".._.._x.png";
        QTest::newRow("absolute") << "/etc/passwd" << "_etc_passwd.png";
        QTest::newRow("back slash and colon") << "a\\b:c" << "a_b_c.png";
        QTest::newRow("empty") << "" << "_.png";
    }

    void namesStayInTheirFolder()
    {
        QFETCH(QString, value);
        QFETCH(QString, file);
        const QString table = m_dir.filePath(QStringLiteral("names.json"));
        // The table is a JSON array this time. Backslashes are doubled so that "a\\b:c" reaches
        // the CLI as a single backslash inside a valid JSON string.
        Write(table, QStringLiteral(R"([{"id": "%1"}])").arg(QString(value).replace(QLatin1String("\\"), QLatin1String("\\\\"))).toUtf8());
        QTemporaryDir root;
        // The pattern's folder sits two levels under root, so a climbing name would land in root
        // or a above it.
        const QString folder = root.filePath(QStringLiteral("a/b"));
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("-o"), folder + QStringLiteral("/{id}.png")});
        QCOMPARE(run.exitCode, 0);
        // QDir::Hidden also lists names starting with a dot, such as one that stayed "..".
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{file});
        // Root holds only "a": nothing was written beside or above the pattern's folder.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"a"});
    }

    // Mistakes of the whole run stop it before anything is written.
    void refusedRuns_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("message");
        // The header has a field name with letters swapped. The run must refuse it before any row
        // is drawn and quote the name as written.
        QTest::newRow("field misspelt") << QByteArray("id,texts[0].contnet\n1,x\n") << "{id}.png" << QByteArray("texts[0].contnet");
        // {nom} is not a column of the table, so the pattern itself is refused.
        QTest::newRow("unknown name in -o") << QByteArray("id\n1\n") << "{nom}.png" << QByteArray("{nom}");
        // The only data row opens a quote that never closes. The expected message fragment is
        // given as raw UTF-8 bytes.
        QTest::newRow("quote left open") << QByteArray("id\n\"1\n") << "{id}.png" << QByteArray("\xe5\xbc\x95\xe5\x8f\xb7");
        // The tab inside the column name must be printed as the two characters \t, not as a raw
        // tab.
        QTest::newRow("a tab in a column's name, shown escaped") << QByteArray("id,a\t.b\n1,x\n") << "{id}.png"
                                                                 << QByteArray("a\\t.b");
    }

    void refusedRuns()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, pattern);
        QFETCH(QByteArray, message);
        const QString table = m_dir.filePath(QStringLiteral("refused.csv"));
        Write(table, csv);
        QTemporaryDir out;
        // A fresh QTemporaryDir per data row, so isEmpty below sees only what this run wrote.
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("-o"), out.filePath(pattern)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), run.err.constData());
        // Nothing was written, not even a partial folder or file, before the refusal.
        QVERIFY(QDir(out.path()).isEmpty());
    }

    // A spreadsheet's "Unicode text" (.txt: UTF-16 with its mark, tabs)
    // read as its header line shows; --builtin gives the rows' template.
    void spreadsheetTextWithABuiltin()
    {
        const QString table = m_dir.filePath(QStringLiteral("unicode.txt"));
        // The encoder adds no byte-order mark by itself, so the mark bytes are prepended by hand.
        QStringEncoder utf16(QStringConverter::Utf16LE);
        // Tab-separated, so the comma in the content cell is just text, with no quoting needed.
        Write(table, "\xFF\xFE" + QByteArray(utf16.encode(QStringLiteral("id\ttexts[0].content\r\nu1\t甲, 乙公司\r\n"))));
        QTemporaryDir builtin;
        QTemporaryDir plain;
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("--builtin"), QStringLiteral("2"),
                                   QStringLiteral("-o"), builtin.filePath(QStringLiteral("{id}.png"))});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The same table without --builtin gives the default design. It must differ from the
        // --builtin 2 picture, or the flag had no effect.
        const CliRun single = RunCli({QStringLiteral("--batch"), table, QStringLiteral("-o"), plain.filePath(QStringLiteral("{id}.png"))});
        QVERIFY2(single.exitCode == 0, single.err.constData());
        const QImage fromBuiltin(builtin.filePath(QStringLiteral("u1.png")));
        const QImage fromDefault(plain.filePath(QStringLiteral("u1.png")));
        QVERIFY(!fromBuiltin.isNull() && !fromDefault.isNull());
        QVERIFY(fromBuiltin != fromDefault);

        // The template column names a built-in as a job file does.
        const QString column = m_dir.filePath(QStringLiteral("column.csv"));
        // The template column takes the builtin: form a job file uses. The equality below ties
        // builtin:324 to the design that --builtin 2 selected.
        Write(column, QStringLiteral("id,template,texts[0].content\r\nu1,builtin:324,\"甲, 乙公司\"\r\n").toUtf8());
        QTemporaryDir named;
        const CliRun byColumn = RunCli({QStringLiteral("--batch"), column, QStringLiteral("-o"),
                                        named.filePath(QStringLiteral("{id}.png"))});
        QVERIFY2(byColumn.exitCode == 0, byColumn.err.constData());
        QVERIFY(QImage(named.filePath(QStringLiteral("u1.png"))) == fromBuiltin);
    }

    // A row whose design draws a value outside its range names it, with the
    // row; a row whose cell brings the value back within says nothing.
    void valuesOutOfRangeNamedPerRow()
    {
        const QString design = m_dir.filePath(QStringLiteral("thin.json"));
        // The template sets lineWidthUm to 10, a value the CLI warns about.
        Write(design, R"({"pattern": {"on": true, "lineWidthUm": 10}})");
        const QString table = m_dir.filePath(QStringLiteral("thin.csv"));
        // Row wide overrides it with 100. Row thin has an empty cell, so it keeps the template's
        // 10.
        Write(table, "id,pattern.lineWidthUm\r\nwide,100\r\nthin,\r\n");
        QTemporaryDir out;
        const CliRun run = RunCli({QStringLiteral("--template"), design, QStringLiteral("--batch"), table, QStringLiteral("-o"),
                                   out.filePath(QStringLiteral("{id}.png"))},
                                  {{QStringLiteral("VERMILION_LANG"), QStringLiteral("zh")}});
        // A value outside its range is only a warning: exit 0 and both files written.
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(QFile::exists(out.filePath(QStringLiteral("wide.png"))) && QFile::exists(out.filePath(QStringLiteral("thin.png"))));
        const QString err = QString::fromUtf8(run.err);
        // The note names the row by id, the field, and the value it was drawn with: 10, taken from
        // the template.
        QVERIFY2(err.contains(QStringLiteral("（thin）：注意：pattern.lineWidthUm 为 10")), qPrintable(err));
        // The row whose cell brought the value back says nothing at all.
        QVERIFY2(!err.contains(QStringLiteral("wide")), qPrintable(err));
    }

    // What is at a row's name already: a file is replaced only with
    // --overwrite (without it the row is reported and the others written); a
    // symbolic link, even a dangling one, is never written through nor
    // replaced, with --overwrite or without.
    void existingNames_data()
    {
        QTest::addColumn<QString>("there");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("replaced");
        // Each row gives what sits at out/a.png beforehand, whether --overwrite is passed, and
        // whether a.png must end up as a fresh image.
        QTest::newRow("a file") << "file" << false << false;
        QTest::newRow("a file, --overwrite") << "file" << true << true;
        QTest::newRow("a link out of the folder") << "link" << false << false;
        QTest::newRow("a link out of the folder, --overwrite") << "link" << true << false;
        QTest::newRow("a dangling link") << "dangling" << false << false;
        QTest::newRow("a dangling link, --overwrite") << "dangling" << true << false;
    }

    void existingNames()
    {
        QFETCH(QString, there);
        QFETCH(bool, overwrite);
        QFETCH(bool, replaced);
        QTemporaryDir root;
        const QString out = root.filePath(QStringLiteral("out"));
        // QTemporaryDir does not create out, and the file or link below needs it to exist.
        QVERIFY(QDir().mkpath(out));
        const QString target = root.filePath(QStringLiteral("target.txt"));
        Write(target, "keep me");
        const QString name = out + QStringLiteral("/a.png");
        if (there == QLatin1String("file"))
            Write(name, "old bytes");
        else
            QVERIFY(QFile::link(there == QLatin1String("link") ? QStringLiteral("../target.txt") : QStringLiteral("../made.png"),
                                name));
        const QString table = root.filePath(QStringLiteral("t.csv"));
        // Row a collides with whatever is at a.png; row b always has a free name.
        Write(table, "id\na\nb\n");
        QStringList args{QStringLiteral("--batch"), table, QStringLiteral("-o"), out + QStringLiteral("/{id}.png")};
        if (overwrite)
            args << QStringLiteral("--overwrite");
        const CliRun run = RunCli(args, {{QStringLiteral("VERMILION_LANG"), QStringLiteral("zh")}});
        QCOMPARE(run.exitCode, replaced ? 0 : 1);
        QCOMPARE(run.err.contains("第 2 行（a）"), !replaced);
        QVERIFY(!QImage(out + QStringLiteral("/b.png")).isNull());
        // A link left in place still resolves to text or to nothing, so QImage cannot load it.
        // Only a replaced file loads as an image.
        QCOMPARE(QImage(name).isNull(), !replaced);
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
        // A write through the dangling link would have created root/made.png.
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("made.png"))));
        // Links are left as links. A plain file stays a file whether or not it was replaced.
        QCOMPARE(QFileInfo(name).isSymLink(), there != QLatin1String("file"));
        // Only the two names and nothing left behind.
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    }

    // The file's type is the pattern's: a value that looks like a name of
    // another type is part of the name only.
    void valuesChooseNoType_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("start");
        // The file type comes from the pattern's suffix, or PNG when the pattern has none. A dot
        // in the value is kept as part of the name. start holds the first bytes the written file
        // must begin with.
        QTest::newRow("a PDF name, no type in the pattern") << "{id}" << "x.pdf" << "x.pdf.png" << QByteArray("\x89PNG");
        QTest::newRow("a template name, no type in the pattern") << "{id}" << "x.json" << "x.json.png" << QByteArray("\x89PNG");
        QTest::newRow("a PDF name, SVG in the pattern") << "{id}.svg" << "y.pdf" << "y.pdf.svg" << QByteArray("<?xml");
        QTest::newRow("a PDF name before a suffix") << "{id}-seal.png" << "z.pdf" << "z.pdf-seal.png" << QByteArray("\x89PNG");
    }

    void valuesChooseNoType()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, value);
        QFETCH(QString, file);
        QFETCH(QByteArray, start);
        QTemporaryDir root;
        const QString table = root.filePath(QStringLiteral("t.csv"));
        // One row, whose id is the value under test.
        Write(table, "id\n" + value.toUtf8() + "\n");
        const QString out = root.filePath(QStringLiteral("out"));
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("-o"), out + QLatin1Char('/') + pattern});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{file});
        QFile written(out + QLatin1Char('/') + file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The contents match the pattern's type, not the suffix carried by the value.
        QCOMPARE(written.read(start.size()), start);
    }

    // A name is as long as the file system takes (255 bytes a name here):
    // 83 Chinese characters and ".png" are written, 100 are refused in words.
    void namesAsLongAsTheFileSystemTakes()
    {
        QTemporaryDir root;
        // Code points from U+0800 to U+FFFF take three UTF-8 bytes, so this name is 83 × 3 + 4 =
        // 253 bytes with ".png", within 255.
        const QString fits = QString(83, QChar(0x7532));
        // 100 × 3 + 4 = 304 bytes, over the limit. This is the figure the message must give.
        const QString tooLong = QString(100, QChar(0x4E59));
        const QString table = root.filePath(QStringLiteral("t.csv"));
        Write(table, "id\n" + fits.toUtf8() + "\n" + tooLong.toUtf8() + "\n");
        const QString out = root.filePath(QStringLiteral("out"));
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("-o"), out + QStringLiteral("/{id}.png")},
                                  {{QStringLiteral("VERMILION_LANG"), QStringLiteral("zh")}});
        QCOMPARE(run.exitCode, 1);
        // Only the 83-character row is written; exit 1 because of the other row.
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{fits + QStringLiteral(".png")});
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(QStringLiteral("第 3 行")) && err.contains(QStringLiteral("304 字节"))
                     && err.contains(QStringLiteral("最多 255 字节")),
                 qPrintable(err));
    }

    // A template's picture with a relative path is taken from the
    // template's folder, whatever folder the run starts in: the same seal as
    // with the full path, in a single run and in a batch.
    void picturesFromTheTemplatesFolder()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("templates"));
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(elsewhere));
        QImage blue(40, 40, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(folder + QStringLiteral("/blue.png")));
        // A decoy where the run starts: taken from there, the seal would be green.
        QImage green = blue;
        green.fill(Qt::green);
        QVERIFY(green.save(elsewhere + QStringLiteral("/blue.png")));
        // Builds template file bytes from the default template with its header stamped. shapes[4]
        // is cleared and made a 120 × 120 image shape whose picture path is the argument.
        const auto seal = [](const QString& picture) {
            SealTemplate t;
            FillDefaultTemplate(t);
            StampTemplateHeader(t);
            t.shapes[4] = {};
            t.shapes[4].type = ShapeImage;
            t.shapes[4].width = 120;
            t.shapes[4].height = 120;
            SetFieldText(t.shapes[4].imagePath, picture.toStdU16String());
            return TemplateFileBytes(t);
        };
        const QString relative = folder + QStringLiteral("/relative.cst");
        // Only the bare file name "blue.png", resolved against relative.cst's folder.
        Write(relative, seal(QStringLiteral("blue.png")));
        const QString absolute = folder + QStringLiteral("/absolute.cst");
        Write(absolute, seal(folder + QStringLiteral("/blue.png")));
        const QString expected = root.filePath(QStringLiteral("expected.png"));
        // The full-path template gives the reference picture. Its run starts in the test's own
        // working folder.
        QCOMPARE(RunCli({absolute, QStringLiteral("-o"), expected}).exitCode, 0);

        const QString single = root.filePath(QStringLiteral("single.png"));
        // Run from the elsewhere folder, where the green decoy sits under the same name.
        const CliRun run = RunCli({relative, QStringLiteral("-o"), single}, {}, 60000, elsewhere);
        QCOMPARE(run.exitCode, 0);
        // No warning either, so the picture was found, not skipped.
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QCOMPARE(QImage(single), QImage(expected));

        const QString table = root.filePath(QStringLiteral("t.csv"));
        Write(table, "id\nr\n");
        // The same template, given with --template to a one-row batch, must resolve the picture
        // the same way.
        const CliRun batch = RunCli({QStringLiteral("--batch"), table, QStringLiteral("--template"), relative,
                                     QStringLiteral("-o"), root.filePath(QStringLiteral("batch/{id}.png"))},
                                    {}, 60000, elsewhere);
        QCOMPARE(batch.exitCode, 0);
        QCOMPARE(QImage(root.filePath(QStringLiteral("batch/r.png"))), QImage(expected));
    }

    // --stamp: one stamped PDF per row; a table saved as GBK reads right.
    void stampedPdfsFromAGbkTable()
    {
        const QString page = m_dir.filePath(QStringLiteral("page.pdf"));
        // A single run with --size-mm and a .pdf output makes the page the rows are stamped on.
        QCOMPARE(RunCli({QStringLiteral("--size-mm"), QStringLiteral("150x200"), QStringLiteral("-o"), page}).exitCode, 0);
        const QString table = m_dir.filePath(QStringLiteral("gbk.csv"));
        // "id,texts[0].content\n1,甲公司\n2,乙公司\n" in GBK.
        Write(table, "id,texts[0].content\n1,\xbc\xd7\xb9\xab\xcb\xbe\n2,\xd2\xd2\xb9\xab\xcb\xbe\n");
        const QString out = m_dir.filePath(QStringLiteral("stamped"));
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("--stamp"), page, QStringLiteral("--at"),
                                   QStringLiteral("40,40"), QStringLiteral("-o"), out + QStringLiteral("/{texts[0].content}.pdf")});
        QCOMPARE(run.exitCode, 0);
        // Both names came out decoded. The list is compared in QDir::Name order.
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("乙公司.pdf"), QStringLiteral("甲公司.pdf")}));
        QFile pdf(out + QStringLiteral("/甲公司.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Each output starts as a PDF file does.
        QVERIFY(pdf.read(5) == "%PDF-");
    }

private:
    // Shared by all slots and removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

// No GUI application is created. QImage loading, saving and comparing work without one.
QTEST_GUILESS_MAIN(TestCliBatch)
#include "test_cli_batch.moc"
