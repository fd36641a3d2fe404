#include "platform/TextEncoding.h"
#include "platform/Messages.h"

#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cstring>
#include <type_traits>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <uchardet/uchardet.h>

namespace {

// UTF-16 units between the source and the target converter.
constexpr size_t kPivotSize = 4096;
// Bytes of a text's start kept for the detector until it knows it needs them.
constexpr size_t kHeldLimit = 64 * 1024;
// The least uchardet is handed at a time, but for a text's end.
constexpr size_t kChardetChunk = 4096;

struct TConverterCloser {
    void operator()(UConverter* Converter) const { ucnv_close(Converter); }
};
using TConverterPtr = std::unique_ptr<UConverter, TConverterCloser>;

TConverterPtr OpenConverter(const char* Name)
{
    UErrorCode Error = U_ZERO_ERROR;
    TConverterPtr Converter(ucnv_open(Name, &Error));
    if (U_FAILURE(Error))
        throw Exception(Tr("no converter for %1: %2", Name, u_errorName(Error)));
    return Converter;
}

// The ICU converter of a source encoding.
const char* SourceName(TSourceEncoding Source)
{
    switch (Source) {
    case seUtf8: return "UTF-8";
    case seUtf16LE: return "UTF-16LE";
    case seUtf16BE: return "UTF-16BE";
    case seEucJp: return "EUC-JP";
    case seIso2022Jp: return "ISO-2022-JP";
    case seWindows1252: return "windows-1252";
    case seCp932: break;
    }
    return "windows-31j";
}

// What the callback of the target converter needs.
struct TFromUnicodeContext {
    int64_t* Lost;
    TFallbackCheck* Fallback;
    TFontCharset Charset;
};

// A character the font's encoding lacks is escaped when the fallback draws
// it, and becomes one "?" otherwise.
extern "C" void LostFromUnicode(const void* Context, UConverterFromUnicodeArgs* Args,
                                const UChar*, int32_t, UChar32 CodePoint,
                                UConverterCallbackReason Reason, UErrorCode* Error)
{
    if (Reason > UCNV_IRREGULAR)
        return; // reset, close, clone: nothing to substitute
    const auto* C = static_cast<const TFromUnicodeContext*>(Context);
    *Error = U_ZERO_ERROR;
    if (Reason == UCNV_UNASSIGNED && C->Fallback
        && C->Fallback->CanDraw(static_cast<char32_t>(CodePoint))) {
        std::string Escaped;
        AppendFallbackCharacter(Escaped, C->Charset, static_cast<char32_t>(CodePoint));
        ucnv_cbFromUWriteBytes(Args, Escaped.data(), static_cast<int32_t>(Escaped.size()), 0,
                               Error);
        return;
    }
    ++*C->Lost;
    ucnv_cbFromUWriteBytes(Args, "?", 1, 0, Error);
}

// The characters of the Windows-1252 bytes 0x80-0xFF, from ICU's table; the
// five bytes the code page leaves undefined (ICU gives them the C1 controls
// of the same number) hold 0.
const std::array<char16_t, 128>& Windows1252High()
{
    static const std::array<char16_t, 128> Table = [] {
        std::array<char16_t, 128> T{};
        const TConverterPtr Converter = OpenConverter("windows-1252");
        for (int B = 0x80; B <= 0xFF; ++B) {
            const char Byte = static_cast<char>(B);
            UChar Out[4];
            UErrorCode Error = U_ZERO_ERROR;
            const int32_t N = ucnv_toUChars(Converter.get(), Out, 4, &Byte, 1, &Error);
            if (U_SUCCESS(Error) && N == 1 && !(Out[0] >= 0x80 && Out[0] <= 0x9F))
                T[static_cast<size_t>(B - 0x80)] = Out[0];
        }
        return T;
    }();
    return Table;
}

// The Windows-1252 byte of C, or -1.
int Windows1252Byte(char32_t C)
{
    if (C < 0x80)
        return static_cast<int>(C);
    const std::array<char16_t, 128>& High = Windows1252High();
    if (C >= 0xA0 && C <= 0xFF && High[C - 0x80] == C)
        return static_cast<int>(C);
    for (size_t I = 0; I < 0x20; ++I)
        if (High[I] == C)
            return static_cast<int>(0x80 + I);
    return -1;
}

// An invalid or incomplete sequence of the source becomes one "?".
extern "C" void LostToUnicode(const void* Context, UConverterToUnicodeArgs* Args, const char*,
                              int32_t, UConverterCallbackReason Reason, UErrorCode* Error)
{
    if (Reason > UCNV_IRREGULAR)
        return;
    ++*static_cast<int64_t*>(const_cast<void*>(Context)); // an invalid sequence
    *Error = U_ZERO_ERROR;
    const UChar Question = u'?';
    ucnv_cbToUWriteUChars(Args, &Question, 1, 0, Error);
}

} // namespace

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

namespace {

// Length of the valid UTF-8 character that starts with a byte >= 0x80 at P,
// or 0. Four bytes from P must be readable. The second byte's range excludes
// overlong forms, surrogates and code points above U+10FFFF.
int SequenceLength(const unsigned char* P)
{
    const unsigned char B = P[0];
    auto Continues = [](unsigned char C) { return (C & 0xC0) == 0x80; };
    if (B >= 0xC2 && B <= 0xDF)
        return Continues(P[1]) ? 2 : 0;
    if (B >= 0xE0 && B <= 0xEF) {
        const unsigned char Low = B == 0xE0 ? 0xA0 : 0x80, High = B == 0xED ? 0x9F : 0xBF;
        return P[1] >= Low && P[1] <= High && Continues(P[2]) ? 3 : 0;
    }
    if (B >= 0xF0 && B <= 0xF4) {
        const unsigned char Low = B == 0xF0 ? 0x90 : 0x80, High = B == 0xF4 ? 0x8F : 0xBF;
        return P[1] >= Low && P[1] <= High && Continues(P[2]) && Continues(P[3]) ? 4 : 0;
    }
    return 0;
}

} // namespace

bool TUtf8Validator::Feed(std::string_view Piece)
{
    if (Ended_)
        return Valid_;
    // The zero byte is looked for past invalid bytes too, so that Ended does
    // not depend on how the text was cut into pieces.
    if (const void* Zero = std::memchr(Piece.data(), 0, Piece.size())) {
        Piece = Piece.substr(0, static_cast<size_t>(static_cast<const char*>(Zero) - Piece.data()));
        Ended_ = true;
    }
    if (!Valid_)
        return false;
    auto P = reinterpret_cast<const unsigned char*>(Piece.data());
    const auto End = P + Piece.size();
    while (P < End) {
        if (Pending_ > 0) {
            // The rest of a character begun in an earlier piece.
            const unsigned char B = *P++;
            if (B < Low_ || B > High_)
                return Valid_ = false;
            Low_ = 0x80;
            High_ = 0xBF;
            --Pending_;
            continue;
        }
        // Runs of ASCII, eight bytes at a time.
        uint64_t Word;
        while (End - P >= 8 && (std::memcpy(&Word, P, 8), (Word & 0x8080808080808080ULL) == 0))
            P += 8;
        if (P == End)
            break;
        if (*P < 0x80) {
            ++P;
            continue;
        }
        NonAscii_ = true;
        if (End - P >= 4) {
            const int Length = SequenceLength(P);
            if (Length == 0)
                return Valid_ = false;
            P += Length;
            continue;
        }
        // Near the end of the piece the character may go on in the next one.
        const unsigned char B = *P++;
        if (B >= 0xC2 && B <= 0xDF) {
            Pending_ = 1;
        } else if (B >= 0xE0 && B <= 0xEF) {
            Pending_ = 2;
            Low_ = B == 0xE0 ? 0xA0 : 0x80;
            High_ = B == 0xED ? 0x9F : 0xBF;
        } else if (B >= 0xF0 && B <= 0xF4) {
            Pending_ = 3;
            Low_ = B == 0xF0 ? 0x90 : 0x80;
            High_ = B == 0xF4 ? 0x8F : 0xBF;
        } else {
            return Valid_ = false;
        }
    }
    return true;
}

TDetectedEncoding DetectByteOrderMark(std::string_view Bytes)
{
    if (Bytes.starts_with("\xEF\xBB\xBF"))
        return {seUtf8, 3};
    if (Bytes.starts_with("\xFF\xFE"))
        return {seUtf16LE, 2};
    if (Bytes.starts_with("\xFE\xFF"))
        return {seUtf16BE, 2};
    return {seCp932, 0};
}

namespace {

struct TChardetCloser {
    void operator()(uchardet_t Detector) const { uchardet_delete(Detector); }
};
using TChardetPtr = std::unique_ptr<std::remove_pointer_t<uchardet_t>, TChardetCloser>;

// The encoding of uchardet's verdict, for a text that is not UTF-8.
// Cp932Text: every byte of the sample is a character of CP932.
TSourceEncoding FromChardetVerdict(std::string_view Verdict, bool Cp932Text)
{
    if (EqualsIgnoringCase(Verdict, "EUC-JP"))
        return seEucJp;
    if (EqualsIgnoringCase(Verdict, "ISO-2022-JP"))
        return seIso2022Jp;
    for (const char* Western : {"WINDOWS-1252", "ISO-8859-1", "ISO-8859-15"})
        if (EqualsIgnoringCase(Verdict, Western))
            return Cp932Text ? seCp932 : seWindows1252;
    return seCp932;
}

} // namespace

namespace {

// Keeps in Carry the start of a UTF-8 character cut by the end of the text
// so far (its lead byte and what follows, at most three bytes), or nothing.
void KeepCarry(std::string& Carry, std::string_view Piece)
{
    Carry.append(Piece.substr(Piece.size() - std::min<size_t>(Piece.size(), 3)));
    Carry.erase(0, Carry.size() - std::min<size_t>(Carry.size(), 3));
    for (size_t I = Carry.size(); I-- > 0;) {
        const auto B = static_cast<unsigned char>(Carry[I]);
        if (B < 0x80)
            break;
        if (B >= 0xC0) {
            const size_t Length = B >= 0xF0 ? 4 : B >= 0xE0 ? 3 : 2;
            if (Carry.size() - I < Length) {
                Carry.erase(0, I);
                return;
            }
            break;
        }
    }
    Carry.clear();
}

} // namespace

struct TEncodingDetector::TState {
    size_t SampleLimit;
    std::string Start; // the first bytes, for a byte-order mark
    TDetectedEncoding Mark;
    bool MarkKnown = false;
    bool Ended = false; // a zero byte ended the text
    TUtf8Validator Utf8;
    // The text before the sample, so that uchardet reads a short text from
    // its start whatever its pieces: all of it while it is short, else the
    // start of a character that the sample's first piece completes.
    std::string Held;
    bool HeldAll = true;
    TChardetPtr Chardet; // made when a sample begins
    std::string Unread;  // sampled bytes not yet handed to uchardet
    size_t Sampled = 0;
    // Whether the sample reads as Japanese in CP932: ICU's converter, which
    // stops at the first byte it cannot take, finds every byte a character
    // outside the private use area, and most double-byte characters are
    // kana, symbols and the common kanji (lead bytes 0x81 to 0x9F) rather than
    // the rare ones and the extensions (0xE0 to 0xFC), where Western accented
    // letters followed by a letter land.
    TConverterPtr Cp932;
    bool Cp932Text = true;
    int64_t CommonLeads = 0, RareLeads = 0;
    bool TrailNext = false; // the sample so far ends in a lead byte
    UChar Scratch[kPivotSize];
};

TEncodingDetector::TEncodingDetector(size_t SampleLimit) : State_(std::make_unique<TState>())
{
    State_->SampleLimit = SampleLimit;
}

TEncodingDetector::~TEncodingDetector() = default;

void TEncodingDetector::Feed(std::string_view Piece)
{
    TState& S = *State_;
    if (S.Ended || S.Mark.MarkLength > 0 || Piece.empty())
        return;
    if (!S.MarkKnown) {
        S.Start.append(Piece.substr(0, 3 - S.Start.size()));
        S.Mark = DetectByteOrderMark(S.Start);
        S.MarkKnown = S.Start.size() == 3 || S.Mark.Encoding == seUtf16LE
                      || S.Mark.Encoding == seUtf16BE;
        if (S.Mark.MarkLength > 0)
            return;
    }
    if (const void* Zero = std::memchr(Piece.data(), 0, Piece.size())) {
        Piece = Piece.substr(0, static_cast<size_t>(static_cast<const char*>(Zero) - Piece.data()));
        S.Ended = true;
    }
    S.Utf8.Feed(Piece);
    // ISO-2022-JP is seven-bit: its escapes are all that tells it from ASCII.
    if (S.Sampled < S.SampleLimit
        && (S.Chardet || !S.Utf8.Valid() || std::memchr(Piece.data(), 0x1B, Piece.size()))) {
        Sample(Piece);
    } else if (!S.Chardet) {
        if (S.HeldAll && S.Held.size() + Piece.size() <= kHeldLimit) {
            S.Held.append(Piece);
        } else {
            S.HeldAll = false;
            KeepCarry(S.Held, Piece);
        }
    }
}

void TEncodingDetector::Sample(std::string_view Text)
{
    TState& S = *State_;
    if (!S.Chardet) {
        S.Chardet.reset(uchardet_new());
        if (!S.Chardet)
            throw EOutOfMemory(kOutOfMemoryText);
        S.Cp932 = OpenConverter("windows-31j");
        UErrorCode Error = U_ZERO_ERROR;
        ucnv_setToUCallBack(S.Cp932.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &Error);
    }
    if (!S.Held.empty()) {
        const std::string Held = std::move(S.Held);
        S.Held.clear();
        Sample(Held);
    }
    Text = Text.substr(0, S.SampleLimit - S.Sampled);
    S.Sampled += Text.size();
    // uchardet reads words across the ends of what it is handed less well,
    // so small pieces are handed on together.
    if (S.Unread.empty() && Text.size() >= kChardetChunk) {
        HandToChardet(Text);
    } else {
        S.Unread.append(Text);
        if (S.Unread.size() >= kChardetChunk) {
            HandToChardet(S.Unread);
            S.Unread.clear();
        }
    }
    CountLeadBytes(Text);
    const char* Source = Text.data();
    const char* const End = Source + Text.size();
    while (S.Cp932Text && Source < End) {
        UChar* Target = S.Scratch;
        UErrorCode Error = U_ZERO_ERROR;
        ucnv_toUnicode(S.Cp932.get(), &Target, S.Scratch + kPivotSize, &Source, End, nullptr,
                       false, &Error);
        // User-defined characters (the private use area) are no Japanese.
        const bool Private = std::any_of(S.Scratch, Target,
                                         [](UChar U) { return U >= 0xE000 && U <= 0xF8FF; });
        if ((U_FAILURE(Error) && Error != U_BUFFER_OVERFLOW_ERROR) || Private)
            S.Cp932Text = false;
    }
}

void TEncodingDetector::HandToChardet(std::string_view Text)
{
    if (uchardet_handle_data(State_->Chardet.get(), Text.data(), Text.size()) != 0)
        throw EOutOfMemory(kOutOfMemoryText);
}

void TEncodingDetector::CountLeadBytes(std::string_view Text)
{
    TState& S = *State_;
    for (const char C : Text) {
        if (S.TrailNext) {
            S.TrailNext = false;
            continue;
        }
        const auto B = static_cast<unsigned char>(C);
        if (B >= 0x81 && B <= 0x9F)
            ++S.CommonLeads;
        else if (B >= 0xE0 && B <= 0xFC)
            ++S.RareLeads;
        else
            continue;
        S.TrailNext = true;
    }
}

bool TEncodingDetector::NeedsMore() const
{
    const TState& S = *State_;
    if (S.Ended || S.Mark.MarkLength > 0)
        return false;
    return S.Utf8.Valid() || (S.Chardet && S.Sampled < S.SampleLimit);
}

TDetectedEncoding TEncodingDetector::Result(bool Complete)
{
    TState& S = *State_;
    if (S.Mark.MarkLength > 0)
        return S.Mark;
    if (Complete ? S.Utf8.IsUtf8Text() : S.Utf8.IsUtf8Start())
        return {seUtf8, 0};
    if (!S.Chardet)
        return {seCp932, 0};
    // A character cut by the end of the text, not by the sample's limit,
    // is not one of CP932.
    if (Complete && S.Cp932Text && S.Sampled < S.SampleLimit) {
        UChar* Target = S.Scratch;
        const char Nothing = 0;
        const char* Source = &Nothing;
        UErrorCode Error = U_ZERO_ERROR;
        ucnv_toUnicode(S.Cp932.get(), &Target, S.Scratch + kPivotSize, &Source, &Nothing, nullptr,
                       true, &Error);
        S.Cp932Text = U_SUCCESS(Error);
    }
    HandToChardet(S.Unread);
    S.Unread.clear();
    uchardet_data_end(S.Chardet.get());
    const bool Japanese = S.Cp932Text && S.CommonLeads >= S.RareLeads;
    return {FromChardetVerdict(uchardet_get_charset(S.Chardet.get()), Japanese), 0};
}

TDetectedEncoding DetectEncoding(std::string_view Bytes, TTextEncoding Choice, bool Complete)
{
    const TDetectedEncoding Mark = DetectByteOrderMark(Bytes);
    switch (Choice) {
    case teCp932:
        return {seCp932, 0};
    case teEucJp:
        return {seEucJp, 0};
    case teIso2022Jp:
        return {seIso2022Jp, 0};
    case teWindows1252:
        return {seWindows1252, 0};
    case teUtf8:
        return {seUtf8, Mark.Encoding == seUtf8 ? Mark.MarkLength : 0};
    case teUtf16:
        if (Mark.Encoding == seUtf16LE || Mark.Encoding == seUtf16BE)
            return Mark;
        return {seUtf16LE, 0};
    case teAuto:
        break;
    }
    TEncodingDetector Detector;
    Detector.Feed(Bytes);
    return Detector.Result(Complete);
}

namespace {

// A character below 0x20 (or DEL) that text does not hold.
bool IsStrayControl(uint32_t Char)
{
    switch (Char) {
    case '\t': case '\n': case '\r': case '\f': case '\b': case 0x1B:
        return false;
    default:
        return Char < 0x20 || Char == 0x7F;
    }
}

} // namespace

bool LooksBinary(std::string_view Start, TTextEncoding Choice)
{
    const TDetectedEncoding Detected = DetectEncoding(Start, Choice);
    const bool Wide = Detected.Encoding == seUtf16LE || Detected.Encoding == seUtf16BE;
    Start.remove_prefix(std::min(Detected.MarkLength, Start.size()));
    // In UTF-8 and CP932 no byte of a longer character is below 0x80, so
    // the bytes are looked at one by one; UTF-16 by its units.
    const size_t Step = Wide ? 2 : 1;
    size_t Characters = 0, Stray = 0;
    for (size_t I = 0; I + Step <= Start.size(); I += Step) {
        const auto Byte = [&](size_t K) { return static_cast<uint8_t>(Start[I + K]); };
        uint32_t Char = Byte(0);
        if (Wide)
            Char = Detected.Encoding == seUtf16LE ? Byte(0) | Byte(1) << 8 : Byte(0) << 8 | Byte(1);
        if (Char == 0)
            return true;
        ++Characters;
        Stray += IsStrayControl(Char);
    }
    return Stray * 20 > Characters;
}

struct TTextDecoder::TState {
    TConverterPtr From, To;
    UChar Pivot[kPivotSize];
    UChar* PivotSource = Pivot;
    UChar* PivotTarget = Pivot;
    bool Started = false;
    int64_t Lost = 0;    // characters the font cannot show
    int64_t Invalid = 0; // sequences that are no character of the source
    TFromUnicodeContext Context{};
    std::u16string Wide;   // a piece as UTF-16 (Windows-1252 with fallback)
    char16_t HeldHigh = 0; // a high surrogate whose pair has not come yet
};

TTextDecoder::TTextDecoder(TSourceEncoding Source, TFontCharset Target, TFallbackCheck* Fallback)
    : State_(std::make_unique<TState>())
{
    TState& S = *State_;
    S.Context = {&S.Lost, Fallback, Target};
    S.From = OpenConverter(SourceName(Source));
    S.To = OpenConverter(Target == fcCp932 ? "windows-31j" : "windows-1252");
    // Without a fallback font, the one-way mappings take the characters that
    // other Japanese encodings use for similar glyphs (WAVE DASH, DOUBLE
    // VERTICAL LINE, EM DASH ...); with one, such characters are drawn as
    // what they are.
    ucnv_setFallback(S.To.get(), Fallback == nullptr);
    UErrorCode Error = U_ZERO_ERROR;
    ucnv_setToUCallBack(S.From.get(), LostToUnicode, &S.Invalid, nullptr, nullptr, &Error);
    ucnv_setFromUCallBack(S.To.get(), LostFromUnicode, &S.Context, nullptr, nullptr, &Error);
    if (U_FAILURE(Error))
        throw Exception(Tr("cannot set up the text converter: %1", u_errorName(Error)));
}

TTextDecoder::~TTextDecoder() = default;

int64_t TTextDecoder::LostCharacters() const { return State_->Lost; }

int64_t TTextDecoder::InvalidSequences() const { return State_->Invalid; }

namespace {

// ICU takes no null source pointer, which an empty view may hold.
const char* NonNull(std::string_view Piece)
{
    static const char Nothing = 0;
    return Piece.data() ? Piece.data() : &Nothing;
}

} // namespace

void TTextDecoder::Convert(std::string_view Piece, bool Last, std::string& Out)
{
    TState& S = *State_;
    if (S.Context.Fallback && S.Context.Charset == fcWindows1252) {
        ConvertToWindows1252(Piece, Last, Out);
        return;
    }
    const char* Source = NonNull(Piece);
    const char* const SourceEnd = Source + Piece.size();
    size_t Written = Out.size();
    // A character's result is never longer than its source; the margin takes
    // a character carried over from the previous piece.
    size_t Room = Piece.size() + 16;
    for (;;) {
        Out.resize(Written + Room);
        char* Target = Out.data() + Written;
        UErrorCode Error = U_ZERO_ERROR;
        ucnv_convertEx(S.To.get(), S.From.get(), &Target, Out.data() + Out.size(), &Source,
                       SourceEnd, S.Pivot, &S.PivotSource, &S.PivotTarget, S.Pivot + kPivotSize,
                       !S.Started, Last, &Error);
        S.Started = true;
        Written = static_cast<size_t>(Target - Out.data());
        if (Error == U_BUFFER_OVERFLOW_ERROR) {
            Room *= 2;
            continue;
        }
        if (U_FAILURE(Error))
            throw Exception(Tr("text conversion failed: %1", u_errorName(Error)));
        break;
    }
    Out.resize(Written);
}

void TTextDecoder::ConvertToWindows1252(std::string_view Piece, bool Last, std::string& Out)
{
    TState& S = *State_;
    const char* Source = NonNull(Piece);
    const char* const SourceEnd = Source + Piece.size();
    // UTF-16 never has more units than the source has bytes, plus what an
    // earlier piece left over.
    S.Wide.resize(Piece.size() + 16);
    UChar* const Begin = reinterpret_cast<UChar*>(S.Wide.data());
    UChar* Target = Begin;
    UErrorCode Error = U_ZERO_ERROR;
    ucnv_toUnicode(S.From.get(), &Target, Begin + S.Wide.size(), &Source, SourceEnd, nullptr, Last,
                   &Error);
    if (U_FAILURE(Error))
        throw Exception(Tr("text conversion failed: %1", u_errorName(Error)));
    Out.reserve(Out.size() + static_cast<size_t>(Target - Begin));
    const auto Put = [&](char32_t C) {
        const int Byte = Windows1252Byte(C);
        if (Byte >= 0)
            Out += static_cast<char>(Byte);
        else if (S.Context.Fallback->CanDraw(C))
            AppendFallbackCharacter(Out, fcWindows1252, C);
        else {
            ++S.Lost;
            Out += '?';
        }
    };
    for (const UChar* P = Begin; P < Target; ++P) {
        const char16_t U = static_cast<char16_t>(*P);
        if (S.HeldHigh) {
            const char16_t High = std::exchange(S.HeldHigh, 0);
            if (U >= 0xDC00 && U <= 0xDFFF) {
                Put(0x10000 + ((static_cast<char32_t>(High) - 0xD800) << 10) + (U - 0xDC00));
                continue;
            }
            ++S.Invalid;
            Out += '?';
        }
        if (U >= 0xD800 && U <= 0xDBFF)
            S.HeldHigh = U;
        else if (U >= 0xDC00 && U <= 0xDFFF) {
            ++S.Invalid;
            Out += '?';
        } else
            Put(U);
    }
    if (Last && S.HeldHigh) {
        S.HeldHigh = 0;
        ++S.Invalid;
        Out += '?';
    }
}

char32_t FontCharacter(TFontCharset Charset, uint16_t Code)
{
    if (Charset == fcWindows1252)
        return Code < 0x80 ? Code : Code < 0x100 ? Windows1252High()[Code - 0x80] : 0;
    char Bytes[2] = {static_cast<char>(Code >> 8), static_cast<char>(Code & 0xFF)};
    const std::string_view Text = Code < 0x100 ? std::string_view(Bytes + 1, 1)
                                               : std::string_view(Bytes, 2);
    const std::u16string Wide = Utf16FromAnsi(Text);
    return Wide.size() == 1 ? Wide[0] : 0;
}

void AppendFallbackCharacter(std::string& Out, TFontCharset Charset, char32_t C)
{
    Out += static_cast<char>(FallbackEscape(Charset));
    AppendUtf8(Out, C);
}

std::string FontTextFromNative(std::string_view Utf8, TFontCharset Charset,
                               TFallbackCheck* Fallback)
{
    TTextDecoder Decoder(seUtf8, Charset, Fallback);
    std::string Out;
    Decoder.Convert(Utf8, true, Out);
    return Out;
}

std::string FontTextFromAnsi(std::string_view Ansi, TFontCharset Charset,
                             TFallbackCheck* Fallback)
{
    if (Charset != fcCp932)
        return FontTextFromNative(NativeFromAnsi(Ansi), Charset, Fallback);
    std::string Out;
    Out.reserve(Ansi.size());
    for (size_t I = 0; I < Ansi.size();) {
        const size_t Length = AnsiCharLength(Ansi, I);
        size_t Next = I + 1;
        char32_t C = 0;
        if (static_cast<unsigned char>(Ansi[I]) == kAnsiEscape && Length > 1
            && DecodeUtf8(Ansi, Next, C) && !(Fallback && Fallback->CanDraw(C)))
            Out += '?';
        else
            Out.append(Ansi.substr(I, Length));
        I += Length;
    }
    return Out;
}
