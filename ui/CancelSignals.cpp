#include "ui/CancelSignals.h"

#include "platform/Cancel.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

TCancelSignals::TCancelSignals()
{
    if (::pipe2(Pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        // No pipe: a conversion is still cancelled, an idle window stays.
        InstallCancelSignals();
        return;
    }
    Notifier_ = new QSocketNotifier(Pipe_[0], QSocketNotifier::Read, this);
    connect(Notifier_, &QSocketNotifier::activated, this, [this] { Arrived(); });
    InstallCancelSignals(Pipe_[1]);
}

TCancelSignals::~TCancelSignals()
{
    InstallCancelSignals(); // the handlers stay, without the pipe
    for (const int Fd : Pipe_)
        if (Fd >= 0)
            ::close(Fd);
}

void TCancelSignals::Arrived()
{
    char Bytes[64];
    while (::read(Pipe_[0], Bytes, sizeof Bytes) > 0) {
    }
    // Ends modal dialogs and the main loop alike; a conversion under way
    // stops at its next cancel check point before control gets back there.
    QCoreApplication::exit(kSignalExitCode);
}
