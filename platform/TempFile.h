// Temporary files that no other process can plant, race or find: unnamed
// (O_TMPFILE) where the file system allows it, else created under a fresh
// random name with O_EXCL. Nothing is ever opened under a name another user
// could have chosen.
#pragma once

#include <string>
#include <string_view>

// Every name the program gives a file of its own for a moment starts with
// this; a dot, so that it is hidden and folder collection skips it.
inline constexpr std::string_view kTempNamePrefix = ".qorva-";

// True for a name of the program's own temporary files, including the
// "~qorva.tmp" names that earlier versions left in the working folder.
bool IsTemporaryName(std::string_view Name);

// The folder part of Path ("." when it has none, "/" for a file in the root).
std::string FolderOf(const std::string& Path);

// The folder for scratch files: $TMPDIR when it names a folder, else /tmp.
std::string ScratchFolder();

// Opens a new empty file in Folder, read-write, mode 0600, close-on-exec,
// that has no name: O_TMPFILE, or else a fresh random name that is removed
// at once. Returns the descriptor, or -1 with errno set.
int OpenUnnamedFile(const std::string& Folder);

// Creates a new file under a fresh random name in Folder (O_EXCL, mode
// 0600) and stores the name in Name. Returns the descriptor, or -1 with
// errno set.
int CreateFreshFile(const std::string& Folder, std::string& Name);

// Gives the unnamed file open on Fd (made with O_TMPFILE) a fresh random
// name in Folder and stores it in Name. False with errno set on failure.
bool NameUnnamedFile(int Fd, const std::string& Folder, std::string& Name);

// Gives the unnamed file open on Fd the name Name, which must not exist:
// false with errno EEXIST when it does (or another errno on failure).
bool LinkUnnamedFile(int Fd, const std::string& Name);

// Removes the program's temporary files in Folder that a killed process
// left: only this user's regular files under the program's fresh names
// that no living process holds. A writer holds its lock (flock) on such a
// file from its creation until it has its final name.
void RemoveLeftoverTempFiles(const std::string& Folder);
