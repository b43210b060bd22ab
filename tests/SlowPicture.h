#pragma once

// A picture file that answers only when the test lets it: the picture
// cache's reading thread waits before opening it until release().

#include "PictureCache.h"

#include <QString>

#include <condition_variable>
#include <mutex>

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

} // namespace vermilion::test
