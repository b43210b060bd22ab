// Start-up, settings across restarts, the Shift reset, the about box and
// the interface font.

#include "AboutDlg.h"
#include "CommandIds.h"
#include "MainFrame.h"
#include "HomePage.h"
#include "SealDefaults.h"
#include "SealFontLoader.h"
#include "VermilionApp.h"
#include "VermilionView.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace vermilion;

namespace {

// Returns a new QSettings on the heap under the names the application uses, so callers hold it in
// a unique_ptr. Because initTestCase points user-scope native settings at the temporary directory
// first, every instance here reads and writes that directory.
QSettings* NewSettings()
{
    return new QSettings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
}

// Builds the application's hooks for a test. Start-up sees exactly the modifiers in `held`, so
// Seams(Qt::ShiftModifier) acts as Shift held at launch. Each opened URL is appended to `opened`
// when a list is given. The about box hook does nothing, so ID_APP_ABOUT returns at once.
CAppSeams Seams(Qt::KeyboardModifiers held = Qt::NoModifier, QList<QUrl>* opened = nullptr)
{
    CAppSeams seams;
    seams.keyboardModifiers = [held] { return held; };
    seams.openUrl = [opened](const QUrl& url) {
        if (opened)
            opened->append(url);
        // Opening always reports success, so no command takes a failure path because no browser
        // ran.
        return true;
    };
    seams.runAboutBox = [](CAboutDlg&) {};
    return seams;
}

} // namespace

// Each slot builds its own CVermilionApp. One instance can pass state to a later one only through
// the settings file, and init() empties that file before every test function and data row.
class TestApp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void startShowsDefaultSealAfterQueuedRefresh();
    void firstPlacementCentresOnWorkArea_data();
    void firstPlacementCentresOnWorkArea();
    void scrollBarHandlesStandOut();
    void settingsSurviveRestart();
    void shiftAtStartForgetsSettings_data();
    void shiftAtStartForgetsSettings();
    void rendersRunAwayFromTheWindow();
    void hostileSettingsAreClamped_data();
    void hostileSettingsAreClamped();
    void aboutBox();
    void interfaceFontFallsBackToSealFont();
    void qtDialogsSpeakChinese();

private:
    // Holds the settings of the whole run and lives as long as the test object, so it outlasts
    // every app instance created in the slots.
    QTemporaryDir m_settingsDir;
};

void TestApp::initTestCase()
{
    // Test mode sends QStandardPaths' writable locations to test folders, so the run does not
    // touch the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_settingsDir.isValid());
    // This must come before any QSettings is built, or earlier instances would still use the
    // default location.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    // The tests open and close frames many times, and this setting stops closing the last one from
    // making the application quit mid-run.
    QApplication::setQuitOnLastWindowClosed(false);
    // The two checks pin the names ConfigureApplication sets, which QSettings uses to locate the
    // stored keys.
    CVermilionApp::ConfigureApplication();
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Riverpan"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Vermilion"));
}

void TestApp::init()
{
    std::unique_ptr<QSettings> settings(NewSettings());
    // Clears every key, so each test starts as a first run: default zoom, background and
    // placement.
    settings->clear();
}

void TestApp::startShowsDefaultSealAfterQueuedRefresh()
{
    CVermilionApp app(Seams());
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.mainFrame();
    QVERIFY(frame->isVisible());
    SealTemplate defaults;
    FillDefaultTemplate(defaults);
    // memcmp compares every byte of the record, so the frame's default must be filled exactly as
    // FillDefaultTemplate fills it.
    QVERIFY(std::memcmp(&frame->defaultRecord(), &defaults, sizeof defaults) == 0);
    SealTemplate design;
    frame->GetSealTemplate(design);
    QVERIFY(std::memcmp(&design, &defaults, sizeof defaults) == 0);

    // The first render is queued, not run during start-up.
    QVERIFY(!frame->renderer().hasSealBitmap());
    // QTRY_VERIFY keeps running the event loop until its timeout, which gives the queued render
    // its chance to run.
    QTRY_VERIFY(frame->renderer().hasSealBitmap());
    // 300 is the default seal's width. At zoom 1.0 the view shows it at that same width.
    QCOMPARE(frame->renderer().sealWidth(), 300);
    QCOMPARE(frame->view()->zoomFactor(), 1.0f);
    QCOMPARE(frame->view()->displayWidth(), 300);

    // Exit from 文件 > 退出, then the application's exit.
    QVERIFY(frame->RunCommand(ID_APP_EXIT));
    QVERIFY(!frame->isVisible());
    // ExitInstance hands back the code it is given (7 in, 7 out) and drops the main frame.
    QCOMPARE(app.ExitInstance(7), 7);
    QVERIFY(!app.mainFrame());
}

// The whole window, frame included, is the default rectangle: without a
// window manager the frame is nothing; with one (twm, when installed) the
// inside is smaller by the frame.
void TestApp::firstPlacementCentresOnWorkArea_data()
{
    QTest::addColumn<bool>("framed");
    QTest::newRow("no window manager") << false;
    QTest::newRow("window manager") << true;
}

void TestApp::firstPlacementCentresOnWorkArea()
{
    QFETCH(bool, framed);
    QProcess manager;
    QTemporaryDir dir;
    if (framed) {
        const QString twm = QStandardPaths::findExecutable(QStringLiteral("twm"));
        // The framed row needs both twm and the xcb platform. Without them it skips rather than
        // fails.
        if (twm.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs twm on an X server");
        // Windows go where the program puts them, without asking the user.
        QFile rc(dir.filePath(QStringLiteral("twmrc")));
        QVERIFY(rc.open(QIODevice::WriteOnly));
        // The rc file makes twm honour the position the program asks for, so the placement under
        // test is not overridden.
        rc.write("UsePPosition \"on\"\nRandomPlacement\nNoTitleFocus\n");
        rc.close();
        manager.start(twm, {QStringLiteral("-f"), rc.fileName()});
        QVERIFY(manager.waitForStarted());
        // Gives twm time to start managing windows before the frame maps.
        QTest::qWait(500);
        // twm stops at once where the X server has none of its fonts.
        if (manager.state() != QProcess::Running)
            QSKIP(qPrintable(QStringLiteral("twm did not keep running: ")
                             + QString::fromLocal8Bit(manager.readAllStandardError()).trimmed()));
    }
    {
        CVermilionApp app(Seams());
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.mainFrame();
        // The expected rectangle comes from the frame's own screen, so the test holds on any
        // screen size.
        const QRect expected = DefaultWindowRect(frame->screen()->availableGeometry());
        // frameGeometry includes the decoration, so the outer rectangle must match in both rows.
        QTRY_COMPARE(frame->frameGeometry().size(), expected.size());
        QTRY_COMPARE(frame->frameGeometry().topLeft(), expected.topLeft());
        // Under twm the client area is smaller than the frame by the decoration, which shows that
        // a frame really surrounds it.
        if (framed)
            QVERIFY(frame->geometry().size() != expected.size());
    }
    if (framed) {
        // Stops twm so it cannot change placement in later tests.
        manager.terminate();
        manager.waitForFinished(3000);
    }
}

// At 400% the preview has both scroll bars. Seen on the X server, each
// handle is plainly darker than its groove and sits where the bar's value
// says: at the start for 0, at the end for the maximum. (A handle lighter
// than the groove reads as the empty part of the track, and the bars seem
// to work backwards.)
void TestApp::scrollBarHandlesStandOut()
{
    CVermilionApp app(Seams());
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.mainFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QTRY_VERIFY(frame->renderer().hasSealBitmap());
    // setCurrentIndex does not emit activated, so the test emits it itself to run the frame's zoom
    // handler for index 3.
    frame->zoomSelector()->setCurrentIndex(3);
    emit frame->zoomSelector()->activated(3);
    CVermilionView* view = frame->view();
    QTRY_VERIFY(view->horizontalScrollBar()->isVisible() && view->verticalScrollBar()->isVisible());
    // A render still running would lay the view out again under the test.
    QTRY_VERIFY(!frame->isRendering());

    // Mean gray level over `area`. The max with 1 keeps an empty area from dividing by zero.
    auto lightness = [](const QImage& image, const QRect& area) {
        qint64 sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                sum += qGray(image.pixel(x, y));
        return double(sum) / std::max<qint64>(1, qint64(area.width()) * area.height());
    };
    for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
        const bool vertical = bar->orientation() == Qt::Vertical;
        for (bool atEnd : {false, true}) {
            bar->setValue(atEnd ? bar->maximum() : 0);
            // Lets the bar repaint at its new value before its geometry is measured.
            QCoreApplication::processEvents();
            // The option is filled field by field, as the bar would fill it, so the style reports
            // the same handle and groove rectangles it paints.
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = bar->sliderPosition();
            option.sliderValue = bar->value();
            option.singleStep = bar->singleStep();
            option.pageStep = bar->pageStep();
            option.subControls = QStyle::SC_All;
            if (!vertical)
                option.state |= QStyle::State_Horizontal;
            QStyle* style = bar->style();
            const QRect slider = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
            const QRect groove = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
            QVERIFY(groove.contains(slider));
            // Where the handle is, from the bar's value.
            if (vertical)
                QVERIFY(atEnd ? slider.bottom() >= groove.bottom() - 1 : slider.top() <= groove.top() + 1);
            else
                QVERIFY(atEnd ? slider.right() >= groove.right() - 1 : slider.left() <= groove.left() + 1);

            // The bar's origin in frame coordinates, which grabWindow needs to cut out just the
            // bar.
            const QPoint at = bar->mapTo(frame, QPoint(0, 0));
            // The middle of the handle against the free part of the groove.
            const QRect handle(slider.left() + 3, slider.top() + 3, slider.width() - 6, slider.height() - 6);
            QRect free = groove;
            if (vertical)
                free = atEnd ? QRect(groove.left(), groove.top(), groove.width(), slider.top() - groove.top())
                             : QRect(groove.left(), slider.bottom() + 1, groove.width(), groove.bottom() - slider.bottom());
            else
                free = atEnd ? QRect(groove.left(), groove.top(), slider.left() - groove.left(), groove.height())
                             : QRect(slider.right() + 1, groove.top(), groove.right() - slider.right(), groove.height());
            free.adjust(3, 3, -3, -3);
            QVERIFY(!handle.isEmpty() && !free.isEmpty());
            // Grabbed again until the X server shows the bar as it now is.
            double handleLightness = 0;
            double freeLightness = 0;
            const auto standsOut = [&] {
                const QImage shot
                    = frame->screen()->grabWindow(frame->winId(), at.x(), at.y(), bar->width(), bar->height()).toImage();
                // A grab clipped by the screen or taken mid-resize returns another size, and
                // standsOut then returns false so QTRY retries.
                if (shot.size() != bar->size())
                    return false;
                handleLightness = lightness(shot, handle);
                freeLightness = lightness(shot, free);
                // The handle must be more than 24 gray levels darker. For example, a handle at 120
                // and a free groove at 150 passes (144 < 150), but a handle at 130 fails (154 is
                // not below 150).
                return handleLightness + 24 < freeLightness;
            };
            QTRY_VERIFY2(standsOut(), qPrintable(QStringLiteral("%1 bar at %2: handle %3, groove %4")
                                                      .arg(vertical ? "vertical" : "horizontal")
                                                      .arg(bar->value())
                                                      .arg(handleLightness)
                                                      .arg(freeLightness)));
        }
    }
}

void TestApp::settingsSurviveRestart()
{
    QRect placed;
    {
        CVermilionApp app(Seams());
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // One Down moves zoom from index 1 to 2. Two Downs move the background from 0 to 2.
        QTest::keyClick(frame->zoomSelector(), Qt::Key_Down);       // 200%
        QTest::keyClick(frame->backgroundSelector(), Qt::Key_Down); // 白色
        QTest::keyClick(frame->backgroundSelector(), Qt::Key_Down); // 黑色
        // Toggles the status bar, which is shown at first, to hidden.
        frame->RunCommand(ID_VIEW_STATUS_BAR);
        frame->setToolbarButtonShown(ID_PRINT_PREVIEW, false);
        frame->setGeometry(QRect(40, 50, 900, 700));
        QTRY_COMPARE(frame->geometry().size(), QSize(900, 700));
        placed = frame->geometry();
        // Exiting through the command and ExitInstance is what stores the settings the second
        // instance reads.
        QVERIFY(frame->RunCommand(ID_APP_EXIT));
        app.ExitInstance();
    }

    CVermilionApp again(Seams());
    QVERIFY(again.InitInstance());
    CMainFrame* frame = again.mainFrame();
    // Index 2 is 200% for zoom and black for the background, as chosen before the restart.
    QCOMPARE(frame->zoomSelector()->currentIndex(), 2);
    QCOMPARE(frame->backgroundSelector()->currentIndex(), 2);
    QVERIFY(!frame->statusBar()->isVisible());
    QVERIFY(!frame->isToolbarButtonShown(ID_PRINT_PREVIEW));
    QTRY_COMPARE(frame->geometry().size(), placed.size());
    // The seal comes back at 200% from the first render, on black.
    QTRY_VERIFY(frame->renderer().hasSealBitmap());
    QCOMPARE(frame->view()->zoomFactor(), 2.0f);
    QCOMPARE(frame->view()->backgroundBrush().color(), QColor(0, 0, 0));
    // The seal itself is never kept: it is the default seal again.
    SealTemplate defaults;
    FillDefaultTemplate(defaults);
    // Only the view settings persist. The seal width matches the default record.
    QCOMPARE(frame->renderer().renderRecord().width, defaults.width);
}

void TestApp::shiftAtStartForgetsSettings_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("reset");
    // Shift resets whatever else is held; Control alone does not.
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << true;
    QTest::newRow("Shift with Control") << int(Qt::ShiftModifier | Qt::ControlModifier) << true;
    QTest::newRow("Control only") << int(Qt::ControlModifier) << false;
    QTest::newRow("nothing") << int(Qt::NoModifier) << false;
}

void TestApp::shiftAtStartForgetsSettings()
{
    QFETCH(int, held);
    QFETCH(bool, reset);
    {
        CVermilionApp app(Seams());
        QVERIFY(app.InitInstance());
        app.mainFrame()->zoomSelector()->setCurrentIndex(3);
        app.mainFrame()->backgroundSelector()->setCurrentIndex(6);
        app.mainFrame()->setGeometry(QRect(30, 40, 1000, 720));
        // The next instance reads zoom 3, background 6 and a 1000 x 720 window, so closing this
        // frame must store them.
        app.mainFrame()->close();
    }

    CVermilionApp app(Seams(Qt::KeyboardModifiers(held)));
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.mainFrame();
    // After a reset the selectors return to their defaults, 1 for zoom and 0 for the background.
    QCOMPARE(frame->zoomSelector()->currentIndex(), reset ? 1 : 3);
    QCOMPARE(frame->backgroundSelector()->currentIndex(), reset ? 0 : 6);
    const QSize expected = reset ? DefaultWindowRect(frame->screen()->availableGeometry()).size() : QSize(1000, 720);
    QTRY_COMPARE(frame->geometry().size(), expected);
    if (reset) {
        std::unique_ptr<QSettings> settings(NewSettings());
        // The reset empties the stored settings as well as the values shown.
        QVERIFY(settings->allKeys().isEmpty());
    }
}

// A heavy seal renders on its own thread: the command returns at once, the
// last finished seal stays on show with a note that a render is running, and
// of several requests the latest wins.
void TestApp::rendersRunAwayFromTheWindow()
{
    CVermilionApp app(Seams());
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.mainFrame();
    QTRY_VERIFY(frame->renderer().hasSealBitmap() && !frame->isRendering());
    QCOMPARE(frame->renderer().sealWidth(), 300);

    SealTemplate heavy;
    frame->GetSealTemplate(heavy);
    // At 6000 x 6000 the render takes long enough that its running state can be checked.
    heavy.width = 6000;
    heavy.height = 6000;
    frame->SetSealTemplate(heavy);
    QVERIFY(frame->RunCommand(ID_REFRESH));
    // RunCommand has returned while the render is still running, so it did not wait for it.
    QVERIFY(frame->isRendering());
    // Until a render finishes, the renderer keeps the last finished seal, here the 300-pixel
    // default.
    QCOMPARE(frame->renderer().sealWidth(), 300); // the last finished seal
    QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("正在绘制印章…"));

    // Two more requests while the heavy one is drawn: only the last counts.
    SealTemplate medium = heavy;
    medium.width = medium.height = 3000;
    frame->SetSealTemplate(medium);
    QVERIFY(frame->RunCommand(ID_REFRESH));
    SealTemplate light = heavy;
    light.width = 420;
    light.height = 380;
    frame->SetSealTemplate(light);
    // Of 6000, 3000 and 420 x 380, only this last request may show in the end.
    QVERIFY(frame->RunCommand(ID_REFRESH));

    // Allows up to 60 seconds for the heavy render to finish or be dropped.
    QTRY_VERIFY_WITH_TIMEOUT(!frame->isRendering(), 60000);
    QCOMPARE(frame->renderer().sealWidth(), 420);
    QCOMPARE(frame->renderer().sealHeight(), 380);
    QCOMPARE(frame->renderer().renderRecord().width, 420);
    QCOMPARE(frame->view()->displayWidth(), 420);
    QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("就绪"));
}

namespace {

// A saved window geometry in the form QWidget::saveGeometry() writes.
QByteArray SavedGeometry(const QRect& rect, int screenWidth)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The fixed stream version fixes the byte layout of the rectangles and integers.
    stream.setVersion(QDataStream::Qt_4_0);
    // The same rect is written in all three rectangle places, so whichever one restoring uses, the
    // window asks for `rect`. The screen width given is 1280.
    stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << rect << rect << qint32(0) << quint8(0) << quint8(0)
           << qint32(screenWidth) << rect;
    return bytes;
}

} // namespace

// The settings file is input: a window larger than every screen, one far
// off them, and list positions out of range are brought back within bounds.
void TestApp::hostileSettingsAreClamped_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QVariant>("zoom");
    QTest::addColumn<QVariant>("background");
    // The rows cover a window larger than any screen, one far off every screen, zoom 99 and
    // background -4 out of range, a text zoom and a huge background index.
    QTest::newRow("46000 square window") << QRect(0, 0, 46000, 46000) << QVariant(2) << QVariant(3);
    QTest::newRow("far off every screen") << QRect(-90000, 70000, 700, 500) << QVariant(99) << QVariant(-4);
    QTest::newRow("huge and off screen") << QRect(2000000, 2000000, 30000, 20000) << QVariant(QStringLiteral("x"))
                                         << QVariant(100000);
}

void TestApp::hostileSettingsAreClamped()
{
    QFETCH(QRect, geometry);
    QFETCH(QVariant, zoom);
    QFETCH(QVariant, background);
    {
        std::unique_ptr<QSettings> settings(NewSettings());
        // The stored values go straight into the settings file that start-up reads, with no check
        // here.
        settings->setValue(QLatin1String(SettingsKeyGeometry), SavedGeometry(geometry, 1280));
        settings->setValue(QStringLiteral("ToolBar/zoom"), zoom);
        settings->setValue(QStringLiteral("ToolBar/background"), background);
    }
    CVermilionApp app(Seams());
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.mainFrame();
    const QRect area = frame->screen()->availableGeometry();
    QVERIFY2(frame->width() <= area.width() && frame->height() <= area.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(frame->width()).arg(frame->height())));
    QVERIFY2(area.intersects(frame->geometry()), qPrintable(QStringLiteral("at %1, %2").arg(frame->x()).arg(frame->y())));
    const int zoomIndex = frame->zoomSelector()->currentIndex();
    const int backgroundIndex = frame->backgroundSelector()->currentIndex();
    QVERIFY(zoomIndex >= 0 && zoomIndex < frame->zoomSelector()->count());
    QVERIFY(backgroundIndex >= 0 && backgroundIndex < frame->backgroundSelector()->count());
    // Only the first row stores zoom 2, since "x".toInt() is 0, 99 is not 2, and so on. That row
    // shows that clamping leaves positions in range alone.
    if (zoom.toInt() == 2)
        QCOMPARE(zoomIndex, 2); // positions in range are kept
    // A render still finishes after clamping, so the clamped values leave the frame usable.
    QTRY_VERIFY(frame->renderer().hasSealBitmap());
}

void TestApp::aboutBox()
{
    QList<QUrl> opened;
    CAppSeams seams = Seams(Qt::NoModifier, &opened);
    int shown = 0;
    // Replaces the no-op hook, so the checks run on the built dialog in place of its modal loop.
    seams.runAboutBox = [&shown](CAboutDlg& dlg) {
        ++shown;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("关于 印艺工坊"));
        QCOMPARE(dlg.versionLabel()->text(), QStringLiteral("印艺工坊(Vermilion)，1.0 版"));
        QVERIFY(!dlg.makerLabel()->text().isEmpty());
        QCOMPARE(dlg.bannerLabel()->pixmap().size(), QSize(500, 120));
        QVERIFY(dlg.linkLabel()->text().contains(QString::fromUtf8(ProjectHomePage().toEncoded())));
        // The project's own page, by default the user guide installed with
        // the program, never a made-up address.
        QVERIFY(dlg.linkLabel()->text().contains(ProjectHomePage().toDisplayString(QUrl::PreferLocalFile)));
        QVERIFY(!dlg.linkLabel()->text().contains(QStringLiteral(".example")));
        QCOMPARE(dlg.okButton()->text(), QStringLiteral("确定"));
        QVERIFY(dlg.okButton()->isDefault());
        // The seal font's licence: the notice and the full text.
        QVERIFY(dlg.fontNoticeLabel()->text().contains(QStringLiteral("Vermilion Seal Serif")));
        QVERIFY(dlg.fontNoticeLabel()->text().contains(QStringLiteral("SIL")));
        QVERIFY(dlg.licenceText()->toPlainText().contains(QStringLiteral("SIL OPEN FONT LICENSE")));
        QVERIFY(dlg.licenceText()->isHidden());
        // The licence text starts hidden, and clicking the button shows it.
        dlg.licenceButton()->click();
        QVERIFY(!dlg.licenceText()->isHidden());

        dlg.show();
        // The link is activated directly and goes out through the openUrl hook, which records it
        // in `opened`.
        emit dlg.linkLabel()->linkActivated(QString::fromUtf8(ProjectHomePage().toEncoded()));
        QVERIFY(dlg.isVisible());
        dlg.okButton()->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    };
    CVermilionApp app(seams);
    QVERIFY(app.InitInstance());
    QVERIFY(app.mainFrame()->RunCommand(ID_APP_ABOUT));
    QCOMPARE(shown, 1);
    // The about box opened exactly one URL, the project page.
    QCOMPARE(opened, (QList<QUrl>{ProjectHomePage()}));
    // The web site command goes the same way.
    QVERIFY(app.mainFrame()->RunCommand(ID_VISIT_WEBSITE));
    // The web site command uses the same hook, so a second URL is recorded.
    QCOMPARE(opened.size(), 2);
}

void TestApp::interfaceFontFallsBackToSealFont()
{
    const QString seal = LoadSealFontFamily();
    QVERIFY(!seal.isEmpty());
    // The seal font is in the family lists of the application, menu and menu bar fonts.
    QVERIFY(QApplication::font().families().contains(seal));
    QVERIFY(QApplication::font("QMenu").families().contains(seal));
    QVERIFY(QApplication::font("QMenuBar").families().contains(seal));
    // The interface's own family draws the Latin texts; the seal font only
    // what that family lacks.
    QVERIFY(QApplication::font().families().first() != seal);
    // QFontInfo gives the family actually resolved, which must be the interface's own and not the
    // seal font.
    QVERIFY(QFontInfo(QApplication::font()).family() != seal);
    QVERIFY(QFontInfo(QApplication::font("QMenu")).family() != seal);
}

QTEST_MAIN(TestApp)

void TestApp::qtDialogsSpeakChinese()
{
    // LoadChineseQtTexts reports whether Qt's translations could be loaded. Without them the test
    // skips.
    if (!CVermilionApp::LoadChineseQtTexts())
        QSKIP("Qt's translations are not installed");
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Qt's own Cancel button shows the Chinese text once the translations are installed.
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

#include "test_app.moc"
