/*
 * Turns the termination signals into a cancel request that long loops can see. The handler sets
 * the shared CancelRequested flag and a separate flag that only signals set, and writes one byte
 * to an optional pipe so that a waiting event loop wakes. CheckCancel reads the shared flag at
 * check points and throws EAbort. InstallCancelSignals must run first, because it stores the pipe
 * the handler writes to.
 */
#include "platform/Cancel.h"

#include "platform/Exceptions.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

std::atomic<bool> CancelRequested{false};

namespace {

std::atomic<bool> SignalArrived{false};
std::atomic<int> NotifyPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnCancelSignal(int)
{
    SignalArrived.store(true);
    CancelRequested.store(true);
    if (const int Fd = NotifyPipe.load(); Fd >= 0) {
        // write may change errno, and the code the signal interrupted may still be about to read
        // it, so the value is saved here and restored below.
        const int SavedErrno = errno;
        const char Byte = 1;
        if (::write(Fd, &Byte, 1) < 0) {
            // A full pipe has told the loop already.
        }
        errno = SavedErrno;
    }
}

} // namespace

void CheckCancel()
{
    if (CancelRequested.load(std::memory_order_relaxed))
        throw EAbort("cancelled");
}

void InstallCancelSignals(int NotifyFd)
{
    NotifyPipe.store(NotifyFd);
    struct sigaction Action {};
    Action.sa_handler = OnCancelSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = 0; // no SA_RESTART
    for (int Signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(Signal, &Action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool SignalReceived()
{
    return SignalArrived.load();
}
