#pragma once

#include "PictureFailure.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <functional>

namespace vermilion {

// How long a render waits for a picture file to be read and decoded.
inline constexpr std::chrono::milliseconds PictureTimeLimit {5000};

// A picture for drawing, or why none is drawn.
struct PictureLookup {
    QImage image;
    PictureFailure refusal; // None when the image is drawn, or when the path is empty
    bool loading = false; // refused only because the file is still being read
};

// Pictures of picture shapes, each read and decoded once: kept by path and
// checked against the file's size, modification time and identity on every
// look-up, decoded again when they change. Reading and decoding run on a
// thread of their own, so that a file system that never answers holds up a
// render for at most PictureTimeLimit, and later renders not at all, until
// the file answers. Decoding is bounded as DecodePictureBytes() says.
// Thread-safe.
class PictureCache {
public:
    static PictureCache& instance();

    // The picture at `path`, waiting at most `wait` for it.
    PictureLookup fetch(const QString& path, std::chrono::milliseconds wait = PictureTimeLimit);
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
    // Forgets every picture (those being read are dropped when they finish).
    void clear();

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
