#include "platform/OutputFile.h"

#include "platform/Cancel.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/TempFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void CreateError(const std::string& Name, int Error)
{
    throw EFCreateError("ファイル " + Name + " を作成できません。" + std::strerror(Error));
}

[[noreturn]] void WriteError(const std::string& Name, int Error)
{
    throw EInOutError(Name + "\nファイルの書き込みエラー: " + std::strerror(Error));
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

void WriteAll(int Fd, const char* Data, size_t Count, const std::string& Name)
{
    while (Count > 0) {
        const ssize_t N = ::write(Fd, Data, Count);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            WriteError(Name, errno);
        }
        Data += N;
        Count -= static_cast<size_t>(N);
    }
}

} // namespace

TOutputFile::TOutputFile(const std::string& Target) : Target_(WriteThroughTarget(Target))
{
    Folder_ = FolderOf(Target_);
    struct stat Dir {};
    if (::stat(Folder_.c_str(), &Dir) != 0)
        CreateError(Target, errno);
    if (!S_ISDIR(Dir.st_mode))
        CreateError(Target, ENOTDIR);

    struct stat St {};
    if (::stat(Target_.c_str(), &St) == 0) {
        if (S_ISDIR(St.st_mode))
            CreateError(Target, EISDIR);
        Exists_ = true;
        Uid_ = St.st_uid;
        Gid_ = St.st_gid;
        Permissions_ = St.st_mode & 07777;
    } else if (errno != ENOENT) {
        CreateError(Target, errno);
    }

    const bool FolderWritable = ::access(Folder_.c_str(), W_OK | X_OK) == 0;
    const int FolderError = errno;
    if (!Exists_ && !FolderWritable)
        CreateError(Target, FolderError);
    if (Exists_) {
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

TOutputFile::~TOutputFile()
{
    if (!NamedTemp_.empty())
        ::unlink(NamedTemp_.c_str());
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
        // Complete now: once it has a name, nobody need find it held.
        ::flock(Stream_->Handle(), LOCK_UN);
        if (Mode_ == TMode::InPlace) {
            WriteInPlace();
        } else if (!NamedTemp_.empty()) {
            std::string Name;
            Name.swap(NamedTemp_);
            Rename(Name);
        } else {
            std::string Name;
            if (!NameUnnamedFile(Stream_->Handle(), Folder_, Name))
                CreateError(Target_, errno);
            Rename(Name);
        }
    }
    Committed_ = true;
    try {
        Stream_->Close(); // everything is written and in place already
    } catch (const Exception& Error) {
        CloseError_ = Error.what();
    }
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

void TOutputFile::WriteInPlace()
{
    const int Out = ::open(Target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (Out < 0)
        CreateError(Target_, errno);
    if (::flock(Out, LOCK_EX | LOCK_NB) != 0) {
        ::close(Out);
        throw Exception(Target_ + "\nこのファイルは使用中です。別名で保存してください。");
    }
    try {
        // From here on the file is overwritten: no more cancel.
        std::vector<char> Chunk(1 << 20);
        const int In = Stream_->Handle();
        off_t Offset = 0;
        for (;;) {
            const ssize_t N = ::pread(In, Chunk.data(), Chunk.size(), Offset);
            if (N < 0) {
                if (errno == EINTR)
                    continue;
                throw EInOutError(Target_ + "\nファイルの読み込みエラー: " + std::strerror(errno));
            }
            if (N == 0)
                break;
            WriteAll(Out, Chunk.data(), static_cast<size_t>(N), Target_);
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
