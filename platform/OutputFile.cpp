#include "platform/OutputFile.h"
#include "platform/Messages.h"

#include "platform/Cancel.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/TempFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void CreateError(const std::string& Name, int Error)
{
    throw EFCreateError(Tr("ファイル %1 を作成できません。%2", Name, SystemErrorText(Error)));
}

[[noreturn]] void WriteError(const std::string& Name, int Error)
{
    throw EInOutError(Tr("%1\nファイルの書き込みエラー: %2", Name, SystemErrorText(Error)));
}

// The descriptor a stream name stands for, or -1 (also for /dev/null).
int DescriptorOfName(const std::string& Name)
{
    if (Name == "/dev/stdout")
        return STDOUT_FILENO;
    if (Name == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string_view Prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!Name.starts_with(Prefix) || Name.size() == Prefix.size())
            continue;
        int Fd = -1;
        const char* End = Name.data() + Name.size();
        const auto [Ptr, Error] = std::from_chars(Name.data() + Prefix.size(), End, Fd);
        if (Error == std::errc() && Ptr == End)
            return Fd;
    }
    return -1;
}

// The permission bits a newly created file gets: 0666 less the umask.
mode_t DefaultFileMode()
{
    static const mode_t Mode = [] {
        const mode_t Mask = ::umask(0);
        ::umask(Mask);
        return 0666 & ~Mask;
    }();
    return Mode;
}

// Writes all of Data, adding to Written what has gone out, also when it
// throws.
void WriteAll(int Fd, const char* Data, size_t Count, const std::string& Name, uint64_t& Written)
{
    while (Count > 0) {
        const ssize_t N = ::write(Fd, Data, Count);
        // A FIFO whose reader has stopped holds the write until a signal: a
        // cancel ends the wait, whether the write then failed with EINTR or
        // gave back what it had written so far.
        if (N < 0 && errno == EINTR && !CancelRequested.load())
            continue;
        if (N > 0)
            Written += static_cast<uint64_t>(N);
        if (N < 0 || (static_cast<size_t>(N) < Count && CancelRequested.load())) {
            if (N >= 0 || errno == EINTR)
                throw EAbort("cancelled");
            WriteError(Name, errno);
        }
        Data += N;
        Count -= static_cast<size_t>(N);
    }
}

} // namespace

TOutputFile::TOutputFile(const std::string& Target, bool MayReplace)
    : Given_(Target), Target_(WriteThroughTarget(Target)), MayReplace_(MayReplace)
{
    Folder_ = FolderOf(Target_);
    struct stat Dir {};
    if (::stat(Folder_.c_str(), &Dir) != 0)
        CreateError(Target, errno);
    if (!S_ISDIR(Dir.st_mode))
        CreateError(Target, ENOTDIR);

    struct stat St {};
    bool Dangling = false;
    if (::lstat(Target_.c_str(), &St) == 0 && S_ISLNK(St.st_mode)) {
        // A dangling link is replaced itself, as a new file; a link that
        // points somewhere was put there since the links were followed.
        struct stat To {};
        if (::stat(Target_.c_str(), &To) == 0 || errno != ENOENT)
            CreateError(Target, ELOOP);
        Exists_ = Dangling = true;
        MayReplace_ = true;
        Uid_ = ::geteuid();
        Gid_ = ::getegid();
        Permissions_ = DefaultFileMode();
    } else if (::lstat(Target_.c_str(), &St) == 0) {
        if (S_ISDIR(St.st_mode))
            CreateError(Target, EISDIR);
        if (!MayReplace_)
            TakenError();
        Exists_ = true;
        Uid_ = St.st_uid;
        Gid_ = St.st_gid;
        Permissions_ = St.st_mode & 07777;
        Device_ = St.st_dev;
        Inode_ = St.st_ino;
    } else if (errno != ENOENT) {
        CreateError(Target, errno);
    }

    const bool FolderWritable = ::access(Folder_.c_str(), W_OK | X_OK) == 0;
    const int FolderError = errno;
    if (!Exists_ && !FolderWritable)
        CreateError(Target, FolderError);
    if (Exists_ && !Dangling) {
        // In a folder with the sticky bit only the owner of the file or of
        // the folder may replace the file.
        const uid_t Me = ::geteuid();
        const bool StickyForUs =
            (Dir.st_mode & S_ISVTX) && Me != 0 && St.st_uid != Me && Dir.st_uid != Me;
        if (!FolderWritable || St.st_nlink > 1 || !S_ISREG(St.st_mode) || StickyForUs) {
            Mode_ = TMode::InPlace;
            if (::access(Target_.c_str(), W_OK) != 0)
                CreateError(Target, errno);
        }
    }
    if (Mode_ == TMode::Replace)
        RemoveLeftoverTempFiles(Folder_);
    Open();
}

std::unique_ptr<TOutputFile> TOutputFile::OnDescriptor(int Fd, const std::string& Name)
{
    std::unique_ptr<TOutputFile> Output(new TOutputFile());
    Output->Mode_ = TMode::Descriptor;
    Output->Target_ = Name;
    Output->Stream_ = std::make_unique<TFileStream>(Fd, Name, false);
    return Output;
}

bool TOutputFile::IsStreamName(const std::string& Name)
{
    return Name == "/dev/null" || DescriptorOfName(Name) >= 0;
}

std::unique_ptr<TOutputFile> TOutputFile::OnStreamName(const std::string& Name)
{
    const int Fd = DescriptorOfName(Name);
    if (Fd < 0) {
        const int Null = ::open(Name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (Null < 0)
            CreateError(Name, errno);
        std::unique_ptr<TOutputFile> Output(new TOutputFile());
        Output->Mode_ = TMode::Descriptor;
        Output->Target_ = Name;
        Output->Stream_ = std::make_unique<TFileStream>(Null, Name, true);
        return Output;
    }
    const int Flags = ::fcntl(Fd, F_GETFL);
    if (Flags < 0)
        CreateError(Name, errno);
    if ((Flags & O_ACCMODE) == O_RDONLY)
        CreateError(Name, EBADF);
    return OnDescriptor(Fd, Name);
}

TOutputFile::~TOutputFile()
{
    if (!NamedTemp_.empty())
        ::unlink(NamedTemp_.c_str());
}

void TOutputFile::TakenError()
{
    throw EFCreateError(Tr("ファイル %1 を作成できません。同じ名前のファイルが変換中に作られました。そのファイルは上書きしません。", Given_));
}

void TOutputFile::Open()
{
    int Fd;
    if (Mode_ == TMode::Replace) {
        // Unnamed until it is complete; only a file system without
        // O_TMPFILE makes a hidden fresh name necessary.
        Fd = ::open(Folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (Fd < 0 && (errno == EISDIR || errno == EOPNOTSUPP || errno == EINVAL))
            Fd = CreateFreshFile(Folder_, NamedTemp_);
        if (Fd < 0) {
            NamedTemp_.clear();
            CreateError(Target_, errno);
        }
        KeepOwnerAndMode(Fd);
    } else {
        // The complete copy that is written over the file at the end.
        Fd = OpenUnnamedFile(Folder_);
        if (Fd < 0)
            Fd = OpenUnnamedFile(ScratchFolder());
        if (Fd < 0)
            CreateError(Target_, errno);
    }
    // Held until the file has its final name (see RemoveLeftoverTempFiles).
    ::flock(Fd, LOCK_EX | LOCK_NB);
    Stream_ = std::make_unique<TFileStream>(Fd, Target_, true);
}

void TOutputFile::KeepOwnerAndMode(int Fd)
{
    if (!Exists_) {
        ::fchmod(Fd, DefaultFileMode());
        return;
    }
    // Owner first: a change of owner clears the set-id bits that the mode
    // then sets again. Who may not give the file away may still keep its
    // group.
    if (::fchown(Fd, Uid_, Gid_) != 0 && ::fchown(Fd, static_cast<uid_t>(-1), Gid_) != 0) {
        // The new file keeps the process's own group.
    }
    ::fchmod(Fd, static_cast<mode_t>(Permissions_));
}

void TOutputFile::Commit()
{
    if (Committed_)
        return;
    Stream_->Flush();
    if (Mode_ != TMode::Descriptor) {
        if (Cancellable)
            CheckCancel();
        // Complete now: once it has a name, nobody need find it held
        // against readers. A shared lock still tells a cleaner of
        // leftovers (RemoveLeftoverTempFiles) that its writer is alive.
        ::flock(Stream_->Handle(), (Mode_ == TMode::InPlace ? LOCK_UN : LOCK_SH) | LOCK_NB);
        if (Mode_ == TMode::InPlace)
            WriteInPlace();
        else
            PutInPlace();
        ::flock(Stream_->Handle(), LOCK_UN);
    }
    Committed_ = true;
    try {
        Stream_->Close(); // everything is written and in place already
    } catch (const Exception& Error) {
        CloseError_ = Error.what();
    }
}

void TOutputFile::PutInPlace()
{
    const bool Fresh = !Exists_ || !MayReplace_;
    if (!NamedTemp_.empty()) {
        std::string Name;
        Name.swap(NamedTemp_);
        if (Fresh) {
            int Moved = ::renameat2(AT_FDCWD, Name.c_str(), AT_FDCWD, Target_.c_str(), RENAME_NOREPLACE);
            if (Moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
                // No RENAME_NOREPLACE here: a link fails on a taken name too.
                Moved = ::link(Name.c_str(), Target_.c_str());
                if (Moved == 0)
                    ::unlink(Name.c_str());
            }
            if (Moved == 0)
                return;
            const int Error = errno;
            if (Error != EEXIST || !MayReplace_) {
                ::unlink(Name.c_str());
                if (Error == EEXIST)
                    TakenError();
                CreateError(Target_, Error);
            }
        }
        Rename(Name);
        return;
    }
    // A new file gets its name at once: no moment under a fresh name.
    if (Fresh) {
        if (LinkUnnamedFile(Stream_->Handle(), Target_))
            return;
        if (errno != EEXIST)
            CreateError(Target_, errno);
        if (!MayReplace_)
            TakenError();
    }
    std::string Name;
    if (!NameUnnamedFile(Stream_->Handle(), Folder_, Name))
        CreateError(Target_, errno);
    Rename(Name);
}

void TOutputFile::Rename(const std::string& From)
{
    if (::rename(From.c_str(), Target_.c_str()) == 0)
        return;
    const int Error = errno;
    ::unlink(From.c_str());
    // Refused by the folder (an access list, a sticky bit) where the file
    // itself may be written: write it in place from the finished copy.
    if (Exists_ && (Error == EACCES || Error == EPERM) && ::access(Target_.c_str(), W_OK) == 0) {
        WriteInPlace();
        return;
    }
    CreateError(Target_, Error);
}

int TOutputFile::OpenInPlace()
{
    // Never through a link put there since the links were followed, and not
    // blocked by a FIFO that has no reader yet: it is waited for, and a
    // cancel ends the wait.
    for (;;) {
        const int Out =
            ::open(Target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
        if (Out >= 0) {
            ::fcntl(Out, F_SETFL, ::fcntl(Out, F_GETFL) & ~O_NONBLOCK);
            return Out;
        }
        if (errno != ENXIO && errno != EINTR)
            CreateError(Given_, errno);
        if (Cancellable)
            CheckCancel();
        ::poll(nullptr, 0, 50);
    }
}

void TOutputFile::WriteInPlace()
{
    const int Out = OpenInPlace();
    struct stat Now {};
    if (Exists_ && (::fstat(Out, &Now) != 0 || Now.st_dev != Device_ || Now.st_ino != Inode_)) {
        ::close(Out);
        TakenError();
    }
    if (::flock(Out, LOCK_EX | LOCK_NB) != 0) {
        ::close(Out);
        throw Exception(Tr("%1\nこのファイルは使用中です。別名で保存してください。", Target_));
    }
    try {
        // From here on the file is overwritten: only a write that waits
        // for a reader (a FIFO) still gives way to a cancel.
        std::vector<char> Chunk(1 << 20);
        const int In = Stream_->Handle();
        off_t Offset = 0;
        for (;;) {
            const ssize_t N = ::pread(In, Chunk.data(), Chunk.size(), Offset);
            if (N < 0) {
                if (errno == EINTR)
                    continue;
                throw EInOutError(Tr("%1\nファイルの読み込みエラー: %2", Target_, SystemErrorText(errno)));
            }
            if (N == 0)
                break;
            WriteAll(Out, Chunk.data(), static_cast<size_t>(N), Target_, WrittenInPlace_);
            Offset += N;
        }
        struct stat St {};
        if (::fstat(Out, &St) == 0 && S_ISREG(St.st_mode) && ::ftruncate(Out, Offset) != 0)
            WriteError(Target_, errno);
    } catch (...) {
        ::close(Out);
        throw;
    }
    if (::close(Out) != 0)
        WriteError(Target_, errno);
}
