/*
 * Implements ReadableFile. open() checks the path's type with stat, opens it without blocking,
 * checks the descriptor again with fstat, then clears O_NONBLOCK so later reads block. read() and
 * readAt() share ReadFully, which retries on EINTR and stops at the requested length or the end of
 * the file.
 */
#include "ReadableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vermilion {

ReadableFile::~ReadableFile()
{
    close();
}

void ReadableFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool ReadableFile::open(const std::string& path)
{
    close();
    m_error = 0;
    if (path.empty()) {
        m_error = ENOENT;
        return false;
    }
    struct stat before {};
    // When stat fails, nothing is decided here and the open below reports the error; a non-regular
    // file seen now is refused before it is ever opened.
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        m_error = S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        m_error = errno;
        return false;
    }
    m_status = {};
    // If fstat fails, m_status stays zeroed, which is not a folder, so the error becomes EINVAL.
    if (::fstat(m_fd, &m_status) != 0 || !S_ISREG(m_status.st_mode)) {
        m_error = S_ISDIR(m_status.st_mode) ? EISDIR : EINVAL;
        close();
        return false;
    }
    const int flags = ::fcntl(m_fd, F_GETFL);
    // A failure to clear the flag is ignored and the open still succeeds.
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    return true;
}

namespace {

// Calls `readSome(buffer, length, done)` until `length` bytes are read or it
// gives 0 (the end of the file); the count, or -1 with `error` set.
template <typename ReadSome>
std::int64_t ReadFully(char* buffer, std::size_t length, int& error, ReadSome readSome)
{
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = readSome(buffer + got, length - got, got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return -1;
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    return std::int64_t(got);
}

} // namespace

std::int64_t ReadableFile::read(char* buffer, std::size_t length)
{
    return ReadFully(buffer, length, m_error,
                     [this](char* to, std::size_t count, std::size_t) { return ::read(m_fd, to, count); });
}

std::int64_t ReadableFile::readAt(std::int64_t offset, char* buffer, std::size_t length)
{
    return ReadFully(buffer, length, m_error, [this, offset](char* to, std::size_t count, std::size_t done) {
        // done counts the bytes already read, so each call continues at offset plus done.
        return ::pread(m_fd, to, count, off_t(offset + std::int64_t(done)));
    });
}

} // namespace vermilion
