/*
 * Implements the drafts folder with POSIX calls beside Qt. Each path is built from an id that must
 * match a lowercase UUID, files are inspected with lstat() so a link is not taken for a draft, and
 * ownership is an flock() held through an open descriptor on ID.lock. write() stores the design,
 * then its JSON information, then prunes. scan() takes each free lock, reads the draft or sets it
 * aside, and hands back the readable ones with their locks still held.
 */
#include "DraftStore.h"

#include "AtomicFile.h"
#include "DesignFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vermilion {

namespace {

constexpr int InfoFormat = 1;
// An information file is a few hundred bytes; anything much longer is not one.
constexpr qint64 MaxInfoBytes = 64 * 1024;

const QLatin1String DesignSuffix(".cst");
const QLatin1String InfoSuffix(".draft");
const QLatin1String LockSuffix(".lock");

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// A regular file (not a link) at `path`.
bool IsPlainFile(const QString& path)
{
    struct stat info {};
    return ::lstat(Native(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Exists(const QString& path)
{
    struct stat info {};
    return ::lstat(Native(path).constData(), &info) == 0;
}

// Makes `path` a folder of mode 0700 (and the missing ones above it, as the
// state folder's rules ask); an existing one of this user gets mode 0700.
bool MakePrivateFolder(const QString& path)
{
    // The path is walked from the root one component at a time. stat() follows links here, so a
    // linked folder above the drafts folder is accepted, and EEXIST covers another process making
    // the same folder between the check and mkdir().
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walk;
    for (const QString& part : parts) {
        walk += QLatin1Char('/') + part;
        const QByteArray name = Native(walk);
        struct stat there {};
        if (::stat(name.constData(), &there) == 0 && S_ISDIR(there.st_mode))
            continue;
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    // The folder itself is checked with lstat(): it must be a real folder, not a link, and must
    // belong to the calling user before its mode is touched.
    if (::lstat(Native(clean).constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    // 07777 takes in the setuid, setgid and sticky bits too, so a mode of 1700 is also reset to
    // 0700.
    if ((info.st_mode & 07777) != 0700 && ::chmod(Native(clean).constData(), 0700) != 0)
        return false;
    return true;
}

bool MakePrivateFile(const QString& path)
{
    return ::chmod(Native(path).constData(), 0600) == 0;
}

} // namespace

QString DraftFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/vermilion/drafts"));
}

DraftLock::DraftLock(QString id, int fd)
    : m_id(std::move(id))
    , m_fd(fd)
{
}

DraftLock::~DraftLock()
{
    ::close(m_fd); // and with it the lock
}

std::unique_ptr<DraftLock> DraftLock::take(const QString& folder, const QString& id)
{
    if (!DraftStore::IsDraftId(id))
        return {};
    const QByteArray path = Native(DraftStore(folder).lockPath(id));
    // O_NOFOLLOW refuses a link at the lock's name, and O_CLOEXEC keeps the descriptor, and with
    // it the lock, out of child processes.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return {};
    struct stat info {};
    // flock() locks belong to the open file, so a second take() in the same process fails too, and
    // LOCK_NB makes that failure immediate.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return {};
    }
    // The owner's process, for people who look.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    // Truncating first clears a longer pid left by an earlier owner; a failed write is ignored,
    // since the lock does not depend on it.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), std::size_t(pid.size()), 0);
    }
    return std::unique_ptr<DraftLock>(new DraftLock(id, fd));
}

DraftStore::DraftStore(QString folder)
    : m_folder(QDir::cleanPath(folder))
{
}

QString DraftStore::setAsideFolder() const
{
    return m_folder + QStringLiteral("/unreadable");
}

QString DraftStore::designPath(const QString& id) const
{
    return m_folder + QLatin1Char('/') + id + DesignSuffix;
}

QString DraftStore::infoPath(const QString& id) const
{
    return m_folder + QLatin1Char('/') + id + InfoSuffix;
}

QString DraftStore::lockPath(const QString& id) const
{
    return m_folder + QLatin1Char('/') + id + LockSuffix;
}

bool DraftStore::makeFolder() const
{
    return MakePrivateFolder(m_folder);
}

QString DraftStore::NewId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool DraftStore::IsDraftId(const QString& id)
{
    // Anchored and lowercase only: a name with a slash, a dot or braces never matches, so the
    // paths built from an id stay inside the folder.
    static const QRegularExpression Pattern(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return Pattern.match(id).hasMatch();
}

bool DraftStore::write(const DraftInfo& info, const SealDesign& design) const
{
    if (!IsDraftId(info.id) || !makeFolder())
        return false;
    // Whatever is at a draft's name, a link is never followed.
    const ExistingTargetScope noLinks(ExistingTarget::ReplaceNotThroughLinks);
    const QString designFile = designPath(info.id);
    // The design goes first. A process killed before the information is written leaves a design
    // alone, which scan() treats as an untitled draft.
    if (WriteDesignFile(designFile, design).status != TemplateFileStatus::Ok || !MakePrivateFile(designFile))
        return false;

    QJsonObject object;
    object.insert(QStringLiteral("format"), InfoFormat);
    object.insert(QStringLiteral("name"), info.name);
    object.insert(QStringLiteral("path"), info.originalPath);
    // The picture folder travels in the information file because readDesign() clears the one read
    // from the design.
    object.insert(QStringLiteral("pictures"), QString::fromStdU16String(design.extension.pictureFolder.path));
    object.insert(QStringLiteral("saved"), info.saved.toUTC().toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("pid"), info.pid);
    const QByteArray bytes = QJsonDocument(object).toJson();
    const QString infoFile = infoPath(info.id);
    if (WriteFileAtomically(Native(infoFile).toStdString(), bytes.constData(), std::size_t(bytes.size())) != 0
        || !MakePrivateFile(infoFile))
        return false;
    prune();
    return true;
}

void DraftStore::remove(const QString& id) const
{
    if (!IsDraftId(id))
        return;
    QFile::remove(designPath(id));
    QFile::remove(infoPath(id));
}

void DraftStore::erase(const QString& id) const
{
    remove(id);
    // The lock file is removed last, and only for a valid id; the caller's descriptor keeps the
    // lock until it is closed.
    if (IsDraftId(id))
        QFile::remove(lockPath(id));
}

QStringList DraftStore::ids() const
{
    QStringList found;
    // Hidden and System also list dot files, broken links and special files, so any file named
    // like a draft yields its id.
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        for (const QLatin1String& suffix : {DesignSuffix, InfoSuffix, LockSuffix}) {
            if (!name.endsWith(suffix))
                continue;
            // chopped() drops the suffix: ID.cst, ID.draft and ID.lock all give ID, which is added
            // once, in name order.
            const QString id = name.chopped(suffix.size());
            if (IsDraftId(id) && !found.contains(id))
                found.append(id);
        }
    }
    return found;
}

std::optional<DraftInfo> DraftStore::readInfo(const QString& id) const
{
    const QString path = infoPath(id);
    if (!IsPlainFile(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the limit is read so that an oversized file can be told apart: 65537 bytes
    // means too long.
    const QByteArray bytes = file.read(MaxInfoBytes + 1);
    if (bytes.size() > MaxInfoBytes)
        return std::nullopt;
    QJsonParseError error {};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject object = json.object();
    if (object.value(QStringLiteral("format")).toInt() != InfoFormat)
        return std::nullopt;
    DraftInfo info;
    info.id = id;
    info.name = object.value(QStringLiteral("name")).toString();
    info.originalPath = object.value(QStringLiteral("path")).toString();
    info.saved = QDateTime::fromString(object.value(QStringLiteral("saved")).toString(), Qt::ISODateWithMs);
    info.pid = object.value(QStringLiteral("pid")).toInteger();
    // A missing or malformed time, or a relative original path, makes the whole information
    // unusable.
    if (!info.saved.isValid() || (!info.originalPath.isEmpty() && !QDir::isAbsolutePath(info.originalPath)))
        return std::nullopt;
    return info;
}

std::optional<SealDesign> DraftStore::readDesign(const QString& id) const
{
    const QString path = designPath(id);
    if (!IsPlainFile(path))
        return std::nullopt;
    const DesignFileResult read = ReadDesignFile(path);
    if (read.status != TemplateFileStatus::Ok || !read.record)
        return std::nullopt;
    SealDesign design {*read.record, read.extension};
    // Relative picture paths are taken from where the design was edited, not from here.
    design.extension.pictureFolder = {};
    QFile file(infoPath(id));
    if (file.open(QIODevice::ReadOnly)) {
        // Read without readInfo()'s checks: a missing or unparsable information file leaves the
        // picture folder empty.
        const QJsonObject object = QJsonDocument::fromJson(file.read(MaxInfoBytes)).object();
        design.extension.pictureFolder.path = object.value(QStringLiteral("pictures")).toString().toStdU16String();
    }
    return design;
}

QDateTime DraftStore::writtenAt(const QString& id, const std::optional<DraftInfo>& info) const
{
    if (info)
        return info->saved;
    const QFileInfo design(designPath(id));
    return design.exists() ? design.lastModified() : QFileInfo(infoPath(id)).lastModified();
}

void DraftStore::prune() const
{
    struct Kept {
        QString id;
        QDateTime saved;
    };
    std::vector<Kept> drafts;
    for (const QString& id : ids()) {
        // Only whole drafts count; one that cannot be read waits for the next start.
        const std::optional<DraftInfo> info = readInfo(id);
        // A draft with no readable information or no plain design file is not counted, and it is
        // never pruned here.
        if (info && IsPlainFile(designPath(id)))
            drafts.push_back({id, info->saved});
    }
    if (int(drafts.size()) <= KeptDrafts)
        return;
    // Newest first, so indices from KeptDrafts on are the oldest; with seven whole drafts, the
    // last two are candidates.
    std::sort(drafts.begin(), drafts.end(), [](const Kept& a, const Kept& b) { return a.saved > b.saved; });
    // take() fails while any owner holds the lock, the calling process included, so only drafts of
    // ended processes are erased, under a lock released at the end of the if.
    for (std::size_t i = KeptDrafts; i < drafts.size(); ++i) {
        // A draft a running process owns is its own to remove.
        if (const std::unique_ptr<DraftLock> lock = DraftLock::take(m_folder, drafts[i].id))
            erase(drafts[i].id);
    }
}

void DraftStore::setAside(const QString& id) const
{
    const QString aside = setAsideFolder();
    if (!MakePrivateFolder(aside))
        return;
    for (const QString& path : {designPath(id), infoPath(id)}) {
        if (!Exists(path))
            continue;
        const QString target = aside + QLatin1Char('/') + QFileInfo(path).fileName();
        // Never over a draft put aside before.
        if (::renameat2(AT_FDCWD, Native(path).constData(), AT_FDCWD, Native(target).constData(), RENAME_NOREPLACE)
            != 0) {
            // If the name is already taken in the aside folder, the file goes under a fresh id
            // prefixed to its name; a second failure leaves it in place.
            const QString other = aside + QLatin1Char('/') + NewId() + QLatin1Char('-') + QFileInfo(path).fileName();
            ::renameat2(AT_FDCWD, Native(path).constData(), AT_FDCWD, Native(other).constData(), RENAME_NOREPLACE);
        }
    }
}

DraftScan DraftStore::scan() const
{
    DraftScan scan;
    for (const QString& id : ids()) {
        std::unique_ptr<DraftLock> lock = DraftLock::take(m_folder, id);
        if (!lock)
            continue; // its process runs
        const bool hasDesign = Exists(designPath(id));
        const bool hasInfo = Exists(infoPath(id));
        if (!hasDesign && !hasInfo) {
            // A lock alone: its process ended with nothing unsaved.
            QFile::remove(lockPath(id));
            continue;
        }
        std::optional<DraftInfo> info = readInfo(id);
        std::optional<SealDesign> design = readDesign(id);
        // Only a wholly absent information file gets a made-up one; one that is there but
        // unreadable sends the draft aside.
        if (design && !info && !hasInfo) {
            // Killed between its first design and its information: untitled.
            info = DraftInfo {id, {}, {}, writtenAt(id, std::nullopt), 0};
        }
        if (!design || !info) {
            const QString name = info && !info->name.isEmpty() ? info->name : id + (hasDesign ? DesignSuffix : InfoSuffix);
            setAside(id);
            // The lock file goes while the lock is still held, and the lock itself is released
            // when `lock` is destroyed.
            QFile::remove(lockPath(id));
            scan.setAside.append(name);
            continue;
        }
        // The lock stays held inside the result, so no other instance offers this draft while the
        // caller decides.
        scan.drafts.push_back({*info, *design, std::shared_ptr<DraftLock>(std::move(lock))});
    }
    std::sort(scan.drafts.begin(), scan.drafts.end(),
              [](const DraftLeftover& a, const DraftLeftover& b) { return a.info.saved > b.info.saved; });
    // Each draft beyond KeptDrafts is erased, lock file included, while its lock is held;
    // pop_back() then releases it.
    while (int(scan.drafts.size()) > KeptDrafts) {
        erase(scan.drafts.back().info.id);
        scan.drafts.pop_back();
    }
    return scan;
}

} // namespace vermilion
