// The render service: the latest preview wins, a preview left without a
// picture still being read is drawn again when it arrives, an export of such
// a design waits for the picture, tasks stop when cancelled, picture
// look-ups share a few threads, and the program ends in order while renders
// and look-ups run.

#include "FieldText.h"
#include "PictureCache.h"
#include "PictureExport.h"
#include "PictureShape.h"
#include "RenderFixtures.h"
#include "RenderService.h"
#include "SlowPicture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace vermilion;
using namespace vermilion::test;

namespace {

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

// The argument that makes this program run QuitWhileWorking() instead of the tests.
constexpr char QuitWhileWorkingArgument[] = "--quit-while-working";

// Starts renders that wait for pictures being read, picture look-ups of
// distinct files, and a task that runs until it is cancelled, then ends the
// application at once. Prints what it saw after the application is gone;
// exits 0 when every task had ended by then.
int QuitWhileWorking(int argc, char** argv)
{
    auto loopEnded = std::make_shared<std::atomic<bool>>(false);
    auto rendersLeft = std::make_shared<std::atomic<int>>(0);
    {
        QGuiApplication app(argc, argv);
        QTemporaryDir dir;
        QImage red(64, 64, QImage::Format_RGB32);
        red.fill(Qt::red);
        QStringList paths;
        for (int i = 0; i < 24; ++i) {
            paths.append(dir.filePath(QStringLiteral("p%1.png").arg(i)));
            if (!red.save(paths.last()))
                return 2;
        }
        // Every file answers slowly.
        PictureCache::instance().setBeforeOpenHook(
            [](const QString&) { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
        std::atomic<bool> started = false;
        RenderService::run<int>([loopEnded, &started](QPromise<int>& promise) {
            started = true;
            while (!promise.isCanceled())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            *loopEnded = true;
        });
        for (const QString& path : std::as_const(paths)) {
            ++*rendersLeft;
            RenderService::run<QImage>([rendersLeft, design = PictureDesign(path)](QPromise<QImage>& promise) {
                SealRenderer renderer;
                renderer.setPictureWait(PictureTimeLimit);
                promise.addResult(renderer.RenderSealImage(design.record, design.extension, 200, 200));
                --*rendersLeft;
            });
        }
        std::thread lookups([paths] {
            for (const QString& path : paths)
                PictureCache::instance().fetch(path, std::chrono::milliseconds(0));
        });
        lookups.join();
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool ended = *loopEnded && RenderService::isShutDown() && PictureCache::instance().isShutDown();
    std::printf("loop ended: %d, renders not started or unfinished: %d\n", int(loopEnded->load()),
                rendersLeft->load());
    return ended ? 0 : 1;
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
        // The read starts on a reading thread of its own time.
        QTRY_VERIFY(slow.reached());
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

    void exportDrawsAgainOnlyWithoutPictureWait_data()
    {
        QTest::addColumn<int>("bitmapWaitMs");
        QTest::addColumn<int>("reads");
        QTest::newRow("bitmap of a preview, which waits for none") << 0 << 1;
        QTest::newRow("bitmap drawn with a brief wait") << 150 << 1;
        QTest::newRow("bitmap drawn waiting as long as the export") << int(PictureTimeLimit.count()) << 0;
    }

    // An export at the design's own size draws the seal again, to wait for
    // its pictures, only when its bitmap was drawn waiting less long than
    // the export would: each drawing checks the picture file once.
    void exportDrawsAgainOnlyWithoutPictureWait()
    {
        QFETCH(int, bitmapWaitMs);
        QFETCH(int, reads);
        const QString picture = RedPicture(QStringLiteral("read-%1.png").arg(bitmapWaitMs));
        QVERIFY(!picture.isEmpty());
        const SealDesign design = PictureDesign(picture);
        QVERIFY(!PictureCache::instance().fetch(picture).image.isNull());
        SealRenderer drawn([&design](SealTemplate& target) { target = design.record; });
        drawn.setPictureWait(std::chrono::milliseconds(bitmapWaitMs));
        drawn.RenderSeal();
        QCOMPARE(Centre(drawn.sealBitmap()), qRgb(255, 0, 0));
        // The check of the file a short wait leaves running ends first.
        QVERIFY(!PictureCache::instance().fetch(picture).image.isNull());

        std::atomic<int> opened = 0;
        PictureCache::instance().setBeforeOpenHook([&](const QString& path) {
            if (path == picture)
                ++opened;
        });
        const QString path = m_dir.filePath(QStringLiteral("drawn-%1.png").arg(bitmapWaitMs));
        const PictureExportJob job = PictureExportJob::FromRenderer(drawn, path, {});
        QCOMPARE(job.sealPictureWait, std::chrono::milliseconds(bitmapWaitMs));
        const PictureExportResult written = job.write();
        PictureCache::instance().setBeforeOpenHook({});
        QVERIFY2(written.ok, qPrintable(OutputFailureText(written.failure)));
        QCOMPARE(opened.load(), reads);
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32), drawn.sealBitmap());
    }

    // Pictures read ahead on the service's threads, waiting for them, are in
    // a later drawing that waits for none (as the print preview's pages,
    // which Qt asks for on the window's thread, are drawn).
    void picturesReadAheadAreDrawnWithoutWaiting()
    {
        const QString picture = RedPicture(QStringLiteral("ahead.png"));
        QVERIFY(!picture.isEmpty());
        SlowPicture slow(picture);
        const SealDesign design = PictureDesign(picture);
        QFuture<void> read = RenderService::run<void>(
            [record = design.record](QPromise<void>&) { ReadShapePictures(record); });
        QTRY_VERIFY(slow.reached());
        QTest::qWait(20);
        QVERIFY(!read.isFinished());
        slow.release();
        read.waitForFinished();
        SealRenderer painter;
        painter.setPictureWait(std::chrono::milliseconds(0));
        QCOMPARE(Centre(painter.RenderSealImage(design.record, design.extension, 100, 100)), qRgb(255, 0, 0));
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

    // Look-ups of many distinct files at once read them on a few threads,
    // not one each, and every picture still arrives.
    void lookupsShareFewThreads()
    {
        QStringList paths;
        for (int i = 0; i < 4 * ReaderThreads; ++i)
            paths.append(RedPicture(QStringLiteral("many-%1.png").arg(i)));
        QVERIFY(!paths.contains(QString()));
        std::mutex mutex;
        QSet<QThread*> readers;
        int reading = 0;
        int mostAtOnce = 0;
        PictureCache::instance().setBeforeOpenHook([&](const QString&) {
            {
                std::lock_guard lock(mutex);
                readers.insert(QThread::currentThread());
                mostAtOnce = std::max(mostAtOnce, ++reading);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::lock_guard lock(mutex);
            --reading;
        });
        for (const QString& path : std::as_const(paths))
            PictureCache::instance().fetch(path, std::chrono::milliseconds(0));
        for (const QString& path : std::as_const(paths))
            QVERIFY2(!PictureCache::instance().fetch(path).image.isNull(), qPrintable(path));
        PictureCache::instance().setBeforeOpenHook({});
        std::lock_guard lock(mutex);
        QVERIFY2(mostAtOnce <= ReaderThreads, qPrintable(QString::number(mostAtOnce)));
        QVERIFY2(readers.size() <= ReaderThreads, qPrintable(QString::number(readers.size())));
    }

    // The program ends while renders wait for pictures, look-ups read files
    // and a task runs: the application object's end cancels and waits for
    // them, so that none runs on after it, and nothing crashes.
    void quitWhileWorking()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(QuitWhileWorkingArgument)});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.constData());
        QVERIFY2(child.exitCode() == 0, output.constData());
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], QuitWhileWorkingArgument) == 0)
        return QuitWhileWorking(argc, argv);
    QGuiApplication app(argc, argv);
    TestRenderService tests;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tests, argc, argv);
}
#include "test_render_service.moc"
