// The seal on paper and on PDF pages at its true size: printing through
// QPrinter into a PDF file, and the stamping window. Results are read back
// by rendering them (Qt PDF) and measuring the seal's ink in millimetres.

#include "PdfStamper.h"
#include "PdfFixtures.h"
#include "FieldText.h"
#include "SealPrinting.h"
#include "SlowPicture.h"
#include "StampPageView.h"
#include "StampPdfDialog.h"
#include "VectorExport.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <memory>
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

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include <sys/mount.h>
#include <unistd.h>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// Passes the tolerance on to Within; the default of 0.2 is in the same unit as the values
// compared, which for the ink rectangles below is millimetres.
bool Near(double a, double b, double tolerance = 0.2)
{
    return Within(a, b, tolerance);
}

// Waits on a working thread, at most a few seconds, until `flag` is set.
void WaitFor(const std::atomic<bool>& flag)
{
    // Polls every 10 ms for at most 500 rounds, so a worker held here gives up after about five
    // seconds even if no progress dialog ever appears and the flag is never set.
    for (int i = 0; i < 500 && !flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Presses 取消 of a progress dialog once one shows; the timer only runs
// while the window's thread handles events.
QTimer* CancelWhenShown(std::atomic<bool>& cancelled)
{
    // Made without a parent: the caller owns it, and the tests keep it in a unique_ptr so it is
    // deleted at the end or when it is replaced.
    auto* timer = new QTimer;
    // Every 20 ms the top-level widgets are searched again, because the progress dialog is created
    // only once the work has started.
    timer->setInterval(20);
    // The timer itself is the context object, so the connection ends when the timer is deleted and
    // the lambda cannot outlive the flag it writes.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &cancelled] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (progress && progress->isVisible()) {
                // Clicks the first QPushButton found inside the dialog. The tests treat it as the
                // dialog's 取消.
                if (auto* button = progress->findChild<QPushButton*>())
                    button->click();
                // Set after the click so that a worker hook blocked in WaitFor is released only
                // once cancellation has been requested.
                cancelled = true;
                // Stops after the first visible dialog, so each timer cancels exactly one
                // operation.
                timer->stop();
                return;
            }
        }
    });
    timer->start();
    return timer;
}

QString Describe(const QRectF& r)
{
    // Formats a rectangle measured in millimetres for QVERIFY2 messages, so that a failure shows
    // where the ink landed and how big it was.
    return QStringLiteral("centre (%1, %2), %3 x %4 mm").arg(r.center().x()).arg(r.center().y()).arg(r.width()).arg(r.height());
}

} // namespace

// m_dir is a single temporary folder shared by every test function, and it is removed when the
// test object is destroyed. Each test therefore writes files under names of its own.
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
        // 105 × 148.5 mm is half of A4's 210 × 297 mm, which is where a centred seal is expected.
        QTest::newRow("middle of the paper") << true << QPointF(105, 148.5);
        // An explicit place well away from the middle, so that a centring bug cannot pass this
        // row.
        QTest::newRow("given place") << false << QPointF(40, 60);
    }

    void printedAtTrueSize()
    {
        QFETCH(bool, centred);
        QFETCH(QPointF, at);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The bool goes into the name so the two rows write distinct files.
        const QString path = m_dir.filePath(QStringLiteral("printed-%1.pdf").arg(centred));
        printer.setOutputFileName(path);
        SealRenderer renderer;
        // Centred rows pass std::nullopt instead of a position; PrintSeal returns whether anything
        // was written.
        QVERIFY(PrintSeal(printer, renderer, BlueSquare(), SealExtension{}, PhysicalSize{48, 48},
                          centred ? std::nullopt : std::optional<QPointF>(at)));
        // Reads back page 0 of the written PDF and measures the blue ink, in millimetres on the
        // page.
        const QRectF ink = BlueInk(path, 0);
        QVERIFY2(Near(ink.center().x(), at.x()) && Near(ink.center().y(), at.y()), qPrintable(Describe(ink)));
        // Both sides must come out at 48 mm within 0.2 mm; this is what true size means on paper.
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
        // Reference images of the worn and the plain seal, 600 pixels square, to compare against
        // what a PDF reader draws.
        const QImage worn = renderer.RenderSealImage(record, aged, 600, 600);
        const QImage plain = renderer.RenderSealImage(record, SealExtension{}, 600, 600);

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString printed = m_dir.filePath(QStringLiteral("printed-aged.pdf"));
        printer.setOutputFileName(printed);
        // Printed at (104, 152), the same centre used for the stamp, so one crop below serves both
        // files.
        QVERIFY(PrintSeal(printer, renderer, record, aged, PhysicalSize{48, 48}, QPointF(104, 152)));

        const QString source = m_dir.filePath(QStringLiteral("to-stamp.pdf"));
        MakeDocument(source, 1);
        StampRequest request;
        request.sourcePath = source;
        request.outputPath = m_dir.filePath(QStringLiteral("stamped-aged.pdf"));
        // The seal is turned into its own PDF, with the aged look included, before it is stamped
        // onto the page.
        request.sealPdf = SealPdfDocument(renderer, record, PhysicalSize{48, 48}, aged);
        request.sealSizeMm = QSizeF(48, 48);
        request.centreMm = QPointF(104, 152);
        request.pages = {0};
        QVERIFY(StampPdf(request).ok);

        for (const QString& path : {printed, request.outputPath}) {
            // The crop starts at 104 − 24 and 152 − 24, the top left of a 48 mm seal centred as
            // above. At 12.5 per millimetre, 48 mm gives 600, the size of the reference images.
            const QImage seal = PagePart(path, 0, QRectF(80, 128, 48, 48), 12.5);
            const double toWorn = DifferenceOnWhite(seal, worn);
            const double toPlain = DifferenceOnWhite(seal, plain);
            // The worn reference must be less than half as far off as the plain one, so the aged
            // look clearly survived rather than matching by chance.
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
        // A seal with nothing to draw makes PrintSeal return false rather than emit a page.
        QVERIFY(!PrintSeal(printer, renderer, BlankSeal(0, 300), SealExtension{}, PhysicalSize{48, 48}));
        // A zero physical width is refused in the same way, even for a seal that has ink.
        QVERIFY(!PrintSeal(printer, renderer, BlueSquare(), SealExtension{}, PhysicalSize{0, 48}));
    }

    void stampingWindow()
    {
        const QString source = m_dir.filePath(QStringLiteral("contract.pdf"));
        MakeDocument(source, 2);
        // The suggested name is the source's name with -盖章 before the extension, in the same
        // folder.
        QCOMPARE(StampPdfDialog::SuggestedOutput(source), m_dir.filePath(QStringLiteral("contract-盖章.pdf")));

        StampPdfDialog dialog(source, BlueSquare(), SealExtension{}, PhysicalSize{48, 48});
        QVERIFY(dialog.isLoaded());
        QStringList errors;
        QString offered;
        // Replacing the dialog's hooks keeps modal message boxes and file choosers from blocking
        // the test. It also records what was reported and what output name was offered.
        StampPdfDialogs dialogs;
        dialogs.showError = [&errors](const QString& message) { errors << message; };
        dialogs.chooseOutput = [&offered](const QString& suggested) {
            // Records the suggestion, and accepts it unchanged as the chosen output.
            offered = suggested;
            return suggested;
        };
        dialog.setDialogs(std::move(dialogs));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Typed position, then two presses of the arrow keys.
        dialog.xEdit()->setValue(60);
        dialog.yEdit()->setValue(200);
        // Values typed into the spin boxes move the seal in the page view straight away.
        QCOMPARE(dialog.pageView()->centreMm(), QPointF(60, 200));
        dialog.pageView()->setFocus();
        QTest::keyClick(dialog.pageView(), Qt::Key_Right);
        QTest::keyClick(dialog.pageView(), Qt::Key_Up);
        // Each arrow press moves the seal by 0.5 mm. Up lowers y, because page y grows downward:
        // (60, 200) becomes (60.5, 199.5).
        QCOMPARE(dialog.pageView()->centreMm(), QPointF(60.5, 199.5));
        QCOMPARE(dialog.xEdit()->value(), 60.5);

        // A drag moves the seal by as many millimetres as the pointer moved.
        const QPointF before = dialog.pageView()->centreMm();
        const QPoint grab = dialog.pageView()->sealRect().center().toPoint();
        // Pixels per millimetre, taken from the on-screen width of the 48 mm seal, so the drag
        // distance can be given in millimetres.
        const double ppm = dialog.pageView()->sealRect().width() / 48;
        QTest::mousePress(dialog.pageView(), Qt::LeftButton, {}, grab);
        QTest::mouseMove(dialog.pageView(), grab + QPoint(qRound(10 * ppm), qRound(-5 * ppm)));
        QTest::mouseRelease(dialog.pageView(), Qt::LeftButton, {}, grab + QPoint(qRound(10 * ppm), qRound(-5 * ppm)));
        // The tolerance is widened to 0.3 because the pointer travel was rounded to whole pixels.
        QVERIFY(Near(dialog.pageView()->centreMm().x(), before.x() + 10, 0.3));
        QVERIFY(Near(dialog.pageView()->centreMm().y(), before.y() - 5, 0.3));
        // Sets the position back to a known point, so the saved ink can be checked against exact
        // numbers.
        dialog.xEdit()->setValue(60.5);
        dialog.yEdit()->setValue(199.5);

        dialog.modeSelector()->setCurrentIndex(StampPdfDialog::AllPages);
        const StampSaveResult result = dialog.Save();
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(offered, StampPdfDialog::SuggestedOutput(source));
        for (int page = 0; page < 2; ++page) {
            const QRectF ink = BlueInk(offered, page);
            // With AllPages selected, each of the two pages carries a full 48 mm seal at the same
            // centre.
            QVERIFY2(Near(ink.center().x(), 60.5) && Near(ink.center().y(), 199.5), qPrintable(Describe(ink)));
            QVERIFY2(Near(ink.width(), 48) && Near(ink.height(), 48), qPrintable(Describe(ink)));
        }

        // A bad page list is said, and nothing is written.
        dialog.modeSelector()->setCurrentIndex(StampPdfDialog::ChosenPages);
        // Page 3 does not exist in a two-page document.
        dialog.pagesEdit()->setText(QStringLiteral("3"));
        // The earlier output is removed first, so the exists check below proves this save wrote
        // nothing rather than finding the old file.
        QFile::remove(offered);
        QVERIFY(!dialog.Save().ok);
        // Exactly one message goes through showError.
        QCOMPARE(errors.size(), 1);
        QVERIFY(!QFile::exists(offered));

        // The cross-page seal over both pages.
        dialog.modeSelector()->setCurrentIndex(StampPdfDialog::CrossPage);
        // Cleared so that the invalid list from the step above does not remain in the field.
        dialog.pagesEdit()->clear();
        QVERIFY(dialog.Save().ok);
        QPdfDocument document;
        QCOMPARE(document.load(offered), QPdfDocument::Error::None);
        // Page width converted from points to millimetres: 72 points make 25.4 mm.
        const double pageWidth = document.pagePointSize(0).width() * 25.4 / 72;
        for (int page = 0; page < 2; ++page) {
            const QRectF ink = BlueInk(offered, page);
            // The cross-page seal is split between the pages. Each page shows a 24 mm strip, half
            // of the 48 mm seal, running to the page's right edge.
            QVERIFY2(Near(ink.right(), pageWidth) && Near(ink.width(), 24), qPrintable(Describe(ink)));
        }
    }

    // The seal on the page is drawn off the window's thread, waiting for its
    // pictures as the stamp does: the window goes on while a picture is
    // being read, and then shows the seal with that picture.
    void stampingWindowShowsLatePicture()
    {
        const QString source = m_dir.filePath(QStringLiteral("late-picture.pdf"));
        MakeDocument(source, 1);
        const QString picture = m_dir.filePath(QStringLiteral("late-red.png"));
        // A 4 × 4 pure red picture, so any pixel drawn from it has a colour that is easy to check.
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        QVERIFY(red.save(picture));
        // Emptying the cache forces the dialog to read the file again, and that read is the one
        // SlowPicture can hold.
        PictureCache::instance().clear();
        test::SlowPicture slow(picture);
        SealTemplate record = BlueSquare();
        record.shapes[0] = Shape(ShapeImage, 100, 100);
        SetFieldText(record.shapes[0].imagePath, reinterpret_cast<const char16_t*>(picture.utf16()));

        StampPdfDialog dialog(source, record, SealExtension{}, PhysicalSize{48, 48});
        QVERIFY(dialog.isLoaded());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Waits until the picture read has started and is being held.
        QTRY_VERIFY(slow.reached());
        // Held: the window runs, the seal's place is known, its drawing waits.
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        // Five 10 ms ticks prove that the window's event loop keeps running while the picture read
        // is blocked.
        QTRY_VERIFY(ticks >= 5);
        QVERIFY(dialog.isDrawingPage());
        // Placement does not depend on the picture: the seal already has a rectangle while its
        // drawing is still pending.
        QVERIFY(dialog.pageView()->sealRect().width() > 0);

        slow.release();
        QTRY_VERIFY(!dialog.isDrawingPage());
        const QImage seal = dialog.pageView()->seal();
        QVERIFY(!seal.isNull());
        // The middle of the seal now shows the picture's red, which proves the late picture was
        // used and not skipped.
        QCOMPARE(seal.pixel(seal.width() / 2, seal.height() / 2), qRgb(255, 0, 0));
        // A pixel near the corner keeps the square's blue ink.
        QCOMPARE(seal.pixel(2, 2), qRgb(0, 0, 255));
    }

    // Opening and stamping run off the window's thread: while they are held
    // on their thread, the window's timers run and 取消 in their progress
    // dialog stops them. A cancelled opening says nothing; a cancelled
    // stamp writes nothing.
    void stampingWindowWorksOffTheWindowThread()
    {
        const QString source = m_dir.filePath(QStringLiteral("long.pdf"));
        MakeDocument(source, 6);
        std::atomic<bool> cancelled {false};
        // Closes the progress dialog as soon as it appears; the hook below keeps the worker busy
        // until then.
        std::unique_ptr<QTimer> canceller(CancelWhenShown(cancelled));
        // The hook runs on the worker thread and blocks until the canceller fires, so opening
        // cannot finish before 取消 is pressed.
        StampPdfDialog::setWorkerHook([&cancelled] { WaitFor(cancelled); });
        {
            // The constructor returns only after the cancelled opening has ended; the inner scope
            // destroys this dialog before the hook is removed.
            StampPdfDialog dialog(source, BlueSquare(), SealExtension{}, PhysicalSize{48, 48});
            QVERIFY(cancelled);
            QVERIFY(!dialog.isLoaded());
            // A cancelled opening reports no error, unlike a file that fails to load.
            QVERIFY(dialog.loadError().isEmpty());
        }
        // Removing the hook lets the second dialog load normally.
        StampPdfDialog::setWorkerHook({});
        StampPdfDialog dialog(source, BlueSquare(), SealExtension{}, PhysicalSize{48, 48});
        QVERIFY(dialog.isLoaded());
        const QString output = m_dir.filePath(QStringLiteral("long-stamped.pdf"));
        QStringList errors;
        StampPdfDialogs dialogs;
        dialogs.chooseOutput = [&output](const QString&) { return output; };
        dialogs.showError = [&errors](const QString& message) { errors << message; };
        dialog.setDialogs(std::move(dialogs));
        dialog.modeSelector()->setCurrentIndex(StampPdfDialog::AllPages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // The flag is reset and a fresh canceller created. Resetting the unique_ptr deletes the
        // first timer, which had already stopped.
        cancelled = false;
        canceller.reset(CancelWhenShown(cancelled));
        std::atomic<int> pagesDone {0};
        StampPdfDialog::setWorkerHook([&] {
            // Counts each pass through the hook; the tests treat one pass as one page of stamping.
            ++pagesDone;
            WaitFor(cancelled);
        });
        const StampSaveResult result = dialog.Save();
        StampPdfDialog::setWorkerHook({});
        QVERIFY(cancelled);
        QVERIFY(result.cancelled);
        QVERIFY(!result.ok);
        // Fewer than six passes for a six-page document means the stamp stopped part way through.
        QVERIFY(pagesDone < 6);
        QVERIFY(errors.isEmpty());
        // Cancellation leaves no partial output file behind, and nothing is shown as an error.
        QVERIFY(!QFile::exists(output));
    }

    // What is typed into a position field stays as typed, and Return takes
    // the value without pressing 保存.
    void positionFieldsTakeWhatIsTyped_data()
    {
        QTest::addColumn<bool>("x");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("Y 150.5") << false << QStringLiteral("150.5") << 150.5;
        QTest::newRow("Y 99") << false << QStringLiteral("99") << 99.0;
        QTest::newRow("X 20.5") << true << QStringLiteral("20.5") << 20.5;
    }

    void positionFieldsTakeWhatIsTyped()
    {
        QFETCH(bool, x);
        QFETCH(QString, typed);
        QFETCH(double, value);
        const QString source = m_dir.filePath(QStringLiteral("typed.pdf"));
        MakeDocument(source, 1);
        StampPdfDialog dialog(source, BlueSquare(), SealExtension{}, PhysicalSize{48, 48});
        QVERIFY(dialog.isLoaded());
        int chooserCalls = 0;
        StampPdfDialogs dialogs;
        // Counts calls to the file chooser and returns an empty name, so that a save started by
        // Return would be noticed without writing a file.
        dialogs.chooseOutput = [&chooserCalls](const QString&) {
            ++chooserCalls;
            return QString();
        };
        dialog.setDialogs(std::move(dialogs));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QDoubleSpinBox* box = x ? dialog.xEdit() : dialog.yEdit();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        // The spin box keeps the text as typed; for example "99" must not be reformatted as
        // "99.0".
        QCOMPARE(box->cleanText(), typed);
        QTest::keyClick(box, Qt::Key_Return);
        const QPointF centre = dialog.pageView()->centreMm();
        QCOMPARE(x ? centre.x() : centre.y(), value);
        // No chooser call and a visible dialog mean Return only committed the value; it did not
        // save or close.
        QCOMPARE(chooserCalls, 0);
        QVERIFY(dialog.isVisible());
    }

    // The preview lays the seal on like ink: black text under it stays
    // black, white paper takes the seal's colour.
    void previewLaysSealOnLikeInk()
    {
        StampPageView view;
        QImage page(200, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            // A black band from x = 90 to 109 running down the whole page stands in for printed
            // text.
            painter.fillRect(QRect(90, 0, 20, 200), Qt::black);
        }
        view.setPage(page, QSizeF(200, 200), 1);
        QImage seal(100, 100, QImage::Format_ARGB32_Premultiplied);
        seal.fill(QColor(255, 0, 0));
        // A 100-wide seal centred at 100 spans 50 to 150 on both axes, crossing the band.
        view.setSeal(seal, QSizeF(100, 100));
        view.setCentreMm(QPointF(100, 100));
        const QImage shown = view.grab().toImage();
        // This pixel is inside the seal and on the band, and it stays black: ink never lightens
        // what is under it.
        QCOMPARE(QColor(shown.pixel(100, 100)), QColor(Qt::black));
        // Inside the seal on white paper: the seal's red.
        QCOMPARE(QColor(shown.pixel(70, 100)), QColor(255, 0, 0));
        // On the band above the seal: black, untouched.
        QCOMPARE(QColor(shown.pixel(100, 20)), QColor(Qt::black));
        // Outside both the seal and the band: still white.
        QCOMPARE(QColor(shown.pixel(20, 20)), QColor(Qt::white));
    }

    // The window opens with the whole page, and so the seal, in view; at
    // any zoom the seal stays in view; Shift with the wheel scrolls sideways.
    void stampingWindowKeepsTheSealInView_data()
    {
        QTest::addColumn<QString>("zoom");
        QTest::newRow("100%") << QStringLiteral("100%");
        QTest::newRow("200%") << QStringLiteral("200%");
        QTest::newRow("400%") << QStringLiteral("400%");
    }

    void stampingWindowKeepsTheSealInView()
    {
        QFETCH(QString, zoom);
        const QString source = m_dir.filePath(QStringLiteral("view.pdf"));
        MakeDocument(source, 1);
        StampPdfDialog dialog(source, BlueSquare(), SealExtension{}, PhysicalSize{48, 48});
        dialog.resize(900, 700);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The dialog opens fitted to the whole page.
        QCOMPARE(dialog.zoomSelector()->currentIndex(), int(StampPdfDialog::FitPage));
        QWidget* viewport = dialog.scrollArea()->viewport();
        // The seal's rectangle mapped into viewport coordinates, so it can be tested against what
        // the scroll area actually shows.
        auto visible = [&] {
            const QRect seal = dialog.pageView()->sealRect().toAlignedRect();
            return QRect(dialog.pageView()->mapTo(viewport, seal.topLeft()), seal.size());
        };
        // Retried because fitting can be applied after the window is first exposed.
        QTRY_VERIFY2(viewport->rect().contains(QRect(dialog.pageView()->mapTo(viewport, QPoint(0, 0)),
                                                     dialog.pageView()->size())),
                     "the page is not fitted");
        QVERIFY(viewport->rect().contains(visible()));
        QTRY_VERIFY(!dialog.isDrawingPage());

        dialog.zoomSelector()->setCurrentIndex(dialog.zoomSelector()->findText(zoom));
        // At 100% the view is taken to be about 3.7 pixels per millimetre; the check scales that
        // by the chosen zoom, with 0.1 of slack. For 200% it requires more than 7.3.
        QVERIFY(dialog.PixelsPerMm() > 3.7 * zoom.chopped(1).toInt() / 100 - 0.1);
        QVERIFY2(viewport->rect().contains(visible().center()), qPrintable(Describe(visible())));

        QScrollBar* across = dialog.scrollArea()->horizontalScrollBar();
        QScrollBar* down = dialog.scrollArea()->verticalScrollBar();
        // Sideways scrolling is checked only when the page is wider than the viewport at this
        // zoom.
        if (across->maximum() > 0) {
            // Starts half way along, so there is room to scroll further right.
            across->setValue(across->maximum() / 2);
            const int before = across->value();
            const int vertical = down->value();
            const QPoint at = viewport->rect().center();
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::ShiftModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            // Shift with the wheel turns a vertical wheel movement of −120 into horizontal
            // scrolling to the right, and the vertical bar must stay where it was.
            QVERIFY2(across->value() > before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(across->value())));
            QCOMPARE(down->value(), vertical);
        }
    }

    // Saving over the source is refused at once, in one message, whether
    // the name is the source's or another link to it; another existing file
    // is replaced only when the user says so.
    void stampingOverTheSourceRefusedAtOnce()
    {
        const QString source = m_dir.filePath(QStringLiteral("original.pdf"));
        MakeDocument(source, 1);
        const QString link = m_dir.filePath(QStringLiteral("original-link.pdf"));
        QFile::remove(link);
        // A hard link gives a second name for the same file, so a check on the name alone would
        // let a save overwrite the source.
        QCOMPARE(::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()), 0);
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Keeps the source's bytes to prove below that refusing to save left it untouched.
        const QByteArray before = file.readAll();
        file.close();

        StampPdfDialog dialog(source, BlueSquare(), SealExtension{}, PhysicalSize{48, 48});
        QVERIFY(dialog.isLoaded());
        QStringList errors;
        QStringList asked;
        QString target;
        bool replace = false;
        StampPdfDialogs dialogs;
        dialogs.showError = [&errors](const QString& message) { errors << message; };
        dialogs.confirmReplace = [&](const QString& path) {
            asked << path;
            // The answer to "replace?" is controlled by the test; each question asked is recorded.
            return replace;
        };
        dialogs.chooseOutput = [&target](const QString&) { return target; };
        dialog.setDialogs(std::move(dialogs));
        for (const QString& name : {source, link}) {
            target = name;
            errors.clear();
            QVERIFY(!dialog.Save().ok);
            QCOMPARE(errors.size(), 1);
            // The refusal comes before any replace question, for the source name and for the link
            // alike.
            QVERIFY2(errors.first().contains(QStringLiteral("不能覆盖原文件")), qPrintable(errors.first()));
            QVERIFY(asked.isEmpty());
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();

        // Another file: asked first; kept when the answer is no.
        target = m_dir.filePath(QStringLiteral("other.pdf"));
        MakeDocument(target, 1);
        const qint64 otherSize = QFileInfo(target).size();
        // With the answer no, an existing file other than the source is kept at its original size,
        // and the save reports failure.
        QVERIFY(!dialog.Save().ok);
        QCOMPARE(asked, QStringList{target});
        QCOMPARE(QFileInfo(target).size(), otherSize);
        replace = true;
        QVERIFY(dialog.Save().ok);
        // With the answer yes, the file is replaced by the stamped document, which shows blue ink
        // on page 0.
        QVERIFY(BlueInk(target, 0).isValid());
    }

    void stampingWindowRefusesWhatItCannotShow()
    {
        const QString text = m_dir.filePath(QStringLiteral("notes.pdf"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Bytes that are not a PDF, written under a .pdf name.
        file.write("not a pdf");
        file.close();
        StampPdfDialog dialog(text, BlueSquare(), SealExtension{}, PhysicalSize{48, 48});
        QVERIFY(!dialog.isLoaded());
        QVERIFY(dialog.loadError().contains(QStringLiteral("打开失败")));
        // A document that failed to open leaves 保存 disabled.
        QVERIFY(!dialog.saveButton()->isEnabled());
    }

    // Printing to a PDF file on a full disk: the file that was there stays
    // as it was and the failure is reported (needs a small tmpfs: root).
    void printToAFullDiskKeepsTheOldFile()
    {
        const QString folder = m_dir.filePath(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray native = QFile::encodeName(folder);
        // Mounting a 64 KiB tmpfs needs root; elsewhere the test is skipped rather than failed.
        if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a small tmpfs here (needs root)");
        // Detaches the mount on every exit, including a QVERIFY that returns early. MNT_DETACH
        // lets it go even while files are still open.
        const auto unmount = qScopeGuard([&native] { ::umount2(native.constData(), MNT_DETACH); });
        const QString path = folder + QStringLiteral("/seal.pdf");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write("old"), qint64(3));
            // The old file is flushed before the filler takes the remaining space.
            QVERIFY(old.flush());
            old.close();
            QFile filler(folder + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // Writes 4 KiB blocks until a write or flush fails, which leaves the small disk full.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(path);
        SealRenderer renderer;
        QString error;
        // The error string is given, so PrintSeal can explain why the write failed.
        QVERIFY(!PrintSeal(printer, renderer, BlueSquare(), SealExtension{}, PhysicalSize{48, 48}, std::nullopt, &error));
        QVERIFY2(error.contains(QStringLiteral("保存失败")), qPrintable(error));
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The old file keeps its three bytes, so a failed write does not truncate or replace what
        // was there.
        QCOMPARE(old.readAll(), QByteArray("old"));
        // The printer still names the requested path afterwards.
        QCOMPARE(printer.outputFileName(), path);
    }
};

// Generates main, which creates the application object and runs the test slots. The moc include is
// needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
