// Cutting an over-wide line into segments by measured width.
#include "convert/WrapLine.h"

#include "convert/FallbackFonts.h"
#include "platform/CodePage.h"

#include <array>

namespace {

// Measures growing segments without measuring them anew at every character:
// a width is ceil(units * height / 1000) of the sum of the characters' width
// units, so a running sum of units gives exactly what TextWidth gives for
// the whole segment. The units of a character are its width in a font of
// height 1000.
class TSegmentMeter {
public:
    explicit TSegmentMeter(const TMeasureFont& Font) : Font_(Font), UnitFont_(Font)
    {
        Incremental_ = Font.Height < 0;
        HalfHeight_ = HalfPointHeight(Font);
        UnitFont_.Height = -1000;
        ByteUnits_.fill(-1);
    }

    int64_t Units(std::string_view Text)
    {
        if (Text.size() == 1)
            return ByteUnits(static_cast<unsigned char>(Text[0]));
        return TextWidth(UnitFont_, Text);
    }

    // The units of a one-byte character.
    int ByteUnits(unsigned char Byte)
    {
        int& Cached = ByteUnits_[Byte];
        if (Cached < 0) {
            const char Text = static_cast<char>(Byte);
            Cached = TextWidth(UnitFont_, std::string_view(&Text, 1));
        }
        return Cached;
    }

    // The fewest units whose width reaches Limit, or -1 when widths are not
    // summed from units (every segment is then measured whole).
    int64_t UnitsReaching(int Limit) const
    {
        if (!Incremental_)
            return -1;
        if (Limit <= 0)
            return 0;
        // With H the height in half points:
        // ceil(Units * H / 2000) >= Limit  <=>  Units * H >= 2000 * Limit - 1999
        return (2000 * static_cast<int64_t>(Limit) - 1999 + HalfHeight_ - 1) / HalfHeight_;
    }

    // Width of a segment whose text is Segment and whose units sum to Units.
    int Width(std::string_view Segment, int64_t SumUnits) const
    {
        if (!Incremental_)
            return TextWidth(Font_, Segment);
        return WidthOfUnits(Font_, SumUnits);
    }

private:
    const TMeasureFont& Font_;
    TMeasureFont UnitFont_;
    bool Incremental_;
    int64_t HalfHeight_;
    std::array<int, 256> ByteUnits_;
};

} // namespace

struct TLineWrapper::TMeter {
    explicit TMeter(const TMeasureFont& Font) : Font(Font), Meter(this->Font) {}
    TMeasureFont Font; // a copy: the caller's font may change meanwhile
    TSegmentMeter Meter;
};

TLineWrapper::TLineWrapper(const TMeasureFont& Font, int MaxWidth, std::string_view Prefix,
                           TOnSegment OnSegment)
    : Meter_(std::make_unique<TMeter>(Font)),
      // The limit leaves a margin as wide as "AA" at the right edge.
      Limit_(MaxWidth - TextWidth(Font, "AA")), Prefix_(Prefix),
      PrefixUnits_(Prefix.empty() ? 0 : Meter_->Meter.Units(Prefix)),
      OnSegment_(std::move(OnSegment))
{
    if (Font.Fallback)
        Escape_ = Font.Fallback->Escape;
    FullUnits_ = Meter_->Meter.UnitsReaching(Limit_);
    Segment_.reserve(256);
}

TLineWrapper::~TLineWrapper() = default;

void TLineWrapper::Add(std::string_view Character)
{
    if (Character.size() > 1 && static_cast<unsigned char>(Character[0]) == Escape_) {
        Escaped_.append(Character);
        return;
    }
    AddEscaped();
    AddUnits(Character, Meter_->Meter.Units(Character));
}

void TLineWrapper::AddEscaped()
{
    if (Escaped_.empty())
        return;
    const std::string Run = std::move(Escaped_);
    Escaped_.clear();
    size_t Begin = 0;
    Meter_->Font.Fallback->ClusterUnits(Run, [&](size_t End, int64_t Units) {
        AddUnits(std::string_view(Run).substr(Begin, End - Begin), Units);
        Begin = End;
    });
}

void TLineWrapper::AddUnits(std::string_view Character, int64_t Units)
{
    Segment_.append(Character);
    SegmentUnits_ += Units;
    HasCharacter_ = true;
    if (Meter_->Meter.Width(Segment_, SegmentUnits_) >= Limit_)
        EndSegment();
}

void TLineWrapper::EndSegment()
{
    OnSegment_(Segment_);
    Segment_.assign(Prefix_);
    SegmentUnits_ = PrefixUnits_;
    HasCharacter_ = false;
}

size_t TLineWrapper::AddSingleBytes(std::string_view Bytes, size_t I)
{
    AddEscaped();
    // The same rule as Add, character by character, with the limit turned
    // into a sum of units: the run is copied once, not byte by byte.
    const size_t Start = I;
    int64_t Units = SegmentUnits_;
    bool Full = false;
    while (I < Bytes.size() && !IsLeadByte(static_cast<unsigned char>(Bytes[I]))
           && static_cast<unsigned char>(Bytes[I]) != Escape_) {
        Units += Meter_->Meter.ByteUnits(static_cast<unsigned char>(Bytes[I]));
        ++I;
        if (Units >= FullUnits_) {
            Full = true;
            break;
        }
    }
    Segment_.append(Bytes.data() + Start, I - Start);
    SegmentUnits_ = Units;
    HasCharacter_ = HasCharacter_ || I > Start;
    if (Full)
        EndSegment(); // the character that reaches the limit ends the segment
    return I;
}

size_t TLineWrapper::CharacterLength(std::string_view Bytes) const
{
    const unsigned char First = static_cast<unsigned char>(Bytes[0]);
    if (First == Escape_)
        return Bytes.size() < 2 ? 2 : FallbackSequenceLength(static_cast<unsigned char>(Bytes[1]));
    return IsLeadByte(First) ? 2 : 1;
}

void TLineWrapper::Feed(std::string_view Bytes)
{
    size_t I = 0;
    // A character that the previous part cut takes its rest from this one.
    while (!Held_.empty() && I < Bytes.size()) {
        Held_ += Bytes[I++];
        if (Held_.size() >= CharacterLength(Held_)) {
            Add(Held_);
            Held_.clear();
        }
    }
    while (I < Bytes.size()) {
        const unsigned char Byte = static_cast<unsigned char>(Bytes[I]);
        if (IsLeadByte(Byte) || Byte == Escape_) {
            const size_t Length = CharacterLength(Bytes.substr(I));
            if (I + Length > Bytes.size()) {
                Held_.assign(Bytes.substr(I));
                return;
            }
            Add(Bytes.substr(I, Length));
            I += Length;
        } else if (FullUnits_ >= 0) {
            I = AddSingleBytes(Bytes, I);
        } else {
            Add(Bytes.substr(I, 1));
            ++I;
        }
    }
}

void TLineWrapper::Finish()
{
    // A lone lead byte at the end of the line stands alone.
    if (!Held_.empty()) {
        Add(Held_);
        Held_.clear();
    }
    AddEscaped();
    if (HasCharacter_)
        OnSegment_(Segment_);
    Segment_.clear();
    SegmentUnits_ = 0;
    HasCharacter_ = false;
}

int WrapLine(std::string_view Line, TStringList& Segments, const TMeasureFont& Font,
             int MaxWidth, std::string_view Prefix)
{
    if (TextWidth(Font, Line) < MaxWidth) {
        Segments.emplace_back(Line);
        return static_cast<int>(Segments.size());
    }
    TLineWrapper Wrapper(Font, MaxWidth, Prefix,
                         [&](std::string_view Segment) { Segments.emplace_back(Segment); });
    Wrapper.Feed(Line);
    Wrapper.Finish();
    return static_cast<int>(Segments.size());
}
