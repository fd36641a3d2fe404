#include "platform/Process.h"

#include "platform/Cancel.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Closes a descriptor once, however the function ends.
class TDescriptor {
public:
    explicit TDescriptor(int Fd = -1) : Fd_(Fd) { }
    ~TDescriptor() { Close(); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return Fd_; }
    void Close()
    {
        if (Fd_ >= 0)
            ::close(Fd_);
        Fd_ = -1;
    }

private:
    int Fd_;
};

// Starts the program with its standard output on WriteEnd and its standard
// error on ErrorFile (or /dev/null when it is -1); 0 or errno.
int Spawn(const std::vector<std::string>& Argv, int WriteEnd, int ErrorFile, pid_t& Child)
{
    std::vector<char*> Args;
    for (const std::string& Arg : Argv)
        Args.push_back(const_cast<char*>(Arg.c_str()));
    Args.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&Actions, WriteEnd, STDOUT_FILENO);
    if (ErrorFile >= 0)
        posix_spawn_file_actions_adddup2(&Actions, ErrorFile, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int Error = posix_spawnp(&Child, Args[0], &Actions, nullptr, Args.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    return Error;
}

} // namespace

TProcessOutput RunProcess(const std::vector<std::string>& Argv)
{
    TProcessOutput Result;
    int Ends[2];
    if (Argv.empty() || ::pipe2(Ends, O_CLOEXEC) != 0) {
        Result.StartError = Argv.empty() ? EINVAL : errno;
        return Result;
    }
    TDescriptor ReadEnd(Ends[0]), WriteEnd(Ends[1]);
    // A file, not a pipe: the program never waits for its errors to be read.
    TDescriptor ErrorFile(::memfd_create("stderr", MFD_CLOEXEC));
    pid_t Child = 0;
    Result.StartError = Spawn(Argv, WriteEnd.Get(), ErrorFile.Get(), Child);
    WriteEnd.Close(); // the end of the output is seen once the child's copy goes
    if (Result.StartError != 0)
        return Result;
    char Buffer[1 << 14];
    for (;;) {
        // A cancel does not wait for the program, also one that came before
        // the wait began: it is looked at between short waits.
        if (CancelRequested.load()) {
            ::kill(Child, SIGTERM);
            break;
        }
        pollfd Ready{ReadEnd.Get(), POLLIN, 0};
        if (::poll(&Ready, 1, 100) <= 0)
            continue;
        const ssize_t N = ::read(ReadEnd.Get(), Buffer, sizeof Buffer);
        if (N > 0)
            Result.Output.append(Buffer, static_cast<size_t>(N));
        else if (N == 0 || errno != EINTR)
            break;
    }
    ReadEnd.Close();
    int Status = 0;
    while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    Result.ExitStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    Result.Signalled = WIFSIGNALED(Status);
    if (ErrorFile.Get() >= 0) {
        char Errors[4096];
        const ssize_t N = ::pread(ErrorFile.Get(), Errors, sizeof Errors, 0);
        if (N > 0)
            Result.Errors.assign(Errors, static_cast<size_t>(N));
    }
    return Result;
}
