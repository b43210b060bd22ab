// Finding a keyword on the pages of a PDF as a reader sees it: contracts
// written by an office program (a bold part splits the keyword over fonts
// and text objects), turned by /Rotate, cropped, drawn through a
// transformation; every box compared with the characters another reader
// (mutool) gives for the same page as shown. Then the forms of a keyword
// that match, the occurrences picked, what is not found, and documents
// that cannot be read.

#include "ContractFixtures.h"
#include "KeywordSearch.h"
#include "PdfStamper.h"
#include "StampFailureText.h"
#include "StampPlacement.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

using namespace vermilion;
using namespace vermilion::test;


namespace {

constexpr double MmPerPoint = 25.4 / 72;

// The document changed on every page: /Rotate set to `rotate`, /CropBox
// set to `crop` (user space) when it is not empty, /UserUnit set when not
// 1, the page's content drawn through the matrix `matrix` (six numbers)
// when there is one.
bool MakeVariant(const QString& source, const QString& target, int rotate, const QRectF& crop, double userUnit,
                 const QString& matrix)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(source).constData());
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            QPDFObjectHandle object = page.getObjectHandle();
            if (rotate != 0)
                object.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotate));
            if (!crop.isEmpty())
                object.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(
                                                  crop.left(), crop.top(), crop.right(), crop.bottom())));
            if (userUnit != 1)
                object.replaceKey("/UserUnit", QPDFObjectHandle::newReal(userUnit, 3));
            if (!matrix.isEmpty()) {
                page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q " + matrix.toStdString() + " cm\n"), true);
                page.addPageContents(QPDFObjectHandle::newStream(&pdf, "\nQ\n"), false);
            }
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

// One character as mutool gives it: the box around its quad, points from
// the top-left corner of the page as shown.
struct ReaderChar {
    QString text;
    QRectF box;
};
using ReaderLine = QList<ReaderChar>;
using ReaderPage = QList<ReaderLine>;

// The characters of every page by line, from mutool's structured text.
QList<ReaderPage> ReadStructuredText(const QByteArray& xml)
{
    QList<ReaderPage> pages;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("page")) {
            pages.append(ReaderPage());
        } else if (reader.name() == QLatin1String("line") && !pages.isEmpty()) {
            pages.last().append(ReaderLine());
        } else if (reader.name() == QLatin1String("char") && !pages.isEmpty() && !pages.last().isEmpty()) {
            const QStringList quad = reader.attributes().value(QLatin1String("quad")).toString().split(QLatin1Char(' '));
            if (quad.size() != 8)
                continue;
            double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
            for (int i = 0; i < 8; i += 2) {
                const double x = quad[i].toDouble();
                const double y = quad[i + 1].toDouble();
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            pages.last().last().append(
                ReaderChar{reader.attributes().value(QLatin1String("c")).toString(),
                           QRectF(QPointF(left, top), QPointF(right, bottom))});
        }
    }
    return pages;
}

// Where mutool shows `text` (its characters exactly, blanks left out) on a
// page: the box around each occurrence's characters, in millimetres.
QList<QRectF> ReaderOccurrences(const ReaderPage& page, const QString& text)
{
    QString wanted = text;
    wanted.remove(QLatin1Char(' '));
    QList<QRectF> found;
    for (const ReaderLine& line : page) {
        QString joined;
        QList<QRectF> boxes;
        for (const ReaderChar& c : line) {
            if (c.text.trimmed().isEmpty())
                continue;
            joined += c.text;
            for (qsizetype i = 0; i < c.text.size(); ++i)
                boxes.append(c.box);
        }
        for (qsizetype at = joined.indexOf(wanted); at >= 0; at = joined.indexOf(wanted, at + wanted.size())) {
            QRectF box;
            for (qsizetype i = at; i < at + wanted.size(); ++i)
                box = box.isNull() ? boxes[i] : box.united(boxes[i]);
            found.append(QRectF(box.topLeft() * MmPerPoint, box.size() * MmPerPoint));
        }
    }
    return found;
}

// Why the search failed, in words; empty when it did not.
QString Why(const KeywordSearchResult& result)
{
    return result.failure ? StampFailureText(*result.failure) : QString();
}

double Distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QString Shown(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 x %4 mm)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

} // namespace

class TestKeywordSearch : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_contract;    // the contract as the office program wrote it
    QByteArray m_bytes;    // its bytes
    int m_variants = 0;

    QString Variant(int rotate, const QRectF& crop, double userUnit, const QString& matrix)
    {
        const QString path = m_dir.filePath(QStringLiteral("variant-%1.pdf").arg(++m_variants));
        return MakeVariant(m_contract, path, rotate, crop, userUnit, matrix) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        const QString mutool = QStandardPaths::findExecutable(QStringLiteral("mutool"));
        QVERIFY2(!soffice.isEmpty(), "soffice is missing: install libreoffice-writer-nogui (scripts/setup-deps)");
        QVERIFY2(!mutool.isEmpty(), "mutool is missing: install mupdf-tools (scripts/setup-deps)");

        QString log;
        m_contract = WriteContractPdf(soffice, m_dir.path(), &log);
        QVERIFY2(!m_contract.isEmpty(), qPrintable(log));
        m_bytes = ReadAll(m_contract);
    }

    // Every occurrence found where mutool shows the keyword's characters on
    // the page as shown: the centres within 1 mm, the extents along the line
    // within 1 mm (the bold part of the keyword is in the box).
    void boxesAsShown_data()
    {
        QTest::addColumn<int>("rotate");
        QTest::addColumn<QRectF>("crop");       // user space; empty: none
        QTest::addColumn<double>("userUnit");
        QTest::addColumn<QString>("matrix");    // drawn through; empty: as written
        QTest::addColumn<QString>("keyword");   // as searched
        QTest::addColumn<QString>("shownText"); // the page's characters that match it
        QTest::addColumn<QList<int>>("pages");  // of the occurrences

        const QString seal = QStringLiteral("甲方（盖章）");
        const QString party = QStringLiteral("Party A");
        const QRectF noCrop;
        const QRectF crop(30, 250, 490, 540);
        QTest::newRow("upright") << 0 << noCrop << 1.0 << QString() << seal << seal << QList<int>{0, 1};
        QTest::newRow("turned 90") << 90 << noCrop << 1.0 << QString() << seal << seal << QList<int>{0, 1};
        QTest::newRow("turned 180") << 180 << noCrop << 1.0 << QString() << seal << seal << QList<int>{0, 1};
        QTest::newRow("turned 270") << 270 << noCrop << 1.0 << QString() << seal << seal << QList<int>{0, 1};
        QTest::newRow("turned -90") << -90 << noCrop << 1.0 << QString() << seal << seal << QList<int>{0, 1};
        QTest::newRow("cropped") << 0 << crop << 1.0 << QString() << seal << seal << QList<int>{0, 1};
        QTest::newRow("cropped, turned 90") << 90 << crop << 1.0 << QString() << seal << seal << QList<int>{0, 1};
        QTest::newRow("cropped, turned 180") << 180 << crop << 1.0 << QString() << seal << seal << QList<int>{0, 1};
        QTest::newRow("cropped, turned 270") << 270 << crop << 1.0 << QString() << seal << seal << QList<int>{0, 1};
        // A crop box reaching past the media box shows only the media box's part.
        QTest::newRow("crop box past the media box")
            << 90 << QRectF(-100, 200, 600, 800) << 1.0 << QString() << seal << seal << QList<int>{0, 1};
        QTest::newRow("scaled and moved") << 0 << noCrop << 1.0 << QStringLiteral("0.8 0 0 0.8 60 90") << seal << seal
                                          << QList<int>{0, 1};
        // The content turned a quarter by its matrix: lines run downwards.
        QTest::newRow("content turned") << 0 << noCrop << 1.0 << QStringLiteral("0 -0.7 0.7 0 0 416.7") << seal
                                        << seal << QList<int>{0, 1};
        QTest::newRow("content turned, page turned")
            << 270 << noCrop << 1.0 << QStringLiteral("0 -0.7 0.7 0 0 416.7") << seal << seal << QList<int>{0, 1};
        // Pages measured in units of 2 points.
        QTest::newRow("page unit 2") << 0 << noCrop << 2.0 << QString() << seal << seal << QList<int>{0, 1};
        QTest::newRow("page unit 2, cropped, turned 90") << 90 << crop << 2.0 << QString() << seal << seal
                                                         << QList<int>{0, 1};
        // Latin words: over two words on page 1 and page 2.
        QTest::newRow("Latin, upright") << 0 << noCrop << 1.0 << QString() << party << party << QList<int>{0, 1};
        QTest::newRow("Latin, turned 90, cropped") << 90 << crop << 1.0 << QString() << party << party
                                                   << QList<int>{0, 1};
        QTest::newRow("Latin over three words") << 180 << noCrop << 1.0 << QString() << QStringLiteral("A: Acme Ltd")
                                                << QStringLiteral("A: Acme Ltd") << QList<int>{0};
        // Chinese and Latin in one word.
        QTest::newRow("Chinese and Latin") << 270 << noCrop << 1.0 << QString() << QStringLiteral("本合同。Party")
                                           << QStringLiteral("本合同。Party") << QList<int>{0};
        // Full-width and half-width forms, blanks in the keyword.
        QTest::newRow("half-width brackets") << 90 << crop << 1.0 << QString() << QStringLiteral("甲方(盖章)") << seal
                                             << QList<int>{0, 1};
        QTest::newRow("full-width Latin") << 0 << noCrop << 1.0 << QString() << QStringLiteral("Ｐａｒｔｙ Ａ")
                                          << party << QList<int>{0, 1};
        QTest::newRow("blanks in the keyword")
            << 180 << noCrop << 1.0 << QStringLiteral("0.8 0 0 0.8 60 90") << QStringLiteral(" 甲 方\u3000（ 盖章）\t")
            << seal << QList<int>{0, 1};
    }

    void boxesAsShown()
    {
        QFETCH(int, rotate);
        QFETCH(QRectF, crop);
        QFETCH(double, userUnit);
        QFETCH(QString, matrix);
        QFETCH(QString, keyword);
        QFETCH(QString, shownText);
        QFETCH(QList<int>, pages);

        const QString path = Variant(rotate, crop, userUnit, matrix);
        QVERIFY(!path.isEmpty());
        const QString stext = m_dir.filePath(QStringLiteral("variant-%1.stext.xml").arg(m_variants));
        QString log;
        QVERIFY2(Run(QStandardPaths::findExecutable(QStringLiteral("mutool")),
                     {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("stext"), QStringLiteral("-o"), stext,
                      path},
                     &log),
                 qPrintable(log));
        const QList<ReaderPage> reader = ReadStructuredText(ReadAll(stext));
        QCOMPARE(reader.size(), 2);

        const KeywordSearchResult result = FindKeyword(ReadAll(path), keyword, {0, 1}, KeywordOccurrence::All, path);
        QVERIFY2(!result.failure, qPrintable(Why(result)));
        QList<int> found;
        for (const KeywordHit& hit : result.hits)
            found.append(hit.pageIndex);
        QCOMPARE(found, pages);

        for (const KeywordHit& hit : result.hits) {
            const QList<QRectF> expected = ReaderOccurrences(reader[hit.pageIndex], shownText);
            QCOMPARE(expected.size(), 1);
            const QRectF& theirs = expected.first();
            const QRectF& ours = hit.boxMm;
            const double apart = Distance(ours.center(), theirs.center());
            const QString what = QStringLiteral("page %1: ours %2, mutool's %3, centres %4 mm apart")
                                     .arg(hit.pageIndex + 1)
                                     .arg(Shown(ours), Shown(theirs))
                                     .arg(apart);
            QVERIFY2(apart <= 1.0, qPrintable(what));
            // Along the line: the longer side (the keywords are longer than tall).
            const double along = std::max(ours.width(), ours.height());
            const double theirsAlong = std::max(theirs.width(), theirs.height());
            QVERIFY2(std::abs(along - theirsAlong) <= 1.0, qPrintable(what));
        }
    }

    // First and Last pick among the occurrences of all the pages searched,
    // in page order; All gives each once; a page list out of order counts
    // in page order.
    void occurrences_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<KeywordOccurrence>("occurrence");
        QTest::addColumn<QList<int>>("found");

        const QString seal = QStringLiteral("甲方（盖章）：");
        QTest::newRow("all") << seal << QList<int>{0, 1} << KeywordOccurrence::All << QList<int>{0, 1};
        QTest::newRow("first") << seal << QList<int>{0, 1} << KeywordOccurrence::First << QList<int>{0};
        QTest::newRow("last") << seal << QList<int>{0, 1} << KeywordOccurrence::Last << QList<int>{1};
        QTest::newRow("first of page 2") << seal << QList<int>{1} << KeywordOccurrence::First << QList<int>{1};
        QTest::newRow("pages out of order") << seal << QList<int>{1, 0} << KeywordOccurrence::First << QList<int>{0};
        QTest::newRow("last, on page 1 only")
            << QStringLiteral("乙方（盖章）") << QList<int>{0, 1} << KeywordOccurrence::Last << QList<int>{0};
        // Both parties' lines hold （盖章）.
        QTest::newRow("twice on a page")
            << QStringLiteral("（盖章）：") << QList<int>{0, 1} << KeywordOccurrence::All << QList<int>{0, 0, 1};
        QTest::newRow("last of a page")
            << QStringLiteral("（盖章）：") << QList<int>{0} << KeywordOccurrence::Last << QList<int>{0};
    }

    void occurrences()
    {
        QFETCH(QString, keyword);
        QFETCH(QList<int>, pages);
        QFETCH(KeywordOccurrence, occurrence);
        QFETCH(QList<int>, found);

        const KeywordSearchResult result
            = FindKeyword(m_bytes, keyword, std::vector<int>(pages.begin(), pages.end()), occurrence);
        QVERIFY2(!result.failure, qPrintable(Why(result)));
        QList<int> hits;
        for (const KeywordHit& hit : result.hits)
            hits.append(hit.pageIndex);
        QCOMPARE(hits, found);
    }

    // Occurrences on one page come in reading order: 甲方's line above 乙方's.
    void readingOrder()
    {
        const KeywordSearchResult all = FindKeyword(m_bytes, QStringLiteral("（盖章）"), {0}, KeywordOccurrence::All);
        QVERIFY(!all.failure);
        QCOMPARE(all.hits.size(), std::size_t(2));
        QVERIFY(all.hits[0].boxMm.center().y() < all.hits[1].boxMm.center().y());
        const KeywordSearchResult last = FindKeyword(m_bytes, QStringLiteral("（盖章）"), {0}, KeywordOccurrence::Last);
        QVERIFY(!last.failure);
        QCOMPARE(last.hits.size(), std::size_t(1));
        QCOMPARE(last.hits[0].boxMm, all.hits[1].boxMm);
    }

    // Not found: the keyword and the pages searched are named; text on two
    // lines is not one keyword.
    void notFound_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QString>("message");

        QTest::newRow("absent") << QStringLiteral("丙方（盖章）") << QList<int>{0, 1}
                                << QStringLiteral("在第 1–2 页找不到关键字“丙方（盖章）”");
        QTest::newRow("on another page") << QStringLiteral("乙方（盖章）") << QList<int>{1}
                                         << QStringLiteral("在第 2 页找不到关键字“乙方（盖章）”");
        // The title's end and the next line's start.
        QTest::newRow("across two lines") << QStringLiteral("合同出租方") << QList<int>{0}
                                          << QStringLiteral("在第 1 页找不到关键字“合同出租方”");
        // Case counts.
        QTest::newRow("other case") << QStringLiteral("party a") << QList<int>{0, 1}
                                    << QStringLiteral("在第 1–2 页找不到关键字“party a”");
    }

    void notFound()
    {
        QFETCH(QString, keyword);
        QFETCH(QList<int>, pages);
        QFETCH(QString, message);

        const KeywordSearchResult result
            = FindKeyword(m_bytes, keyword, std::vector<int>(pages.begin(), pages.end()), KeywordOccurrence::All);
        QVERIFY(result.hits.empty());
        QVERIFY(result.failure);
        QCOMPARE(result.failure->error, StampError::KeywordNotFound);
        QCOMPARE(result.failure->input, keyword);
        QCOMPARE(StampFailureText(*result.failure), message);
    }

    // The words of page lists: runs as ranges.
    void pageListWords()
    {
        StampFailure failure(StampError::KeywordNotFound);
        failure.input = QStringLiteral("甲方");
        failure.pages = {1, 2, 3, 5, 7, 8};
        QCOMPARE(StampFailureText(failure), QStringLiteral("在第 1–3、5、7–8 页找不到关键字“甲方”"));
        // Control characters of the keyword are shown escaped.
        failure.input = QStringLiteral("甲\n方");
        failure.pages = {4};
        QCOMPARE(StampFailureText(failure), QStringLiteral("在第 4 页找不到关键字“甲\\x0a方”"));
    }

    // What is refused before or while the document is read.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<StampError>("error");

        const QString seal = QStringLiteral("甲方（盖章）");
        QTest::newRow("nothing but blanks") << m_bytes << QStringLiteral(" \u3000\t") << QList<int>{0}
                                            << StampError::EmptyKeyword;
        QTest::newRow("no pages") << m_bytes << seal << QList<int>{} << StampError::NoPagesChosen;
        QTest::newRow("page past the end") << m_bytes << seal << QList<int>{0, 2} << StampError::PageMissing;
        QTest::newRow("empty file") << QByteArray() << seal << QList<int>{0} << StampError::NotReadablePdf;
        QTest::newRow("not a PDF") << QByteArray("甲方（盖章） is not a PDF\n") << seal << QList<int>{0}
                                   << StampError::NotReadablePdf;
        QTest::newRow("a header and noise") << QByteArray("%PDF-1.7\n").append(QByteArray(4096, '\x9c')) << seal
                                            << QList<int>{0} << StampError::NotReadablePdf;
    }

    void refused()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(QString, keyword);
        QFETCH(QList<int>, pages);
        QFETCH(StampError, error);

        KeywordSearchResult result;
        const QByteArray printed = StderrDuring([&] {
            result = FindKeyword(pdf, keyword, std::vector<int>(pages.begin(), pages.end()), KeywordOccurrence::All,
                                 QStringLiteral("contract.pdf"));
        });
        QVERIFY(result.hits.empty());
        QVERIFY(result.failure);
        QCOMPARE(result.failure->error, error);
        QVERIFY2(printed.isEmpty(), printed.constData());
        if (error == StampError::NotReadablePdf)
            QCOMPARE(result.failure->path, QStringLiteral("contract.pdf"));
        if (error == StampError::PageMissing) {
            QCOMPARE(result.failure->page, 3);
            QCOMPARE(result.failure->pageCount, 2);
        }
    }

    // Damaged copies of the contract (A4 pages): a failure or boxes on the
    // page, never a crash, and nothing from the file on stderr.
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::newRow("cut in half") << m_bytes.left(m_bytes.size() / 2);
        QTest::newRow("cut before its trailer") << m_bytes.left(m_bytes.lastIndexOf("xref"));
        QByteArray streams = m_bytes;
        for (qsizetype at = streams.indexOf("stream\n"); at >= 0; at = streams.indexOf("stream\n", at + 400))
            if (at + 200 < streams.size())
                streams.replace(at + 100, 60, QByteArray(60, '\x01'));
        QTest::newRow("streams overwritten") << streams;
        QByteArray offsets = m_bytes;
        offsets.replace("0000", "9999");
        QTest::newRow("offsets wrong") << offsets;
    }

    void damaged()
    {
        QFETCH(QByteArray, pdf);
        KeywordSearchResult result;
        const QByteArray printed = StderrDuring(
            [&] { result = FindKeyword(pdf, QStringLiteral("甲方（盖章）"), {0, 1}, KeywordOccurrence::All); });
        QVERIFY2(printed.isEmpty(), printed.constData());
        QVERIFY(result.failure || !result.hits.empty());
        for (const KeywordHit& hit : result.hits)
            // On the page (a glyph of a damaged font may have no width).
            QVERIFY2(hit.boxMm.width() >= 0 && hit.boxMm.height() >= 0 && hit.boxMm.left() >= -1
                         && hit.boxMm.top() >= -1 && hit.boxMm.right() <= 211 && hit.boxMm.bottom() <= 298,
                     qPrintable(Shown(hit.boxMm)));
    }

    // An encrypted document is refused as stamping refuses it.
    void encrypted()
    {
        QPDF pdf;
        pdf.processMemoryFile("contract", m_bytes.constData(), std::size_t(m_bytes.size()));
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setR6EncryptionParameters("", "owner of the test", true, true, true, true, true, true,
                                         qpdf_r3p_full, true);
        writer.write();
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        const QByteArray bytes(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
        const KeywordSearchResult result
            = FindKeyword(bytes, QStringLiteral("甲方（盖章）"), {0}, KeywordOccurrence::All, QStringLiteral("locked.pdf"));
        QVERIFY(result.failure);
        QCOMPARE(result.failure->error, StampError::Encrypted);
        QCOMPARE(result.failure->path, QStringLiteral("locked.pdf"));
    }

    // Stamping by keyword: the seal's centre on each occurrence (moved by
    // the offset) where an outside reader shows the keyword, on a turned
    // page; the text stays; a keyword not found writes nothing.
    void stampsOnTheKeyword()
    {
        const QString source = Variant(90, QRectF(), 1.0, QString());
        QVERIFY(!source.isEmpty());
        StampRequest request;
        request.sourcePath = source;
        request.outputPath = m_dir.filePath(QStringLiteral("stamped-by-keyword.pdf"));
        // A one-page seal of 40 mm: a filled square.
        const QByteArray content = "0 0 1 rg 0 0 113.386 113.386 re f";
        QByteArray seal = "%PDF-1.4\n";
        QList<qsizetype> offsets;
        auto object = [&](const QByteArray& body) {
            offsets.append(seal.size());
            seal += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
        };
        object("<< /Type /Catalog /Pages 2 0 R >>");
        object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 113.386 113.386] /Contents 4 0 R >>");
        object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
        const qsizetype xref = seal.size();
        seal += "xref\n0 5\n0000000000 65535 f \n";
        for (const qsizetype at : offsets)
            seal += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
        seal += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        request.sealPdf = seal;
        request.sealSizeMm = QSizeF(40, 40);
        request.keyword = QStringLiteral("甲方（盖章）");
        request.keywordOffsetMm = QPointF(5, -3);
        const StampResult stamped = StampPdf(request);
        QVERIFY2(stamped.ok, qPrintable(stamped.failure ? StampFailureText(*stamped.failure) : QString()));

        const QString stext = m_dir.filePath(QStringLiteral("stamped-source.stext.xml"));
        QString log;
        QVERIFY2(Run(QStandardPaths::findExecutable(QStringLiteral("mutool")),
                     {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("stext"), QStringLiteral("-o"), stext,
                      source},
                     &log),
                 qPrintable(log));
        const QList<ReaderPage> reader = ReadStructuredText(ReadAll(stext));
        QCOMPARE(int(stamped.placed.size()), 2); // once on each page
        for (const PlacedSeal& placed : stamped.placed) {
            const QList<QRectF> keyword = ReaderOccurrences(reader[placed.page - 1], QStringLiteral("甲方（盖章）"));
            QCOMPARE(keyword.size(), 1);
            const QPointF expected = keyword.first().center() + QPointF(5, -3);
            QVERIFY2(Distance(placed.centreMm, expected) <= 1.0,
                     qPrintable(QStringLiteral("page %1: %2,%3 for %4,%5")
                                    .arg(placed.page)
                                    .arg(placed.centreMm.x())
                                    .arg(placed.centreMm.y())
                                    .arg(expected.x())
                                    .arg(expected.y())));
        }
        // The document's text is as it was; outside readers find nothing wrong.
        const QString before = m_dir.filePath(QStringLiteral("before.txt"));
        const QString after = m_dir.filePath(QStringLiteral("after.txt"));
        QVERIFY(Run(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {source, before}, &log));
        QVERIFY(Run(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {request.outputPath, after}, &log));
        QCOMPARE(ReadAll(after), ReadAll(before));
        QVERIFY2(Run(QStandardPaths::findExecutable(QStringLiteral("qpdf")), {QStringLiteral("--check"), request.outputPath},
                     &log),
                 qPrintable(log));

        // Not found: the failure names the keyword, and nothing is written.
        request.keyword = QStringLiteral("丙方（盖章）");
        request.outputPath = m_dir.filePath(QStringLiteral("not-found.pdf"));
        const StampResult missing = StampPdf(request);
        QVERIFY(!missing.ok && missing.failure);
        QCOMPARE(missing.failure->error, StampError::KeywordNotFound);
        QVERIFY(!QFile::exists(request.outputPath));
    }

    // The frame of the page as shown, in both directions: a rectangle of
    // user space and back, for every turn and a page unit of 2 points.
    void shownFrame_data()
    {
        QTest::addColumn<int>("rotate");
        QTest::addColumn<double>("userUnit");
        for (int rotate : {0, 90, 180, 270, -90})
            for (double unit : {1.0, 2.0})
                QTest::addRow("turned %d, unit %g", rotate, unit) << rotate << unit;
    }

    void shownFrame()
    {
        QFETCH(int, rotate);
        QFETCH(double, userUnit);
        PageGeometry page;
        page.box = QRectF(30, 250, 490, 540);
        page.rotate = rotate;
        page.userUnit = userUnit;
        const QRectF shown(40, 70, 25, 12);
        const QRectF user = ShownRectToUserSpace(page, shown);
        const QRectF back = UserRectToShownPage(page, user);
        QVERIFY2(std::abs(back.left() - shown.left()) < 1e-9 && std::abs(back.top() - shown.top()) < 1e-9
                     && std::abs(back.width() - shown.width()) < 1e-9
                     && std::abs(back.height() - shown.height()) < 1e-9,
                 qPrintable(Shown(back)));
    }
};

QTEST_GUILESS_MAIN(TestKeywordSearch)
#include "test_keyword_search.moc"
