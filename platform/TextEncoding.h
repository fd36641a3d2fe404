// Text files as Linux keeps them: deciding each file's encoding, and turning
// decoded text into the bytes the chosen font draws (CP932 or Windows-1252).
// Files that are neither UTF-8 nor UTF-16 are taken as CP932 bytes as they
// are, without any copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The encoding the user asks for: decided per file, or one for every file.
enum TTextEncoding : uint8_t { teAuto, teUtf8, teUtf16, teCp932 };

// The encoding a file's bytes are read in.
enum TSourceEncoding : uint8_t { seCp932, seUtf8, seUtf16LE, seUtf16BE };

// The single- or double-byte encoding a font draws.
enum TFontCharset : uint8_t { fcCp932, fcWindows1252 };

// "auto", "utf-8", "utf-16", "cp932" (any case; also "utf8", "utf16",
// "shift_jis", "sjis", "windows-31j"). False for any other name.
bool ParseTextEncoding(std::string_view Name, TTextEncoding& Encoding);

// The name of an encoding as ParseTextEncoding takes it.
const char* TextEncodingName(TTextEncoding Encoding);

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

// Decides how a file's bytes are read. Auto: a byte-order mark decides;
// otherwise valid UTF-8 (up to the first zero byte) with a byte >= 0x80 is
// UTF-8, anything else CP932. An explicit UTF-8 or UTF-16 drops its own mark;
// UTF-16 without a mark is little-endian. CP932 takes the bytes as they are.
TDetectedEncoding DetectEncoding(std::string_view Bytes, TTextEncoding Choice);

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
    // Characters that became "?" so far.
    int64_t LostCharacters() const;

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

// Appends the character C in the escaped form to Out.
void AppendFallbackCharacter(std::string& Out, TFontCharset Charset, char32_t C);
