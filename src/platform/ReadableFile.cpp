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
    if (::fstat(m_fd, &m_status) != 0 || !S_ISREG(m_status.st_mode)) {
        m_error = S_ISDIR(m_status.st_mode) ? EISDIR : EINVAL;
        close();
        return false;
    }
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    return true;
}

std::int64_t ReadableFile::read(char* buffer, std::size_t length)
{
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::read(m_fd, buffer + got, length - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = errno;
            return -1;
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    return std::int64_t(got);
}

std::int64_t ReadableFile::readAt(std::int64_t offset, char* buffer, std::size_t length)
{
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(m_fd, buffer + got, length - got, off_t(offset + std::int64_t(got)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = errno;
            return -1;
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    return std::int64_t(got);
}

} // namespace vermilion
