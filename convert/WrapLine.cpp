// Cutting an over-wide line into segments by measured width.
#include "convert/ConversionState.h"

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
        Height_ = -static_cast<int64_t>(Font.Height);
        UnitFont_.Height = -1000;
        ByteUnits_.fill(-1);
    }

    int64_t Units(std::string_view Text)
    {
        if (Text.size() == 1) {
            int& Cached = ByteUnits_[static_cast<unsigned char>(Text[0])];
            if (Cached < 0)
                Cached = TextWidth(UnitFont_, Text);
            return Cached;
        }
        return TextWidth(UnitFont_, Text);
    }

    // Width of a segment whose text is Segment and whose units sum to Units.
    int Width(std::string_view Segment, int64_t SumUnits) const
    {
        if (!Incremental_)
            return TextWidth(Font_, Segment);
        return static_cast<int>((SumUnits * Height_ + 999) / 1000);
    }

private:
    const TMeasureFont& Font_;
    TMeasureFont UnitFont_;
    bool Incremental_;
    int64_t Height_;
    std::array<int, 256> ByteUnits_;
};

} // namespace

int WrapLine(std::string_view Line, TStringList& Segments, const TMeasureFont& Font,
             int MaxWidth, std::string_view Prefix)
{
    // The limit leaves a margin as wide as "AA" at the right edge.
    const int Limit = MaxWidth - TextWidth(Font, "AA");
    if (TextWidth(Font, Line) < MaxWidth) {
        Segments.emplace_back(Line);
        return static_cast<int>(Segments.size());
    }

    TSegmentMeter Meter(Font);
    const int64_t PrefixUnits = Prefix.empty() ? 0 : Meter.Units(Prefix);
    std::string Segment;
    Segment.reserve(256);
    int64_t SegmentUnits = 0;
    bool HasCharacter = false;

    size_t I = 0;
    while (I < Line.size()) {
        // A lead byte takes the next byte with it; a lone lead byte at the end
        // stands alone.
        const size_t Length =
            IsLeadByte(static_cast<unsigned char>(Line[I])) && I + 1 < Line.size() ? 2 : 1;
        const std::string_view Character = Line.substr(I, Length);
        I += Length;

        Segment.append(Character);
        SegmentUnits += Meter.Units(Character);
        HasCharacter = true;
        if (Meter.Width(Segment, SegmentUnits) >= Limit) {
            // The character that reaches the limit ends the segment.
            Segments.push_back(Segment);
            Segment.assign(Prefix);
            SegmentUnits = PrefixUnits;
            HasCharacter = false;
        }
    }
    if (HasCharacter)
        Segments.push_back(std::move(Segment));
    return static_cast<int>(Segments.size());
}
