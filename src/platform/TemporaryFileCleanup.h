#pragma once

namespace vermilion {

// Temporary files of saves in progress, kept where a signal handler can reach
// them without allocating or locking.

// Remembers a temporary file; the slot to forget it by, or -1 when all slots
// are taken (the file is then not removed on a signal).
int RememberTemporaryFile(const char* path);
void ForgetTemporaryFile(int slot);

// Makes SIGINT, SIGTERM and SIGHUP remove the remembered temporary files before
// the process ends as the signal asks. Signals that are ignored stay ignored.
// For programs without an event loop of their own.
void RemoveTemporaryFilesOnSignals();

} // namespace vermilion
