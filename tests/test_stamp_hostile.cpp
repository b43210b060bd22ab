// Stamping documents that are damaged, hostile or strange, and outputs that
// must not be written: every case is refused with a message and nothing
// written, or stamped with the seal where the page shows it. Never a crash,
// a blank page or a file that is not what was asked for.

#include "PageSelection.h"
#include "PdfFixtures.h"
#include "StampFailureText.h"
#include "PdfStamper.h"
#include "SealInkSpan.h"
#include "SealRenderer.h"
#include "VectorExport.h"

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace vermilion;
using namespace vermilion::test;

namespace {

QString Why(const StampResult& result)
{
    return result.failure ? StampFailureText(*result.failure) : QString();
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A PDF of the given objects (numbered from 1; object 1 the catalog) with a
// correct cross-reference table.
QByteArray BuildPdf(const QList<QByteArray>& objects, const QByteArray& version = "1.3")
{
    QByteArray pdf = "%PDF-" + version + "\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// One A4 page (595 x 842 points) whose page dictionary has `extra` and a
// black square at the top-left of its content.
QByteArray OnePage(const QByteArray& extra, const QByteArray& box = "/MediaBox [0 0 595 842]")
{
    const QByteArray content = "0 g 0 642 200 200 re f";
    return BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R " + box + " /Contents 4 0 R " + extra + " >>",
                     "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream"});
}

// A page tree nested `depth` levels deep above its one page.
QByteArray DeepTree(int depth)
{
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    for (int level = 0; level < depth; ++level) {
        const int self = level + 2;
        const QByteArray parent = level == 0 ? QByteArray() : " /Parent " + QByteArray::number(self - 1) + " 0 R";
        objects << "<< /Type /Pages /Kids [" + QByteArray::number(self + 1) + " 0 R] /Count 1" + parent + " >>";
    }
    objects << "<< /Type /Page /Parent " + QByteArray::number(depth + 1) + " 0 R /MediaBox [0 0 595 842] >>";
    return BuildPdf(objects);
}

// A file whose cross-reference stream claims 100 million entries.
QByteArray HugeXrefStream()
{
    QByteArray pdf = "%PDF-1.5\n";
    pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    pdf += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    const qsizetype xref = pdf.size();
    const QByteArray data(64, '\0');
    pdf += "3 0 obj\n<< /Type /XRef /Size 100000000 /W [1 4 2] /Index [0 100000000] /Root 1 0 R /Length "
        + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

class TestStampHostile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    StampRequest Request(const QString& source, const QString& output, const QPointF& centre,
                         std::vector<int> pages = {0}, bool straddle = false)
    {
        SealRenderer renderer;
        StampRequest request;
        request.sourcePath = source;
        request.outputPath = output;
        request.sealPdf = SealPdfDocument(renderer, BlueSquare(), PhysicalSize{48, 48});
        request.sealSizeMm = QSizeF(48, 48);
        request.centreMm = centre;
        request.pages = std::move(pages);
        request.straddle = straddle;
        return request;
    }

private slots:
    // Refused with its reason, nothing written, quickly and within memory.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<bool>("straddle");
        QTest::addColumn<QString>("output");
        QTest::addColumn<StampError>("error");
        const QByteArray a4 = OnePage(QByteArray());
        QTest::newRow("page tree 30000 deep") << DeepTree(30000) << QPointF(50, 50) << false << "out.pdf"
                                              << StampError::PageTreeTooDeep;
        QTest::newRow("xref stream of 1e8 entries") << HugeXrefStream() << QPointF(50, 50) << false << "out.pdf"
                                                    << StampError::TooManyObjects;
        QTest::newRow("page with an integer out of range")
            << OnePage("/Foo 99999999999999999999999999") << QPointF(50, 50) << false << "out.pdf"
            << StampError::PageUnreadable;
        const QByteArray e30 = "1" + QByteArray(30, '0') + ".0";
        QTest::newRow("box of 1e30") << OnePage(QByteArray(), "/MediaBox [0 0 " + e30 + " " + e30 + "]")
                                     << QPointF(50, 50) << false << "out.pdf" << StampError::InvalidPageSize;
        QTest::newRow("UserUnit 1e39") << OnePage("/UserUnit 1" + QByteArray(39, '0') + ".0") << QPointF(50, 50)
                                       << false << "out.pdf" << StampError::InvalidPageSize;
        QTest::newRow("UserUnit beyond 64-bit integers") << OnePage("/UserUnit 1" + QByteArray(39, '0'))
                                                         << QPointF(50, 50) << false << "out.pdf"
                                                         << StampError::PageUnreadable;
        QTest::newRow("cross-page seal below the page") << a4 << QPointF(0, 500) << true << "out.pdf"
                                                        << StampError::CrossPageSealOffPage;
        QTest::newRow("cross-page seal at 1e308") << a4 << QPointF(0, 1e308) << true << "out.pdf"
                                                  << StampError::CrossPageSealOffPage;
        QTest::newRow("centre not a number") << a4 << QPointF(qQNaN(), 50) << false << "out.pdf"
                                             << StampError::InvalidCentre;
        QTest::newRow("output named .png") << a4 << QPointF(50, 50) << false << "seal.png" << StampError::OutputNotPdf;
        QTest::newRow("output without extension") << a4 << QPointF(50, 50) << false << "seal" << StampError::OutputNotPdf;
    }

    void refused()
    {
        QFETCH(QByteArray, document);
        QFETCH(QPointF, centre);
        QFETCH(bool, straddle);
        QFETCH(QString, output);
        QFETCH(StampError, error);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("in.pdf"));
        WriteAll(source, document);
        const StampResult result = StampPdf(Request(source, dir.filePath(output), centre, {0}, straddle));
        QVERIFY2(!result.ok, qPrintable(output));
        QVERIFY(result.failure);
        QVERIFY2(result.failure->error == error, qPrintable(StampFailureText(*result.failure)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("in.pdf")});
    }

    // Odd but drawable pages: the seal lands where the page shows it.
    void drawnWhereThePageShowsIt_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QSizeF>("shownMm");
        // A crop box reaching past the media box shows only the media box.
        QTest::newRow("crop box larger than the media box")
            << OnePage("/CropBox [-300 -300 895 1142]") << QSizeF(595 / 72.0 * 25.4, 842 / 72.0 * 25.4);
        QTest::newRow("crop box inside the media box")
            << OnePage("/CropBox [100 100 495 742]") << QSizeF(395 / 72.0 * 25.4, 642 / 72.0 * 25.4);
        QTest::newRow("Rotate of the smallest 64-bit integer")
            << OnePage("/Rotate -9223372036854775808") << QSizeF(595 / 72.0 * 25.4, 842 / 72.0 * 25.4);
    }

    void drawnWhereThePageShowsIt()
    {
        QFETCH(QByteArray, document);
        QFETCH(QSizeF, shownMm);
        const QString source = Path(QStringLiteral("odd.pdf"));
        const QString output = Path(QStringLiteral("odd-stamped.pdf"));
        WriteAll(source, document);
        const StampResult result = StampPdf(Request(source, output, QPointF(80, 100)));
        QVERIFY2(result.ok, qPrintable(Why(result)));
        QSizeF page;
        const QRectF ink = BlueInk(output, 0, &page);
        QVERIFY2(Within(page.width(), shownMm.width(), 0.5) && Within(page.height(), shownMm.height(), 0.5),
                 qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
        QVERIFY2(Within(ink.center().x(), 80, 0.4) && Within(ink.center().y(), 100, 0.4) && Within(ink.width(), 48, 0.4),
                 qPrintable(QStringLiteral("%1, %2, %3 wide").arg(ink.center().x()).arg(ink.center().y()).arg(ink.width())));
    }

    // Ink is laid on the page, not painted over it: black stays black under
    // the seal, and the file says it needs PDF 1.4 for that.
    void sealIsLaidOnLikeInk()
    {
        const QString source = Path(QStringLiteral("black.pdf"));
        const QString output = Path(QStringLiteral("black-stamped.pdf"));
        WriteAll(source, OnePage(QByteArray()));
        // The black square covers 0..70.6 mm from the top-left; the seal's
        // middle lies over its corner.
        const StampResult result = StampPdf(Request(source, output, QPointF(70, 70)));
        QVERIFY2(result.ok, qPrintable(Why(result)));
        const QByteArray bytes = ReadAll(output);
        QVERIFY2(bytes.startsWith("%PDF-1.4") || bytes.startsWith("%PDF-1.5") || bytes.startsWith("%PDF-1.6")
                     || bytes.startsWith("%PDF-1.7"),
                 bytes.left(8).constData());
        QPdfDocument document;
        QCOMPARE(document.load(output), QPdfDocument::Error::None);
        const QImage page = document.render(0, QSize(595, 842));
        const QRgb under = page.pixel(60 * 595 / 210, 60 * 842 / 297); // under both
        const QRgb beside = page.pixel(80 * 595 / 210, 80 * 842 / 297); // seal only
        QVERIFY2(qRed(under) < 40 && qGreen(under) < 40 && qBlue(under) < 40, qPrintable(QString::number(under, 16)));
        QVERIFY2(qBlue(beside) > 200 && qRed(beside) < 60, qPrintable(QString::number(beside, 16)));
    }

    // The source is read whole before stamping: cutting it off while the
    // pages are stamped changes nothing in what is written.
    void sourceCutOffWhileStamping()
    {
        const QString source = Path(QStringLiteral("long.pdf"));
        const QString output = Path(QStringLiteral("long-stamped.pdf"));
        MakeDocument(source, 6);
        QPdfDocument before;
        QCOMPARE(before.load(source), QPdfDocument::Error::None);
        QStringList texts;
        for (int i = 0; i < 6; ++i)
            texts << before.getAllText(i).text();
        before.close();
        StampRequest request = Request(source, output, QPointF(50, 50), {0, 1, 2, 3, 4, 5});
        request.progress = [&source](int done, int) {
            if (done == 1)
                ::truncate(QFile::encodeName(source).constData(), 200);
            return true;
        };
        const StampResult result = StampPdf(request);
        QVERIFY2(result.ok, qPrintable(Why(result)));
        QPdfDocument after;
        QCOMPARE(after.load(output), QPdfDocument::Error::None);
        QCOMPARE(after.pageCount(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(after.getAllText(i).text(), texts[i]);
            QVERIFY(!BlueInk(output, i).isEmpty());
        }
    }

    // The output may be the source under another name: a hard link is the
    // same file and is refused like the path itself.
    void hardLinkToTheSourceIsTheSource()
    {
        const QString source = Path(QStringLiteral("linked.pdf"));
        const QString link = Path(QStringLiteral("link.pdf"));
        MakeDocument(source, 1);
        QVERIFY(::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()) == 0);
        const QByteArray before = ReadAll(source);
        const StampResult result = StampPdf(Request(source, link, QPointF(50, 50)));
        QVERIFY(!result.ok);
        QVERIFY(result.failure && result.failure->error == StampError::OverwritesSource);
        QCOMPARE(result.failure->path, link);
        QCOMPARE(ReadAll(source), before);
        QVERIFY(IsSameFile(source, link));
        QVERIFY(!IsSameFile(source, Path(QStringLiteral("other.pdf"))));
    }

    // A list repeating a long range many times is as cheap as the range.
    void repeatedRangesCostNoMore()
    {
        QStringList parts;
        for (int i = 0; i < 14000; ++i)
            parts << QStringLiteral("1-100000");
        parts << QStringLiteral("7");
        StampFailure failure;
        const std::optional<std::vector<int>> pages = ParsePageList(parts.join(QLatin1Char(',')), 100000, &failure);
        QVERIFY2(pages, qPrintable(StampFailureText(failure)));
        QCOMPARE(pages->size(), std::size_t(100000));
        QCOMPARE(pages->front(), 0);
        QCOMPARE(pages->back(), 99999);
        const std::optional<std::vector<int>> mixed = ParsePageList(QStringLiteral("5-6,1,2-3,3-5,9"), 10);
        QVERIFY(mixed);
        QCOMPARE(*mixed, (std::vector<int>{0, 1, 2, 3, 4, 5, 8}));
    }

    // The cross-page seal cuts the ink, not the canvas: the default seal's
    // ring reaches every page's right edge, and the slices are equal.
    void crossPageSliceReachesTheEdge()
    {
        const QString source = Path(QStringLiteral("three.pdf"));
        const QString output = Path(QStringLiteral("three-stamped.pdf"));
        MakeDocument(source, 3);
        SealTemplate ring = BlankSeal(300, 300);
        ring.borders[0] = Circle(260, 8, MakeSealColor(0, 0, 255));
        SealRenderer renderer;
        StampRequest request = Request(source, output, QPointF(0, 150), {0, 1, 2}, true);
        request.sealPdf = SealPdfDocument(renderer, ring, PhysicalSize{48, 48});
        request.inkSpanMm = SealInkSpan(renderer, ring, SealExtension{}, PhysicalSize{48, 48});
        // A ring of 260 pixels drawn 8 wide on its circle: 268 of 300 pixels
        // of ink, 42.88 mm, and 2.56 mm of margin on each side.
        QVERIFY2(Within(request.inkSpanMm.first, 2.56, 0.1) && Within(request.inkSpanMm.second, 45.44, 0.1),
                 qPrintable(QStringLiteral("%1..%2").arg(request.inkSpanMm.first).arg(request.inkSpanMm.second)));
        const StampResult result = StampPdf(request);
        QVERIFY2(result.ok, qPrintable(Why(result)));
        for (int page = 0; page < 3; ++page) {
            QSizeF size;
            const QRectF ink = BlueInk(output, page, &size);
            QVERIFY2(Within(ink.right(), size.width(), 0.3) && Within(ink.width(), 42.88 / 3, 0.4),
                     qPrintable(QStringLiteral("page %1: %2 wide, ends at %3 of %4")
                                    .arg(page)
                                    .arg(ink.width())
                                    .arg(ink.right())
                                    .arg(size.width())));
        }
    }
};

QTEST_MAIN(TestStampHostile)
#include "test_stamp_hostile.moc"
