/*
 * Keeps up to eight temporary paths in fixed slots that a signal handler reads without allocating
 * or locking. A slot is Busy while its path is written or cleared, and Ready only once the path is
 * whole, so the handler unlinks only whole paths.
 */
#include "TemporaryFileCleanup.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <limits.h>
#include <unistd.h>

namespace vermilion {

namespace {

enum SlotState : int { Free, Busy, Ready };

struct Slot {
    std::atomic<int> state {Free};
    char path[PATH_MAX] {};
};

constexpr int SlotCount = 8;
Slot slots[SlotCount];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

void RemoveAndReraise(int signalNumber)
{
    // Ends as the signal asks: after unlinking, it restores the default action and raises the
    // signal again.
    for (Slot& slot : slots) {
        if (slot.state.load() == Ready)
            ::unlink(slot.path);
    }
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signalNumber, &defaultAction, nullptr);
    ::raise(signalNumber);
}

} // namespace

int RememberTemporaryFile(const char* path)
{
    const std::size_t length = std::strlen(path);
    if (length >= PATH_MAX)
        return -1;
    for (int i = 0; i < SlotCount; ++i) {
        int expected = Free;
        // The exchange claims a Free slot for this caller alone; a concurrent caller sees it Busy
        // and moves on.
        if (slots[i].state.compare_exchange_strong(expected, Busy)) {
            std::memcpy(slots[i].path, path, length + 1);
            slots[i].state.store(Ready);
            return i;
        }
    }
    return -1;
}

void ForgetTemporaryFile(int slot)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    slots[slot].state.store(Busy);
    slots[slot].path[0] = '\0';
    slots[slot].state.store(Free);
}

void RemoveTemporaryFilesOnSignals()
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (::sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = &RemoveAndReraise;
        // The other two signals are blocked while the handler unlinks, and SA_RESETHAND restores
        // the default action as the handler starts.
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        sigaddset(&action.sa_mask, SIGHUP);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace vermilion
