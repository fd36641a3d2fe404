// Folder trees: the files below a folder, chosen by name patterns, with
// hidden entries left out and symbolic links to folders followed once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Which entries of a folder are taken. A pattern (fnmatch) with a "/" is
// matched against the path below the walked folder ("src/*.c"), one without
// against the entry's name ("*.c").
struct TFolderFilter {
    bool Hidden = false;              // names starting with "." are taken too
    std::vector<std::string> Include; // a file is taken when it matches one (none given: all)
    std::vector<std::string> Exclude; // a file or folder that matches one is left out
    // A symbolic link that leads outside the walked folder is followed too
    // (else it is left out with a message).
    bool FollowLinks = false;

    // Whether a file at RelativePath (below the walked folder) is taken,
    // and a folder entered. Only the last part of the path is looked at
    // for hidden names and name patterns.
    bool TakesFile(std::string_view RelativePath) const;
    bool TakesFolder(std::string_view RelativePath) const;
    // The same for a path and every folder above it inside the walked one.
    bool TakesPath(std::string_view RelativePath) const;
};

// Told of an entry that is left out for a reason worth saying. Path is the
// walked folder's path joined with the entry's. Lost: the entry was meant
// to be taken (a subfolder that cannot be read), not left out by a rule (a
// folder reached a second time through a link).
using TSkipReport =
    std::function<void(const std::string& Path, const std::string& Reason, bool Lost)>;

// Appends the paths (Folder + "/" + path below it) of the regular files
// in Folder that Filter takes (a symbolic link followed where it leads to a
// place inside Folder; one that leads outside is reported and left out
// unless Filter.FollowLinks): with Recursive
// the subfolders too, each folder's files before its subfolders, both in
// collation order, and a folder reached again through a link (a loop, or
// two links to one place) entered only the first time. A folder that
// cannot be read adds nothing (a subfolder is reported).
void CollectFolderTree(const std::string& Folder, const TFolderFilter& Filter, bool Recursive,
                       std::vector<std::string>& Files, const TSkipReport& Skipped = {});

// Appends the paths (Folder + "/" + path below it) of the files git tracks
// below Folder that Filter takes (TakesPath) and that are regular files now
// (a tracked link to a folder or a submodule is not); a tracked link that
// leads outside Folder is reported to Skipped and left out unless
// Filter.FollowLinks. git runs as a program
// of its own, without a shell, and is kept from starting any program that
// the repository's configuration names. False, with the reason in Error
// (a skip reason, as the batch tells it), when git cannot be started or
// fails (Folder is not in a work tree; git's own reason where it is another
// one, such as a repository of another user); with Error empty when git was
// ended by a signal or a signal arrived (the run is being cancelled).
bool CollectGitFiles(const std::string& Folder, const TFolderFilter& Filter,
                     std::vector<std::string>& Files, std::string& Error,
                     const TSkipReport& Skipped = {});

// Sorts paths as folder trees are collected: part by part from the left,
// files before folders at each level, parts in collation order. Stable.
void SortAsTree(std::vector<std::string>& Paths);
