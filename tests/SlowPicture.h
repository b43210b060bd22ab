#pragma once

// A picture file that answers only when the test lets it: the picture
// cache's reading thread waits before opening it until release().

#include "PictureCache.h"

#include <QString>

#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace vermilion::test {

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
    SlowPicture(const SlowPicture&) = delete;
    SlowPicture& operator=(const SlowPicture&) = delete;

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

// Records every wait that a picture look-up enters for a read not yet done:
// how long it would wait at most, and whether it is on the thread that made
// the recorder (the window's thread in GUI tests). Shows who waits and how
// long without timing anything.
class PictureWaits {
public:
    PictureWaits()
        : m_thread(QThread::currentThread())
    {
        PictureCache::instance().setBeforeWaitHook([this](const QString&, std::chrono::milliseconds wait) {
            std::lock_guard lock(m_mutex);
            (QThread::currentThread() == m_thread ? m_here : m_elsewhere).push_back(wait);
        });
    }
    ~PictureWaits() { PictureCache::instance().setBeforeWaitHook({}); }
    PictureWaits(const PictureWaits&) = delete;
    PictureWaits& operator=(const PictureWaits&) = delete;

    // The waits entered on the recorder's thread, and on any other.
    std::vector<std::chrono::milliseconds> here()
    {
        std::lock_guard lock(m_mutex);
        return m_here;
    }
    std::vector<std::chrono::milliseconds> elsewhere()
    {
        std::lock_guard lock(m_mutex);
        return m_elsewhere;
    }
    // The longest wait entered on the recorder's thread (0 for none).
    std::chrono::milliseconds longestHere()
    {
        std::lock_guard lock(m_mutex);
        std::chrono::milliseconds longest {0};
        for (std::chrono::milliseconds wait : m_here)
            longest = std::max(longest, wait);
        return longest;
    }

private:
    QThread* m_thread;
    std::mutex m_mutex;
    std::vector<std::chrono::milliseconds> m_here;
    std::vector<std::chrono::milliseconds> m_elsewhere;
};

} // namespace vermilion::test
