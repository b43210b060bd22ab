#pragma once

#include <QStringList>

namespace vermilion {

// vermilion-render --thumbnail SIZE TEMPLATE OUT.png: the thumbnail of a
// template (.cst or JSON) for file managers (the freedesktop thumbnailer vermilion.thumbnailer
// runs it). The seal is drawn at most SIZE pixels wide and high, keeping its
// aspect, as a PNG with transparency written to exactly OUT.png. Pictures of
// picture shapes that cannot be read (a sandbox, a missing file) are left out.
// A file that is not a template (named in the message), a bad SIZE or a
// failure exits non-zero and writes nothing; an existing OUT.png stays as it was.

// Largest thumbnail side (the largest thumbnail size desktops ask for is 1024).
inline constexpr int MaxThumbnailSize = 2048;
// Wall-clock time a thumbnail may take before the process ends itself.
inline constexpr int ThumbnailTimeLimitSeconds = 10;
// Address space a thumbnail may use.
inline constexpr long long ThumbnailMemoryLimit = 2048LL << 20;
// How long a picture shape's file is waited for.
inline constexpr int ThumbnailPictureWaitMs = 2000;

// True when the command line asks for a thumbnail (--thumbnail first).
bool IsThumbnailRequest(int argc, char** argv);

// Bounds the process before anything is read: ends it after
// ThumbnailTimeLimitSeconds (removing a half-written temporary file), limits
// its address space and writes no core file.
void BoundThumbnailProcess();

// Draws the thumbnail; the exit code (0 when OUT.png was written).
int RunThumbnail(const QStringList& args);

} // namespace vermilion
