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
// A symbolic link is followed: the file it points at is replaced.
#pragma once

#include "platform/Streams.h"

#include <memory>
#include <string>

class TOutputFile {
public:
    // Checks at once that Target can be written (its folder exists, is a
    // folder, and it or an existing Target can be written) and opens the new
    // file. Throws EFCreateError "ファイル NAME を作成できません。" with the
    // system's reason.
    explicit TOutputFile(const std::string& Target);
    // Writes straight into a descriptor that is already open (standard
    // output, a pipe); Commit only writes out the buffer. Fd stays open.
    static std::unique_ptr<TOutputFile> OnDescriptor(int Fd, const std::string& Name);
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
    void Rename(const std::string& From);
    void WriteInPlace();

    TMode Mode_ = TMode::Replace;
    std::string Target_;
    std::string Folder_;
    std::string NamedTemp_; // only where the file system has no O_TMPFILE
    bool Exists_ = false;
    unsigned Uid_ = 0, Gid_ = 0, Permissions_ = 0;
    bool Committed_ = false;
    std::string CloseError_;
    std::unique_ptr<TFileStream> Stream_;
};
