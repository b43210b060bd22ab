// Keywords on scanned pages: the office contract printed to 200-dpi
// pictures and made a PDF again (no text layer), read by OCR; the keyword's
// centre compared with where the text version places it. A file of a text
// page and a scanned page (only the second read by OCR), the brackets OCR
// reads one for another, the Chinese data missing, the size of the pictures
// read, and the command line and job report.

#include "ContractFixtures.h"
#include "KeywordSearch.h"
#include "PageOcr.h"
#include "PdfStamper.h"
#include "StampFailureText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace vermilion;
using namespace vermilion::test;

namespace {

QString Why(const KeywordSearchResult& result)
{
    return result.failure ? StampFailureText(*result.failure) : QString();
}

double Distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The scan with each page's picture drawn turned a quarter to the left on
// a landscape page with /Rotate 90: shown as before, upright.
bool TurnPages(const QString& source, const QString& target)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(source).constData());
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            QPDFObjectHandle object = page.getObjectHandle();
            const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
            const double width = box.urx - box.llx;
            const double height = box.ury - box.lly;
            object.removeKey("/CropBox");
            object.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(
                                               QPDFObjectHandle::Rectangle(0, 0, height, width)));
            object.replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
            // The page (x, y) drawn at (height - y, x) once its lower left corner is at the origin.
            const std::string turn = "q 0 1 -1 0 " + std::to_string(height) + " 0 cm 1 0 0 1 "
                + std::to_string(-box.llx) + " " + std::to_string(-box.lly) + " cm\n";
            page.addPageContents(QPDFObjectHandle::newStream(&pdf, turn), true);
            page.addPageContents(QPDFObjectHandle::newStream(&pdf, "\nQ\n"), false);
        }
        // The writer keeps the name's pointer until it has written.
        const QByteArray name = QFile::encodeName(target);
        QPDFWriter writer(pdf, name.constData());
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A PDF of one page `size` points square drawn by `content`.
QByteArray OnePagePdf(const QByteArray& size, const QByteArray& content)
{
    QByteArray seal = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    auto object = [&](const QByteArray& body) {
        offsets.append(seal.size());
        seal += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + size + " " + size + "] /Contents 4 0 R >>");
    object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    const qsizetype xref = seal.size();
    seal += "xref\n0 5\n0000000000 65535 f \n";
    for (const qsizetype at : offsets)
        seal += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    seal += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return seal;
}

// A one-page seal of 40 mm: a filled square.
QByteArray SquareSealPdf()
{
    return OnePagePdf("113.386", "1 0 0 rg 0 0 113.386 113.386 re f");
}

} // namespace

class TestKeywordOcr : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_contract; // the office program's PDF (a text layer)
    QString m_scan;     // its pages as 200-dpi pictures, no text layer
    QString m_mixed;    // page 1 of the contract, then page 2 of the scan
    QString m_turned;   // the scan drawn turned on pages turned back by /Rotate

    // Where the text version has `keyword`: each occurrence's centre, by page.
    QList<KeywordHit> TextHits(const QString& keyword)
    {
        const KeywordSearchResult found
            = FindKeyword(ReadAll(m_contract), keyword, {0, 1}, KeywordOccurrence::All, m_contract);
        return found.failure ? QList<KeywordHit>() : QList<KeywordHit>(found.hits.begin(), found.hits.end());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        const QString img2pdf = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
        const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
        QVERIFY2(!soffice.isEmpty(), "soffice is missing: install libreoffice-writer-nogui (scripts/setup-deps)");
        QVERIFY2(!pdftoppm.isEmpty(), "pdftoppm is missing: install poppler-utils (scripts/setup-deps)");
        QVERIFY2(!img2pdf.isEmpty(), "img2pdf is missing: install img2pdf (scripts/setup-deps)");
        QVERIFY2(QFile::exists(QStringLiteral("/usr/share/tesseract-ocr/5/tessdata/chi_sim.traineddata")),
                 "Tesseract's Chinese data is missing: install tesseract-ocr-chi-sim (scripts/setup-deps)");
        QString log;
        m_contract = WriteContractPdf(soffice, m_dir.path(), &log);
        QVERIFY2(!m_contract.isEmpty(), qPrintable(log));
        // Printed and scanned: 200-dpi pictures (the PNGs say so, and img2pdf
        // makes pages of the same size from them).
        const QString prefix = m_dir.filePath(QStringLiteral("scan"));
        QVERIFY2(Run(pdftoppm, {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), m_contract, prefix},
                     &log),
                 qPrintable(log));
        m_scan = m_dir.filePath(QStringLiteral("scan.pdf"));
        QVERIFY2(Run(img2pdf, {QStringLiteral("-o"), m_scan, prefix + QStringLiteral("-1.png"), prefix + QStringLiteral("-2.png")},
                     &log),
                 qPrintable(log));
        m_turned = m_dir.filePath(QStringLiteral("turned.pdf"));
        QVERIFY(TurnPages(m_scan, m_turned));
        m_mixed = m_dir.filePath(QStringLiteral("mixed.pdf"));
        QVERIFY2(Run(qpdf, {QStringLiteral("--empty"), QStringLiteral("--pages"), m_contract, QStringLiteral("1"), m_scan,
                            QStringLiteral("2"), QStringLiteral("--"), m_mixed},
                     &log),
                 qPrintable(log));
    }

    // Every occurrence on the scan found by OCR within 2 mm of where the
    // text version has it; both pages read by OCR; nothing printed.
    void foundOnScan_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("turned");
        QTest::newRow("甲方（盖章）, bold brackets on page 1") << QStringLiteral("甲方（盖章）") << false;
        QTest::newRow("乙方(盖章) typed with plain brackets") << QStringLiteral("乙方(盖章)") << false;
        QTest::newRow("甲方（盖章） on pages turned by /Rotate") << QStringLiteral("甲方（盖章）") << true;
    }

    void foundOnScan()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, turned);
        const QString scan = turned ? m_turned : m_scan;
        const QList<KeywordHit> expected = TextHits(keyword);
        QVERIFY(!expected.isEmpty());
        KeywordSearchResult found;
        const QByteArray printed = StderrDuring([&] {
            found = FindKeyword(ReadAll(scan), keyword, {0, 1}, KeywordOccurrence::All, scan, true);
        });
        QVERIFY2(!found.failure, qPrintable(Why(found)));
        QCOMPARE(printed, QByteArray());
        QCOMPARE(found.ocrPages, std::vector<int>({0, 1}));
        QCOMPARE(int(found.hits.size()), int(expected.size()));
        for (std::size_t i = 0; i < found.hits.size(); ++i) {
            const KeywordHit& hit = found.hits[i];
            QCOMPARE(hit.pageIndex, expected[qsizetype(i)].pageIndex);
            const double off = Distance(hit.boxMm.center(), expected[qsizetype(i)].boxMm.center());
            qInfo("%s, page %d: the centre read by OCR %.2f mm from the text's", qPrintable(keyword), hit.pageIndex + 1,
                  off);
            QVERIFY2(off <= 2.0, qPrintable(QStringLiteral("page %1: %2 mm").arg(hit.pageIndex + 1).arg(off)));
        }
    }

    // Searches on six threads at once: never more than two pages read at
    // once, and every search finds its keyword.
    void twoPagesAtOnce()
    {
        const QByteArray scan = ReadAll(m_scan);
        std::vector<KeywordSearchResult> results(6);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < results.size(); ++i) {
            threads.emplace_back([&, i] {
                results[i] = FindKeyword(scan, QStringLiteral("甲方（盖章）"), {int(i % 2)}, KeywordOccurrence::All,
                                         m_scan, true);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (const KeywordSearchResult& result : results)
            QVERIFY2(!result.failure && result.hits.size() == 1, qPrintable(Why(result)));
        QVERIFY(OcrMostPagesAtOnce() >= 1);
        QVERIFY2(OcrMostPagesAtOnce() <= 2, qPrintable(QString::number(OcrMostPagesAtOnce())));
    }

    // Without OCR a scanned page has nothing to find, and nothing is read.
    void scanWithoutOcr()
    {
        const KeywordSearchResult found
            = FindKeyword(ReadAll(m_scan), QStringLiteral("甲方（盖章）"), {0, 1}, KeywordOccurrence::All, m_scan);
        QVERIFY(found.failure);
        QCOMPARE(found.failure->error, StampError::KeywordNotFound);
        QVERIFY(found.ocrPages.empty());
    }

    // A text page and a scanned page stamped in one go: the seal on both,
    // only the scanned page read by OCR.
    void textPageNeverRead()
    {
        StampRequest request;
        request.sourcePath = m_mixed;
        request.outputPath = m_dir.filePath(QStringLiteral("mixed-stamped.pdf"));
        request.sealPdf = SquareSealPdf();
        request.sealSizeMm = QSizeF(40, 40);
        request.pageList = QStringLiteral("all");
        request.keyword = QStringLiteral("甲方（盖章）");
        request.ocr = true;
        // A second seal on another keyword, on the scanned page too.
        SealStamp second = request;
        second.keyword = QStringLiteral("补充条款");
        request.moreSeals.push_back(second);
        const StampResult stamped = StampPdf(request);
        QVERIFY2(stamped.ok, qPrintable(stamped.failure ? StampFailureText(*stamped.failure) : QString()));
        QCOMPARE(stamped.ocrPages, std::vector<int>({2}));
        const QList<KeywordHit> expected = TextHits(request.keyword);
        QCOMPARE(int(stamped.placed.size()), int(expected.size()) + 1);
        QCOMPARE(stamped.placed.back().seal, 1);
        QCOMPARE(stamped.placed.back().page, 2);
        const QList<KeywordHit> extra = TextHits(second.keyword);
        QCOMPARE(extra.size(), 1);
        QVERIFY(Distance(stamped.placed.back().centreMm, extra.first().boxMm.center()) <= 2.0);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(stamped.placed[std::size_t(i)].page, expected[i].pageIndex + 1);
            QVERIFY(Distance(stamped.placed[std::size_t(i)].centreMm, expected[i].boxMm.center()) <= 2.0);
        }
    }

    // The forms of a keyword that match what OCR reads for 甲方（盖章）：
    // whichever brackets, blanks and widths.
    void bracketForms_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("matches");
        const QString read = QStringLiteral("甲方〈盖章) :");
        QTest::newRow("full-width brackets") << QStringLiteral("甲方（盖章）") << read << true;
        QTest::newRow("plain brackets") << QStringLiteral("甲方(盖章)") << read << true;
        QTest::newRow("angle brackets") << QStringLiteral("甲方〈盖章〉") << read << true;
        QTest::newRow("mathematical angle brackets") << QStringLiteral("甲方⟨盖章⟩") << read << true;
        QTest::newRow("blanks and the colon") << QStringLiteral(" 甲方 （ 盖章 ）：") << read << true;
        QTest::newRow("read with ⟨ and 〉") << QStringLiteral("甲方（盖章）") << QStringLiteral("甲方⟨盖章〉") << true;
        QTest::newRow("opening is not closing") << QStringLiteral("甲方）盖章（") << read << false;
        QTest::newRow("square brackets stay apart") << QStringLiteral("甲方【盖章】") << read << false;
        QTest::newRow("another party") << QStringLiteral("乙方（盖章）") << read << false;
    }

    void bracketForms()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, read);
        QFETCH(bool, matches);
        QCOMPARE(OcrMatchForm(read).contains(OcrMatchForm(keyword)), matches);
    }

    // Without the Chinese data: refused, naming the package, nothing
    // printed; a text page is still searched (it is never read by OCR).
    void dataMissing()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        const QByteArray before = qgetenv("TESSDATA_PREFIX");
        qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
        KeywordSearchResult scanned;
        const QByteArray printed = StderrDuring([&] {
            scanned = FindKeyword(ReadAll(m_mixed), QStringLiteral("甲方（盖章）"), {0, 1}, KeywordOccurrence::All,
                                  m_mixed, true);
        });
        const KeywordSearchResult text = FindKeyword(ReadAll(m_mixed), QStringLiteral("甲方（盖章）"), {0},
                                                     KeywordOccurrence::All, m_mixed, true);
        if (before.isNull())
            qunsetenv("TESSDATA_PREFIX");
        else
            qputenv("TESSDATA_PREFIX", before);
        QVERIFY(scanned.failure);
        QCOMPARE(scanned.failure->error, StampError::OcrDataMissing);
        QVERIFY2(Why(scanned).contains(QStringLiteral("tesseract-ocr-chi-sim")), qPrintable(Why(scanned)));
        QCOMPARE(printed, QByteArray());
        QVERIFY2(!text.failure, qPrintable(Why(text)));
        QCOMPARE(int(text.hits.size()), 1);
        QVERIFY(text.ocrPages.empty());
    }

    // A page without text as large as a page may be (200 inches) is
    // refused before anything is drawn; a blank page of a usual size is
    // read and has nothing.
    void largePageRefused()
    {
        const KeywordSearchResult huge = FindKeyword(OnePagePdf("14400", "0 g 10 10 100 100 re f"),
                                                     QStringLiteral("甲方"), {0}, KeywordOccurrence::All, {}, true);
        QVERIFY(huge.failure);
        QCOMPARE(huge.failure->error, StampError::OcrPageTooLarge);
        QCOMPARE(huge.failure->page, 1);
        const KeywordSearchResult blank
            = FindKeyword(OnePagePdf("595", ""), QStringLiteral("甲方"), {0}, KeywordOccurrence::All, {}, true);
        QVERIFY(blank.failure);
        QCOMPARE(blank.failure->error, StampError::KeywordNotFound);
        QCOMPARE(blank.ocrPages, std::vector<int>({0}));
    }

    // Never Tesseract's data from the current folder, even when
    // TESSDATA_PREFIX names it: a damaged chi_sim.traineddata there is not
    // read, the system's data is.
    void notFromCurrentFolder()
    {
        QTemporaryDir here;
        QVERIFY(here.isValid());
        for (const QString& name : {QStringLiteral("chi_sim.traineddata"), QStringLiteral("tessdata/chi_sim.traineddata")}) {
            QVERIFY(QDir(here.path()).mkpath(QFileInfo(here.filePath(name)).path()));
            QFile junk(here.filePath(name));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("not Tesseract's data");
        }
        const QString before = QDir::currentPath();
        const QByteArray prefix = qgetenv("TESSDATA_PREFIX");
        QVERIFY(QDir::setCurrent(here.path()));
        qputenv("TESSDATA_PREFIX", ".");
        const KeywordSearchResult found
            = FindKeyword(ReadAll(m_scan), QStringLiteral("补充条款"), {1}, KeywordOccurrence::All, m_scan, true);
        QDir::setCurrent(before);
        if (prefix.isNull())
            qunsetenv("TESSDATA_PREFIX");
        else
            qputenv("TESSDATA_PREFIX", prefix);
        QVERIFY2(!found.failure, qPrintable(Why(found)));
        QCOMPARE(int(found.hits.size()), 1);
    }

    // The resolution pages are drawn at for reading: 300 dpi up to about
    // A3, lower for larger pages, refused past about A2 and for strips
    // too long.
    void resolution_data()
    {
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<double>("lowestDpi");
        QTest::addColumn<double>("highestDpi");
        QTest::newRow("A4") << 210.0 << 297.0 << 300.0 << 300.0;
        QTest::newRow("A4 landscape") << 297.0 << 210.0 << 300.0 << 300.0;
        QTest::newRow("A2: lower") << 420.0 << 594.0 << 150.0 << 200.0;
        QTest::newRow("A0: refused") << 841.0 << 1189.0 << 0.0 << 0.0;
        QTest::newRow("a 3 m strip: refused") << 20.0 << 3000.0 << 0.0 << 0.0;
        QTest::newRow("14400 inches (the largest a page may be): refused") << 365760.0 << 365760.0 << 0.0 << 0.0;
        QTest::newRow("no size") << 0.0 << 297.0 << 0.0 << 0.0;
    }

    void resolution()
    {
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QFETCH(double, lowestDpi);
        QFETCH(double, highestDpi);
        const std::optional<double> dpi = OcrResolution(widthMm * 72 / 25.4, heightMm * 72 / 25.4);
        if (highestDpi == 0) {
            QVERIFY(!dpi);
            return;
        }
        QVERIFY(dpi);
        QVERIFY2(*dpi >= lowestDpi - 1e-9 && *dpi <= highestDpi + 1e-9, qPrintable(QString::number(*dpi)));
        const double pixels = (widthMm / 25.4 * *dpi) * (heightMm / 25.4 * *dpi);
        QVERIFY(pixels <= OcrMaxPixels * 1.0001);
    }

    // The command line and a job: --ocr / "ocr": true, the report's
    // ocrPages; a job without the data fails naming the package.
    void commandLineAndJob()
    {
        const QString render = QStringLiteral(VERMILION_RENDER_EXE);
        QProcess cli;
        const QString out = m_dir.filePath(QStringLiteral("cli-out.pdf"));
        cli.start(render, {QStringLiteral("--stamp"), m_mixed, QStringLiteral("--keyword"), QStringLiteral("甲方（盖章）"),
                           QStringLiteral("--ocr"), QStringLiteral("-o"), out});
        QVERIFY(cli.waitForFinished(120000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        QVERIFY(QFile::exists(out));

        const QString jobPath = m_dir.filePath(QStringLiteral("job.json"));
        const QString report = m_dir.filePath(QStringLiteral("report.json"));
        QFile job(jobPath);
        QVERIFY(job.open(QIODevice::WriteOnly));
        const QJsonObject stamp{{QStringLiteral("keyword"), QStringLiteral("甲方（盖章）")},
                                {QStringLiteral("occurrence"), QStringLiteral("last")},
                                {QStringLiteral("ocr"), true}};
        job.write(QJsonDocument(QJsonObject{{QStringLiteral("inputs"), QJsonArray{m_mixed, m_contract}},
                                            {QStringLiteral("output"), m_dir.filePath(QStringLiteral("job-out/{stem}.pdf"))},
                                            {QStringLiteral("stamps"), QJsonArray{stamp}},
                                            {QStringLiteral("report"), report}})
                      .toJson());
        job.close();
        QProcess run;
        run.start(render, {QStringLiteral("--job"), jobPath});
        QVERIFY(run.waitForFinished(120000));
        QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
        const QJsonArray files = QJsonDocument::fromJson(ReadAll(report)).object().value(QStringLiteral("files")).toArray();
        QCOMPARE(files.size(), 2);
        for (const QJsonValue& file : files) {
            const QJsonObject entry = file.toObject();
            const bool mixed = entry.value(QStringLiteral("input")).toString().endsWith(QStringLiteral("/mixed.pdf"));
            QVERIFY2(!entry.contains(QStringLiteral("error")), qPrintable(entry.value(QStringLiteral("error")).toString()));
            QCOMPARE(entry.value(QStringLiteral("ocrPages")).toArray(), mixed ? QJsonArray{2} : QJsonArray());
        }

        QTemporaryDir empty;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSDATA_PREFIX"), empty.path());
        QProcess missing;
        missing.setProcessEnvironment(environment);
        missing.start(render, {QStringLiteral("--stamp"), m_scan, QStringLiteral("--keyword"), QStringLiteral("甲方（盖章）"),
                               QStringLiteral("--ocr"), QStringLiteral("-o"), m_dir.filePath(QStringLiteral("none.pdf"))});
        QVERIFY(missing.waitForFinished(120000));
        QVERIFY(missing.exitCode() != 0);
        QVERIFY(QString::fromLocal8Bit(missing.readAllStandardError()).contains(QStringLiteral("tesseract-ocr-chi-sim")));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("none.pdf"))));
    }
};

QTEST_GUILESS_MAIN(TestKeywordOcr)
#include "test_keyword_ocr.moc"
