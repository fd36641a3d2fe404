// The names of the encodings, as the settings and messages give them.
#include "platform/TextEncoding.h"

#include "platform/AsciiCase.h"

// Walks kNames in order and compares each alias with EqualsIgnoringCase, so "SJIS" and "Shift_JIS"
// both give teCp932. Encoding is written only on a match. On false the caller's value stays as it
// was.
bool ParseTextEncoding(std::string_view Name, TTextEncoding& Encoding)
{
    static const struct {
        const char* Name;
        TTextEncoding Encoding;
    } kNames[] = {{"auto", teAuto},
                  {"utf-8", teUtf8},
                  {"utf8", teUtf8},
                  {"utf-16", teUtf16},
                  {"utf16", teUtf16},
                  {"cp932", teCp932},
                  {"shift_jis", teCp932},
                  {"sjis", teCp932},
                  {"windows-31j", teCp932},
                  {"euc-jp", teEucJp},
                  {"eucjp", teEucJp},
                  {"iso-2022-jp", teIso2022Jp},
                  {"jis", teIso2022Jp},
                  {"windows-1252", teWindows1252},
                  {"cp1252", teWindows1252},
                  {"latin1", teWindows1252},
                  {"iso-8859-1", teWindows1252}};
    for (const auto& Entry : kNames) {
        if (EqualsIgnoringCase(Name, Entry.Name)) {
            Encoding = Entry.Encoding;
            return true;
        }
    }
    return false;
}

// Each case returns the first alias that kNames lists for that value, so the name parses back to
// the same value. teAuto, and any value outside the enum, fall out of the switch to "auto".
const char* TextEncodingName(TTextEncoding Encoding)
{
    switch (Encoding) {
    case teUtf8: return "utf-8";
    case teUtf16: return "utf-16";
    case teCp932: return "cp932";
    case teEucJp: return "euc-jp";
    case teIso2022Jp: return "iso-2022-jp";
    case teWindows1252: return "windows-1252";
    case teAuto: break;
    }
    return "auto";
}

// seCp932 breaks out of the switch on purpose and shares the final "Shift-JIS" with any value the
// switch does not list.
const char* SourceEncodingName(TSourceEncoding Encoding)
{
    switch (Encoding) {
    case seUtf8: return "UTF-8";
    case seUtf16LE: return "UTF-16LE";
    case seUtf16BE: return "UTF-16BE";
    case seEucJp: return "EUC-JP";
    case seIso2022Jp: return "ISO-2022-JP";
    case seWindows1252: return "Windows-1252";
    case seCp932: break;
    }
    return "Shift-JIS";
}
