// Exports report their progress and stop when asked: reports never go back
// and end at 1; a stop in the middle of any format leaves no file behind and
// an existing file as it was.

#include "PictureExport.h"
#include "SealColor.h"
#include "SealDefaults.h"
#include "SealRenderer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vermilion;

namespace {

// A seal of few colours, or of many (every pixel its own colour).
QImage Picture(bool manyColours)
{
    // A 20-pixel transparent border surrounds a 280 x 200 filled area.
    QImage image(320, 240, QImage::Format_ARGB32);
    image.fill(0);
    for (int y = 20; y < 220; ++y) {
        for (int x = 20; x < 300; ++x)
            image.setPixel(x, y, manyColours ? qRgba(x * 255 / 320, y, (x * 7 + y * 13) & 0xFF, 255)
                                             : qRgba(200, 10, 20, (x + y) % 3 == 0 ? 128 : 255));
    }
    return image;
}

QStringList Entries(const QString& folder)
{
    // Hidden entries are listed too, so a leftover temporary file would show.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void AddFormatRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("manyColours");
    QTest::addColumn<double>("dpi");
    QTest::newRow("png") << "seal.png" << false << 0.0;
    QTest::newRow("jpg") << "seal.jpg" << true << 0.0;
    QTest::newRow("gif of its own colours") << "seal.gif" << false << 0.0;
    QTest::newRow("gif of many colours") << "seal.gif" << true << 0.0;
    QTest::newRow("bmp") << "seal.bmp" << false << 0.0;
    // Same picture as the plain PNG row, written with a density of 300 instead of 0.
    QTest::newRow("png at 300 dpi") << "seal.png" << false << 300.0;
    QTest::newRow("svg") << "seal.svg" << false << 0.0;
    QTest::newRow("pdf") << "seal.pdf" << false << 0.0;
}

PictureExportJob Job(const QString& path, bool manyColours, double dpi)
{
    PictureExportJob job;
    // The record holds the default template while the picture written is the one made here.
    FillDefaultTemplate(job.record);
    job.seal = Picture(manyColours);
    job.chosenPath = path;
    job.density.dpi = dpi;
    return job;
}

} // namespace

class TestExportProgress : public QObject {
    Q_OBJECT

private slots:
    void reportsGoForwardAndEndAtOne_data() { AddFormatRows(); }
    void reportsGoForwardAndEndAtOne()
    {
        QFETCH(QString, name);
        QFETCH(bool, manyColours);
        QFETCH(double, dpi);
        QTemporaryDir dir;
        QList<double> reports;
        const PictureExportResult result = Job(dir.filePath(name), manyColours, dpi).write([&reports](double done) {
            reports.append(done);
            // Returning true lets the export go on.
            return true;
        });
        QVERIFY2(result.ok, qPrintable(OutputFailureText(result.failure)));
        // At least a starting and a final report.
        QVERIFY(reports.size() >= 2);
        QCOMPARE(reports.last(), 1.0);
        QVERIFY(reports.first() >= 0);
        for (qsizetype i = 1; i < reports.size(); ++i)
            QVERIFY2(reports[i] >= reports[i - 1], qPrintable(QStringLiteral("report %1").arg(i)));
    }

    // Stopped half way: no file, no temporary file, an existing file kept,
    // nothing to show, and no report after the stop.
    void stopHalfWayLeavesNoTrace_data()
    {
        AddFormatRows();
    }
    void stopHalfWayLeavesNoTrace()
    {
        QFETCH(QString, name);
        QFETCH(bool, manyColours);
        QFETCH(double, dpi);
        // Each format is stopped once into an empty folder and once over a file already at the
        // path.
        for (const bool existing : {false, true}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(name);
            const QByteArray before("the picture saved before");
            if (existing) {
                QFile old(path);
                QVERIFY(old.open(QIODevice::WriteOnly));
                old.write(before);
            }
            int afterStop = 0;
            bool stopped = false;
            const PictureExportResult result = Job(path, manyColours, dpi).write([&](double done) {
                if (stopped)
                    ++afterStop;
                // The first report at 0.3 or more stops the export, returning false; stopped stays
                // true, so any later report is counted.
                stopped = stopped || done >= 0.3;
                return !stopped;
            });
            QVERIFY(stopped);
            QVERIFY(result.cancelled);
            QVERIFY(!result.ok);
            // A stop is neither a success nor a failure.
            QVERIFY(!result.failure.failed());
            // No report may come once the export is told to stop.
            QCOMPARE(afterStop, 0);
            // The exact listing fails if a temporary or partial file is left beside the kept one.
            QCOMPARE(Entries(dir.path()), existing ? QStringList {name} : QStringList {});
            if (existing)
                QCOMPARE(ReadAll(path), before);
        }
    }
};

QTEST_MAIN(TestExportProgress)
#include "test_export_progress.moc"
