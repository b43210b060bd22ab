// Stamping PDF documents: page lists, where the seal lands on pages turned
// by /Rotate, the cross-page seal, and documents that must be refused with
// the output left as it was. Results are read back by rendering them (Qt
// PDF) and finding the seal's ink.

#include "PageSelection.h"
#include "PdfStamper.h"
#include "PdfFixtures.h"
#include "SignFailureText.h"
#include "StampFailureText.h"
#include "StampPlacement.h"
#include "VectorExport.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// Gives the failure's words for QVERIFY2 messages, or an empty string when the result carries no
// failure.
QString Why(const StampResult& result)
{
    return result.failure ? StampFailureText(*result.failure) : QString();
}

// Renders the seal at 48 by 48, the same size the requests below give as sealSizeMm, so the seal
// drawing and its placed box agree.
QByteArray SealPdf(const SealTemplate& record)
{
    SealRenderer renderer;
    return SealPdfDocument(renderer, record, PhysicalSize{48, 48});
}

// True only when the program finishes within 60 s, exits normally and returns 0. A program that
// cannot start or that times out makes waitForFinished return false.
bool Run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// An unreadable path yields an empty array, so a later comparison fails instead of the test
// stopping.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The default tolerance of 0.3 suits the millimetre positions measured from the rendered ink.
bool Near(double a, double b, double tolerance = 0.3)
{
    return Within(a, b, tolerance);
}

} // namespace

class TestStamp : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Stamps the blue square seal at 48 mm onto the given zero-based page indices. The centre is
    // in millimetres, and straddle asks for the cross-page seal.
    StampResult Stamp(const QString& source, const QString& output, const QPointF& centre,
                      std::vector<int> pages, bool straddle = false)
    {
        StampRequest request;
        request.sourcePath = source;
        request.outputPath = output;
        request.sealPdf = SealPdf(BlueSquare());
        request.sealSizeMm = QSizeF(48, 48);
        request.centreMm = centre;
        request.pages = std::move(pages);
        request.straddle = straddle;
        return StampPdf(request);
    }

private slots:
    void pageLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("pages"); // empty: refused
        QTest::addColumn<StampError>("error"); // why it is refused
        // The error column is compared only for refused rows (empty pages), so this value is never
        // checked for rows that parse.
        const StampError none = StampError::PdfLibrary;
        QTest::newRow("one") << QStringLiteral("2") << 5 << QList<int>{1} << none;
        // Page numbers in the text are one-based and the result is zero-based: "1,3-5" gives pages
        // 1, 3, 4, 5, that is indices 0, 2, 3, 4.
        QTest::newRow("list and range") << QStringLiteral("1,3-5") << 5 << QList<int>{0, 2, 3, 4} << none;
        // Blanks are trimmed and repeats merged into one sorted list: 3 together with 1-3 gives
        // {0, 1, 2}.
        QTest::newRow("blanks and repeats") << QStringLiteral(" 3 , 1-3 ") << 5 << QList<int>{0, 1, 2} << none;
        QTest::newRow("all") << QStringLiteral("all") << 3 << QList<int>{0, 1, 2} << none;
        // "all" on an empty document is refused as having no page, not as an empty list.
        QTest::newRow("all of no pages") << QStringLiteral("all") << 0 << QList<int>{} << StampError::NoPageInDocument;
        QTest::newRow("past the end") << QStringLiteral("6") << 5 << QList<int>{} << StampError::PageMissing;
        // "4-9" is refused outright even though pages 4 and 5 exist.
        QTest::newRow("range past the end") << QStringLiteral("4-9") << 5 << QList<int>{} << StampError::PageMissing;
        QTest::newRow("zero") << QStringLiteral("0") << 5 << QList<int>{} << StampError::InvalidPageList;
        QTest::newRow("backwards") << QStringLiteral("4-2") << 5 << QList<int>{} << StampError::InvalidPageList;
        QTest::newRow("word") << QStringLiteral("first") << 5 << QList<int>{} << StampError::InvalidPageList;
        QTest::newRow("empty") << QString() << 5 << QList<int>{} << StampError::NoPageList;
        QTest::newRow("double hyphen") << QStringLiteral("1-2-3") << 5 << QList<int>{} << StampError::InvalidPageList;
        // Duplex printing and contracts' signature pages.
        QTest::newRow("odd") << QStringLiteral("odd") << 5 << QList<int>{0, 2, 4} << none;
        QTest::newRow("even") << QStringLiteral("even") << 5 << QList<int>{1, 3} << none;
        QTest::newRow("odd and even") << QStringLiteral("odd,even") << 3 << QList<int>{0, 1, 2} << none;
        QTest::newRow("last") << QStringLiteral("last") << 7 << QList<int>{6} << none;
        QTest::newRow("first and last") << QStringLiteral("1, LAST") << 4 << QList<int>{0, 3} << none;
        QTest::newRow("range to last") << QStringLiteral("3-last") << 4 << QList<int>{2, 3} << none;
        // Words and numbers mix, and the result is sorted: even pages 2 and 4 plus page 1 of 4
        // give {0, 1, 3}.
        QTest::newRow("even and a page") << QStringLiteral("even,1") << 4 << QList<int>{0, 1, 3} << none;
        QTest::newRow("words in Chinese") << QStringLiteral("奇数页,末页") << 4 << QList<int>{0, 2, 3} << none;
        // The list is valid but selects nothing from a one-page document, which gets a different
        // error from an empty document.
        QTest::newRow("even of one page") << QStringLiteral("even") << 1 << QList<int>{} << StampError::NoPageInList;
        QTest::newRow("last of no pages") << QStringLiteral("last") << 0 << QList<int>{}
                                          << StampError::NoPageInDocument;
    }

    void pageLists()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QList<int>, pages);
        QFETCH(StampError, error);
        StampFailure failure;
        const std::optional<std::vector<int>> parsed = ParsePageList(text, count, &failure);
        if (pages.isEmpty()) {
            QVERIFY(!parsed);
            QCOMPARE(failure.error, error);
            if (error == StampError::PageMissing) {
                // The reported page is the number after the last hyphen: 6 for "6" and 9 for
                // "4-9", not 6, the first page past the end.
                QCOMPARE(failure.page, text.split(QLatin1Char('-')).last().toInt());
                QCOMPARE(failure.pageCount, count);
            } else if (error == StampError::InvalidPageList) {
                // The failure keeps the input text unchanged, so the message can quote what was
                // typed.
                QCOMPARE(failure.input, text);
            }
        } else {
            QVERIFY2(parsed, qPrintable(StampFailureText(failure)));
            // The parsed vector is copied into a QList because QCOMPARE needs both sides to be the
            // same type.
            QCOMPARE(QList<int>(parsed->begin(), parsed->end()), pages);
        }
    }

    // On a page turned any way, the seal lands upright with its centre at
    // the asked place of the page as shown.
    void placementOnTurnedPages_data()
    {
        QTest::addColumn<int>("rotate");
        QTest::newRow("0") << 0;
        QTest::newRow("90") << 90;
        QTest::newRow("180") << 180;
        QTest::newRow("270") << 270;
        // A negative angle checks that qpdf's minus form is handled like 270.
        QTest::newRow("-90") << -90;
    }

    void placementOnTurnedPages()
    {
        QFETCH(int, rotate);
        const QString source = Path(QStringLiteral("turned%1.pdf").arg(rotate));
        // plain.pdf is rewritten on every row, and each rotation gets its own source name.
        MakeDocument(Path(QStringLiteral("plain.pdf")), 1);
        // The "+" is added only for non-negative angles; a negative number brings its own minus
        // sign, giving --rotate=-90.
        QVERIFY(Run(QStringLiteral("qpdf"), {Path(QStringLiteral("plain.pdf")),
                                             QStringLiteral("--rotate=%1%2").arg(rotate >= 0 ? "+" : "").arg(rotate),
                                             source}));
        const QString output = Path(QStringLiteral("turned%1-stamped.pdf").arg(rotate));
        // The centre (60, 90) mm is measured on the page as it is shown after rotation.
        const StampResult result = Stamp(source, output, QPointF(60, 90), {0});
        QVERIFY2(result.ok, qPrintable(Why(result)));
        QSizeF page;
        const QRectF ink = BlueInk(output, 0, &page);
        // In C++, -90 % 180 is -90, which is non-zero, so -90 counts as sideways like 90 and 270.
        const bool sideways = rotate % 180 != 0;
        // The width is that of the page as shown: 210 upright and 297 when turned a quarter, so
        // the ink is measured in shown coordinates.
        QVERIFY(Near(page.width(), sideways ? 297 : 210, 0.5));
        QVERIFY2(Near(ink.center().x(), 60) && Near(ink.center().y(), 90),
                 qPrintable(QStringLiteral("%1 %2").arg(ink.center().x()).arg(ink.center().y())));
        // A 48 by 48 ink box shows the seal was neither stretched nor had its sides swapped by the
        // rotation.
        QVERIFY2(Near(ink.width(), 48) && Near(ink.height(), 48),
                 qPrintable(QStringLiteral("%1 x %2").arg(ink.width()).arg(ink.height())));
        // The page's own text is still there as text.
        QPdfDocument before;
        // The stamp must be added over the page's content, not replace it with a picture; matching
        // extracted text shows this.
        QPdfDocument after;
        QCOMPARE(before.load(source), QPdfDocument::Error::None);
        QCOMPARE(after.load(output), QPdfDocument::Error::None);
        // Without text in the source, the equality below would pass vacuously.
        QVERIFY(!before.getAllText(0).text().isEmpty());
        QCOMPARE(after.getAllText(0).text(), before.getAllText(0).text());
    }

    // The orientation: a seal marked in its top-left quarter shows that mark
    // at the top-left on every turned page.
    void sealStaysUpright()
    {
        // The only blue in this seal is the mark, so the ink found below is the mark alone and its
        // centre shows which corner it landed in.
        SealTemplate marked = BlankSeal(300, 300);
        marked.shapes[0] = Shape(ShapeSolidRect, 100, 100, 1, -100, -100, MakeSealColor(0, 0, 255));
        // Only non-negative angles are used here, so the fixed "+" in the argument is correct.
        for (int rotate : {0, 90, 180, 270}) {
            const QString source = Path(QStringLiteral("up%1.pdf").arg(rotate));
            MakeDocument(Path(QStringLiteral("plain.pdf")), 1);
            QVERIFY(Run(QStringLiteral("qpdf"),
                        {Path(QStringLiteral("plain.pdf")), QStringLiteral("--rotate=+%1").arg(rotate), source}));
            StampRequest request;
            request.sourcePath = source;
            request.outputPath = Path(QStringLiteral("up%1-out.pdf").arg(rotate));
            request.sealPdf = SealPdf(marked);
            request.sealSizeMm = QSizeF(48, 48);
            request.centreMm = QPointF(100, 100);
            request.pages = {0};
            QVERIFY(StampPdf(request).ok);
            // At 48 mm for 300 units, 100 units are 16 mm, so the mark's centre is expected at 100
            // − 16 = 84 mm on both axes.
            const QRectF ink = BlueInk(request.outputPath, 0);
            // The mark is 16 mm square, its centre 16 mm up and left of the seal's.
            QVERIFY2(Near(ink.center().x(), 84, 0.4) && Near(ink.center().y(), 84, 0.4),
                     qPrintable(QStringLiteral("%1: %2 %3").arg(rotate).arg(ink.center().x()).arg(ink.center().y())));
        }
    }

    // The cross-page seal: slice k of n at the right edge of page k, all at
    // one height, together the whole seal.
    void crossPageSeal()
    {
        const QString source = Path(QStringLiteral("three.pdf"));
        MakeDocument(source, 3);
        const QString output = Path(QStringLiteral("three-stamped.pdf"));
        // With three pages the 48 mm seal splits into 16 mm slices. The x of the centre is not
        // checked; the y of 150 puts each slice's top at 150 − 24 = 126 mm.
        const StampResult result = Stamp(source, output, QPointF(0, 150), {0, 1, 2}, true);
        QVERIFY2(result.ok, qPrintable(Why(result)));
        for (int page = 0; page < 3; ++page) {
            QSizeF size;
            const QRectF ink = BlueInk(output, page, &size);
            // Each slice must end at that page's own right edge, whatever the page's width.
            QVERIFY2(Near(ink.right(), size.width()) && Near(ink.width(), 16),
                     qPrintable(QStringLiteral("page %1: %2 wide, ends at %3").arg(page).arg(ink.width()).arg(ink.right())));
            QVERIFY(Near(ink.top(), 126) && Near(ink.height(), 48));
        }
    }

    // Several seals in one pass, one form per distinct seal: the request's
    // own seal on page 1, the same seal again on the last page, and a
    // smaller seal cut over the left edge of page 2 at half its height.
    void severalSealsInOnePass()
    {
        const QString source = Path(QStringLiteral("contract.pdf"));
        MakeDocument(source, 3);
        SealRenderer renderer;
        // The second, smaller seal is rendered at 30 by 30 to match its sealSizeMm below.
        const QByteArray small = SealPdfDocument(renderer, BlueSquare(), PhysicalSize{30, 30});
        StampRequest request;
        request.sourcePath = source;
        request.outputPath = Path(QStringLiteral("contract-sealed.pdf"));
        request.sealPdf = SealPdf(BlueSquare());
        request.sealSizeMm = QSizeF(48, 48);
        request.centreMm = QPointF(60, 90);
        // The seals here select pages with list text instead of index vectors.
        request.pageList = QStringLiteral("1");
        // Copying the request into a SealStamp keeps only its seal fields, so this stamp reuses
        // the same seal bytes, size and centre until they are changed.
        SealStamp again = request;
        again.centreMm = QPointF(150, 250);
        again.pageList = QStringLiteral("last");
        SealStamp cross;
        cross.sealPdf = small;
        cross.sealSizeMm = QSizeF(30, 30);
        cross.pageList = QStringLiteral("2");
        cross.straddle = true;
        // On the single page "2" the straddling seal is one whole slice: the ink must start at x =
        // 0, be 30 mm wide and be centred at 148.5 mm, half of 297.
        cross.straddleEdge = StraddleEdge::Left;
        cross.straddleMidHeight = true;
        request.moreSeals = {again, cross};
        const StampResult result = StampPdf(request);
        QVERIFY2(result.ok, qPrintable(Why(result)));
        // No narrow-slice warning is expected, since the only straddle here is one 30 mm slice.
        QVERIFY(!result.narrowSliceMm);

        const QRectF first = BlueInk(request.outputPath, 0);
        QVERIFY2(Near(first.center().x(), 60) && Near(first.center().y(), 90) && Near(first.width(), 48),
                 qPrintable(QStringLiteral("%1 %2").arg(first.center().x()).arg(first.center().y())));
        const QRectF edge = BlueInk(request.outputPath, 1);
        QVERIFY2(Near(edge.left(), 0) && Near(edge.width(), 30) && Near(edge.center().y(), 148.5),
                 qPrintable(QStringLiteral("%1 %2 %3").arg(edge.left()).arg(edge.width()).arg(edge.center().y())));
        const QRectF last = BlueInk(request.outputPath, 2);
        QVERIFY(Near(last.center().x(), 150) && Near(last.center().y(), 250) && Near(last.width(), 48));

        // The forms written: the two seals' own, the repeated seal once.
        auto forms = [this](const QString& pdf) {
            const QString expanded = Path(QStringLiteral("expanded.pdf"));
            if (!Run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdf,
                                              expanded}))
                return -1;
            return int(ReadAll(expanded).count("/Subtype /Form"));
        };
        // The source's own forms are the baseline subtracted from each stamped count.
        const int none = forms(source);
        // One pass with only the first seal measures how many forms that seal adds.
        StampRequest one = request;
        one.moreSeals.clear();
        one.outputPath = Path(QStringLiteral("one.pdf"));
        QVERIFY(StampPdf(one).ok);
        StampRequest other = request;
        // Assigning through the SealStamp base swaps in the cross seal's fields and leaves the
        // rest of the request in place.
        static_cast<SealStamp&>(other) = cross;
        other.moreSeals.clear();
        other.outputPath = Path(QStringLiteral("other.pdf"));
        QVERIFY(StampPdf(other).ok);
        QVERIFY(none >= 0);
        // The repeated seal adds no form of its own, so the three-seal pass must add exactly what
        // the two distinct seals add separately.
        QCOMPARE(forms(request.outputPath) - none, (forms(one.outputPath) - none) + (forms(other.outputPath) - none));
    }

    // Refused: the output is left as it was and nothing else is written.
    void refusedDocuments_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<StampError>("error");
        QTest::newRow("missing") << QStringLiteral("none.pdf") << QList<int>{0} << StampError::FileMissing;
        QTest::newRow("not a pdf") << QStringLiteral("text.pdf") << QList<int>{0} << StampError::NotReadablePdf;
        QTest::newRow("encrypted") << QStringLiteral("locked.pdf") << QList<int>{0} << StampError::Encrypted;
        // Index 3 is page 4 of a one-page document; the failure reports these one-based numbers
        // below.
        QTest::newRow("no such page") << QStringLiteral("one.pdf") << QList<int>{3} << StampError::PageMissing;
        QTest::newRow("folder") << QStringLiteral("folder.pdf") << QList<int>{0} << StampError::NotRegularFile;
    }

    void refusedDocuments()
    {
        QFETCH(QString, source);
        QFETCH(QList<int>, pages);
        QFETCH(StampError, error);
        // All fixtures are rebuilt on every row, so any source named in the data exists in the
        // right state.
        MakeDocument(Path(QStringLiteral("one.pdf")), 1);
        QFile text(Path(QStringLiteral("text.pdf")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("%PDF-1.4\nthis is not really a PDF\n");
        text.close();
        // A directory named like a PDF must be refused as not a regular file.
        QDir(m_dir.path()).mkpath(QStringLiteral("folder.pdf"));
        // Encrypts with user and owner passwords and a 256-bit key, giving a document that opens
        // only with a password.
        QVERIFY(Run(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("user"), QStringLiteral("owner"),
                                             QStringLiteral("256"), QStringLiteral("--"), Path(QStringLiteral("one.pdf")),
                                             Path(QStringLiteral("locked.pdf"))}));
        // An existing output with known bytes lets the test see whether a refusal touched it.
        const QString output = Path(QStringLiteral("existing.pdf"));
        QFile existing(output);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old content");
        existing.close();
        // The listing is taken after every fixture exists and includes hidden entries, so any file
        // left behind by stamping, temporary ones included, changes it.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const StampResult result = Stamp(Path(source), output, QPointF(50, 50), std::vector<int>(pages.begin(), pages.end()));
        QVERIFY(!result.ok && !result.cancelled);
        QVERIFY(result.failure);
        QCOMPARE(result.failure->error, error);
        // The source is named, or the page with the document's count.
        if (error == StampError::PageMissing)
            QCOMPARE(std::pair(result.failure->page, result.failure->pageCount), std::pair(4, 1));
        else
            QCOMPARE(result.failure->path, Path(source));
        QCOMPARE(ReadAll(output), QByteArray("old content"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }

    // A file cut short is stamped when qpdf can rebuild it, else refused;
    // either way nothing half-written is left.
    void truncatedDocument()
    {
        // The last third of the file is dropped, which removes the trailer that a PDF keeps at its
        // end.
        MakeDocument(Path(QStringLiteral("whole.pdf")), 2);
        const QByteArray whole = ReadAll(Path(QStringLiteral("whole.pdf")));
        QFile cut(Path(QStringLiteral("cut.pdf")));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(whole.left(whole.size() * 2 / 3));
        cut.close();
        const QString output = Path(QStringLiteral("cut-stamped.pdf"));
        const StampResult result = Stamp(Path(QStringLiteral("cut.pdf")), output, QPointF(50, 50), {0});
        // Either outcome passes, but a success must carry the seal and a failure must leave no
        // output file.
        if (result.ok)
            QVERIFY(!BlueInk(output, 0).isEmpty());
        else
            QVERIFY(!QFile::exists(output));
    }

    void sourceIsNeverTheOutput()
    {
        const QString source = Path(QStringLiteral("self.pdf"));
        MakeDocument(source, 1);
        const QByteArray before = ReadAll(source);
        // The same path as both source and output is refused before anything is written, so the
        // source bytes stay unchanged.
        const StampResult result = Stamp(source, source, QPointF(50, 50), {0});
        QVERIFY(!result.ok);
        QVERIFY(result.failure && result.failure->error == StampError::OverwritesSource);
        QCOMPARE(ReadAll(source), before);
    }

    // The failures' words, with their arguments where they belong, as both
    // programs show them.
    void failureWords_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("expected");
        StampFailure missing = PageStampFailure(StampError::PageMissing, 7, 5);
        // Page and count fill their places in the words: page 7 of 5.
        QTest::newRow("page missing") << StampFailureText(missing) << QStringLiteral("第 7 页不存在（文档共 5 页）");
        StampFailure offPage = PageStampFailure(StampError::CentreOffPage, 2);
        // The centre is printed without trailing zeros: 300 and 12.5.
        offPage.centreXMm = 300;
        offPage.centreYMm = 12.5;
        QTest::newRow("centre off the page")
            << StampFailureText(offPage) << QStringLiteral("图章中心 (300, 12.5) 毫米不在第 2 页上");
        StampFailure deep = FileStampFailure(StampError::PageTreeTooDeep, QStringLiteral("/tmp/a.pdf"));
        deep.limit = 256;
        QTest::newRow("page tree too deep")
            << StampFailureText(deep) << QStringLiteral("打开失败 /tmp/a.pdf：页面树超过 256 层，无法处理");
        QTest::newRow("save failed")
            << StampFailureText(FileStampFailure(StampError::SaveFailed, QStringLiteral("/ro/out.pdf"), EROFS))
            << QStringLiteral("保存失败 /ro/out.pdf：文件系统是只读的");
        QTest::newRow("qpdf's words as given")
            << StampFailureText(LibraryStampFailure("object 3 0: %1 not found"))
            << QStringLiteral("无法盖章：object 3 0: %1 not found");
        QTest::newRow("signing: the stamping's failure")
            << SignFailureText(SignFailure(FileStampFailure(StampError::OverwritesSource, QStringLiteral("/d/a.pdf"))))
            << QStringLiteral("保存失败 /d/a.pdf：不能覆盖原文件");
        QTest::newRow("signing: signature too large")
            << SignFailureText(LimitSignFailure(SignError::SignatureTooLarge, 8192, 9000))
            << QStringLiteral("无法签名：签名（9000 字节）超出预留的空间（8192 字节）");
    }

    void failureWords()
    {
        QFETCH(QString, words);
        QFETCH(QString, expected);
        QCOMPARE(words, expected);
    }

    // Cancelling partway must leave neither an output nor a change to the source.
    void cancelWritesNothing()
    {
        const QString source = Path(QStringLiteral("many.pdf"));
        MakeDocument(source, 5);
        StampRequest request;
        request.sourcePath = source;
        request.outputPath = Path(QStringLiteral("many-stamped.pdf"));
        request.sealPdf = SealPdf(BlueSquare());
        request.sealSizeMm = QSizeF(48, 48);
        request.centreMm = QPointF(50, 50);
        request.pages = {0, 1, 2, 3, 4};
        int seen = 0;
        // The callback returns false to cancel once 2 of 5 pages are done. It records the last
        // count it saw, so seen staying 2 shows no progress was reported after the cancel.
        request.progress = [&seen](int done, int total) {
            seen = done;
            return !(done == 2 && total == 5);
        };
        const StampResult result = StampPdf(request);
        QVERIFY(!result.ok && result.cancelled);
        QCOMPARE(seen, 2);
        QVERIFY(!QFile::exists(request.outputPath));
        QCOMPARE(PdfPageCount(source), 5);
    }
};

QTEST_MAIN(TestStamp)
#include "test_stamp.moc"
