// The preview view: what it draws where, scroll bars, background, context
// menu, and the zoomed seal drawn by the render service.

#include "FieldText.h"
#include "RenderFixtures.h"
#include "RenderService.h"
#include "SealDefaults.h"
#include "SealRenderer.h"
#include "SlowPicture.h"
#include "VermilionView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QTest>

#include <cmath>

using namespace vermilion;

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Grey = qRgb(223, 223, 223);
const QRgb Red = qRgb(200, 0, 0);

// A shown view whose renderer draws the default seal (300 x 300); counts renders.
struct Fixture {
    SealTemplate record{};
    int renders = 0;
    SealRenderer renderer{[this](SealTemplate& r) {
        ++renders;
        r = record;
    }};
    CVermilionView view{&renderer};

    explicit Fixture(QSize client = QSize(640, 400))
    {
        FillDefaultTemplate(record);
        renderer.RenderSeal();
        view.setBackgroundBrush(QBrush(view.patternBitmap()));
        view.resize(client);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("view not exposed");
    }
    void zoom(float z)
    {
        view.setZoomFactor(z);
        view.UpdateLayout();
        settle();
        waitForSharp(view);
    }
    // Zoomed in, the design drawn at the shown size comes from the render
    // service: a paint asks for it, and it shows once it has arrived.
    static void waitForSharp(CVermilionView& view)
    {
        view.viewport()->grab();
        if (!QTest::qWaitFor([&view] { return !view.isSharpPending(); }, 10000))
            qWarning("the zoomed seal did not arrive");
        settle();
    }
    // Scroll bars are shown or hidden by a queued call, which resizes the
    // viewport and lays the view out again.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QImage picture() { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

} // namespace

class TestView : public QObject {
    Q_OBJECT
private slots:
    void checkerboard();
    void unscaledSealIsCentredWithoutScrollBars();
    void largerSealScrollsAndPatternFollowsContent();
    void scrollBarsMoveOverTheSeal_data();
    void scrollBarsMoveOverTheSeal();
    void zoomChangesNeedNoRender_data();
    void zoomChangesNeedNoRender();
    void fitFollowsWindowSize();
    void ctrlWheelKeepsThePointUnderThePointer_data();
    void ctrlWheelKeepsThePointUnderThePointer();
    void solidBackgroundAndNoSeal();
    void contextMenuHasThreeDisabledCommands();
    void zoomedSealIsDrawnSharp();
    void zoomedSealDoesNotWaitForPictures();
};

void TestView::checkerboard()
{
    CVermilionView view(nullptr);
    const QImage pattern = view.patternBitmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pattern.size(), QSize(48, 48));
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const QRgb expected = ((x / 8 + y / 8) % 2 == 0) ? White : Grey;
            if (pattern.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
    }
    // Before the first refresh the view paints white.
    QCOMPARE(view.backgroundBrush().color(), QColor(Qt::white));
    QCOMPARE(view.zoomFactor(), 1.0f);
}

void TestView::unscaledSealIsCentredWithoutScrollBars()
{
    Fixture f;
    f.zoom(1.0f);
    QCOMPARE(f.view.viewport()->size(), QSize(640, 400));
    QCOMPARE(QPoint(f.view.layout().sealX, f.view.layout().sealY), QPoint(170, 50));
    QCOMPARE(QSize(f.view.displayWidth(), f.view.displayHeight()), QSize(300, 300));
    QVERIFY(!f.view.horizontalScrollBar()->isVisible());
    QVERIFY(!f.view.verticalScrollBar()->isVisible());
    QVERIFY(!f.view.drawsScaled());

    const QImage shot = f.picture();
    // The star's middle is the seal's centre (150, 150).
    QCOMPARE(shot.pixel(170 + 150, 50 + 150), Red);
    // The seal's transparent corner shows the checkerboard of the content.
    QCOMPARE(shot.pixel(170, 50), Grey);
    QCOMPARE(shot.pixel(178, 50), White);
    QCOMPARE(shot.pixel(0, 0), White);
    QCOMPARE(shot.pixel(8, 0), Grey);
}

void TestView::largerSealScrollsAndPatternFollowsContent()
{
    Fixture f;
    f.zoom(2.0f);
    QVERIFY(f.view.verticalScrollBar()->isVisible());
    QVERIFY(!f.view.horizontalScrollBar()->isVisible());
    const int client = f.view.viewport()->width();
    QVERIFY(client < 640);
    QCOMPARE(f.view.layout().totalHeight, 600);
    QCOMPARE(f.view.layout().sealY, 0);
    QCOMPARE(f.view.layout().sealX, (client - 600) / 2);
    QCOMPARE(f.view.verticalScrollBar()->maximum(), 600 - f.view.viewport()->height());
    QVERIFY(f.view.drawsScaled());

    // Scrolled by 8 pixels the checkerboard moves with the content.
    QCOMPARE(f.picture().pixel(0, 0), White);
    f.view.verticalScrollBar()->setValue(8);
    QCOMPARE(f.picture().pixel(0, 0), Grey);
    // The seal's centre follows as well.
    QCOMPARE(f.picture().pixel(f.view.layout().sealX + 300, 300 - 8), Red);
}

// Where the scroll bars stand is what the view shows: at 400% the viewport
// shows the part of the scaled seal that starts at the bars' values, read
// from the window as the X server has it.
void TestView::scrollBarsMoveOverTheSeal_data()
{
    QTest::addColumn<double>("horizontal"); // share of the range
    QTest::addColumn<double>("vertical");
    QTest::newRow("top left") << 0.0 << 0.0;
    QTest::newRow("bottom right") << 1.0 << 1.0;
    QTest::newRow("top right") << 1.0 << 0.0;
    QTest::newRow("bottom left") << 0.0 << 1.0;
    QTest::newRow("middle") << 0.5 << 0.5;
}

void TestView::scrollBarsMoveOverTheSeal()
{
    QFETCH(double, horizontal);
    QFETCH(double, vertical);
    Fixture f;
    f.view.setBackgroundBrush(QColor(0, 0, 255));
    f.zoom(4.0f);
    QScrollBar* h = f.view.horizontalScrollBar();
    QScrollBar* v = f.view.verticalScrollBar();
    QVERIFY(h->isVisible() && v->isVisible());
    QCOMPARE(f.view.layout().sealX, 0);
    QCOMPARE(f.view.layout().sealY, 0);
    h->setValue(int(h->maximum() * horizontal));
    v->setValue(int(v->maximum() * vertical));
    f.settle();
    const QPoint scroll(h->value(), v->value());
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = f.view.screen()->grabWindow(f.view.viewport()->winId()).toImage()).size()
                                 == f.view.viewport()->size(),
                             2000);
    shot = shot.convertToFormat(QImage::Format_RGB32);
    // At 400% the design itself is drawn at the shown size.
    SealRenderer scaled;
    const QImage seal = scaled.RenderSealImage(f.record, SealExtension{}, 1200, 1200);
    // Sample points whose seal pixel and its neighbours agree, so that
    // smoothing cannot blur them.
    int checked = 0;
    for (int y = 4; y < shot.height(); y += 13) {
        for (int x = 4; x < shot.width(); x += 13) {
            const QPoint at = QPoint(x, y) + scroll;
            if (at.x() < 1 || at.y() < 1 || at.x() >= seal.width() - 1 || at.y() >= seal.height() - 1)
                continue;
            auto red = [&seal](int sx, int sy) { return qAlpha(seal.pixel(sx, sy)) == 255; };
            const bool centre = red(at.x(), at.y());
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    uniform = uniform && red(at.x() + dx, at.y() + dy) == centre && (centre || qAlpha(seal.pixel(at.x() + dx, at.y() + dy)) == 0);
            if (!uniform)
                continue;
            const QRgb shown = shot.pixel(x, y);
            const QRgb expected = centre ? Red : qRgb(0, 0, 255);
            if (shown != expected)
                QFAIL(qPrintable(QStringLiteral("viewport (%1, %2), seal (%3, %4): %5 shown, %6 expected")
                                     .arg(x).arg(y).arg(at.x()).arg(at.y())
                                     .arg(shown, 8, 16).arg(expected, 8, 16)));
            ++checked;
        }
    }
    QVERIFY(checked > 200);

    // The wheel turned towards the user scrolls down: the bar's value grows.
    if (vertical < 1.0) {
        const int before = v->value();
        const QPoint centre = f.view.viewport()->rect().center();
        QWheelEvent wheel(centre, f.view.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.view.viewport(), &wheel);
        QVERIFY(v->value() > before);
    }
}

void TestView::zoomChangesNeedNoRender_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QSize>("displayed");
    QTest::addColumn<bool>("scaled");
    QTest::newRow("50%") << 0.5f << QSize(150, 150) << true;
    QTest::newRow("100%") << 1.0f << QSize(300, 300) << false;
    QTest::newRow("400%") << 4.0f << QSize(1200, 1200) << true;
    QTest::newRow("fit, larger window: enlarged") << ZoomFit << QSize(400, 400) << true;
}

void TestView::zoomChangesNeedNoRender()
{
    QFETCH(float, zoom);
    QFETCH(QSize, displayed);
    QFETCH(bool, scaled);
    Fixture f;
    QCOMPARE(f.renders, 1);
    f.zoom(zoom);
    QCOMPARE(QSize(f.view.displayWidth(), f.view.displayHeight()), displayed);
    QCOMPARE(f.view.drawsScaled(), scaled);
    // Scroll the seal's centre into sight and look at it.
    const PreviewLayout& l = f.view.layout();
    const QPoint centre(l.sealX + l.displayWidth / 2, l.sealY + l.displayHeight / 2);
    const QSize client = f.view.viewport()->size();
    f.view.horizontalScrollBar()->setValue(centre.x() - client.width() / 2);
    f.view.verticalScrollBar()->setValue(centre.y() - client.height() / 2);
    const QPoint scroll(f.view.horizontalScrollBar()->value(), f.view.verticalScrollBar()->value());
    QCOMPARE(f.picture().pixel(centre - scroll), Red);
    QCOMPARE(f.renders, 1);
}

void TestView::fitFollowsWindowSize()
{
    Fixture f(QSize(200, 150));
    f.zoom(ZoomFit);
    QCOMPARE(QSize(f.view.displayWidth(), f.view.displayHeight()), QSize(150, 150));
    QCOMPARE(QPoint(f.view.layout().sealX, f.view.layout().sealY), QPoint(25, 0));
    QVERIFY(!f.view.verticalScrollBar()->isVisible());

    f.view.resize(400, 250);
    QTRY_COMPARE(QSize(f.view.displayWidth(), f.view.displayHeight()), QSize(250, 250));
    f.view.resize(0, 250);
    QTRY_COMPARE(QSize(f.view.displayWidth(), f.view.displayHeight()), QSize(0, 0));
    QCOMPARE(f.renders, 1);
}

void TestView::ctrlWheelKeepsThePointUnderThePointer_data()
{
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("notches");
    QTest::newRow("100% to 200%, lower right") << 1.0f << 2.0f << QPoint(300, 200) << 1;
    QTest::newRow("100% to 400%, upper left") << 1.0f << 4.0f << QPoint(150, 100) << 1;
    QTest::newRow("200% to 400%, scrolled") << 2.0f << 4.0f << QPoint(350, 250) << 1;
    QTest::newRow("400% to 200%, scrolled") << 4.0f << 2.0f << QPoint(200, 150) << -1;
}

// The wheel with Ctrl zooms about the pointer: the point of the seal under
// it before the step is under it after.
void TestView::ctrlWheelKeepsThePointUnderThePointer()
{
    QFETCH(float, from);
    QFETCH(float, to);
    QFETCH(QPoint, pointer);
    QFETCH(int, notches);
    Fixture f(QSize(400, 300));
    f.zoom(from);
    f.settle();
    QScrollBar* h = f.view.horizontalScrollBar();
    QScrollBar* v = f.view.verticalScrollBar();
    h->setValue(h->maximum() / 3);
    v->setValue(v->maximum() / 3);
    QObject::connect(&f.view, &CVermilionView::zoomStepRequested, &f.view, [&f, to] {
        f.view.setZoomFactor(to);
        f.view.UpdateLayout();
    });
    // The point of the seal under the pointer, in design pixels.
    auto underPointer = [&f, h, v, pointer] {
        const PreviewLayout& l = f.view.layout();
        return QPointF(double(pointer.x() + h->value() - l.sealX) * 300 / l.displayWidth,
                       double(pointer.y() + v->value() - l.sealY) * 300 / l.displayHeight);
    };
    const QPointF before = underPointer();
    QWheelEvent wheel(pointer, f.view.viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.view.viewport(), &wheel);
    f.settle();
    QCOMPARE(f.view.zoomFactor(), to);
    const QPointF after = underPointer();
    QVERIFY2(std::abs(after.x() - before.x()) <= 1 && std::abs(after.y() - before.y()) <= 1,
             qPrintable(QStringLiteral("(%1, %2) then (%3, %4)").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
}

void TestView::solidBackgroundAndNoSeal()
{
    Fixture f;
    f.view.setBackgroundBrush(QColor(0, 0, 0));
    f.zoom(1.0f);
    QImage shot = f.picture();
    QCOMPARE(shot.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(170, 50), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(320, 200), Red);

    // A seal of width 0 leaves no bitmap: only the background is shown.
    f.record.width = 0;
    f.renderer.RenderSeal();
    f.zoom(1.0f);
    QCOMPARE(QSize(f.view.displayWidth(), f.view.displayHeight()), QSize(0, 0));
    shot = f.picture();
    QCOMPARE(shot.pixel(320, 200), qRgb(0, 0, 0));
}

void TestView::contextMenuHasThreeDisabledCommands()
{
    Fixture f;
    QMenu* menu = f.view.contextMenu();
    QCOMPARE(menu->title(), QStringLiteral("编辑"));
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    const QStringList texts = {QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"), QStringLiteral("粘贴(&P)")};
    const QList<QKeySequence> keys = {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C),
                                      QKeySequence(Qt::CTRL | Qt::Key_V)};
    const QList<int> ids = {57635, 57634, 57637};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(actions[i]->text(), texts[i]);
        QCOMPARE(actions[i]->shortcut(), keys[i]);
        QCOMPARE(actions[i]->data().toInt(), ids[i]);
        QVERIFY(!actions[i]->isEnabled());
    }

    const QPoint at(100, 100);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.view.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(f.view.viewport(), &event);
    QTRY_VERIFY(menu->isVisible());
    menu->close();
}

// At 400% the design is drawn at that scale: the ring's outer edge on the
// middle row turns from background to solid red within two pixels, where
// the 1:1 bitmap enlarged four times takes four or more.
void TestView::zoomedSealIsDrawnSharp()
{
    Fixture f(QSize(1250, 1000));
    f.view.setBackgroundBrush(QColor(0, 0, 0));
    f.zoom(4.0f);
    QCOMPARE(f.view.displayWidth(), 1200);
    QVERIFY(f.view.drawsDesignAtScale());
    const QImage shot = f.picture();
    const int row = f.view.layout().sealY + 600 - f.view.verticalScrollBar()->value();
    QVERIFY(row > 0 && row < shot.height());
    int soft = 0;
    int x = std::max(0, f.view.layout().sealX - f.view.horizontalScrollBar()->value());
    for (; x < shot.width(); ++x) {
        const int red = qRed(shot.pixel(x, row));
        if (red >= 190)
            break;
        if (red > 10)
            ++soft;
    }
    QVERIFY(x < shot.width());
    QVERIFY2(soft <= 2, qPrintable(QString::number(soft)));

    // Back at 100% the bitmap itself is shown.
    f.zoom(1.0f);
    QVERIFY(!f.view.drawsDesignAtScale());
}

// Zoomed in, the view never waits for a picture being read: the seal shows
// at once (the preview without the picture), and once the picture arrives
// the next preview brings it, drawn sharp at the shown size. The window is
// wired as the main window wires it.
void TestView::zoomedSealDoesNotWaitForPictures()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("late.png"));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QVERIFY(red.save(path));
    PictureCache::instance().clear();
    test::SlowPicture slow(path);

    SealDesign design;
    design.record = test::BlankSeal(300, 300);
    design.record.shapes[0] = test::Shape(ShapeImage, 200, 200);
    SetFieldText(design.record.shapes[0].imagePath, reinterpret_cast<const char16_t*>(path.utf16()));

    SealRenderer renderer;
    CVermilionView view(&renderer);
    RenderService service;
    QObject::connect(&service, &RenderService::previewReady, &view,
                     [&](quint64, const SealDesign& drawn, const QImage& bitmap) {
                         renderer.adoptRender(drawn.record, drawn.extension, bitmap);
                         view.UpdateLayout();
                     });
    view.setBackgroundBrush(QColor(0, 0, 255));
    view.resize(640, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setZoomFactor(4.0f);
    service.requestPreview(design);
    QTRY_COMPARE(service.shownGeneration(), service.latestGeneration());
    Fixture::settle();
    QVERIFY(view.drawsDesignAtScale());
    QCOMPARE(view.layout().sealX, 0);
    QCOMPARE(view.layout().sealY, 0);

    // The picture's box runs from 200 to 1000 at 400%; row 300 crosses it.
    const int row = 300;
    auto shot = [&view] { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    test::PictureWaits waits;
    QImage shown = shot();
    QVERIFY(waits.longestHere() == std::chrono::milliseconds(0));
    QCOMPARE(shown.pixel(400, row), qRgb(0, 0, 255));
    QVERIFY(QTest::qWaitFor([&view] { return !view.isSharpPending(); }, 10000));
    QCOMPARE(shot().pixel(400, row), qRgb(0, 0, 255));
    QTRY_VERIFY(slow.reached());

    slow.release();
    // The grab paints, and a paint may ask for a sharp part: grab first, then
    // ask whether one is pending, so that a second look sees the same.
    QTRY_VERIFY_WITH_TIMEOUT(shot().pixel(400, row) == qRgb(255, 0, 0) && !view.isSharpPending(), 10000);
    QVERIFY(QTest::qWaitFor([&view] { return !view.isSharpPending(); }, 10000));
    // Drawn at the shown size, the picture's edge is sharp: the bitmap
    // enlarged four times would take four pixels or more from blue to red.
    shown = shot();
    int soft = 0;
    for (int x = 150; x < 250; ++x) {
        const QRgb pixel = shown.pixel(x, row);
        if (pixel != qRgb(0, 0, 255) && pixel != qRgb(255, 0, 0))
            ++soft;
    }
    QVERIFY2(soft <= 1, qPrintable(QString::number(soft)));
    QCOMPARE(shown.pixel(199, row), qRgb(0, 0, 255));
    QCOMPARE(shown.pixel(201, row), qRgb(255, 0, 0));
}

QTEST_MAIN(TestView)
#include "test_view.moc"
