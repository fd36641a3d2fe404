// The working values of one conversion and the steps that use them: reading
// a text file into lines, numbering, wrapping, page decoration.
#pragma once

#include "convert/FallbackFonts.h"
#include "convert/PageSetup.h"
#include "convert/StyledText.h"

#include "platform/FileSystem.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A file whose pages wait for fields that need the document's page count.
struct TFileRecord {
    TPageValues Values; // its names
    int FirstPage = 0;  // index in the document
    int PageCount = 0;
};

// Everything one call of ConvertFiles works with.
struct TConversionState {
    TConvertSettings Settings;
    std::unique_ptr<TPDFVellumark> Document;
    TPDFPage* Page = nullptr;
    const TPDFFontEntry* FontEntry = nullptr;
    TMeasureFont MeasureFont;
    TPaperPoints Paper; // 0 x 0: a size of the library's table
    int LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    int TextAreaWidth = 0, TextAreaHeight = 0; // of one column
    TPDFRect FrameRect;                       // of the first column
    int Columns = 1;
    int ColumnStep = 0; // from one column's left edge to the next one's
    int Column = 0;     // the column being filled, from 0
    int PageNumber = 1;
    int PagesInFile = 0;
    int LineOnPage = 0;
    TPDFNode* FileNode = nullptr;
    int FirstPageIndex = 0;
    std::string NumberPad;  // as many spaces as the line count has digits
    int NumberDigits = 0;   // the "d" of the number format "%0.<d>d: %s"
    std::string HeaderText; // in the font's bytes, fallback characters escaped
    std::string HeaderAnsi; // the same text in ANSI, for the templates
    bool FormFeed = false;  // a form feed ends the page
    bool FeedPending = false; // ... and the next line begins a new one
    std::string SettingsFile; // named in messages about its values
    // Draws what the font's code page lacks; made with the document's font.
    std::unique_ptr<TFallbackFonts> Fallback;
    TPageValues FileValues;  // the current file's names for the templates
    uint8_t Deferred = dcNone; // the counts the templates wait for
    std::vector<TFileRecord> Files; // whose fields wait for the document's end
    std::string WrapMark;       // in the font's bytes; empty: no mark
    int WrapMarkWidth = 0;
    std::string HeldSegment;    // with a mark: the last segment, until it is known
    bool HasHeldSegment = false; // whether the line goes on after it
    // Styled text (terminal output, highlighting): the file's styler, and
    // while a styled line is placed, the styles of its segments.
    std::unique_ptr<TLineStyler> Styler;
    TSegmentStyles* Segments = nullptr;
    std::array<const TPDFFontEntry*, 20> StyleFonts{}; // by font code, once registered
    const TPDFPage* StylePage = nullptr; // the page the mask below is of
    int StylePageCount = 0;             // the document's page count then
    uint32_t StylePageFonts = 0;        // font codes named on that page
    std::vector<TPDFTextRun> StyledRuns;               // of the segment being drawn
    TStringList Roots;        // see TReadOptions
    bool NestOutline = false; // see TReadOptions
    // The folder items above the last file's item, top first: each with
    // the folder's path, which tells two folders of the same name apart.
    struct TFolderItem {
        std::string Path;
        TPDFNode* Node;
    };
    std::vector<TFolderItem> FolderItems;
    // Each file's first page and the number printed on it, in file order.
    struct TFileStart {
        TPDFPage* Page;
        int PageNumber;
    };
    std::vector<TFileStart> FileStarts;
    std::vector<TPDFPage*> ContentsPages; // reserved before the first file
};

// How a root folder is named in the outline and on the contents page: its
// name, or for "." and ".." the name of the folder they stand for.
std::string FolderCaption(const std::string& Root);

// Adds a page of the configured paper with the document's font; the first
// page of the document registers the font and the fallback fonts, reads the
// templates' needs and sets up the text area.
TPDFPage* AddFreshPage(TConversionState& State);

// The contents page: its pages, decorated and with an outline item, are
// reserved before the first file (one line for each of Files), and the
// lines, each a link to its file's first page, written after the last.
void ReserveContentsPages(TConversionState& State, const TStringList& Files);
void WriteContents(TConversionState& State, const TStringList& Files);

// The bytes before the first zero byte (all of them when there is none).
std::string_view TextBeforeZeroByte(std::string_view Raw);

// Writes Line into Out with every tab replaced by TabWidth spaces. Tabs
// never make or remove line ends, so lines may be split first and expanded
// one by one, which gives the same lines as expanding the whole text.
void ExpandTabs(std::string_view Line, int TabWidth, std::string& Out);

// Splits Text into lines at CR, LF and CR LF (LF CR is two ends). A line end
// at the very end adds no empty line; an empty text has no lines. The views
// point into Text.
void SplitLines(std::string_view Text, std::vector<std::string_view>& Lines);

// Cuts text that arrives in pieces into the lines SplitLines gives. A line
// comes whole, as a view into the piece or into a carry buffer; a line longer
// than MaxCarry comes in several parts, so that no line is held whole. Ends
// marks the last part of a line.
class TLineSplitter {
public:
    using TOnLine = std::function<void(std::string_view Part, bool Ends)>;
    explicit TLineSplitter(size_t MaxCarry = 1 << 20) : MaxCarry_(MaxCarry) {}
    void Feed(std::string_view Piece, const TOnLine& OnLine);
    // The end of the text: ends a line that has no line end.
    void Finish(const TOnLine& OnLine);

private:
    size_t MaxCarry_;
    std::string Carry_; // the start of a line whose end has not come yet
    bool InLine_ = false;  // part of the current line has been taken
    bool AfterCR_ = false; // the last piece ended in CR: a leading LF belongs to it
};

// Bytes a file is read in at a time; also the longest part of a line that is
// handed on whole. Small values serve tests.
inline size_t TextPieceSize = 1 << 20;

// The encoding the font of a font code draws: CP932 for the Japanese faces,
// Windows-1252 for the standard Type 1 fonts.
TFontCharset FontCharset(TPDFFontType FontType);

// How a file's bytes become the bytes of the font.
struct TTextDecoding {
    TDetectedEncoding Detected; // CP932: the bytes as they are
    TFontCharset Charset = fcCp932;
    // Escapes what the charset lacks when it can draw it (decoded text only).
    TFallbackCheck* Fallback = nullptr;
};

// Decides how the file is read (see DetectEncoding) and, when LineCount is
// given, counts the lines of its text as CountLines does. Auto detection
// reads the file once, piece by piece, and counts in the same reading; the
// reader is at its start again afterwards. Decoded text gets Fallback.
TTextDecoding DetectFileEncoding(TFileReader& Reader, TTextEncoding Choice, TFontCharset Charset,
                                 int64_t* LineCount = nullptr, TFallbackCheck* Fallback = nullptr);

// What a file's decoding printed as "?": characters the font cannot show,
// and byte sequences that are no character of the file's encoding.
struct TTextLoss {
    int64_t Unshowable = 0;
    int64_t Invalid = 0;
};

// Opens an input path for reading in pieces (kStandardStream: standard input).
std::unique_ptr<TFileReader> OpenTextFile(const std::string& Path, size_t PieceSize);

// Feeds the pieces of the file's text, in the font's bytes and up to its
// first zero character, to OnPiece until it returns false. A CP932 file's
// pieces are the bytes as read; others are decoded piece by piece. Loss, if
// given, receives what was printed as "?".
void ReadTextPieces(TFileReader& Reader, const TTextDecoding& Decoding,
                    const std::function<bool(std::string_view)>& OnPiece, TTextLoss* Loss = nullptr);

// Counts the lines SplitLines would give of text that arrives in pieces,
// without cutting it into lines.
class TLineCounter {
public:
    void Feed(std::string_view Piece);
    int64_t Count() const;

private:
    int64_t LineEnds_ = 0;
    char Last_ = '\n'; // the last byte fed; a line end when nothing was fed
};

// Number of lines of the file's text.
int64_t CountLines(TFileReader& Reader, const TTextDecoding& Decoding);

// Number of decimal digits of Count (1 for 0).
int DecimalDigits(int64_t Count);

// Writes into Out the number padded with zeros to Digits digits, ": " and
// Line, as the format "%0.<Digits>d: %s" does.
void FormatNumberedLine(int64_t Number, int Digits, std::string_view Line, std::string& Out);

// Cuts a line that may arrive in parts into segments; each full segment goes
// to its receiver as soon as it is known.
class TLineBreaker {
public:
    using TOnSegment = std::function<void(std::string_view Segment)>;
    virtual ~TLineBreaker() = default;
    virtual void Feed(std::string_view Bytes) = 0;
    // The end of the line: the last segment.
    virtual void Finish() = 0;
};

// Cuts a line that may arrive in parts into segments no wider than MaxWidth
// less the width of "AA", as WrapLine does; each full segment goes to
// OnSegment as soon as it is known.
class TLineWrapper : public TLineBreaker {
public:
    using TOnSegment = std::function<void(std::string_view Segment)>;
    TLineWrapper(const TMeasureFont& Font, int MaxWidth, std::string_view Prefix,
                 TOnSegment OnSegment);
    ~TLineWrapper() override;
    TLineWrapper(const TLineWrapper&) = delete;
    TLineWrapper& operator=(const TLineWrapper&) = delete;

    void Feed(std::string_view Bytes) override;
    // The end of the line: the last segment, a lone lead byte alone.
    void Finish() override;

private:
    void Add(std::string_view Character);
    // Bytes of the character that starts Bytes (at least the bytes there
    // when they cannot tell yet): a lead byte and its trail byte, an escaped
    // fallback character, or one byte.
    size_t CharacterLength(std::string_view Bytes) const;
    // Adds the one-byte characters from Bytes[I] on, up to a lead byte, an
    // escape or the end of a segment; returns where it stopped.
    size_t AddSingleBytes(std::string_view Bytes, size_t I);
    // Hands on the segment and starts the next one with the prefix.
    void EndSegment();

    struct TMeter;
    std::unique_ptr<TMeter> Meter_;
    int Limit_;
    int64_t FullUnits_ = -1; // the units that reach Limit_ (-1: measure whole)
    std::string Prefix_;
    int64_t PrefixUnits_;
    TOnSegment OnSegment_;
    std::string Segment_;
    int64_t SegmentUnits_ = 0;
    bool HasCharacter_ = false;
    int Escape_ = -1;   // the escape byte of fallback characters, if any
    std::string Held_;  // the start of a character that the last part cut
};

// Widths of texts summed character by character, exactly as TextWidth
// measures the whole text (for a font with a negative height).
class TWidthMeter {
public:
    explicit TWidthMeter(const TMeasureFont& Font);
    // The width units (1/1000 of the height) of one character.
    int64_t Units(std::string_view Character);
    // The width in points of a text whose characters' units sum to Units.
    int Width(int64_t Units) const;

private:
    TMeasureFont Font_;
    TMeasureFont UnitFont_;
    std::array<int, 256> ByteUnits_;
};

// Hands on the characters of text that arrives in parts, a two-byte
// character whole even when a part ends between its bytes.
class TCharacterFeeder {
public:
    explicit TCharacterFeeder(std::function<void(std::string_view)> OnCharacter);
    void Feed(std::string_view Bytes);
    // A lead byte left at the end goes on alone.
    void Finish();

private:
    std::function<void(std::string_view)> OnCharacter_;
    bool HeldLead_ = false;
    char Lead_ = 0;
};

// Cuts a line into segments no wider than MaxWidth at the last break
// opportunity before the margin, as ICU's line breaker finds them (Japanese
// rules included: no 。 or 」 starts a segment). Blanks may hang past the
// margin and are not drawn; a word wider than the whole width is cut at the
// character. Segments after the first start with Prefix, and the first
// Prefix.size() bytes (the line number) are never a segment of their own.
class TWordWrapper : public TLineBreaker {
public:
    TWordWrapper(const TMeasureFont& Font, int MaxWidth, std::string_view Prefix,
                 TFontCharset Charset, TOnSegment OnSegment);
    void Feed(std::string_view Bytes) override;
    void Finish() override;

private:
    void Add(std::string_view Character);
    void Break();

    struct TCharacter {
        size_t End;    // byte offset after it in Buffer_
        int64_t Units; // units of Buffer_ up to its end
    };
    TWidthMeter Meter_;
    int MaxWidth_;
    std::string Prefix_;
    int64_t PrefixUnits_ = 0;
    TFontCharset Charset_;
    TOnSegment OnSegment_;
    TCharacterFeeder Feeder_;
    std::string Buffer_; // the segment under way: at most one segment and a character
    std::vector<TCharacter> Characters_;
    bool SkipBlanks_ = false; // after a break, until the next character
};

// Keeps what fits of a line with Marker after it, and drops the rest.
class TCutWrapper : public TLineBreaker {
public:
    TCutWrapper(const TMeasureFont& Font, int MaxWidth, std::string Marker, TOnSegment OnSegment);
    void Feed(std::string_view Bytes) override;
    void Finish() override;

private:
    void Add(std::string_view Character);

    TWidthMeter Meter_;
    std::string Marker_;
    int Limit_ = 0;
    TOnSegment OnSegment_;
    TCharacterFeeder Feeder_;
    std::string Segment_;
    int64_t Units_ = 0;
    bool Cut_ = false;
};

// Cuts Line into segments no wider than MaxWidth less the width of "AA";
// appends them to Segments and returns its count. Segments after the first
// start with Prefix. A two-byte character is never split.
int WrapLine(std::string_view Line, TStringList& Segments, const TMeasureFont& Font,
             int MaxWidth, std::string_view Prefix);

// Draws frame, rule, header, page number and date on Page.
void DecoratePage(TConversionState& State, TPDFPage& Page);
// Notes which page counts the header and footer templates need.
void SetUpPageFields(TConversionState& State);
// Draws the fields that need the file's page count on the file's pages, or
// keeps the file for EndDocumentFields when they need the document's.
void EndFileFields(TConversionState& State);
// Draws the fields that need the document's page count on every page.
void EndDocumentFields(TConversionState& State);
// Adds and decorates the page that follows OldPage in the same file.
TPDFPage* NextPage(TConversionState& State, TPDFPage& OldPage);

// The document's local date and time (see DocumentTime) as "yyyy/mm/dd hh:nn".
std::string FormatDateTime();

// Rounds Value * Numerator / Denominator to the nearest integer (halves away
// from zero); -1 when Denominator is 0.
int MulDiv(int64_t Value, int64_t Numerator, int64_t Denominator);
