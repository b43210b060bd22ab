#pragma once

#include "ReadableFile.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <optional>

namespace vermilion {

// Why a file given to read was refused.
enum class FileRefusal {
    None,
    Unreadable, // missing or not readable
    NotFile,    // a FIFO, device, socket or folder
    TooLarge,   // larger than the bound
};

// A regular file of bounded size opened for reading (ReadableFile), read
// in pieces.
class RegularFile {
public:
    RegularFile() = default;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Opens `path` when it is a regular file of at most `maxBytes`.
    bool open(const QString& path, qint64 maxBytes, FileRefusal* refusal);

    int descriptor() const { return m_file.descriptor(); }
    // The errno of a refused open (Unreadable), else 0.
    int systemError() const { return m_error; }
    qint64 size() const { return m_size; }
    // Up to `length` bytes at `offset`; fewer at the end of the file.
    QByteArray readAt(qint64 offset, qint64 length) const;
    // Reads `length` bytes at `offset` in chunks, handing each to `take`;
    // false when the file ends early or a read fails.
    template <typename Take>
    bool stream(qint64 offset, qint64 length, Take&& take) const;

private:
    bool readChunk(qint64 offset, char* buffer, qint64 length) const;

    mutable ReadableFile m_file;
    int m_error = 0;
    qint64 m_size = 0;
};

// The whole of a small regular file (see RegularFile), or nothing with
// `refusal` set and, when the system gave one, its reason in `reason`.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, FileRefusal* refusal,
                                          QString* reason = nullptr);

template <typename Take>
bool RegularFile::stream(qint64 offset, qint64 length, Take&& take) const
{
    constexpr qint64 Chunk = 1 << 20;
    QByteArray buffer(qsizetype(std::min(Chunk, std::max<qint64>(length, 1))), Qt::Uninitialized);
    while (length > 0) {
        const qint64 n = std::min<qint64>(length, buffer.size());
        if (!readChunk(offset, buffer.data(), n))
            return false;
        take(buffer.constData(), n);
        offset += n;
        length -= n;
    }
    return true;
}

} // namespace vermilion
