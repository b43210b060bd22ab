/*
 * Opens a file for bounded reads and reads it whole or at an offset. open refuses folders and
 * other non-files, unreadable paths and files over the size bound, and records the errno only for
 * an unreadable path. ReadRegularFile combines open with a single readAt for small files. Every
 * read goes through readChunk, which succeeds only when the full length arrives.
 */
#include "RegularFile.h"

#include <QFile>

#include <cerrno>

namespace vermilion {

bool RegularFile::open(const QString& path, qint64 maxBytes, FileRefusal* refusal)
{
    // Every refusal closes the file and sets the reason, so a refused open leaves no open
    // descriptor behind.
    auto refuse = [&](FileRefusal why, int systemError = 0) {
        if (refusal)
            *refusal = why;
        m_error = systemError;
        m_file.close();
        return false;
    };
    if (!m_file.open(QFile::encodeName(path).toStdString())) {
        const int error = m_file.error();
        // EISDIR or EINVAL from the open are taken as a path that is not a regular file, reported
        // without an errno.
        if (error == EISDIR || error == EINVAL)
            return refuse(FileRefusal::NotFile);
        return refuse(FileRefusal::Unreadable, error);
    }
    if (m_file.size() > maxBytes)
        return refuse(FileRefusal::TooLarge);
    m_size = m_file.size();
    m_error = 0;
    if (refusal)
        *refusal = FileRefusal::None;
    return true;
}

bool RegularFile::readChunk(qint64 offset, char* buffer, qint64 length) const
{
    return m_file.readAt(offset, buffer, std::size_t(length)) == length;
}

QByteArray RegularFile::readAt(qint64 offset, qint64 length) const
{
    if (m_file.descriptor() < 0 || offset < 0 || length <= 0 || offset >= m_size)
        return {};
    // The length is clamped to the end of the file; for example, size 100, offset 90 and length 50
    // read 10 bytes.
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
    // An empty file is returned as an empty array here, because readAt refuses a zero length.
    if (file.size() == 0)
        return QByteArray();
    QByteArray bytes = file.readAt(0, file.size());
    // A short read, for example from a file that shrank after open, is reported as Unreadable.
    if (bytes.size() != file.size()) {
        if (refusal)
            *refusal = FileRefusal::Unreadable;
        return std::nullopt;
    }
    return bytes;
}

} // namespace vermilion
