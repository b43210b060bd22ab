#include "AtomicFile.h"

#include "TemporaryFileCleanup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace vermilion {

namespace {

// The pattern with its trailing XXXXXX replaced by random letters and
// digits, as mkostemp would choose them, but without making the file.
std::string FreshName(const std::string& pattern)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<std::uint64_t> counter{0};
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
        // No entropy at hand: the time, the process and a count make a name
        // that an existing file only makes fail with EEXIST.
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        std::uint64_t mixed = std::uint64_t(now.tv_nsec) ^ (std::uint64_t(now.tv_sec) << 30)
            ^ (std::uint64_t(::getpid()) << 20) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
        for (unsigned char& byte : random) {
            byte = static_cast<unsigned char>(mixed);
            mixed = (mixed >> 8) | (mixed << 56);
        }
    }
    std::string name = pattern.substr(0, pattern.size() - 6);
    for (const unsigned char byte : random)
        name += Letters[byte % (sizeof Letters - 1)];
    return name;
}

// Makes a new hidden file from the pattern, its name noted for removal on a
// signal before the file exists (a signal may be taken by any thread, so
// holding signals in this one would not cover the gap). The open file, or -1
// with `error` set.
int CreateNoted(const std::string& pattern, std::string& name, int& slot, int& error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = FreshName(pattern);
        const int noted = RememberTemporaryFile(candidate.c_str());
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            name = candidate;
            slot = noted;
            return fd;
        }
        error = errno;
        ForgetTemporaryFile(noted);
        if (error != EEXIST)
            return -1;
    }
    return -1;
}

constexpr int MaxLinkHops = 40;

thread_local ExistingTarget threadExistingTarget = ExistingTarget::FollowAndReplace;

// Renames `from` to `to` only while nothing is at `to`.
int RenameNoReplace(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without it: a second link fails on an existing name.
    if (::link(from, to) != 0)
        return -1;
    ::unlink(from);
    return 0;
}
// What the temporary name adds to the (possibly shortened) base name: a
// leading dot and "-XXXXXX".
constexpr std::size_t TemporaryAffixLength = 8;

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links in the last part of the path until it names a file
// that is not a link, or nothing (a dangling link names the file to make).
bool FollowLinks(const std::string& path, std::string& resolved, int& error)
{
    resolved = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true; // the open that follows reports what lstat found
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t length = ::readlink(resolved.c_str(), buffer.data(), buffer.size() - 1);
        if (length < 0) {
            error = errno;
            return false;
        }
        const std::string link(buffer.data(), std::size_t(length));
        if (link.empty()) {
            error = ENOENT;
            return false;
        }
        if (link.front() == '/') {
            resolved = link;
        } else {
            const std::size_t slash = resolved.rfind('/');
            resolved = slash == std::string::npos ? link : resolved.substr(0, slash + 1) + link;
        }
    }
    error = ELOOP;
    return false;
}

// Cuts a name to at most `budget` bytes without splitting a UTF-8 character.
std::string ShortenName(const std::string& name, std::size_t budget)
{
    if (name.size() <= budget)
        return name;
    std::size_t cut = budget;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

// An unnamed file that vanishes with its last descriptor: in the temporary
// folder, or in memory when that cannot be had.
int AnonymousFile()
{
    const char* folder = std::getenv("TMPDIR");
    for (const char* candidate : {folder, "/tmp"}) {
        if (candidate == nullptr || *candidate == '\0')
            continue;
        const int fd = ::open(candidate, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
    }
    return ::memfd_create("vermilion-save", MFD_CLOEXEC);
}

bool ReadAll(int fd, char* at, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, at, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO; // the file got shorter under us
            return false;
        }
        at += n;
        size -= std::size_t(n);
        offset += n;
    }
    return true;
}

bool WriteAll(int fd, const char* at, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, at, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += n;
        size -= std::size_t(n);
        offset += n;
    }
    return true;
}

// Copies the first `length` bytes of one file over the start of another.
bool CopyContents(int from, int to, off_t length)
{
    std::vector<char> buffer(std::size_t(1) << 20);
    for (off_t at = 0; at < length;) {
        const std::size_t chunk = std::size_t(std::min<off_t>(length - at, off_t(buffer.size())));
        if (!ReadAll(from, buffer.data(), chunk, at) || !WriteAll(to, buffer.data(), chunk, at))
            return false;
        at += off_t(chunk);
    }
    return true;
}

// Keeps SIGINT, SIGTERM and SIGHUP waiting while it lives, so that the
// in-place copy is never cut off half way.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGHUP);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_previous;
};

void CloseIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

ExistingTargetScope::ExistingTargetScope(ExistingTarget policy)
    : m_previous(threadExistingTarget)
{
    threadExistingTarget = policy;
}

ExistingTargetScope::~ExistingTargetScope()
{
    threadExistingTarget = m_previous;
}

AtomicFile::AtomicFile(std::string targetPath)
    : m_target(std::move(targetPath))
    , m_existing(threadExistingTarget)
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open()
{
    if (m_target.empty()) {
        m_error = ENOENT;
        return false;
    }
    if (m_existing == ExistingTarget::FollowAndReplace) {
        if (!FollowLinks(m_target, m_resolved, m_error))
            return false;
    } else {
        m_resolved = m_target;
        struct stat there {};
        if (::lstat(m_target.c_str(), &there) == 0) {
            if (m_existing == ExistingTarget::KeepExisting) {
                m_error = EEXIST;
                return false;
            }
            if (S_ISLNK(there.st_mode)) {
                m_error = ELOOP;
                return false;
            }
        }
    }
    struct stat existing {};
    const bool targetExists = ::stat(m_resolved.c_str(), &existing) == 0;
    if (targetExists) {
        if (!S_ISREG(existing.st_mode)) {
            m_error = S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        // A file the user may not write is not replaced, even where the
        // folder would allow it.
        if (::faccessat(AT_FDCWD, m_resolved.c_str(), W_OK, AT_EACCESS) != 0) {
            m_error = errno;
            return false;
        }
        if (existing.st_nlink > 1)
            return openInPlace();
    }

    const std::string folder = FolderOf(m_resolved);
    // The new bytes go to an unnamed file in the target's folder, which a
    // kill cannot leave behind; it gets a name only when it is whole.
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd >= 0) {
        m_unnamed = true;
        takeOwnerAndMode(targetExists ? &existing : nullptr);
        return true;
    }
    if (targetExists && (errno == EACCES || errno == EPERM))
        return openInPlace();
    // No unnamed files on this file system: a hidden named one.
    int error = 0;
    const int fd = CreateNoted(temporaryPattern(), m_temporary, m_cleanupSlot, error);
    if (fd >= 0)
        m_fd = fd;
    if (fd < 0) {
        // A folder the user may not write, holding a file the user may.
        if (targetExists && (error == EACCES || error == EPERM))
            return openInPlace();
        m_error = error;
        return false;
    }
    takeOwnerAndMode(targetExists ? &existing : nullptr);
    return true;
}

std::string AtomicFile::temporaryPattern() const
{
    const std::string folder = FolderOf(m_resolved);
    long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    std::size_t budget = std::size_t(nameMax) > TemporaryAffixLength ? std::size_t(nameMax) - TemporaryAffixLength : 0;
    const std::size_t pathRoom = PATH_MAX - 1 - folder.size() - 1;
    budget = std::min(budget, pathRoom > TemporaryAffixLength ? pathRoom - TemporaryAffixLength : 0);
    return folder + "/." + ShortenName(NameOf(m_resolved), budget) + "-XXXXXX";
}

void AtomicFile::takeOwnerAndMode(const struct stat* existing)
{
    if (existing) {
        if ((existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())
            && ::fchown(m_fd, existing->st_uid, existing->st_gid) != 0)
            (void)::fchown(m_fd, uid_t(-1), existing->st_gid); // may fail: the save goes on as the user's file
        ::fchmod(m_fd, existing->st_mode & 07777);
    } else {
        ::fchmod(m_fd, NewFileMode());
    }
}

bool AtomicFile::openInPlace()
{
    m_inPlace = true;
    // Read and write when allowed, so that the old contents can be kept
    // aside; write only otherwise.
    const int noFollow = m_existing == ExistingTarget::FollowAndReplace ? 0 : O_NOFOLLOW;
    m_ownFd = ::open(m_resolved.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | noFollow);
    if (m_ownFd < 0 && errno != ELOOP)
        m_ownFd = ::open(m_resolved.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | noFollow);
    if (m_ownFd < 0) {
        m_error = errno;
        return false;
    }
    struct stat info {};
    if (::fstat(m_ownFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_error = EINVAL;
        CloseIfOpen(m_ownFd);
        return false;
    }
    m_fd = AnonymousFile();
    if (m_fd < 0) {
        m_error = errno;
        CloseIfOpen(m_ownFd);
        return false;
    }
    return true;
}

bool AtomicFile::write(const void* data, std::size_t size)
{
    if (m_fd < 0) {
        m_error = EBADF;
        return false;
    }
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(m_fd, at, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return false;
        }
        at += written;
        size -= std::size_t(written);
    }
    return true;
}

void AtomicFile::releaseDescriptor()
{
    if (m_fd < 0)
        return;
    if (m_inPlace || m_unnamed) {
        // The descriptor of the new contents is the only way to them.
        const int kept = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        m_fd = -1;
        if (kept < 0) {
            m_error = errno;
            return;
        }
        m_fd = kept;
        return;
    }
    m_fd = -1;
}

bool AtomicFile::commit()
{
    if (m_committed || (m_temporary.empty() && !m_inPlace && !m_unnamed)) {
        m_error = EBADF;
        return false;
    }
    if (m_inPlace)
        return commitInPlace();
    if (m_unnamed && !nameUnnamedFile())
        return false;
    int fd = m_fd;
    if (fd < 0)
        fd = ::open(m_temporary.c_str(), O_RDONLY | O_CLOEXEC);
    // Bytes synced before their hidden name was made need no second sync:
    // the folder's sync after the rename makes the name last.
    if (fd < 0 || (!m_synced && ::fsync(fd) != 0)) {
        m_error = errno;
        if (fd >= 0 && fd != m_fd)
            ::close(fd);
        return false;
    }
    m_fd = -1;
    if (::close(fd) != 0) {
        m_error = errno;
        return false;
    }
    const int renamed = m_existing == ExistingTarget::KeepExisting
        ? RenameNoReplace(m_temporary.c_str(), m_resolved.c_str())
        : ::rename(m_temporary.c_str(), m_resolved.c_str());
    if (renamed != 0) {
        m_error = errno;
        return false;
    }
    ForgetTemporaryFile(m_cleanupSlot);
    m_cleanupSlot = -1;
    m_temporary.clear();
    m_committed = true;
    const int folder = ::open(FolderOf(m_resolved).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool AtomicFile::nameUnnamedFile()
{
    if (m_fd < 0) {
        m_error = EBADF;
        return false;
    }
    // Whole on disk before it has a name.
    if (::fsync(m_fd) != 0) {
        m_error = errno;
        return false;
    }
    const std::string pattern = temporaryPattern();
    const std::string procPath = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Noted for removal before it exists: a signal may be taken by any
        // thread while the name is made.
        const std::string name = FreshName(pattern);
        const int slot = RememberTemporaryFile(name.c_str());
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0
            || ::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
            m_temporary = name;
            m_cleanupSlot = slot;
            m_unnamed = false;
            m_synced = true;
            return true;
        }
        const int linkError = errno;
        ForgetTemporaryFile(slot);
        if (linkError != EEXIST)
            break;
    }
    // No way to name it (no /proc): copy it into a named file.
    int error = 0;
    const int named = CreateNoted(pattern, m_temporary, m_cleanupSlot, error);
    if (named < 0) {
        m_error = error;
        return false;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !CopyContents(m_fd, named, info.st_size)) {
        m_error = errno;
        ::close(named);
        return false;
    }
    ::fchmod(named, info.st_mode & 07777);
    if (info.st_uid != ::geteuid() || info.st_gid != ::getegid())
        (void)::fchown(named, info.st_uid, info.st_gid);
    CloseIfOpen(m_fd);
    m_fd = named;
    m_unnamed = false;
    return true;
}

bool AtomicFile::commitInPlace()
{
    const SignalsHeld held;
    // Writers of one file take turns: two saves at once leave one whole
    // result, never a mix of both.
    while (::flock(m_ownFd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            m_error = errno;
            return false;
        }
    }
    struct stat newInfo {};
    struct stat oldInfo {};
    if (m_fd < 0 || m_ownFd < 0 || ::fstat(m_fd, &newInfo) != 0 || ::fstat(m_ownFd, &oldInfo) != 0) {
        m_error = m_fd < 0 || m_ownFd < 0 ? EBADF : errno;
        return false;
    }
    const off_t newSize = newInfo.st_size;
    const off_t oldSize = oldInfo.st_size;

    // The old contents, to write back should the copy fail half way (not
    // kept for a file the user may write but not read).
    const bool readable = (::fcntl(m_ownFd, F_GETFL) & O_ACCMODE) == O_RDWR;
    int backup = -1;
    if (readable && oldSize > 0) {
        backup = AnonymousFile();
        if (backup < 0 || !CopyContents(m_ownFd, backup, oldSize)) {
            m_error = errno;
            CloseIfOpen(backup);
            return false;
        }
    }

    // Space first, so that a full disk fails before the old bytes are touched.
    if (newSize > 0 && ::fallocate(m_ownFd, FALLOC_FL_KEEP_SIZE, 0, newSize) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS) {
        m_error = errno;
        CloseIfOpen(backup);
        return false;
    }
    if (CopyContents(m_fd, m_ownFd, newSize) && ::ftruncate(m_ownFd, newSize) == 0 && ::fsync(m_ownFd) == 0) {
        CloseIfOpen(backup);
        CloseIfOpen(m_fd);
        CloseIfOpen(m_ownFd);
        m_committed = true;
        return true;
    }
    m_error = errno;
    // Best effort: the same fault may stop this too.
    if (backup >= 0 && CopyContents(backup, m_ownFd, oldSize))
        (void)::ftruncate(m_ownFd, oldSize);
    ::fsync(m_ownFd);
    CloseIfOpen(backup);
    return false;
}

void AtomicFile::discard()
{
    CloseIfOpen(m_fd);
    CloseIfOpen(m_ownFd);
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    ForgetTemporaryFile(m_cleanupSlot);
    m_cleanupSlot = -1;
}

int WriteFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    AtomicFile file(path);
    if (file.open() && file.write(data, size) && file.commit())
        return 0;
    return file.error();
}

} // namespace vermilion
