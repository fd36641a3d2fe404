#include "platform/Streams.h"
#include "platform/Messages.h"

#include "platform/Cancel.h"
#include "platform/Exceptions.h"
#include "platform/TempFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kBufferSize = 1 << 16;
}

void TStream::CopyFrom(TStream& source, int64_t count)
{
    std::vector<char> chunk(static_cast<size_t>(std::min<int64_t>(count, 1 << 20)));
    while (count > 0) {
        CheckCancel();
        size_t want = static_cast<size_t>(std::min<int64_t>(count, chunk.size()));
        size_t got = source.Read(chunk.data(), want);
        if (got == 0)
            throw EInOutError(Tr("ストリームの読み込みエラー"));
        Write(chunk.data(), got);
        count -= static_cast<int64_t>(got);
    }
}

void TMemoryStream::Write(const void* data, size_t count)
{
    if (count == 0)
        return;
    const char* p = static_cast<const char*>(data);
    if (Pos_ == Data_.size()) {
        Data_.insert(Data_.end(), p, p + count);
    } else {
        if (Pos_ + count > Data_.size())
            Data_.resize(Pos_ + count);
        std::memcpy(Data_.data() + Pos_, p, count);
    }
    Pos_ += count;
}

size_t TMemoryStream::Read(void* data, size_t count)
{
    size_t n = Pos_ < Data_.size() ? std::min(count, Data_.size() - Pos_) : 0;
    if (n)
        std::memcpy(data, Data_.data() + Pos_, n);
    Pos_ += n;
    return n;
}

void TMemoryStream::SetPosition(int64_t position)
{
    Pos_ = position < 0 ? 0 : static_cast<size_t>(position);
}

TFileStream::TFileStream(int fd, std::string fileName, bool Owns)
    : Fd_(fd), Owns_(Owns), FileName_(std::move(fileName))
{
    Buffer_.reserve(kBufferSize);
}

std::unique_ptr<TFileStream> TFileStream::CreateTemporary(const std::string& PreferredFolder)
{
    int fd = PreferredFolder.empty() ? -1 : OpenUnnamedFile(PreferredFolder);
    std::string folder = PreferredFolder;
    if (fd < 0) {
        folder = ScratchFolder();
        fd = OpenUnnamedFile(folder);
    }
    if (fd < 0)
        throw EFCreateError(Tr("テンポラリファイルを %1 に作成できません。%2", folder, SystemErrorText(errno)));
    ::flock(fd, LOCK_EX | LOCK_NB); // nobody else can reach the file anyway
    return std::make_unique<TFileStream>(fd, Tr("テンポラリファイル (%1)", folder), true);
}

TFileStream::~TFileStream()
{
    if (Fd_ >= 0 && Owns_)
        ::close(Fd_);
}

void TFileStream::Fail(const char* Id)
{
    throw EInOutError(Tr(Id, FileName_, SystemErrorText(errno)));
}

void TFileStream::WriteOut(const char* p, size_t left)
{
    while (left > 0) {
        ssize_t n = ::write(Fd_, p, left);
        // A pipe whose reader has stopped reading holds the write until a
        // signal: a cancel ends the wait, whether the write then failed with
        // EINTR or gave back what it had written so far.
        if (n < 0 && errno == EINTR && !CancelRequested.load())
            continue;
        if (n > 0)
            FilePos_ += n; // what has gone out, also when the cancel follows
        if (n < 0 || (static_cast<size_t>(n) < left && CancelRequested.load())) {
            Buffer_.clear();
            if (n >= 0 || errno == EINTR)
                throw EAbort("cancelled");
            Fail(TrNoop("%1\nファイルの書き込みエラー: %2"));
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void TFileStream::Flush()
{
    WriteOut(Buffer_.data(), Buffer_.size());
    Buffer_.clear();
}

void TFileStream::Write(const void* data, size_t count)
{
    if (Fd_ < 0)
        throw EInOutError(Tr("%1\nファイルは閉じられています。", FileName_));
    const char* p = static_cast<const char*>(data);
    if (Buffer_.size() + count > kBufferSize)
        Flush();
    if (count >= kBufferSize) {
        WriteOut(p, count); // as it is, not through the buffer
        return;
    }
    Buffer_.insert(Buffer_.end(), p, p + count);
}

size_t TFileStream::Read(void* data, size_t count)
{
    Flush();
    for (;;) {
        ssize_t n = ::read(Fd_, data, count);
        if (n >= 0) {
            FilePos_ += n;
            return static_cast<size_t>(n);
        }
        if (errno != EINTR)
            Fail(TrNoop("%1\nファイルの読み込みエラー: %2"));
        CheckCancel();
    }
}

int64_t TFileStream::Position()
{
    return FilePos_ + static_cast<int64_t>(Buffer_.size());
}

void TFileStream::SetPosition(int64_t position)
{
    Flush();
    if (::lseek(Fd_, position, SEEK_SET) < 0)
        Fail(TrNoop("%1\nファイルのシークエラー: %2"));
    FilePos_ = position;
}

int64_t TFileStream::Size()
{
    Flush();
    struct stat st {};
    if (::fstat(Fd_, &st) != 0)
        Fail(TrNoop("%1\nファイルの情報を読めません: %2"));
    return st.st_size;
}

void TFileStream::Close()
{
    if (Fd_ < 0)
        return;
    try {
        Flush();
    } catch (...) {
        if (Owns_)
            ::close(Fd_);
        Fd_ = -1;
        throw;
    }
    int fd = Fd_;
    Fd_ = -1;
    if (Owns_ && ::close(fd) != 0)
        Fail(TrNoop("%1\nファイルを閉じられません: %2"));
}

// ---------------------------------------------------------------------------
// Block store

namespace {

// Blocks stay in memory up to this many bytes before they go to the file:
// the contents of an ordinary document never touch the disk, those of a huge
// one take no more memory than this. Writes of this size cost no more time
// per byte than larger ones.
constexpr size_t kBlockBufferSize = 4 << 20;
// Bytes of the buffer made ready at a time: the first step small, since a
// short document needs a few kilobytes, then twice the bytes made ready so
// far, up to the largest step.
constexpr size_t kFirstPopulateStep = 128 << 10;
constexpr size_t kPopulateStep = 2 << 20;

} // namespace

TBlockStore::TBlockStore(int Fd) : Fd_(Fd) {}

TBlockStore::~TBlockStore()
{
    if (Fd_ >= 0)
        ::close(Fd_);
}

std::unique_ptr<TBlockStore> TBlockStore::CreateFile(const std::string& Folder)
{
    int fd = OpenUnnamedFile(Folder.empty() ? std::string(".") : Folder);
    if (fd < 0)
        fd = OpenUnnamedFile(ScratchFolder());
    if (fd < 0)
        throw EFCreateError(Tr("一時ファイルを作成できません。%1", SystemErrorText(errno)));
    std::unique_ptr<TBlockStore> store(new TBlockStore(fd));
    store->Buffer_.reserve(kBlockBufferSize);
    return store;
}

std::unique_ptr<TBlockStore> TBlockStore::CreateMemory()
{
    return std::unique_ptr<TBlockStore>(new TBlockStore(-1));
}

void TBlockStore::Flush()
{
    const char* p = Buffer_.data();
    size_t left = Buffer_.size();
    while (left > 0) {
        ssize_t n = ::pwrite(Fd_, p, left, FileSize_);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(Tr("一時ファイルの書き込みエラー: %1", SystemErrorText(errno)));
        }
        p += n;
        left -= static_cast<size_t>(n);
        FileSize_ += n;
    }
    Buffer_.clear();
}

void TBlockStore::Populate(size_t Needed)
{
    // Memory the buffer has never used costs a page fault per page at first
    // touch; a few megabytes made ready at once cost far less. Only a hint:
    // a kernel without MADV_POPULATE_WRITE leaves it to the faults.
    if (Needed <= Populated_ || Fd_ < 0)
        return;
    static const size_t Page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const auto Base = reinterpret_cast<uintptr_t>(Buffer_.data());
    const uintptr_t From = (Base + Populated_) & ~(Page - 1);
    const size_t Step = std::clamp(Populated_, kFirstPopulateStep, kPopulateStep);
    const uintptr_t To = (Base + std::min(std::max(Needed, Populated_ + Step), Buffer_.capacity()))
                         & ~(Page - 1);
#ifdef MADV_POPULATE_WRITE
    if (To > From)
        ::madvise(reinterpret_cast<void*>(From), To - From, MADV_POPULATE_WRITE);
#endif
    Populated_ = To - Base;
}

int64_t TBlockStore::Append(std::string_view Block)
{
    // A block lies either wholly in the file or wholly in the buffer.
    if (Fd_ >= 0 && Buffer_.size() + Block.size() > kBlockBufferSize)
        Flush();
    const int64_t offset = FileSize_ + static_cast<int64_t>(Buffer_.size());
    Populate(Buffer_.size() + Block.size());
    Buffer_.insert(Buffer_.end(), Block.begin(), Block.end());
    if (Fd_ >= 0 && Buffer_.size() >= kBlockBufferSize)
        Flush();
    return offset;
}

void TBlockStore::CopyTo(int64_t Offset, int64_t Count, TStream& Stream)
{
    if (Offset >= FileSize_) {
        // In the buffer: written from where it lies.
        const size_t at = static_cast<size_t>(Offset - FileSize_);
        if (Count < 0 || at + static_cast<size_t>(Count) > Buffer_.size())
            throw EInOutError(Tr("一時ファイルの読み込みエラー"));
        Stream.Write(Buffer_.data() + at, static_cast<size_t>(Count));
        return;
    }
    // From the file: the save asks for the blocks in about the order they
    // were appended, so a read fetches the blocks that follow as well.
    constexpr int64_t kChunk = 1 << 20;
    const auto Cached = [&] { return Offset >= ChunkOffset_ && Offset + Count <= ChunkOffset_ + ChunkSize_; };
    if (Count <= kChunk && !Cached()) {
        Chunk_.resize(static_cast<size_t>(kChunk)); // once: it keeps its size
        ChunkSize_ = 0; // in case the read fails
        const int64_t size = std::min(kChunk, FileSize_ - Offset);
        ReadAt(Offset, Chunk_.data(), static_cast<size_t>(size));
        ChunkOffset_ = Offset;
        ChunkSize_ = size;
    }
    if (Cached()) {
        Stream.Write(Chunk_.data() + (Offset - ChunkOffset_), static_cast<size_t>(Count));
        return;
    }
    // Larger than the read-ahead: piece by piece through it.
    Chunk_.resize(static_cast<size_t>(kChunk));
    ChunkSize_ = 0;
    while (Count > 0) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(Count, static_cast<int64_t>(Chunk_.size())));
        ReadAt(Offset, Chunk_.data(), n);
        Stream.Write(Chunk_.data(), n);
        Offset += static_cast<int64_t>(n);
        Count -= static_cast<int64_t>(n);
    }
}

void TBlockStore::ReadAt(int64_t Offset, char* Data, size_t Count)
{
    if (Offset >= FileSize_) {
        const size_t at = static_cast<size_t>(Offset - FileSize_);
        if (at + Count > Buffer_.size())
            throw EInOutError(Tr("一時ファイルの読み込みエラー"));
        std::memcpy(Data, Buffer_.data() + at, Count);
        return;
    }
    while (Count > 0) {
        ssize_t n = ::pread(Fd_, Data, Count, Offset);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            throw EInOutError(n < 0 ? Tr("一時ファイルの読み込みエラー: %1", SystemErrorText(errno))
                                    : Tr("一時ファイルの読み込みエラー"));
        }
        Data += n;
        Offset += n;
        Count -= static_cast<size_t>(n);
    }
}
