// The batch run shared by every front end: the named paths become the input
// list, the output gets its name, the user is asked what the settings ask for,
// and the files are converted into one PDF. The questions go to a front end
// (the desktop program's windows, qorva-cli's terminal) through TBatchFrontEnd.
#pragma once

#include "convert/ConvertFiles.h"
#include "convert/SettingsTable.h"
#include "platform/FolderTree.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

// The overwrite question, after the output name and a line break.
// (translate with Tr).
inline constexpr const char* kOverwriteQuestion =
    TrNoop("指定されたファイルは既に存在します。上書きしますか？");

// What a batch run asks of the person at the program and tells them.
class TBatchFrontEnd {
public:
    virtual ~TBatchFrontEnd() = default;

    // A named path that is not converted, and why (UTF-8); also a subfolder
    // of a named folder that cannot be read.
    virtual void Skipped(const std::string& Path, const std::string& Reason);
    // A file or folder inside a named folder that the rules leave out (it
    // looks binary, a link loop), and why. By default told as Skipped.
    virtual void LeftOut(const std::string& Path, const std::string& Reason);
    // The paths are collected (also when none was usable).
    virtual void Collected();
    // Lets the user order, add and remove Files (the order dialog). Files
    // holds the result; false ends the run.
    virtual bool ChooseOrder(TStringList& Files) = 0;
    // The name chosen in the save dialog; false when it was cancelled. On
    // entry OutputName holds the name the run would derive, as a suggestion
    // (it lies where the inputs are).
    virtual bool AskOutputName(std::string& OutputName) = 0;
    // Whether an existing file may be replaced (the overwrite question).
    virtual bool MayReplace(const std::string& OutputName) = 0;
    // The output name is settled and the conversion is next; false ends the
    // run as cancelled.
    virtual bool ConversionStarts(const std::string& OutputName);
    // The progress view of the conversion, alive while it runs; nullptr
    // leaves the view registered already.
    virtual std::unique_ptr<TProgressView> CreateProgressView();
    // The conversion, or collecting the files, failed.
    virtual void ReportError(const std::exception& Error) = 0;
    // A file had Lost characters that the font cannot show (printed as "?").
    virtual void LostCharacters(const std::string& Path, int64_t Lost, const std::string& Packages);
    // A file had Count byte sequences that are no character of its Encoding
    // (printed as "?").
    virtual void InvalidSequences(const std::string& Path, int64_t Count, const char* Encoding);
    // The PDF was written complete, but a step after it failed (Message, UTF-8).
    virtual void Warning(const std::string& Message);
    // The PDF was written.
    virtual void Converted(const std::string& OutputName);
    // A cancel came while the PDF went out to a stream (standard output):
    // what its reader got is incomplete.
    virtual void Incomplete(const std::string& OutputName);
    // Shows the finished PDF.
    virtual void OpenInViewer(const std::string& OutputName) = 0;
};

// How named folders become files, and which files are taken.
struct TCollectOptions {
    // Folders are walked with their subfolders; unset: as the settings file
    // says (the desktop program's drops).
    std::optional<bool> Recursive;
    // A folder's files are those git tracks below it (subfolders included).
    bool Git = false;
    // Hidden entries and name patterns, for the files of folders (a file
    // named as such is always taken).
    TFolderFilter Filter;
    // A named file that looks binary is converted all the same (one inside
    // a folder never is).
    bool Binary = false;
    // The encoding that decides whether a file looks binary (the run sets
    // it from its read options).
    TTextEncoding Encoding = teAuto;
};

// Choices of a front end that stand above the settings file's batch flags.
struct TBatchOptions {
    std::string SettingsFile;             // native path
    // Values that stand above the file's (the command line's), written over
    // them in memory in order; the file itself is never written.
    TStoredValues Overrides;
    std::string OutputName;               // given by the user: no dialog, no derived name
    std::optional<bool> AskSaveLocation;  // unset: as the settings file says
    std::optional<bool> OpenAfterConversion;
    std::optional<bool> ConfirmOverwrite;
    std::optional<bool> ChooseOrder;
    // How the files are read (the LostCharacters report goes to the front end).
    TReadOptions Read;
    // "-" names standard input among the paths and standard output as the
    // output name (kStandardStream); otherwise it is a file of that name.
    bool StandardStreams = false;
    // How the named paths are collected.
    TCollectOptions Collect;
};

enum class TBatchResult {
    brNothingToConvert, // no usable input
    brDeclined,         // ended by the order dialog, the save dialog or a No
    brCancelled,        // the conversion was cancelled
    brFailed,           // reported through ReportError
    brConverted,
};

// The exit status of a program whose batch run ended so: 0 written, 1
// failed or declined, 2 nothing to convert, 130 cancelled (or declined
// because a signal arrived).
int ExitStatusOf(TBatchResult Result);

// The whole batch run over Paths (command-line arguments or dropped items,
// native paths).
TBatchResult RunBatch(const TStringList& Paths, const TBatchOptions& Options,
                      TBatchFrontEnd& FrontEnd);

// The path a named item stands for: a ".lnk" shortcut (any case, also a name
// that is just ".lnk") is resolved; Reason says why an item is no file or
// folder (empty when it is one).
std::string ResolveArgument(const std::string& Path, std::string& Reason);

// Expands named paths into the files to convert, in their order: shortcuts
// resolved, files taken, folders expanded as Collect says, files that look
// binary and everything else reported to FrontEnd as skipped. The first
// item, when it names a folder, gives BaseFolder: without a trailing "/",
// and "." or ".." replaced by the folder they stand for ("" for the root).
// Later folders never do. Roots, if given, receives every folder expanded,
// as its path stands before the files' paths below it.
void CollectBatchFiles(const TStringList& Paths, TStringList& Files, std::string& BaseFolder,
                       TBatchFrontEnd* FrontEnd = nullptr, bool StandardInput = false,
                       const TCollectOptions& Collect = {}, TStringList* Roots = nullptr);

// Files for dropped paths (the order dialog): collected as above, sorted as
// the batch sorts its input, appended to Files.
void CollectDroppedFiles(const TStringList& Paths, TStringList& Files);

// True when the name part of Path has the extension ".pdf" (any case).
bool HasPdfExtension(const std::string& Path);

// BaseFolder + ".pdf" when a folder came first, else the first file with its
// extension replaced by ".pdf".
std::string DeriveOutputName(const std::string& BaseFolder, const TStringList& Files);
