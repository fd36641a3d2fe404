// Reading a text file into lines: the encoding, pieces, line ends, tabs,
// zero bytes and line numbers.
#pragma once

#include "convert/FallbackFonts.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    explicit TLineSplitter(size_t MaxCarry = 1 << 20) : MaxCarry_(MaxCarry) { }
    void Feed(std::string_view Piece, const TOnLine& OnLine);
    // The end of the text: ends a line that has no line end.
    void Finish(const TOnLine& OnLine);

private:
    size_t MaxCarry_;
    std::string Carry_;    // the start of a line whose end has not come yet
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
    // CP932 only as the detector's last resort, for a text that is no CP932
    // (a short Western one uchardet has no verdict on): in a Western face its
    // bytes are taken as they are, as before.
    bool KeepBytes = false;
};

// Whether the file's bytes are decoded into the font's: every encoding but
// CP932 read for a Japanese face, whose bytes are the font's as they are. A
// Japanese file (CP932, EUC-JP, ISO-2022-JP) in a Western face is its
// characters, drawn through the fallback fonts, never its raw bytes (unless
// KeepBytes).
bool IsDecoded(const TTextDecoding& Decoding);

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
    std::string FontPackages; // with fonts for the characters lost
};

// Opens an input path for reading in pieces (kStandardStream: standard input).
std::unique_ptr<TFileReader> OpenTextFile(const std::string& Path, size_t PieceSize);

// Feeds the pieces of the file's text, in the font's bytes and up to its
// first zero character, to OnPiece until it returns false. A CP932 file's
// pieces are the bytes as read; others are decoded piece by piece. Loss, if
// given, receives what was printed as "?".
void ReadTextPieces(TFileReader& Reader, const TTextDecoding& Decoding,
                    const std::function<bool(std::string_view)>& OnPiece,
                    TTextLoss* Loss = nullptr);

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
