#pragma once

#include "PictureFailure.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <functional>

namespace vermilion {

// How long a render waits for a picture file to be read and decoded.
inline constexpr std::chrono::milliseconds PictureTimeLimit {5000};
// How many files are read and decoded at once; further look-ups queue.
inline constexpr int ReaderThreads = 4;
// How long the end of the program waits for reads under way.
inline constexpr std::chrono::milliseconds ShutdownWait {2000};

// A picture for drawing, or why none is drawn.
struct PictureLookup {
    QImage image;
    PictureFailure refusal; // None when the image is drawn, or when the path is empty
    bool loading = false; // refused only because the file is still being read
};

// Pictures of picture shapes, each read and decoded once: kept by path and
// checked against the file's size, modification time and identity on every
// look-up, decoded again when they change. Reading and decoding run on the
// cache's own ReaderThreads threads, so that a file system that never
// answers holds up a render for at most PictureTimeLimit, and later renders
// not at all, until the file answers; many files looked up at once queue for
// those threads. They are the cache's own rather than the render threads, so
// that renders waiting for pictures never wait for a thread they hold
// themselves. Decoding is bounded as DecodePictureBytes() says.
// Thread-safe.
class PictureCache {
public:
    static PictureCache& instance();

    // The picture at `path`, waiting at most `wait` for it.
    PictureLookup fetch(const QString& path, std::chrono::milliseconds wait = PictureTimeLimit);
    // The picture at `path` as its last read left it, without reading or
    // waiting: what a render that did not wait drew (a null image when it
    // drew none).
    QImage kept(const QString& path) const;
    // Why the last look-up of `path` drew nothing; None when it drew the
    // picture or when it was never looked up.
    PictureFailure refusal(const QString& path) const;
    // Whether the last look-up of `path` drew nothing only because the file
    // was still being read.
    bool stillLoading(const QString& path) const;
    // Called, on the reading thread, when a file that a look-up gave up
    // waiting for has been read. `redraw` when a render now draws something
    // else than that look-up gave: the picture it left out, or a new one in
    // place of the picture read before (a look-up with a short wait takes
    // that while the file is checked again). How long a look-up waits is
    // the caller's (SealRenderer::setPictureWait).
    using ArrivalListener = std::function<void(const QString& path, bool redraw)>;
    // Returns an id for removeArrivalListener.
    int addArrivalListener(ArrivalListener listener);
    // Once this returns the listener is not running and is never called again.
    void removeArrivalListener(int id);
    // Runs before each file is opened, on the reading thread: lets tests
    // stand in for a file system that does not answer.
    void setBeforeOpenHook(std::function<void(const QString& path)> hook);
    // Runs, on the looking-up thread and with the cache locked (it must not
    // call the cache), each time a look-up is about to wait for a read not
    // yet done, with the longest it will wait: lets tests see who waits and
    // how long without timing anything.
    void setBeforeWaitHook(std::function<void(const QString& path, std::chrono::milliseconds wait)> hook);
    // Forgets every picture (those being read are dropped when they finish).
    void clear();

    // Ends reading, once, for the end of the program (called as the
    // application object goes, and by RenderService::shutdown()): look-ups
    // from then on start no read and wait for none (they take a picture
    // already kept, else none, as still being read), reads not yet started
    // are dropped, and those under way are waited for at most `wait`; a
    // read still under way after that (a file system that does not answer)
    // decodes nothing when it ends.
    void shutdown(std::chrono::milliseconds wait = ShutdownWait);
    bool isShutDown() const;
    // Makes shutdown() run as the application object goes (the first read
    // does this); a part that uses the cache from threads of its own calls
    // it before it arranges its own end, so that the cache ends after it.
    void endWithApplication();

private:
    PictureCache() = default;
    struct Private;
    Private& d() const;
};

// Why the picture at `path` was not drawn by the last render that used it;
// None when it was drawn (PictureFailureText() words it).
PictureFailure PictureRefusal(const QString& path);
// Whether it was not drawn only because the file was still being read.
bool PictureStillLoading(const QString& path);

} // namespace vermilion
