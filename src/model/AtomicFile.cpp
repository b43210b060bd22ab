/*
 * Writes a file whole or not at all. open() creates a temporary file next to the target with
 * mkstemp, write() fills it, and commit() syncs it and renames it over the target. Each failing
 * step stores errno, or its own code, in m_error. The destructor removes the temporary whenever
 * commit() has not succeeded, including after a failed rename.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vermilion {

namespace {

// The umask can only be read by setting it, so it is set to 0 and restored at once. For example, a
// mask of 022 gives 0666 & ~022 = 0644.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

AtomicFile::AtomicFile(std::string targetPath)
    : m_target(std::move(targetPath))
{
}

AtomicFile::~AtomicFile()
{
    if (!m_committed)
        discard();
}

bool AtomicFile::open()
{
    // An empty target fails before any temporary is created.
    if (m_target.empty()) {
        m_error = ENOENT;
        return false;
    }
    struct stat existing {};
    // A failing stat just means there is no target yet, and the file is new.
    const bool targetExists = ::stat(m_target.c_str(), &existing) == 0;
    // Only a regular file is replaced; a directory reports EISDIR and any other kind EINVAL.
    if (targetExists && !S_ISREG(existing.st_mode)) {
        m_error = S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // mkstemp rewrites the trailing XXXXXX in place, so it needs a writable, terminated copy.
    // Keeping the temporary in the target's directory keeps the rename on one filesystem.
    std::string pattern = m_target + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    m_fd = fd;
    m_temporary.assign(buffer.data());
    // mkstemp creates the file as 0600. The mask 07777 keeps all of the target's permission bits,
    // including setuid, setgid and sticky.
    const mode_t mode = targetExists ? (existing.st_mode & 07777) : NewFileMode();
    ::fchmod(m_fd, mode);
    return true;
}

bool AtomicFile::write(const void* data, std::size_t size)
{
    // Before open(), after releaseDescriptor() and after commit() there is no descriptor.
    if (m_fd < 0) {
        m_error = EBADF;
        return false;
    }
    const char* at = static_cast<const char*>(data);
    // A write may take fewer bytes than asked, so the loop advances until every byte is out. An
    // interrupted call is retried.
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

bool AtomicFile::commit()
{
    if (m_temporary.empty()) {
        m_error = EBADF;
        return false;
    }
    // After releaseDescriptor() the temporary is reopened read-only only to fsync it. That
    // descriptor is closed on every path.
    int fd = m_fd;
    if (fd < 0)
        fd = ::open(m_temporary.c_str(), O_RDONLY | O_CLOEXEC);
    // The data must be on disk before the target's name points at it.
    if (fd < 0 || ::fsync(fd) != 0) {
        m_error = errno;
        if (fd >= 0 && fd != m_fd)
            ::close(fd);
        return false;
    }
    // The descriptor is given up even when close fails, so it is never closed twice.
    if (::close(fd) != 0) {
        m_error = errno;
        m_fd = -1;
        return false;
    }
    m_fd = -1;
    // On failure the temporary stays until the destructor discards it.
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        m_error = errno;
        return false;
    }
    m_committed = true;
    return true;
}

void AtomicFile::discard()
{
    // Safe to call twice: the descriptor and the path are cleared once they are dropped.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

} // namespace vermilion
