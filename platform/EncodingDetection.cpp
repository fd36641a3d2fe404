// Deciding a text's encoding (mark, UTF-8, uchardet with its Shift-JIS guard); the binary check.
#include "platform/EncodingDetection.h"

#include "platform/AsciiCase.h"
#include "platform/Exceptions.h"
#include "platform/IcuConverter.h"
#include "platform/TextDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <uchardet/uchardet.h>

namespace {

// Bytes of a text's start kept for the detector until it knows it needs them.
constexpr size_t kHeldLimit = 64 * 1024;
// The least uchardet is handed at a time, but for a text's end.
constexpr size_t kChardetChunk = 4096;

} // namespace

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
