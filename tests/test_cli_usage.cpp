// vermilion-render's usage, version and messages in the locale's language.

#include "CliFixtures.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vermilion::test;

namespace {

using Environment = QList<QPair<QString, QString>>;

// Returns true as soon as one UTF-16 unit falls in U+4E00 to U+9FFF. Full-width punctuation such
// as '：' (U+FF1A) does not count on its own.
bool HasChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

// Columns on a terminal: CJK characters and full-width punctuation take two.
int Columns(const QString& line)
{
    // "用法：" is three units: the two ideographs fall in 0x2E80 to 0xA4CF and the colon in 0xFF00 to
    // 0xFF60, so the line takes 6 columns. "Usage:" also takes 6.
    int columns = 0;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        columns += (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xFF00 && u <= 0xFF60) ? 2 : 1;
    }
    return columns;
}

// Passes the four variables under test, plus LANGUAGE with an empty QString, so the test machine's
// own LANGUAGE is not the value the run gets.
Environment Locale(const QString& vermilionLang, const QString& lcAll, const QString& lcMessages, const QString& lang)
{
    return {{QStringLiteral("VERMILION_LANG"), vermilionLang},
            {QStringLiteral("LC_ALL"), lcAll},
            {QStringLiteral("LC_MESSAGES"), lcMessages},
            {QStringLiteral("LANG"), lang},
            {QStringLiteral("LANGUAGE"), QString()}};
}

} // namespace

class TestCliUsage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // The usage and every kind of message (an option, the stamping core, a
    // template file) speak the locale's language; VERMILION_LANG decides
    // over the locale, LC_ALL over LC_MESSAGES over LANG.
    void languageFollowsTheLocale_data()
    {
        // The environment given to every run, and whether its output must contain Chinese.
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<bool>("chinese");
        const QString zh = QStringLiteral("zh_CN.UTF-8");
        const QString en = QStringLiteral("en_US.UTF-8");
        QTest::newRow("LANG Chinese") << Locale({}, {}, {}, zh) << true;
        // A Taiwan Chinese locale counts as Chinese too.
        QTest::newRow("LANG Taiwan Chinese") << Locale({}, {}, {}, QStringLiteral("zh_TW.UTF-8")) << true;
        QTest::newRow("LANG English") << Locale({}, {}, {}, en) << false;
        QTest::newRow("LANG German") << Locale({}, {}, {}, QStringLiteral("de_DE.UTF-8")) << false;
        QTest::newRow("LANG C") << Locale({}, {}, {}, QStringLiteral("C")) << false;
        // With all four variables empty, the expected output is not Chinese.
        QTest::newRow("no locale") << Locale({}, {}, {}, {}) << false;
        QTest::newRow("LC_ALL Chinese over LANG") << Locale({}, zh, {}, en) << true;
        // C.UTF-8 in LC_ALL wins over a Chinese LANG.
        QTest::newRow("LC_ALL C over LANG Chinese") << Locale({}, QStringLiteral("C.UTF-8"), {}, zh) << false;
        QTest::newRow("LC_MESSAGES Chinese over LANG") << Locale({}, {}, zh, en) << true;
        QTest::newRow("LC_MESSAGES English over LANG") << Locale({}, {}, en, zh) << false;
        // VERMILION_LANG decides even when every locale variable names Chinese. The next row shows
        // that "zh" also wins over a C locale.
        QTest::newRow("VERMILION_LANG en over the locale") << Locale(QStringLiteral("en"), zh, zh, zh) << false;
        QTest::newRow("VERMILION_LANG zh over the locale") << Locale(QStringLiteral("zh"), {}, {}, QStringLiteral("C"))
                                                           << true;
    }

    void languageFollowsTheLocale()
    {
        QFETCH(Environment, environment);
        QFETCH(bool, chinese);
        // None of these paths is created, so each run below fails on them.
        const QString missingPdf = m_dir.filePath(QStringLiteral("none.pdf"));
        const QString missingTemplate = m_dir.filePath(QStringLiteral("none.cst"));
        const QString out = m_dir.filePath(QStringLiteral("out.pdf"));

        const CliRun help = RunCli({QStringLiteral("--help")}, environment);
        QCOMPARE(help.exitCode, 0);
        QCOMPARE(HasChinese(QString::fromUtf8(help.out)), chinese);
        // The usage opens with its heading: "用法：" in Chinese, "Usage:" otherwise.
        QVERIFY(help.out.startsWith(chinese ? QByteArray("用法：") : QByteArray("Usage:")));

        // One failure from each source: an unknown option, a bad option value, stamping a missing
        // PDF, rendering a missing template and a thumbnail of a missing template.
        const QList<QStringList> failures = {
            {QStringLiteral("--frobnicate")},
            {QStringLiteral("--size-mm"), QStringLiteral("wide")},
            {QStringLiteral("--stamp"), missingPdf, QStringLiteral("--at"), QStringLiteral("10,10"), QStringLiteral("-o"), out},
            {missingTemplate, QStringLiteral("-o"), m_dir.filePath(QStringLiteral("x.png"))},
            {QStringLiteral("--thumbnail"), QStringLiteral("128"), missingTemplate, m_dir.filePath(QStringLiteral("t.png"))},
        };
        for (const QStringList& args : failures) {
            const CliRun run = RunCli(args, environment);
            QCOMPARE(run.exitCode, 1);
            const QString message = QString::fromUtf8(run.err);
            // Each failure must be one line in the locale's language; on mismatch the arguments
            // and the message are printed.
            QCOMPARE(message.count(QLatin1Char('\n')), 1);
            QVERIFY2(HasChinese(message) == chinese, qPrintable(args.join(QLatin1Char(' ')) + QStringLiteral(": ") + message));
        }
    }

    // Without arguments: the usage on standard error, exit 2.
    void noArgumentsShowsTheUsage()
    {
        const Environment english = Locale(QStringLiteral("en"), {}, {}, {});
        // With no arguments, the usage goes to standard error with exit 2. It must match, byte for
        // byte, what --help prints on standard output.
        const CliRun bare = RunCli({}, english);
        QCOMPARE(bare.exitCode, 2);
        QVERIFY(bare.out.isEmpty());
        QCOMPARE(bare.err, RunCli({QStringLiteral("--help")}, english).out);
    }

    void version()
    {
        const CliRun run = RunCli({QStringLiteral("--version")});
        QCOMPARE(run.exitCode, 0);
        // The expected line joins the literal program name, the VERMILION_VERSION macro and a
        // newline at compile time.
        QCOMPARE(run.out, QByteArray("vermilion-render " VERMILION_VERSION "\n"));
    }

    // Every option the usage lists is one the program takes, and the usage
    // fits a terminal of 80 columns in both languages.
    void usageListsTakenOptions()
    {
        // Width is checked in both languages; the option scan runs only on the Chinese usage.
        for (const QString& lang : {QStringLiteral("zh"), QStringLiteral("en")}) {
            const CliRun help = RunCli({QStringLiteral("--help")}, Locale(lang, {}, {}, {}));
            const QStringList lines = QString::fromUtf8(help.out).split(QLatin1Char('\n'));
            // Strictly under 80 columns, with CJK and full-width characters counted as two columns
            // each.
            for (const QString& line : lines)
                QVERIFY2(Columns(line) < 80, qPrintable(line));
            if (lang != QLatin1String("zh"))
                continue;
            // Matches two spaces, an optional short form such as "-o, ", then captures the long
            // option. A line "  --size-mm W x H" captures "--size-mm".
            static const QRegularExpression optionLine(QStringLiteral("^  (?:-\\w, )?(--[a-z-]+)"));
            int options = 0;
            for (const QString& line : lines) {
                const QRegularExpressionMatch match = optionLine.match(line);
                if (!match.hasMatch())
                    continue;
                ++options;
                // Each listed long option is run on its own. A missing value may make it fail, but
                // its standard error must not hold the unknown-option text.
                const CliRun run = RunCli({match.captured(1)});
                QVERIFY2(!QString::fromUtf8(run.err).contains(QStringLiteral("未知选项")), qPrintable(line));
            }
            // At least ten options must be found, so a usage whose layout stops matching the
            // pattern cannot pass with none checked.
            QVERIFY(options >= 10);
        }
    }

    // W x H in millimetres takes a capital X as well.
    void sizeMmEitherX_data()
    {
        QTest::addColumn<QString>("size");
        // The lower-case and upper-case separator rows.
        QTest::newRow("x") << QStringLiteral("40x30");
        QTest::newRow("X") << QStringLiteral("40X30");
    }

    void sizeMmEitherX()
    {
        QFETCH(QString, size);
        // --json prints the settings as JSON, whose physicalSize must read 40 by 30 mm.
        const CliRun run = RunCli({QStringLiteral("--size-mm"), size, QStringLiteral("--json")});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject physical
            = QJsonDocument::fromJson(run.out).object().value(QStringLiteral("physicalSize")).toObject();
        QCOMPARE(physical.value(QStringLiteral("widthMm")).toDouble(), 40.0);
        QCOMPARE(physical.value(QStringLiteral("heightMm")).toDouble(), 30.0);
    }
};

QTEST_MAIN(TestCliUsage)
#include "test_cli_usage.moc"
