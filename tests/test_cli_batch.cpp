// vermilion-render --batch: a table becomes its seals in one run, each as a
// single run would draw it, bad rows reported and the others written.

#include "CliFixtures.h"
#include "TemplateFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace vermilion::test;

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestCliBatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every row as its single run draws it, rows written in parallel (two
    // threads and more rows than threads, so renderers are reused); the
    // batch's pictures equal the single runs' pixel for pixel.
    void rowsEqualSingleRuns()
    {
        QByteArray csv = "id,texts[0].content,texts[1].size,aged.strength,aged.seed,borders[0].ellipse\n";
        const QStringList names{QStringLiteral("甲公司"), QStringLiteral("乙公司"), QStringLiteral("丙有限公司"),
                                QStringLiteral("丁"), QStringLiteral("戊己庚辛壬癸公司"), QStringLiteral("天地玄黄")};
        for (int i = 0; i < names.size(); ++i)
            csv += QStringLiteral("r%1,%2,%3,%4,%5,%6\n")
                       .arg(i)
                       .arg(names[i])
                       .arg(14 + 3 * i)
                       .arg(i % 2 ? 60 : 0)
                       .arg(i)
                       .arg(i % 3 == 0 ? "true" : "false")
                       .toUtf8();
        const QString table = m_dir.filePath(QStringLiteral("rows.csv"));
        Write(table, csv);
        const QString out = m_dir.filePath(QStringLiteral("rows"));
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("--aged"), QStringLiteral("0"),
                                   QStringLiteral("-o"), out + QStringLiteral("/{id}.png")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("6"));
        QVERIFY2(!run.err.contains('\r'), "a progress line in a pipe");
        for (int i = 0; i < names.size(); ++i) {
            // The same seal from a JSON template through a single run.
            const QString json = m_dir.filePath(QStringLiteral("single%1.json").arg(i));
            Write(json, QStringLiteral(R"({"texts": [{"content": "%1"}, {"size": %2}], "aged": {"on": true, "strength": %3, "seed": %4},
                                          "borders": [{"ellipse": %5}]})")
                            .arg(names[i])
                            .arg(14 + 3 * i)
                            .arg(i % 2 ? 60 : 0)
                            .arg(i)
                            .arg(i % 3 == 0 ? "true" : "false")
                            .toUtf8());
            const QString single = m_dir.filePath(QStringLiteral("single%1.png").arg(i));
            QCOMPARE(RunCli({json, QStringLiteral("-o"), single}).exitCode, 0);
            const QImage batch(out + QStringLiteral("/r%1.png").arg(i));
            QVERIFY(!batch.isNull());
            QVERIFY2(batch == QImage(single), qPrintable(QStringLiteral("row %1").arg(i)));
        }
    }

    // Bad rows (a value that does not parse, a missing template, a name
    // given twice) are reported by row and id; the others are written; exit 1.
    void badRowsReportedOthersWritten()
    {
        const QString tpl = m_dir.filePath(QStringLiteral("big.json"));
        Write(tpl, R"({"texts": [{"content": "模版公司"}]})");
        const QString table = m_dir.filePath(QStringLiteral("bad.csv"));
        Write(table, "\xEF\xBB\xBF" "id,texts[1].size,template,name\r\n"
                     "a,20,,\"甲, 北京\"\r\n"
                     "b,big,,乙\r\n"
                     "c,20,nowhere.cst,丙\r\n"
                     "d,20,,\"甲, 北京\"\r\n"
                     "e,20," + tpl.toUtf8() + ",\"多行\n名字\"\r\n");
        const QString out = m_dir.filePath(QStringLiteral("bad"));
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("-o"),
                                   out + QStringLiteral("/sub/{name}.svg")},
                                  {{QStringLiteral("VERMILION_LANG"), QStringLiteral("zh")}});
        QCOMPARE(run.exitCode, 1);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(QStringLiteral("第 3 行（b）：texts[1].size")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("第 4 行（c）")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("第 5 行（d）：输出文件与第 2 行相同")), qPrintable(err));
        QVERIFY(!err.contains(QStringLiteral("（a）")) && !err.contains(QStringLiteral("（e）")));
        QVERIFY(QString::fromUtf8(run.out).contains(QStringLiteral("写出 2 个，失败 3 个，共 5 行")));
        QCOMPARE(QDir(out + QStringLiteral("/sub")).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("多行_名字.svg"), QStringLiteral("甲, 北京.svg")}));
        // The row's template was used: its seal is not the default one.
        QFile fromTemplate(out + QStringLiteral("/sub/多行_名字.svg"));
        QFile fromDefault(out + QStringLiteral("/sub/甲, 北京.svg"));
        QVERIFY(fromTemplate.open(QIODevice::ReadOnly) && fromDefault.open(QIODevice::ReadOnly));
        QVERIFY(fromTemplate.readAll() != fromDefault.readAll());
    }

    // A value in the name never leaves the folder of the pattern.
    void namesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("file");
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
        Write(table, QStringLiteral(R"([{"id": "%1"}])").arg(QString(value).replace(QLatin1String("\\"), QLatin1String("\\\\"))).toUtf8());
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("a/b"));
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("-o"), folder + QStringLiteral("/{id}.png")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{file});
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"a"});
    }

    // Mistakes of the whole run stop it before anything is written.
    void refusedRuns_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("field misspelt") << QByteArray("id,texts[0].contnet\n1,x\n") << "{id}.png" << QByteArray("texts[0].contnet");
        QTest::newRow("unknown name in -o") << QByteArray("id\n1\n") << "{nom}.png" << QByteArray("{nom}");
        QTest::newRow("quote left open") << QByteArray("id\n\"1\n") << "{id}.png" << QByteArray("\xe5\xbc\x95\xe5\x8f\xb7");
    }

    void refusedRuns()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, pattern);
        QFETCH(QByteArray, message);
        const QString table = m_dir.filePath(QStringLiteral("refused.csv"));
        Write(table, csv);
        QTemporaryDir out;
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("-o"), out.filePath(pattern)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), run.err.constData());
        QVERIFY(QDir(out.path()).isEmpty());
    }

    // --stamp: one stamped PDF per row; a table saved as GBK reads right.
    void stampedPdfsFromAGbkTable()
    {
        const QString page = m_dir.filePath(QStringLiteral("page.pdf"));
        QCOMPARE(RunCli({QStringLiteral("--size-mm"), QStringLiteral("150x200"), QStringLiteral("-o"), page}).exitCode, 0);
        const QString table = m_dir.filePath(QStringLiteral("gbk.csv"));
        // "id,texts[0].content\n1,甲公司\n2,乙公司\n" in GBK.
        Write(table, "id,texts[0].content\n1,\xbc\xd7\xb9\xab\xcb\xbe\n2,\xd2\xd2\xb9\xab\xcb\xbe\n");
        const QString out = m_dir.filePath(QStringLiteral("stamped"));
        const CliRun run = RunCli({QStringLiteral("--batch"), table, QStringLiteral("--stamp"), page, QStringLiteral("--at"),
                                   QStringLiteral("40,40"), QStringLiteral("-o"), out + QStringLiteral("/{texts[0].content}.pdf")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("乙公司.pdf"), QStringLiteral("甲公司.pdf")}));
        QFile pdf(out + QStringLiteral("/甲公司.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestCliBatch)
#include "test_cli_batch.moc"
