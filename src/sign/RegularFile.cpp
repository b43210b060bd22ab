#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vermilion {

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RegularFile::open(const QString& path, qint64 maxBytes, FileRefusal* refusal)
{
    auto refuse = [&](FileRefusal why, int systemError = 0) {
        if (refusal)
            *refusal = why;
        m_error = systemError;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (name.isEmpty())
        return refuse(FileRefusal::Unreadable, ENOENT);
    if (::stat(name.constData(), &before) != 0)
        return refuse(FileRefusal::Unreadable, errno);
    if (!S_ISREG(before.st_mode))
        return refuse(FileRefusal::NotFile);
    if (before.st_size > maxBytes)
        return refuse(FileRefusal::TooLarge);
    m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0)
        return refuse(FileRefusal::Unreadable, errno);
    struct stat opened {};
    if (::fstat(m_fd, &opened) != 0)
        return refuse(FileRefusal::Unreadable, errno);
    if (!S_ISREG(opened.st_mode))
        return refuse(FileRefusal::NotFile);
    if (opened.st_size > maxBytes)
        return refuse(FileRefusal::TooLarge);
    // Reads of a regular file never block; the flag only guarded the open.
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    m_size = opened.st_size;
    m_error = 0;
    if (refusal)
        *refusal = FileRefusal::None;
    return true;
}

bool RegularFile::readChunk(qint64 offset, char* buffer, qint64 length) const
{
    while (length > 0) {
        const ssize_t n = ::pread(m_fd, buffer, std::size_t(length), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buffer += n;
        offset += n;
        length -= n;
    }
    return true;
}

QByteArray RegularFile::readAt(qint64 offset, qint64 length) const
{
    if (m_fd < 0 || offset < 0 || length <= 0 || offset >= m_size)
        return {};
    length = std::min(length, m_size - offset);
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    if (!readChunk(offset, out.data(), length))
        return {};
    return out;
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, FileRefusal* refusal,
                                          QString* reason)
{
    RegularFile file;
    if (!file.open(path, maxBytes, refusal)) {
        if (reason && file.systemError() != 0)
            *reason = qt_error_string(file.systemError());
        return std::nullopt;
    }
    if (file.size() == 0)
        return QByteArray();
    QByteArray bytes = file.readAt(0, file.size());
    if (bytes.size() != file.size()) {
        if (refusal)
            *refusal = FileRefusal::Unreadable;
        return std::nullopt;
    }
    return bytes;
}

} // namespace vermilion
