// Wrapping at break opportunities (ICU's line breaker, Japanese rules
// included) and cutting a line off with a marker.
#include "convert/WordWrap.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// One line breaker per thread: creating one loads ICU's rules.
icu::BreakIterator& LineBreaker()
{
    thread_local std::unique_ptr<icu::BreakIterator> Breaker = [] {
        UErrorCode Status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> B(
            icu::BreakIterator::createLineInstance(icu::Locale::getJapanese(), Status));
        if (U_FAILURE(Status) || !B)
            throw Exception(Tr("ICU: no line breaker: %1", u_errorName(Status)));
        return B;
    }();
    return *Breaker;
}

// The UTF-16 unit that stands for one character of the font's bytes, for
// finding break opportunities only. Windows-1252 bytes above ASCII are read
// as Latin-1 (letters and signs alike for the line breaker).
char16_t BreakUnit(std::string_view Character, TFontCharset Charset)
{
    const auto First = static_cast<unsigned char>(Character[0]);
    if (First < 0x80)
        return First;
    if (Charset == fcWindows1252)
        return First >= 0xA0 ? First : u'\u00C0';
    const std::u16string Units = Utf16FromAnsi(Character);
    return Units.empty() ? u'\u30FB' : Units[0];
}

} // namespace

TWidthMeter::TWidthMeter(const TMeasureFont& Font) : Font_(Font), UnitFont_(Font)
{
    UnitFont_.Height = -1000;
    ByteUnits_.fill(-1);
}

int64_t TWidthMeter::Units(std::string_view Character)
{
    if (Character.size() != 1)
        return TextWidth(UnitFont_, Character);
    int& Cached = ByteUnits_[static_cast<unsigned char>(Character[0])];
    if (Cached < 0)
        Cached = TextWidth(UnitFont_, Character);
    return Cached;
}

int TWidthMeter::Width(int64_t Units) const
{
    // What TextWidth gives for the whole text: the units, rounded up.
    return WidthOfUnits(Font_, Units);
}

// ---------------------------------------------------------------------------

TCharacterFeeder::TCharacterFeeder(std::function<void(std::string_view)> OnCharacter)
    : OnCharacter_(std::move(OnCharacter))
{
}

void TCharacterFeeder::Feed(std::string_view Bytes)
{
    size_t I = 0;
    if (HeldLead_ && !Bytes.empty()) {
        const char Pair[2] = {Lead_, Bytes[0]};
        HeldLead_ = false;
        OnCharacter_(std::string_view(Pair, 2));
        I = 1;
    }
    while (I < Bytes.size()) {
        if (!IsLeadByte(static_cast<unsigned char>(Bytes[I]))) {
            OnCharacter_(Bytes.substr(I, 1));
            ++I;
        } else if (I + 1 < Bytes.size()) {
            OnCharacter_(Bytes.substr(I, 2));
            I += 2;
        } else {
            HeldLead_ = true; // its second byte comes with the next part
            Lead_ = Bytes[I];
            ++I;
        }
    }
}

void TCharacterFeeder::Finish()
{
    if (HeldLead_) {
        HeldLead_ = false;
        OnCharacter_(std::string_view(&Lead_, 1)); // a lone lead byte stands alone
    }
}

// ---------------------------------------------------------------------------

TWordWrapper::TWordWrapper(const TMeasureFont& Font, int MaxWidth, std::string_view Prefix,
                           TFontCharset Charset, TOnSegment OnSegment)
    : Meter_(Font), MaxWidth_(MaxWidth), Prefix_(Prefix), Charset_(Charset),
      OnSegment_(std::move(OnSegment)),
      Feeder_([this](std::string_view Character) { Add(Character); })
{
    for (size_t I = 0; I < Prefix_.size(); ++I)
        PrefixUnits_ += Meter_.Units(Prefix_.substr(I, 1));
    Buffer_.reserve(256);
}

void TWordWrapper::Feed(std::string_view Bytes)
{
    Feeder_.Feed(Bytes);
}

void TWordWrapper::Add(std::string_view Character)
{
    // Blanks at a break hang past the margin: none starts the next segment.
    if (SkipBlanks_ && Character == " ")
        return;
    SkipBlanks_ = false;
    Buffer_.append(Character);
    const int64_t Before = Characters_.empty() ? 0 : Characters_.back().Units;
    Characters_.push_back({Buffer_.size(), Before + Meter_.Units(Character)});
    // The line number (or the prefix) that starts every segment is never
    // split from its text: the text starts after as many bytes as the prefix.
    if (Buffer_.size() > Prefix_.size() && Meter_.Width(Characters_.back().Units) > MaxWidth_)
        Break();
}

void TWordWrapper::Break()
{
    // The characters of the text (after the prefix), and how many fit.
    size_t First = 0;
    while (First < Characters_.size() && Characters_[First].End <= Prefix_.size())
        ++First;
    const size_t Count = Characters_.size() - First;
    size_t Fit = 0;
    while (Fit < Count && Meter_.Width(Characters_[First + Fit].Units) <= MaxWidth_)
        ++Fit;
    // Blanks after what fits may hang past the margin.
    size_t Hang = Fit;
    while (Hang < Count && Buffer_[Characters_[First + Hang].End - 1] == ' ')
        ++Hang;

    const size_t TextStart = First == 0 ? 0 : Characters_[First - 1].End;
    std::u16string Units;
    Units.reserve(Count);
    size_t Start = TextStart;
    for (size_t K = 0; K < Count; ++K) {
        const size_t End = Characters_[First + K].End;
        Units.push_back(BreakUnit(std::string_view(Buffer_).substr(Start, End - Start), Charset_));
        Start = End;
    }
    icu::BreakIterator& Breaker = LineBreaker();
    const icu::UnicodeString Text(false, Units.data(), static_cast<int32_t>(Units.size()));
    Breaker.setText(Text);
    int32_t Cut = Hang == Count ? static_cast<int32_t>(Count)
                                : Breaker.preceding(static_cast<int32_t>(Hang) + 1);
    if (Cut <= 0 || Cut == icu::BreakIterator::DONE)
        Cut = static_cast<int32_t>(Fit > 0 ? Fit : 1); // no opportunity: at the character
    const size_t CutByte = Characters_[First + static_cast<size_t>(Cut) - 1].End;

    std::string_view Segment = std::string_view(Buffer_).substr(0, CutByte);
    while (Segment.size() > TextStart + 1 && Segment.back() == ' ')
        Segment.remove_suffix(1);
    OnSegment_(Segment);

    const std::string Rest = Buffer_.substr(CutByte);
    SkipBlanks_ = true;
    Buffer_.assign(Prefix_);
    Characters_.clear();
    if (!Prefix_.empty())
        Characters_.push_back({Prefix_.size(), PrefixUnits_});
    for (size_t I = 0; I < Rest.size();) {
        const size_t Length =
            IsLeadByte(static_cast<unsigned char>(Rest[I])) && I + 1 < Rest.size() ? 2 : 1;
        Add(std::string_view(Rest).substr(I, Length));
        I += Length;
    }
}

void TWordWrapper::Finish()
{
    Feeder_.Finish();
    if (Buffer_.size() > Prefix_.size())
        OnSegment_(Buffer_);
    Buffer_.clear();
    Characters_.clear();
}

// ---------------------------------------------------------------------------

TCutWrapper::TCutWrapper(const TMeasureFont& Font, int MaxWidth, std::string Marker,
                         TOnSegment OnSegment)
    : Meter_(Font), Marker_(std::move(Marker)), OnSegment_(std::move(OnSegment)),
      Feeder_([this](std::string_view Character) { Add(Character); })
{
    int64_t MarkerUnits = 0;
    TCharacterFeeder Characters(
        [&](std::string_view Character) { MarkerUnits += Meter_.Units(Character); });
    Characters.Feed(Marker_);
    Characters.Finish();
    // The text is cut where it and the marker still fit.
    Limit_ = MaxWidth - Meter_.Width(MarkerUnits);
}

void TCutWrapper::Feed(std::string_view Bytes)
{
    if (!Cut_)
        Feeder_.Feed(Bytes);
}

void TCutWrapper::Add(std::string_view Character)
{
    if (Cut_)
        return;
    const int64_t Units = Units_ + Meter_.Units(Character);
    if (Meter_.Width(Units) > Limit_ && !Segment_.empty()) {
        Cut_ = true;
        OnSegment_(Segment_ + Marker_);
        return;
    }
    Segment_.append(Character);
    Units_ = Units;
}

void TCutWrapper::Finish()
{
    if (!Cut_) {
        Feeder_.Finish();
        if (!Cut_)
            OnSegment_(Segment_);
    }
    Segment_.clear();
}
