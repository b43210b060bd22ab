// The preview's layout arithmetic and the main window's first placement.

#include "PreviewLayout.h"
#include "PreviewPicking.h"
#include "WindowPlacement.h"
#include "ZoomSteps.h"

#include <QTest>

#include <cmath>

using namespace vermilion;

class TestViewLayout : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void placement_data();
    void placement();
    void fitToScreens_data();
    void fitToScreens();
    void zoomSteps_data();
    void zoomSteps();
    void pointerTravelInDesignPixels_data();
    void pointerTravelInDesignPixels();
};

// Each row gives the client area, the bitmap size and the zoom, then the expected displayed size,
// the scrollable total and the bitmap's top-left corner; the rows show that the total is the
// client size widened to the displayed size wherever the display is larger.
void TestViewLayout::layout_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QSize>("displayed");
    QTest::addColumn<QSize>("total");
    QTest::addColumn<QPoint>("seal");

    const QSize window(640, 400);
    // 300 x 300 at 100% leaves 340 x 100 spare, so the bitmap sits at (340 / 2, 100 / 2) = (170,
    // 50).
    QTest::newRow("100% fits, centred") << window << QSize(300, 300) << 1.0f << QSize(300, 300) << window
                                        << QPoint(170, 50);
    // 600 x 600 is narrower than 640 but taller than 400, so only the height grows: total 640 x
    // 600, seal x = (640 - 600) / 2 = 20, and y stays at 0 once the height scrolls.
    QTest::newRow("200% taller than the window scrolls vertically")
        << window << QSize(300, 300) << 2.0f << QSize(600, 600) << QSize(640, 600) << QPoint(20, 0);
    QTest::newRow("400% scrolls both ways")
        << window << QSize(300, 300) << 4.0f << QSize(1200, 1200) << QSize(1200, 1200) << QPoint(0, 0);
    // 301 x 0.5 = 150.5 is cut to 150, and the centring then gives (640 - 150) / 2 = 245 and (400
    // - 150) / 2 = 125.
    QTest::newRow("50% truncates 150.5") << window << QSize(301, 301) << 0.5f << QSize(150, 150) << window
                                         << QPoint(245, 125);
    // The spare space is 341 x 101, and its halves 170.5 and 50.5 are cut down to 170 and 50.
    QTest::newRow("odd difference truncates") << QSize(641, 401) << QSize(300, 300) << 1.0f << QSize(300, 300)
                                              << QSize(641, 401) << QPoint(170, 50);
    // Scaling to the width would make 200 x 200, which is taller than 150, so the height decides:
    // 150 x 150, centred at x = (200 - 150) / 2 = 25.
    QTest::newRow("fit: width, then height") << QSize(200, 150) << QSize(300, 300) << ZoomFit << QSize(150, 150)
                                             << QSize(200, 150) << QPoint(25, 0);
    // The width scale 1000 / 300 makes the height 666.67, cut to 666; that fits in 800, so y =
    // (800 - 666) / 2 = 67.
    QTest::newRow("fit enlarges a small seal") << QSize(1000, 800) << QSize(300, 200) << ZoomFit
                                               << QSize(1000, 666) << QSize(1000, 800) << QPoint(0, 67);
    // The width scale would make 1000 x 1000, taller than 400, so the height scale gives 400 x 400
    // at x = (1000 - 400) / 2 = 300.
    QTest::newRow("fit enlarges to the height") << QSize(1000, 400) << QSize(300, 300) << ZoomFit
                                                << QSize(400, 400) << QSize(1000, 400) << QPoint(300, 0);
    // Only the height limits here: the scale is 100 / 1000, giving 10 x 100, centred at x = (800 -
    // 10) / 2 = 395.
    QTest::newRow("fit: only too tall") << QSize(800, 100) << QSize(100, 1000) << ZoomFit << QSize(10, 100)
                                        << QSize(800, 100) << QPoint(395, 0);
    // A zero-width client gives a 0 x 0 display, and the seal point falls at the centre of the
    // client, (0, 200).
    QTest::newRow("fit in a window of width 0") << QSize(0, 400) << QSize(300, 300) << ZoomFit << QSize(0, 0)
                                                << QSize(0, 400) << QPoint(0, 200);
    QTest::newRow("fit in a window of height 0") << QSize(640, 0) << QSize(300, 300) << ZoomFit << QSize(0, 0)
                                                 << QSize(640, 0) << QPoint(320, 0);
    // 100000 x 30000 is 3e9, more than a 32-bit int holds, so the fit must not form that product
    // in int.
    QTest::newRow("fit of a huge seal does not overflow")
        << QSize(30000, 30000) << QSize(100000, 100000) << ZoomFit << QSize(30000, 30000) << QSize(30000, 30000)
        << QPoint(0, 0);
    // With no bitmap nothing is shown at any zoom, and the seal point is the centre of the client,
    // (320, 200).
    QTest::newRow("no seal bitmap") << window << QSize(0, 0) << 2.0f << QSize(0, 0) << window << QPoint(320, 200);
    QTest::newRow("no seal bitmap, fit") << window << QSize(0, 0) << ZoomFit << QSize(0, 0) << window
                                         << QPoint(320, 200);
}

void TestViewLayout::layout()
{
    QFETCH(QSize, client);
    QFETCH(QSize, bitmap);
    QFETCH(float, zoom);
    QFETCH(QSize, displayed);
    QFETCH(QSize, total);
    QFETCH(QPoint, seal);

    const PreviewLayout l = ComputePreviewLayout(client.width(), client.height(), bitmap.width(), bitmap.height(), zoom);
    QCOMPARE(QSize(l.displayWidth, l.displayHeight), displayed);
    QCOMPARE(QSize(l.totalWidth, l.totalHeight), total);
    QCOMPARE(QPoint(l.sealX, l.sealY), seal);
}

void TestViewLayout::placement_data()
{
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("window");

    // A work area larger than 1000 x 700 gets an 800 x 600 window, centred: (1920 - 800) / 2 = 560
    // and (1040 - 600) / 2 = 220.
    QTest::newRow("1920 x 1040") << QRect(0, 0, 1920, 1040) << QRect(560, 220, 800, 600);
    // The centred position is offset by the work area's origin: 100 + 560 = 660 and 30 + 220 =
    // 250.
    QTest::newRow("work area not at the origin") << QRect(100, 30, 1920, 1040) << QRect(660, 250, 800, 600);
    // A width of exactly 1000 already falls back to 640 x 480, so the larger window needs a width
    // above 1000.
    QTest::newRow("width exactly 1000") << QRect(0, 0, 1000, 740) << QRect(180, 130, 640, 480);
    QTest::newRow("height exactly 700") << QRect(0, 0, 1024, 700) << QRect(192, 110, 640, 480);
    // 1001 x 701 passes both limits; the spare 201 x 101 halves to 100.5 and 50.5, which are cut
    // to 100 and 50.
    QTest::newRow("just above both limits, odd halves") << QRect(0, 0, 1001, 701) << QRect(100, 50, 800, 600);
    // The 640 x 480 window stays centred even when that puts it at negative coordinates, (600 -
    // 640) / 2 = -20 and (400 - 480) / 2 = -40.
    QTest::newRow("smaller than the window") << QRect(0, 0, 600, 400) << QRect(-20, -40, 640, 480);
}

void TestViewLayout::placement()
{
    QFETCH(QRect, workArea);
    QFETCH(QRect, window);
    QCOMPARE(DefaultWindowRect(workArea), window);
    // Inside a frame the window's inside is smaller; the whole stays put.
    const QMargins frame(4, 24, 5, 6);
    const QRect inside = DefaultClientRect(workArea, frame);
    // Adding the frame back onto the client rectangle must give exactly the default window
    // rectangle, so the frame only takes space from the inside.
    QCOMPARE(inside.marginsAdded(frame), window);
    QCOMPARE(DefaultClientRect(workArea, QMargins()), window);
}


// Restored window rectangles against two side-by-side work areas, the
// primary one first.
void TestViewLayout::fitToScreens_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("inside the primary screen") << QRect(40, 50, 900, 700) << QRect(40, 50, 900, 700);
    QTest::newRow("inside the second screen") << QRect(2000, 100, 800, 600) << QRect(2000, 100, 800, 600);
    // A rectangle larger than every area is cut down to the primary work area.
    QTest::newRow("46000 square") << QRect(0, 0, 46000, 46000) << QRect(0, 0, 1920, 1050);
    // Its overlap with the second area (880 x 124) is larger than its overlap with the primary one
    // (120 x 150), so it keeps its size and moves into the second area: to that area's left edge,
    // x 1920, and up until its bottom meets 1024, y = 1024 - 400 = 624.
    QTest::newRow("mostly on the second screen") << QRect(1800, 900, 1000, 400) << QRect(1920, 624, 1000, 400);
    // A rectangle that touches no area goes to the primary one, keeping its size: x is clamped to
    // 0 and y to 1050 - 500 = 550.
    QTest::newRow("off every screen") << QRect(-90000, 70000, 700, 500) << QRect(0, 550, 700, 500);
    // An empty rectangle keeps its position and becomes 1 x 1.
    QTest::newRow("empty") << QRect(10, 10, 0, 0) << QRect(10, 10, 1, 1);
}

void TestViewLayout::fitToScreens()
{
    QFETCH(QRect, saved);
    QFETCH(QRect, fitted);
    const QList<QRect> areas {QRect(0, 0, 1920, 1050), QRect(1920, 0, 1280, 1024)};
    QCOMPARE(FitWindowRect(saved, areas), fitted);
}

// The zoom selector's order: 50%, 100%, 200%, 400%, then fitting the window.
void TestViewLayout::zoomSteps_data()
{
    QTest::addColumn<QList<int>>("percents");
    QTest::addColumn<int>("current");
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("expected");

    // The -1 entry stands for fitting the window; the other entries are fixed percentages.
    const QList<int> selector{50, 100, 200, 400, -1};
    QTest::newRow("100% in") << selector << 1 << 1.0 << 1 << 2;
    QTest::newRow("100% out") << selector << 1 << 1.0 << -1 << 0;
    QTest::newRow("two steps in one turn") << selector << 0 << 0.5 << 2 << 2;
    // Stepping in stops at index 3, the largest fixed zoom, and never moves on to the fit entry.
    QTest::newRow("clamped at the largest") << selector << 2 << 2.0 << 5 << 3;
    QTest::newRow("clamped at the smallest") << selector << 1 << 1.0 << -9 << 0;
    QTest::newRow("largest stays") << selector << 3 << 4.0 << 1 << 3;
    QTest::newRow("no steps") << selector << 2 << 2.0 << 0 << 2;
    // Fitting shows some zoom: the first step goes to the next fixed one beyond it.
    QTest::newRow("fit at 73% in") << selector << 4 << 0.73 << 1 << 1;
    QTest::newRow("fit at 73% out") << selector << 4 << 0.73 << -1 << 0;
    QTest::newRow("fit at 73%, two in") << selector << 4 << 0.73 << 2 << 2;
    // The first step from fitting goes to the next fixed zoom strictly beyond the shown one, so
    // from exactly 100% it goes to 200%, not 100%.
    QTest::newRow("fit at exactly 100% in") << selector << 4 << 1.0 << 1 << 2;
    // Nothing is smaller than 30%, so stepping out leaves the selection on fit.
    QTest::newRow("fit at 30% out: nothing smaller") << selector << 4 << 0.3 << -1 << 4;
    QTest::newRow("fit at 30% in") << selector << 4 << 0.3 << 1 << 0;
    // With no selected index, the step starts from the shown zoom: 100% stepped in gives 200%,
    // index 2.
    QTest::newRow("no selection") << selector << -1 << 1.0 << 1 << 2;
    // Steps follow the percentages, not the list order: from 50% at index 2, one step in reaches
    // 100% at index 3.
    QTest::newRow("unordered entries") << QList<int>{400, -1, 50, 100} << 2 << 0.5 << 1 << 3;
    QTest::newRow("nothing fixed") << QList<int>{-1} << 0 << 1.0 << 1 << 0;
}

void TestViewLayout::zoomSteps()
{
    QFETCH(QList<int>, percents);
    QFETCH(int, current);
    QFETCH(double, shown);
    QFETCH(int, steps);
    QFETCH(int, expected);
    QCOMPARE(SteppedZoomIndex(percents, current, shown, steps), expected);
}

// A drag's travel on screen becomes whole design pixels, the nearest, at
// every zoom; fractions of a screen pixel come from high-density screens.
void TestViewLayout::pointerTravelInDesignPixels_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("travel");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("100%") << 1.0 << QPointF(13, -7) << QPoint(13, -7);
    QTest::newRow("200%") << 2.0 << QPointF(26, -14) << QPoint(13, -7);
    // 27 / 2 = 13.5 and -15 / 2 = -7.5 are expected to round away from zero, to 14 and -8.
    QTest::newRow("200%, odd travel rounds") << 2.0 << QPointF(27, -15) << QPoint(14, -8);
    // 5.9 / 4 = 1.475 rounds to 1, and -1.9 / 4 = -0.475 rounds to 0.
    QTest::newRow("400%, short of half a pixel") << 4.0 << QPointF(5.9, -1.9) << QPoint(1, 0);
    QTest::newRow("50%") << 0.5 << QPointF(13, -7) << QPoint(26, -14);
    // 10.6667 / 2 = 5.33 rounds to 5, and 3.3333 / 2 = 1.67 rounds to 2.
    QTest::newRow("200% on a 1.5 density screen") << 2.0 << QPointF(10.6667, 3.3333) << QPoint(5, 2);
    // 73 / 0.73 = 100 and -146 / 0.73 = -200: a fit zoom that is not a whole fraction still
    // divides the travel.
    QTest::newRow("fit at 73%") << 0.73 << QPointF(73, -146) << QPoint(100, -200);
}

void TestViewLayout::pointerTravelInDesignPixels()
{
    QFETCH(double, scale);
    QFETCH(QPointF, travel);
    QFETCH(QPoint, expected);
    PreviewMapping mapping;
    // The origin is not zero, so the checks show that the delta depends only on the scale and not
    // on where the design sits.
    mapping.origin = QPointF(37, 11);
    mapping.scaleX = mapping.scaleY = scale;
    QCOMPARE(mapping.designDelta(travel), expected);
    // The design point under the pointer has moved by the delta, to within
    // half a design pixel: the outline lands under the pointer.
    const QPointF start = mapping.toViewport().map(QPointF(120, 80));
    // The design point is mapped out to the viewport, moved by the screen travel, and mapped back;
    // the difference is how far the design point under the pointer really moved.
    const QPointF landed = mapping.toDesign(start + travel) - QPointF(120, 80);
    QVERIFY(std::abs(landed.x() - expected.x()) <= 0.5 && std::abs(landed.y() - expected.y()) <= 0.5);
}

QTEST_APPLESS_MAIN(TestViewLayout)
#include "test_view_layout.moc"
