// Byte streams: the seekable object stream of a document (in memory or in a
// file) and the output file. Failures throw EInOutError.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TStream {
public:
    virtual ~TStream() = default;
    virtual void Write(const void* data, size_t count) = 0;
    // Reads up to `count` bytes at the position; returns how many were read.
    virtual size_t Read(void* data, size_t count) = 0;
    virtual int64_t Position() = 0;
    virtual void SetPosition(int64_t position) = 0;
    virtual int64_t Size() = 0;

    void WriteText(std::string_view text) { Write(text.data(), text.size()); }
    // Copies `count` bytes from the current position of `source` to this
    // stream; a check point for a cancel request.
    void CopyFrom(TStream& source, int64_t count);
};

// A growable in-memory stream.
class TMemoryStream : public TStream {
public:
    void Write(const void* data, size_t count) override;
    size_t Read(void* data, size_t count) override;
    int64_t Position() override { return static_cast<int64_t>(Pos_); }
    void SetPosition(int64_t position) override;
    int64_t Size() override { return static_cast<int64_t>(Data_.size()); }

    const std::vector<char>& Data() const { return Data_; }
    std::string_view View() const { return {Data_.data(), Data_.size()}; }
    void Reserve(size_t bytes) { Data_.reserve(bytes); }

private:
    std::vector<char> Data_;
    size_t Pos_ = 0;
};

// A file stream on a descriptor, with a write buffer. Holds an exclusive
// advisory lock (flock) on the file for its whole life.
class TFileStream : public TStream {
public:
    // Opens a private temporary file that has no name (see OpenUnnamedFile),
    // in PreferredFolder when possible, else in the scratch folder. Nothing
    // is left behind however the process ends. Throws EFCreateError.
    static std::unique_ptr<TFileStream> CreateTemporary(const std::string& PreferredFolder);
    // A stream on a descriptor that is already open (a pipe, standard
    // output, a file being replaced); FileName names it in messages. With
    // Owns false the descriptor is left open and unlocked.
    TFileStream(int fd, std::string fileName, bool Owns);

    ~TFileStream() override;
    // The stream owns its descriptor: a copy would close it twice.
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    void Write(const void* data, size_t count) override;
    size_t Read(void* data, size_t count) override;
    int64_t Position() override;
    void SetPosition(int64_t position) override;
    int64_t Size() override;

    // Writes out the buffer and closes the descriptor; throws on a write or
    // close error. Safe to call twice.
    void Close();
    // Writes out the buffer; throws EInOutError.
    void Flush();
    // The descriptor (-1 once closed).
    int Handle() const { return Fd_; }
    // The bytes that have gone out to the descriptor (not those buffered).
    int64_t Written() const { return FilePos_; }

private:
    [[noreturn]] void Fail(const char* what);
    // Writes the bytes to the descriptor as they are.
    void WriteOut(const char* p, size_t left);

    int Fd_;
    bool Owns_ = true;
    std::string FileName_;
    std::vector<char> Buffer_;
    int64_t FilePos_ = 0; // position of the descriptor, before the buffer
};

// An append-only store of byte blocks, read back by offset: the finished page
// contents of a document wait here until the save copies them. Kept in an
// unnamed temporary file (nothing is left behind however the process ends),
// with the latest blocks up to a fixed size in memory, or in memory alone.
// Not thread-safe: callers serialise access.
class TBlockStore {
public:
    // A store in an unnamed file in Folder, else in $TMPDIR (or /tmp).
    // Throws EFCreateError when no file can be made.
    static std::unique_ptr<TBlockStore> CreateFile(const std::string& Folder);
    static std::unique_ptr<TBlockStore> CreateMemory();

    ~TBlockStore();
    TBlockStore(const TBlockStore&) = delete;
    TBlockStore& operator=(const TBlockStore&) = delete;

    // Appends a block and returns its offset.
    int64_t Append(std::string_view Block);
    // Reads Count bytes of earlier appended blocks from Offset.
    void ReadAt(int64_t Offset, char* Data, size_t Count);
    // Writes Count bytes of earlier appended blocks from Offset to Stream.
    void CopyTo(int64_t Offset, int64_t Count, TStream& Stream);

private:
    explicit TBlockStore(int Fd);
    void Flush();
    // Makes the buffer's memory ready up to at least Needed bytes.
    void Populate(size_t Needed);

    int Fd_;                 // -1: the blocks are held in Buffer_ alone
    std::vector<char> Buffer_; // blocks not yet written to the file
    int64_t FileSize_ = 0;   // bytes in the file, before the buffer
    size_t Populated_ = 0;   // bytes of the buffer's memory made ready
    std::vector<char> Chunk_; // what CopyTo reads from the file into
    int64_t ChunkOffset_ = 0; // the file's bytes that Chunk_ holds
    int64_t ChunkSize_ = 0;
};
