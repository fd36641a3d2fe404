// Deciding how a file's bytes are read (byte-order mark, UTF-8, uchardet) and whether it is binary.
#pragma once

#include "platform/TextEncoding.h"

#include <cstddef>
#include <memory>
#include <string_view>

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

// How many bytes at the start of a file LooksBinary looks at.
inline constexpr size_t kBinaryProbeSize = 8192;

// Whether Start, the first bytes of a file, are binary rather than text,
// read in the encoding that Choice decides for them (so UTF-16 is text): a
// zero character, or more than one character in twenty a control character
// other than tab, line feed, carriage return, form feed, backspace and escape
// (which plain text, manual pages and terminal logs hold).
bool LooksBinary(std::string_view Start, TTextEncoding Choice);
