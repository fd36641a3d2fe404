// Reading text: tab expansion, the zero byte, line splitting, line numbers,
// and the small number and date helpers of the conversion.
#include "convert/ConvertFiles.h"
#include "convert/DecoratePage.h"
#include "convert/ReadText.h"

#include "support/TestFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace {

using namespace std::string_literals;

// The text of a file as the driver places it: cut at the first zero byte,
// tabs expanded.
std::string ExpandText(std::string_view Raw, int TabWidth)
{
    std::string Out;
    ExpandTabs(TextBeforeZeroByte(Raw), TabWidth, Out);
    return Out;
}

TEST(ExpandText, TabsBecomeFixedRunsOfSpaces)
{
    struct {
        std::string Raw;
        int TabWidth;
        std::string Expected;
    } const Cases[] = {
        {"ab\tc", 8, "ab        c"},   // not to the next tab stop
        {"abcdefg\tx", 4, "abcdefg    x"},
        {"\t\t", 2, "    "},
        {"no tabs", 8, "no tabs"},
        {"", 8, ""},
        {"a\0b\tc"s, 8, "a"},           // a zero byte ends the text
        {"x\ty\0\t\t"s, 2, "x  y"},
        {"\0"s, 8, ""},
        {"\x82\xA0\t\x0C", 4, "\x82\xA0    \x0C"}, // other bytes stay as they are
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Raw);
        EXPECT_EQ(ExpandText(Case.Raw, Case.TabWidth), Case.Expected);
    }
}

TEST(SplitLines, LineEnds)
{
    struct {
        std::string Text;
        std::vector<std::string> Expected;
    } const Cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r", {"a"}},
        {"a\r\n", {"a"}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\rb\rc\r\rd\ne", {"a", "b", "c", "", "d", "e"}},
        {"a\n\rb", {"a", "", "b"}},       // LF CR is two line ends
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"\x0C" "form feed\tstays", {"\x0C" "form feed\tstays"}},
    };
    std::vector<std::string_view> Lines;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        SplitLines(Case.Text, Lines);
        EXPECT_EQ(std::vector<std::string>(Lines.begin(), Lines.end()), Case.Expected);

        // The same lines, and their count, when the text comes in pieces of
        // any size (a line end split between two pieces included), long
        // lines in parts.
        for (size_t PieceSize = 1; PieceSize <= Case.Text.size(); ++PieceSize) {
            SCOPED_TRACE(PieceSize);
            TLineSplitter Splitter(3);
            TLineCounter Counter;
            std::vector<std::string> Got;
            bool Open = false;
            const TLineSplitter::TOnLine OnLine = [&](std::string_view Part, bool Ends) {
                if (!Open)
                    Got.emplace_back();
                Got.back().append(Part);
                Open = !Ends;
            };
            for (size_t At = 0; At < Case.Text.size(); At += PieceSize) {
                Splitter.Feed(std::string_view(Case.Text).substr(At, PieceSize), OnLine);
                Counter.Feed(std::string_view(Case.Text).substr(At, PieceSize));
            }
            Splitter.Finish(OnLine);
            EXPECT_FALSE(Open);
            EXPECT_EQ(Got, Case.Expected);
            EXPECT_EQ(Counter.Count(), static_cast<int64_t>(Case.Expected.size()));
        }
    }
}

TEST(LineNumbers, PaddedToTheDigitsOfTheLineCount)
{
    EXPECT_EQ(DecimalDigits(0), 1);
    EXPECT_EQ(DecimalDigits(9), 1);
    EXPECT_EQ(DecimalDigits(10), 2);
    EXPECT_EQ(DecimalDigits(250), 3);
    EXPECT_EQ(DecimalDigits(1000000), 7);

    std::string Out = "old content";
    FormatNumberedLine(7, DecimalDigits(250), "text", Out);
    EXPECT_EQ(Out, "007: text");
    FormatNumberedLine(9, 1, "", Out);
    EXPECT_EQ(Out, "9: ");
    FormatNumberedLine(10, 2, "%d %s", Out); // the line text is not a format
    EXPECT_EQ(Out, "10: %d %s");
}

TEST(MulDiv, RoundsToTheNearest)
{
    EXPECT_EQ(MulDiv(1, 100, 8), 13);  // 12.5
    EXPECT_EQ(MulDiv(1, 100, 3), 33);
    EXPECT_EQ(MulDiv(2, 100, 3), 67);
    EXPECT_EQ(MulDiv(3, 100, 3), 100);
    EXPECT_EQ(MulDiv(0, 100, 0), -1);
    EXPECT_EQ(MulDiv(40000000, 100, 40000001), 100); // no 32-bit overflow
}

TEST(FormatDateTime, YearMonthDayHourMinute)
{
    EXPECT_TRUE(std::regex_match(FormatDateTime(), std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d)")));
    setenv("TZ", "JST-9", 1);
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    tzset();
    EXPECT_EQ(FormatDateTime(), "2023/11/15 07:13");
    unsetenv("SOURCE_DATE_EPOCH");
}

} // namespace
