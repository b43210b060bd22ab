// Where a seal goes on each page, worked out before any PDF is touched:
// pages by number or by list, the whole seal and the cross-page seal's
// slices, and the requests refused (with the first page that refuses).

#include "PdfStamper.h"
#include "StampPlan.h"

#include <QSet>
#include <QTest>

#include <cmath>

using namespace vermilion;


namespace {

constexpr double Pt = 72.0 / 25.4;

// A4 upright, y up from its lower edge.
PageGeometry A4()
{
    PageGeometry page;
    page.box = QRectF(0, 0, 210 * Pt, 297 * Pt);
    return page;
}

// A rectangle of the page as shown (mm from the top-left, y down) in the
// user space of an unturned A4 page.
QRectF OnA4(const QRectF& mm)
{
    return QRectF(mm.left() * Pt, (297 - mm.bottom()) * Pt, mm.width() * Pt, mm.height() * Pt);
}

bool Close(const QRectF& a, const QRectF& b)
{
    const double e = 1e-6;
    return std::abs(a.left() - b.left()) < e && std::abs(a.top() - b.top()) < e
        && std::abs(a.width() - b.width()) < e && std::abs(a.height() - b.height()) < e;
}

QString Shown(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

} // namespace

class TestStampPlan : public QObject {
    Q_OBJECT

private slots:
    void placements_data()
    {
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QString>("pageList");
        QTest::addColumn<bool>("straddle");
        QTest::addColumn<QPointF>("centreMm");
        QTest::addColumn<QPointF>("inkSpanMm");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QList<int>>("expectedPages");
        // What each placement covers, mm on the page as shown.
        QTest::addColumn<QList<QRectF>>("covers");

        QTest::newRow("whole seal") << QList<int>{0} << QString() << false << QPointF(60, 90) << QPointF()
                                    << 1 << QList<int>{0} << QList<QRectF>{QRectF(36, 66, 48, 48)};
        QTest::newRow("by list") << QList<int>{} << QStringLiteral("1,3") << false << QPointF(100, 200) << QPointF()
                                 << 3 << QList<int>{0, 2}
                                 << QList<QRectF>{QRectF(76, 176, 48, 48), QRectF(76, 176, 48, 48)};
        // Three slices of 16 mm at the right edge, the seal's centre at 150.
        QTest::newRow("cross-page, all") << QList<int>{} << QStringLiteral("all") << true << QPointF(0, 150)
                                         << QPointF() << 3 << QList<int>{0, 1, 2}
                                         << QList<QRectF>{QRectF(194, 126, 16, 48), QRectF(194, 126, 16, 48),
                                                          QRectF(194, 126, 16, 48)};
        // The ink from 8 to 40 mm of the seal: two slices of 16 mm.
        QTest::newRow("cross-page, ink span") << QList<int>{0, 1} << QString() << true << QPointF(5, 150)
                                              << QPointF(8, 40) << 2 << QList<int>{0, 1}
                                              << QList<QRectF>{QRectF(194, 126, 16, 48), QRectF(194, 126, 16, 48)};
        // A span outside the seal is not used: the whole width.
        QTest::newRow("cross-page, span past the seal") << QList<int>{0, 1} << QString() << true << QPointF(5, 150)
                                                        << QPointF(8, 60) << 2 << QList<int>{0, 1}
                                                        << QList<QRectF>{QRectF(186, 126, 24, 48),
                                                                         QRectF(186, 126, 24, 48)};
    }

    void placements()
    {
        QFETCH(QList<int>, pages);
        QFETCH(QString, pageList);
        QFETCH(bool, straddle);
        QFETCH(QPointF, centreMm);
        QFETCH(QPointF, inkSpanMm);
        QFETCH(int, pageCount);
        QFETCH(QList<int>, expectedPages);
        QFETCH(QList<QRectF>, covers);

        StampRequest request;
        request.pages.assign(pages.begin(), pages.end());
        request.pageList = pageList;
        request.straddle = straddle;
        request.centreMm = centreMm;
        request.sealSizeMm = QSizeF(48, 48);
        request.inkSpanMm = {inkSpanMm.x(), inkSpanMm.y()};
        const QRectF formBox(0, 0, 48 * Pt, 48 * Pt);
        const StampPlan plan = PlanStamp(request, formBox, pageCount, [](int) { return A4(); });
        QVERIFY(!plan.failure);
        QCOMPARE(int(plan.placements.size()), expectedPages.size());
        for (int i = 0; i < expectedPages.size(); ++i) {
            const PagePlacement& placed = plan.placements[std::size_t(i)];
            QCOMPARE(placed.pageIndex, expectedPages[i]);
            const QRectF expected = OnA4(covers[i]);
            QVERIFY2(Close(placed.rect, expected), qPrintable(Shown(placed.rect) + " != " + Shown(expected)));
            QCOMPARE(bool(placed.clip), straddle);
            if (placed.clip)
                QVERIFY(Close(*placed.clip, expected));
            // The matrix takes the form's box to the seal's place: for a
            // slice, the seal reaches past the slice by the same amount on
            // every page, and slice k shows part k of the ink.
            const QPointF corner(placed.matrix.e, placed.matrix.f);
            QVERIFY(std::abs(placed.matrix.a - 1) < 1e-9 && std::abs(placed.matrix.d - 1) < 1e-9);
            if (!straddle) {
                QVERIFY(std::abs(corner.x() - expected.left()) < 1e-6);
                QVERIFY(std::abs(corner.y() - expected.top()) < 1e-6);
            } else {
                const double inkLeft = inkSpanMm.y() > inkSpanMm.x() && inkSpanMm.y() <= 48 ? inkSpanMm.x() : 0;
                const double slice = covers[i].width();
                const double sealLeftMm = 210 - inkLeft - (i + 1) * slice;
                QVERIFY2(std::abs(corner.x() - sealLeftMm * Pt) < 1e-6,
                         qPrintable(QString::number(corner.x() / Pt)));
            }
        }
    }

    // The slices of the cross-page seal, as the stamping window shows them,
    // lie side by side across the ink and end at the page's right edge.
    // At the right edge slice k is the k-th strip of the ink from the left;
    // at the left edge, the k-th from the right: put side by side as the
    // pages lie, the slices make the whole ink once.
    void slicesTileTheInk_data()
    {
        QTest::addColumn<QPointF>("inkSpan");
        QTest::addColumn<int>("count");
        QTest::addColumn<StraddleEdge>("edge");
        QTest::newRow("whole width, 2") << QPointF() << 2 << StraddleEdge::Right;
        QTest::newRow("span, 3") << QPointF(10, 70) << 3 << StraddleEdge::Right;
        QTest::newRow("span, 7") << QPointF(1, 99) << 7 << StraddleEdge::Right;
        QTest::newRow("one page") << QPointF(5, 20) << 1 << StraddleEdge::Right;
        QTest::newRow("left edge, whole width, 2") << QPointF() << 2 << StraddleEdge::Left;
        QTest::newRow("left edge, span, 5") << QPointF(10, 70) << 5 << StraddleEdge::Left;
    }

    void slicesTileTheInk()
    {
        QFETCH(QPointF, inkSpan);
        QFETCH(int, count);
        QFETCH(StraddleEdge, edge);
        const QSizeF seal(100, 60);
        const double pageWidth = 400;
        const bool spanUsed = inkSpan.y() > inkSpan.x();
        const double inkLeft = spanUsed ? inkSpan.x() : 0;
        const double inkRight = spanUsed ? inkSpan.y() : seal.width();
        double covered = 0;
        for (int k = 0; k < count; ++k) {
            const ShownSeal shown = CrossPageSlice(pageWidth, 200, seal, {inkSpan.x(), inkSpan.y()}, k, count, edge);
            QVERIFY(shown.slice);
            if (edge == StraddleEdge::Right)
                QVERIFY(std::abs(shown.slice->right() - pageWidth) < 1e-9);
            else
                QVERIFY(std::abs(shown.slice->left()) < 1e-9);
            QCOMPARE(shown.seal.size(), seal);
            QVERIFY(std::abs(shown.seal.center().y() - 200) < 1e-9);
            // The slice's place within the seal.
            const double from = shown.slice->left() - shown.seal.left();
            const double expected = edge == StraddleEdge::Right ? inkLeft + covered
                                                                : inkRight - covered - shown.slice->width();
            QVERIFY2(std::abs(from - expected) < 1e-9, qPrintable(QString::number(from)));
            covered += shown.slice->width();
        }
        QVERIFY(std::abs(covered - (inkRight - inkLeft)) < 1e-9);
    }

    // A keyword seal goes where its keyword was found, moved by its offset;
    // the cross-page seal without a height sits at half of each page's.
    void placesByKeywordAndPageHeight()
    {
        StampRequest request;
        request.sealSizeMm = QSizeF(40, 40);
        request.keyword = QStringLiteral("甲方（盖章）");
        request.keywordOffsetMm = QPointF(5, -3);
        const QRectF formBox(0, 0, 40 * Pt, 40 * Pt);
        const std::vector<KeywordPlace> found{{1, QPointF(50, 200)}, {2, QPointF(120, 80)}};
        const StampPlan byKeyword = PlanStamp(request, formBox, 3, [](int) { return A4(); }, found, 2);
        QVERIFY(!byKeyword.failure);
        QCOMPARE(int(byKeyword.placements.size()), 2);
        QCOMPARE(byKeyword.placements[0].pageIndex, 1);
        QCOMPARE(byKeyword.placements[1].pageIndex, 2);
        QCOMPARE(byKeyword.placements[0].seal, 2);
        QVERIFY(Close(byKeyword.placements[0].rect, OnA4(QRectF(35, 177, 40, 40))));
        QVERIFY(Close(byKeyword.placements[1].rect, OnA4(QRectF(105, 57, 40, 40))));
        // Not found: nothing to place.
        QCOMPARE(PlanStamp(request, formBox, 3, [](int) { return A4(); }).failure->error, StampError::NoPagesChosen);

        StampRequest cross;
        cross.sealSizeMm = QSizeF(40, 40);
        cross.pageList = QStringLiteral("all");
        cross.straddle = true;
        cross.straddleMidHeight = true;
        cross.straddleEdge = StraddleEdge::Left;
        const StampPlan halfway = PlanStamp(cross, formBox, 2, [](int index) {
            PageGeometry page = A4();
            if (index == 1)
                page.box.setHeight(100 * Pt); // a short page
            return std::optional<PageGeometry>(page);
        });
        QVERIFY(!halfway.failure);
        QVERIFY(!halfway.narrowSliceMm);
        QVERIFY(Close(halfway.placements[0].rect, OnA4(QRectF(0, 128.5, 20, 40))));
        QVERIFY(Close(halfway.placements[1].rect, QRectF(0, 30 * Pt, 20 * Pt, 40 * Pt)));

        // Sixty pages cut a 40 mm seal into slices of 0.67 mm: stamped, and said.
        cross.pageList.clear();
        for (int i = 0; i < 60; ++i)
            cross.pages.push_back(i);
        const StampPlan thin = PlanStamp(cross, formBox, 60, [](int) { return A4(); });
        QVERIFY(!thin.failure);
        QVERIFY(thin.narrowSliceMm);
        QVERIFY(std::abs(*thin.narrowSliceMm - 40.0 / 60) < 1e-9);
    }

    // Jitter turns and moves each seal within its bounds, about the seal's
    // centre, the same way for the same seed; a cross-page seal is turned
    // once for all its slices.
    void jitterStaysWithinItsBounds()
    {
        StampRequest request;
        request.sealSizeMm = QSizeF(40, 40);
        request.centreMm = QPointF(100, 150);
        request.pageList = QStringLiteral("all");
        request.jitter = StampJitter{8, 2, 1234};
        const QRectF formBox(0, 0, 40 * Pt, 40 * Pt);
        auto plan = [&](const StampRequest& r) { return PlanStamp(r, formBox, 6, [](int) { return A4(); }); };
        const StampPlan first = plan(request);
        QVERIFY(!first.failure);
        QCOMPARE(int(first.placements.size()), 6);
        QSet<int> turns;
        for (const PagePlacement& placed : first.placements) {
            const PdfMatrix& m = placed.matrix;
            // A turn and no scaling: the form's 40 mm box stays 40 mm.
            QVERIFY(std::abs(m.a * m.d - m.b * m.c - 1) < 1e-9);
            const double degrees = std::atan2(-m.b, m.a) * 180 / M_PI;
            QVERIFY2(std::abs(degrees) <= 8 + 1e-9, qPrintable(QString::number(degrees)));
            turns.insert(int(std::lround(degrees * 1000)));
            // The form's centre lands within 2 mm of the asked centre, each way.
            const QPointF centre(m.a * 20 * Pt + m.c * 20 * Pt + m.e, m.b * 20 * Pt + m.d * 20 * Pt + m.f);
            QVERIFY(std::abs(centre.x() / Pt - 100) <= 2 + 1e-9);
            QVERIFY(std::abs((297 - centre.y() / Pt) - 150) <= 2 + 1e-9);
            // Every corner of the turned seal is inside what it covers.
            for (const QPointF& corner : {QPointF(0, 0), QPointF(40, 0), QPointF(0, 40), QPointF(40, 40)}) {
                const QPointF at(m.a * corner.x() * Pt + m.c * corner.y() * Pt + m.e,
                                 m.b * corner.x() * Pt + m.d * corner.y() * Pt + m.f);
                QVERIFY(placed.rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(at));
            }
        }
        QVERIFY2(turns.size() > 1, "every page turned alike");
        // The same seed places the same; another seed does not.
        const StampPlan again = plan(request);
        for (std::size_t i = 0; i < again.placements.size(); ++i)
            QCOMPARE(again.placements[i].matrix.b, first.placements[i].matrix.b);
        request.jitter->seed = 99;
        QVERIFY(plan(request).placements[0].matrix.b != first.placements[0].matrix.b);

        request.straddle = true;
        const StampPlan cross = plan(request);
        QVERIFY(!cross.failure);
        for (const PagePlacement& placed : cross.placements) {
            QCOMPARE(placed.matrix.b, cross.placements[0].matrix.b);
            QCOMPARE(placed.matrix.a, cross.placements[0].matrix.a);
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QString>("pageList");
        QTest::addColumn<bool>("straddle");
        QTest::addColumn<QPointF>("centreMm");
        QTest::addColumn<double>("sizeMm");
        QTest::addColumn<int>("unshowable"); // a page no viewer shows (-1: none)
        QTest::addColumn<StampError>("error");
        QTest::addColumn<int>("page"); // the page named, from 1 (0: none)
        const double nan = std::nan("");
        QTest::newRow("no pages") << QList<int>{} << QString() << false << QPointF(50, 50) << 48.0 << -1
                                  << StampError::NoPagesChosen << 0;
        QTest::newRow("list not a list") << QList<int>{} << QStringLiteral("first") << false << QPointF(50, 50)
                                         << 48.0 << -1 << StampError::InvalidPageList << 0;
        // Checked before any page is read: the unshowable first page is not reached.
        QTest::newRow("past the end") << QList<int>{0, 5} << QString() << false << QPointF(50, 50) << 48.0 << 0
                                      << StampError::PageMissing << 6;
        QTest::newRow("list past the end") << QList<int>{} << QStringLiteral("2-4") << false << QPointF(50, 50)
                                           << 48.0 << -1 << StampError::PageMissing << 4;
        QTest::newRow("no size") << QList<int>{0} << QString() << false << QPointF(50, 50) << 0.0 << -1
                                 << StampError::InvalidSealSize << 0;
        QTest::newRow("size not a number") << QList<int>{0} << QString() << false << QPointF(50, 50) << nan << -1
                                           << StampError::InvalidSealSize << 0;
        QTest::newRow("centre not a number") << QList<int>{0} << QString() << false << QPointF(nan, 50) << 48.0
                                             << -1 << StampError::InvalidCentre << 0;
        QTest::newRow("centre off the page") << QList<int>{0, 1} << QString() << false << QPointF(50, 300) << 48.0
                                             << -1 << StampError::CentreOffPage << 1;
        QTest::newRow("cross-page height off") << QList<int>{0, 1} << QString() << true << QPointF(0, -1) << 48.0
                                               << -1 << StampError::CrossPageSealOffPage << 1;
        QTest::newRow("second page unshowable") << QList<int>{0, 1} << QString() << false << QPointF(50, 50)
                                                << 48.0 << 1 << StampError::InvalidPageSize << 2;
    }

    void refusals()
    {
        QFETCH(QList<int>, pages);
        QFETCH(QString, pageList);
        QFETCH(bool, straddle);
        QFETCH(QPointF, centreMm);
        QFETCH(double, sizeMm);
        QFETCH(int, unshowable);
        QFETCH(StampError, error);
        QFETCH(int, page);
        StampRequest request;
        request.pages.assign(pages.begin(), pages.end());
        request.pageList = pageList;
        request.straddle = straddle;
        request.centreMm = centreMm;
        request.sealSizeMm = QSizeF(sizeMm, sizeMm);
        int looked = 0;
        const StampPlan plan
            = PlanStamp(request, QRectF(0, 0, 100, 100), 3, [&](int index) -> std::optional<PageGeometry> {
                  ++looked;
                  if (index == unshowable)
                      return std::nullopt;
                  return A4();
              });
        QVERIFY(plan.failure);
        QVERIFY(plan.placements.empty());
        QCOMPARE(plan.failure->error, error);
        if (page > 0)
            QCOMPARE(plan.failure->page, page);
        if (error == StampError::PageMissing || error == StampError::InvalidPageList)
            QCOMPARE(looked, 0);
    }
};

QTEST_GUILESS_MAIN(TestStampPlan)
#include "test_stamp_plan.moc"
