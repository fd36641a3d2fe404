#include "platform/Cancel.h"

#include "platform/Exceptions.h"

#include <csignal>

std::atomic<bool> CancelRequested{false};

namespace {

std::atomic<bool> SignalArrived{false};

extern "C" void OnCancelSignal(int)
{
    SignalArrived.store(true);
    CancelRequested.store(true);
}

} // namespace

void CheckCancel()
{
    if (CancelRequested.load(std::memory_order_relaxed))
        throw EAbort("cancelled");
}

void InstallCancelSignals()
{
    struct sigaction Action {};
    Action.sa_handler = OnCancelSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = 0; // no SA_RESTART
    for (int Signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(Signal, &Action, nullptr);
}

bool SignalReceived()
{
    return SignalArrived.load();
}
