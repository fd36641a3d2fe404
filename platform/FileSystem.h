// File-system questions the system asks, answered the Linux way.
#pragma once

#include <cstdint>
#include <sys/stat.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

bool FileExists(const std::string& path);       // a regular file (links followed)
bool DirectoryExists(const std::string& path);  // a folder (links followed)
bool AnyFileExists(const std::string& path);    // anything at all under the name
// The file exists but this user may not write it, or it has no write bit.
bool IsReadOnlyFile(const std::string& path);
// Another open file description holds an exclusive lock on the file (a
// writer; readers take shared locks).
bool IsLockedByOther(const std::string& path);
// Reads a file from its start in pieces, under a shared lock: a file of any
// size is read with a buffer of one piece.
class TFileReader {
public:
    // Throws EFOpenError when the file cannot be opened or is locked.
    explicit TFileReader(const std::string& path, size_t PieceSize = 1 << 20);
    // Standard input, copied first into an unnamed temporary file so that it
    // can be read more than once. Throws EFCreateError or EInOutError, and
    // EAbort when a cancel is requested during the copy (also while standard
    // input has nothing to give).
    static std::unique_ptr<TFileReader> OnStandardInput(size_t PieceSize = 1 << 20);
    ~TFileReader();
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;

    // The next piece; empty at the end. Valid until the next call. Throws
    // EInOutError when reading fails.
    std::string_view Next();
    // Starts again at the first byte.
    void Rewind();

private:
    TFileReader(int Fd, std::string Name, size_t PieceSize);

    std::string Path_;
    int Fd_;
    std::unique_ptr<char[]> Buffer_; // not zero-filled
    size_t Size_ = 0;
    // A file that ends within its first piece is read once: the reads since
    // the start (up to 2), the bytes of the first, and whether the second
    // found the end, so that Rewind hands out the buffer again.
    int Reads_ = 0;
    size_t Held_ = 0;
    bool Whole_ = false;
    bool Replay_ = false;   // the next piece is the buffer again
    bool Replayed_ = false; // ... and has been handed out: the end follows
};

// Reads up to MaxBytes of a regular file (links followed). Empty when it
// cannot be opened (OpenError, if given, receives errno then), is no regular
// file, or a read fails. Never throws.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t MaxBytes = SIZE_MAX,
                                           int* OpenError = nullptr);
// The absolute path with every symbolic link, "." and ".." resolved; empty
// when it cannot be resolved (a missing part, no access).
std::string RealPath(const std::string& path);
// The file that replacing `path` must replace: where `path` is a symbolic
// link, the file it points at (followed link by link), so that the link keeps
// pointing at the new file; else (also when the link dangles) `path` itself.
// A link is followed only where the kernel's protected_symlinks rule would
// follow it: a link in a sticky folder that others may write (/tmp) must
// belong to this user or to the folder's owner. The last part of the result
// is no link when looked at; whoever opens it uses O_NOFOLLOW, so that a
// link planted later is refused, not followed. Throws EFCreateError for a
// link planted by another user and for a loop.
std::string WriteThroughTarget(const std::string& path);
// The same rule for one link: whether the link at `path` (lstat data
// `link`) lies in a sticky, world-writable folder and belongs to neither
// this user nor the folder's owner.
bool IsForeignLinkInSharedFolder(const std::string& path, const struct stat& link);
// Removes a file; true when it is gone afterwards.
bool RemoveFile(const std::string& path);
// Puts each of the descriptors 0, 1 and 2 that is closed on /dev/null, so
// that no file the program opens later takes its number and is taken for a
// standard stream. Returns the closed ones: bit N for descriptor N.
unsigned OpenClosedStandardStreams();
