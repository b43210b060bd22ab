#pragma once

// Reading a file the user named, safely: only a regular file is read, and
// opening it never blocks (a FIFO or device put in its place does not hang
// the program or pour out bytes). Standard library and POSIX only.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vermilion {

class ReadableFile {
public:
    ReadableFile() = default;
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // Opens `path` when it is a regular file: its type is checked before
    // the open (a device is never opened) and again on the open descriptor,
    // and the open does not block (a FIFO put in its place in between does
    // not hang it); reads then block as usual. False with error() the
    // system's error number: EISDIR for a folder, EINVAL for a FIFO,
    // device or socket.
    bool open(const std::string& path);
    void close();

    int error() const { return m_error; }
    int descriptor() const { return m_fd; }
    // What fstat said of the open file.
    const struct stat& status() const { return m_status; }
    std::int64_t size() const { return std::int64_t(m_status.st_size); }

    // Reads from the file's current position until `length` bytes are read
    // or the file ends; the number read, or -1 with error() set.
    std::int64_t read(char* buffer, std::size_t length);
    // The same from `offset`, leaving the position as it was.
    std::int64_t readAt(std::int64_t offset, char* buffer, std::size_t length);

private:
    int m_fd = -1;
    int m_error = 0;
    struct stat m_status {};
};

// The first `limit` bytes of the regular file at `path` (all of it when it
// is shorter), in a container with resize(), data() and size() (a
// std::string, std::vector<char or std::uint8_t> or QByteArray). False with
// `error` set (see ReadableFile::open); with `refuseLarger`, a file longer
// than `limit` is refused with EFBIG before anything is read.
template <typename Bytes>
bool ReadRegularFile(const std::string& path, std::size_t limit, Bytes& bytes, int& error, bool refuseLarger = false)
{
    ReadableFile file;
    if (!file.open(path)) {
        error = file.error();
        return false;
    }
    std::size_t wanted = limit;
    if (file.size() >= 0 && std::uint64_t(file.size()) < limit)
        wanted = std::size_t(file.size()) + 1; // one more: a file that grew shows
    if (refuseLarger && file.size() >= 0 && std::uint64_t(file.size()) > limit) {
        error = EFBIG;
        return false;
    }
    bytes.resize(decltype(bytes.size())(wanted));
    const std::int64_t got = file.read(reinterpret_cast<char*>(bytes.data()), wanted);
    if (got < 0) {
        error = file.error();
        return false;
    }
    bytes.resize(decltype(bytes.size())(std::min<std::int64_t>(got, std::int64_t(limit))));
    return true;
}

} // namespace vermilion
