// The encodings a text file is read in and a font draws, and their names.
#pragma once

#include <cstddef>
#include <cstdint>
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

// How a file's bytes are read: what detection decides and decoding takes.
struct TDetectedEncoding {
    TSourceEncoding Encoding = seCp932;
    size_t MarkLength = 0; // bytes of the byte-order mark, dropped from the text
};
