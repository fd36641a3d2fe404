// The desktop program's answer to SIGINT, SIGTERM, SIGHUP and SIGQUIT: a
// running conversion is cancelled as its cancel button would (nothing is
// left, an old output stays as it was), then every event loop ends with
// kSignalExitCode. The handler only sets the cancel request and writes a
// byte to a pipe; the pipe's reader in the event loop does the rest.
#pragma once

#include <QObject>

class QSocketNotifier;

// The exit status of a program that a signal ended this way.
inline constexpr int kSignalExitCode = 130;

class TCancelSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; needs the application object.
    TCancelSignals();
    ~TCancelSignals() override;
    TCancelSignals(const TCancelSignals&) = delete;
    TCancelSignals& operator=(const TCancelSignals&) = delete;

private:
    void Arrived();

    int Pipe_[2] = {-1, -1};
    QSocketNotifier* Notifier_ = nullptr;
};
