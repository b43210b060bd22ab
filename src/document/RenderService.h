#pragma once

#include "SealDesign.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPromise>
#include <QSize>

#include <chrono>
#include <functional>
#include <memory>

class QThreadPool;

namespace vermilion {

// Where the program's renders and long tasks run, away from the window's
// thread: the preview, the zoomed preview, thumbnails, picture export,
// printing and stamping.
//
// The preview: every request gets the next generation number; a render
// whose generation is no longer the newest is skipped, and a finished one
// older than one already handed back is dropped, so the latest request
// wins. Preview renders do not wait for pictures: the picture cache tells
// when one arrives, and the latest preview is drawn again.
//
// Tasks: run() starts work on the pool with a QPromise for its result,
// progress and cancel (QFuture::cancel() makes QPromise::isCanceled() true).
// How long a render waits for pictures is its own argument.
class RenderService : public QObject {
    Q_OBJECT
public:
    explicit RenderService(QObject* parent = nullptr);
    // Drops the previews not yet handed back and waits for the one being
    // drawn; tasks started with run() own what they use and go on.
    ~RenderService() override;

    // Asks for the preview of `design`; returns its generation.
    quint64 requestPreview(const SealDesign& design);
    // True from a request until its preview (or a newer one) is handed back.
    bool isPreviewRunning() const { return m_running; }
    // The generation of the newest request, and of the last preview handed back.
    quint64 latestGeneration() const { return m_requested; }
    quint64 shownGeneration() const { return m_delivered; }

    // The threads every render and task runs on, made when first asked
    // for; null once shutdown() has seen them end.
    static QThreadPool* pool();

    // Ends the service's threads, once, for the end of the program; runs by
    // itself as the application object goes (the window and the documents
    // are gone by then, the application's resources not yet). Cancels every
    // task started with run() (QPromise::isCanceled()), drops the work not
    // yet started (its futures end cancelled), ends the picture look-ups
    // (PictureCache::shutdown(), so that no render waits for a picture any
    // more) and waits at most `wait` for the work under way. Work started
    // after it is dropped the same way.
    static void shutdown(std::chrono::milliseconds wait = std::chrono::seconds(10));
    static bool isShutDown();

    // Runs `work(promise)` on the pool; the promise is started before and
    // finished after it.
    template <typename T>
    static QFuture<T> run(std::function<void(QPromise<T>&)> work)
    {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        track(QFuture<void>(future));
        // Dropped unstarted, the task's promise goes with it, which ends the
        // future cancelled.
        startOnPool([promise, work = std::move(work)] {
            if (!promise->isCanceled())
                work(*promise);
            promise->finish();
        });
        return future;
    }

    // The design drawn at `size` (see SealRenderer::RenderSealImage),
    // waiting at most `pictureWait` for each picture.
    static QFuture<QImage> renderImage(const SealDesign& design, QSize size, std::chrono::milliseconds pictureWait);

signals:
    // The preview of `generation`: the design drawn and its seal bitmap.
    void previewReady(quint64 generation, const vermilion::SealDesign& design, const QImage& bitmap);
    void previewRunningChanged(bool running);

private:
    struct Shared;
    static void startOnPool(std::function<void()> task);
    // Keeps the future of a task until it ends, for shutdown() to cancel.
    static void track(QFuture<void> future);
    void startPreview(quint64 generation, const SealDesign& design);
    void deliver(quint64 generation, const SealDesign& design, const QImage& bitmap);
    void pictureArrived(const QString& path);

    std::shared_ptr<Shared> m_shared;
    SealDesign m_latest;
    bool m_hasLatest = false;
    quint64 m_requested = 0;
    quint64 m_delivered = 0;
    bool m_running = false;
    int m_listener = 0;
};

} // namespace vermilion
