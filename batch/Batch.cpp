#include "batch/Batch.h"

#include "batch/ShellLink.h"
#include "platform/PathNames.h"
#include "platform/AsciiCase.h"
#include "platform/Cancel.h"
#include "platform/Collation.h"
#include "platform/EncodingDetection.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// Why Path is neither a regular file nor a folder, in the words of the cause.
std::string WhyNotFileOrFolder(const std::string& Path)
{
    struct stat St {};
    if (!Path.empty() && ::stat(Path.c_str(), &St) == 0)
        return Tr("neither a file nor a folder (a FIFO, a device or a socket)");
    switch (Path.empty() ? ENOENT : errno) {
    case ENOENT: return Tr("no such file or folder");
    case ENAMETOOLONG: return Tr("the path or a name in it is too long");
    case EACCES: return Tr("a folder on the path cannot be searched (permission denied)");
    case ENOTDIR: return Tr("a part of the path is not a folder");
    case ELOOP: return Tr("too many symbolic links");
    default: return SystemErrorText(errno);
    }
}

// Why the folder Path cannot be listed, or empty when it can.
std::string WhyFolderUnreadable(const std::string& Path)
{
    DIR* Dir = ::opendir(Path.c_str());
    if (Dir) {
        ::closedir(Dir);
        return std::string();
    }
    return Tr("the folder cannot be read: %1, skipped", SystemErrorText(errno));
}


// The folder a first argument names, as the output is named after it.
std::string BaseFolderOf(const std::string& Folder)
{
    // "dir//" names the folder as "dir" does (and "/" the root).
    std::string Base = Folder;
    while (Base.size() > 1 && Base.back() == '/')
        Base.pop_back();
    if (Base == "/")
        return std::string();
    // "." or ".." would name the output "..pdf" or "...pdf": name it after
    // the folder they stand for instead (the root has no name: none).
    const std::string Name = ExtractFileName(Base);
    if (Name == "." || Name == "..") {
        Base = RealPath(Folder);
        if (Base == "/")
            Base.clear();
    }
    return Base;
}

// Reports an item that is not converted, and why.
void ReportSkipped(TBatchFrontEnd* FrontEnd, const std::string& Path, const std::string& Reason)
{
    if (FrontEnd)
        FrontEnd->Skipped(Path, Reason);
}

constexpr const char* kBinaryReason =
    TrNoop("looks binary (a zero byte or control characters at its start), skipped");

bool LooksBinaryFile(const std::string& Path, TTextEncoding Encoding)
{
    const std::optional<std::string> Start = ReadRegularFile(Path, kBinaryProbeSize);
    return Start && LooksBinary(*Start, Encoding);
}

// Appends the files of the named folder Path as Collect says; those that
// look binary are left out.
void ExpandFolder(const std::string& Path, const TCollectOptions& Collect, TStringList& Files,
                  TBatchFrontEnd* FrontEnd)
{
    const size_t Before = Files.size();
    const TSkipReport Report = [FrontEnd](const std::string& Item, const std::string& Reason,
                                          bool Lost) {
        if (FrontEnd && Lost)
            FrontEnd->Skipped(Item, Reason);
        else if (FrontEnd)
            FrontEnd->LeftOut(Item, Reason);
    };
    const TFolderFilter& Filter = Collect.Filter;
    const bool Recursive = Collect.Recursive.value_or(false);
    std::string Error;
    if (Collect.Git) {
        if (!CollectGitFiles(Path, Filter, Files, Error, Report) && !Error.empty())
            Report(Path, Error, true);
    } else {
        CollectFolderTree(Path, Filter, Recursive, Files, Report);
    }
    const auto Binary = std::remove_if(Files.begin() + static_cast<ptrdiff_t>(Before), Files.end(),
                                       [&](const std::string& File) {
                                           const bool Skip = LooksBinaryFile(File, Collect.Encoding);
                                           if (Skip)
                                               Report(File, Tr(kBinaryReason), false);
                                           return Skip;
                                       });
    Files.erase(Binary, Files.end());
}

// The four flags of the settings file, each replaced by the front end's
// choice where it made one.
struct TBatchFlags {
    bool AskSaveLocation, OpenAfterConversion, ConfirmOverwrite, ChooseOrder;
};

TBatchFlags ReadFlags(const TBatchOptions& Options, const ProfileFile& Settings)
{
    TBatchFlags F{};
    ReadBatchSettings(Settings, F.AskSaveLocation, F.OpenAfterConversion, F.ConfirmOverwrite,
                      F.ChooseOrder);
    F.AskSaveLocation = Options.AskSaveLocation.value_or(F.AskSaveLocation);
    F.OpenAfterConversion = Options.OpenAfterConversion.value_or(F.OpenAfterConversion);
    F.ConfirmOverwrite = Options.ConfirmOverwrite.value_or(F.ConfirmOverwrite);
    F.ChooseOrder = Options.ChooseOrder.value_or(F.ChooseOrder);
    return F;
}

// Settles the output name: given, chosen in the save dialog or derived from
// the input. Confirm tells whether replacing an existing file needs the
// overwrite question. False when the user ends the run.
bool ChooseOutputName(const TBatchOptions& Options, const TBatchFlags& Flags,
                      const std::string& BaseFolder, const TStringList& Files,
                      TBatchFrontEnd& FrontEnd, std::string& OutputName, bool& Confirm)
{
    Confirm = Flags.ConfirmOverwrite;
    if (!Options.OutputName.empty()) {
        OutputName = Options.OutputName;
    } else if (Flags.AskSaveLocation) {
        OutputName = DeriveOutputName(BaseFolder, Files); // the dialog's suggestion
        if (!FrontEnd.AskOutputName(OutputName))
            return false;
        // The dialog's own prompt covered the name as chosen. With ".pdf"
        // appended it names another file, which is not replaced unasked.
        Confirm = !HasPdfExtension(OutputName);
        if (Confirm)
            OutputName += ".pdf";
    } else {
        OutputName = DeriveOutputName(BaseFolder, Files);
    }
    return true;
}

// The output must not be one of the inputs: an input that is the output
// file is refused, whether named or brought in by a folder, under any name
// (hard and symbolic links, other spellings), compared by device and inode.
// Only the output's own entry, collected from a folder, is left out: the
// output of an earlier run inside the folder being converted.
void KeepOutputOutOfInputs(const std::string& OutputName, const struct stat& Out,
                           const TStringList& Named, TStringList& Files)
{
    const auto IsOutput = [&Out](const std::string& Path) {
        struct stat St {};
        return Path != kStandardStream && ::stat(Path.c_str(), &St) == 0
               && St.st_dev == Out.st_dev && St.st_ino == Out.st_ino;
    };
    const auto Refuse = [&OutputName](const std::string& Path) {
        throw EFCreateError(Tr("%1\n出力ファイルが入力ファイルと同じです: %2", OutputName, Path));
    };
    for (const std::string& Path : Named) {
        std::string Reason;
        const std::string Input = ResolveArgument(Path, Reason);
        if (Reason.empty() && FileExists(Input) && IsOutput(Input))
            Refuse(Path);
    }
    // The output's own entry: no link, and the file has no other name.
    struct stat OutEntry {};
    const bool OwnEntry = ::lstat(OutputName.c_str(), &OutEntry) == 0 && S_ISREG(OutEntry.st_mode)
                          && OutEntry.st_nlink == 1;
    std::erase_if(Files, [&](const std::string& Path) {
        if (!IsOutput(Path))
            return false;
        struct stat Entry {};
        if (!OwnEntry || ::lstat(Path.c_str(), &Entry) != 0 || S_ISLNK(Entry.st_mode))
            Refuse(Path);
        return true;
    });
}

// Whether an existing output may be replaced (Replace), with the overwrite
// question where one is due; the output is kept out of the inputs first.
// A file that appears under the name meanwhile is replaced only where no
// question would have been asked. False when the user says no.
bool SettleReplacement(const std::string& OutputName, bool Confirm, const TStringList& Paths,
                       TStringList& Files, TBatchFrontEnd& FrontEnd, bool& Replace)
{
    Replace = !Confirm;
    struct stat St {};
    // A stream (/dev/stdout, /dev/null) is written, never replaced.
    if (TOutputFile::IsStreamName(OutputName) || ::stat(OutputName.c_str(), &St) != 0)
        return true;
    KeepOutputOutOfInputs(OutputName, St, Paths, Files);
    // A folder is left to the output's own check; anything else that is no
    // regular file (a FIFO, a device) is written only unasked (--force).
    if (!Confirm || Files.empty() || S_ISDIR(St.st_mode))
        return true;
    if (!S_ISREG(St.st_mode))
        throw EFCreateError(Tr("%1\n通常のファイルではないため上書きしません。", OutputName));
    Replace = FrontEnd.MayReplace(OutputName);
    return Replace;
}

// Converts behind the one guard of a batch run.
TBatchResult Convert(const TStringList& Files, const std::string& OutputName,
                     const ProfileFile& Settings, const TBatchOptions& Options, bool Replace,
                     bool OpenAfterConversion, TBatchFrontEnd& FrontEnd, const TStringList& Roots,
                     bool Tree)
{
    // No conversion starts once a signal asked the program to end.
    if (SignalReceived() || !FrontEnd.ConversionStarts(OutputName))
        return TBatchResult::brCancelled;
    bool Written;
    {
        TReadOptions Read = Options.Read;
        Read.Roots = Roots;
        Read.NestOutline = Tree;
        Read.LostCharacters = [&FrontEnd](const std::string& Path, int64_t Lost,
                                          const std::string& Packages) {
            FrontEnd.LostCharacters(Path, Lost, Packages);
        };
        Read.InvalidSequences = [&FrontEnd](const std::string& Path, int64_t Count,
                                            const char* Encoding) {
            FrontEnd.InvalidSequences(Path, Count, Encoding);
        };
        Read.Warning = [&FrontEnd](const std::string& Message) { FrontEnd.Warning(Message); };
        Read.Incomplete = [&FrontEnd](const std::string& Name) { FrontEnd.Incomplete(Name); };
        Read.Vanished = [&FrontEnd](const std::string& Path, const std::string& Reason) {
            FrontEnd.Skipped(Path, Reason);
        };
        Read.ReplaceOutput = Replace;
        const std::unique_ptr<TProgressView> Progress = FrontEnd.CreateProgressView();
        Written = ConvertFiles(Files, OutputName, Settings, Read);
    }
    if (!Written)
        return TBatchResult::brCancelled;
    FrontEnd.Converted(OutputName);
    if (OpenAfterConversion)
        FrontEnd.OpenInViewer(OutputName);
    return TBatchResult::brConverted;
}

TBatchResult RunSteps(const TStringList& Paths, const TBatchOptions& Options,
                      TBatchFrontEnd& FrontEnd)
{
    // One reading of the settings for the whole run: the collection, the
    // flags and the conversion see the same version, whatever is saved
    // meanwhile.
    const ProfileFile Settings = OpenSettings(Options.SettingsFile, Options.Overrides);
    TStringList Files, Roots;
    std::string BaseFolder;
    TCollectOptions Collect = Options.Collect;
    Collect.Encoding = Options.Read.Encoding;
    Collect.Recursive = Collect.Git || Collect.Recursive.value_or(ReadRecursiveSetting(Settings));
    CollectBatchFiles(Paths, Files, BaseFolder, &FrontEnd, Options.StandardStreams, Collect, &Roots);
    FrontEnd.Collected();
    // A signal during the collection (git runs in its own process) ends the
    // run as one during the conversion does.
    if (SignalReceived())
        return TBatchResult::brCancelled;
    if (Files.empty())
        return TBatchResult::brNothingToConvert;
    if (*Collect.Recursive)
        SortAsTree(Files);
    else
        SortByCollation(Files);

    const TBatchFlags Flags = ReadFlags(Options, Settings);
    if (Flags.ChooseOrder && !FrontEnd.ChooseOrder(Files))
        return TBatchResult::brDeclined;
    if (Files.empty())
        return TBatchResult::brDeclined;

    std::string OutputName = kStandardStream; // nothing to replace, nothing to ask
    bool Replace = true;
    if (!(Options.StandardStreams && Options.OutputName == kStandardStream)) {
        bool Confirm = true;
        if (!ChooseOutputName(Options, Flags, BaseFolder, Files, FrontEnd, OutputName, Confirm)
            || !SettleReplacement(OutputName, Confirm, Paths, Files, FrontEnd, Replace))
            return TBatchResult::brDeclined;
    }
    if (Files.empty())
        return TBatchResult::brNothingToConvert;
    return Convert(Files, OutputName, Settings, Options, Replace, Flags.OpenAfterConversion,
                   FrontEnd, Roots, *Collect.Recursive);
}

} // namespace

void TBatchFrontEnd::Skipped(const std::string&, const std::string&) {}

void TBatchFrontEnd::LeftOut(const std::string& Path, const std::string& Reason)
{
    Skipped(Path, Reason);
}

void TBatchFrontEnd::Collected() {}

bool TBatchFrontEnd::ConversionStarts(const std::string&)
{
    return true;
}

std::unique_ptr<TProgressView> TBatchFrontEnd::CreateProgressView()
{
    return nullptr;
}

void TBatchFrontEnd::LostCharacters(const std::string&, int64_t, const std::string&) {}

void TBatchFrontEnd::InvalidSequences(const std::string&, int64_t, const char*) {}

void TBatchFrontEnd::Warning(const std::string&) {}

void TBatchFrontEnd::Converted(const std::string&) {}

void TBatchFrontEnd::Incomplete(const std::string&) {}
int ExitStatusOf(TBatchResult Result)
{
    switch (Result) {
    case TBatchResult::brConverted:
        return 0;
    case TBatchResult::brNothingToConvert:
        return 2;
    case TBatchResult::brDeclined:
        return SignalReceived() ? 130 : 1;
    case TBatchResult::brCancelled:
        return 130;
    case TBatchResult::brFailed:
        break;
    }
    return 1;
}

TBatchResult RunBatch(const TStringList& Paths, const TBatchOptions& Options,
                      TBatchFrontEnd& FrontEnd)
{
    try {
        return RunSteps(Paths, Options, FrontEnd);
    } catch (const std::exception& Error) {
        FrontEnd.ReportError(Error);
    } catch (...) {
        FrontEnd.ReportError(Exception(Tr("ファイルを作成中にエラーが発生しました。")));
    }
    return TBatchResult::brFailed;
}

std::string ResolveArgument(const std::string& Path, std::string& Reason)
{
    Reason.clear();
    // A name that is just ".lnk" counts as a shortcut too, as everywhere the
    // extension is the text from the last dot.
    const bool Shortcut = EndsWithIgnoringCase(ExtractFileName(Path), ".lnk");
    std::string Target = Path;
    if (Shortcut)
        ResolveShortcut(Path, Target);
    if (Shortcut && Target.empty())
        Reason = Tr("not a shortcut that names a local file or folder, skipped");
    else if (Target.empty() || !(FileExists(Target) || DirectoryExists(Target)))
        Reason = Shortcut ? Tr("the shortcut's target %1: %2, skipped", Target, WhyNotFileOrFolder(Target))
                          : Tr("%1, skipped", WhyNotFileOrFolder(Target));
    return Target;
}

void CollectBatchFiles(const TStringList& Paths, TStringList& Files, std::string& BaseFolder,
                       TBatchFrontEnd* FrontEnd, bool StandardInput,
                       const TCollectOptions& Collect, TStringList* Roots)
{
    for (size_t I = 0; I < Paths.size(); ++I) {
        if (StandardInput && Paths[I] == kStandardStream) {
            Files.push_back(Paths[I]);
            continue;
        }
        std::string Reason;
        const std::string Path = ResolveArgument(Paths[I], Reason);
        if (!Reason.empty()) {
            ReportSkipped(FrontEnd, Paths[I], Reason);
        } else if (FileExists(Path)) {
            if (!Collect.Binary && LooksBinaryFile(Path, Collect.Encoding))
                ReportSkipped(FrontEnd, Paths[I], kBinaryReason);
            // A file named "-" must not be taken for standard input.
            else
                Files.push_back(Path == kStandardStream ? "./" + Path : Path);
        } else {
            if (I == 0)
                BaseFolder = BaseFolderOf(Path);
            if (const std::string Why = WhyFolderUnreadable(Path); !Why.empty())
                ReportSkipped(FrontEnd, Paths[I], Why);
            if (Roots)
                Roots->push_back(Path.back() == '/' ? Path : Path + "/");
            ExpandFolder(Path, Collect, Files, FrontEnd);
        }
    }
}

void CollectDroppedFiles(const TStringList& Paths, TStringList& Files)
{
    TStringList Collected;
    std::string BaseFolder; // drops on the order dialog never name the output
    CollectBatchFiles(Paths, Collected, BaseFolder);
    SortByCollation(Collected);
    Files.insert(Files.end(), Collected.begin(), Collected.end());
}

bool HasPdfExtension(const std::string& Path)
{
    return EqualsIgnoringCase(ExtractFileExt(Path), ".pdf");
}

std::string DeriveOutputName(const std::string& BaseFolder, const TStringList& Files)
{
    if (!BaseFolder.empty())
        return BaseFolder + ".pdf";
    return Files.empty() ? std::string() : ChangeFileExt(Files.front(), ".pdf");
}
