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

// Turns text of a source encoding into the bytes of a font's encoding, piece
// by piece: a character split between two pieces is carried over. A character
// the font's encoding lacks, or an invalid sequence of the source, becomes
// one "?" and is counted.
class TTextDecoder {
public:
    TTextDecoder(TSourceEncoding Source, TFontCharset Target);
    ~TTextDecoder();
    TTextDecoder(const TTextDecoder&) = delete;
    TTextDecoder& operator=(const TTextDecoder&) = delete;

    // Converts Piece and appends the result to Out. Last: no piece follows
    // (an incomplete character at the end becomes "?").
    void Convert(std::string_view Piece, bool Last, std::string& Out);
    // Characters that became "?" so far.
    int64_t LostCharacters() const;

private:
    struct TState;
    std::unique_ptr<TState> State_;
};
