// Preloaded into qorva-cli by a test: closing the file that
// QORVA_TEST_FAIL_CLOSE names (the same file, whatever name it had when it
// was opened) fails with EIO after the descriptor is closed.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

extern "C" int close(int Fd)
{
    using TClose = int (*)(int);
    static const TClose RealClose = reinterpret_cast<TClose>(::dlsym(RTLD_NEXT, "close"));
    const char* Target = std::getenv("QORVA_TEST_FAIL_CLOSE");
    struct stat Open {}, Named {};
    const bool Fail = Target && ::fstat(Fd, &Open) == 0 && ::stat(Target, &Named) == 0
                      && Open.st_dev == Named.st_dev && Open.st_ino == Named.st_ino;
    const int Result = RealClose(Fd);
    if (!Fail)
        return Result;
    errno = EIO;
    return -1;
}
