#include "RenderService.h"

#include "FieldText.h"
#include "PictureCache.h"
#include "PictureShape.h"
#include "SealEnums.h"
#include "SealRenderer.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

namespace vermilion {

namespace {

bool UsesPicture(const SealDesign& design, const QString& path)
{
    for (const SealShape& shape : design.record.shapes) {
        if (shape.type == ShapeImage && ShapePicturePath(shape, design.extension.pictureFolder.path) == path)
            return true;
    }
    return false;
}

// The threads and the tasks that run on them, for the whole program.
struct Threads {
    std::mutex mutex;
    QThreadPool* pool = nullptr;
    bool closed = false;
    QList<QFuture<void>> tasks; // those not known to have ended
};

Threads& ProgramThreads()
{
    // Never destroyed: a thread left running by shutdown() may still reach it.
    static Threads* const threads = new Threads;
    return *threads;
}

} // namespace

// What the preview renders share with the service; kept alive by the
// renders still queued after the service has gone.
struct RenderService::Shared {
    // One preview renderer, so that what it keeps between renders (the
    // seal font, glyph outlines) serves the next one; one render at a time.
    std::mutex renderMutex;
    SealRenderer renderer;
    std::atomic<quint64> newest {0};
    // Held while a render hands its preview over, so that none is handed to
    // a service being destroyed.
    std::mutex deliverMutex;
    RenderService* service = nullptr;
};

RenderService::RenderService(QObject* parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    m_shared->service = this;
    m_shared->renderer.setPictureWait(std::chrono::milliseconds(0));
    m_listener = PictureCache::instance().addArrivalListener([this](const QString& path, bool redraw) {
        if (redraw)
            QMetaObject::invokeMethod(this, [this, path] { pictureArrived(path); }, Qt::QueuedConnection);
    });
}

RenderService::~RenderService()
{
    PictureCache::instance().removeArrivalListener(m_listener);
    m_shared->newest = std::numeric_limits<quint64>::max(); // queued renders skip
    {
        std::lock_guard lock(m_shared->deliverMutex);
        m_shared->service = nullptr;
    }
    // The render under way ends before its renderer's resources go.
    std::lock_guard lock(m_shared->renderMutex);
    m_shared->renderer.ReleaseRenderResources();
}

QThreadPool* RenderService::pool()
{
    Threads& threads = ProgramThreads();
    std::lock_guard lock(threads.mutex);
    if (!threads.pool && !threads.closed) {
        threads.pool = new QThreadPool;
        // Room for a preview, an export or print, and stamping work that
        // is left to end on its own, even on one core.
        threads.pool->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        if (QCoreApplication::instance()) {
            // Ends after the service (routines run last to first), which
            // lets no more work start before the cache stops reading.
            PictureCache::instance().endWithApplication();
            qAddPostRoutine([] { RenderService::shutdown(); });
        }
    }
    return threads.pool;
}

void RenderService::startOnPool(std::function<void()> task)
{
    if (QThreadPool* threads = pool())
        threads->start(std::move(task));
    // else the program is ending: the task is dropped unstarted.
}

void RenderService::track(QFuture<void> future)
{
    Threads& threads = ProgramThreads();
    std::lock_guard lock(threads.mutex);
    threads.tasks.removeIf([](const QFuture<void>& task) { return task.isFinished(); });
    threads.tasks.append(std::move(future));
}

void RenderService::shutdown(std::chrono::milliseconds wait)
{
    Threads& threads = ProgramThreads();
    QThreadPool* running = nullptr;
    QList<QFuture<void>> tasks;
    {
        std::lock_guard lock(threads.mutex);
        if (threads.closed)
            return;
        threads.closed = true;
        running = threads.pool;
        tasks.swap(threads.tasks);
    }
    for (QFuture<void>& task : tasks)
        task.cancel();
    // Renders waiting for a picture stop waiting.
    PictureCache::instance().shutdown();
    if (!running)
        return;
    running->clear();
    if (!running->waitForDone(int(wait.count())))
        return; // work that does not end keeps its threads: left as it is
    {
        std::lock_guard lock(threads.mutex);
        threads.pool = nullptr;
    }
    delete running;
}

bool RenderService::isShutDown()
{
    Threads& threads = ProgramThreads();
    std::lock_guard lock(threads.mutex);
    return threads.closed;
}

QFuture<QImage> RenderService::renderImage(const SealDesign& design, QSize size, std::chrono::milliseconds pictureWait)
{
    return run<QImage>([design, size, pictureWait](QPromise<QImage>& promise) {
        SealRenderer renderer;
        renderer.setPictureWait(pictureWait);
        promise.addResult(renderer.RenderSealImage(design.record, design.extension, size.width(), size.height()));
        renderer.ReleaseRenderResources();
    });
}

quint64 RenderService::requestPreview(const SealDesign& design)
{
    const quint64 generation = ++m_requested;
    m_latest = design;
    m_hasLatest = true;
    startPreview(generation, design);
    if (!m_running) {
        m_running = true;
        emit previewRunningChanged(true);
    }
    return generation;
}

void RenderService::startPreview(quint64 generation, const SealDesign& design)
{
    m_shared->newest = generation;
    startOnPool([shared = m_shared, generation, design] {
        std::lock_guard render(shared->renderMutex);
        if (shared->newest.load() != generation)
            return; // a newer request is queued behind this one
        SealRenderer& renderer = shared->renderer;
        renderer.setRecordSource([&design](SealTemplate& target) { target = design.record; });
        renderer.setExtensionSource([&design](SealExtension& target) { target = design.extension; });
        renderer.RenderSeal();
        // The bitmap handed over is the renderer's own until its next
        // render, which then draws in a buffer of its own.
        const QImage bitmap = renderer.sealBitmap();
        const SealDesign drawn {renderer.renderRecord(), renderer.renderExtension()};
        renderer.setRecordSource({});
        renderer.setExtensionSource({});
        std::lock_guard deliver(shared->deliverMutex);
        if (RenderService* service = shared->service) {
            QMetaObject::invokeMethod(
                service, [service, generation, drawn, bitmap] { service->deliver(generation, drawn, bitmap); },
                Qt::QueuedConnection);
        }
    });
}

void RenderService::deliver(quint64 generation, const SealDesign& design, const QImage& bitmap)
{
    if (generation <= m_delivered)
        return;
    m_delivered = generation;
    emit previewReady(generation, design, bitmap);
    if (generation == m_requested && m_running) {
        m_running = false;
        emit previewRunningChanged(false);
    }
}

void RenderService::pictureArrived(const QString& path)
{
    // The latest preview may have left the picture out: draw it again.
    if (m_hasLatest && UsesPicture(m_latest, path))
        requestPreview(m_latest);
}

} // namespace vermilion
