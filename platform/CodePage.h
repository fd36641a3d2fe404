// Code page 932 (Microsoft Shift-JIS) at the boundary between the system's
// ANSI byte strings and Linux's UTF-8 strings.
#pragma once

#include <string>
#include <string_view>

// True for a byte that starts a two-byte CP932 character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True when no byte of S has its high bit set (so none is a lead byte).
// Written as one reduction so that the compiler can vectorise it.
inline bool IsAsciiText(std::string_view S)
{
    unsigned char Any = 0;
    for (const char C : S)
        Any |= static_cast<unsigned char>(C);
    return Any < 0x80;
}

// ANSI text is CP932 with one addition: a character CP932 lacks travels as
// this byte followed by the character's UTF-8 (all bytes >= 0x80), so that
// text typed in any script survives the ANSI strings of the settings and the
// conversion. 0xFF alone is no CP932 character but a private-use one, and is
// never followed by a UTF-8 sequence in text CP932 can hold.
constexpr unsigned char kAnsiEscape = 0xFF;

// UTF-8 -> ANSI: CP932, a character CP932 lacks escaped (see kAnsiEscape);
// an invalid UTF-8 byte becomes "?".
std::string AnsiFromNative(std::string_view utf8);

// ANSI -> UTF-8. Never fails: an invalid byte or pair becomes U+30FB, as
// Windows does for this code page; escaped characters come back as they were.
std::string NativeFromAnsi(std::string_view ansi);

// ANSI -> UTF-16 code units (host order, surrogate pairs beyond U+FFFF).
// Same mapping as NativeFromAnsi.
std::u16string Utf16FromAnsi(std::string_view ansi);

// Bytes of the ANSI character at s[i]: an escaped character (2 to 5), a
// lead and trail byte (2), or one byte.
size_t AnsiCharLength(std::string_view s, size_t i);

// Byte offset just past the last whole character of `s` that fits into
// `maxBytes`: a cut there never separates a lead byte from its trail byte,
// nor an escaped character from its escape.
size_t AnsiCutLength(std::string_view s, size_t maxBytes);

// Decodes the UTF-8 character at s[i] (i < s.size()) into c and advances i
// past it. False, with i and c unchanged, for an invalid sequence: a stray or
// cut-short byte, an overlong form, a surrogate or a value past U+10FFFF.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t& c);
// The same, but an invalid sequence gives U+FFFD and advances one byte.
char32_t NextUtf8(std::string_view s, size_t& i);
// True when every byte of s belongs to a valid UTF-8 character.
bool IsValidUtf8(std::string_view s);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t c);
// UTF-16 text (after any byte-order mark) as UTF-8; an unpaired surrogate
// becomes U+FFFD and an odd last byte is dropped.
std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian = false);
