/*
 * Turns lines written for a terminal into plain text plus style runs, and maps those runs onto
 * segments cut from such a line. TAnsiStyler::Style walks a line byte by byte. ReadEscape consumes
 * escape sequences and passes SGR parameters to ApplySgr, which changes the current style. A
 * backspace marks an overstrike, and every other character goes through Append. Runs are (Start,
 * Style) pairs in increasing Start order, each lasting until the next, and StyleAt, SliceRuns and
 * PrependPlain read and rebuild them. TSegmentStyles::Next keeps a cursor into its line between
 * calls, so segments must be passed to it in order.
 */
#include "highlight/StyledText.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr char kEscape = 0x1B;
constexpr char kBackspace = 0x08;

// Red goes in the low byte, green in the next and blue in the third: Rgb(1, 2, 3) is 0x030201.
constexpr TColor Rgb(int R, int G, int B)
{
    return static_cast<TColor>(R) | static_cast<TColor>(G) << 8 | static_cast<TColor>(B) << 16;
}

// One SGR parameter with its colon-separated sub-parameters; -1 where empty.
using TParameter = std::vector<int>;

// There is always at least one parameter, so "" gives {{-1}}, which ApplySgr reads as 0 (reset).
// ";" starts a parameter, ":" a sub-parameter, digits build the latest value and other bytes are
// skipped: "1;38:5:208" gives {{1}, {38, 5, 208}}.
std::vector<TParameter> SplitParameters(std::string_view Text)
{
    std::vector<TParameter> Result(1);
    Result.back().push_back(-1);
    for (const char C : Text) {
        if (C == ';') {
            Result.emplace_back(1, -1);
        } else if (C == ':') {
            Result.back().push_back(-1);
        } else if (C >= '0' && C <= '9') {
            int& Value = Result.back().back();
            // Capping at 100000 before multiplying keeps the value below 1000010 however many
            // digits follow, so it cannot overflow.
            Value = std::min(Value < 0 ? 0 : Value, 100000) * 10 + (C - '0');
        }
    }
    return Result;
}

// The colour of "38;5;N", "38;2;R;G;B" or their colon forms (48 for a
// Background), starting at Params[I]; advances I past what it used. False
// when malformed.
bool ReadExtendedColor(const std::vector<TParameter>& Params, size_t& I, TColor& Color,
                       bool Background)
{
    const TParameter& Head = Params[I];
    std::vector<int> Values;
    if (Head.size() > 1) {
        Values.assign(Head.begin() + 1, Head.end()); // 38:5:N, 38:2:[CS:]R:G:B
        if (Values.size() == 5 && Values[0] == 2)
            Values.erase(Values.begin() + 1); // the colour space
    } else {
        for (size_t J = I + 1; J < Params.size() && Values.size() < 4; ++J) {
            Values.push_back(Params[J].front());
            if (Values.front() == 5 && Values.size() == 2)
                break;
        }
        I += Values.size();
    }
    // Empty values (-1) become 0 and larger ones stop at 255.
    auto Component = [](int V) { return V < 0 ? 0 : std::min(V, 255); };
    if (Values.size() >= 2 && Values[0] == 5) {
        Color = Background ? BackgroundPaletteColor(Component(Values[1]))
                           : PaletteColor(Component(Values[1]));
        return true;
    }
    if (Values.size() >= 4 && Values[0] == 2) {
        Color = Rgb(Component(Values[1]), Component(Values[2]), Component(Values[3]));
        return true;
    }
    // "38;2;1" ends here with Values {2, 1}.
    return false;
}

} // namespace

TColor PaletteColor(int Index)
{
    // The terminal's 16 colours, darker where the usual ones (yellow, white,
    // cyan, green) fade into white paper.
    static constexpr TColor kBasic[16] = {
        Rgb(0, 0, 0),       Rgb(205, 0, 0),    Rgb(0, 140, 0),   Rgb(160, 120, 0),
        Rgb(0, 0, 205),     Rgb(170, 0, 170),  Rgb(0, 140, 140), Rgb(128, 128, 128),
        Rgb(102, 102, 102), Rgb(235, 0, 0),    Rgb(0, 175, 0),   Rgb(190, 150, 0),
        Rgb(40, 40, 255),   Rgb(210, 0, 210),  Rgb(0, 165, 165), Rgb(160, 160, 160)};
    // Negative indexes take entry 0.
    if (Index < 16)
        return kBasic[std::max(Index, 0)];
    if (Index < 232) {
        static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
        // Indexes 16 to 231 form a 6x6x6 cube with red the slowest digit: 208 gives Cube 192,
        // levels 5, 2, 0, so (255, 135, 0).
        const int Cube = Index - 16;
        return Rgb(kLevels[Cube / 36], kLevels[Cube / 6 % 6], kLevels[Cube % 6]);
    }
    // The rest are 24 grays from 8 in steps of 10 (232 is 8, 255 is 238), and indexes above 255
    // count as 255.
    const int Gray = 8 + 10 * (std::min(Index, 255) - 232);
    return Rgb(Gray, Gray, Gray);
}

TColor BackgroundPaletteColor(int Index)
{
    static constexpr TColor kBasic[16] = {
        Rgb(0, 0, 0),       Rgb(205, 0, 0),   Rgb(0, 205, 0),   Rgb(205, 205, 0),
        Rgb(0, 0, 238),     Rgb(205, 0, 205), Rgb(0, 205, 205), Rgb(229, 229, 229),
        Rgb(127, 127, 127), Rgb(255, 0, 0),   Rgb(0, 255, 0),   Rgb(255, 255, 0),
        Rgb(92, 92, 255),   Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 255, 255)};
    // Only the 16 basic colours differ from PaletteColor.
    return Index < 16 ? kBasic[std::max(Index, 0)] : PaletteColor(Index);
}

TColor TTextStyle::Foreground() const
{
    // Reversed text takes the background colour, or white where none is set.
    if (!Reverse)
        return Color;
    return HasBackground ? Background : Rgb(255, 255, 255);
}

bool TTextStyle::Behind(TColor& Behind) const
{
    // Under Reverse the text colour fills the background, so the answer is always true.
    if (Reverse) {
        Behind = Color;
        return true;
    }
    Behind = Background;
    return HasBackground;
}

TTextStyle StyleAt(const TStyleRuns& Runs, size_t Offset)
{
    TTextStyle Style;
    // The last run starting at or before Offset holds. Before the first run, or with no runs, the
    // default style comes back.
    for (const TStyleRun& Run : Runs) {
        if (Run.Start > Offset)
            break;
        Style = Run.Style;
    }
    return Style;
}

void PrependPlain(TStyleRuns& Runs, size_t Count)
{
    if (Count == 0)
        return;
    // Every run moves by Count, and a default-style run at 0 goes in front. On empty Runs that run
    // is all there is.
    for (TStyleRun& Run : Runs)
        Run.Start += Count;
    Runs.insert(Runs.begin(), TStyleRun{});
}

TStyleRuns SliceRuns(const TStyleRuns& Runs, size_t Begin, size_t End)
{
    // The slice opens with the style in force at Begin and keeps, rebased, the runs starting
    // strictly inside (Begin, End). From {0:A, 5:B, 9:C}, Begin 3 and End 8 give {0:A, 2:B}. It is
    // never empty, so Next may take Result.back().
    TStyleRuns Slice{{0, StyleAt(Runs, Begin)}};
    for (const TStyleRun& Run : Runs)
        if (Run.Start > Begin && Run.Start < End)
            Slice.push_back({Run.Start - Begin, Run.Style});
    return Slice;
}

TStyleRuns TSegmentStyles::Next(std::string_view Segment)
{
    size_t Lead = 0;
    // Every segment but the first may begin with Prefix_, which is not matched against Line_ and
    // is shown plain.
    if (!First_ && !Prefix_.empty() && Segment.starts_with(Prefix_))
        Lead = Prefix_.size();
    First_ = false;
    const std::string_view Body = Segment.substr(Lead);
    // Spaces in Line_ that the segment does not begin with are skipped. For Line_ "foo bar",
    // Prefix_ "  " and segments "foo" then "  bar", the second call skips the space at 3 and
    // matches "bar" from 4.
    if (!Body.empty() && Body[0] != ' ')
        while (Cursor_ < Line_.size() && Line_[Cursor_] == ' ')
            ++Cursor_;
    size_t Same = 0;
    // Only the bytes equal to Line_ from the cursor take its styles, and Cursor_ stays after them
    // for the next call.
    while (Same < Body.size() && Cursor_ + Same < Line_.size() && Body[Same] == Line_[Cursor_ + Same])
        ++Same;
    TStyleRuns Result = SliceRuns(Runs_, Cursor_, Cursor_ + Same);
    Cursor_ += Same;
    PrependPlain(Result, Lead);
    // Bytes past the matched part get the default style instead of carrying on the last one.
    if (Lead + Same < Segment.size() && Result.back().Style != TTextStyle())
        Result.push_back({Lead + Same, TTextStyle()});
    return Result;
}

size_t TAnsiStyler::CharacterLength(std::string_view Line, size_t I) const
{
    const auto Byte = static_cast<unsigned char>(Line[I]);
    // For a byte equal to Escape_ with one after it, the length is what FallbackSequenceLength
    // gives for that next byte, cut to what remains of Line.
    if (Byte == Escape_ && I + 1 < Line.size())
        return std::min(FallbackSequenceLength(static_cast<unsigned char>(Line[I + 1])), Line.size() - I);
    // In code page 932 a lead byte and its follower stay together, so a backspace treats them as
    // one character.
    if (Charset_ == fcCp932 && IsLeadByte(static_cast<unsigned char>(Line[I])) && I + 1 < Line.size())
        return 2;
    return 1;
}

void TAnsiStyler::Append(std::string_view Character, const TTextStyle& Style)
{
    std::string& Text = *Text_;
    TStyleRuns& Runs = *Runs_;
    // Consecutive characters with the same style share a run.
    if (Runs.empty() || Runs.back().Style != Style)
        Runs.push_back({Text.size(), Style});
    // The last character's start and style are kept for an overstrike that may follow.
    LastStart_ = Text.size();
    LastStyle_ = Style;
    Text.append(Character);
}

void TAnsiStyler::Style(std::string_view Line, std::string& Text, TStyleRuns& Runs)
{
    // Text_ and Runs_ point at the outputs only during this call, and Append writes through them.
    Text.clear();
    Runs.clear();
    Text_ = &Text;
    Runs_ = &Runs;
    LastStart_ = std::string::npos;
    Backspaced_ = false;
    size_t I = 0;
    while (I < Line.size()) {
        if (Line[I] == kEscape) {
            I = ReadEscape(Line, I);
            continue;
        }
        if (Line[I] == kBackspace) {
            // A backspace before any character is ignored.
            Backspaced_ = LastStart_ != std::string::npos;
            ++I;
            continue;
        }
        const std::string_view Character = Line.substr(I, CharacterLength(Line, I));
        I += Character.size();
        if (!Backspaced_) {
            Append(Character, Style_);
            continue;
        }
        // An overstrike: the character under the backspace and this one.
        Backspaced_ = false;
        // A copy, because Text is cut back below.
        const std::string Under = Text.substr(LastStart_);
        TTextStyle Style = LastStyle_;
        std::string_view Shown = Character;
        // "a\ba" shows a bold "a", "_\bx" an underlined "x", and "x\b_" an underlined "x" as well.
        if (Under == Character) {
            Style.Bold = true;
        } else if (Under == "_") {
            Style.Underline = true;
        } else if (Character == "_") {
            Style.Underline = true;
            Shown = Under;
        } else {
            Style = Style_; // one character typed over another
        }
        // The character underneath goes, with any run that started at it, so Append can merge or
        // reopen a run in the new style.
        Text.resize(LastStart_);
        while (!Runs.empty() && Runs.back().Start >= Text.size())
            Runs.pop_back();
        Append(std::string(Shown), Style);
    }
    Text_ = nullptr;
    Runs_ = nullptr;
}

size_t TAnsiStyler::ReadEscape(std::string_view Line, size_t I)
{
    const size_t End = Line.size();
    // The result is the index after the sequence; everything before it is left out of the text.
    ++I; // ESC
    if (I == End)
        return End;
    const char Kind = Line[I++];
    if (Kind == '[') {
        // CSI: parameters 0x30-0x3F, intermediates 0x20-0x2F, final 0x40-0x7E.
        const size_t Start = I;
        while (I < End && Line[I] >= 0x30 && Line[I] <= 0x3F)
            ++I;
        const size_t ParametersEnd = I;
        while (I < End && Line[I] >= 0x20 && Line[I] <= 0x2F)
            ++I;
        // The byte that ended the sequence early is not consumed and is read again as text.
        if (I == End || Line[I] < 0x40 || Line[I] > 0x7E)
            return I; // broken: dropped up to here
        const std::string_view Parameters = Line.substr(Start, ParametersEnd - Start);
        // Only an "m" with no intermediates, whose parameters start with a digit, ":" or ";",
        // changes the style. Forms starting with "<" to "?" and every other CSI sequence are
        // dropped.
        if (Line[I] == 'm' && ParametersEnd == I
            && (Parameters.empty() || (Parameters[0] >= '0' && Parameters[0] <= ';')))
            ApplySgr(Parameters);
        return I + 1;
    }
    if (Kind == ']' || Kind == 'P' || Kind == 'X' || Kind == '^' || Kind == '_') {
        // A string up to BEL or ESC \ (OSC, DCS, SOS, PM, APC): dropped.
        while (I < End) {
            if (Line[I] == 0x07)
                return I + 1;
            if (Line[I] == kEscape && I + 1 < End && Line[I + 1] == '\\')
                return I + 2;
            ++I;
        }
        // An unterminated string drops the rest of the line.
        return End;
    }
    // ESC, intermediates, one final byte (charset designations and the like).
    if (Kind >= 0x20 && Kind <= 0x2F) {
        while (I < End && Line[I] >= 0x20 && Line[I] <= 0x2F)
            ++I;
        // The min keeps an ESC with intermediates but no final byte from reaching past End.
        return std::min(I + 1, End);
    }
    // Any other kind drops just ESC and that one byte.
    return I;
}

void TAnsiStyler::ApplySgr(std::string_view Parameters)
{
    const std::vector<TParameter> Params = SplitParameters(Parameters);
    // Parameters apply left to right, so later ones win, and codes not handled below are skipped.
    for (size_t I = 0; I < Params.size(); ++I) {
        const TParameter& P = Params[I];
        // An empty parameter counts as 0, so "ESC[;1m" resets and then turns bold.
        const int Code = P.front() < 0 ? 0 : P.front();
        if (Code == 0) {
            Style_ = TTextStyle();
        } else if (Code == 1) {
            Style_.Bold = true;
        } else if (Code == 3) {
            Style_.Italic = true;
        } else if (Code == 4) {
            Style_.Underline = P.size() < 2 || P[1] != 0; // 4:0 is "no underline"
        } else if (Code == 21) {
            Style_.Underline = true; // double underline
        } else if (Code == 22) {
            Style_.Bold = false;
        } else if (Code == 23) {
            Style_.Italic = false;
        } else if (Code == 24) {
            Style_.Underline = false;
        } else if (Code == 7) {
            Style_.Reverse = true;
        } else if (Code == 27) {
            Style_.Reverse = false;
        } else if (Code >= 40 && Code <= 47) {
            Style_.HasBackground = true;
            Style_.Background = BackgroundPaletteColor(Code - 40);
        } else if (Code >= 100 && Code <= 107) {
            Style_.HasBackground = true;
            Style_.Background = BackgroundPaletteColor(Code - 100 + 8);
        } else if (Code == 49) {
            Style_.HasBackground = false;
            Style_.Background = 0;
        } else if (Code >= 30 && Code <= 37) {
            Style_.Color = PaletteColor(Code - 30);
        } else if (Code >= 90 && Code <= 97) {
            Style_.Color = PaletteColor(Code - 90 + 8);
        } else if (Code == 39) {
            Style_.Color = 0;
        } else if (Code == 38 || Code == 48) {
            TColor Color = 0;
            // A malformed extended colour leaves the style as it was. In the semicolon form the
            // parameters it took are not read again as codes.
            if (!ReadExtendedColor(Params, I, Color, Code == 48))
                continue;
            if (Code == 38) {
                Style_.Color = Color;
            } else {
                Style_.HasBackground = true;
                Style_.Background = Color;
            }
        }
    }
}
