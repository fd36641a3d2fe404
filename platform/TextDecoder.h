// The decoder into the bytes a font draws, the escape of characters it lacks, the UTF-8 check.
#pragma once

#include "platform/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
// Fallback can draw it, and becomes a counted "?" only otherwise. Files read
// as CP932 are taken as the bytes they are, without any copy.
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
    // The Debian packages whose fonts have those characters (with a fallback:
    // no installed font has them), one after the other with ", ".
    std::string LostFontPackages() const;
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
