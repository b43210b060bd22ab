/*
 * Ties one DesignDocument to a draft in DraftStore. The document's signals reach
 * documentChanged(), which removes the draft once the design is clean, or else restarts a
 * single-shot timer whose timeout calls writeNow(). writeNow() takes the draft's lock on first
 * use, copies the information and design on the calling thread, and queues the write on a
 * one-thread pool; the result comes back as draftWritten through a queued call. m_written says
 * whether files may exist, and removeDraft() and the destructor check it.
 */
#include "DraftKeeper.h"

#include "DesignDocument.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

namespace vermilion {

DraftKeeper::DraftKeeper(DesignDocument& document, const QString& folder, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_store(folder)
{
    // One thread: writes and removals happen in the order asked.
    m_worker.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    m_timer.setInterval(DefaultInterval);
    connect(&m_timer, &QTimer::timeout, this, &DraftKeeper::writeNow);
    connect(&document, &DesignDocument::fieldsChanged, this, &DraftKeeper::documentChanged);
    connect(&document, &DesignDocument::designReplaced, this, &DraftKeeper::documentChanged);
    connect(&document, &DesignDocument::titleChanged, this, &DraftKeeper::documentChanged);
}

DraftKeeper::~DraftKeeper()
{
    // The write tasks capture this, so they must finish before the members go.
    m_worker.waitForDone();
    // Nothing kept: the lock goes with this process.
    if (m_lock && !m_written)
        m_store.erase(m_lock->id());
}

void DraftKeeper::setInterval(std::chrono::milliseconds interval)
{
    m_timer.setInterval(interval);
}

std::chrono::milliseconds DraftKeeper::interval() const
{
    return m_timer.intervalAsDuration();
}

QString DraftKeeper::draftId() const
{
    return m_lock && m_written ? m_lock->id() : QString();
}

void DraftKeeper::documentChanged()
{
    if (!m_document.isModified()) {
        m_timer.stop();
        removeDraft();
        return;
    }
    // Every change starts the interval again: the draft follows the last
    // one, but changes that keep coming do not put it off for ever.
    if (!m_timer.isActive())
        m_waiting.start();
    else if (m_waiting.elapsed() >= 3 * qint64(m_timer.interval()))
        return;
    // Restarted only while less than three intervals have passed since the first change. With the
    // 5000 ms default and a change each second, restarts stop after 15000 ms, so the write comes
    // at most 20000 ms after the first change.
    m_timer.start();
}

void DraftKeeper::removeDraft()
{
    if (!m_written || !m_lock)
        return;
    m_written = false;
    // The task gets copies of the store and the id, so it reads no member of the keeper.
    const DraftStore store = m_store;
    const QString id = m_lock->id();
    m_worker.start([store, id] { store.remove(id); });
}

void DraftKeeper::adopt(std::shared_ptr<DraftLock> lock)
{
    if (!lock)
        return;
    if (m_lock) {
        // The old draft's removal is queued and waited for, and its lock file is erased while its
        // lock is still held; replacing m_lock then releases that lock.
        removeDraft();
        m_worker.waitForDone();
        m_store.erase(m_lock->id());
    }
    m_lock = std::move(lock);
    m_written = true;
}

void DraftKeeper::discard()
{
    m_timer.stop();
    removeDraft();
    m_worker.waitForDone();
}

void DraftKeeper::writeNow()
{
    m_timer.stop();
    if (!m_document.isModified())
        return;
    if (!m_lock) {
        QString id = DraftStore::NewId();
        if (m_store.makeFolder())
            m_lock = DraftLock::take(m_store.folder(), id);
        if (!m_lock) {
            qWarning("The drafts folder %s cannot be used: unsaved changes are not kept", qUtf8Printable(m_store.folder()));
            emit draftWritten(false);
            return;
        }
    }
    DraftInfo info;
    info.id = m_lock->id();
    info.name = m_document.templateName();
    info.originalPath = m_originalPath ? m_originalPath() : QString();
    info.saved = QDateTime::currentDateTimeUtc();
    info.pid = QCoreApplication::applicationPid();
    // Set before the write runs, so a removal queued after it on the same one-thread pool still
    // deletes the files.
    m_written = true;
    const DraftStore store = m_store;
    const SealDesign design = m_document.design();
    m_worker.start([this, store, info, design] {
        const bool ok = store.write(info, design);
        if (!ok)
            qWarning("The draft %s could not be written", qUtf8Printable(store.designPath(info.id)));
        // The keeper waits for its writes before it goes, so it is still there.
        QMetaObject::invokeMethod(this, [this, ok] { emit draftWritten(ok); }, Qt::QueuedConnection);
    });
}

void DraftKeeper::waitForWrites()
{
    m_worker.waitForDone();
}

} // namespace vermilion
