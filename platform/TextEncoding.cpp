#include "platform/TextEncoding.h"

#include "platform/AsciiCase.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

namespace {

// UTF-16 units between the source and the target converter.
constexpr size_t kPivotSize = 4096;

struct TConverterCloser {
    void operator()(UConverter* Converter) const { ucnv_close(Converter); }
};
using TConverterPtr = std::unique_ptr<UConverter, TConverterCloser>;

TConverterPtr OpenConverter(const char* Name)
{
    UErrorCode Error = U_ZERO_ERROR;
    TConverterPtr Converter(ucnv_open(Name, &Error));
    if (U_FAILURE(Error))
        throw Exception(std::string("no converter for ") + Name + ": " + u_errorName(Error));
    return Converter;
}

const char* SourceName(TSourceEncoding Source)
{
    switch (Source) {
    case seUtf8: return "UTF-8";
    case seUtf16LE: return "UTF-16LE";
    case seUtf16BE: return "UTF-16BE";
    case seCp932: break;
    }
    return "windows-31j";
}

// A character the font's encoding lacks becomes one "?".
extern "C" void LostFromUnicode(const void* Context, UConverterFromUnicodeArgs* Args,
                                const UChar*, int32_t, UChar32, UConverterCallbackReason Reason,
                                UErrorCode* Error)
{
    if (Reason > UCNV_IRREGULAR)
        return; // reset, close, clone: nothing to substitute
    ++*static_cast<int64_t*>(const_cast<void*>(Context));
    *Error = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(Args, "?", 1, 0, Error);
}

// An invalid or incomplete sequence of the source becomes one "?".
extern "C" void LostToUnicode(const void* Context, UConverterToUnicodeArgs* Args, const char*,
                              int32_t, UConverterCallbackReason Reason, UErrorCode* Error)
{
    if (Reason > UCNV_IRREGULAR)
        return;
    ++*static_cast<int64_t*>(const_cast<void*>(Context));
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
    } kNames[] = {{"auto", teAuto},       {"utf-8", teUtf8},     {"utf8", teUtf8},
                  {"utf-16", teUtf16},    {"utf16", teUtf16},    {"cp932", teCp932},
                  {"shift_jis", teCp932}, {"sjis", teCp932},     {"windows-31j", teCp932}};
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
    case teAuto: break;
    }
    return "auto";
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
    if (!Valid_ || Ended_)
        return Valid_;
    if (const void* Zero = std::memchr(Piece.data(), 0, Piece.size())) {
        Piece = Piece.substr(0, static_cast<size_t>(static_cast<const char*>(Zero) - Piece.data()));
        Ended_ = true;
    }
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

TDetectedEncoding DetectEncoding(std::string_view Bytes, TTextEncoding Choice)
{
    const TDetectedEncoding Mark = DetectByteOrderMark(Bytes);
    switch (Choice) {
    case teCp932:
        return {seCp932, 0};
    case teUtf8:
        return {seUtf8, Mark.Encoding == seUtf8 ? Mark.MarkLength : 0};
    case teUtf16:
        if (Mark.Encoding == seUtf16LE || Mark.Encoding == seUtf16BE)
            return Mark;
        return {seUtf16LE, 0};
    case teAuto:
        break;
    }
    if (Mark.MarkLength > 0)
        return Mark;
    TUtf8Validator Validator;
    Validator.Feed(Bytes);
    return {Validator.IsUtf8Text() ? seUtf8 : seCp932, 0};
}

struct TTextDecoder::TState {
    TConverterPtr From, To;
    UChar Pivot[kPivotSize];
    UChar* PivotSource = Pivot;
    UChar* PivotTarget = Pivot;
    bool Started = false;
    int64_t Lost = 0;
};

TTextDecoder::TTextDecoder(TSourceEncoding Source, TFontCharset Target)
    : State_(std::make_unique<TState>())
{
    State_->From = OpenConverter(SourceName(Source));
    State_->To = OpenConverter(Target == fcCp932 ? "windows-31j" : "windows-1252");
    // The one-way mappings take the characters that other Japanese encodings
    // use for the same glyphs (WAVE DASH, DOUBLE VERTICAL LINE, MINUS SIGN ...).
    ucnv_setFallback(State_->To.get(), true);
    UErrorCode Error = U_ZERO_ERROR;
    ucnv_setToUCallBack(State_->From.get(), LostToUnicode, &State_->Lost, nullptr, nullptr, &Error);
    ucnv_setFromUCallBack(State_->To.get(), LostFromUnicode, &State_->Lost, nullptr, nullptr,
                          &Error);
    if (U_FAILURE(Error))
        throw Exception(std::string("cannot set up the text converter: ") + u_errorName(Error));
}

TTextDecoder::~TTextDecoder() = default;

int64_t TTextDecoder::LostCharacters() const { return State_->Lost; }

void TTextDecoder::Convert(std::string_view Piece, bool Last, std::string& Out)
{
    TState& S = *State_;
    const char* Source = Piece.data();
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
            throw Exception(std::string("text conversion failed: ") + u_errorName(Error));
        break;
    }
    Out.resize(Written);
}
