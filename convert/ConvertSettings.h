// The settings of one conversion as a record, and reading it (and the batch
// run's flags) from the settings file.
#pragma once

#include "convert/PageTemplate.h"
#include "pdf/PDFVellumark.h"

#include <cstdint>
#include <string>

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
    double FontSize = 9; // points: 3 to 144 in steps of 0.5
    // "FontFamily": a font family fontconfig knows, which wins over the face
    // of FontType (see FamilyFont.h); empty: the face.
    std::string FontFamily;
    // "CharsPerLine", "LinesPerPage": the font size is chosen to fit that
    // many characters on a line, lines in a column (0: FontSize as set).
    int CharsPerLine = 0;
    int LinesPerPage = 0;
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
    // Every font embedded as a subset (the document's own face included);
    // on unless the settings file turns it off.
    bool EmbedFonts = true;
    // A contents page before the first file lists every file with the
    // number of its first page, each line a link to it.
    bool MakeContents = false;

    // Page setup, section "PageSetup". Without these keys the layout is the
    // one above. Lengths are points, read from millimetres (or "in", "pt");
    // kLengthUnset when absent, NaN when the value cannot be read.
    std::string CustomPaper; // "CustomPaper", e.g. "100x150mm" or "8.5x11in"
    double MarginTop = kLengthUnset, MarginBottom = kLengthUnset;
    double MarginInside = kLengthUnset, MarginOutside = kLengthUnset;
    int Columns = 1;                 // "Columns", 1 to 4 text columns per page
    double ColumnGap = kLengthUnset; // "ColumnGap", between the columns (18 points)
    TPageTemplates PageFields;       // "HeaderLeft" ... "FooterRight" (ANSI)
    int Wrap = wmCharacter;          // "Wrap": a TWrapMode, checked when converting
    bool WrapMark = false;           // "WrapMark": a mark at the end of a line that goes on

    // Printing, in section "PageSetup".
    int NUp = 1;               // "NUp": logical pages per sheet, 1, 2, 4 or 8
    int NUpOrder = 0;          // "NUpOrder": 0 across the rows, 1 down the columns
    bool NUpBorder = false;    // "NUpBorder": a thin border round each page on a sheet
    bool Booklet = false;      // "Booklet": 2-up sheets that fold into a booklet
    std::string Watermark;     // "Watermark" (ANSI): drawn behind the text; empty: none
    std::string WatermarkColour; // "WatermarkColour": #RRGGBB or a name; empty: light grey
    int Duplex = dxDefault;    // "Duplex": a TPDFDuplex for the viewer preferences
    int Copies = 1;            // "Copies": copies the printer makes

    // Section "Highlight": syntax highlighting of source files.
    std::string Highlight;  // "Language": empty or "off", "auto", or a language name
    int HighlightStyle = 0; // "Style": a THighlightStyle
};

// Font sizes: 3 to 144 points in steps of half a point.
inline constexpr double kMinFontSize = 3, kMaxFontSize = 144;
// Reads a size ("10", "10.5", "10.50"); false when Text is no number or the
// size is outside the range or not on a half point.
bool ParseFontSize(std::string_view Text, double& Points);
// "10" or "10.5".
std::string FormatFontSize(double Points);
// The index of a size in the list of the settings window of old (0 for 3
// points ... 27 for 72), or -1 when the list does not have it.
int FontSizeIndex(double Points);

// The font code of a face index (0 Gothic, 1 Mincho, 2 Courier, 3 Helvetica,
// 4 Times) and the two style flags.
TPDFFontType FontTypeOf(int FaceIndex, bool Bold, bool Italic);

// A watermark colour: "#RRGGBB", "RRGGBB" or grey, red, blue, green (any
// case) as 0xRRGGBB; false when Text is none of them.
bool ParseWatermarkColour(std::string_view Text, uint32_t& Colour);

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
