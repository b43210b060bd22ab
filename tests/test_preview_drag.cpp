// Placing items in the preview: picking with the mouse, dragging by whole
// design pixels at every zoom, the arrow keys, Esc, and zooming with
// Ctrl and the wheel; the main window turns the view's requests into
// changes of the design.

#include "DesignHistory.h"
#include "MainFrame.h"
#include "PropertiesWnd.h"
#include "SealDefaults.h"
#include "SealItem.h"
#include "VermilionView.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

#include <cstring>

using namespace vermilion;

Q_DECLARE_METATYPE(vermilion::SealItemRef)

namespace {

enum ZoomIndex { Zoom50, Zoom100, Zoom200, Zoom400, ZoomFitIndex };

// The main window showing the default seal, its requests counted.
struct Frame {
    CMainFrame frame;
    QList<QPair<SealItemRef, QPoint>> moves;
    QList<int> zoomSteps;

    Frame()
    {
        frame.InitDefaultRecord();
        frame.RefreshPreview(true);
        const QSize screen = QGuiApplication::primaryScreen()->availableSize();
        frame.resize(qMin(1100, screen.width()), qMin(800, screen.height()));
        frame.show();
        frame.activateWindow();
        if (!QTest::qWaitForWindowActive(&frame))
            qWarning("main window not active");
        QObject::connect(frame.view(), &CVermilionView::moveRequested,
                         [this](SealItemRef item, QPoint delta) { moves.append({item, delta}); });
        QObject::connect(frame.view(), &CVermilionView::zoomStepRequested,
                         [this](int steps) { zoomSteps.append(steps); });
        settle();
    }
    CVermilionView& view() { return *frame.view(); }
    QWidget* viewport() { return frame.view()->viewport(); }
    SealTemplate design()
    {
        SealTemplate record;
        frame.GetSealTemplate(record);
        return record;
    }
    void zoom(int index)
    {
        frame.zoomSelector()->setCurrentIndex(index);
        frame.RefreshPreview(false);
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Scrolls so that the design point is in the middle of the viewport,
    // and gives its viewport position.
    QPoint bringIntoView(QPointF designPoint)
    {
        const PreviewMapping start = view().previewMapping();
        const QPointF at = start.toViewport().map(designPoint);
        const QPoint middle = viewport()->rect().center();
        QScrollBar* h = view().horizontalScrollBar();
        QScrollBar* v = view().verticalScrollBar();
        h->setValue(h->value() + int(at.x()) - middle.x());
        v->setValue(v->value() + int(at.y()) - middle.y());
        settle();
        return view().previewMapping().toViewport().map(designPoint).toPoint();
    }
    // A real drag: press, move past the start distance in several steps,
    // release at `to`.
    void drag(QPoint from, QPoint to, bool escapeBeforeRelease = false)
    {
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(viewport(), from + (to - from) * i / 4);
        QVERIFY(view().isDragging());
        if (escapeBeforeRelease) {
            QTest::keyClick(&view(), Qt::Key_Escape);
            QVERIFY(!view().isDragging());
        }
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, to);
    }
    void wheel(int angle, Qt::KeyboardModifiers modifiers)
    {
        const QPointF centre = viewport()->rect().center();
        QWheelEvent event(centre, viewport()->mapToGlobal(centre), QPoint(), QPoint(0, angle), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport(), &event);
    }
};

// Pixels of the outline's colour in a picture of the viewport.
int OutlinePixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qRed(p) < 40 && qAbs(qGreen(p) - 90) < 30 && qBlue(p) > 170)
                ++count;
        }
    return count;
}

} // namespace

class TestPreviewDrag : public QObject {
    Q_OBJECT
private slots:
    void dragMovesByWholeDesignPixels_data();
    void dragMovesByWholeDesignPixels();
    void clickPicksAndDropsWithoutMoving();
    void escapeCancelsADrag();
    void arrowKeysMoveThePickedItem();
    void outlineFollowsTheDrag();
    void ctrlWheelStepsTheZoom();
    void backgroundRenderKeepsTheOvals();
    void aDragIsOneUndoStep();
};

void TestPreviewDrag::dragMovesByWholeDesignPixels_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPointF>("grab");
    QTest::addColumn<SealItemRef>("item");
    QTest::addColumn<QPoint>("delta");
    // At 50% one screen pixel is two design pixels: even moves only.
    QTest::newRow("50%, top text") << int(Zoom50) << QPointF(150, 60) << SealItemRef::text(0) << QPoint(24, -16);
    QTest::newRow("100%, star") << int(Zoom100) << QPointF(150, 150) << SealItemRef::shape(0) << QPoint(-13, 21);
    QTest::newRow("200%, top text") << int(Zoom200) << QPointF(150, 60) << SealItemRef::text(0) << QPoint(9, -7);
    QTest::newRow("200%, bottom text") << int(Zoom200) << QPointF(150, 240) << SealItemRef::text(1)
                                       << QPoint(-11, 5);
    QTest::newRow("400%, star") << int(Zoom400) << QPointF(150, 150) << SealItemRef::shape(0) << QPoint(5, 3);
}

void TestPreviewDrag::dragMovesByWholeDesignPixels()
{
    QFETCH(int, zoom);
    QFETCH(QPointF, grab);
    QFETCH(SealItemRef, item);
    QFETCH(QPoint, delta);
    Frame f;
    f.zoom(zoom);
    const SealTemplate before = f.design();
    const QPoint from = f.bringIntoView(grab);
    const double scale = f.view().previewMapping().scaleX;
    const QPoint travel(qRound(delta.x() * scale), qRound(delta.y() * scale));
    f.drag(from, from + travel);

    QCOMPARE(f.moves.size(), 1);
    QVERIFY(f.moves[0].first == item);
    QCOMPARE(f.moves[0].second, delta);
    // The design (the grid) holds the new offsets; nothing else changed.
    SealTemplate expected = before;
    QVERIFY(MoveSealItemBy(expected, item, delta));
    const SealTemplate after = f.design();
    QCOMPARE(SealItemOffset(after, item), SealItemOffset(before, item) + delta);
    QCOMPARE(std::memcmp(&after, &expected, sizeof after), 0);
    // The seal on show was drawn from it, and the item stays picked.
    QCOMPARE(SealItemOffset(f.frame.renderer().renderRecord(), item), delta);
    QVERIFY(f.view().pickedItem() == item);
}

void TestPreviewDrag::clickPicksAndDropsWithoutMoving()
{
    Frame f;
    f.zoom(Zoom200);
    const SealTemplate before = f.design();
    const QPoint star = f.bringIntoView(QPointF(150, 150));
    // A click, and a wobble shorter than the start distance, move nothing.
    QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::NoModifier, star);
    QVERIFY(f.view().pickedItem() == SealItemRef::shape(0));
    QTest::mousePress(f.viewport(), Qt::LeftButton, Qt::NoModifier, star);
    QTest::mouseMove(f.viewport(), star + QPoint(2, 1));
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, Qt::NoModifier, star + QPoint(2, 1));
    QVERIFY(f.moves.isEmpty());
    // A click on the top text picks it; a click beside everything drops it.
    QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::NoModifier, f.bringIntoView(QPointF(150, 60)));
    QVERIFY(f.view().pickedItem() == SealItemRef::text(0));
    QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::NoModifier, f.bringIntoView(QPointF(8, 8)));
    QVERIFY(!f.view().pickedItem().isValid());
    QVERIFY(f.moves.isEmpty());
    const SealTemplate after = f.design();
    QCOMPARE(std::memcmp(&before, &after, sizeof before), 0);
}

void TestPreviewDrag::escapeCancelsADrag()
{
    Frame f;
    f.zoom(Zoom200);
    const SealTemplate before = f.design();
    const QPoint from = f.bringIntoView(QPointF(150, 60));
    f.drag(from, from + QPoint(40, 30), true);
    QVERIFY(f.moves.isEmpty());
    const SealTemplate after = f.design();
    QCOMPARE(std::memcmp(&before, &after, sizeof before), 0);
    // The item stays picked; a second Esc drops it.
    QVERIFY(f.view().pickedItem() == SealItemRef::text(0));
    QTest::keyClick(&f.view(), Qt::Key_Escape);
    QVERIFY(!f.view().pickedItem().isValid());
}

void TestPreviewDrag::arrowKeysMoveThePickedItem()
{
    Frame f;
    f.zoom(Zoom400);
    QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::NoModifier, f.bringIntoView(QPointF(150, 240)));
    QVERIFY(f.view().pickedItem() == SealItemRef::text(1));
    QVERIFY(f.view().hasFocus());

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint expected;
    };
    QPoint offset;
    for (const Press& press : {Press{Qt::Key_Right, Qt::NoModifier, QPoint(1, 0)},
                               Press{Qt::Key_Right, Qt::NoModifier, QPoint(2, 0)},
                               Press{Qt::Key_Up, Qt::ShiftModifier, QPoint(2, -10)},
                               Press{Qt::Key_Left, Qt::ShiftModifier, QPoint(-8, -10)},
                               Press{Qt::Key_Down, Qt::NoModifier, QPoint(-8, -9)}}) {
        QTest::keyClick(&f.view(), press.key, press.modifiers);
        offset = SealItemOffset(f.design(), SealItemRef::text(1));
        QCOMPARE(offset, press.expected);
    }
    QCOMPARE(f.moves.size(), 5);
    QCOMPARE(f.design().texts[0].offsetX, 0);

    // Without a pick the arrows scroll the view, as before.
    QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::NoModifier, f.bringIntoView(QPointF(4, 150)));
    QVERIFY(!f.view().pickedItem().isValid());
    QScrollBar* v = f.view().verticalScrollBar();
    const int scrolled = v->value();
    QTest::keyClick(&f.view(), Qt::Key_Down);
    QVERIFY(v->value() > scrolled);
    QCOMPARE(f.moves.size(), 5);
}

void TestPreviewDrag::outlineFollowsTheDrag()
{
    Frame f;
    f.zoom(Zoom200);
    const QPoint from = f.bringIntoView(QPointF(150, 60));
    QCOMPARE(OutlinePixels(f.viewport()->grab().toImage()), 0);
    QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // Picked: a dashed outline around the text.
    const int picked = OutlinePixels(f.viewport()->grab().toImage());
    QVERIFY(picked > 100);

    const int rendersBefore = int(f.frame.renderer().sealBitmap().cacheKey());
    QTest::mousePress(f.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(f.viewport(), from + QPoint(20, 10));
    QTest::mouseMove(f.viewport(), from + QPoint(40, 70));
    QVERIFY(f.view().isDragging());
    const QImage dragging = f.viewport()->grab().toImage();
    // The outline moved with the pointer: 20 x 35 design pixels down-right,
    // drawn over the seal as it was (no render during the drag).
    QCOMPARE(int(f.frame.renderer().sealBitmap().cacheKey()), rendersBefore);
    const QTransform toViewport = f.view().previewMapping().toViewport();
    // (The picture is in device pixels.)
    const QPointF movedMiddle = toViewport.map(QPointF(150 + 20, 60 + 35)) * dragging.devicePixelRatio();
    int nearMoved = 0;
    for (int dy = -60; dy <= 60; ++dy)
        for (int dx = -60; dx <= 60; ++dx) {
            const QPoint p = movedMiddle.toPoint() + QPoint(dx, dy);
            if (dragging.rect().contains(p) && OutlinePixels(dragging.copy(QRect(p, QSize(1, 1)))) == 1)
                ++nearMoved;
        }
    QVERIFY2(nearMoved > 20, qPrintable(QString::number(nearMoved)));
    // VERMILION_SHOT_DIR: a picture of the screen during the drag, to look at.
    if (const QByteArray dir = qgetenv("VERMILION_SHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(200);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("drag-outline.png")));
    }
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 70));
    QCOMPARE(f.moves.size(), 1);
    QCOMPARE(f.moves[0].second, QPoint(20, 35));

    // Dropping the pick takes the outline away.
    QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::NoModifier, f.bringIntoView(QPointF(5, 295)));
    QCOMPARE(OutlinePixels(f.viewport()->grab().toImage()), 0);
}

void TestPreviewDrag::ctrlWheelStepsTheZoom()
{
    Frame f;
    QComboBox* zoom = f.frame.zoomSelector();
    QCOMPARE(zoom->currentIndex(), int(Zoom100));
    const auto shown = [&f] { return f.view().displayWidth(); };

    f.wheel(120, Qt::ControlModifier);
    QCOMPARE(zoom->currentIndex(), int(Zoom200));
    QCOMPARE(shown(), 600);
    // Two notches at once, the second beyond the end: clamped at 400%.
    f.wheel(240, Qt::ControlModifier);
    QCOMPARE(zoom->currentIndex(), int(Zoom400));
    f.wheel(120, Qt::ControlModifier);
    QCOMPARE(zoom->currentIndex(), int(Zoom400));
    QCOMPARE(shown(), 1200);
    // Finer wheels add up to a notch.
    f.wheel(-60, Qt::ControlModifier);
    QCOMPARE(zoom->currentIndex(), int(Zoom400));
    f.wheel(-60, Qt::ControlModifier);
    QCOMPARE(zoom->currentIndex(), int(Zoom200));
    f.wheel(-120 * 5, Qt::ControlModifier);
    QCOMPARE(zoom->currentIndex(), int(Zoom50));
    QCOMPARE(shown(), 150);
    QCOMPARE(f.zoomSteps, (QList<int>{1, 2, 1, -1, -5}));

    // The plain wheel scrolls and leaves the zoom alone.
    f.zoom(Zoom400);
    QScrollBar* v = f.view().verticalScrollBar();
    v->setValue(0);
    f.wheel(-120, Qt::NoModifier);
    QVERIFY(v->value() > 0);
    QCOMPARE(zoom->currentIndex(), int(Zoom400));

    // From fitting the window, the first step goes to the next fixed zoom
    // beyond what is on show (fitting enlarges the seal here, to between
    // 100% and 400%).
    f.zoom(ZoomFitIndex);
    const int fitted = shown();
    QVERIFY2(fitted > 300 && fitted < 1200, qPrintable(QString::number(fitted)));
    f.wheel(120, Qt::ControlModifier);
    QCOMPARE(zoom->currentIndex(), int(fitted < 600 ? Zoom200 : Zoom400));
    f.zoom(ZoomFitIndex);
    f.wheel(-120, Qt::ControlModifier);
    QCOMPARE(zoom->currentIndex(), int(fitted < 600 ? Zoom100 : Zoom200));
}

// The program renders on a thread of its own: the seal on show, and what
// picking reads, must be the design with its ovals, as a render here draws it.
void TestPreviewDrag::backgroundRenderKeepsTheOvals()
{
    Frame f;
    SealTemplate record = f.design();
    record.borders[0].width = 280;
    record.borders[0].height = 160;
    record.texts[1].areaWidth = 150;
    record.texts[1].areaHeight = 260;
    f.frame.SetSealTemplate(record);
    SealExtension oval = f.frame.sealExtension();
    oval.ellipseBorders[0] = 1;
    oval.ellipseTexts[1] = 1;
    f.frame.SetSealExtension(oval);

    f.frame.setBackgroundRendering(true);
    f.frame.RefreshPreview(true);
    QTRY_VERIFY(!f.frame.isRendering());
    QVERIFY(f.frame.renderer().renderExtension() == oval);

    SealRenderer here([&record](SealTemplate& target) { target = record; });
    here.setExtensionSource([&oval](SealExtension& target) { target = oval; });
    here.RenderSeal();
    QCOMPARE(f.frame.renderer().sealBitmap(), here.sealBitmap());
    // The bottom text is picked where the tall ellipse puts it, below the
    // circle of the smaller side (which ends at 150 + 75).
    f.zoom(Zoom100);
    QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::NoModifier, f.bringIntoView(QPointF(150, 150 + 130 - 8)));
    QVERIFY(f.view().pickedItem() == SealItemRef::text(1));
    f.frame.setBackgroundRendering(false);
}

void TestPreviewDrag::aDragIsOneUndoStep()
{
    Frame f;
    f.zoom(Zoom200);
    QUndoStack* stack = f.frame.history().stack();
    const QPoint from = f.bringIntoView(QPointF(150, 60));
    f.drag(from, from + QPoint(24, -10));
    QCOMPARE(SealItemOffset(f.design(), SealItemRef::text(0)), QPoint(12, -5));
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("移动 文字1 (0, 0) → (12, -5)"));
    // An arrow key is a step of its own.
    QTest::keyClick(&f.view(), Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(stack->undoText(), QStringLiteral("移动 文字1 (12, -5) → (2, -5)"));

    QTest::keyClick(&f.frame, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(SealItemOffset(f.design(), SealItemRef::text(0)), QPoint(12, -5));
    QTest::keyClick(&f.frame, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(SealItemOffset(f.design(), SealItemRef::text(0)), QPoint(0, 0));
    QCOMPARE(SealItemOffset(f.frame.renderer().renderRecord(), SealItemRef::text(0)), QPoint(0, 0));
    QTest::keyClick(&f.frame, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(SealItemOffset(f.design(), SealItemRef::text(0)), QPoint(12, -5));
    QCOMPARE(SealItemOffset(f.frame.renderer().renderRecord(), SealItemRef::text(0)), QPoint(12, -5));
}

QTEST_MAIN(TestPreviewDrag)
#include "test_preview_drag.moc"
