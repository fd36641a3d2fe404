#include "platform/FileSystem.h"
#include "platform/Messages.h"

#include "platform/Cancel.h"
#include "platform/Exceptions.h"
#include "platform/TempFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

bool FileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool AnyFileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool IsReadOnlyFile(const std::string& path)
{
    // A file without any write permission bit counts as read-only even for
    // root, whom access() would let write it: that is what "chmod a-w" means.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool IsLockedByOther(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // A shared probe: two processes checking the same file at once must not
    // take each other's probe for a writer.
    bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // closing releases the probe's own lock
    return locked;
}

namespace {

// Opens a file for reading under a shared lock, which fails while another
// process holds it exclusively.
int OpenForReading(const std::string& path)
{
    // Not blocked by a FIFO (or a device) put in the file's place: only a
    // regular file is read, and reads of it wait as reads of files do.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw EFOpenError(Tr("ファイル %1 を開けません。%2", path, SystemErrorText(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EFOpenError(Tr("ファイル %1 を開けません。通常のファイルではありません。", path));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        throw EFOpenError(Tr("ファイル %1 を開けません。他のプロセスが使用中です。", path));
    }
    return fd;
}

// One read into Data; 0 at the end of the file.
size_t ReadSome(int fd, const std::string& path, char* Data, size_t Count)
{
    for (;;) {
        ssize_t n = ::read(fd, Data, Count);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            throw EInOutError(Tr("ファイル %1 を読めません。%2", path, SystemErrorText(errno)));
        // A read that waits (a FUSE or network file system) ends on a cancel.
        CheckCancel();
    }
}

// Waits until Fd has something to read, or its end, and looks for a cancel
// request at least every tenth of a second meanwhile. Throws EAbort.
void WaitReadable(int fd)
{
    pollfd poller{fd, POLLIN, 0};
    for (;;) {
        CheckCancel();
        const int n = ::poll(&poller, 1, 100);
        if (n > 0 || (n < 0 && errno != EINTR))
            return; // the read that follows tells data, end and error apart
    }
}

} // namespace

TFileReader::TFileReader(const std::string& path, size_t PieceSize)
    : Path_(path), Fd_(OpenForReading(path))
{
    // A small file gets a buffer of its own size (one byte more, to see its
    // end in one read), so that many small files cost no large buffers.
    struct stat st {};
    size_t size = PieceSize > 0 ? PieceSize : 1;
    if (::fstat(Fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0
        && static_cast<uint64_t>(st.st_size) < size)
        size = static_cast<size_t>(st.st_size) + 1;
    Buffer_.reset(new char[size]);
    Size_ = size;
    if (size == PieceSize)
        ::posix_fadvise(Fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

TFileReader::TFileReader(int Fd, std::string Name, size_t PieceSize)
    : Path_(std::move(Name)), Fd_(Fd), Buffer_(new char[PieceSize > 0 ? PieceSize : 1]),
      Size_(PieceSize > 0 ? PieceSize : 1)
{
}

std::unique_ptr<TFileReader> TFileReader::OnStandardInput(size_t PieceSize)
{
    const int Fd = OpenUnnamedFile(ScratchFolder());
    if (Fd < 0)
        throw EFCreateError(Tr("一時ファイルを作成できません。%1", SystemErrorText(errno)));
    std::unique_ptr<TFileReader> Reader(new TFileReader(Fd, "stdin", PieceSize));
    char* Data = Reader->Buffer_.get();
    // A pipe may stay silent for as long as its writer likes: a cancel is
    // seen while waiting and between pieces.
    for (;;) {
        WaitReadable(STDIN_FILENO);
        const size_t Count = ReadSome(STDIN_FILENO, Reader->Path_, Data, Reader->Size_);
        if (Count == 0)
            break;
        for (size_t Done = 0; Done < Count;) {
            const ssize_t n = ::write(Fd, Data + Done, Count - Done);
            if (n < 0 && errno != EINTR)
                throw EInOutError(Tr("一時ファイルの書き込みエラー: %1", SystemErrorText(errno)));
            Done += n > 0 ? static_cast<size_t>(n) : 0;
        }
    }
    Reader->Rewind();
    return Reader;
}

TFileReader::~TFileReader()
{
    ::close(Fd_);
}

std::string_view TFileReader::Next()
{
    if (Replay_) {
        // The whole file, read before, once more from the buffer; its end
        // is known already.
        Replay_ = false;
        Replayed_ = true;
        return {Buffer_.get(), Held_};
    }
    if (Replayed_)
        return {Buffer_.get(), 0};
    const size_t n = ReadSome(Fd_, Path_, Buffer_.get(), Size_);
    if (Reads_ == 0)
        Held_ = n;
    else if (Reads_ == 1)
        Whole_ = n == 0; // the file ended with the first piece
    Reads_ = Reads_ < 2 ? Reads_ + 1 : 2;
    return {Buffer_.get(), n};
}

void TFileReader::Rewind()
{
    if (Whole_) {
        // The buffer still holds the whole file: no need to read it again.
        Replay_ = Held_ > 0;
        Replayed_ = !Replay_;
        return;
    }
    if (::lseek(Fd_, 0, SEEK_SET) < 0)
        throw EInOutError(Tr("ファイル %1 を読めません。%2", Path_, SystemErrorText(errno)));
    Reads_ = 0;
}

std::optional<std::string> ReadRegularFile(const std::string& path, size_t MaxBytes,
                                           int* OpenError)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (OpenError)
            *OpenError = errno;
        return std::nullopt;
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        // What the caller tells: never a stale errno of some earlier call.
        const int error = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return std::nullopt;
    }
    std::string data;
    data.reserve(std::min(static_cast<size_t>(st.st_size), MaxBytes));
    char buf[1 << 14];
    while (data.size() < MaxBytes) {
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, MaxBytes - data.size()));
        if (n == 0)
            break;
        if (n < 0) {
            // A read that waits (a FUSE or network file system) gives up on
            // a cancel; the caller's next check point ends the run.
            if (errno == EINTR && !CancelRequested.load())
                continue;
            ::close(fd);
            return std::nullopt;
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

std::string RealPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return std::string();
    std::string resolved(real);
    std::free(real);
    return resolved;
}

bool IsForeignLinkInSharedFolder(const std::string& path, const struct stat& link)
{
    struct stat folder {};
    if (::stat(FolderOf(path).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

std::string WriteThroughTarget(const std::string& path)
{
    // The kernel's own limit on links followed in one path.
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0)
            return links == 0 ? current : path; // a dangling link is replaced itself
        if (!S_ISLNK(st.st_mode))
            return current;
        if (links == kMaxLinks)
            throw EFCreateError(Tr("ファイル %1 を作成できません。%2", path, SystemErrorText(ELOOP)));
        if (IsForeignLinkInSharedFolder(current, st))
            throw EFCreateError(Tr("ファイル %1 を作成できません。%2 は共有フォルダーに他のユーザーが置いたシンボリックリンクです。", path, current));
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size())
            return path;
        target.resize(static_cast<size_t>(n));
        if (target.front() != '/') {
            const std::string folder = FolderOf(current);
            target = (folder == "/" ? folder : folder + "/") + target;
        }
        current = std::move(target);
    }
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

unsigned OpenClosedStandardStreams()
{
    unsigned closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        closed |= 1u << fd;
        // The lowest free number: this one, as the lower ones are open.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    return closed;
}
