/*
 * Converts text between the code page 932 bytes the library uses internally, UTF-16 and UTF-8.
 * Cp932Tables builds lookup tables in both directions once, on first use, by asking iconv about
 * every byte and byte pair. Characters the code page cannot hold are kept as the escape byte
 * kAnsiEscape followed by their UTF-8 bytes, so that converting to ANSI and back loses nothing.
 * AnsiCharLength and AnsiCutLength treat an escaped sequence or a lead/trail pair as one
 * character, so cutting text never splits one.
 */
#include "platform/CodePage.h"

#include <array>
#include <iconv.h>
#include <mutex>
#include <unordered_map>

namespace {

constexpr char16_t kInvalid = 0x30FB; // KATAKANA MIDDLE DOT, Windows' default for CP932

// Both directions of the code page as tables, built once from glibc's iconv.
// The single bytes Windows maps but iconv rejects are added by hand.
struct Cp932Tables {
    // The UTF-16 value of each single byte. The entry stays 0 for lead bytes and for bytes that
    // iconv rejects and that get no fixed value below.
    std::array<char16_t, 256> Single{};            // 0 where the byte is a lead byte
    std::array<char16_t, 65536> Double{};          // index lead<<8|trail, 0 = invalid
    std::unordered_map<char16_t, uint16_t> Reverse; // UTF-16 -> one or two CP932 bytes

    Cp932Tables()
    {
        // One converter is opened for each direction. Decode and AddReverse reset their shift
        // state before every call, so the same handle can be reused across all 256 + 65536
        // lookups.
        iconv_t toU = iconv_open("UTF-16LE", "CP932");
        iconv_t fromU = iconv_open("CP932", "UTF-16LE");
        for (int b = 0; b < 256; ++b) {
            if (IsLeadByte(static_cast<unsigned char>(b)))
                continue;
            char in[1] = {static_cast<char>(b)};
            Single[b] = Decode(toU, in, 1);
        }
        // These bytes are rejected by iconv. 0x80 maps to itself and the others to distinct
        // private-use code points, and the matching Reverse entries below map them back, so each
        // of these bytes round-trips.
        Single[0x80] = 0x0080;
        Single[0xA0] = 0xF8F0;
        Single[0xFD] = 0xF8F1;
        Single[0xFE] = 0xF8F2;
        Single[0xFF] = 0xF8F3;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(static_cast<unsigned char>(lead)))
                continue;
            // Only trail bytes 0x40..0xFC without 0x7F are tried. Every other pair keeps 0, which
            // Utf16FromAnsi turns into kInvalid.
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                Double[lead << 8 | trail] = Decode(toU, in, 2);
            }
        }
        // Reverse: ask iconv for its preferred bytes of every code point seen,
        // so that duplicate codes (NEC and IBM extensions) map one way only.
        for (int b = 0; b < 256; ++b)
            if (Single[b] && b != 0x80 && b != 0xA0 && b < 0xFD)
                AddReverse(fromU, Single[b]);
        // All 65536 slots are scanned in index order. kInvalid is skipped because its reverse
        // entry is set by hand just below.
        for (char16_t u : Double)
            if (u && u != kInvalid)
                AddReverse(fromU, u);
        // These entries are assigned after the iconv-built ones, so they overwrite whatever iconv
        // gave for these code points.
        Reverse[0x30FB] = 0x8145;
        Reverse[0x0080] = 0x80;
        Reverse[0xF8F0] = 0xA0;
        Reverse[0xF8F1] = 0xFD;
        Reverse[0xF8F2] = 0xFE;
        Reverse[0xF8F3] = 0xFF;
        iconv_close(toU);
        iconv_close(fromU);
    }

    // Converts one or two bytes to a single UTF-16 code unit. The result must use all the input
    // and exactly 2 output bytes, so failures and surrogate pairs give 0. Example: byte 0x41
    // becomes 41 00, which is returned as 0x0041.
    static char16_t Decode(iconv_t cd, char* in, size_t len)
    {
        char out[8];
        char* inp = in;
        char* outp = out;
        size_t inLeft = len, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0
            || outp - out != 2)
            return 0;
        return static_cast<char16_t>(static_cast<unsigned char>(out[0])
                                     | static_cast<unsigned char>(out[1]) << 8);
    }

    // The first mapping recorded for a code point wins. A one-byte result is stored as that byte,
    // and a two-byte result as lead<<8|trail, so bytes 82 A0 are stored as 0x82A0.
    void AddReverse(iconv_t cd, char16_t u)
    {
        if (Reverse.count(u))
            return;
        char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
        char out[8];
        char* inp = in;
        char* outp = out;
        size_t inLeft = 2, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1))
            return;
        size_t n = outp - out;
        if (n == 1)
            Reverse[u] = static_cast<unsigned char>(out[0]);
        else if (n == 2)
            Reverse[u] = static_cast<uint16_t>(static_cast<unsigned char>(out[0]) << 8
                                               | static_cast<unsigned char>(out[1]));
    }
};

const Cp932Tables& Tables()
{
    // A function-local static is built on the first call, and the language makes that first build
    // thread-safe.
    static const Cp932Tables tables;
    return tables;
}

} // namespace

std::u16string Utf16FromAnsi(std::string_view ansi)
{
    // ASCII is itself in CP932: most texts (settings, numbers, names) need
    // no tables, which a short run then never builds.
    if (IsAsciiText(ansi))
        return std::u16string(ansi.begin(), ansi.end());
    const Cp932Tables& t = Tables();
    std::u16string out;
    out.reserve(ansi.size());
    for (size_t i = 0; i < ansi.size(); ++i) {
        unsigned char b = ansi[i];
        const size_t escaped = AnsiCharLength(ansi, i);
        // The escape byte is followed by valid non-ASCII UTF-8 here. Code points above U+FFFF are
        // split into a surrogate pair, for example U+1F600 becomes D83D DE00.
        if (b == kAnsiEscape && escaped > 1) {
            size_t next = i + 1;
            char32_t c = 0;
            DecodeUtf8(ansi, next, c);
            if (c >= 0x10000) {
                out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                out += static_cast<char16_t>(c);
            }
            // The skip is one less than the length, because the loop's ++i adds the last step.
            i += escaped - 1;
        } else if (!IsLeadByte(b)) {
            char16_t u = t.Single[b];
            // Byte 0 really maps to U+0000. Any other zero entry means the byte has no mapping.
            out += (u || b == 0) ? u : kInvalid;
        } else if (i + 1 < ansi.size()) {
            char16_t u = t.Double[b << 8 | static_cast<unsigned char>(ansi[i + 1])];
            out += u ? u : kInvalid;
            ++i;
        } else {
            out += kInvalid;
        }
    }
    return out;
}

std::string NativeFromAnsi(std::string_view ansi)
{
    if (IsAsciiText(ansi))
        return std::string(ansi);
    std::string out;
    out.reserve(ansi.size() * 3 / 2);
    const std::u16string wide = Utf16FromAnsi(ansi);
    for (size_t i = 0; i < wide.size(); ++i) {
        const char16_t u = wide[i];
        // Only a high surrogate followed by a low one is combined. A lone surrogate goes to
        // AppendUtf8 as it stands.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00
            && wide[i + 1] < 0xE000) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10)
                                + (wide[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string AnsiFromNative(std::string_view utf8)
{
    if (IsAsciiText(utf8))
        return std::string(utf8);
    const Cp932Tables& t = Tables();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        char32_t c = 0;
        // A byte that is not valid UTF-8 becomes '?', and the loop moves on one byte at a time.
        if (!DecodeUtf8(utf8, i, c)) {
            out += '?';
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        auto it = c < 0x10000 ? t.Reverse.find(static_cast<char16_t>(c)) : t.Reverse.end();
        // Characters with no entry, which include every character above U+FFFF, are stored as the
        // escape byte plus their original UTF-8 bytes.
        if (it == t.Reverse.end()) {
            out += static_cast<char>(kAnsiEscape);
            out.append(utf8.substr(start, i - start));
        } else if (it->second > 0xFF) {
            out += static_cast<char>(it->second >> 8);
            out += static_cast<char>(it->second & 0xFF);
        } else {
            out += static_cast<char>(it->second);
        }
    }
    return out;
}

size_t AnsiCharLength(std::string_view s, size_t i)
{
    const unsigned char b = s[i];
    // The escape byte counts as one byte unless valid UTF-8 of at least 0x80 follows it. A lead
    // byte at the end of the text also counts as one.
    if (b == kAnsiEscape && i + 1 < s.size()) {
        size_t next = i + 1;
        char32_t c = 0;
        if (static_cast<unsigned char>(s[next]) >= 0x80 && DecodeUtf8(s, next, c))
            return next - i;
        return 1;
    }
    return IsLeadByte(b) && i + 1 < s.size() ? 2 : 1;
}

size_t AnsiCutLength(std::string_view s, size_t maxBytes)
{
    if (s.size() <= maxBytes)
        return s.size();
    size_t i = 0;
    // The loop stops before a character that would cross maxBytes. Example: "A" plus two
    // double-byte characters with maxBytes 4 gives 1, then 3, and then 5 would be too many, so it
    // returns 3.
    while (i < maxBytes) {
        const size_t step = AnsiCharLength(s, i);
        if (i + step > maxBytes)
            break;
        i += step;
    }
    return i;
}

bool DecodeUtf8(std::string_view s, size_t& i, char32_t& c)
{
    const unsigned char b = s[i];
    if (b < 0x80) {
        c = b;
        ++i;
        return true;
    }
    size_t len;
    // Lead bytes C0, C1 and F5..FF are refused, which rules out overlong two-byte forms and code
    // points above the range. On any failure i is left where it was.
    if (b >= 0xC2 && b <= 0xDF)
        len = 2;
    else if (b >= 0xE0 && b <= 0xEF)
        len = 3;
    else if (b >= 0xF0 && b <= 0xF4)
        len = 4;
    else
        return false;
    if (len > s.size() - i)
        return false;
    // The mask keeps the payload bits of the lead byte: 0x1F for a length of 2, 0x0F for 3 and
    // 0x07 for 4.
    char32_t value = b & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const unsigned char t = s[i + k];
        if ((t & 0xC0) != 0x80)
            return false;
        value = value << 6 | (t & 0x3F);
    }
    // This rejects overlong three- and four-byte forms, the surrogate range and anything above
    // U+10FFFF.
    if ((len == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF)))
        || (len == 4 && (value < 0x10000 || value > 0x10FFFF)))
        return false;
    c = value;
    i += len;
    return true;
}

char32_t NextUtf8(std::string_view s, size_t& i)
{
    char32_t c;
    if (DecodeUtf8(s, i, c))
        return c;
    // An invalid byte is consumed alone and reported as U+FFFD, so a caller's loop always moves
    // forward.
    ++i;
    return 0xFFFD;
}

bool IsValidUtf8(std::string_view s)
{
    char32_t c;
    for (size_t i = 0; i < s.size();)
        if (!DecodeUtf8(s, i, c))
            return false;
    return true;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? b0 << 8 | b1 : b1 << 8 | b0);
    };
    // A trailing odd byte is ignored. A high surrogate followed by a low one is combined, and any
    // other surrogate becomes U+FFFD.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00
            && unit(i + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}
