// The process's one cancel request: set by a cancel button or a signal
// handler, cleared when a conversion starts, and read at check points in
// every long-running loop (reading, wrapping, placing, compressing, saving).
#pragma once

#include <atomic>

// Lock-free, so that a signal handler may set it and worker threads read it.
extern std::atomic<bool> CancelRequested;
static_assert(std::atomic<bool>::is_always_lock_free);

// The check point of a long loop: throws EAbort once a cancel is requested.
void CheckCancel();

// Makes SIGINT, SIGTERM, SIGHUP and SIGQUIT request a cancel (and set
// SignalReceived) instead of ending the process. Calls that a signal
// interrupts are not restarted, so a wait for input ends too. With a
// NotifyFd (the write end of a non-blocking pipe), each signal also writes
// one byte to it, so that an event loop learns of it. SIGXFSZ is ignored:
// a write beyond the file size limit fails with EFBIG and its message.
void InstallCancelSignals(int NotifyFd = -1);
// True once one of those signals has arrived; never cleared.
bool SignalReceived();
