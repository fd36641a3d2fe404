// The decoder into a font's bytes, the font-text helpers and the UTF-8 validator.
#include "platform/TextDecoder.h"

#include "platform/FontFinder.h"
#include "platform/Messages.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/IcuConverter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

namespace {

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
    std::vector<std::string>* Packages = nullptr; // of the characters lost
};

// Notes the package whose fonts have C, once.
void NoteLostFont(std::vector<std::string>& Packages, char32_t C)
{
    const std::string Package = FontPackageFor(C);
    if (std::find(Packages.begin(), Packages.end(), Package) == Packages.end())
        Packages.push_back(Package);
}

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
    if (C->Fallback && C->Packages && Reason == UCNV_UNASSIGNED)
        NoteLostFont(*C->Packages, static_cast<char32_t>(CodePoint));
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

struct TTextDecoder::TState {
    TConverterPtr From, To;
    UChar Pivot[kPivotSize];
    UChar* PivotSource = Pivot;
    UChar* PivotTarget = Pivot;
    bool Started = false;
    int64_t Lost = 0;    // characters the font cannot show
    int64_t Invalid = 0; // sequences that are no character of the source
    std::vector<std::string> Packages; // with fonts for the characters lost
    TFromUnicodeContext Context{};
    std::u16string Wide;   // a piece as UTF-16 (Windows-1252 with fallback)
    char16_t HeldHigh = 0; // a high surrogate whose pair has not come yet
};

TTextDecoder::TTextDecoder(TSourceEncoding Source, TFontCharset Target, TFallbackCheck* Fallback)
    : State_(std::make_unique<TState>())
{
    TState& S = *State_;
    S.Context = {&S.Lost, Fallback, Target, &S.Packages};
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

std::string TTextDecoder::LostFontPackages() const
{
    std::string Out;
    for (const std::string& Package : State_->Packages)
        Out += (Out.empty() ? "" : ", ") + Package;
    return Out;
}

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
            NoteLostFont(S.Packages, C);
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
