/*
 * Keeps decoded pictures by path and reads and decodes them on a pool of reading threads, so that
 * a look-up waits only a bounded time. fetch() finds or starts a Job for the path under the mutex,
 * then waits on the condition variable until the job is done, its deadline passes or the cache
 * closes; failing that it returns the stored picture or a loading or timed-out refusal. On a
 * reader, run() opens the file, reuses the stored entry when its key still matches, else reads and
 * decodes, then stores, finishes the job and wakes waiters. Listeners hear of a read only when a
 * look-up gave up on it or took a stored picture the read did not reuse.
 */
#include "PictureCache.h"

#include "ReadableFile.h"

#include "PictureDecoder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace vermilion {

namespace {

// Decoded pictures kept at most, in bytes of image memory; the least recently
// used go first.
constexpr qint64 CacheByteLimit = qint64(512) << 20;

using Clock = std::chrono::steady_clock;

// Device and inode tell which file was opened; size and modification time to the nanosecond tell
// whether it changed. A stored entry is reused only when every field matches the file as opened
// now.
struct FileKey {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    bool operator==(const FileKey&) const = default;
};

// lastUse holds the value of the use counter at the entry's latest look-up, for
// least-recently-used eviction; bytes is the image size counted in Private::bytes.
struct Entry {
    FileKey key;
    PictureLookup picture;
    quint64 lastUse = 0;
    qint64 bytes = 0;
};

// One read under way for a path, shared between look-ups and the reader thread; its flags and
// result are written only with Private::mutex held.
struct Job {
    // The time limit counts from here, so a look-up arriving late in a read waits only what is
    // left of PictureTimeLimit.
    Clock::time_point started = Clock::now();
    bool done = false;
    bool gaveUp = false; // a look-up stopped waiting for it
    bool servedCached = false; // a look-up took the picture read before
    PictureLookup result;
};

// An EINVAL from the file is reported as NotRegularFile; any other error number as a read failure
// carrying that number.
PictureFailure ReadFailure(int errorNumber)
{
    if (errorNumber == EINVAL)
        return PictureFailure::Of(PictureFailureCode::NotRegularFile);
    return PictureFailure::Read(errorNumber);
}

// Opens the file without blocking on a FIFO or device; only regular files.
bool OpenPicture(const QString& path, ReadableFile& file, FileKey& key, PictureFailure& failure)
{
    if (!file.open(QFile::encodeName(path).toStdString())) {
        failure = ReadFailure(file.error() == EISDIR ? EISDIR : file.error());
        return false;
    }
    // The key comes from the opened file's own status, not from the path, so it describes the very
    // file that is then read.
    const struct stat& info = file.status();
    key = {info.st_dev, info.st_ino, info.st_size, std::int64_t(info.st_mtim.tv_sec), info.st_mtim.tv_nsec};
    return true;
}

bool ReadPicture(ReadableFile& file, off_t size, QByteArray& bytes, PictureFailure& failure)
{
    // Checked against the stat size before anything is allocated, so an oversized file is refused
    // without reading it.
    if (size > PictureFileSizeLimit) {
        failure = PictureFailure::Of(PictureFailureCode::FileTooLarge, PictureFileSizeLimit);
        return false;
    }
    bytes.resize(qsizetype(size));
    const std::int64_t got = file.read(bytes.data(), std::size_t(bytes.size()));
    if (got < 0) {
        failure = ReadFailure(file.error());
        return false;
    }
    // The buffer was sized from the stat and is cut to the count the read returned, so a file that
    // shrank since the stat gives only its remaining bytes.
    bytes.truncate(qsizetype(got));
    return true;
}

} // namespace

// mutex guards every field but listeners and nextListener, which listenersMutex guards.
struct PictureCache::Private {
    mutable std::mutex mutex;
    std::condition_variable changed;
    QHash<QString, Entry> entries;
    // A job stays here after look-ups gave up on it, until its read ends; later look-ups then find
    // it and return TimedOut at once instead of starting a second read of a file that does not
    // answer.
    QHash<QString, std::shared_ptr<Job>> jobs;
    QHash<QString, PictureLookup> refusals; // without their images
    std::function<void(const QString&)> beforeOpen;
    std::function<void(const QString&, std::chrono::milliseconds)> beforeWait;
    // Held while listeners run, so that a removed one is never running.
    std::mutex listenersMutex;
    QHash<int, ArrivalListener> listeners;
    int nextListener = 0;
    // Rises on every store and look-up; its value orders entries for eviction.
    quint64 uses = 0;
    // Raised by clear(); a read started in an earlier generation stores nothing.
    quint64 generation = 0;
    qint64 bytes = 0;
    // The reading threads, made with the first look-up; null before, and
    // after a shutdown that saw them end.
    QThreadPool* readers = nullptr;
    // Set by shutdown(): no reading starts and no look-up waits any more.
    bool closed = false;
    // Set once the post routine is registered, so it is registered at most once.
    bool endsWithApplication = false;

    // With the mutex held.
    void endWithApplication()
    {
        // Without an application object the flag stays unset, so a later call can still register
        // the routine.
        if (endsWithApplication || !QCoreApplication::instance())
            return;
        endsWithApplication = true;
        qAddPostRoutine([] { PictureCache::instance().shutdown(ShutdownWait); });
    }

    // With the mutex held: starts reading `path` on the reading threads.
    void startReading(const QString& path, const std::shared_ptr<Job>& job)
    {
        if (!readers) {
            readers = new QThreadPool;
            readers->setMaxThreadCount(ReaderThreads);
            // Idle readers end soon: a quiet program keeps no thread for this.
            readers->setExpiryTimeout(2000);
            endWithApplication();
        }
        // The generation is captured now, so a clear() between start and finish keeps this result
        // out of the cache.
        readers->start([this, path, job, startedIn = generation] { run(path, job, startedIn); });
    }

    // Replaces the path's entry, then evicts the least recently used other entries until the total
    // fits CacheByteLimit. The picture just stored is never evicted, so one picture above the
    // limit still stays. Example: entries of 300 and 200 MiB, storing 100 MiB makes 600 MiB; the
    // older of the two goes, leaving 400 or 300 MiB.
    void store(const QString& path, const FileKey& key, const PictureLookup& picture)
    {
        const qint64 size = picture.image.sizeInBytes();
        // The replaced entry's bytes come off first, else the total would count that path twice.
        if (const auto found = entries.constFind(path); found != entries.cend())
            bytes -= found->bytes;
        entries.insert(path, Entry {key, picture, ++uses, size});
        bytes += size;
        while (bytes > CacheByteLimit && entries.size() > 1) {
            auto oldest = entries.end();
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it.key() != path && (oldest == entries.end() || it->lastUse < oldest->lastUse))
                    oldest = it;
            }
            if (oldest == entries.end())
                break;
            bytes -= oldest->bytes;
            entries.erase(oldest);
        }
    }

    // On the reading thread: checks the file, decodes it when the cache does
    // not hold it as it is now.
    void run(const QString& path, const std::shared_ptr<Job>& job, quint64 startedIn)
    {
        FileKey key;
        PictureFailure failure;
        PictureLookup result;
        std::function<void(const QString&)> hook;
        {
            std::lock_guard lock(mutex);
            // The hook is copied under the lock and called outside it, so a hook that blocks holds
            // up only this reader thread.
            hook = beforeOpen;
        }
        if (hook)
            hook(path);
        ReadableFile file;
        const bool opened = OpenPicture(path, file, key, failure);
        bool known = false;
        bool closing = false;
        // Under the lock: whether the cache is closing, and whether the stored entry still matches
        // the file as opened; a match is reused without reading.
        if (opened) {
            std::lock_guard lock(mutex);
            closing = closed;
            const auto found = entries.constFind(path);
            if (found != entries.cend() && found->key == key) {
                result = found->picture;
                known = true;
            }
        }
        if (!opened) {
            result.refusal = failure;
        } else if (closing && !known) {
            // The program is ending: nothing is decoded any more.
            result.loading = true;
            result.refusal = PictureFailure::Of(PictureFailureCode::Loading);
        } else if (!known) {
            QByteArray contents;
            if (ReadPicture(file, key.size, contents, failure)) {
                DecodedPicture decoded = DecodePictureBytes(contents);
                result = {std::move(decoded.image), std::move(decoded.refusal)};
            } else {
                result.refusal = failure;
            }
        }
        file.close();

        bool tell = false;
        bool redraw = false;
        {
            std::lock_guard lock(mutex);
            // Only a fresh result, refusals included, from a read started in the current
            // generation and not closing is stored; a failed open drops the stored entry, so a
            // file that went away is no longer served from the cache.
            if (opened && !known && !closing && generation == startedIn)
                store(path, key, result);
            else if (!opened)
                entries.remove(path);
            job->result = result;
            job->done = true;
            // Taken out of jobs here, so the next look-up of the path starts a new read that
            // checks the file again.
            if (jobs.value(path) == job)
                jobs.remove(path);
            // Example: fetch with a short wait of a changed file returns the stored picture and
            // sets servedCached; this read finds the key changed, decodes, and tells listeners
            // with redraw true. A look-up that gave up gets redraw only when an image has now
            // arrived.
            tell = job->gaveUp || (job->servedCached && !known);
            redraw = (job->gaveUp && !result.image.isNull()) || (job->servedCached && !known);
        }
        // Waiters are woken after the lock is released; listeners run outside the main mutex, so
        // they may look the path up again.
        changed.notify_all();
        if (tell) {
            std::lock_guard lock(listenersMutex);
            for (const ArrivalListener& listener : std::as_const(listeners))
                listener(path, redraw);
        }
    }
};

PictureCache& PictureCache::instance()
{
    static PictureCache cache;
    return cache;
}

PictureCache::Private& PictureCache::d() const
{
    // Never destroyed: reading threads may outlive everything else when a
    // file system never answers.
    static Private* const shared = new Private;
    return *shared;
}

PictureLookup PictureCache::fetch(const QString& path, std::chrono::milliseconds wait)
{
    // Returns before refusals is touched, so an empty path records no outcome.
    if (path.isEmpty())
        return {};
    Private& p = d();
    std::unique_lock lock(p.mutex);
    std::shared_ptr<Job> job = p.jobs.value(path);
    const Clock::time_point now = Clock::now();
    PictureLookup result;
    // A job older than the time limit means the file system has not answered; the look-up gives up
    // at once and marks the job so its end reaches listeners.
    if (job && now - job->started >= PictureTimeLimit) {
        // Still reading after the time limit: the file system does not answer.
        job->gaveUp = true;
        result.refusal = PictureFailure::Of(PictureFailureCode::TimedOut, PictureTimeLimit.count());
    } else {
        // Once closed no job is made, so the look-up takes only what is stored.
        if (!job && !p.closed) {
            job = std::make_shared<Job>();
            p.jobs.insert(path, job);
            p.startReading(path, job);
        }
        // Example: a job started 4 s ago and a wait of 5 s give a deadline 1 s away; a wait of 0
        // gives now, so the job's state is checked once without blocking.
        const Clock::time_point deadline = std::min(now + wait, (job ? job->started : now) + PictureTimeLimit);
        if (job && !job->done && p.beforeWait)
            p.beforeWait(path, wait);
        // wait_until returns the predicate, which closing also makes true; the result is taken
        // only when the job is done.
        if (job && p.changed.wait_until(lock, deadline, [&p, &job] { return job->done || p.closed; }) && job->done) {
            result = job->result;
        } else if (const auto cached = p.entries.constFind(path);
                   (wait < PictureTimeLimit || p.closed) && cached != p.entries.cend()) {
            // Not yet checked again: the picture as last read. Should the
            // file have changed, its listeners hear of the new one.
            if (job)
                job->servedCached = true;
            result = cached->picture;
        } else {
            if (job)
                job->gaveUp = true;
            // A short wait or a closed cache reads as still loading; a full-length wait that ran
            // out reads as TimedOut.
            result.loading = wait < PictureTimeLimit || p.closed;
            result.refusal = result.loading ? PictureFailure::Of(PictureFailureCode::Loading)
                                            : PictureFailure::Of(PictureFailureCode::TimedOut, PictureTimeLimit.count());
        }
    }
    // Any look-up, whatever its outcome, makes the stored entry the most recently used.
    if (auto found = p.entries.find(path); found != p.entries.end())
        found->lastUse = ++p.uses;
    // refusals holds the outcome of the latest look-up of each path, without its image, for
    // refusal() and stillLoading().
    if (!result.refusal.failed())
        p.refusals.remove(path);
    else
        p.refusals.insert(path, {QImage(), result.refusal, result.loading});
    return result;
}

QImage PictureCache::kept(const QString& path) const
{
    Private& p = d();
    std::lock_guard lock(p.mutex);
    // Reads without touching lastUse; a path not stored gives a default Entry and so a null image.
    return p.entries.value(path).picture.image;
}

PictureFailure PictureCache::refusal(const QString& path) const
{
    Private& p = d();
    std::lock_guard lock(p.mutex);
    return p.refusals.value(path).refusal;
}

bool PictureCache::stillLoading(const QString& path) const
{
    Private& p = d();
    std::lock_guard lock(p.mutex);
    return p.refusals.value(path).loading;
}

int PictureCache::addArrivalListener(ArrivalListener listener)
{
    Private& p = d();
    std::lock_guard lock(p.listenersMutex);
    // Ids start at 1 and are not handed out again.
    const int id = ++p.nextListener;
    p.listeners.insert(id, std::move(listener));
    return id;
}

void PictureCache::removeArrivalListener(int id)
{
    Private& p = d();
    std::lock_guard lock(p.listenersMutex);
    p.listeners.remove(id);
}

void PictureCache::setBeforeOpenHook(std::function<void(const QString& path)> hook)
{
    Private& p = d();
    std::lock_guard lock(p.mutex);
    p.beforeOpen = std::move(hook);
}

void PictureCache::setBeforeWaitHook(std::function<void(const QString& path, std::chrono::milliseconds wait)> hook)
{
    Private& p = d();
    std::lock_guard lock(p.mutex);
    p.beforeWait = std::move(hook);
}

void PictureCache::shutdown(std::chrono::milliseconds wait)
{
    Private& p = d();
    QThreadPool* readers = nullptr;
    {
        std::lock_guard lock(p.mutex);
        // Only the first call does anything; closed is set under the lock and waiters are woken,
        // so look-ups waiting now return at once.
        if (p.closed)
            return;
        p.closed = true;
        readers = p.readers;
    }
    p.changed.notify_all();
    if (!readers)
        return;
    // Reads not yet started are dropped; their look-ups have stopped waiting.
    readers->clear();
    if (!readers->waitForDone(int(wait.count())))
        return; // a file system that does not answer keeps its thread: left as it is
    {
        // p.readers is cleared under the lock before the pool is deleted.
        std::lock_guard lock(p.mutex);
        p.readers = nullptr;
    }
    delete readers;
}

void PictureCache::endWithApplication()
{
    Private& p = d();
    std::lock_guard lock(p.mutex);
    p.endWithApplication();
}

bool PictureCache::isShutDown() const
{
    Private& p = d();
    std::lock_guard lock(p.mutex);
    return p.closed;
}

void PictureCache::clear()
{
    Private& p = d();
    std::lock_guard lock(p.mutex);
    p.entries.clear();
    p.refusals.clear();
    p.bytes = 0;
    // Jobs are kept; the generation rise makes reads already running store nothing.
    ++p.generation;
}

PictureFailure PictureRefusal(const QString& path)
{
    return PictureCache::instance().refusal(path);
}

bool PictureStillLoading(const QString& path)
{
    return PictureCache::instance().stillLoading(path);
}

} // namespace vermilion
