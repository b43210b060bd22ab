#pragma once

#include "DraftStore.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace vermilion {

class DesignDocument;

// Keeps a draft of the window's design while it has unsaved changes: a
// while after the last change (the interval; changes that keep coming wait
// at most three intervals), the design is written to the
// drafts folder off the window's thread, whole or not at all. When the
// design becomes clean (saved, undone back to its saved state) the draft is
// removed; nothing of a clean design is ever written. The draft's lock is
// held while the keeper lives, so another instance never takes it for one
// left by a crash.
class DraftKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultInterval {5000};

    DraftKeeper(DesignDocument& document, const QString& folder, QObject* parent = nullptr);
    // Waits for the writes asked for. A draft of unsaved changes stays (the
    // window was not closed through discard()): the next start offers it.
    ~DraftKeeper() override;

    const DraftStore& store() const { return m_store; }
    void setInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds interval() const;
    // Where a draft learns the file the design was opened from or saved to
    // (empty: none).
    void setOriginalPathSource(std::function<QString()> source) { m_originalPath = std::move(source); }

    // Goes on with a draft left by a process that ended, its lock held: the
    // design's changes are kept there from now on.
    void adopt(std::shared_ptr<DraftLock> lock);
    // Removes the draft (the window closes, its changes saved or dropped).
    void discard();
    // Writes the draft now when the design has unsaved changes (what the
    // interval's end does).
    void writeNow();
    // Waits until the writes and removals asked for are done.
    void waitForWrites();
    // The draft's id (empty: none written yet).
    QString draftId() const;
    // A write waits for the interval to end.
    bool isWritePending() const { return m_timer.isActive(); }

signals:
    // A draft was written (true) or could not be (false).
    void draftWritten(bool ok);

private:
    void documentChanged();
    void removeDraft();

    DesignDocument& m_document;
    DraftStore m_store;
    QTimer m_timer;
    // Since the first change the timer waits for.
    QElapsedTimer m_waiting;
    QThreadPool m_worker;
    std::shared_ptr<DraftLock> m_lock;
    std::function<QString()> m_originalPath;
    // The draft's files may be there.
    bool m_written = false;
};

} // namespace vermilion
