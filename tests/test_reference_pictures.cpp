// The default seal and the built-in templates against reference pictures, so
// that any change in the look is seen. To accept a deliberate change, run
// with VERMILION_UPDATE_REFERENCES=1 and look at the new pictures.

#include "BuiltinTemplates.h"
#include "SealDefaults.h"
#include "SealRenderer.h"

#include <QDir>
#include <QTest>

using namespace vermilion;

class TestReferencePictures : public QObject {
    Q_OBJECT

private slots:
    void seals_data()
    {
        QTest::addColumn<int>("id");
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
            const BuiltinDesign design = *LoadBuiltinDesign(id);
            record = design.record;
            extension = design.extension;
        }
        SealRenderer renderer([&record](SealTemplate& target) { target = record; });
        renderer.setExtensionSource([&extension](SealExtension& target) { target = extension; });
        renderer.RenderSeal();
        const QImage seal = renderer.sealBitmap();

        const QString path = QStringLiteral(VERMILION_TEST_DATA "/reference/%1.png")
                                 .arg(id == 0 ? QStringLiteral("default") : QString::number(id));
        if (qEnvironmentVariableIsSet("VERMILION_UPDATE_REFERENCES")) {
            QDir().mkpath(QFileInfo(path).path());
            QVERIFY(seal.save(path));
            return;
        }
        const QImage reference = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!reference.isNull(), qPrintable(path));
        QCOMPARE(seal.size(), reference.size());
        // Small differences of anti-aliasing are allowed; anything moved is not.
        int differing = 0;
        for (int y = 0; y < seal.height(); ++y)
            for (int x = 0; x < seal.width(); ++x) {
                const QRgb a = seal.pixel(x, y), b = reference.pixel(x, y);
                if (qAbs(qAlpha(a) - qAlpha(b)) > 24 || qAbs(qRed(a) - qRed(b)) > 24)
                    ++differing;
            }
        QVERIFY2(differing <= seal.width() * seal.height() / 1000,
                 qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    }
};

QTEST_MAIN(TestReferencePictures)
#include "test_reference_pictures.moc"
