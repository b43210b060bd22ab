// Where a seal goes on each page, worked out before any PDF is touched:
// pages by number or by list, the whole seal and the cross-page seal's
// slices, and the requests refused (with the first page that refuses).

#include "PdfStamper.h"
#include "StampPlan.h"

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
    void slicesTileTheInk_data()
    {
        QTest::addColumn<QPointF>("inkSpan");
        QTest::addColumn<int>("count");
        QTest::newRow("whole width, 2") << QPointF() << 2;
        QTest::newRow("span, 3") << QPointF(10, 70) << 3;
        QTest::newRow("span, 7") << QPointF(1, 99) << 7;
        QTest::newRow("one page") << QPointF(5, 20) << 1;
    }

    void slicesTileTheInk()
    {
        QFETCH(QPointF, inkSpan);
        QFETCH(int, count);
        const QSizeF seal(100, 60);
        const double pageWidth = 400;
        const bool spanUsed = inkSpan.y() > inkSpan.x();
        double expectedLeft = spanUsed ? inkSpan.x() : 0;
        const double inkRight = spanUsed ? inkSpan.y() : seal.width();
        for (int k = 0; k < count; ++k) {
            const ShownSeal shown = CrossPageSlice(pageWidth, 200, seal, {inkSpan.x(), inkSpan.y()}, k, count);
            QVERIFY(shown.slice);
            QVERIFY(std::abs(shown.slice->right() - pageWidth) < 1e-9);
            QCOMPARE(shown.seal.size(), seal);
            QVERIFY(std::abs(shown.seal.center().y() - 200) < 1e-9);
            // The slice's place within the seal.
            const double from = shown.slice->left() - shown.seal.left();
            QVERIFY2(std::abs(from - expectedLeft) < 1e-9, qPrintable(QString::number(from)));
            expectedLeft += shown.slice->width();
        }
        QVERIFY(std::abs(expectedLeft - inkRight) < 1e-9);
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
