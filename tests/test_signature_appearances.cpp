// The seals of signatures drawn apart from their pages: each page's
// visible signature widgets, and only those, drawn where a viewer shows
// them. Each fixture page marks the widget's rectangle in red in its own
// content; the overlay must put the widget's blue appearance exactly there
// (rendered with Qt PDF), whatever the page's turn and crop, the form's
// matrix, or where the field's type is written.

#include "SignatureAppearances.h"

#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>
#include <string>

using namespace vermilion;

namespace {

using Handle = QPDFObjectHandle;

// Wraps qpdf's Rectangle (lower-left x0,y0, upper-right x1,y1) in a four-number PDF array, the
// form that /Rect, /BBox, /MediaBox and /CropBox take.
Handle Rect(double x0, double y0, double x1, double y1)
{
    return Handle::newArray(Handle::Rectangle(x0, y0, x1, y1));
}

std::string Num(double v)
{
    // std::to_string writes six decimals, so 120 becomes "120.000000", a real number that PDF
    // content streams read as written.
    return std::to_string(v);
}

// A form XObject filling its box with one colour.
Handle FillForm(QPDF& pdf, double x0, double y0, double x1, double y1, const char* colour, Handle matrix = Handle())
{
    // The stream fills one rectangle: "r g b rg" sets the fill colour, then "x y width height re
    // f". For (0,0)-(60,30) the width and height are 60 and 30, so the fill covers exactly the
    // /BBox set below.
    Handle form = Handle::newStream(&pdf, std::string(colour) + " rg " + Num(x0) + " " + Num(y0) + " " + Num(x1 - x0) + " "
                                              + Num(y1 - y0) + " re f\n");
    Handle dict = form.getDict();
    dict.replaceKey("/Type", Handle::newName("/XObject"));
    dict.replaceKey("/Subtype", Handle::newName("/Form"));
    dict.replaceKey("/BBox", Rect(x0, y0, x1, y1));
    // An absent handle and a PDF null both mean no /Matrix, which leaves the identity.
    if (matrix.isInitialized() && !matrix.isNull())
        dict.replaceKey("/Matrix", matrix);
    return form;
}

// One row of the overlay test's data, as MakeFixture reads it; kind picks which variant of widget,
// appearance and field type gets written.
struct Fixture {
    QString kind;      // how the widget is written
    int rotate = 0;    // the page's /Rotate
    bool cropped = false;
    int pages = 1;     // the widget is on the last page
};

// A document whose last page carries one widget over (100,500)-(220,560)
// in user space, marked in red in the page's content.
QByteArray MakeFixture(const Fixture& f)
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper pages(pdf);
    Handle annotation;
    // Every page gets the same boxes, so a widget on the last of two pages sits on a page just
    // like the first. Only the last page gets red content and the widget.
    for (int i = 0; i < f.pages; ++i) {
        Handle page = Handle::newDictionary();
        page.replaceKey("/Type", Handle::newName("/Page"));
        page.replaceKey("/MediaBox", Rect(0, 0, 595, 842));
        // The crop box (50,300)-(400,800) still holds the widget's rectangle, so the red mark and
        // the seal both stay visible on a cropped page.
        if (f.cropped)
            page.replaceKey("/CropBox", Rect(50, 300, 400, 800));
        if (f.rotate != 0)
            page.replaceKey("/Rotate", Handle::newInteger(f.rotate));
        page.replaceKey("/Resources", Handle::newDictionary());
        const bool last = i == f.pages - 1;
        // The red fill starts at (100,500) and is 120 by 60, so it covers the same
        // (100,500)-(220,560) as the widget's /Rect; the overlay test compares these two marks.
        page.replaceKey("/Contents", Handle::newStream(&pdf, last ? "1 0 0 rg 100 500 120 60 re f\n" : ""));
        page = pdf.makeIndirectObject(page);
        pages.addPage(QPDFPageObjectHelper(page), false);
        if (!last)
            continue;
        annotation = Handle::newDictionary();
        annotation.replaceKey("/Type", Handle::newName("/Annot"));
        annotation.replaceKey("/Subtype", Handle::newName("/Widget"));
        annotation.replaceKey("/Rect", Rect(100, 500, 220, 560));
        // In the PDF standard, annotation flag 2 is Hidden and 4 is Print; only the "hidden" row
        // gets 2.
        annotation.replaceKey("/F", Handle::newInteger(f.kind == "hidden" ? 2 : 4));
        annotation.replaceKey("/P", page);
        Handle appearance = Handle::newDictionary();
        // Two states under /N, green for /Off and blue for /On. /AS picks /On, so only a reader
        // that honours the state draws blue.
        if (f.kind == "appearance state") {
            Handle states = Handle::newDictionary();
            states.replaceKey("/Off", FillForm(pdf, 0, 0, 120, 60, "0 1 0"));
            states.replaceKey("/On", FillForm(pdf, 0, 0, 120, 60, "0 0 1"));
            appearance.replaceKey("/N", states);
            annotation.replaceKey("/AS", Handle::newName("/On"));
        } else if (f.kind == "form with a matrix") {
            // A box 60 wide, 120 high, turned a quarter: 120 by 60 on the page.
            appearance.replaceKey("/N", FillForm(pdf, 10, 20, 70, 140, "0 0 1",
                                                 Handle::parse("[0 1 -1 0 0 0]")));
        } else {
            // Drawn at half the size of its rectangle: scaled up to fill it.
            appearance.replaceKey("/N", FillForm(pdf, 0, 0, 60, 30, "0 0 1"));
        }
        // Without /AP there is nothing to draw, and that row expects no seal.
        if (f.kind != "no appearance")
            annotation.replaceKey("/AP", appearance);
        annotation.replaceKey("/T", Handle::newUnicodeString("Signature1"));
        // With a parent, the widget has no /FT of its own, so its type must be found through
        // /Parent. Every other kind writes /FT on the widget, and only the text field row writes
        // /Tx.
        if (f.kind == "type from the parent") {
            Handle parent = Handle::newDictionary();
            parent.replaceKey("/FT", Handle::newName("/Sig"));
            parent.replaceKey("/T", Handle::newUnicodeString("Parent"));
            parent = pdf.makeIndirectObject(parent);
            annotation.replaceKey("/Parent", parent);
        } else {
            annotation.replaceKey("/FT", Handle::newName(f.kind == "text field" ? "/Tx" : "/Sig"));
        }
        // The widget is made indirect only after all its keys are set; the page's /Annots and the
        // form's /Fields then refer to this one object.
        annotation = pdf.makeIndirectObject(annotation);
        Handle annots = Handle::newArray();
        annots.appendItem(annotation);
        page.replaceKey("/Annots", annots);
    }
    Handle fields = Handle::newArray();
    Handle field = annotation;
    // For the parent variant, the entry in /Fields is the parent, with the widget as its only kid;
    // otherwise the widget is both field and widget.
    if (annotation.getKey("/Parent").isDictionary()) {
        field = annotation.getKey("/Parent");
        Handle kids = Handle::newArray();
        kids.appendItem(annotation);
        field.replaceKey("/Kids", kids);
    }
    fields.appendItem(field);
    Handle form = Handle::newDictionary();
    form.replaceKey("/Fields", fields);
    pdf.getRoot().replaceKey("/AcroForm", form);
    // The document is written to memory and copied into a QByteArray; the overlay test saves it
    // under the row's name.
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// The bounds, in pixels, of the pixels of one colour on a rendered page.
QRect Bounds(const QImage& image, bool (*is)(QRgb))
{
    // Starts from an empty box: left and top at the far edges, right and bottom at -1, so the
    // first matching pixel sets all four.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!is(line[x]))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // No matching pixel leaves right at -1 and gives a null QRect, which the test reads as nothing
    // drawn. A QRect built from two points includes both corners.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool IsRed(QRgb p)
{
    // Strict thresholds keep only strongly red pixels, so anti-aliased edges blended with white or
    // transparency are left out.
    return qAlpha(p) > 128 && qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

bool IsBlue(QRgb p)
{
    return qAlpha(p) > 128 && qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
}

bool IsOpaque(QRgb p)
{
    // Any pixel that is not fully transparent counts, so these bounds cover everything the overlay
    // draws.
    return qAlpha(p) > 0;
}

QImage Render(QPdfDocument& document, int page)
{
    const QSizeF points = document.pagePointSize(page);
    // Renders at two pixels per point, so the test's 2-pixel tolerance per edge is one point.
    return document.render(page, QSize(qRound(points.width() * 2), qRound(points.height() * 2)));
}

} // namespace

class TestSignatureAppearances : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Each row of the overlay test writes its fixture into this directory.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void overlay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<bool>("cropped");
        QTest::addColumn<int>("pages");
        // drawn tells whether a seal is expected; the hidden, text field and no-appearance rows
        // expect none.
        QTest::addColumn<bool>("drawn");
        QTest::newRow("field and widget in one") << "signature" << 0 << false << 1 << true;
        QTest::newRow("on the second page") << "signature" << 0 << false << 2 << true;
        QTest::newRow("type from the parent") << "type from the parent" << 0 << false << 1 << true;
        QTest::newRow("page turned 90") << "signature" << 90 << false << 1 << true;
        QTest::newRow("page turned 270 and cropped") << "signature" << 270 << true << 1 << true;
        QTest::newRow("page turned 180") << "signature" << 180 << false << 1 << true;
        QTest::newRow("form with a matrix") << "form with a matrix" << 0 << false << 1 << true;
        // The state variant also turns its page 90 degrees, so both are tested at once.
        QTest::newRow("appearance state") << "appearance state" << 90 << false << 1 << true;
        QTest::newRow("hidden") << "hidden" << 0 << false << 1 << false;
        QTest::newRow("text field") << "text field" << 0 << false << 1 << false;
        QTest::newRow("no appearance") << "no appearance" << 0 << false << 1 << false;
    }
    void overlay()
    {
        QFETCH(QString, kind);
        QFETCH(int, rotate);
        QFETCH(bool, cropped);
        QFETCH(int, pages);
        QFETCH(bool, drawn);
        // The file is named after the row's tag, so each row reads only its own fixture.
        const QString path = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(MakeFixture({kind, rotate, cropped, pages}));
        file.close();

        const SignatureAppearances seals = ReadSignatureAppearances(path);
        // With nothing to draw, both the page list and the overlay's bytes must be empty.
        if (!drawn) {
            QVERIFY(seals.pages.isEmpty());
            QVERIFY(seals.pdf.isEmpty());
            return;
        }
        // Only the widget's page is listed, and it becomes overlay page 0. With two pages, the
        // first page has no overlay page, so overlayPage gives a negative number for it.
        QCOMPARE(seals.pages, QList<int>{pages - 1});
        QCOMPARE(seals.overlayPage(pages - 1), 0);
        QCOMPARE(seals.overlayPage(0) < 0, pages > 1);

        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QPdfDocument overlay;
        QBuffer buffer;
        buffer.setData(seals.pdf);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // The overlay is read from memory, never from a file, and its status is checked after
        // loading.
        overlay.load(&buffer);
        QCOMPARE(overlay.status(), QPdfDocument::Status::Ready);
        QCOMPARE(overlay.pageCount(), 1);
        // Laid over the page as drawn: the same size, turned the same way.
        QCOMPARE(overlay.pagePointSize(0), document.pagePointSize(pages - 1));
        const QImage page = Render(document, pages - 1);
        const QImage seal = Render(overlay, 0);
        // The red mark is found on the original page and the blue seal on the overlay alone. Both
        // are rendered at the same scale, so their pixel bounds can be compared.
        const QRect red = Bounds(page, IsRed);
        const QRect blue = Bounds(seal, IsBlue);
        QVERIFY(!red.isEmpty());
        QVERIFY2(!blue.isEmpty(), "no seal drawn");
        // Each of the four edges may differ by at most 2 pixels. On failure the message prints
        // both rectangles as position and size.
        for (int edge = 0; edge < 4; ++edge) {
            const int a[] = {red.left(), red.top(), red.right(), red.bottom()};
            const int b[] = {blue.left(), blue.top(), blue.right(), blue.bottom()};
            QVERIFY2(std::abs(a[edge] - b[edge]) <= 2,
                     qPrintable(QStringLiteral("red %1,%2 %3x%4, blue %5,%6 %7x%8")
                                    .arg(red.x()).arg(red.y()).arg(red.width()).arg(red.height())
                                    .arg(blue.x()).arg(blue.y()).arg(blue.width()).arg(blue.height())));
        }
        // Nothing but the seal: the rest of the page stays clear.
        QVERIFY(blue.adjusted(-2, -2, 2, 2).contains(Bounds(seal, IsOpaque)));
    }

    // Files that are not PDFs, or PDFs without signature widgets: nothing.
    void nothingToDraw()
    {
        const QString text = m_dir.filePath(QStringLiteral("text.pdf"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a PDF at all");
        file.close();
        // A file holding bytes that are not a PDF yields no pages rather than an error.
        QVERIFY(ReadSignatureAppearances(text).pages.isEmpty());
        // A path that does not exist also yields no pages.
        QVERIFY(ReadSignatureAppearances(m_dir.filePath(QStringLiteral("missing.pdf"))).pages.isEmpty());
    }
};

// QTEST_MAIN is used here instead of the GUI-less form that the findings test uses, giving this
// test a GUI application for Qt PDF rendering.
QTEST_MAIN(TestSignatureAppearances)
#include "test_signature_appearances.moc"
