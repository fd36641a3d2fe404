#include "platform/FolderTree.h"

#include "platform/Cancel.h"
#include "platform/Collation.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/Process.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace {

std::string_view LastPart(std::string_view Path)
{
    const size_t Slash = Path.rfind('/');
    return Slash == std::string_view::npos ? Path : Path.substr(Slash + 1);
}

// A pattern with a "/" (a trailing one aside) is matched against the whole
// path below the walked folder, "*" not crossing a "/"; else against the
// name.
bool Matches(std::string Pattern, std::string_view RelativePath)
{
    while (Pattern.size() > 1 && Pattern.back() == '/')
        Pattern.pop_back();
    const bool WholePath = Pattern.find('/') != std::string::npos;
    const std::string Subject(WholePath ? RelativePath : LastPart(RelativePath));
    return ::fnmatch(Pattern.c_str(), Subject.c_str(), WholePath ? FNM_PATHNAME : 0) == 0;
}

bool MatchesAny(const std::vector<std::string>& Patterns, std::string_view RelativePath)
{
    return std::any_of(Patterns.begin(), Patterns.end(),
                       [&](const std::string& P) { return Matches(P, RelativePath); });
}

using TFolderId = std::pair<dev_t, ino_t>;

constexpr const char* kLinkOutside =
    TrNoop("a link to %1, outside the folder, skipped");

// Whether the real path Path is the folder Root (a real path too) or lies
// below it.
bool IsInside(const std::string& Path, const std::string& Root)
{
    if (Root == "/")
        return !Path.empty();
    return Path == Root || (Path.starts_with(Root) && Path[Root.size()] == '/');
}

// Whether Path (a link, or a path with links in it) leads outside the
// walked folder Root, which a walk takes only when told to: a tree from
// elsewhere must not bring in the user's own files. Target receives where
// it leads.
bool LeadsOutside(const std::string& Path, const std::string& Root, std::string& Target)
{
    Target = RealPath(Path);
    return Target.empty() || !IsInside(Target, Root);
}

// One walk over a tree: what it takes and the folders it has entered.
struct TWalk {
    const TFolderFilter& Filter;
    bool Recursive;
    std::vector<std::string>& Files;
    const TSkipReport& Skipped;
    std::set<TFolderId> Entered;
    std::string Root; // the walked folder's real path
};

// The entries of one folder that the walk takes, each list in collation
// order; subfolders come with their identity.
struct TFolderEntries {
    std::vector<std::string> Files;
    std::vector<std::string> Folders;
    std::map<std::string, std::pair<TFolderId, bool>> FolderIds; // id, reached through a link
    std::map<std::string, std::string> OutsideLinks;              // name, where it leads
};

TFolderEntries ReadEntries(const TWalk& Walk, const std::string& Base, const std::string& Relative)
{
    TFolderEntries Entries;
    DIR* Dir = ::opendir(Base.empty() ? "." : Base.c_str());
    if (!Dir) {
        // The named folder itself is reported by the caller.
        if (!Relative.empty() && Walk.Skipped)
            Walk.Skipped(Base.substr(0, Base.size() - 1),
                         Tr("the folder cannot be read: %1, skipped", SystemErrorText(errno)),
                         true);
        return Entries;
    }
    const int DirFd = ::dirfd(Dir);
    while (const dirent* Entry = ::readdir(Dir)) {
        const std::string Name = Entry->d_name;
        if (Name == "." || Name == "..")
            continue;
        const std::string Path = Relative + Name;
        bool Regular = Entry->d_type == DT_REG;
        bool Folder = Entry->d_type == DT_DIR;
        struct stat St { };
        if (Folder || Entry->d_type == DT_LNK || Entry->d_type == DT_UNKNOWN) {
            if (::fstatat(DirFd, Name.c_str(), &St, 0) != 0)
                continue;
            Regular = S_ISREG(St.st_mode);
            Folder = S_ISDIR(St.st_mode);
        }
        const bool Taken = Regular ? Walk.Filter.TakesFile(Path)
                                   : Folder && Walk.Recursive && Walk.Filter.TakesFolder(Path);
        std::string Target;
        if (Taken && Entry->d_type != DT_DIR && Entry->d_type != DT_REG && !Walk.Filter.FollowLinks
            && LeadsOutside(Base + Name, Walk.Root, Target)) {
            Entries.OutsideLinks.emplace(Name, Target);
            continue;
        }
        if (Regular && Taken) {
            Entries.Files.push_back(Name);
        } else if (Folder && Taken) {
            Entries.Folders.push_back(Name);
            Entries.FolderIds[Name] = {{St.st_dev, St.st_ino}, Entry->d_type == DT_LNK};
        }
    }
    ::closedir(Dir);
    SortByCollation(Entries.Files);
    SortByCollation(Entries.Folders);
    return Entries;
}

// Base is the folder's path ending in "/" (or empty for "."), Relative its
// path below the walked folder, also ending in "/" (or empty).
void WalkFolder(TWalk& Walk, const std::string& Base, const std::string& Relative)
{
    const TFolderEntries Entries = ReadEntries(Walk, Base, Relative);
    if (Walk.Skipped)
        for (const auto& [Name, Target] : Entries.OutsideLinks)
            Walk.Skipped(Base + Name, Tr(kLinkOutside, Target), false);
    for (const std::string& Name : Entries.Files)
        Walk.Files.push_back(Base + Name);
    for (const std::string& Name : Entries.Folders) {
        const auto& [Id, Linked] = Entries.FolderIds.at(Name);
        if (!Walk.Entered.insert(Id).second) {
            if (Walk.Skipped)
                Walk.Skipped(Base + Name,
                             Linked ? Tr("a link to a folder that is taken already (a loop), skipped")
                                    : Tr("a folder that is taken already, skipped"),
                             false);
            continue;
        }
        WalkFolder(Walk, Base + Name + "/", Relative + Name + "/");
    }
}

} // namespace

bool TFolderFilter::TakesFolder(std::string_view RelativePath) const
{
    if (!Hidden && LastPart(RelativePath).starts_with('.'))
        return false;
    return !MatchesAny(Exclude, RelativePath);
}

bool TFolderFilter::TakesFile(std::string_view RelativePath) const
{
    if (!TakesFolder(RelativePath))
        return false;
    return Include.empty() || MatchesAny(Include, RelativePath);
}

bool TFolderFilter::TakesPath(std::string_view RelativePath) const
{
    for (size_t Slash = RelativePath.find('/'); Slash != std::string_view::npos;
         Slash = RelativePath.find('/', Slash + 1))
        if (!TakesFolder(RelativePath.substr(0, Slash)))
            return false;
    return TakesFile(RelativePath);
}

void CollectFolderTree(const std::string& Folder, const TFolderFilter& Filter, bool Recursive,
                       std::vector<std::string>& Files, const TSkipReport& Skipped)
{
    std::string Base = Folder;
    if (!Base.empty() && Base.back() != '/')
        Base += '/';
    TWalk Walk{Filter, Recursive, Files, Skipped, {}, RealPath(Base.empty() ? "." : Base)};
    struct stat St { };
    if (::stat(Base.empty() ? "." : Base.c_str(), &St) != 0 || !S_ISDIR(St.st_mode))
        return;
    Walk.Entered.insert({St.st_dev, St.st_ino});
    WalkFolder(Walk, Base, "");
}

bool CollectGitFiles(const std::string& Folder, const TFolderFilter& Filter,
                     std::vector<std::string>& Files, std::string& Error,
                     const TSkipReport& Skipped)
{
    // A repository's own configuration could name a file-system monitor
    // program that git would start: a folder from elsewhere must not run
    // code by being converted.
    const TProcessOutput Git = RunProcess(
        {"git", "-c", "core.fsmonitor=false", "-C", Folder, "ls-files", "-z", "--cached"});
    if (Git.StartError != 0) {
        Error = Tr("git cannot be started: %1, skipped", SystemErrorText(Git.StartError));
        return false;
    }
    if (Git.ExitStatus != 0) {
        // Ended by a signal (Ctrl-C reaches git too): the run is cancelled,
        // there is nothing to tell about the folder.
        if (Git.Signalled || SignalReceived()) {
            Error.clear();
            return false;
        }
        // git's own reason where it gave one ("fatal: detected dubious
        // ownership in repository at ..."), its first line.
        std::string_view Reason = Git.Errors;
        Reason = Reason.substr(0, Reason.find('\n'));
        if (Reason.starts_with("fatal: "))
            Reason.remove_prefix(7);
        Error = Reason.empty() || Reason.starts_with("not a git repository")
                    ? Tr("not inside a git work tree (git ls-files failed), skipped")
                    : Tr("git ls-files failed: %1, skipped", std::string(Reason));
        return false;
    }
    std::string Base = Folder;
    if (Base.back() != '/')
        Base += '/';
    const std::string Root = RealPath(Folder);
    std::string_view Rest = Git.Output;
    while (!Rest.empty()) {
        const size_t End = std::min(Rest.find('\0'), Rest.size());
        const std::string_view Path = Rest.substr(0, End);
        Rest.remove_prefix(std::min(End + 1, Rest.size()));
        const std::string File = Base + std::string(Path);
        if (Path.empty() || !Filter.TakesPath(Path) || !FileExists(File))
            continue;
        // git lists a tracked link as a file: where it leads is looked at
        // as for a walk.
        std::string Target;
        if (!Filter.FollowLinks && LeadsOutside(File, Root, Target)) {
            if (Skipped)
                Skipped(File, Tr(kLinkOutside, Target), false);
            continue;
        }
        Files.push_back(File);
    }
    return true;
}

void SortAsTree(std::vector<std::string>& Paths)
{
    // Each part gets its rank in collation order once; a path becomes a row
    // of (folder?, rank) pairs, which sort as plain numbers.
    std::vector<std::vector<std::string_view>> Parts(Paths.size());
    std::vector<std::string> Unique;
    for (size_t I = 0; I < Paths.size(); ++I) {
        std::string_view Rest = Paths[I];
        for (;;) {
            const size_t Slash = Rest.find('/');
            Parts[I].push_back(Rest.substr(0, Slash));
            if (Slash == std::string_view::npos)
                break;
            Rest.remove_prefix(Slash + 1);
        }
        for (std::string_view Part : Parts[I])
            Unique.emplace_back(Part);
    }
    std::sort(Unique.begin(), Unique.end());
    Unique.erase(std::unique(Unique.begin(), Unique.end()), Unique.end());
    SortByCollation(Unique);
    std::map<std::string_view, size_t> Rank;
    for (size_t I = 0; I < Unique.size(); ++I)
        Rank.emplace(Unique[I], I);

    using TRow = std::vector<std::pair<bool, size_t>>;
    std::vector<std::pair<TRow, size_t>> Rows(Paths.size());
    for (size_t I = 0; I < Paths.size(); ++I) {
        Rows[I].second = I;
        for (size_t K = 0; K < Parts[I].size(); ++K)
            Rows[I].first.emplace_back(K + 1 < Parts[I].size(), Rank.at(Parts[I][K]));
    }
    std::stable_sort(Rows.begin(), Rows.end(),
                     [](const auto& A, const auto& B) { return A.first < B.first; });
    std::vector<std::string> Sorted;
    Sorted.reserve(Paths.size());
    for (const auto& Row : Rows)
        Sorted.push_back(std::move(Paths[Row.second]));
    Paths = std::move(Sorted);
}
