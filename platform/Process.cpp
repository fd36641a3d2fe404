#include "platform/Process.h"

#include "platform/Cancel.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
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

// Starts the program with its standard output on WriteEnd; 0 or errno.
int Spawn(const std::vector<std::string>& Argv, int WriteEnd, pid_t& Child)
{
    std::vector<char*> Args;
    for (const std::string& Arg : Argv)
        Args.push_back(const_cast<char*>(Arg.c_str()));
    Args.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&Actions, WriteEnd, STDOUT_FILENO);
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
    pid_t Child = 0;
    Result.StartError = Spawn(Argv, WriteEnd.Get(), Child);
    WriteEnd.Close(); // the end of the output is seen once the child's copy goes
    if (Result.StartError != 0)
        return Result;
    char Buffer[1 << 14];
    for (;;) {
        const ssize_t N = ::read(ReadEnd.Get(), Buffer, sizeof Buffer);
        if (N > 0)
            Result.Output.append(Buffer, static_cast<size_t>(N));
        else if (N == 0 || errno != EINTR)
            break;
        else if (CancelRequested.load()) {
            ::kill(Child, SIGTERM); // a cancel does not wait for the program
            break;
        }
    }
    ReadEnd.Close();
    int Status = 0;
    while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    Result.ExitStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return Result;
}
