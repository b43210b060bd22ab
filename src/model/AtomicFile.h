#pragma once

#include <string>

namespace vermilion {

// Writes a file so that it appears whole or not at all: the bytes go to a
// temporary file beside the target, which replaces the target on commit().
// Until then, and after any failure, an existing target is untouched; a
// temporary left uncommitted is removed.
class AtomicFile {
public:
    explicit AtomicFile(std::string targetPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false with error() set when it cannot.
    bool open();
    // The temporary file's descriptor while open, else -1.
    int descriptor() const { return m_fd; }
    // Writes all bytes; false with error() set on failure.
    bool write(const void* data, std::size_t size);
    // Flushes, closes and renames over the target. The file gets the
    // permissions an ordinary new file would get (or keeps the target's).
    bool commit();
    // Gives the descriptor up to a library that closes it itself; commit()
    // then reopens nothing and only syncs through the path.
    void releaseDescriptor() { m_fd = -1; }

    int error() const { return m_error; }
    const std::string& targetPath() const { return m_target; }
    const std::string& temporaryPath() const { return m_temporary; }

private:
    void discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    int m_error = 0;
    bool m_committed = false;
};

} // namespace vermilion
