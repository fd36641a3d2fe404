// The text-to-PDF conversion: settings record and reader, wrapping, page
// decoration, the conversion driver, folder collection, progress and cancel.
#pragma once

#include "convert/PageTemplate.h"
#include "pdf/PDFVellumark.h"
#include "platform/Cancel.h"
#include "platform/Messages.h"

#include "platform/TextEncoding.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using TStringList = std::vector<std::string>;

class ProfileFile;

// Paper indices after the library's standard sizes (TPDFPageManager::AddPage).
inline constexpr uint8_t kPaperCustom = 10; // TConvertSettings::CustomPaper
inline constexpr uint8_t kPaperSystem = 11; // the system's default (libpaper)

// How a line wider than its column is handled.
enum TWrapMode : uint8_t {
    wmCharacter, // cut at the character that reaches the margin
    wmWord,      // cut at the last break opportunity (ICU's line breaker)
    wmCut,       // cut off, with a marker
};

// A margin or length not given in the settings file.
inline constexpr double kLengthUnset = -1;

// Every option of one conversion, as read from the settings file.
struct TConvertSettings {
    bool FontBold = false;
    bool FontItalic = false;
    TPDFFontType FontType = ftGothic;
    int FontSize = 9;
    bool MakeOutline = true;
    bool Compress = true;
    bool DrawFrame = true;
    bool PrintDate = true;
    bool PrintLineNumbers = false;
    bool DrawRule = false;
    bool PrintPageNumber = true;
    bool PrintHeader = true;
    std::string HeaderText; // ANSI
    bool HeaderFromFileName = true;
    int TabWidth = 8;
    bool Landscape = false;
    uint8_t PaperSize = 1;
    TPDFPageMode PageMode = pmUseOutlines;
    TPDFOpenAction OpenAction = oaFitShow;
    TPDFPageLayout PageLayout = plOneColumn;
    bool FitWindow = false;
    bool CenterWindow = false;
    bool FullScreen = false;
    bool HideMenubar = false;
    bool HideToolbar = false;
    bool HideWindowUI = false;
    std::string Title, Subject, Author, Keywords; // ANSI
    bool BindingRight = false;
    // Every font embedded as a subset (the document's own face included).
    bool EmbedFonts = false;
    // A contents page before the first file lists every file with the
    // number of its first page, each line a link to it.
    bool MakeContents = false;

    // Page setup, section "PageSetup". Without these keys the layout is the
    // one above. Lengths are points, read from millimetres (or "in", "pt");
    // kLengthUnset when absent, NaN when the value cannot be read.
    std::string CustomPaper; // "CustomPaper", e.g. "100x150mm" or "8.5x11in"
    double MarginTop = kLengthUnset, MarginBottom = kLengthUnset;
    double MarginInside = kLengthUnset, MarginOutside = kLengthUnset;
    int Columns = 1;                   // "Columns", 1 to 4 text columns per page
    double ColumnGap = kLengthUnset;   // "ColumnGap", between the columns (18 points)
    TPageTemplates PageFields;         // "HeaderLeft" ... "FooterRight" (ANSI)
    int Wrap = wmCharacter;            // "Wrap": a TWrapMode, checked when converting
    bool WrapMark = false;             // "WrapMark": a mark at the end of a line that goes on

    // Section "Highlight": syntax highlighting of source files.
    std::string Highlight;  // "Language": empty or "off", "auto", or a language name
    int HighlightStyle = 0; // "Style": a THighlightStyle
};

// The font code of a face index (0 Gothic, 1 Mincho, 2 Courier, 3 Helvetica,
// 4 Times) and the two style flags.
TPDFFontType FontTypeOf(int FaceIndex, bool Bold, bool Italic);

// Reads the conversion's options from the settings file at SettingsFile
// (a native path), in one reading; a missing file, or one that cannot be
// read, gives the defaults. Never fails.
TConvertSettings ReadConvertSettings(const std::string& SettingsFile);
// The same from settings already opened (or held in memory).
TConvertSettings ReadConvertSettings(const ProfileFile& Ini);

// The four flags of a batch run, from section "TabSheet4".
void ReadBatchSettings(const std::string& SettingsFile, bool& AskSaveLocation,
                       bool& OpenAfterConversion, bool& ConfirmOverwrite, bool& ChooseOrder);
void ReadBatchSettings(const ProfileFile& Ini, bool& AskSaveLocation, bool& OpenAfterConversion,
                       bool& ConfirmOverwrite, bool& ChooseOrder);
// Whether folders dropped on the desktop program are taken with their
// subfolders (off when the file does not say).
bool ReadRecursiveSetting(const ProfileFile& Ini);

// Threads a conversion works with, its own included; 0 (the default) means
// one per processor. The PDF is the same whatever the number.
extern int ConversionJobs;
int ProcessorCount();

// What a front end shows while a conversion runs. A view is the one the
// conversions report to for as long as it lives: it registers itself when it
// is created and gives the place back to the view before it when destroyed.
// With none alive, nothing is shown.
class TProgressView {
public:
    TProgressView();
    virtual ~TProgressView();
    TProgressView(const TProgressView&) = delete;
    TProgressView& operator=(const TProgressView&) = delete;

    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
    virtual void SetCaption(const std::string& Caption) = 0; // UTF-8
    virtual void UpdateProgress(int Min, int Max, int Position) = 0;

private:
    TProgressView* Previous_;
};
// The view conversions report to now, or nullptr.
TProgressView* ProgressView();
void UpdateProgress(int Min, int Max, int Position);

// Captions of the progress window while pages are built and while the file
// is written.
inline constexpr const char* kCaptionCreating = TrNoop("PDF オブジェクトを作成中・・・");
inline constexpr const char* kCaptionJoining = TrNoop("PDF オブジェクトを連結中・・・");

// The name that stands for standard input as an input path and for standard
// output as the output name, and how a header or outline names it.
inline constexpr const char* kStandardStream = "-";
inline constexpr const char* kStandardInputName = "stdin";
inline constexpr const char* kStandardOutputName = "stdout";
// How the header, the outline and messages name an input path.
std::string InputDisplayName(const std::string& Path);

// How the input files are read; the defaults are the desktop program's.
struct TReadOptions {
    // The encoding of every file, or teAuto to decide per file.
    TTextEncoding Encoding = teAuto;
    // A form feed ends the page, the rest of its line begins the next one.
    bool FormFeed = false;
    // Terminal output: SGR escape sequences and backspace overstrikes are
    // drawn as the colour, bold, italic and underline they mean; other
    // escape sequences are dropped.
    bool Ansi = false;
    // Told of every file with characters the font cannot show (each printed
    // as "?"): its path as given and how many there were.
    std::function<void(const std::string& Path, int64_t Lost)> LostCharacters;
    // Told of every file with byte sequences that are no character of its
    // encoding (each printed as "?"): its path, how many, and the encoding.
    std::function<void(const std::string& Path, int64_t Count, const char* Encoding)>
        InvalidSequences;
    // Told of a failure after the PDF was put in place complete (closing
    // it): the conversion still counts as written.
    std::function<void(const std::string& Message)> Warning;
    // Whether an existing output may be replaced. When not, a file that
    // appears under the output name during the conversion is left alone
    // and the conversion fails.
    bool ReplaceOutput = true;
    // Told when a cancel ended the conversion after part of the PDF had
    // gone out to a stream (standard output): its reader has an incomplete
    // PDF. Name is the output as shown.
    std::function<void(const std::string& Name)> Incomplete;
    // The folders the files were collected from, each ending in "/". A file
    // below one of them has the path below it as its relative path (the
    // longest such folder counts); any other file its path as given.
    TStringList Roots;
    // The outline mirrors the folders: an item for each folder between a
    // root (itself included) and the file holds the file's item.
    bool NestOutline = false;
};

// The path of File below the longest of Roots (each ending in "/") that it
// lies in, else InputDisplayName(File). Root, if given, receives that root
// (empty for none).
std::string RelativeInputPath(const std::string& File, const TStringList& Roots,
                              std::string* Root = nullptr);

// Converts Files (native paths, in order; kStandardStream reads standard
// input) into one PDF at OutputName (native path; empty: the first file with
// ".pdf"; kStandardStream: standard output). True when written, false when
// there was nothing to convert or the user cancelled; failures throw. A
// failed or cancelled conversion leaves no temporary file behind and an
// existing output as it was.
bool ConvertFiles(const TStringList& Files, std::string OutputName,
                  const std::string& SettingsFile, const TReadOptions& Read = {});
// The same with the settings read already: one snapshot of the settings
// file (ProfileFile::Snapshot), so that a conversion sees one version of
// them. ConvertFiles above takes its snapshot first, and fails with
// EFOpenError when the settings file exists but cannot be read.
bool ConvertFiles(const TStringList& Files, std::string OutputName, const ProfileFile& Settings,
                  const TReadOptions& Read = {});

// Appends the ordinary files directly inside Folder (native path).
void CollectFolderFiles(const std::string& Folder, TStringList& List);

// The name part of a path (after the last "/").
std::string ExtractFileName(std::string_view Path);
// Path with the extension of its name replaced by Ext (appended when the
// name has none; a leading dot of a name does not start an extension).
std::string ChangeFileExt(std::string_view Path, std::string_view Ext);
// The extension of the name part, dot included, or empty.
std::string ExtractFileExt(std::string_view Path);
