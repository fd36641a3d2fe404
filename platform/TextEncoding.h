// Text files as Linux keeps them: deciding each file's encoding, and turning
// decoded text into the bytes the chosen font draws (CP932 or Windows-1252).
// Files read as CP932 are taken as the bytes they are, without any copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The encoding the user asks for: decided per file, or one for every file.
enum TTextEncoding : uint8_t {
    teAuto, teUtf8, teUtf16, teCp932, teEucJp, teIso2022Jp, teWindows1252
};

// The encoding a file's bytes are read in.
enum TSourceEncoding : uint8_t {
    seCp932, seUtf8, seUtf16LE, seUtf16BE, seEucJp, seIso2022Jp, seWindows1252
};

// The single- or double-byte encoding a font draws.
enum TFontCharset : uint8_t { fcCp932, fcWindows1252 };

// "auto", "utf-8", "utf-16", "cp932", "euc-jp", "iso-2022-jp",
// "windows-1252" (any case; also "utf8", "utf16", "shift_jis", "sjis",
// "windows-31j", "eucjp", "jis", "cp1252", "latin1", "iso-8859-1"). False for
// any other name.
bool ParseTextEncoding(std::string_view Name, TTextEncoding& Encoding);

// The name of an encoding as ParseTextEncoding takes it.
const char* TextEncodingName(TTextEncoding Encoding);
// The name of a source encoding for messages ("Shift-JIS", "EUC-JP" ...).
const char* SourceEncodingName(TSourceEncoding Encoding);

struct TDetectedEncoding {
    TSourceEncoding Encoding = seCp932;
    size_t MarkLength = 0; // bytes of the byte-order mark, dropped from the text
};

// Validates UTF-8 piece by piece; a character may be split between pieces.
// The text ends at a zero byte: nothing after it is looked at.
class TUtf8Validator {
public:
    // Feeds the next piece; false once the bytes so far are not UTF-8.
    bool Feed(std::string_view Piece);
    // True when all bytes fed form whole, valid UTF-8 characters and at least
    // one of them is not ASCII.
    bool IsUtf8Text() const { return Valid_ && Pending_ == 0 && NonAscii_; }
    // False once the bytes fed are not UTF-8.
    bool Valid() const { return Valid_; }
    // True when the bytes fed are valid UTF-8 with a byte >= 0x80, maybe
    // ending inside a character that the next piece would complete.
    bool IsUtf8Start() const { return Valid_ && NonAscii_; }
    // True once a zero byte has ended the text.
    bool Ended() const { return Ended_; }

private:
    bool Valid_ = true;
    bool NonAscii_ = false;
    bool Ended_ = false;
    int Pending_ = 0;         // continuation bytes still expected
    unsigned char Low_ = 0x80; // range of the next continuation byte
    unsigned char High_ = 0xBF;
};

// The byte-order mark at the start of Bytes, if any (UTF-8, UTF-16 LE or BE).
TDetectedEncoding DetectByteOrderMark(std::string_view Bytes);

// Decides the encoding of a text that arrives in pieces, in bounded memory:
//  1. a byte-order mark decides (UTF-8, UTF-16 LE or BE);
//  2. valid UTF-8 up to the first zero byte, with a byte >= 0x80, is UTF-8;
//  3. otherwise uchardet reads a sample of the text (from the first piece
//     that is not UTF-8 or holds an ESC byte, at most SampleLimit bytes):
//     EUC-JP and ISO-2022-JP are taken as it says; its Western verdicts
//     (Windows-1252, ISO-8859-1, ISO-8859-15) give Windows-1252 unless the
//     sample reads as Japanese in CP932 (every byte a CP932 character, no
//     user-defined ones, mostly kana and common kanji), which keeps it CP932
//     (uchardet takes short Japanese texts for Western ones);
//  4. anything else (pure ASCII, Shift-JIS, unknown) is CP932, the bytes as
//     they are.
// A valid Shift-JIS text that uchardet reads as Japanese thus stays CP932.
class TEncodingDetector {
public:
    static constexpr size_t kSampleLimit = 256 * 1024;
    explicit TEncodingDetector(size_t SampleLimit = kSampleLimit);
    ~TEncodingDetector();
    TEncodingDetector(const TEncodingDetector&) = delete;
    TEncodingDetector& operator=(const TEncodingDetector&) = delete;

    // Feeds the next piece of the text.
    void Feed(std::string_view Piece);
    // False once further pieces cannot change the verdict (a mark, a zero
    // byte, or a text that is not UTF-8 and whose sample is complete).
    bool NeedsMore() const;
    // The verdict on the pieces fed. Complete: they are the whole text (a
    // UTF-8 character cut at the end of a first block is not held against
    // the text when false).
    TDetectedEncoding Result(bool Complete = true);

private:
    void Sample(std::string_view Text);
    void CountLeadBytes(std::string_view Text);
    void HandToChardet(std::string_view Text);
    struct TState;
    std::unique_ptr<TState> State_;
};

// Decides how a file's bytes are read. Auto: as TEncodingDetector on Bytes
// (Complete: Bytes is the whole text, not only its first block). An explicit
// encoding is taken as it is; UTF-8 and UTF-16 drop their own mark, UTF-16
// without a mark is little-endian. CP932 takes the bytes as they are.
TDetectedEncoding DetectEncoding(std::string_view Bytes, TTextEncoding Choice,
                                 bool Complete = true);

// A character outside the font's code page travels inside the font's bytes
// as the escape byte of the code page followed by the character's UTF-8
// bytes (all >= 0x80, so no line end, tab, form feed or zero byte is ever
// part of one). The escape is a byte that the code page's text never holds:
// 0xFF in CP932 (neither a single character nor a trail byte there) and 0x81
// in Windows-1252 (undefined there; such text is made by TTextDecoder, which
// never writes it otherwise).
constexpr unsigned char FallbackEscape(TFontCharset Charset)
{
    return Charset == fcCp932 ? 0xFF : 0x81;
}

// Bytes of the escaped character whose UTF-8 starts with First, escape
// included (2 to 5), or 1 when First cannot start one.
constexpr size_t FallbackSequenceLength(unsigned char First)
{
    return First >= 0xF0 && First <= 0xF4 ? 5 : First >= 0xE0 ? 4 : First >= 0xC2 && First < 0xE0 ? 3 : 1;
}

// Tells whether a character outside the code page can be drawn (some font
// has it).
class TFallbackCheck {
public:
    virtual bool CanDraw(char32_t Character) = 0;

protected:
    ~TFallbackCheck() = default;
};

// How many bytes at the start of a file LooksBinary looks at.
inline constexpr size_t kBinaryProbeSize = 8192;

// Whether Start, the first bytes of a file, are binary rather than text,
// read in the encoding that Choice decides for them (so UTF-16 is text): a
// zero character, or more than one character in twenty a control character
// other than tab, line feed, carriage return, form feed, backspace and escape
// (which plain text, manual pages and terminal logs hold).
bool LooksBinary(std::string_view Start, TTextEncoding Choice);

// Turns text of a source encoding into the bytes of a font's encoding, piece
// by piece: a character split between two pieces is carried over. An invalid
// sequence of the source becomes one "?" and is counted. Without Fallback, a
// character the font's encoding lacks becomes one "?" too (and one that the
// code page only resembles takes that code). With Fallback, a character the
// code page cannot give back exactly is escaped (see FallbackEscape) when
// Fallback can draw it, and becomes a counted "?" only otherwise.
class TTextDecoder {
public:
    TTextDecoder(TSourceEncoding Source, TFontCharset Target, TFallbackCheck* Fallback = nullptr);
    ~TTextDecoder();
    TTextDecoder(const TTextDecoder&) = delete;
    TTextDecoder& operator=(const TTextDecoder&) = delete;

    // Converts Piece and appends the result to Out. Last: no piece follows
    // (an incomplete character at the end becomes "?").
    void Convert(std::string_view Piece, bool Last, std::string& Out);
    // Characters of the text that the font cannot show, each now a "?".
    int64_t LostCharacters() const;
    // Byte sequences that are no character of the source encoding (or a
    // character cut by the end), each now a "?".
    int64_t InvalidSequences() const;

private:
    // The Windows-1252 target with fallback: every byte value is some
    // character's in ICU's table, so the escape is written by hand.
    void ConvertToWindows1252(std::string_view Piece, bool Last, std::string& Out);

    struct TState;
    std::unique_ptr<TState> State_;
};

// UTF-8 text as the font's bytes, with fallback as TTextDecoder has it.
std::string FontTextFromNative(std::string_view Utf8, TFontCharset Charset,
                               TFallbackCheck* Fallback);

// ANSI text (see kAnsiEscape) as the font's bytes: for CP932 the same bytes,
// for Windows-1252 converted as FontTextFromNative does. An escaped character
// stays escaped where Fallback can draw it and becomes "?" otherwise.
std::string FontTextFromAnsi(std::string_view Ansi, TFontCharset Charset,
                             TFallbackCheck* Fallback);

// The character of a code of the font's encoding (a byte, or a CP932 lead
// and trail byte as Lead << 8 | Trail); 0 for a code that has none.
char32_t FontCharacter(TFontCharset Charset, uint16_t Code);

// Appends the character C in the escaped form to Out.
void AppendFallbackCharacter(std::string& Out, TFontCharset Charset, char32_t C);
