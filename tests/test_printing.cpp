// The seal on paper and on PDF pages at its true size: printing through
// QPrinter into a PDF file, and the stamping window. Results are read back
// by rendering them (Qt PDF) and measuring the seal's ink in millimetres.

#include "PdfStamper.h"
#include "PdfFixtures.h"
#include "SealPrinting.h"
#include "StampPageView.h"
#include "StampPdfDialog.h"
#include "VectorExport.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPushButton>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <cmath>
#include <sys/mount.h>

using namespace vermilion;
using namespace vermilion::test;

namespace {

bool Near(double a, double b, double tolerance = 0.2)
{
    return Within(a, b, tolerance);
}

QString Describe(const QRectF& r)
{
    return QStringLiteral("centre (%1, %2), %3 x %4 mm").arg(r.center().x()).arg(r.center().y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Printed into a PDF file: 48 mm square, in the middle of the A4 paper
    // or where asked.
    void printedAtTrueSize_data()
    {
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("middle of the paper") << true << QPointF(105, 148.5);
        QTest::newRow("given place") << false << QPointF(40, 60);
    }

    void printedAtTrueSize()
    {
        QFETCH(bool, centred);
        QFETCH(QPointF, at);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString path = m_dir.filePath(QStringLiteral("printed-%1.pdf").arg(centred));
        printer.setOutputFileName(path);
        SealRenderer renderer;
        QVERIFY(PrintSeal(printer, renderer, BlueSquare(), SealExtension{}, PhysicalSize{48, 48},
                          centred ? std::nullopt : std::optional<QPointF>(at)));
        const QRectF ink = BlueInk(path, 0);
        QVERIFY2(Near(ink.center().x(), at.x()) && Near(ink.center().y(), at.y()), qPrintable(Describe(ink)));
        QVERIFY2(Near(ink.width(), 48) && Near(ink.height(), 48), qPrintable(Describe(ink)));
    }

    // The aged look reaches paper and stamped pages: a reader draws the worn
    // seal there, far closer to it than to the plain one.
    void agedSealPrintedAndStampedWorn()
    {
        SealTemplate record;
        FillDefaultTemplate(record);
        SealExtension aged;
        aged.agedLook = 1;
        aged.agedStrength = 100;
        aged.agedSeed = 12;
        SealRenderer renderer;
        const QImage worn = renderer.RenderSealImage(record, aged, 600, 600);
        const QImage plain = renderer.RenderSealImage(record, SealExtension{}, 600, 600);

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString printed = m_dir.filePath(QStringLiteral("printed-aged.pdf"));
        printer.setOutputFileName(printed);
        QVERIFY(PrintSeal(printer, renderer, record, aged, PhysicalSize{48, 48}, QPointF(104, 152)));

        const QString source = m_dir.filePath(QStringLiteral("to-stamp.pdf"));
        MakeDocument(source, 1);
        StampRequest request;
        request.sourcePath = source;
        request.outputPath = m_dir.filePath(QStringLiteral("stamped-aged.pdf"));
        request.sealPdf = SealPdfDocument(renderer, record, PhysicalSize{48, 48}, aged);
        request.sealSizeMm = QSizeF(48, 48);
        request.centreMm = QPointF(104, 152);
        request.pages = {0};
        QVERIFY(StampPdf(request).ok);

        for (const QString& path : {printed, request.outputPath}) {
            const QImage seal = PagePart(path, 0, QRectF(80, 128, 48, 48), 12.5);
            const double toWorn = DifferenceOnWhite(seal, worn);
            const double toPlain = DifferenceOnWhite(seal, plain);
            QVERIFY2(toWorn < toPlain / 2,
                     qPrintable(QStringLiteral("%1: worn %2, plain %3").arg(path).arg(toWorn).arg(toPlain)));
        }
    }

    void nothingToPrint()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(QStringLiteral("none.pdf")));
        SealRenderer renderer;
        QVERIFY(!PrintSeal(printer, renderer, BlankSeal(0, 300), SealExtension{}, PhysicalSize{48, 48}));
        QVERIFY(!PrintSeal(printer, renderer, BlueSquare(), SealExtension{}, PhysicalSize{0, 48}));
    }

    void stampingWindow()
    {
        const QString source = m_dir.filePath(QStringLiteral("contract.pdf"));
        MakeDocument(source, 2);
        QCOMPARE(StampPdfDialog::SuggestedOutput(source), m_dir.filePath(QStringLiteral("contract-盖章.pdf")));

        StampPdfDialog dialog(source, BlueSquare(), SealExtension{}, PhysicalSize{48, 48});
        QVERIFY(dialog.isLoaded());
        QStringList errors;
        dialog.setErrorReporter([&errors](const QString& message) { errors << message; });
        QString offered;
        dialog.setOutputChooser([&offered](const QString& suggested) {
            offered = suggested;
            return suggested;
        });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Typed position, then two presses of the arrow keys.
        dialog.xEdit()->setValue(60);
        dialog.yEdit()->setValue(200);
        QCOMPARE(dialog.pageView()->centreMm(), QPointF(60, 200));
        dialog.pageView()->setFocus();
        QTest::keyClick(dialog.pageView(), Qt::Key_Right);
        QTest::keyClick(dialog.pageView(), Qt::Key_Up);
        QCOMPARE(dialog.pageView()->centreMm(), QPointF(60.5, 199.5));
        QCOMPARE(dialog.xEdit()->value(), 60.5);

        // A drag moves the seal by as many millimetres as the pointer moved.
        const QPointF before = dialog.pageView()->centreMm();
        const QPoint grab = dialog.pageView()->sealRect().center().toPoint();
        const double ppm = dialog.pageView()->sealRect().width() / 48;
        QTest::mousePress(dialog.pageView(), Qt::LeftButton, {}, grab);
        QTest::mouseMove(dialog.pageView(), grab + QPoint(qRound(10 * ppm), qRound(-5 * ppm)));
        QTest::mouseRelease(dialog.pageView(), Qt::LeftButton, {}, grab + QPoint(qRound(10 * ppm), qRound(-5 * ppm)));
        QVERIFY(Near(dialog.pageView()->centreMm().x(), before.x() + 10, 0.3));
        QVERIFY(Near(dialog.pageView()->centreMm().y(), before.y() - 5, 0.3));
        dialog.xEdit()->setValue(60.5);
        dialog.yEdit()->setValue(199.5);

        dialog.modeSelector()->setCurrentIndex(StampPdfDialog::AllPages);
        const StampResult result = dialog.Save();
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(offered, StampPdfDialog::SuggestedOutput(source));
        for (int page = 0; page < 2; ++page) {
            const QRectF ink = BlueInk(offered, page);
            QVERIFY2(Near(ink.center().x(), 60.5) && Near(ink.center().y(), 199.5), qPrintable(Describe(ink)));
            QVERIFY2(Near(ink.width(), 48) && Near(ink.height(), 48), qPrintable(Describe(ink)));
        }

        // A bad page list is said, and nothing is written.
        dialog.modeSelector()->setCurrentIndex(StampPdfDialog::ChosenPages);
        dialog.pagesEdit()->setText(QStringLiteral("3"));
        QFile::remove(offered);
        QVERIFY(!dialog.Save().ok);
        QCOMPARE(errors.size(), 1);
        QVERIFY(!QFile::exists(offered));

        // The cross-page seal over both pages.
        dialog.modeSelector()->setCurrentIndex(StampPdfDialog::CrossPage);
        dialog.pagesEdit()->clear();
        QVERIFY(dialog.Save().ok);
        QPdfDocument document;
        QCOMPARE(document.load(offered), QPdfDocument::Error::None);
        const double pageWidth = document.pagePointSize(0).width() * 25.4 / 72;
        for (int page = 0; page < 2; ++page) {
            const QRectF ink = BlueInk(offered, page);
            QVERIFY2(Near(ink.right(), pageWidth) && Near(ink.width(), 24), qPrintable(Describe(ink)));
        }
    }

    void stampingWindowRefusesWhatItCannotShow()
    {
        const QString text = m_dir.filePath(QStringLiteral("notes.pdf"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a pdf");
        file.close();
        StampPdfDialog dialog(text, BlueSquare(), SealExtension{}, PhysicalSize{48, 48});
        QVERIFY(!dialog.isLoaded());
        QVERIFY(dialog.loadError().contains(QStringLiteral("打开失败")));
        QVERIFY(!dialog.saveButton()->isEnabled());
    }

    // Printing to a PDF file on a full disk: the file that was there stays
    // as it was and the failure is reported (needs a small tmpfs: root).
    void printToAFullDiskKeepsTheOldFile()
    {
        const QString folder = m_dir.filePath(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray native = QFile::encodeName(folder);
        if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a small tmpfs here (needs root)");
        const auto unmount = qScopeGuard([&native] { ::umount2(native.constData(), MNT_DETACH); });
        const QString path = folder + QStringLiteral("/seal.pdf");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write("old"), qint64(3));
            QVERIFY(old.flush());
            old.close();
            QFile filler(folder + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(path);
        SealRenderer renderer;
        QString error;
        QVERIFY(!PrintSeal(printer, renderer, BlueSquare(), SealExtension{}, PhysicalSize{48, 48}, std::nullopt, &error));
        QVERIFY2(error.contains(QStringLiteral("保存失败")), qPrintable(error));
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QCOMPARE(printer.outputFileName(), path);
    }
};

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
