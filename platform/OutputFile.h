// A file written aside and put in place only once it is complete.
//
// The rule for an output name that exists already:
// - the new file is written unnamed in the output's folder, then linked
//   under a fresh name and renamed over the old one; it keeps the old
//   file's mode, and its owner and group where the process may set them;
// - when the folder cannot be written but the file can, when the file has
//   other hard links, or when it is no regular file, the finished document
//   is written over the file in place, from a complete temporary copy: a
//   failure or cancel before that point leaves the file untouched.
// A new output is linked under its name at once. Where replacing was not
// allowed, a file that appeared under the name meanwhile is never replaced.
// A symbolic link is followed where the kernel's protected_symlinks rule
// follows one (see WriteThroughTarget): the file it points at is replaced.
// A fresh name lies in the folder only between the link and the rename; one
// that a killed process left there is removed by the next writer in that
// folder.
#pragma once

#include "platform/Streams.h"

#include <cstdint>
#include <memory>
#include <string>

class TOutputFile {
public:
    // Checks at once that Target can be written (its folder exists, is a
    // folder, and it or an existing Target can be written) and opens the new
    // file. With MayReplace false an existing Target is refused, now and
    // when the file is put in place. Throws EFCreateError "ファイル NAME を
    // 作成できません。" with the reason.
    explicit TOutputFile(const std::string& Target, bool MayReplace = true);
    // Writes straight into a descriptor that is already open (standard
    // output, a pipe); Commit only writes out the buffer. Fd stays open.
    static std::unique_ptr<TOutputFile> OnDescriptor(int Fd, const std::string& Name);
    // For a name that IsStreamName accepts: written as a stream, never
    // replaced or truncated. Throws EFCreateError.
    static std::unique_ptr<TOutputFile> OnStreamName(const std::string& Name);
    // True for names of streams rather than files: /dev/stdout, /dev/stderr,
    // /dev/fd/N and /proc/self/fd/N (the descriptor as it is open, so that
    // what a shell's ">>" appended before stays) and /dev/null.
    static bool IsStreamName(const std::string& Name);
    // Without a Commit, everything written is discarded and Target is as it
    // was.
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    TStream& Stream() { return *Stream_; }
    // Whether Commit gives way to a cancel request (a document does; a
    // settings file does not).
    bool Cancellable = true;
    // The file that Commit replaces (symbolic links resolved), or the name
    // given to OnDescriptor.
    const std::string& Target() const { return Target_; }
    bool IsDescriptor() const { return Mode_ == TMode::Descriptor; }
    // Written to a stream or in place (a FIFO, a device), some bytes have
    // gone out already: a reader has part of the document.
    bool PartlyWritten() const
    {
        return (IsDescriptor() && Stream_->Written() > 0) || (!Committed_ && WrittenInPlace_ > 0);
    }
    // Why closing the file failed after Commit put it in place, or empty.
    // The file is complete then: the failure is worth a warning, no more.
    const std::string& CloseError() const { return CloseError_; }
    bool WritesInPlace() const { return Mode_ == TMode::InPlace; }

    // Puts the finished file in place. The last check point for a cancel
    // request: once the new file is being put in place, it is finished.
    // Throws EFCreateError or EInOutError; Target is untouched then, except
    // when a write in place fails half way.
    void Commit();

private:
    enum class TMode { Replace, InPlace, Descriptor };
    TOutputFile() = default;
    void Open();
    void KeepOwnerAndMode(int Fd);
    void PutInPlace();
    void Rename(const std::string& From);
    void WriteInPlace();
    int OpenInPlace();
    [[noreturn]] void TakenError();

    TMode Mode_ = TMode::Replace;
    std::string Given_; // the name as given, for messages
    std::string Target_;
    std::string Folder_;
    std::string NamedTemp_; // only where the file system has no O_TMPFILE
    bool MayReplace_ = true;
    bool Exists_ = false;
    unsigned Uid_ = 0, Gid_ = 0, Permissions_ = 0;
    unsigned long Device_ = 0, Inode_ = 0;
    bool Committed_ = false;
    uint64_t WrittenInPlace_ = 0;
    std::string CloseError_;
    std::unique_ptr<TFileStream> Stream_;
};
