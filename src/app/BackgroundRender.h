#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <QImage>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vermilion {

// Renders seals on a thread of its own, so that a heavy design never holds
// up the window. The latest request wins: a request made while another is
// being drawn replaces any that has not started. Finished seals are handed
// back on the thread that owns this object, newest first, never one older
// than what was handed back before.
class BackgroundRender : public QObject {
    Q_OBJECT
public:
    using Finished
        = std::function<void(const SealTemplate& record, const SealExtension& extension, const QImage& bitmap)>;

    explicit BackgroundRender(Finished finished, QObject* parent = nullptr);
    ~BackgroundRender() override;

    // The design: its record and what is kept beyond it (ovals, the aged look).
    void request(const SealTemplate& record, const SealExtension& extension);
    // True from a request until its seal (or a newer one) is handed back.
    bool isRunning() const { return m_running; }

signals:
    void runningChanged(bool running);

private:
    void run();
    void deliver(quint64 generation, const SealTemplate& record, const SealExtension& extension,
                 const QImage& bitmap);

    Finished m_finished;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<SealTemplate> m_pending;
    SealExtension m_pendingExtension;
    quint64 m_requested = 0;   // generation of the newest request
    quint64 m_pendingGeneration = 0;
    quint64 m_delivered = 0;   // on the owning thread
    bool m_stop = false;
    bool m_running = false;    // on the owning thread
    std::thread m_thread;
};

} // namespace vermilion
