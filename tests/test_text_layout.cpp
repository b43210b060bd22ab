// The arithmetic of text placement, apart from fonts: widths in, angles and
// points out.

#include "ArcLayout.h"
#include "TextMeasure.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace vermilion;

namespace {

// Angles below are pinned to four decimals, so they are compared within a ten-thousandth of a
// degree.
constexpr double AngleTolerance = 1e-4;

} // namespace

// All coordinates are pixels; a circle is given by its top-left corner and diameter.
class TestTextLayout : public QObject {
    Q_OBJECT

private slots:
    void totalLength()
    {
        // The total is the widths plus spacing between neighbours only: 4·30 + 3·5 = 135; one
        // glyph has no spacing, none gives 0, and negative spacing overlaps, 10 + 20 − 15 = 15.
        QCOMPARE(TotalTextLength({30, 30, 30, 30}, 5), 135.0f);
        QCOMPARE(TotalTextLength({30}, 5), 30.0f);
        QCOMPARE(TotalTextLength({}, 5), 0.0f);
        QCOMPARE(TotalTextLength({10, 20}, -15), 15.0f);
    }

    // Four characters of 30 pixels, spacing 5, on the 180-pixel circle of a
    // 300-pixel seal (circle at (60, 60)).
    void arcs_data()
    {
        // Each row gives the expected start angle, glyph centre angles, whole-degree offsets,
        // truncated positions and rotations for one arc.
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<double>("start");
        QTest::addColumn<QList<double>>("angles");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QList<double>>("rotations");
        // A diameter of 180 has a circumference of 180π ≈ 565.49, so 135 pixels span 85.94° and
        // the half angle is 42.9718. The first centre is 15 pixels (9.549°) past the start, and
        // each further centre is 35 pixels (22.28°) on. Rotation is the centre angle plus 90; the
        // offset is 236.58 − 270 = −33.4 truncated to −33.
        QTest::newRow("top arc") << false << 227.0282 << QList<double>{236.5775, 258.8592, 281.1408, 303.4225}
                                 << QList<int>{-33, -11, 11, 33}
                                 << QList<QPoint>{{100, 74}, {132, 61}, {167, 61}, {199, 74}}
                                 << QList<double>{326.5775, 348.8592, 371.1408, 393.4225};
        // Here the angles run downward from the start; offsets match the centre angle less 90
        // truncated toward zero, so −74.76 gives −164.
        QTest::newRow("bottom arc") << true << -62.0282 << QList<double>{-52.4789, -74.7606, -97.0423, -119.3239}
                                    << QList<int>{-142, -164, -187, -209}
                                    << QList<QPoint>{{94, 220}, {125, 236}, {160, 239}, {193, 228}}
                                    << QList<double>{37.5211, 15.2394, -7.0423, -29.3239};
    }

    void arcs()
    {
        QFETCH(bool, bottom);
        QFETCH(double, start);
        QFETCH(QList<double>, angles);
        QFETCH(QList<int>, offsets);
        QFETCH(QList<QPoint>, points);
        QFETCH(QList<double>, rotations);
        const std::vector<float> widths{30, 30, 30, 30};
        const ArcLayoutResult layout = LayoutArcText(widths, TotalTextLength(widths, 5), 5, 60, 60, 180, bottom);
        QVERIFY(qAbs(layout.halfAngle - 42.9718) < AngleTolerance);
        QVERIFY2(qAbs(layout.startAngle - start) < AngleTolerance, qPrintable(QString::number(layout.startAngle)));
        QCOMPARE(layout.glyphs.size(), std::size_t(4));
        for (int i = 0; i < 4; ++i) {
            const ArcGlyphPlace& g = layout.glyphs[std::size_t(i)];
            QVERIFY2(qAbs(g.centreAngle - angles[i]) < AngleTolerance, qPrintable(QString::number(g.centreAngle, 'f', 6)));
            QCOMPARE(g.offsetDegrees, offsets[i]);
            QCOMPARE(QPoint(int(g.x), int(g.y)), points[i]);
            QVERIFY2(qAbs(double(g.rotation) - rotations[i]) < 1e-3, qPrintable(QString::number(g.rotation)));
        }
    }

    void bottomArcRunsLeftOfTheBottomPoint()
    {
        const std::vector<float> widths{30, 30, 30, 30};
        // The bottom run's middle is (−52.48 + −119.32) / 2 ≈ −85.9, not −90, so the text sits
        // left of the lowest point.
        const ArcLayoutResult layout = LayoutArcText(widths, 135, 5, 60, 60, 180, true);
        const double middle = (layout.glyphs.front().centreAngle + layout.glyphs.back().centreAngle) / 2;
        QVERIFY(qAbs(middle - -85.9) < 0.01);
    }

    // Neighbours of different widths keep the spacing between their edges on
    // both arcs.
    void mixedWidthsKeepTheSpacing()
    {
        const std::vector<float> widths{10, 30, 12, 30, 20};
        // One pixel of arc on a circle of diameter 180 is 360 / (180π) ≈ 0.6366°.
        const double degreesPerPixel = 360.0 / (180 * 3.141592653589793);
        for (bool bottom : {false, true}) {
            const ArcLayoutResult layout = LayoutArcText(widths, TotalTextLength(widths, 5), 5, 60, 60, 180, bottom);
            for (std::size_t i = 0; i + 1 < widths.size(); ++i) {
                const double step = qAbs(layout.glyphs[i + 1].centreAngle - layout.glyphs[i].centreAngle);
                // Between centres lie half of each neighbour plus the spacing, e.g. 5 + 5 + 15 =
                // 25 pixels for the first pair.
                const double expected = (5 + widths[i] / 2 + widths[i + 1] / 2) * degreesPerPixel;
                QVERIFY2(qAbs(step - expected) < 1e-3, qPrintable(QStringLiteral("%1 %2").arg(bottom).arg(i)));
            }
        }
    }

    // Small condensed digits (7.52 pixels, spacing 2, on the circle of 238
    // of the 公章's registration number) step by 4.58 degrees. At whole
    // degrees their centres stand 8.2 to 10.8 pixels apart ("32 010 5 ...");
    // placed exactly, every neighbour is as far from the next.
    void exactPlacementKeepsEqualSteps_data()
    {
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<float>("width");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("circle");
        QTest::newRow("digits along the bottom") << true << 7.52f << 2 << 238;
        QTest::newRow("digits along the top") << false << 7.52f << 2 << 238;
        QTest::newRow("letters along the bottom") << true << 15.3f << 3 << 200;
        QTest::newRow("characters along the top") << false << 26.25f << 5 << 180;
    }

    void exactPlacementKeepsEqualSteps()
    {
        QFETCH(bool, bottom);
        QFETCH(float, width);
        QFETCH(int, spacing);
        QFETCH(int, circle);
        // Thirteen glyphs are placed once with exact angles and once with whole degrees, and the
        // straight-line distances between neighbouring positions are compared.
        const std::vector<float> widths(13, width);
        const float total = TotalTextLength(widths, float(spacing));
        auto distances = [&](bool exact) {
            const ArcLayoutResult layout
                = LayoutArcText(widths, total, spacing, 31, 31, circle, bottom, 90, exact);
            std::vector<double> d;
            for (std::size_t i = 0; i + 1 < layout.glyphs.size(); ++i)
                d.push_back(std::hypot(double(layout.glyphs[i + 1].x - layout.glyphs[i].x),
                                       double(layout.glyphs[i + 1].y - layout.glyphs[i].y)));
            return d;
        };
        const std::vector<double> exact = distances(true);
        const auto [low, high] = std::minmax_element(exact.begin(), exact.end());
        QVERIFY2(*high - *low < 0.01, qPrintable(QStringLiteral("%1 to %2").arg(*low).arg(*high)));
        // The step is the chord of width plus spacing.
        const double radius = circle / 2;
        // The arc per glyph is θ = (width + spacing)/radius radians, and the chord is 2r·sin(θ/2).
        // For the digits, 9.52/238 = 0.04, so the chord is 238·sin(0.04) ≈ 9.517.
        const double chord = 2 * radius * std::sin((width + spacing) / double(circle));
        QVERIFY2(std::abs(*low - chord) < 0.05, qPrintable(QString::number(*low)));
        // Whole degrees, as a picture at its own pixels has always had them.
        const std::vector<double> whole = distances(false);
        const auto [wholeLow, wholeHigh] = std::minmax_element(whole.begin(), whole.end());
        // Rounded to whole degrees, the distances must spread by more than half a pixel, which
        // shows the flag changes the placement.
        QVERIFY(*wholeHigh - *wholeLow > 0.5);
    }

    void frames_data()
    {
        QTest::addColumn<QSize>("seal");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("circle");
        QTest::addColumn<QPoint>("surface");
        // An area of 180 on a side of 300 leaves a margin of (300 − 180)/2 = 60, and the offset
        // passes straight to the surface.
        QTest::newRow("180 x 180") << QSize(300, 300) << QSize(180, 180) << QPoint(7, -3) << 300 << 60 << 180
                                   << QPoint(7, -3);
        QTest::newRow("180 x 179") << QSize(300, 300) << QSize(180, 179) << QPoint(0, 0) << 300 << 60 << 180
                                   << QPoint(0, 0);
        // An area larger than the seal is held to the side: margin 0, circle 300.
        QTest::newRow("400 x 400") << QSize(300, 300) << QSize(400, 400) << QPoint(0, 0) << 300 << 0 << 300
                                   << QPoint(0, 0);
        // The side is the smaller dimension, 200, giving a margin of (200 − 180)/2 = 10. The
        // surface moves right by (300 − 200)/2 = 50 plus offset 4, giving 54.
        QTest::newRow("300 x 200 seal") << QSize(300, 200) << QSize(180, 180) << QPoint(4, 5) << 200 << 10 << 180
                                        << QPoint(54, 5);
        // Near-INT_MAX sizes must clamp to the side without overflowing.
        QTest::newRow("huge area") << QSize(300, 300) << QSize(2000000000, 2000000000) << QPoint(0, 0) << 300 << 0
                                   << 300 << QPoint(0, 0);
    }

    void frames()
    {
        QFETCH(QSize, seal);
        QFETCH(QSize, area);
        QFETCH(QPoint, offset);
        QFETCH(int, side);
        QFETCH(int, margin);
        QFETCH(int, circle);
        QFETCH(QPoint, surface);
        const ArcFrame f = ArcTextFrame(seal.width(), seal.height(), area.width(), area.height(), offset.x(),
                                        offset.y());
        QCOMPARE(f.side, side);
        QCOMPARE(f.margin, margin);
        QCOMPARE(f.circleWidth, circle);
        QCOMPARE(QPoint(int(f.surfaceX), int(f.surfaceY)), surface);
    }

    void horizontal_data()
    {
        QTest::addColumn<int>("offsetX");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QList<int>>("positions");
        // Total 30·3 + 2·5 = 100 on 300 starts at (300 − 100)/2 = 100 and steps 35. With spacing
        // −10, the total is 70, the start 115 and the step 20.
        QTest::newRow("centred") << 0 << 5 << QList<int>{100, 135, 170};
        QTest::newRow("moved") << -20 << 5 << QList<int>{80, 115, 150};
        QTest::newRow("overlapping") << 0 << -10 << QList<int>{115, 135, 155};
    }

    void horizontal()
    {
        QFETCH(int, offsetX);
        QFETCH(int, spacing);
        QFETCH(QList<int>, positions);
        const std::vector<float> widths{30, 30, 30};
        const auto got = HorizontalTextPositions(widths, TotalTextLength(widths, float(spacing)), spacing, 300,
                                                 offsetX);
        QCOMPARE(QList<int>(got.begin(), got.end()), positions);
    }

    // Values any template file can carry: no overflow, no endless work.
    void hostileValues()
    {
        // The test checks only that every glyph is still placed and the call returns, for 259
        // glyphs on a 3-pixel circle, extreme spacing and positions at the int limits.
        const std::vector<float> many(259, 40.0f);
        const ArcLayoutResult small = LayoutArcText(many, TotalTextLength(many, 5), 5, 0, 0, 3, false);
        QCOMPARE(small.glyphs.size(), std::size_t(259));
        const ArcLayoutResult far = LayoutArcText({30, 30}, TotalTextLength({30, 30}, -2000000000), -2000000000,
                                                  INT_MAX, INT_MAX, INT_MAX, true);
        QCOMPARE(far.glyphs.size(), std::size_t(2));
        const auto positions = HorizontalTextPositions({30, 30}, TotalTextLength({30, 30}, INT_MAX), INT_MAX,
                                                       INT_MAX, INT_MIN);
        QCOMPARE(positions.size(), std::size_t(2));
    }
};

QTEST_APPLESS_MAIN(TestTextLayout)
#include "test_text_layout.moc"
