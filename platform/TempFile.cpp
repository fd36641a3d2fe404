/*
 * Creates the program's temporary files under fresh random names that start with kTempNamePrefix,
 * or with no name at all, and sweeps away those a dead process left. CreateFreshFile and
 * NameUnnamedFile draw names from RandomName and retry up to kAttempts times on EEXIST.
 * OpenUnnamedFile prefers O_TMPFILE, else creates a named file and unlinks it at once. The sweep
 * deletes only files whose flock it can take itself.
 */
#include "platform/TempFile.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAttempts = 100;

// A fresh random name in Folder: the prefix, 16 letters or digits, ".tmp".
std::string RandomName(const std::string& Folder)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char Bytes[16];
    size_t Got = 0;
    // getrandom may return fewer bytes than asked, so the loop fills on from Got; EINTR retries,
    // and any other error fills the rest from rand.
    while (Got < sizeof Bytes) {
        ssize_t N = ::getrandom(Bytes + Got, sizeof Bytes - Got, 0);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            // No random source: the O_EXCL create still refuses what exists.
            for (; Got < sizeof Bytes; ++Got)
                Bytes[Got] = static_cast<unsigned char>(std::rand());
            break;
        }
        Got += static_cast<size_t>(N);
    }
    std::string Name = Folder;
    if (Name.back() != '/')
        Name += '/';
    Name += kTempNamePrefix;
    // Each byte picks one of the 36 characters by its value modulo 36, so Folder "/tmp" gives
    // "/tmp/.qorva-", 16 such characters, then ".tmp".
    for (unsigned char B : Bytes)
        Name += kLetters[B % (sizeof kLetters - 1)];
    Name += ".tmp";
    return Name;
}

} // namespace

bool IsTemporaryName(std::string_view Name)
{
    return Name.starts_with(kTempNamePrefix) || Name.starts_with("~qorva.tmp");
}

std::string FolderOf(const std::string& Path)
{
    const size_t Slash = Path.find_last_of('/');
    if (Slash == std::string::npos)
        return ".";
    // "a/b.txt" gives "a", "/b.txt" gives the root "/", and a bare "b.txt" gives "." above.
    return Slash == 0 ? std::string("/") : Path.substr(0, Slash);
}

std::string ScratchFolder()
{
    struct stat St {};
    const char* Dir = std::getenv("TMPDIR");
    if (Dir && Dir[0] == '/' && ::stat(Dir, &St) == 0 && S_ISDIR(St.st_mode))
        return Dir;
    return "/tmp";
}

int OpenUnnamedFile(const std::string& Folder)
{
    const int Fd = ::open(Folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (Fd >= 0)
        return Fd;
    // EISDIR and EOPNOTSUPP tell that the kernel or the file system lacks
    // O_TMPFILE; anything else (no such folder, no right) would fail below too.
    if (errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL)
        return -1;
    std::string Name;
    const int Named = CreateFreshFile(Folder, Name);
    if (Named < 0)
        return -1;
    // ENOENT means the name is already gone, which serves as well; on another error errno is kept
    // across close and unlink for the caller.
    if (::unlink(Name.c_str()) != 0 && errno != ENOENT) {
        const int Error = errno;
        ::close(Named);
        ::unlink(Name.c_str());
        errno = Error;
        return -1;
    }
    return Named;
}

int CreateFreshFile(const std::string& Folder, std::string& Name)
{
    for (int Attempt = 0; Attempt < kAttempts; ++Attempt) {
        Name = RandomName(Folder);
        const int Fd =
            ::open(Name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name clash is retried; O_EXCL and O_NOFOLLOW refuse any file or symbolic link
        // already there, and other errors return at once.
        if (Fd >= 0 || errno != EEXIST)
            return Fd;
    }
    errno = EEXIST;
    return -1;
}

bool LinkUnnamedFile(int Fd, const std::string& Name)
{
    // AT_EMPTY_PATH needs a privilege that /proc/self/fd does not.
    if (::linkat(Fd, "", AT_FDCWD, Name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // The /proc link of the descriptor, followed with AT_SYMLINK_FOLLOW, names the same open file.
    const std::string Self = "/proc/self/fd/" + std::to_string(Fd);
    return ::linkat(AT_FDCWD, Self.c_str(), AT_FDCWD, Name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool NameUnnamedFile(int Fd, const std::string& Folder, std::string& Name)
{
    for (int Attempt = 0; Attempt < kAttempts; ++Attempt) {
        Name = RandomName(Folder);
        if (LinkUnnamedFile(Fd, Name))
            return true;
        // LinkUnnamedFile leaves errno EEXIST on a clash, so only then is another name tried.
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

void RemoveLeftoverTempFiles(const std::string& Folder)
{
    DIR* Dir = ::opendir(Folder.c_str());
    if (!Dir)
        return;
    const int DirFd = ::dirfd(Dir);
    while (const dirent* Entry = ::readdir(Dir)) {
        const std::string_view Name = Entry->d_name;
        // DT_UNKNOWN passes because some file systems leave d_type unset; fstat below checks the
        // file is regular.
        if (!Name.starts_with(kTempNamePrefix) || !Name.ends_with(".tmp")
            || (Entry->d_type != DT_REG && Entry->d_type != DT_UNKNOWN))
            continue;
        // O_NONBLOCK keeps the open from hanging on a FIFO; closing the descriptor below also
        // drops the lock.
        const int Fd = ::openat(DirFd, Entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (Fd < 0)
            continue;
        // Locked here, the name is nobody's: its writer has died. The name
        // must still be the file locked, or it is left alone.
        struct stat Held {}, Named {};
        if (::fstat(Fd, &Held) == 0 && S_ISREG(Held.st_mode) && Held.st_uid == ::geteuid()
            && ::flock(Fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(DirFd, Entry->d_name, &Named, AT_SYMLINK_NOFOLLOW) == 0
            && Named.st_dev == Held.st_dev && Named.st_ino == Held.st_ino)
            ::unlinkat(DirFd, Entry->d_name, 0);
        ::close(Fd);
    }
    ::closedir(Dir);
}
