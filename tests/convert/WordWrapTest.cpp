// Wrapping at break opportunities and cutting off with a marker.
#include "convert/WordWrap.h"
#include "pdf/PDF_Types.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

// MS Gothic at 10 points: 5 points a one-byte character, 10 a two-byte one.
TMeasureFont Gothic10()
{
    TMeasureFont Font;
    AssignMeasureFont(ftGothic, Font);
    Font.Height = -10;
    return Font;
}

// The segments of Line fed in parts of PartSize bytes (0: whole).
template <class TWrapper, class... TArgs>
std::vector<std::string> Segments(std::string_view Line, size_t PartSize, TArgs&&... Args)
{
    std::vector<std::string> Out;
    TWrapper Wrapper(Gothic10(), std::forward<TArgs>(Args)...,
                     [&](std::string_view Segment) { Out.emplace_back(Segment); });
    // A part size of 0 feeds the whole line in one call; otherwise Feed gets pieces that can split
    // a two-byte character, as parts of 1 or 3 bytes do.
    if (PartSize == 0)
        PartSize = Line.size();
    for (size_t I = 0; I < Line.size(); I += PartSize)
        Wrapper.Feed(Line.substr(I, PartSize));
    // Finish comes after the last Feed so that the remaining text comes out as the last segment,
    // such as "jumps".
    Wrapper.Finish();
    return Out;
}

using TList = std::vector<std::string>;

TEST(WordWrap, BreaksAtTheLastOpportunityBeforeTheMargin)
{
    // In A the break before 。 would start a line with it, so the expected cut moves お down
    // together with 。.
    const std::string A = AnsiFromNative("あいうえお。かき");
    const std::string B = AnsiFromNative("あいうえ「おか」");
    // Prefix opens every segment after the first, as in the numbered case.
    const struct {
        const char* Name;
        std::string Line, Prefix;
        TList Expected;
    } Cases[] = {
        {"words", "the quick brown fox jumps", "", {"the quick", "brown fox", "jumps"}},
        {"blanks hang past the margin", "abcdefghij   klm", "", {"abcdefghij", "klm"}},
        {"a word wider than the width", "abcdefghijklmnop qr", "", {"abcdefghij", "klmnop qr"}},
        {"the number stays with its text",
         "01: the quick brown fox",
         "  : ",
         {"01: the", "  : quick", "  : brown", "  : fox"}},
        {"no 。 at a line start", A, "", {AnsiFromNative("あいうえ"), AnsiFromNative("お。かき")}},
        {"no 「 at a line end", B, "", {AnsiFromNative("あいうえ"), AnsiFromNative("「おか」")}},
    };
    // Each case runs whole and in parts of 1 and 3 bytes, so the result must not depend on where
    // the calls to Feed split the line.
    for (const auto& C : Cases)
        for (size_t Part : {size_t(0), size_t(1), size_t(3)})
            EXPECT_EQ((Segments<TWordWrapper>(C.Line, Part, 50, C.Prefix, fcCp932)), C.Expected)
                << C.Name << " in parts of " << Part;
}

TEST(CutWrap, KeepsWhatFitsWithTheMarker)
{
    const std::string Arrow = "\x81\xA8"; // → (10 points)
    for (size_t Part : {size_t(0), size_t(1)}) {
        // At width 50 the 10-point marker leaves 40 points for text: eight 5-point letters,
        // "abcdefgh".
        EXPECT_EQ((Segments<TCutWrapper>("abcdefghijklmnop", Part, 50, Arrow)),
                  (TList{"abcdefgh" + Arrow}));
        // The same budget with two-byte characters: four of them at 10 points each, then the
        // arrow.
        EXPECT_EQ((Segments<TCutWrapper>(AnsiFromNative("あいうえおか"), Part, 50, Arrow)),
                  (TList{AnsiFromNative("あいうえ→")}));
        // A line that fits is passed on without the marker.
        EXPECT_EQ((Segments<TCutWrapper>("abc", Part, 50, Arrow)), (TList{"abc"}));
    }
}

} // namespace
