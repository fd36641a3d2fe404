// Terminal output as styled text: SGR sequences, other escapes and
// backspace overstrikes, and the font codes of bold and italic.
#include "highlight/StyledText.h"

#include "convert/ConvertSettings.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor Rgb(int R, int G, int B)
{
    return static_cast<TColor>(R) | static_cast<TColor>(G) << 8 | static_cast<TColor>(B) << 16;
}

TTextStyle Plain() { return {}; }
TTextStyle Bold(TColor Color = 0) { return {Color, true, false, false}; }
TTextStyle Italic() { return {0, false, true, false}; }
TTextStyle Underline(TColor Color = 0) { return {Color, false, false, true}; }
TTextStyle Colour(TColor Color) { return {Color, false, false, false}; }

TEST(AnsiStyler, SequencesAndOverstrikes)
{
    const TColor Red = PaletteColor(1), BrightBlue = PaletteColor(12);
    struct {
        const char* Name;
        std::string Line;
        std::string Text;
        TStyleRuns Runs;
    } const Cases[] = {
        {"plain", "abc", "abc", {{0, Plain()}}},
        {"red and reset", "a\x1B[31mred\x1B[0mb", "aredb", {{0, Plain()}, {1, Colour(Red)}, {4, Plain()}}},
        {"empty parameter resets", "\x1B[1mB\x1B[mx", "Bx", {{0, Bold()}, {1, Plain()}}},
        {"bold red in one", "\x1B[1;31mX", "X", {{0, Bold(Red)}}},
        {"bright colour", "\x1B[94mX", "X", {{0, Colour(BrightBlue)}}},
        {"256 colours, cube", "\x1B[38;5;196mX", "X", {{0, Colour(Rgb(255, 0, 0))}}},
        {"256 colours, gray", "\x1B[38;5;244mX", "X", {{0, Colour(Rgb(128, 128, 128))}}},
        {"256 colours, basic", "\x1B[38;5;1mX", "X", {{0, Colour(Red)}}},
        {"true colour", "\x1B[38;2;10;20;30mX", "X", {{0, Colour(Rgb(10, 20, 30))}}},
        {"true colour, colon form", "\x1B[38:2::10:20:30mX", "X", {{0, Colour(Rgb(10, 20, 30))}}},
        {"background ignored, then bold", "\x1B[48;5;21;1mX", "X", {{0, Bold()}}},
        {"default colour", "\x1B[31mr\x1B[39mx", "rx", {{0, Colour(Red)}, {1, Plain()}}},
        {"italic on and off", "\x1B[3mi\x1B[23mx", "ix", {{0, Italic()}, {1, Plain()}}},
        {"underline on and off", "\x1B[4mu\x1B[24mx", "ux", {{0, Underline()}, {1, Plain()}}},
        {"underline off by 4:0", "\x1B[4mu\x1B[4:0mx", "ux", {{0, Underline()}, {1, Plain()}}},
        {"bold off by 22", "\x1B[1mb\x1B[22mx", "bx", {{0, Bold()}, {1, Plain()}}},
        {"cursor movement dropped", "a\x1B[2Kb\x1B[10;5Hc", "abc", {{0, Plain()}}},
        {"private mode dropped", "a\x1B[?25lb", "ab", {{0, Plain()}}},
        {"title (OSC) dropped", "\x1B]0;title\x07x\x1B]2;t\x1B\\y", "xy", {{0, Plain()}}},
        {"charset designation dropped", "\x1B(Bx", "x", {{0, Plain()}}},
        {"broken sequence at the end", "x\x1B[31", "x", {{0, Plain()}}},
        {"bold overstrike", "B\bBx", "Bx", {{0, Bold()}, {1, Plain()}}},
        {"underline overstrike", "_\bUx", "Ux", {{0, Underline()}, {1, Plain()}}},
        {"underline, other order", "U\b_", "U", {{0, Underline()}}},
        {"bold underlined", "_\bX\bX", "X", {{0, {0, true, false, true}}}},
        {"overstrike in colour", "\x1B[31mA\bA", "A", {{0, Bold(Red)}}},
        {"typed over", "a\bb", "b", {{0, Plain()}}},
        {"leading backspace dropped", "\bx", "x", {{0, Plain()}}},
        {"double-byte overstrike", "\x93\xFA\b\x93\xFA", "\x93\xFA", {{0, Bold()}}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TAnsiStyler Styler(fcCp932);
        std::string Text;
        TStyleRuns Runs;
        Styler.Style(Case.Line, Text, Runs);
        EXPECT_EQ(Text, Case.Text);
        EXPECT_EQ(Runs, Case.Runs);
    }
}

TEST(AnsiStyler, StyleCarriesOverLines)
{
    TAnsiStyler Styler(fcWindows1252);
    std::string Text;
    TStyleRuns Runs;
    Styler.Style("\x1B[1;32mgreen", Text, Runs);
    Styler.Style("still", Text, Runs);
    EXPECT_EQ(Runs, (TStyleRuns{{0, Bold(PaletteColor(2))}}));
    Styler.Style("\x1B[0m", Text, Runs);
    EXPECT_EQ(Text, "");
    EXPECT_TRUE(Runs.empty());
    EXPECT_EQ(Styler.Style(), Plain());
}

TEST(StyledText, FontCodesAndRuns)
{
    // The bold and italic forms a face index gives: Japanese and Times
    // plain, bold, italic, bold-italic; Courier and Helvetica plain, bold,
    // bold-oblique, oblique.
    EXPECT_EQ(FontTypeOf(ftGothic / 4, true, false), ftGothicBold);
    EXPECT_EQ(FontTypeOf(ftMinchoBold / 4, false, true), ftMinchoItalic);
    EXPECT_EQ(FontTypeOf(ftCourier / 4, false, true), ftCourierOblique);
    EXPECT_EQ(FontTypeOf(ftHelvetica / 4, true, true), ftHelveticaBoldOblique);
    EXPECT_EQ(FontTypeOf(ftTimesBold / 4, true, true), ftTimesBoldItalic);

    const TStyleRuns Runs{{0, Plain()}, {3, Bold()}, {6, Plain()}};
    EXPECT_EQ(SliceRuns(Runs, 4, 8), (TStyleRuns{{0, Bold()}, {2, Plain()}}));
    EXPECT_EQ(StyleAt(Runs, 5), Bold());
    TStyleRuns Numbered{{0, Bold()}, {2, Plain()}};
    PrependPlain(Numbered, 4);
    EXPECT_EQ(Numbered, (TStyleRuns{{0, Plain()}, {4, Bold()}, {6, Plain()}}));
}

// The segments the wrappers cut: the character wrapper's with the prefix,
// the word wrapper's that drop blanks at the break, the cut-off line with
// its marker.
TEST(StyledText, SegmentsFindTheirRuns)
{
    const std::string Line = "01: ab  cd";
    const TStyleRuns Runs{{0, Plain()}, {4, Bold()}, {8, Underline()}};
    struct {
        const char* Name;
        std::vector<std::string> Segments;
        std::vector<TStyleRuns> Expected;
    } const Cases[] = {
        {"whole", {"01: ab  cd"}, {Runs}},
        {"by character, prefix plain",
         {"01: ab ", "     cd"},
         {{{0, Plain()}, {4, Bold()}}, {{0, Plain()}, {4, Bold()}, {5, Underline()}}}},
        {"by word, blanks dropped",
         {"01: ab", "    cd"},
         {{{0, Plain()}, {4, Bold()}}, {{0, Plain()}, {4, Underline()}}}},
        {"cut off with a marker", {"01: a>"}, {{{0, Plain()}, {4, Bold()}, {5, Plain()}}}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TSegmentStyles Styles(Line, Runs, "    ");
        for (size_t I = 0; I < Case.Segments.size(); ++I)
            EXPECT_EQ(Styles.Next(Case.Segments[I]), Case.Expected[I]) << I;
    }
}

TEST(AnsiStyler, EscapedFallbackCharacterOverstrikesWhole)
{
    // U+2010 (hyphen) escaped in CP932 text: 0xFF and its three UTF-8 bytes.
    const std::string Hyphen = "\xFF\xE2\x80\x90";
    TAnsiStyler Styler(fcCp932, FallbackEscape(fcCp932));
    std::string Text;
    TStyleRuns Runs;
    Styler.Style(Hyphen + "\b" + Hyphen + "x", Text, Runs);
    EXPECT_EQ(Text, Hyphen + "x");
    EXPECT_EQ(Runs, (TStyleRuns{{0, Bold()}, {4, Plain()}}));
}

} // namespace
