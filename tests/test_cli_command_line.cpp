// vermilion-render's command line read into one job: which options make
// which job, which combinations are refused and with what message, and which
// jobs the front program draws itself.

#include "CommandLine.h"
#include "JobJson.h"
#include "QuickPicture.h"

#include <QTest>

using namespace vermilion;

namespace {

// Prepends the program's name so the list given to parseCommandLine is shaped like a full argv;
// each test then writes only the words that follow the name.
CommandLine Parse(const QStringList& args)
{
    return parseCommandLine(QStringList{QStringLiteral("vermilion-render")} + args);
}

// The design source in a few words: "builtin 401", a path, or "default".
QString SourceOf(const RenderJob& job)
{
    // The built-in identifier is checked before the path, so a job holding both would be summed up
    // as the built-in.
    if (job.source.builtin)
        return QStringLiteral("builtin %1").arg(*job.source.builtin);
    // An empty path with no built-in is the default seal, which is how the "default" rows of
    // readsTheJob spell it.
    return job.source.path.isEmpty() ? QStringLiteral("default") : job.source.path;
}

// What a job asks, in one line, for comparing two readings of it.
QString Summary(const RenderJob& job)
{
    const JobOutput& out = job.output;
    // Source, output path and density come first; a job read without --dpi shows density 0, as the
    // readsTheJob rows expect.
    QStringList parts{SourceOf(job), out.path, QString::number(out.dpi)};
    // The production forms make up one part: the three flags, then the margin and the offset. A
    // job file and its command line must agree on all five.
    parts << QStringLiteral("production %1%2%3 %4 %5")
                 .arg(out.production.mirror)
                 .arg(out.production.negative)
                 .arg(out.production.mono)
                 .arg(out.production.negativeMarginMm)
                 .arg(out.production.offsetMm);
    // Optional parts are added only when set, so a job that has one and a job that lacks it give
    // different lines.
    if (job.changes.physical)
        parts << QStringLiteral("size %1x%2").arg(job.changes.physical->physicalWidthUm).arg(job.changes.physical->physicalHeightUm);
    // A missing seed or edge is written as -1. No accepted --aged part can take that value,
    // because each is 0 or more, so "35,7" and "35,7,0" still read apart.
    if (job.changes.agedStrength)
        parts << QStringLiteral("aged %1,%2,%3")
                     .arg(*job.changes.agedStrength)
                     .arg(job.changes.agedSeed.value_or(-1))
                     .arg(job.changes.agedEdge.value_or(-1));
    // Only the stamp's source, place, pages and straddle flag are written. Keyword, occurrence,
    // jitter and edge are left out, so the job-file comparison does not look at them.
    if (out.stamp)
        parts << QStringLiteral("stamp %1 at %2,%3 pages %4 straddle %5")
                     .arg(out.stamp->sourcePath)
                     .arg(out.stamp->at.x())
                     .arg(out.stamp->at.y())
                     .arg(out.stamp->pages)
                     .arg(out.stamp->straddle);
    // Only the certificate, the password file and the roots file of the signature are compared.
    // Reason, certification and level are not.
    if (out.sign)
        parts << QStringLiteral("sign %1 %2 %3").arg(out.sign->p12Path, out.sign->passwordFile, out.sign->caFile);
    if (job.batch)
        parts << QStringLiteral("batch %1 %2 %3").arg(job.batch->tablePath, job.batch->templatePath).arg(job.batch->overwrite);
    // The --json flag and the template save path are always written, even when unset, so every
    // summary ends with this part.
    parts << QStringLiteral("json %1 save %2").arg(job.json).arg(job.saveTemplatePath);
    return parts.join(QLatin1String(" | "));
}

} // namespace

// Data-driven Qt tests: each _data slot declares named columns and adds rows. Its partner slot
// then runs once per row and reads that row with QFETCH, using the same column names and types.
class TestCliCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Each option lands in its place in the job, whatever the order.
    void readsTheJob_data()
    {
        // Columns: the words after the program name, the source as SourceOf spells it, the output
        // path and the density.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("output");
        QTest::addColumn<double>("dpi");
        // Density 0 in a row stands for no --dpi given: the job keeps 0 instead of a filled-in
        // default.
        QTest::newRow("default seal") << QStringList{"-o", "seal.png"} << "default" << "seal.png" << 0.0;
        // A positional template after -o is still the source, so where it sits among the options
        // does not matter.
        QTest::newRow("template after the output") << QStringList{"-o", "a.bmp", "t.cst", "--dpi", "150"} << "t.cst"
                                                   << "a.bmp" << 150.0;
        // A small --builtin number is a position, not an identifier: position 1 resolves to 323
        // here, and position 2 to 324 in the batch row. 405 is taken as an identifier as it
        // stands.
        QTest::newRow("builtin by position") << QStringList{"--builtin", "1", "-o", "b.png"} << "builtin 323"
                                             << "b.png" << 0.0;
        QTest::newRow("builtin by identifier") << QStringList{"--builtin", "405", "-o", "c.svg"} << "builtin 405"
                                               << "c.svg" << 0.0;
        // -o given twice is not refused: the later path replaces the earlier one.
        QTest::newRow("the last output counts") << QStringList{"-o", "h.png", "-o", "i.png"} << "default" << "i.png"
                                                << 0.0;
        // The density text is read with its surrounding spaces trimmed.
        QTest::newRow("density with spaces") << QStringList{"--dpi", " 72.5 ", "-o", "d.jpg"} << "default" << "d.jpg"
                                             << 72.5;
        // With --json and no -o the job is still accepted, and its output path stays empty.
        QTest::newRow("JSON template, no output") << QStringList{"design.json", "--json"} << "design.json" << QString()
                                                  << 0.0;
        // A single "-" is not taken as an option, so it becomes the template path as written.
        QTest::newRow("a lone dash is a file name") << QStringList{"-", "-o", "e.png"} << "-" << "e.png" << 0.0;
        // In a batch, --builtin supplies the template, and the {id} pattern in -o is kept as
        // given.
        QTest::newRow("batch with a built-in template") << QStringList{"--batch", "rows.txt", "--builtin", "2", "-o", "{id}.png"}
                                                        << "builtin 324" << "{id}.png" << 0.0;
    }

    void readsTheJob()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, source);
        QFETCH(QString, output);
        QFETCH(double, dpi);
        // Every row must parse. The error text goes into the failure message, so a refusal shows
        // why it happened.
        const CommandLine command = Parse(args);
        QVERIFY2(command.ok(), qPrintable(command.error));
        QCOMPARE(SourceOf(command.job), source);
        QCOMPARE(command.job.output.path, output);
        QCOMPARE(command.job.output.dpi, dpi);
    }

    // --aged STRENGTH[,SEED[,EDGE]] over a design with seed 9 and edge 20:
    // what is not given stays the design's.
    void agedFormsChangeTheDesign_data()
    {
        // The option column is the raw --aged value. The three int columns are what the design
        // should hold after the changes are applied.
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("strength");
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("edge");
        // Seed 9 and edge 20 in the expected columns are the design's own values, kept because the
        // option did not give them.
        QTest::newRow("strength") << "35" << 35 << 9 << 20;
        QTest::newRow("strength and seed") << "35,7" << 35 << 7 << 20;
        QTest::newRow("all three") << "35,7,80" << 35 << 7 << 80;
        // An empty middle part skips the seed: the seed stays 9 while the third part still sets
        // the edge to 80.
        QTest::newRow("edge with the seed kept") << "35,,80" << 35 << 9 << 80;
        // Zero is accepted for strength and for edge.
        QTest::newRow("edge 0") << "0,7,0" << 0 << 7 << 0;
        // The upper bounds: strength and edge 100, and seed 2147483647, the largest int.
        QTest::newRow("largest") << "100,2147483647,100" << 100 << 2147483647 << 100;
    }

    void agedFormsChangeTheDesign()
    {
        QFETCH(QString, option);
        QFETCH(int, strength);
        QFETCH(int, seed);
        QFETCH(int, edge);
        const CommandLine command = Parse({"--aged", option, "-o", "s.png"});
        QVERIFY2(command.ok(), qPrintable(command.error));
        // The design starts with its own seed and edge, so a row can tell a kept value from an
        // overwritten one; applyTo writes only the parts the option held.
        SealDesign design;
        design.extension.agedSeed = 9;
        design.extension.agedEdge = 20;
        command.job.changes.applyTo(design);
        // applyTo also switches the aged look on, whatever the strength, 0 included.
        QCOMPARE(design.extension.agedLook, 1);
        QCOMPARE(design.extension.agedStrength, strength);
        QCOMPARE(design.extension.agedSeed, seed);
        QCOMPARE(design.extension.agedEdge, edge);
    }

    // The parts of a job beyond the design and the file: the changes, the
    // production forms, the stamp, the signature and the batch.
    void readsTheJobsParts()
    {
        // Sizes are given in millimetres and stored in micrometres, so 40x30 becomes 40000 by
        // 30000.
        const CommandLine changed = Parse({"--size-mm", "40x30", "--aged", "35,7", "-o", "s.png"});
        QVERIFY2(changed.ok(), qPrintable(changed.error));
        QCOMPARE(changed.job.changes.physical->physicalWidthUm, 40000);
        QCOMPARE(changed.job.changes.physical->physicalHeightUm, 30000);
        // In the job itself, "35,7" fills strength and seed and leaves the edge unset.
        QCOMPARE(changed.job.changes.agedStrength, std::optional<int>(35));
        QCOMPARE(changed.job.changes.agedSeed, std::optional<int>(7));
        // Applied to a fresh design, the changes switch the aged look on and set the strength and
        // the physical height.
        SealDesign design;
        changed.job.changes.applyTo(design);
        QCOMPARE(design.extension.agedLook, 1);
        QCOMPARE(design.extension.agedStrength, 35);
        QCOMPARE(design.extension.physicalHeightUm, 30000);

        // --negative=2.5 switches the negative form on and sets its margin in one word. --offset
        // takes its value from the next word.
        const CommandLine production = Parse({"--mirror", "--negative=2.5", "--offset", "0.2", "-o", "k.png"});
        QVERIFY2(production.ok(), qPrintable(production.error));
        QVERIFY(production.job.output.production.mirror);
        QVERIFY(production.job.output.production.negative);
        QCOMPARE(production.job.output.production.negativeMarginMm, 2.5);
        QCOMPARE(production.job.output.production.offsetMm, 0.2);
        // Production forms that are not named stay off.
        QVERIFY(!production.job.output.production.mono);

        // Stamp and signature options may come in any order, before or after -o.
        const CommandLine stamp = Parse({"--stamp", "in.pdf", "--at", "30,40.5", "--pages", "1,3", "--straddle", "-o",
                                         "out.pdf", "--sign", "me.p12", "--reason", "R", "--ca", "roots.pem"});
        QVERIFY2(stamp.ok(), qPrintable(stamp.error));
        QVERIFY(stamp.job.output.stamp);
        QCOMPARE(stamp.job.output.stamp->sourcePath, QStringLiteral("in.pdf"));
        // --at is X,Y in millimetres, and the decimal part is kept.
        QCOMPARE(stamp.job.output.stamp->at, QPointF(30, 40.5));
        QCOMPARE(stamp.job.output.stamp->pages, QStringLiteral("1,3"));
        QVERIFY(stamp.job.output.stamp->straddle);
        QVERIFY(stamp.job.output.sign);
        QCOMPARE(stamp.job.output.sign->p12Path, QStringLiteral("me.p12"));
        QCOMPARE(stamp.job.output.sign->reason, QStringLiteral("R"));
        // The trusted roots go with the signature (its time stamp's authority).
        QCOMPARE(stamp.job.output.sign->caFile, QStringLiteral("roots.pem"));
        // Without --certify the level stays 0, and without --invisible the signature is not marked
        // invisible.
        QCOMPARE(stamp.job.output.sign->certify, 0);
        QVERIFY(!stamp.job.output.sign->invisible);

        // Placed by a keyword, or cut over the left edge at half the pages' height.
        const CommandLine keyword = Parse({"--stamp", "in.pdf", "--keyword", "甲方（盖章）", "--occurrence", "LAST",
                                           "--keyword-offset", "-5,2.5", "--jitter", "3,1.5,42", "-o", "out.pdf"});
        QVERIFY2(keyword.ok(), qPrintable(keyword.error));
        // The keyword is kept exactly as given, full-width brackets included.
        QCOMPARE(keyword.job.output.stamp->keyword, QStringLiteral("甲方（盖章）"));
        // --occurrence accepts upper case: "LAST" reads as KeywordOccurrence::Last.
        QCOMPARE(keyword.job.output.stamp->occurrence, KeywordOccurrence::Last);
        // --keyword-offset is rightward then downward millimetres, and negative values are
        // allowed.
        QCOMPARE(keyword.job.output.stamp->keywordOffset, QPointF(-5, 2.5));
        // OCR stays off unless --ocr is given; the next parse, named scanned, turns it on.
        QVERIFY(!keyword.job.output.stamp->ocr);
        const CommandLine scanned = Parse({"--stamp", "in.pdf", "--keyword", "甲方（盖章）", "--ocr", "-o", "out.pdf"});
        QVERIFY2(scanned.ok(), qPrintable(scanned.error));
        QVERIFY(scanned.job.output.stamp->ocr);
        // The jitter "3,1.5,42" is read as at most 3 degrees of turn, at most 1.5 mm of shift, and
        // seed 42.
        QVERIFY(keyword.job.output.stamp->jitter);
        QCOMPARE(keyword.job.output.stamp->jitter->maxDegrees, 3.0);
        QCOMPARE(keyword.job.output.stamp->jitter->maxShiftMm, 1.5);
        QCOMPARE(keyword.job.output.stamp->jitter->seed, quint64(42));
        // --straddle with an edge and no --at sets midHeight, meaning half the pages' height.
        const CommandLine edge = Parse({"--stamp", "in.pdf", "--straddle", "--straddle-edge", "left", "-o", "o.pdf"});
        QVERIFY2(edge.ok(), qPrintable(edge.error));
        QCOMPARE(edge.job.output.stamp->straddleEdge, StraddleEdge::Left);
        QVERIFY(edge.job.output.stamp->midHeight);
        // A height-only --at ",120" with --straddle supplies the height itself: midHeight is off
        // and Y is 120.
        const CommandLine height = Parse({"--stamp", "in.pdf", "--straddle", "--at", ",120", "-o", "o.pdf"});
        QVERIFY2(height.ok(), qPrintable(height.error));
        QVERIFY(!height.job.output.stamp->midHeight);
        QCOMPARE(height.job.output.stamp->at.y(), 120.0);

        // A certification without a seal needs no place.
        const CommandLine invisible
            = Parse({"--stamp", "in.pdf", "--sign", "me.p12", "--invisible", "--certify", "2", "-o", "out.pdf"});
        QVERIFY2(invisible.ok(), qPrintable(invisible.error));
        QVERIFY(invisible.job.output.sign->invisible);
        QCOMPARE(invisible.job.output.sign->certify, 2);
        // Without --pades-level, the level stays unset.
        QVERIFY(!invisible.job.output.sign->level);

        // A signature that lasts, with its revocation data given.
        const CommandLine lasting
            = Parse({"--stamp", "in.pdf", "--sign", "me.p12", "--invisible", "--tsa", "http://tsa/", "--pades-level",
                     "b-lta", "--revocation", "a.der", "--revocation", "b.crl", "-o", "out.pdf"});
        // The level name is read without regard to case ("b-lta" gives BLTA). --revocation may be
        // repeated, and each file is kept in the order given.
        QVERIFY2(lasting.ok(), qPrintable(lasting.error));
        QVERIFY(lasting.job.output.sign->level == PadesLevel::BLTA);
        QCOMPARE(lasting.job.output.sign->revocationFiles, QStringList({"a.der", "b.crl"}));

        // Signatures made before, made to last: no design, no signing.
        const CommandLine extend = Parse({"--extend", "signed.pdf", "--revocation", "a.der", "--ca", "roots.pem", "-o", "out.pdf"});
        // The revocation file and the roots go into extendChoice, because --extend makes no new
        // signature.
        QVERIFY2(extend.ok(), qPrintable(extend.error));
        QCOMPARE(extend.job.extendPath, QStringLiteral("signed.pdf"));
        QVERIFY(!extend.job.output.sign && !extend.job.output.stamp);
        QCOMPARE(extend.job.extendChoice.revocationFiles, QStringList({"a.der"}));
        QCOMPARE(extend.job.extendChoice.caFile, QStringLiteral("roots.pem"));

        // A batch may stamp each row's output: -o holds the naming pattern, and the table,
        // template and overwrite flag fill the batch part.
        const CommandLine batch
            = Parse({"--batch", "rows.csv", "--template", "t.cst", "--overwrite", "--stamp", "in.pdf", "--at", "1,2",
                     "-o", "out/{id}.pdf"});
        QVERIFY2(batch.ok(), qPrintable(batch.error));
        QVERIFY(batch.job.batch);
        QCOMPARE(batch.job.batch->tablePath, QStringLiteral("rows.csv"));
        QCOMPARE(batch.job.batch->templatePath, QStringLiteral("t.cst"));
        QVERIFY(batch.job.batch->overwrite);
        QCOMPARE(batch.job.output.path, QStringLiteral("out/{id}.pdf"));
        QVERIFY(batch.job.output.stamp);
        QVERIFY(!batch.job.output.sign);

        // With only -o given, every optional part of the job stays empty.
        const CommandLine plain = Parse({"-o", "p.png"});
        QVERIFY(!plain.job.output.stamp && !plain.job.output.sign && !plain.job.batch);
        QVERIFY(!plain.job.changes.physical && !plain.job.changes.agedStrength);
    }

    // A wrong value or combination is refused with its own message, before
    // anything is read or written.
    void refusesWithItsMessage_data()
    {
        // The expected error is compared as the whole string, word for word.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        // A missing path after -o and an empty one get the same message.
        QTest::newRow("-o without a path") << QStringList{"-o"} << "-o 需要图片的路径";
        QTest::newRow("-o with an empty path") << QStringList{"-o", ""} << "-o 需要图片的路径";
        QTest::newRow("unknown option") << QStringList{"--shiny"} << "未知选项：--shiny";
        // Two positional words would be two templates, so the job is refused.
        QTest::newRow("two templates") << QStringList{"a.cst", "b.cst"} << "一次只能绘制一个模版";
        QTest::newRow("builtin and a template") << QStringList{"--builtin", "1", "a.cst"}
                                                << "--builtin 和模版文件只能给一个";
        // 6 is past the five positions, and the message lists both ways to name a built-in.
        QTest::newRow("builtin past the positions")
            << QStringList{"--builtin", "6"}
            << "没有这个内置模版：6（可用 1 到 5，或 323, 324, 325, 326, 330, 401, 402, 403, 404, 405）";
        // The density must be a number above 0: -3, "inf" and 0 (in the last row) are all refused.
        QTest::newRow("negative density") << QStringList{"--dpi", "-3"} << "--dpi 的值无效：-3（应为大于 0 的每英寸点数）";
        QTest::newRow("density not a number") << QStringList{"--dpi", "inf"}
                                              << "--dpi 的值无效：inf（应为大于 0 的每英寸点数）";
        // --size-mm takes W or WxH, so a third side is refused.
        QTest::newRow("three sides") << QStringList{"--size-mm", "1x2x3"}
                                     << "--size-mm 的值无效：1x2x3（W 或 WxH，每项 0.1 到 10000 毫米）";
        // Every --aged fault shares one message that quotes the value: a strength or edge above
        // 100, a fourth part, or a seed that is not a number.
        QTest::newRow("aged too strong") << QStringList{"--aged", "101"}
                                         << "--aged 的值无效：101（强度 0 到 100，可再加逗号和 0 到 2147483647 的种子，再加逗号和 0 到 100 的毛边）";
        QTest::newRow("aged edge too strong") << QStringList{"--aged", "5,1,101"}
                                              << "--aged 的值无效：5,1,101（强度 0 到 100，可再加逗号和 0 到 2147483647 的种子，再加逗号和 0 到 100 的毛边）";
        QTest::newRow("aged four parts") << QStringList{"--aged", "5,1,2,3"}
                                         << "--aged 的值无效：5,1,2,3（强度 0 到 100，可再加逗号和 0 到 2147483647 的种子，再加逗号和 0 到 100 的毛边）";
        QTest::newRow("aged seed not a number") << QStringList{"--aged", "5,x"}
                                                << "--aged 的值无效：5,x（强度 0 到 100，可再加逗号和 0 到 2147483647 的种子，再加逗号和 0 到 100 的毛边）";
        // The margin in --negative=N must be 0 to 100 mm, and the offset 0 to 1 mm.
        QTest::newRow("negative frame too wide") << QStringList{"--negative=101"} << "--negative 的边框无效：101（0 到 100 毫米）";
        QTest::newRow("offset too wide") << QStringList{"--offset", "1.5"} << "--offset 的值无效：1.5（0 到 1 毫米）";
        // --at needs two numbers, unless it gives a height alone together with --straddle.
        QTest::newRow("at with one number") << QStringList{"--at", "3"} << "--at 的值无效：3（距页面左上角的 X,Y，单位毫米）";
        // A stamp job needs both an output and a place: this row has the place but no -o, and the
        // next has -o but no place.
        QTest::newRow("stamp without output") << QStringList{"--stamp", "in.pdf", "--at", "1,1"} << "--stamp 需要 -o OUT.pdf";
        QTest::newRow("stamp without a place") << QStringList{"--stamp", "in.pdf", "-o", "o.pdf"} << "--stamp 需要 --at X,Y、--keyword 文字或 --straddle";
        // Placement options without --stamp are refused, even when the output is a picture.
        QTest::newRow("pages without a stamp") << QStringList{"--pages", "2", "-o", "o.png"}
                                               << "--at、--pages、--straddle、--keyword 和 --jitter 只能与 --stamp 一起使用";
        // --keyword chooses the place itself, so pairing it with --at is refused.
        QTest::newRow("keyword and a place")
            << QStringList{"--stamp", "in.pdf", "--keyword", "甲方", "--at", "1,1", "-o", "o.pdf"}
            << "--keyword 自己决定图章的位置：不能与 --at 或 --straddle 一起使用";
        // A keyword made only of spaces counts as no keyword.
        QTest::newRow("blank keyword") << QStringList{"--stamp", "in.pdf", "--keyword", " ", "-o", "o.pdf"}
                                       << "--keyword 需要要查找的文字，如“甲方（盖章）”";
        // The keyword refinements --occurrence, --keyword-offset and --ocr are refused when the
        // place comes from --at.
        QTest::newRow("occurrence without a keyword")
            << QStringList{"--stamp", "in.pdf", "--at", "1,1", "--occurrence", "last", "-o", "o.pdf"}
            << "--occurrence 和 --keyword-offset 要与 --keyword 一起使用";
        QTest::newRow("ocr without a keyword") << QStringList{"--stamp", "in.pdf", "--at", "1,1", "--ocr", "-o", "o.pdf"}
                                               << "--ocr 要与 --keyword 一起使用";
        // --occurrence accepts only first, last or all. A count such as 2 is refused by its value,
        // even with nothing else given.
        QTest::newRow("second occurrence") << QStringList{"--occurrence", "2"}
                                           << "--occurrence 的值无效：2（first、last 或 all）";
        // A keyword offset needs both a rightward and a downward number; one number is refused.
        QTest::newRow("offset of one number") << QStringList{"--keyword-offset", "5"}
                                              << "--keyword-offset 的值无效：5（向右、向下的毫米数，各在 -1000 到 1000 之间）";
        // A height-only --at without --straddle is refused.
        QTest::newRow("height alone without a cross-page seal")
            << QStringList{"--stamp", "in.pdf", "--at", ",100", "-o", "o.pdf"}
            << "--at 只给高度（,Y）时要与 --straddle 一起使用";
        QTest::newRow("edge without a cross-page seal")
            << QStringList{"--stamp", "in.pdf", "--at", "1,1", "--straddle-edge", "left", "-o", "o.pdf"}
            << "--straddle-edge 要与 --straddle 一起使用";
        // Only right and left are accepted as straddle edges.
        QTest::newRow("top edge") << QStringList{"--straddle-edge", "top"}
                                  << "--straddle-edge 的值无效：top（right 或 left）";
        // An angle over 180 and a negative seed get the same jitter message.
        QTest::newRow("jitter past a half turn") << QStringList{"--jitter", "190,1"}
                                                 << "--jitter 的值无效：190,1（角度 0 到 180，毫米 0 到 100，种子为非负整数）";
        QTest::newRow("jitter with a negative seed") << QStringList{"--jitter", "2,1,-4"}
                                                     << "--jitter 的值无效：2,1,-4（角度 0 到 180，毫米 0 到 100，种子为非负整数）";
        // Signature details without --sign are refused, and --sign itself needs --stamp.
        QTest::newRow("reason without a signature") << QStringList{"--reason", "r", "-o", "o.png"}
                                                    << "--password-file、--reason、--location 和 --tsa 要与 --sign 一起使用";
        QTest::newRow("signature without a stamp") << QStringList{"--sign", "me.p12", "-o", "o.pdf"}
                                                   << "--sign 要与 --stamp 一起使用";
        // --certify accepts only 1 to 3.
        QTest::newRow("certification level 4") << QStringList{"--certify", "4"}
                                               << "--certify 的值无效：4（1 不允许更改，2 允许填写表单和签名，3 另允许注释）";
        QTest::newRow("certification without a signature")
            << QStringList{"--stamp", "in.pdf", "--at", "1,1", "--certify", "2", "-o", "o.pdf"}
            << "--certify 和 --invisible 要与 --sign 一起使用";
        // "B-LTV" is not one of the four level names.
        QTest::newRow("level unknown") << QStringList{"--pades-level", "B-LTV"}
                                       << "--pades-level 的值无效：B-LTV（B-B、B-T、B-LT 或 B-LTA）";
        QTest::newRow("level without a signature")
            << QStringList{"--stamp", "in.pdf", "--at", "1,1", "--pades-level", "B-B", "-o", "o.pdf"}
            << "--pades-level 和 --revocation 要与 --sign 一起使用";
        // Levels from B-T up need --tsa. This row uses --invisible so that no place is missing and
        // only the authority rule is broken.
        QTest::newRow("B-LT without an authority")
            << QStringList{"--stamp", "in.pdf", "--sign", "me.p12", "--invisible", "--pades-level", "B-LT", "-o", "o.pdf"}
            << "--pades-level B-T、B-LT 和 B-LTA 需要 --tsa 给出时间戳服务器";
        // --revocation with no --pades-level is refused, so the level used when none is given is
        // not B-LT or B-LTA.
        QTest::newRow("revocation data at the default level")
            << QStringList{"--stamp", "in.pdf", "--sign", "me.p12", "--invisible", "--tsa", "http://tsa/",
                           "--revocation", "a.der", "-o", "o.pdf"}
            << "--revocation 要与 --pades-level B-LT 或 B-LTA 一起使用";
        // --extend needs -o and runs alone: a stamp, signature or template with it is refused, and
        // it accepts only B-LT or B-LTA.
        QTest::newRow("extend without an output") << QStringList{"--extend", "signed.pdf", "--pades-level", "B-LT"}
                                                  << "--extend 需要 -o OUT.pdf";
        QTest::newRow("extend while signing")
            << QStringList{"--extend", "signed.pdf", "--stamp", "in.pdf", "--sign", "me.p12", "--invisible", "-o", "o.pdf"}
            << "--extend 不能与 --stamp、--sign、--verify、--batch 或模版一起使用";
        QTest::newRow("extend to B-B") << QStringList{"--extend", "signed.pdf", "--pades-level", "B-B", "-o", "o.pdf"}
                                       << "--extend 只能与 --pades-level B-LT 或 B-LTA 一起使用";
        // --invisible places no seal, so any placement option with it is refused.
        QTest::newRow("invisible with a place")
            << QStringList{"--stamp", "in.pdf", "--sign", "me.p12", "--invisible", "--at", "1,1", "-o", "o.pdf"}
            << "--invisible 不盖章：不能与 --at、--pages、--straddle、--keyword 或 --jitter 一起使用";
        // --ca needs --verify or --sign, and --verify refuses -o.
        QTest::newRow("roots alone") << QStringList{"--ca", "roots.pem", "-o", "o.png"}
                                     << "--ca 要与 --verify 或 --sign 一起使用";
        QTest::newRow("verify with an output") << QStringList{"--verify", "a.pdf", "-o", "o.png"}
                                               << "--verify 单独使用（可加 --ca）";
        // --template and --overwrite belong only to batches.
        QTest::newRow("template without a batch") << QStringList{"--template", "t.cst", "-o", "o.png"}
                                                  << "--template 要与 --batch 一起使用";
        QTest::newRow("overwrite without a batch") << QStringList{"--overwrite", "-o", "o.png"}
                                                   << "--overwrite 要与 --batch 一起使用（单个 -o 总是替换它的文件）";
        // A batch needs an output pattern. Its template comes from --template, --builtin or the
        // table, never from a positional file, and only one of --template and --builtin may be
        // given.
        QTest::newRow("batch without a pattern") << QStringList{"--batch", "rows.csv"}
                                                 << "--batch 需要 -o 给出输出文件名的样式，如 out/{id}.png";
        QTest::newRow("batch with a template file") << QStringList{"--batch", "rows.csv", "t.cst", "-o", "{id}.png"}
                                                    << "--batch 的模版由 --template、--builtin 或表格的 template 列给出";
        QTest::newRow("batch with two default templates")
            << QStringList{"--batch", "rows.csv", "--template", "t.cst", "--builtin", "1", "-o", "{id}.png"}
            << "--template 和 --builtin 只能给一个";
        // A batch also refuses --json.
        QTest::newRow("batch with JSON") << QStringList{"--batch", "rows.csv", "--json", "-o", "{id}.png"}
                                         << "--batch 不能与 --json、--save-template、--sign 或 --verify 一起使用";
        // Each option is read in turn: the first wrong one is named.
        QTest::newRow("first fault first") << QStringList{"--dpi", "0", "--shiny"}
                                           << "--dpi 的值无效：0（应为大于 0 的每英寸点数）";
    }

    void refusesWithItsMessage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        // Only the error is compared, so a row whose words parsed cleanly would not carry the
        // expected text and would fail.
        QCOMPARE(Parse(args).error, error);
    }

    // The front program draws a job itself only when it is a raster picture of
    // a .cst template or of the default seal and nothing else; what it reads
    // is the same job the whole tool reads (one reading of the command line).
    void frontDrawsOnlyPlainPictures_data()
    {
        // The front column says whether isQuickPictureJob should take the parsed job.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("front");
        // The default seal or a .cst template qualifies when the output is a raster picture, at
        // any density.
        QTest::newRow("default seal") << QStringList{"-o", "seal.png"} << true;
        QTest::newRow("template at a density") << QStringList{"t.cst", "--dpi", "150", "-o", "a.bmp"} << true;
        // Extensions are matched without regard to case, and .jpeg and .jpe both qualify.
        QTest::newRow("upper-case names") << QStringList{"T.CST", "-o", "SEAL.GIF"} << true;
        QTest::newRow("jpeg names") << QStringList{"-o", "b.jpeg"} << true;
        QTest::newRow("jpe name") << QStringList{"-o", "b.jpe"} << true;
        // An output with no extension, or a vector, PDF or DXF file, is not drawn by the front.
        QTest::newRow("no extension") << QStringList{"-o", "plain"} << false;
        QTest::newRow("vector") << QStringList{"-o", "c.svg"} << false;
        QTest::newRow("PDF") << QStringList{"-o", "c.pdf"} << false;
        QTest::newRow("outlines") << QStringList{"-o", "k.dxf"} << false;
        // Any production form, a JSON or built-in source, a size or aged change, or a --json or
        // --save-template request keeps the job from the front.
        QTest::newRow("production picture") << QStringList{"--mono", "-o", "l.png"} << false;
        QTest::newRow("negative") << QStringList{"--negative", "-o", "l.png"} << false;
        QTest::newRow("JSON template") << QStringList{"t.json", "-o", "m.png"} << false;
        QTest::newRow("builtin") << QStringList{"--builtin", "1", "-o", "n.png"} << false;
        QTest::newRow("size") << QStringList{"--size-mm", "40", "-o", "n.png"} << false;
        QTest::newRow("aged") << QStringList{"--aged", "40", "-o", "n.png"} << false;
        // Even "0,,40", strength 0 with an edge, counts as a change.
        QTest::newRow("aged edge") << QStringList{"--aged", "0,,40", "-o", "n.png"} << false;
        QTest::newRow("design as JSON too") << QStringList{"--json", "-o", "n.png"} << false;
        QTest::newRow("template saved too") << QStringList{"--save-template", "x.cst", "-o", "n.png"} << false;
        // Stamping and batches are not drawn by the front, even when the output is a PNG.
        QTest::newRow("stamp") << QStringList{"--stamp", "in.pdf", "--at", "1,1", "-o", "o.png"} << false;
        QTest::newRow("batch") << QStringList{"--batch", "rows.csv", "-o", "{id}.png"} << false;
        // --help, --version, --list-builtins and --schema parse as ok alongside -o, yet the front
        // does not take them.
        QTest::newRow("help") << QStringList{"--help", "-o", "n.png"} << false;
        QTest::newRow("version") << QStringList{"--version", "-o", "n.png"} << false;
        QTest::newRow("list") << QStringList{"--list-builtins", "-o", "n.png"} << false;
        QTest::newRow("schema") << QStringList{"--schema", "-o", "n.png"} << false;
        // A template with no -o parses cleanly but gives the front no picture to draw.
        QTest::newRow("no output") << QStringList{"t.cst"} << false;
    }

    void frontDrawsOnlyPlainPictures()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, front);
        const CommandLine command = Parse(args);
        // Every row must parse: this test covers only which accepted jobs the front takes, not
        // refusals.
        QVERIFY2(command.ok(), qPrintable(command.error));
        QCOMPARE(isQuickPictureJob(command.job), front);
    }

    // A job file is the command line with the same words: the same job, and
    // the same refusals.
    void jobFileReadsAsTheCommandLine_data()
    {
        // Each row pairs a job file with the command-line words it should equal.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("args");
        // Keys are option names without dashes, plus "source" for the positional template and
        // "output" for -o.
        QTest::newRow("picture") << QByteArray(R"({"source": "a.cst", "output": "a.png", "dpi": 300})")
                                 << QStringList{"a.cst", "-o", "a.png", "--dpi", "300"};
        // A JSON number is accepted where the command line has text, as with builtin 401 and dpi
        // 300.
        QTest::newRow("builtin as a number") << QByteArray(R"({"builtin": 401, "output": "b.svg"})")
                                             << QStringList{"--builtin", "401", "-o", "b.svg"};
        // "negative" takes a number for the margin form, or true for the bare flag. "mono": false
        // reads as leaving --mono out.
        QTest::newRow("production") << QByteArray(R"({"negative": 2.5, "mirror": true, "mono": false, "offset": 0.2, "output": "k.png"})")
                                    << QStringList{"--negative=2.5", "--mirror", "--offset", "0.2", "-o", "k.png"};
        QTest::newRow("bare negative") << QByteArray(R"({"negative": true, "output": "k.png"})")
                                       << QStringList{"--negative", "-o", "k.png"};
        QTest::newRow("changes") << QByteArray(R"({"size-mm": "40x30", "aged": "35,7", "output": "s.png"})")
                                 << QStringList{"--size-mm", "40x30", "--aged", "35,7", "-o", "s.png"};
        QTest::newRow("aged with an edge") << QByteArray(R"({"aged": "35,7,60", "output": "s.png"})")
                                           << QStringList{"--aged", "35,7,60", "-o", "s.png"};
        // Flags are JSON booleans, and the files appear under their option names.
        QTest::newRow("stamp and signature")
            << QByteArray(R"({"stamp": "in.pdf", "at": "30,40", "straddle": true, "output": "o.pdf",
                             "sign": "me.p12", "password-file": "pw", "ca": "roots.pem"})")
            << QStringList{"--stamp", "in.pdf", "--at", "30,40", "--straddle", "-o", "o.pdf", "--sign", "me.p12",
                           "--password-file", "pw", "--ca", "roots.pem"};
        QTest::newRow("batch") << QByteArray(R"({"batch": "rows.csv", "template": "t.cst", "overwrite": true, "output": "{id}.png"})")
                               << QStringList{"--batch", "rows.csv", "--template", "t.cst", "--overwrite", "-o", "{id}.png"};
    }

    void jobFileReadsAsTheCommandLine()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, args);
        // Both readings must succeed and give the same Summary line; fields not in Summary are not
        // compared.
        const CommandLine fromFile = readJobJson(json);
        const CommandLine fromArgs = Parse(args);
        QVERIFY2(fromFile.ok(), qPrintable(fromFile.error));
        QVERIFY2(fromArgs.ok(), qPrintable(fromArgs.error));
        QCOMPARE(Summary(fromFile.job), Summary(fromArgs.job));
    }

    void jobFileRefusals_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // The file's shape is checked first: the top level must be an object, each key must be
        // known, and each value must be text, a number or, for a flag, a boolean.
        QTest::newRow("not an object") << QByteArray("[1]") << "任务不是 JSON 对象";
        QTest::newRow("unknown item") << QByteArray(R"({"colour": "red"})") << "任务中没有 colour 这一项";
        // help is not a job key, so it is refused as an unknown item.
        QTest::newRow("answers are not jobs") << QByteArray(R"({"help": true})") << "任务中没有 help 这一项";
        QTest::newRow("object as a value") << QByteArray(R"({"output": {"path": "a.png"}})") << "任务的 output 应为文字或数";
        QTest::newRow("flag as text") << QByteArray(R"({"mirror": "yes"})") << "任务的 mirror 应为 true 或 false";
        // A source beginning with "-" is refused, so a job file cannot pass an option as its
        // template.
        QTest::newRow("an option as the source") << QByteArray(R"({"source": "--help"})")
                                                 << "任务的 source 不能以 - 开头：--help";
        // Once the shape is right, values and combinations get the command line's own messages,
        // word for word.
        QTest::newRow("the command line's own refusal") << QByteArray(R"({"dpi": -3, "output": "f.png"})")
                                                        << "--dpi 的值无效：-3（应为大于 0 的每英寸点数）";
        QTest::newRow("combination") << QByteArray(R"({"stamp": "in.pdf", "output": "o.pdf"})")
                                     << "--stamp 需要 --at X,Y、--keyword 文字或 --straddle";
    }

    void jobFileRefusals()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        // Only the error text is compared.
        QCOMPARE(readJobJson(json).error, error);
    }
};

// Builds main() on a QCoreApplication to run the slots. The .moc include below supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestCliCommandLine)
#include "test_cli_command_line.moc"
