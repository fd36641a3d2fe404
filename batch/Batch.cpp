#include "batch/Batch.h"

#include "batch/m_Link.h"
#include "platform/AsciiCase.h"
#include "platform/Cancel.h"
#include "platform/Collation.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"

namespace {

// The folder a first argument names, as the output is named after it.
std::string BaseFolderOf(const std::string& Folder)
{
    std::string Base = Folder;
    if (Base.back() == '/')
        Base.pop_back();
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

// The four flags of the settings file, each replaced by the front end's
// choice where it made one.
struct TBatchFlags {
    bool AskSaveLocation, OpenAfterConversion, ConfirmOverwrite, ChooseOrder;
};

TBatchFlags ReadFlags(const TBatchOptions& Options)
{
    TBatchFlags F{};
    ReadBatchSettings(OpenSettings(Options.SettingsFile, Options.Overrides), F.AskSaveLocation, F.OpenAfterConversion,
                      F.ConfirmOverwrite, F.ChooseOrder);
    F.AskSaveLocation = Options.AskSaveLocation.value_or(F.AskSaveLocation);
    F.OpenAfterConversion = Options.OpenAfterConversion.value_or(F.OpenAfterConversion);
    F.ConfirmOverwrite = Options.ConfirmOverwrite.value_or(F.ConfirmOverwrite);
    F.ChooseOrder = Options.ChooseOrder.value_or(F.ChooseOrder);
    return F;
}

// Settles the output name: given, chosen in the save dialog or derived from
// the input, with the overwrite question where one is due. False when the
// user ends the run.
bool ChooseOutputName(const TBatchOptions& Options, const TBatchFlags& Flags,
                      const std::string& BaseFolder, const TStringList& Files,
                      TBatchFrontEnd& FrontEnd, std::string& OutputName)
{
    bool Confirm = Flags.ConfirmOverwrite;
    if (!Options.OutputName.empty()) {
        OutputName = Options.OutputName;
    } else if (Flags.AskSaveLocation) {
        OutputName = DeriveOutputName(BaseFolder, Files); // the dialog's suggestion
        if (!FrontEnd.AskOutputName(OutputName))
            return false;
        // The dialog's own prompt covered the name as chosen. With ".pdf"
        // appended it names another file, which is not replaced unasked.
        if (HasPdfExtension(OutputName))
            return true;
        OutputName += ".pdf";
        Confirm = true;
    } else {
        OutputName = DeriveOutputName(BaseFolder, Files);
    }
    return !Confirm || !FileExists(OutputName) || FrontEnd.MayReplace(OutputName);
}

// Converts behind the one guard of a batch run.
TBatchResult Convert(const TStringList& Files, const std::string& OutputName,
                     const TBatchOptions& Options, bool OpenAfterConversion,
                     TBatchFrontEnd& FrontEnd)
{
    // No conversion starts once a signal asked the program to end.
    if (SignalReceived() || !FrontEnd.ConversionStarts(OutputName))
        return TBatchResult::brCancelled;
    bool Written;
    {
        TReadOptions Read = Options.Read;
        Read.LostCharacters = [&FrontEnd](const std::string& Path, int64_t Lost) {
            FrontEnd.LostCharacters(Path, Lost);
        };
        Read.Warning = [&FrontEnd](const std::string& Message) { FrontEnd.Warning(Message); };
        const std::unique_ptr<TProgressView> Progress = FrontEnd.CreateProgressView();
        Written = ConvertFiles(Files, OutputName, OpenSettings(Options.SettingsFile, Options.Overrides),
                               Read);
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
    TStringList Files;
    std::string BaseFolder;
    CollectBatchFiles(Paths, Files, BaseFolder, &FrontEnd, Options.StandardStreams);
    FrontEnd.Collected();
    if (Files.empty())
        return TBatchResult::brNothingToConvert;
    SortByCollation(Files);

    const TBatchFlags Flags = ReadFlags(Options);
    if (Flags.ChooseOrder && !FrontEnd.ChooseOrder(Files))
        return TBatchResult::brDeclined;
    if (Files.empty())
        return TBatchResult::brDeclined;

    std::string OutputName;
    if (Options.StandardStreams && Options.OutputName == kStandardStream)
        OutputName = kStandardStream; // nothing to replace, nothing to ask
    else if (!ChooseOutputName(Options, Flags, BaseFolder, Files, FrontEnd, OutputName))
        return TBatchResult::brDeclined;
    return Convert(Files, OutputName, Options, Flags.OpenAfterConversion, FrontEnd);
}

} // namespace

void TBatchFrontEnd::Skipped(const std::string&, const std::string&) {}

void TBatchFrontEnd::Collected() {}

bool TBatchFrontEnd::ConversionStarts(const std::string&)
{
    return true;
}

std::unique_ptr<TProgressView> TBatchFrontEnd::CreateProgressView()
{
    return nullptr;
}

void TBatchFrontEnd::LostCharacters(const std::string&, int64_t) {}

void TBatchFrontEnd::Warning(const std::string&) {}

void TBatchFrontEnd::Converted(const std::string&) {}

TBatchResult RunBatch(const TStringList& Paths, const TBatchOptions& Options,
                      TBatchFrontEnd& FrontEnd)
{
    try {
        return RunSteps(Paths, Options, FrontEnd);
    } catch (const std::exception& Error) {
        FrontEnd.ReportError(Error);
    } catch (...) {
        FrontEnd.ReportError(Exception("ファイルを作成中にエラーが発生しました。"));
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
        Reason = "not a shortcut that names a local file or folder, skipped";
    else if (Target.empty() || !(FileExists(Target) || DirectoryExists(Target)))
        Reason = Shortcut ? "the shortcut's target " + Target + " does not exist, skipped"
                          : "neither a file nor a folder, skipped";
    return Target;
}

void CollectBatchFiles(const TStringList& Paths, TStringList& Files, std::string& BaseFolder,
                       TBatchFrontEnd* FrontEnd, bool StandardInput)
{
    for (size_t I = 0; I < Paths.size(); ++I) {
        if (StandardInput && Paths[I] == kStandardStream) {
            Files.push_back(Paths[I]);
            continue;
        }
        std::string Reason;
        const std::string Path = ResolveArgument(Paths[I], Reason);
        if (!Reason.empty()) {
            if (FrontEnd)
                FrontEnd->Skipped(Paths[I], Reason);
        } else if (FileExists(Path)) {
            // A file named "-" must not be taken for standard input.
            Files.push_back(Path == kStandardStream ? "./" + Path : Path);
        } else {
            if (I == 0)
                BaseFolder = BaseFolderOf(Path);
            CollectFolderFiles(Path, Files);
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
