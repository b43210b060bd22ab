#pragma once

#include "DraftInfo.h"
#include "SealDesign.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vermilion {

// The unsaved designs kept while they are edited, so that a crash or a kill
// loses at most the last few seconds: the folder `vermilion/drafts` of the
// user's state folder ($XDG_STATE_HOME; ~/.local/state when that is unset or
// not absolute). Each draft is three files named by its id:
// - `ID.cst`, the design as a template saves it;
// - `ID.draft`, what it belongs to: the template's name, the file it was
//   opened from or saved to (empty: untitled), the time it was written and
//   the process that wrote it;
// - `ID.lock`, locked (flock) by the process that owns the draft for as long
//   as it runs: a draft whose lock is free was left by a process that ended.
// The folder is made 0700 and the files are 0600; each file is written
// whole or not at all.

// Drafts of how many designs are kept: the newest.
inline constexpr int KeptDrafts = 5;

// The drafts folder under $XDG_STATE_HOME (or ~/.local/state).
QString DraftFolder();

// The lock of a draft, held while it lives. Taking it fails while another
// owner (this process included) holds it.
class DraftLock {
public:
    ~DraftLock();
    DraftLock(const DraftLock&) = delete;
    DraftLock& operator=(const DraftLock&) = delete;

    // The lock of draft `id` in `folder`, taken; null when another owner
    // holds it or it cannot be made.
    static std::unique_ptr<DraftLock> take(const QString& folder, const QString& id);

    const QString& id() const { return m_id; }

private:
    DraftLock(QString id, int fd);

    QString m_id;
    int m_fd;
};

// A draft left by a process that ended, its lock taken.
struct DraftLeftover {
    DraftInfo info;
    SealDesign design;
    std::shared_ptr<DraftLock> lock;
};

// What a look at the folder found.
struct DraftScan {
    // Readable drafts of ended processes, newest first, at most KeptDrafts.
    std::vector<DraftLeftover> drafts;
    // Drafts of ended processes that could not be read: their names (the
    // template's name, else the draft's file), moved to the folder `unreadable`.
    QStringList setAside;
};

// The folder of the drafts and what is done in it. Every function may run
// on any thread; none of them ever follows a symbolic link in the folder.
class DraftStore {
public:
    explicit DraftStore(QString folder);

    const QString& folder() const { return m_folder; }
    // Where unreadable drafts are put aside.
    QString setAsideFolder() const;
    QString designPath(const QString& id) const;
    QString infoPath(const QString& id) const;
    QString lockPath(const QString& id) const;

    // Makes the folder (and those above it that are missing) 0700; false
    // when it cannot be made or is not a folder of its own.
    bool makeFolder() const;
    // Writes the draft: the design, then what it belongs to. Then removes
    // the oldest drafts beyond KeptDrafts that no running process owns.
    // False when either file could not be written.
    bool write(const DraftInfo& info, const SealDesign& design) const;
    // Removes a draft's design and information (its lock stays with its owner).
    void remove(const QString& id) const;
    // Removes a draft whose lock the caller holds, the lock file too.
    void erase(const QString& id) const;
    // Removes the oldest drafts beyond KeptDrafts whose lock is free.
    void prune() const;

    // Looks for drafts left by processes that ended: takes their locks,
    // reads them, puts aside those that cannot be read and removes the
    // oldest beyond KeptDrafts. Drafts of running processes are left alone.
    DraftScan scan() const;

    // The draft ids in the folder (from every file named like a draft's).
    QStringList ids() const;
    // A draft's information; nothing when it is missing or not right.
    std::optional<DraftInfo> readInfo(const QString& id) const;
    // A draft's design; nothing when it is missing or not a template.
    std::optional<SealDesign> readDesign(const QString& id) const;

    // A new draft id.
    static QString NewId();
    // True for a name that is a draft id (no path, nothing else).
    static bool IsDraftId(const QString& id);

private:
    QDateTime writtenAt(const QString& id, const std::optional<DraftInfo>& info) const;
    void setAside(const QString& id) const;

    QString m_folder;
};

} // namespace vermilion
