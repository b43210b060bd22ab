/*
 * Keeps one worker thread that draws seals while the owning thread goes on. request stores the
 * newest design under the mutex and wakes the worker. run takes that design, renders outside the
 * lock and queues deliver back to the owning thread with the generation it drew. deliver drops
 * anything not newer than what was already handed over, and clears the running flag only when the
 * newest request arrives.
 */
#include "BackgroundRender.h"

#include "SealRenderer.h"

#include <QMetaObject>
#include <QPointer>

namespace vermilion {

BackgroundRender::BackgroundRender(Finished finished, QObject* parent)
    : QObject(parent)
    , m_finished(std::move(finished))
{
    // Started last, after m_finished is set, because the thread uses this from its first instant.
    m_thread = std::thread([this] { run(); });
}

BackgroundRender::~BackgroundRender()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // A render already under way still finishes before join returns, but no new one starts.
        m_pending.reset();
    }
    m_wake.notify_all();
    m_thread.join();
}

void BackgroundRender::request(const SealTemplate& record, const SealExtension& extension)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending = record;
        m_pendingExtension = extension;
        // Overwrites any design the worker has not taken yet. Example: requests 2 and 3 made while
        // 1 is drawn leave only 3 to draw next.
        m_pendingGeneration = ++m_requested;
    }
    m_wake.notify_all();
    if (!m_running) {
        m_running = true;
        emit runningChanged(true);
    }
}

void BackgroundRender::run()
{
    SealTemplate record {};
    SealExtension extension;
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    renderer.setExtensionSource([&extension](SealExtension& target) { target = extension; });
    for (;;) {
        quint64 generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_pending.has_value(); });
            if (m_stop)
                break;
            record = *m_pending;
            extension = m_pendingExtension;
            generation = m_pendingGeneration;
            // Emptied under the lock, so the wait above blocks until the next request.
            m_pending.reset();
        }
        renderer.RenderSeal();
        // The bitmap handed over is the renderer's own until its next render,
        // which then draws in a buffer of its own.
        const QImage bitmap = renderer.sealBitmap();
        const SealTemplate drawn = renderer.renderRecord();
        const SealExtension drawnExtension = renderer.renderExtension();
        QMetaObject::invokeMethod(
            this, [this, generation, drawn, drawnExtension, bitmap] { deliver(generation, drawn, drawnExtension, bitmap); },
            Qt::QueuedConnection);
    }
    renderer.ReleaseRenderResources();
}

void BackgroundRender::deliver(quint64 generation, const SealTemplate& record, const SealExtension& extension,
                               const QImage& bitmap)
{
    if (generation <= m_delivered)
        return;
    m_delivered = generation;
    if (m_finished)
        m_finished(record, extension, bitmap);
    bool newest = false;
    {
        std::lock_guard lock(m_mutex);
        // Example: with 3 requested, deliver(1) hands its seal over but keeps running true;
        // deliver(3) ends it.
        newest = generation == m_requested;
    }
    if (newest && m_running) {
        m_running = false;
        emit runningChanged(false);
    }
}

} // namespace vermilion
