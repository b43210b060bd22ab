// The default seal and the built-in templates against reference pictures, so
// that any change in the look is seen. To accept a deliberate change, run
// with VERMILION_UPDATE_REFERENCES=1 and look at the new pictures.

#include "BuiltinTemplates.h"
#include "SealDefaults.h"
#include "SealRenderer.h"

#include <QDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace vermilion;

// Renders the default seal and each built-in design and compares them with stored PNG files; it
// also checks that the outer rings of four designs stay inside and centred on their canvas.
class TestReferencePictures : public QObject {
    Q_OBJECT

private slots:
    void seals_data()
    {
        QTest::addColumn<int>("id");
        // Row 0 stands for the default template; the other rows are the ids listed in
        // BuiltinTemplateIds.
        QTest::newRow("default") << 0;
        for (int id : BuiltinTemplateIds)
            QTest::addRow("%d", id) << id;
    }

    void seals()
    {
        QFETCH(int, id);
        SealTemplate record;
        SealExtension extension;
        if (id == 0) {
            FillDefaultTemplate(record);
        } else {
            // A built-in id supplies both the record and its extension; the default template keeps
            // a default-constructed extension.
            const BuiltinDesign design = *LoadBuiltinDesign(id);
            record = design.record;
            extension = design.extension;
        }
        // The renderer pulls its input through callbacks. The lambdas capture by reference, so
        // they copy whatever record and extension hold when RenderSeal runs.
        SealRenderer renderer([&record](SealTemplate& target) { target = record; });
        renderer.setExtensionSource([&extension](SealExtension& target) { target = extension; });
        renderer.RenderSeal();
        const QImage seal = renderer.sealBitmap();

        // VERMILION_TEST_DATA is a string literal joined at compile time. The pictures are named
        // "default.png" or "<id>.png", for example "401.png".
        const QString path = QStringLiteral(VERMILION_TEST_DATA "/reference/%1.png")
                                 .arg(id == 0 ? QStringLiteral("default") : QString::number(id));
        // In update mode the new picture is written and the test returns without comparing, so it
        // passes whatever the picture looks like.
        if (qEnvironmentVariableIsSet("VERMILION_UPDATE_REFERENCES")) {
            QDir().mkpath(QFileInfo(path).path());
            QVERIFY(seal.save(path));
            return;
        }
        // Converting to ARGB32 makes pixel() comparable with the rendered bitmap. A missing file
        // gives a null image, and the failure message names its path.
        const QImage reference = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!reference.isNull(), qPrintable(path));
        QCOMPARE(seal.size(), reference.size());
        // Small differences of anti-aliasing are allowed; anything moved is not.
        int differing = 0;
        for (int y = 0; y < seal.height(); ++y)
            for (int x = 0; x < seal.width(); ++x) {
                const QRgb a = seal.pixel(x, y), b = reference.pixel(x, y);
                // Only alpha and red are compared, each allowed to differ by up to 24 out of 255
                // before the pixel counts as changed.
                if (qAbs(qAlpha(a) - qAlpha(b)) > 24 || qAbs(qRed(a) - qRed(b)) > 24)
                    ++differing;
            }
        // Up to one pixel in a thousand may differ; a 300 x 300 seal has 90000 pixels and allows
        // 90.
        QVERIFY2(differing <= seal.width() * seal.height() / 1000,
                 qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    }

    // The curved outer rings of the standard kinds lie wholly inside their
    // canvas, with clear pixels all round, and in its middle: at the
    // design's pixels and at print densities.
    void ringsInsideTheCanvas_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("dpi"); // 0: the design's own pixels
        for (int id : {401, 402, 403, 404})
            for (int dpi : {0, 300, 600})
                QTest::addRow("%d at %d dpi", id, dpi) << id << dpi;
    }

    void ringsInsideTheCanvas()
    {
        QFETCH(int, id);
        QFETCH(int, dpi);
        const BuiltinDesign design = *LoadBuiltinDesign(id);
        QSize size(design.record.width, design.record.height);
        // Physical sizes are in micrometres, and an inch is 25400 of them. For example, 42000 µm
        // at 300 dpi gives 42000 / 25400 * 300 = 496.06, rounded to 496 pixels.
        if (dpi > 0)
            size = QSize(qRound(design.extension.physicalWidthUm / 25400.0 * dpi),
                         qRound(design.extension.physicalHeightUm / 25400.0 * dpi));
        // No callbacks are needed here: RenderSealImage takes the record, the extension and the
        // output size directly.
        SealRenderer renderer;
        const QImage seal
            = renderer.RenderSealImage(design.record, design.extension, size.width(), size.height())
                  .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(seal.size(), size);
        // The box starts out empty, with left and top at the far edge and right and bottom at -1,
        // so the first inked pixel sets all four.
        int left = seal.width(), top = seal.height(), right = -1, bottom = -1;
        for (int y = 0; y < seal.height(); ++y)
            for (int x = 0; x < seal.width(); ++x)
                if (qAlpha(seal.pixel(x, y)) > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const QString box = QStringLiteral("ink %1..%2 x %3..%4 on %5 x %6")
                                .arg(left).arg(right).arg(top).arg(bottom).arg(seal.width()).arg(seal.height());
        // Each side needs at least one clear row or column of pixels between the ink and the
        // canvas edge.
        QVERIFY2(left >= 1 && top >= 1 && right <= seal.width() - 2 && bottom <= seal.height() - 2, qPrintable(box));
        // The margins on opposite sides may differ by at most one pixel; for example, a left
        // margin of 3 passes with a right margin of width - 1 - right = 4.
        QVERIFY2(std::abs(left - (seal.width() - 1 - right)) <= 1 && std::abs(top - (seal.height() - 1 - bottom)) <= 1,
                 qPrintable(box));
    }
};

QTEST_MAIN(TestReferencePictures)
#include "test_reference_pictures.moc"
