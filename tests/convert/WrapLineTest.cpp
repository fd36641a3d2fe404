// Cutting over-wide lines: limits, double-byte characters, the continuation
// prefix of numbered lines.
#include "convert/ReadText.h"
#include "convert/WrapLine.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <random>

namespace {

TMeasureFont FontOf(TPDFFontType Type, int Size)
{
    TMeasureFont Font;
    AssignMeasureFont(Type, Font);
    Font.Height = -Size;
    return Font;
}

std::string Repeat(std::string_view Piece, int Count)
{
    std::string S;
    for (int I = 0; I < Count; ++I)
        S += Piece;
    return S;
}

// Length of the character at the start of S.
size_t CharLength(std::string_view S, size_t I)
{
    return IsLeadByte(static_cast<unsigned char>(S[I])) && I + 1 < S.size() ? 2 : 1;
}

// The last character of S (one or two bytes).
std::string_view LastChar(std::string_view S)
{
    size_t I = 0, Start = 0;
    while (I < S.size()) {
        Start = I;
        I += CharLength(S, I);
    }
    return S.substr(Start);
}

// What every wrap must satisfy: segments put back together give the line
// (less the prefixes), every segment but the last reaches the limit and is
// below it without its last character, and no character is split.
void CheckSegments(std::string_view Line, const TStringList& Segments, const TMeasureFont& Font,
                   int MaxWidth, std::string_view Prefix)
{
    const int Limit = MaxWidth - TextWidth(Font, "AA");
    ASSERT_FALSE(Segments.empty());
    std::string Joined;
    for (size_t K = 0; K < Segments.size(); ++K) {
        std::string_view Segment = Segments[K];
        if (K > 0) {
            ASSERT_TRUE(Segment.starts_with(Prefix)) << K;
            Segment.remove_prefix(Prefix.size());
        }
        ASSERT_FALSE(Segment.empty()) << "segment " << K << " holds no character";
        // Each segment starts on a character boundary of the line.
        size_t I = 0;
        while (I < Joined.size())
            I += CharLength(Line, I);
        ASSERT_EQ(I, Joined.size()) << "segment " << K << " starts inside a character";
        Joined += Segment;
        if (K + 1 < Segments.size()) {
            const std::string_view Whole = Segments[K];
            EXPECT_GE(TextWidth(Font, Whole), Limit) << K;
            EXPECT_LT(TextWidth(Font, Whole.substr(0, Whole.size() - LastChar(Whole).size())), Limit)
                << K;
        }
    }
    EXPECT_EQ(Joined, Line);
}

TEST(WrapLine, LineBelowMaxWidthStaysWhole)
{
    const TMeasureFont Font = FontOf(ftCourier, 10);
    TStringList Segments = {"earlier"};
    EXPECT_EQ(WrapLine("short", Segments, Font, 72, ""), 2);
    EXPECT_EQ(Segments.back(), "short");
}

TEST(WrapLine, CharacterReachingTheLimitEndsTheSegment)
{
    // Courier at 10 points: 6 points a character; "AA" is 12, so the limit
    // of a 72-point area is 60, exactly ten characters.
    const TMeasureFont Font = FontOf(ftCourier, 10);
    TStringList Segments;
    EXPECT_EQ(WrapLine(std::string(20, 'x'), Segments, Font, 72, ""), 2);
    EXPECT_EQ(Segments, (TStringList{std::string(10, 'x'), std::string(10, 'x')}));

    // Numbered: the second segment is the prefix and six characters, which
    // reach the limit exactly; no segment of the prefix alone follows.
    Segments.clear();
    const std::string Line = "01: " + std::string(12, 'y');
    EXPECT_EQ(WrapLine(Line, Segments, Font, 72, "  : "), 2);
    EXPECT_EQ(Segments, (TStringList{"01: yyyyyy", "  : yyyyyy"}));

    Segments.clear();
    EXPECT_EQ(WrapLine(std::string(21, 'z'), Segments, Font, 72, ""), 3);
    EXPECT_EQ(Segments.back(), "z");
}

TEST(WrapLine, DoubleByteCharactersAreNeverSplit)
{
    const TMeasureFont Gothic = FontOf(ftGothic, 9);
    struct {
        const char* Name;
        std::string Line;
    } const Cases[] = {
        {"kana after one ASCII byte", "a" + Repeat("\x82\xA0", 200)},
        {"kanji with 0x5C trail bytes", Repeat("\x83\x5C\x95\x5C", 120)},
        {"half-width katakana", Repeat("\xB1\xB2\xB3", 200)},
        {"mixed", Repeat("ab\x93\xFA\x96\x7B\xB6\xC5 ", 80)},
        {"lone lead byte at the end", Repeat("\x82\xA0", 150) + "\x82"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TStringList Segments;
        WrapLine(Case.Line, Segments, Gothic, 549, "");
        EXPECT_GT(Segments.size(), 1u);
        CheckSegments(Case.Line, Segments, Gothic, 549, "");
    }
}

TEST(WrapLine, NumberedLineContinuesUnderItsText)
{
    // Line 7 of a 250-line file, MS Gothic 9 points on A4 with a frame.
    const TMeasureFont Gothic = FontOf(ftGothic, 9);
    std::string Line;
    FormatNumberedLine(7, 3, std::string(150, 'w'), Line);
    TStringList Segments;
    ASSERT_EQ(WrapLine(Line, Segments, Gothic, 549, "   : "), 2);
    EXPECT_TRUE(Segments[0].starts_with("007: w"));
    EXPECT_TRUE(Segments[1].starts_with("   : w"));
    CheckSegments(Line, Segments, Gothic, 549, "   : ");
}

// The cutting rule as written: measure the whole growing segment at every
// character. WrapLine measures incrementally and must agree with it.
TStringList ReferenceWrap(std::string_view Line, const TMeasureFont& Font, int MaxWidth,
                          std::string_view Prefix)
{
    TStringList Segments;
    const int Limit = MaxWidth - TextWidth(Font, "AA");
    if (TextWidth(Font, Line) < MaxWidth)
        return {std::string(Line)};
    std::string Segment;
    for (size_t I = 0; I < Line.size();) {
        const size_t Length = CharLength(Line, I);
        Segment.append(Line.substr(I, Length));
        I += Length;
        if (TextWidth(Font, Segment) >= Limit) {
            Segments.push_back(Segment);
            Segment = Prefix;
        }
    }
    if (!Segment.empty() && Segment != Prefix)
        Segments.push_back(Segment);
    return Segments;
}

TEST(WrapLine, AgreesWithMeasuringWholeSegments)
{
    std::mt19937 Random(12345);
    const TPDFFontType Types[] = {ftGothic, ftMincho, ftCourier, ftHelvetica, ftTimesRoman};
    for (int Round = 0; Round < 400; ++Round) {
        const TMeasureFont Font =
            FontOf(Types[Round % 5], 3 + static_cast<int>(Random() % 70));
        // Some widths leave no room at all: every character ends a segment.
        const int MaxWidth = Round % 7 == 0 ? static_cast<int>(Random() % 40)
                                            : 200 + static_cast<int>(Random() % 1000);
        // Any bytes, or long runs of one-byte characters (ASCII, half-width
        // katakana) between rare two-byte ones.
        const bool Runs = Round % 4 == 0;
        std::string Line(50 + Random() % 700, ' ');
        for (char& C : Line) {
            if (!Runs)
                C = static_cast<char>(Random() % 3 == 0 ? 0x81 + Random() % 0x7C : 0x20 + Random() % 0xE0);
            else if (Random() % 60 == 0)
                C = static_cast<char>(0x81 + Random() % 0x1F);
            else
                C = static_cast<char>(Random() % 8 == 0 ? 0xA1 + Random() % 0x3F : 0x20 + Random() % 0x5F);
        }
        const std::string Prefix = Round % 2 ? "    : " : "";
        SCOPED_TRACE(Round);
        TStringList Segments;
        WrapLine(Line, Segments, Font, MaxWidth, Prefix);
        ASSERT_EQ(Segments, ReferenceWrap(Line, Font, MaxWidth, Prefix));

        // A line that arrives in parts, split anywhere (between the two
        // bytes of a character too), is cut the same way.
        TStringList Parts;
        TLineWrapper Wrapper(Font, MaxWidth, Prefix,
                             [&](std::string_view Segment) { Parts.emplace_back(Segment); });
        for (size_t At = 0; At < Line.size();) {
            const size_t Length = 1 + Random() % 9;
            Wrapper.Feed(std::string_view(Line).substr(At, Length));
            At += Length;
        }
        Wrapper.Finish();
        ASSERT_EQ(Parts, Segments);
    }
}

TEST(WrapLine, AgreesWithMeasuringWholeSegmentsAtEveryWidth)
{
    // Narrow characters at every small size and width, so that the width of
    // a growing segment meets the limit exactly as well as passing it.
    const std::string Line = Repeat("il.", 40) + "\x82\xa0" + Repeat("i", 30);
    for (const TPDFFontType Type : {ftHelvetica, ftTimesRoman, ftGothic}) {
        for (int Size = 1; Size <= 24; ++Size) {
            const TMeasureFont Font = FontOf(Type, Size);
            for (int MaxWidth = 1; MaxWidth <= 160; ++MaxWidth) {
                SCOPED_TRACE(testing::Message() << Type << " " << Size << " " << MaxWidth);
                TStringList Segments;
                WrapLine(Line, Segments, Font, MaxWidth, "");
                ASSERT_EQ(Segments, ReferenceWrap(Line, Font, MaxWidth, ""));
            }
        }
    }
}

} // namespace

namespace {

// Two cells for CJK, one for the rest, as the monospaced faces count them.
struct TCells : TFallbackMeasure {
    int64_t FallbackUnits(char32_t C) const override { return C >= 0x3000 ? 1000 : 500; }
};

} // namespace

// Escaped fallback characters are measured by the fallback and never split,
// also when the parts of a long line cut them.
TEST(WrapLine, FallbackCharactersAreMeasuredAndNeverSplit)
{
    TCells Cells;
    Cells.Escape = FallbackEscape(fcCp932);
    TMeasureFont Gothic = FontOf(ftGothic, 10);
    Gothic.Fallback = &Cells;
    std::string Line, Korean, Accent;
    AppendFallbackCharacter(Korean, fcCp932, U'한');
    AppendFallbackCharacter(Accent, fcCp932, U'é');
    for (int I = 0; I < 60; ++I)
        Line += "a" + Korean + "\x93\xFA" + Accent;
    // "a" 5 + 한 10 + 日 10 + é 5 points.
    EXPECT_EQ(TextWidth(Gothic, "a" + Korean + "\x93\xFA" + Accent), 30);
    for (size_t Part : {size_t(1), size_t(3), Line.size()}) {
        SCOPED_TRACE(Part);
        TStringList Segments;
        TLineWrapper Wrapper(Gothic, 200, "", [&](std::string_view S) { Segments.emplace_back(S); });
        for (size_t I = 0; I < Line.size(); I += Part)
            Wrapper.Feed(std::string_view(Line).substr(I, Part));
        Wrapper.Finish();
        std::string Joined;
        for (const std::string& S : Segments) {
            Joined += S;
            EXPECT_LE(TextWidth(Gothic, S), 200 - TextWidth(Gothic, "AA") + 10);
            EXPECT_TRUE(S.front() == 'a' || S.starts_with(Korean) || S.starts_with("\x93\xFA")
                        || S.starts_with(Accent))
                << "a cut character";
        }
        EXPECT_EQ(Joined, Line);
        EXPECT_GT(Segments.size(), 5u);
    }
}
