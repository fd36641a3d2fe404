// The conversion driver: turns an ordered list of text files into one PDF.
#include "convert/ConvertFiles.h"

#include "convert/Contents.h"
#include "convert/ConversionState.h"
#include "convert/DecoratePage.h"
#include "convert/FamilyFont.h"
#include "convert/LinePlacement.h"
#include "convert/Outline.h"
#include "convert/PageLayout.h"
#include "convert/PageSetup.h"
#include "convert/ReadText.h"
#include "highlight/Highlight.h"

#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/PathNames.h"
#include "platform/ProfileFile.h"
#include "platform/TempFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Fixed texts of the document and the conversion.
constexpr const char* kSoftWare = "PDF Vellumark - Text Edition v1.00";

// Runs Step and gives back what it returns; running out of memory in it is
// told in words, with the file (Name) that was being read or written.
template <class TStep> auto TellingOutOfMemory(const std::string& Name, TStep&& Step)
{
    try {
        return Step();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(Tr("%1\nメモリが不足しています。", Name));
    }
}

// Raises the "read-only" or "in use" error unless the output file may be
// written.
void CheckOutput(const std::string& OutputName)
{
    try {
        CheckOutputWritable(OutputName);
    } catch (const std::exception&) {
        // Only a lock means "in use": a read-only file is told as such.
        if (IsReadOnlyFile(OutputName))
            throw;
        throw Exception(Tr("%1\nこのファイルは使用中です。別名で保存してください。", OutputName));
    }
}

// Reads the settings and creates the document with its options, viewer
// preferences and information. The object stream's temporary file in
// TempFolder has no name: an exception, a cancel or a kill leaves nothing.
void CreateDocument(TConversionState& State, const ProfileFile& Settings,
                    const std::string& TempFolder)
{
    State.Settings = ReadConvertSettings(Settings);
    if (!State.Settings.FontFamily.empty())
        ResolveFontFamily(State.Settings);
    const TConvertSettings& S = State.Settings;
    State.Paper = ConversionPaper(S, Settings.Path());
    State.SettingsFile = Settings.Path();

    State.Document = std::make_unique<TPDFVellumark>(TempFolder);
    TPDFVellumark& Document = *State.Document;
    Document.Page().CompressType = S.Compress ? pdfDefault : pdfNone;
    Document.Page().SetJobs(ConversionJobs > 0 ? ConversionJobs : ProcessorCount());
    Document.Page().SetCancelCheck([] { return CancelRequested.load(); });
    Document.PageMode = S.PageMode;
    Document.OpenAction = S.OpenAction;
    Document.PageLayout = S.PageLayout;
    Document.ViewerPreferences().SetPreferences(S.HideToolbar, S.HideMenubar, S.HideWindowUI,
                                                S.FitWindow, S.CenterWindow, S.BindingRight);
    if (S.FullScreen)
        Document.PageMode = pmFullScreen;
    Document.Info().SetInfo(kSoftWare, S.Author, S.Title, S.Subject, S.Keywords);
    // Printing: a booklet is printed turning on the short edge unless the
    // settings say otherwise.
    TPDFViewerPreferences& Printing = Document.ViewerPreferences();
    Printing.Duplex = static_cast<TPDFDuplex>(S.Duplex);
    if (S.Booklet && S.Duplex == dxDefault)
        Printing.Duplex = dxShortEdge;
    Printing.NumCopies = std::clamp(S.Copies, 1, 999);
}

// Pages kept and sheets of several pages, when asked for.
void SetUpImposition(TConversionState& State, const TReadOptions& Read)
{
    const TConvertSettings& S = State.Settings;
    if (S.NUp != 1 && S.NUp != 2 && S.NUp != 4 && S.NUp != 8)
        throw EInvalidOperation(
            Tr("%1\n[%2] NUp: 1, 2, 4 または 8 です。", State.SettingsFile, kPageSetupSection));
    if (S.NUp == 1 && !S.Booklet && Read.PageRanges.empty())
        return;
    TPDFImpositionOptions Options;
    Options.Ranges = Read.PageRanges;
    Options.PagesPerSheet = S.NUp;
    Options.DownColumns = S.NUpOrder == 1;
    Options.Border = S.NUpBorder;
    Options.Booklet = S.Booklet;
    State.Document->SetImposition(Options);
}

// The names of the file that its header and footer fields may show.
void SetFileValues(TConversionState& State, const std::string& Path)
{
    const bool Used =
        std::any_of(State.Settings.PageFields.begin(), State.Settings.PageFields.end(),
                    [](const auto& Field) { return Field.has_value(); });
    if (!Used)
        return;
    const std::string Shown = InputDisplayName(Path);
    const size_t Slash = Shown.rfind('/');
    TPageValues& V = State.FileValues;
    V.FileName = AnsiFromNative(ExtractFileName(Shown));
    V.Path = AnsiFromNative(Shown);
    V.RelPath = AnsiFromNative(RelativeInputPath(Path, State.Roots));
    V.Folder = Slash == std::string::npos ? std::string() : AnsiFromNative(Shown.substr(0, Slash));
    V.Title = State.Settings.Title;
}

// Begins a file on a new decorated page, with its outline item.
void BeginFile(TConversionState& State, TFileOutline& Outline, const std::string& Path)
{
    const TConvertSettings& S = State.Settings;
    TPDFVellumark& Document = *State.Document;
    SetFileValues(State, Path);

    State.LineOnPage = 0;
    State.Column = 0;
    State.FeedPending = false;
    if (State.Page)
        State.Page->Finish(); // the last page of the previous file
    State.Page = AddFreshPage(State);
    State.FileStarts.push_back({State.Page, State.PageNumber});
    if (S.HeaderFromFileName) {
        const std::string Shown = InputDisplayName(Path);
        State.HeaderText = FontTextFromNative(Shown, FontCharset(S.FontType), State.Fallback.get());
        State.HeaderAnsi = AnsiFromNative(Shown);
    }

    DecoratePage(State, *State.Page);
    if (S.MakeOutline)
        AddFileItem(State, Outline, Path);
    ++State.PageNumber;
    ++State.PagesInFile;
    State.FirstPageIndex = Document.Page().Count() - 1;
}

// Whether the settings ask for highlighting.
bool IsHighlightOn(const TConvertSettings& S)
{
    return !S.Highlight.empty() && !EqualsIgnoringCase(S.Highlight, "off");
}

// Makes the file's styler a highlighter in its language (by its name or its
// first lines, Start), unless no language fits.
void StartHighlighting(const TConversionState& State, TFileText& Text, const std::string& Path,
                       std::string_view Start, TFontCharset Charset, int Escape)
{
    const std::string Name = Path == kStandardStream ? std::string() : ExtractFileName(Path);
    constexpr size_t kFirstLines = 4096;
    const std::string LangFile =
        HighlightLanguage(State.Settings.Highlight, Name, Start.substr(0, kFirstLines));
    if (!LangFile.empty())
        Text.Styler = MakeHighlighter(
            LangFile, static_cast<THighlightStyle>(State.Settings.HighlightStyle), Charset, Escape);
}

// Reads the file piece by piece and places every line. The line count, which
// the width of line numbers and the progress of a single file need, comes
// from a first reading (the one that detects the encoding). In a single-file conversion, progress is shown and
// cancel tested every 1000 lines; false when cancelled.
bool PlaceFileText(TConversionState& State, const std::string& Path, TFileReader& Reader,
                   const TReadOptions& Read, TFileText& Text, bool SingleFile)
{
    int64_t Count = 0;
    TTextDecoding Decoding = DetectFileEncoding(
        Reader, Read.Encoding, FontCharset(State.Settings.FontType),
        SingleFile || State.Settings.PrintLineNumbers ? &Count : nullptr, State.Fallback.get());
    // Only decoded text can hold escaped characters; CP932 bytes are drawn
    // and measured as they are.
    State.MeasureFont.Fallback = Decoding.Fallback ? State.Fallback.get() : nullptr;
    SetUpLineNumbers(State, Count, Text);
    const int64_t Last = Count == 0 ? 0 : Count - 1;
    Text.Styler.reset();
    const int Escape = Decoding.Fallback ? FallbackEscape(Decoding.Charset) : -1;
    if (Read.Ansi)
        Text.Styler = std::make_unique<TAnsiStyler>(Decoding.Charset, Escape);
    bool Highlight = !Read.Ansi && IsHighlightOn(State.Settings);

    int64_t J = 0;
    bool FirstPart = true;
    bool Cancelled = false;
    // A line range: the lines outside it are read and counted, not placed.
    int64_t From = 0, To = INT64_MAX;
    if (const auto Range = Read.LineRanges.find(Path); Range != Read.LineRanges.end()) {
        From = Range->second.first - 1;
        To = Range->second.second - 1;
    }
    TLineSplitter Splitter(TextPieceSize);
    const TLineSplitter::TOnLine OnLine = [&](std::string_view Part, bool Ends) {
        if (Cancelled)
            return;
        if (J < From || J > To) {
            J += Ends;
            return;
        }
        if (FirstPart && SingleFile && J % 1000 == 0) {
            if (CancelRequested) {
                Cancelled = true;
                return;
            }
            UpdateProgress(0, 100, Last == 0 ? 0 : MulDiv(J, 100, Last));
        }
        PlaceFedLinePart(State, Text, Part, J, Ends);
        FirstPart = Ends;
        J += Ends;
    };
    TTextLoss Loss;
    ReadTextPieces(
        Reader, Decoding,
        [&](std::string_view Piece) {
            if (Highlight) {
                Highlight = false; // decided by the first piece
                StartHighlighting(State, Text, Path, Piece, Decoding.Charset, Escape);
            }
            Splitter.Feed(Piece, OnLine);
            return !Cancelled;
        },
        &Loss);
    Splitter.Finish(OnLine);
    if (Loss.Invalid > 0 && Read.InvalidSequences)
        Read.InvalidSequences(Path, Loss.Invalid, SourceEncodingName(Decoding.Detected.Encoding));
    if (Loss.Unshowable > 0 && Read.LostCharacters)
        Read.LostCharacters(Path, Loss.Unshowable, Loss.FontPackages);
    return !Cancelled;
}

// Opens the file Path for reading; null when it is gone (told to Vanished),
// an exception for any other reason it cannot be read.
std::unique_ptr<TFileReader> OpenOrVanished(const std::string& Path, const TReadOptions& Read)
{
    try {
        return OpenTextFile(Path, TextPieceSize);
    } catch (const EFOpenError&) {
        struct stat St {};
        if (Path == kStandardStream || ::stat(Path.c_str(), &St) == 0 || errno != ENOENT)
            throw;
        if (Read.Vanished)
            Read.Vanished(Path, Tr("the file is gone since the folder was read, skipped"));
        return nullptr;
    }
}

// Converts every file in order; false when cancelled. Progress is shown and
// cancel tested before each file. Placed receives the files converted.
bool ConvertEveryFile(TConversionState& State, const TStringList& Files, const TReadOptions& Read,
                      TStringList& Placed)
{
    const size_t FileCount = Files.size();
    TFileText Text;
    TFileOutline Outline;
    Outline.NestOutline = Read.NestOutline;
    for (size_t I = 0; I < FileCount; ++I) {
        if (CancelRequested)
            return false;
        if (FileCount > 1)
            UpdateProgress(0, 100, MulDiv(static_cast<int64_t>(I), 100, FileCount - 1));
        ProgressFile(InputDisplayName(Files[I]), I + 1, FileCount);
        const std::unique_ptr<TFileReader> Reader = OpenOrVanished(Files[I], Read);
        if (!Reader)
            continue;
        Placed.push_back(Files[I]);
        const bool Done = TellingOutOfMemory(InputDisplayName(Files[I]), [&] {
            BeginFile(State, Outline, Files[I]);
            if (!PlaceFileText(State, Files[I], *Reader, Read, Text, FileCount == 1))
                return false;
            // Fields that wait for the file's page count are drawn now.
            EndFileFields(State);
            if (State.Settings.MakeOutline)
                AddPageItems(State, Outline);
            State.PagesInFile = 0;
            return true;
        });
        if (!Done)
            return false;
    }
    return true;
}

} // namespace

int ConversionJobs = 0;

int ProcessorCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

bool ConvertFiles(const TStringList& Files, std::string OutputName, const std::string& SettingsFile,
                  const TReadOptions& Read)
{
    return ConvertFiles(Files, std::move(OutputName), ProfileFile::Snapshot(SettingsFile), Read);
}

bool ConvertFiles(const TStringList& Files, std::string OutputName, const ProfileFile& Settings,
                  const TReadOptions& Read)
{
    if (Files.empty())
        return false;
    if (OutputName.empty())
        OutputName = ChangeFileExt(Files.front(), ".pdf");
    const bool Stream = OutputName == kStandardStream || TOutputFile::IsStreamName(OutputName);
    if (!Stream)
        CheckOutput(OutputName);
    // Opened before any work, so that a name that cannot be written fails
    // at once; nothing of it is visible until the document is complete.
    const std::string OutputShown =
        OutputName == kStandardStream ? kStandardOutputName : OutputName;
    const std::unique_ptr<TOutputFile> Output = TellingOutOfMemory(OutputShown, [&] {
        if (OutputName == kStandardStream)
            return TOutputFile::OnDescriptor(STDOUT_FILENO, kStandardOutputName);
        if (Stream)
            return TOutputFile::OnStreamName(OutputName);
        return std::make_unique<TOutputFile>(OutputName, Read.ReplaceOutput);
    });
    // A stream's temporary data goes where temporary data belongs, not into
    // the current folder.
    const std::string TempFolder =
        Output->IsDescriptor() ? ScratchFolder() : FolderOf(Output->Target());

    // Cleared before the view is shown, which may request one; a signal that
    // came before is not forgotten.
    CancelRequested = SignalReceived();
    TProgressSession Progress;
    TConversionState State;
    TellingOutOfMemory(OutputShown, [&] {
        CreateDocument(State, Settings, TempFolder);
        SetUpImposition(State, Read);
    });
    State.FormFeed = Read.FormFeed;
    State.Roots = Read.Roots;
    // A cancel is seen until the output is in place: reading, wrapping,
    // compressing and saving all stop at their check points with EAbort.
    bool Converted = false;
    try {
        std::vector<TPDFPage*> ContentsPages;
        if (State.Settings.MakeContents)
            TellingOutOfMemory(OutputShown,
                               [&] { ContentsPages = ReserveContentsPages(State, Files); });
        TStringList Placed;
        Converted = ConvertEveryFile(State, Files, Read, Placed);
        if (Converted && State.Settings.MakeContents)
            TellingOutOfMemory(OutputShown, [&] { WriteContents(State, ContentsPages, Placed); });
        if (Converted) {
            TellingOutOfMemory(OutputShown, [&] { EndDocumentFields(State); });
            Progress.SetCaption(Tr(kCaptionJoining));
            TellingOutOfMemory(OutputShown, [&] { State.Document->SaveToFile(*Output); });
        }
    } catch (const EAbort&) {
        Converted = false;
        if (Output->PartlyWritten() && Read.Incomplete)
            Read.Incomplete(OutputShown);
    }
    State.Document->Close();
    if (Converted && !Output->CloseError().empty() && Read.Warning)
        Read.Warning(Output->CloseError());
    return Converted;
}
