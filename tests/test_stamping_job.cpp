// Stamping jobs from job files: what a job file says and what it may not,
// and runs over many files through vermilion-render --job: every file
// stamped with all its seals, failures reported while the others are
// written, a report of every placement, existing outputs kept, and the same
// bytes as the command line for the same seal.

#include "CliFixtures.h"
#include "PdfFixtures.h"
#include "StampingJob.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vermilion;
using namespace vermilion::test;

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(bytes) == bytes.size());
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Read(const QByteArray& json, const QString& folder = QStringLiteral("/jobs"))
{
    QString error;
    const std::optional<StampingJob> job = ReadStampingJob(json, folder, error);
    return job ? QString() : error;
}

} // namespace

class TestStampingJob : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A job file's members land in the job; its paths start at its folder.
    void readsTheJob()
    {
        const QByteArray json = QStringLiteral(
            "{\"inputs\": [\"contracts/*.pdf\", \"/abs/one.pdf\"], \"output\": \"stamped/{stem}-盖章.pdf\","
            " \"stamps\": ["
            "  {\"template\": \"builtin:401\", \"keyword\": \"甲方（盖章）\", \"occurrence\": \"last\", \"offsetMm\": [0, -5],"
            "   \"ocr\": true},"
            "  {\"template\": \"legal.cst\", \"pages\": \"last\", \"atMm\": [150, 250], \"jitter\": [3, 1, 7]},"
            "  {\"template\": \"builtin:2\", \"straddle\": {\"pages\": \"odd\", \"edge\": \"left\"}}],"
            " \"sign\": {\"p12\": \"id.p12\", \"passwordFile\": \"pw\", \"reason\": \"R\", \"certify\": 2,"
            "          \"ca\": \"roots.pem\", \"appearance\": 1, \"tsa\": \"http://127.0.0.1:9/\","
            "          \"padesLevel\": \"B-LT\", \"revocation\": [\"ocsp.der\"]},"
            " \"report\": \"stamped/report.json\", \"overwrite\": true}").toUtf8();
        QString error;
        const std::optional<StampingJob> job = ReadStampingJob(json, QStringLiteral("/jobs/today"), error);
        QVERIFY2(job, qPrintable(error));
        QCOMPARE(job->inputs, (QStringList{QStringLiteral("/jobs/today/contracts/*.pdf"), QStringLiteral("/abs/one.pdf")}));
        QCOMPARE(job->output, QStringLiteral("/jobs/today/stamped/{stem}-盖章.pdf"));
        QCOMPARE(job->reportPath, QStringLiteral("/jobs/today/stamped/report.json"));
        QVERIFY(job->overwrite);
        QCOMPARE(int(job->seals.size()), 3);
        const StampJob& keyword = job->seals[0].place;
        QCOMPARE(job->seals[0].source.builtin.value_or(0), 401);
        QCOMPARE(keyword.keyword, QStringLiteral("甲方（盖章）"));
        QCOMPARE(keyword.occurrence, KeywordOccurrence::Last);
        QCOMPARE(keyword.keywordOffset, QPointF(0, -5));
        QVERIFY(keyword.ocr);
        QVERIFY(!keyword.straddle);
        const StampJob& placed = job->seals[1].place;
        QCOMPARE(job->seals[1].source.path, QStringLiteral("/jobs/today/legal.cst"));
        QCOMPARE(placed.at, QPointF(150, 250));
        QCOMPARE(placed.pages, QStringLiteral("last"));
        QVERIFY(placed.jitter && placed.jitter->seed == 7 && placed.jitter->maxDegrees == 3);
        const StampJob& cross = job->seals[2].place;
        QCOMPARE(job->seals[2].source.builtin.value_or(0), 324); // by position
        QVERIFY(cross.straddle && cross.midHeight);
        QCOMPARE(cross.straddleEdge, StraddleEdge::Left);
        QCOMPARE(cross.pages, QStringLiteral("odd"));
        QVERIFY(job->sign);
        QCOMPARE(job->sign->p12Path, QStringLiteral("/jobs/today/id.p12"));
        QCOMPARE(job->sign->passwordFile, QStringLiteral("/jobs/today/pw"));
        QCOMPARE(job->sign->caFile, QStringLiteral("/jobs/today/roots.pem"));
        QCOMPARE(job->sign->certify, 2);
        QCOMPARE(job->appearance, 1);
        QCOMPARE(job->sign->level, std::optional<PadesLevel>(PadesLevel::BLT));
        QCOMPARE(job->sign->revocationFiles, QStringList{QStringLiteral("/jobs/today/ocsp.der")});

        // The shipped schema takes the same job, and refuses what the reader refuses.
        const QString file = m_dir.filePath(QStringLiteral("schema-check.json"));
        auto schemaAccepts = [&](const QByteArray& bytes) {
            Write(file, bytes);
            QProcess python;
            python.start(QStringLiteral("python3"),
                         {QStringLiteral("-c"),
                          QStringLiteral("import json, sys, jsonschema; jsonschema.validate(json.load(open(sys.argv[1])), "
                                         "json.load(open(sys.argv[2])))"),
                          file, QStringLiteral(VERMILION_SOURCE_DIR "/res/schema/job.schema.json")});
            return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
        };
        QVERIFY(schemaAccepts(json));
        QVERIFY(!schemaAccepts(QByteArray(json).replace("\"overwrite\"", "\"overwrites\"")));
        QVERIFY(!schemaAccepts(QByteArray(json).replace("\"left\"", "\"top\"")));
        QVERIFY(!schemaAccepts(QByteArray(json).replace("\"ocr\": true", "\"ocr\": \"yes\"")));
    }

    // What a job file may not say, each refused with its own words before
    // anything is read or written.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        const QByteArray seal = R"({"template": "builtin:401", "atMm": [100, 100]})";
        auto job = [&seal](const QByteArray& rest) {
            return QByteArray(R"({"inputs": ["a.pdf"], "output": "o.pdf", "stamps": [)") + seal + "]" + rest + "}";
        };
        QTest::newRow("not JSON") << QByteArray("{") << QString();
        QTest::newRow("unknown member") << job(R"(, "colour": "red")") << "任务中没有 colour 这一项";
        QTest::newRow("no output") << QByteArray(R"({"inputs": "a.pdf", "stamps": [{"atMm": [1, 1]}]})")
                                   << "任务缺少 output";
        QTest::newRow("no inputs") << QByteArray(R"({"output": "o.pdf", "stamps": [{"atMm": [1, 1]}]})")
                                   << "任务缺少 inputs";
        QTest::newRow("no stamps") << QByteArray(R"({"inputs": "a.pdf", "output": "o.pdf", "stamps": []})")
                                   << "任务的 stamps 应为图章的列表（至少一个）";
        QTest::newRow("unknown member of a stamp")
            << QByteArray(R"({"inputs": "a.pdf", "output": "o.pdf", "stamps": [{"atMm": [1, 1], "angle": 3}]})")
            << "任务中没有 stamps[0].angle 这一项";
        QTest::newRow("placed two ways")
            << QByteArray(R"({"inputs": "a.pdf", "output": "o.pdf", "stamps": [{"atMm": [1, 1], "keyword": "甲方"}]})")
            << "任务的 stamps[0] 要且只能用 keyword、atMm 或 straddle 中的一种方式放置图章";
        QTest::newRow("placed no way") << QByteArray(R"({"inputs": "a.pdf", "output": "o.pdf", "stamps": [{}]})")
                                       << "任务的 stamps[0] 要且只能用 keyword、atMm 或 straddle 中的一种方式放置图章";
        QTest::newRow("offset without a keyword")
            << QByteArray(R"({"inputs": "a.pdf", "output": "o.pdf", "stamps": [{"atMm": [1, 1], "offsetMm": [1, 1]}]})")
            << "任务的 stamps[0]：occurrence 和 offsetMm 只能与 keyword 一起使用";
        QTest::newRow("ocr without a keyword")
            << QByteArray(R"({"inputs": "a.pdf", "output": "o.pdf", "stamps": [{"atMm": [1, 1], "ocr": true}]})")
            << "任务的 stamps[0]：ocr 只能与 keyword 一起使用";
        QTest::newRow("ocr not a truth value")
            << QByteArray(R"({"inputs": "a.pdf", "output": "o.pdf", "stamps": [{"keyword": "甲方", "ocr": "yes"}]})")
            << "任务的 stamps[0].ocr 应为 true 或 false";
        QTest::newRow("position of one number")
            << QByteArray(R"({"inputs": "a.pdf", "output": "o.pdf", "stamps": [{"atMm": [1]}]})")
            << "任务的 stamps[0].atMm 应为两个 0 到 100000 之间的数（毫米）";
        QTest::newRow("top edge")
            << QByteArray(R"({"inputs": "a.pdf", "output": "o.pdf", "stamps": [{"straddle": {"edge": "top"}}]})")
            << "任务的 stamps[0].straddle.edge 应为 \"right\" 或 \"left\"";
        QTest::newRow("unknown built-in")
            << QByteArray(R"({"inputs": "a.pdf", "output": "o.pdf", "stamps": [{"template": "builtin:999", "atMm": [1, 1]}]})")
            << "没有这个内置模版：builtin:999";
        QTest::newRow("jitter past a half turn")
            << QByteArray(R"({"inputs": "a.pdf", "output": "o.pdf", "stamps": [{"atMm": [1, 1], "jitter": [200, 1]}]})")
            << "任务的 stamps[0].jitter 应为 [角度, 毫米] 或 [角度, 毫米, 种子]：角度 0 到 180，毫米 0 到 100";
        QTest::newRow("many inputs, one output")
            << QByteArray(R"({"inputs": "in/*.pdf", "output": "o.pdf", "stamps": [{"atMm": [1, 1]}]})")
            << "任务有多个输入文件：output 要用 {stem} 或 {name} 区分它们的结果";
        QTest::newRow("output not a PDF")
            << QByteArray(R"({"inputs": "a.pdf", "output": "o.png", "stamps": [{"atMm": [1, 1]}]})")
            << "任务的 output 应以 .pdf 结尾：o.png";
        QTest::newRow("a pattern in a folder's name")
            << QByteArray(R"({"inputs": "in*/a.pdf", "output": "{stem}.pdf", "stamps": [{"atMm": [1, 1]}]})")
            << "任务的 inputs 中 in*/a.pdf：只有文件名部分可以有 *、? 或 [ ]";
        QTest::newRow("signature without a certificate") << job(R"(, "sign": {"reason": "R"})") << "任务缺少 sign.p12";
        QTest::newRow("appearance past the seals") << job(R"(, "sign": {"p12": "a.p12", "appearance": 1})")
                                                   << "任务的 sign.appearance 应为 stamps 中一个图章的序号（0 到 0）";
        QTest::newRow("long-term level without an authority") << job(R"(, "sign": {"p12": "a.p12", "padesLevel": "B-LT"})")
                                                              << "任务的 sign.padesLevel B-LT 需要 sign.tsa 给出时间戳服务器";
        QTest::newRow("revocation data below long term")
            << job(R"(, "sign": {"p12": "a.p12", "tsa": "tsa.example", "padesLevel": "B-T", "revocation": ["o.der"]})")
            << "任务的 sign.revocation 只能与 padesLevel B-LT 或 B-LTA 一起使用";
        QTest::newRow("a password in the job") << job(R"(, "sign": {"p12": "a.p12", "password": "secret"})")
                                               << "任务中没有 sign.password 这一项";
    }

    void refusals()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const QString refused = Read(json);
        QVERIFY(!refused.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(refused, error);
    }

    // Many files in one run: each gets every seal; a file that fails is
    // reported and the others are written; the report names every placement;
    // outputs already there are kept unless the job says to overwrite.
    void runsOverManyFiles()
    {
        const QDir root(m_dir.filePath(QStringLiteral("many")));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("in"))));
        MakeDocument(root.filePath(QStringLiteral("in/a.pdf")), 3);
        MakeDocument(root.filePath(QStringLiteral("in/b.pdf")), 2);
        Write(root.filePath(QStringLiteral("in/broken.pdf")), "%PDF-1.4\nnot a document\n");
        const QString jobPath = root.filePath(QStringLiteral("job.json"));
        auto writeJob = [&](bool overwrite) {
            Write(jobPath, QStringLiteral(
                               "{\"inputs\": [\"in/*.pdf\"], \"output\": \"out/{stem}-盖章.pdf\","
                               " \"stamps\": [{\"template\": \"builtin:401\", \"pages\": \"last\", \"atMm\": [150, 250]},"
                               "              {\"template\": \"builtin:402\", \"straddle\": {\"pages\": \"all\"}}],"
                               " \"report\": \"out/report.json\", \"overwrite\": %1}")
                               .arg(overwrite ? "true" : "false")
                               .toUtf8());
        };
        writeJob(false);
        const CliRun run = RunCli({QStringLiteral("--job"), jobPath}, {}, 120000, m_dir.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains("broken.pdf"));
        const QString a = root.filePath(QStringLiteral("out/a-盖章.pdf"));
        const QString b = root.filePath(QStringLiteral("out/b-盖章.pdf"));
        QVERIFY(QFile::exists(a) && QFile::exists(b));
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("out/broken-盖章.pdf"))));

        const QJsonArray files
            = QJsonDocument::fromJson(ReadAll(root.filePath(QStringLiteral("out/report.json")))).object().value(QStringLiteral("files")).toArray();
        QCOMPARE(files.size(), 3);
        QHash<QString, QJsonObject> byName;
        for (const QJsonValue& file : files)
            byName.insert(QFileInfo(file.toObject().value(QStringLiteral("input")).toString()).fileName(), file.toObject());
        QVERIFY(byName.value(QStringLiteral("broken.pdf")).contains(QStringLiteral("error")));
        const QJsonArray seals = byName.value(QStringLiteral("a.pdf")).value(QStringLiteral("seals")).toArray();
        QCOMPARE(seals.size(), 1 + 3); // the seal on the last page, a slice on each of three
        const QJsonObject placed = seals[0].toObject();
        QCOMPARE(placed.value(QStringLiteral("stamp")).toInt(), 0);
        QCOMPARE(placed.value(QStringLiteral("page")).toInt(), 3);
        QCOMPARE(placed.value(QStringLiteral("centreMm")).toArray(), (QJsonArray{150, 250}));
        for (int k = 1; k <= 3; ++k) {
            QCOMPARE(seals[k].toObject().value(QStringLiteral("stamp")).toInt(), 1);
            QCOMPARE(seals[k].toObject().value(QStringLiteral("page")).toInt(), k);
        }
        QCOMPARE(byName.value(QStringLiteral("b.pdf")).value(QStringLiteral("seals")).toArray().size(), 1 + 2);

        // Outputs there already are kept, each reported; with overwrite, replaced.
        const QByteArray before = ReadAll(a);
        Write(a, "kept");
        const CliRun again = RunCli({QStringLiteral("--job"), jobPath}, {}, 120000, m_dir.path());
        QCOMPARE(again.exitCode, 1);
        QCOMPARE(ReadAll(a), QByteArray("kept"));
        writeJob(true);
        const CliRun replaced = RunCli({QStringLiteral("--job"), jobPath}, {}, 120000, m_dir.path());
        QCOMPARE(replaced.exitCode, 1); // the broken file still fails
        QCOMPARE(ReadAll(a), before);
    }

    // A job of one seal writes the same bytes as the command line that asks
    // the same.
    void jobEqualsTheCommandLine()
    {
        const QDir root(m_dir.filePath(QStringLiteral("same")));
        QVERIFY(QDir().mkpath(root.path()));
        const QString source = root.filePath(QStringLiteral("contract.pdf"));
        MakeDocument(source, 2);
        const QString jobPath = root.filePath(QStringLiteral("job.json"));
        Write(jobPath, R"({"inputs": "contract.pdf", "output": "by-job.pdf",
                           "stamps": [{"template": "builtin:403", "pages": "odd", "atMm": [120, 200]}]})");
        const CliRun job = RunCli({QStringLiteral("--job"), jobPath});
        QVERIFY2(job.exitCode == 0, job.err.constData());
        const QString byLine = root.filePath(QStringLiteral("by-line.pdf"));
        const CliRun line = RunCli({QStringLiteral("--builtin"), QStringLiteral("403"), QStringLiteral("--stamp"), source,
                                    QStringLiteral("--pages"), QStringLiteral("odd"), QStringLiteral("--at"),
                                    QStringLiteral("120,200"), QStringLiteral("-o"), byLine});
        QVERIFY2(line.exitCode == 0, line.err.constData());
        const QByteArray fromJob = ReadAll(root.filePath(QStringLiteral("by-job.pdf")));
        QVERIFY(!fromJob.isEmpty());
        QVERIFY(fromJob == ReadAll(byLine));
    }
};

QTEST_MAIN(TestStampingJob)
#include "test_stamping_job.moc"
