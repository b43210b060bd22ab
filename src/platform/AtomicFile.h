#pragma once

#include <string>

struct stat;

namespace vermilion {

// Writes a file so that it appears whole or not at all, in the manner of a
// safe save: the bytes go to an unnamed file in the target's folder
// (O_TMPFILE), which gets a hidden name beside the target only once it is
// whole and then replaces the target on commit(). A process killed while
// writing leaves nothing behind. Where the file system has no unnamed files
// the bytes go to a hidden named file instead. Until commit, and after any
// failure, an existing target is untouched; a named temporary left
// uncommitted is removed (also on SIGINT/SIGTERM once
// RemoveTemporaryFilesOnSignals() is installed).
//
// The file replaced keeps what makes it that file:
// - a symbolic link is followed and the file it names is written (a dangling
//   link makes that file); the link stays a link;
// - a target the user may not write is refused (EACCES), never replaced;
// - the new file gets the old one's mode, and its owner and group when the
//   user may give them;
// - a file with more than one hard link, or one whose folder the user may not
//   write, is written in place (see commit()) so that its links and identity
//   stay. Writers in place take turns through an exclusive lock (flock) on
//   the file, so two saves at once leave one of them whole. A process killed
//   during the copy in place leaves the file cut off: the price of keeping
//   its identity.
// What a file written on a thread may do to what is already at its name.
enum class ExistingTarget {
    // As above: symbolic links followed, the file they name replaced.
    FollowAndReplace,
    // A regular file at the name is replaced; a symbolic link is refused
    // (ELOOP) and never followed, whatever it names.
    ReplaceNotThroughLinks,
    // Only a free name is written: anything there (a file, a link, even a
    // dangling one) is refused (EEXIST), checked again as the file is put in
    // place, so that a file made meanwhile is never replaced.
    KeepExisting,
};

// Sets how the AtomicFiles made on the calling thread treat what is at
// their names, while it lives (a batch run: one output per row, through
// whichever writer).
class ExistingTargetScope {
public:
    explicit ExistingTargetScope(ExistingTarget policy);
    ~ExistingTargetScope();
    ExistingTargetScope(const ExistingTargetScope&) = delete;
    ExistingTargetScope& operator=(const ExistingTargetScope&) = delete;

private:
    ExistingTarget m_previous;
};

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
    // Flushes the bytes to disk and puts them in place of the target.
    // Renames over the target, or, when writing in place, first reserves the
    // disk space the new contents need, copies them over the old ones,
    // truncates to their length and syncs; when that copy fails half way the
    // old contents are written back.
    bool commit();
    // Gives the descriptor up to a library that closes it itself; the file
    // keeps its own duplicate for commit().
    void releaseDescriptor();

    int error() const { return m_error; }
    // The path as given.
    const std::string& targetPath() const { return m_target; }
    // The file that is written: the target with its symbolic links followed.
    const std::string& resolvedPath() const { return m_resolved; }
    // The hidden temporary file beside the target while it has a name; empty
    // while the new bytes are in an unnamed file, and when writing in place
    // (the new contents then wait in an unnamed file elsewhere).
    const std::string& temporaryPath() const { return m_temporary; }
    bool writesInPlace() const { return m_inPlace; }

private:
    bool openInPlace();
    bool nameUnnamedFile();
    std::string temporaryPattern() const;
    void takeOwnerAndMode(const struct stat* existing);
    bool commitInPlace();
    void discard();

    std::string m_target;
    std::string m_resolved;
    std::string m_temporary;
    int m_fd = -1;
    int m_ownFd = -1;
    int m_error = 0;
    int m_cleanupSlot = -1;
    bool m_inPlace = false;
    bool m_unnamed = false; // the new bytes are in an O_TMPFILE file
    bool m_synced = false;  // the bytes are on disk: synced before they were named
    bool m_committed = false;
    ExistingTarget m_existing;
};

// Writes `size` bytes as the whole new contents of `path` through an
// AtomicFile: all of them or, on failure, nothing changed. 0, or the
// system's error number.
int WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

} // namespace vermilion
