// The render service: the latest preview wins, a preview left without a
// picture still being read is drawn again when it arrives, an export of such
// a design waits for the picture, and tasks stop when cancelled.

#include "FieldText.h"
#include "PictureCache.h"
#include "PictureExport.h"
#include "RenderFixtures.h"
#include "RenderService.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// A picture source that answers only when the test lets it: the picture
// cache's reading thread waits here before opening the file.
class SlowPicture {
public:
    explicit SlowPicture(QString path)
        : m_path(std::move(path))
    {
        PictureCache::instance().setBeforeOpenHook([this](const QString& opened) {
            if (opened != m_path)
                return;
            std::unique_lock lock(m_mutex);
            m_reached = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_open; });
        });
    }
    ~SlowPicture()
    {
        release();
        PictureCache::instance().setBeforeOpenHook({});
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool reached()
    {
        std::lock_guard lock(m_mutex);
        return m_reached;
    }

private:
    QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_open = false;
};

SealDesign PictureDesign(const QString& path)
{
    SealDesign design;
    design.record = BlankSeal(100, 100);
    design.record.shapes[0] = Shape(ShapeImage, 60, 60);
    SetFieldText(design.record.shapes[0].imagePath, reinterpret_cast<const char16_t*>(path.utf16()));
    return design;
}

SealDesign SquareDesign(int side)
{
    SealDesign design;
    design.record = BlankSeal(side, side);
    design.record.shapes[0] = Shape(ShapeSolidRect, side / 2, side / 2);
    return design;
}

QRgb Centre(const QImage& image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

struct Shown {
    quint64 generation = 0;
    SealDesign design;
    QImage bitmap;
};

} // namespace

class TestRenderService : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString RedPicture(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        return red.save(path) ? path : QString();
    }

private slots:
    void init() { PictureCache::instance().clear(); }

    // Requests made while one is drawn: the ones overtaken are never drawn
    // or shown, what is shown only ever gets newer, and the newest is shown
    // last, with the service running until then.
    void latestPreviewWins()
    {
        RenderService service;
        QList<Shown> shown;
        connect(&service, &RenderService::previewReady, this,
                [&](quint64 generation, const SealDesign& design, const QImage& bitmap) {
                    shown.append({generation, design, bitmap});
                });
        QSignalSpy running(&service, &RenderService::previewRunningChanged);
        for (int side = 40; side <= 200; side += 20)
            service.requestPreview(SquareDesign(side));
        const quint64 latest = service.latestGeneration();
        QCOMPARE(latest, quint64(9));
        QVERIFY(service.isPreviewRunning());
        QTRY_COMPARE(service.shownGeneration(), latest);
        QVERIFY(!service.isPreviewRunning());
        QCOMPARE(running.count(), 2);
        QVERIFY(!shown.isEmpty());
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY(shown[i].generation > shown[i - 1].generation);
        QCOMPARE(shown.last().generation, latest);
        QCOMPARE(shown.last().design.record.width, 200);
        QCOMPARE(shown.last().bitmap.size(), QSize(200, 200));
        // Nothing older arrives later.
        QTest::qWait(50);
        QCOMPARE(shown.last().generation, latest);
    }

    // The preview does not wait for a picture still being read: it is shown
    // without it, and again with it once the picture arrives.
    void previewShowsPictureWhenItArrives()
    {
        const QString path = RedPicture(QStringLiteral("late-preview.png"));
        QVERIFY(!path.isEmpty());
        SlowPicture slow(path);
        RenderService service;
        QList<Shown> shown;
        connect(&service, &RenderService::previewReady, this,
                [&](quint64 generation, const SealDesign& design, const QImage& bitmap) {
                    shown.append({generation, design, bitmap});
                });
        service.requestPreview(PictureDesign(path));
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(qAlpha(Centre(shown[0].bitmap)), 0);
        QVERIFY(slow.reached());
        QCOMPARE(int(PictureRefusal(path).code), int(PictureFailureCode::Loading));

        slow.release();
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(Centre(shown[1].bitmap), qRgb(255, 0, 0));
        QVERIFY(shown[1].generation > shown[0].generation);
        QTRY_VERIFY(!service.isPreviewRunning());
        QVERIFY(!PictureRefusal(path).failed());
    }

    void exportWaitsForLatePicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("dpi");
        QTest::newRow("png at its own size") << "seal.png" << 0.0;
        QTest::newRow("bmp at its own size") << "seal.bmp" << 0.0;
        QTest::newRow("png at 300 dpi") << "seal-300.png" << 300.0;
    }

    // The export of a design whose picture the preview left out, because it
    // was still being read, waits for the picture and contains it.
    void exportWaitsForLatePicture()
    {
        QFETCH(QString, name);
        QFETCH(double, dpi);
        const QString picture = RedPicture(QStringLiteral("late-") + name + QStringLiteral(".png"));
        QVERIFY(!picture.isEmpty());
        SlowPicture slow(picture);
        const SealDesign design = PictureDesign(picture);

        // The preview, as the window has it: no picture.
        SealRenderer preview([&design](SealTemplate& target) { target = design.record; });
        preview.setPictureWait(std::chrono::milliseconds(0));
        preview.RenderSeal();
        QVERIFY(preview.hasSealBitmap());
        QCOMPARE(qAlpha(Centre(preview.sealBitmap())), 0);

        const QString path = m_dir.filePath(name);
        const PictureExportJob job = PictureExportJob::FromRenderer(preview, path, {dpi, PhysicalSize {10, 10}});
        QFuture<PictureExportResult> written = RenderService::run<PictureExportResult>(
            [job](QPromise<PictureExportResult>& promise) { promise.addResult(job.write()); });
        QTRY_VERIFY(slow.reached());
        slow.release();
        written.waitForFinished();
        QVERIFY2(written.result().ok, qPrintable(OutputFailureText(written.result().failure)));
        const QImage file(path);
        QVERIFY(!file.isNull());
        QCOMPARE(Centre(file) & 0xffffff, qRgb(255, 0, 0) & 0xffffff);
    }

    // A task stops at its next check once cancelled; a service destroyed with
    // previews still queued hands none of them over.
    void cancelStopsWork()
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        int steps = 0;
        QFuture<int> future = RenderService::run<int>([&](QPromise<int>& promise) {
            {
                std::lock_guard lock(mutex);
                started = true;
            }
            changed.notify_all();
            while (!promise.isCanceled()) {
                std::unique_lock lock(mutex);
                ++steps;
                changed.wait_for(lock, std::chrono::milliseconds(5));
            }
            promise.addResult(steps);
        });
        {
            std::unique_lock lock(mutex);
            QVERIFY(changed.wait_for(lock, std::chrono::seconds(20), [&] { return started; }));
        }
        future.cancel();
        future.waitForFinished();
        QVERIFY(future.isCanceled());
        QVERIFY(future.isFinished());

        int handedOver = 0;
        {
            RenderService service;
            connect(&service, &RenderService::previewReady, this, [&] { ++handedOver; });
            for (int side = 100; side <= 400; side += 100)
                service.requestPreview(SquareDesign(side));
        }
        QTest::qWait(50);
        QCOMPARE(handedOver, 0);
    }
};

QTEST_MAIN(TestRenderService)
#include "test_render_service.moc"
