// Preloaded into qorva-cli by tests to inject faults that a real system gives
// only now and then. Each acts on the file an environment variable names
// (the same file, whatever name it had when it was opened):
// - QORVA_TEST_FAIL_CLOSE: closing it fails with EIO after the descriptor is
//   closed;
// - QORVA_TEST_BLOCK_READ: reading it blocks, as on a hung network mount or a
//   kernel pipe, until a signal handler runs; the read then fails with EINTR.
//   The file QORVA_TEST_BLOCK_READ.blocked is made when the read blocks.
// - QORVA_TEST_COUNT_OPENS: every open() of it adds a byte to the file
//   QORVA_TEST_COUNT_OPENS.count.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsNamedFile(int Fd, const char* Variable)
{
    const char* Target = std::getenv(Variable);
    struct stat Open {}, Named {};
    return Target && ::fstat(Fd, &Open) == 0 && ::stat(Target, &Named) == 0
           && Open.st_dev == Named.st_dev && Open.st_ino == Named.st_ino;
}

template <typename TFunction>
TFunction Real(const char* Name)
{
    return reinterpret_cast<TFunction>(::dlsym(RTLD_NEXT, Name));
}

} // namespace

extern "C" int close(int Fd)
{
    static const auto RealClose = Real<int (*)(int)>("close");
    const bool Fail = IsNamedFile(Fd, "QORVA_TEST_FAIL_CLOSE");
    const int Result = RealClose(Fd);
    if (!Fail)
        return Result;
    errno = EIO;
    return -1;
}

extern "C" ssize_t read(int Fd, void* Buffer, size_t Count)
{
    static const auto RealRead = Real<ssize_t (*)(int, void*, size_t)>("read");
    if (!IsNamedFile(Fd, "QORVA_TEST_BLOCK_READ"))
        return RealRead(Fd, Buffer, Count);
    // Signals wait until the marker is there; ppoll takes them again
    // atomically, so that none slips in between.
    sigset_t All, Before;
    sigfillset(&All);
    ::pthread_sigmask(SIG_BLOCK, &All, &Before);
    const std::string Marker = std::string(std::getenv("QORVA_TEST_BLOCK_READ")) + ".blocked";
    ::close(::open(Marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ::ppoll(nullptr, 0, nullptr, &Before); // returns only when a handler has run
    ::pthread_sigmask(SIG_SETMASK, &Before, nullptr);
    errno = EINTR;
    return -1;
}

extern "C" int open(const char* Path, int Flags, ...)
{
    static const auto RealOpen = Real<int (*)(const char*, int, ...)>("open");
    mode_t Mode = 0;
    if (Flags & (O_CREAT | O_TMPFILE)) {
        va_list Arguments;
        va_start(Arguments, Flags);
        Mode = static_cast<mode_t>(va_arg(Arguments, int));
        va_end(Arguments);
    }
    const int Fd = RealOpen(Path, Flags, Mode);
    if (Fd >= 0 && IsNamedFile(Fd, "QORVA_TEST_COUNT_OPENS")) {
        const int Saved = errno;
        const std::string Count = std::string(std::getenv("QORVA_TEST_COUNT_OPENS")) + ".count";
        const int Out = RealOpen(Count.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (Out >= 0) {
            const ssize_t Ignored = ::write(Out, "x", 1);
            static_cast<void>(Ignored);
            ::close(Out);
        }
        errno = Saved;
    }
    return Fd;
}
