// Terminal output as styled text: SGR sequences, other escapes and
// backspace overstrikes, and the font codes of bold and italic.
#include "highlight/StyledText.h"

#include "convert/ConvertSettings.h"

#include <gtest/gtest.h>

namespace {

// Packs R into the low byte, G into the next and B into the third. For example, Rgb(10, 20, 30) is
// 10 + 20·256 + 30·65536 = 1971210. The expected colours below are built this way so that they
// compare equal to the styler's TColor values.
constexpr TColor Rgb(int R, int G, int B)
{
    return static_cast<TColor>(R) | static_cast<TColor>(G) << 8 | static_cast<TColor>(B) << 16;
}

// These helpers fill colour, bold, italic and underline by position. Background and reverse are
// set by name in OnBackground and Reversed.
TTextStyle Plain() { return {}; }
TTextStyle Bold(TColor Color = 0) { return {Color, true, false, false}; }
TTextStyle Italic() { return {0, false, true, false}; }
TTextStyle Underline(TColor Color = 0) { return {Color, false, false, true}; }
TTextStyle Colour(TColor Color) { return {Color, false, false, false}; }
// Style is taken by value and extended. So OnBackground(Blue, Colour(Red)) keeps the red text and
// adds a blue background, and the default empty style gives a background alone.
TTextStyle OnBackground(TColor Background, TTextStyle Style = {})
{
    Style.HasBackground = true;
    Style.Background = Background;
    return Style;
}
// Adds the flag onto any given style, so it nests around OnBackground as in the "reverse with
// colours" case.
TTextStyle Reversed(TTextStyle Style = {})
{
    Style.Reverse = true;
    return Style;
}

// Runs are pairs of an offset into the output Text and the style that starts there. Plain text
// still gets one run at 0.
TEST(AnsiStyler, SequencesAndOverstrikes)
{
    // Palette indexes follow 256-colour numbering: SGR 31 and 38;5;1 both give index 1, and the
    // bright blue 94 gives 12.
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
        {"256-colour background, then bold", "\x1B[48;5;21;1mX", "X",
         {{0, OnBackground(BackgroundPaletteColor(21), Bold())}}},
        {"background 41 and its reset 49", "\x1B[41mr\x1B[49mx", "rx",
         {{0, OnBackground(Rgb(205, 0, 0))}, {1, Plain()}}},
        {"bright background 107", "\x1B[107mw", "w", {{0, OnBackground(Rgb(255, 255, 255))}}},
        {"true-colour background", "\x1B[48;2;1;2;3mX", "X", {{0, OnBackground(Rgb(1, 2, 3))}}},
        {"basic 256-colour background as a terminal shows it", "\x1B[48;5;3mX", "X",
         {{0, OnBackground(Rgb(205, 205, 0))}}},
        {"reverse 7 and its reset 27", "\x1B[7mr\x1B[27mx", "rx", {{0, Reversed()}, {1, Plain()}}},
        {"reverse with colours, reset by 0", "\x1B[31;44;7mr\x1B[0mx", "rx",
         {{0, Reversed(OnBackground(Rgb(0, 0, 238), Colour(Red)))}, {1, Plain()}}},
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
        // A fresh styler for each case, so no colour or bold carries over from an earlier line.
        // fcCp932 makes a two-byte character count as one, so the double-byte overstrike compares
        // both bytes before the backspace with both after it.
        TAnsiStyler Styler(fcCp932);
        std::string Text;
        TStyleRuns Runs;
        // Text and Runs are both outputs. Text loses the escapes and backspaces, and the run
        // offsets index into what remains.
        Styler.Style(Case.Line, Text, Runs);
        EXPECT_EQ(Text, Case.Text);
        EXPECT_EQ(Runs, Case.Runs);
    }
}

// What is drawn: the text's colour and the one behind it, reverse video
// swapping them (white on the text's colour when there is no background).
TEST(AnsiStyler, ReverseVideoSwapsTheColours)
{
    // White is what reverse video draws the text in when the style has no background of its own.
    const TColor Red = PaletteColor(1), Blue = Rgb(0, 0, 238), White = Rgb(255, 255, 255);
    struct {
        const char* Name;
        TTextStyle Style;
        TColor Foreground;
        bool HasBehind;
        TColor Behind;
    } const Cases[] = {
        {"plain", Plain(), 0, false, 0},
        {"red on blue", OnBackground(Blue, Colour(Red)), Red, true, Blue},
        {"reverse", Reversed(), White, true, 0},
        {"reverse red", Reversed(Colour(Red)), White, true, Red},
        {"reverse red on blue", Reversed(OnBackground(Blue, Colour(Red))), Blue, true, Red},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Preset to a value no case expects, so the "reverse" case, which expects 0 (the default
        // text colour), shows that Behind() really wrote it.
        TColor Behind = 12345;
        // For a reversed style, Foreground() gives the background colour when there is one and
        // white when there is not; otherwise it gives the text colour.
        EXPECT_EQ(Case.Style.Foreground(), Case.Foreground);
        // Behind() returns whether anything is drawn behind the text and writes that colour to its
        // argument. Unreversed styles without a background return false.
        EXPECT_EQ(Case.Style.Behind(Behind), Case.HasBehind);
        if (Case.HasBehind) {
            EXPECT_EQ(Behind, Case.Behind);
        }
    }
}

TEST(AnsiStyler, StyleCarriesOverLines)
{
    // One styler is reused across calls, so its state carries from line to line.
    TAnsiStyler Styler(fcWindows1252);
    std::string Text;
    TStyleRuns Runs;
    Styler.Style("\x1B[1;32mgreen", Text, Runs);
    // "still" has no escape, yet its run is bold green, left over from the previous line.
    Styler.Style("still", Text, Runs);
    EXPECT_EQ(Runs, (TStyleRuns{{0, Bold(PaletteColor(2))}}));
    // A line holding only a reset yields empty text and no runs at all, unlike an empty plain
    // line.
    Styler.Style("\x1B[0m", Text, Runs);
    EXPECT_EQ(Text, "");
    EXPECT_TRUE(Runs.empty());
    // With no arguments, Style() reports the current state, which is plain after the reset.
    EXPECT_EQ(Styler.Style(), Plain());
}

TEST(StyledText, FontCodesAndRuns)
{
    // The bold and italic forms a face index gives: Japanese and Times
    // plain, bold, italic, bold-italic; Courier and Helvetica plain, bold,
    // bold-oblique, oblique.
    EXPECT_EQ(FontTypeOf(ftGothic / 4, true, false), ftGothicBold);
    // Font types come in groups of four, so ftMinchoBold / 4 is the same face index as ftMincho /
    // 4. Only the two flags pick the variant, and the bold in the name is dropped here.
    EXPECT_EQ(FontTypeOf(ftMinchoBold / 4, false, true), ftMinchoItalic);
    EXPECT_EQ(FontTypeOf(ftCourier / 4, false, true), ftCourierOblique);
    EXPECT_EQ(FontTypeOf(ftHelvetica / 4, true, true), ftHelveticaBoldOblique);
    EXPECT_EQ(FontTypeOf(ftTimesBold / 4, true, true), ftTimesBoldItalic);

    const TStyleRuns Runs{{0, Plain()}, {3, Bold()}, {6, Plain()}};
    // The bold run from 3 covers offset 4, so the slice opens bold at 0. The plain run at 6
    // becomes 6 − 4 = 2, and runs are cut at offset 8.
    EXPECT_EQ(SliceRuns(Runs, 4, 8), (TStyleRuns{{0, Bold()}, {2, Plain()}}));
    // StyleAt finds the run whose range holds the offset; 5 lies in [3, 6).
    EXPECT_EQ(StyleAt(Runs, 5), Bold());
    TStyleRuns Numbered{{0, Bold()}, {2, Plain()}};
    // Shifts each run by 4 and adds a plain run at 0 for the prefix: bold at 0 moves to 4, and
    // plain at 2 moves to 6.
    PrependPlain(Numbered, 4);
    EXPECT_EQ(Numbered, (TStyleRuns{{0, Plain()}, {4, Bold()}, {6, Plain()}}));
}

// The segments the wrappers cut: the character wrapper's with the prefix,
// the word wrapper's that drop blanks at the break, the cut-off line with
// its marker.
TEST(StyledText, SegmentsFindTheirRuns)
{
    // The prefix "01: " is plain (0 to 3), "ab  " is bold (4 to 7) and "cd" is underlined from 8.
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
        // A fresh TSegmentStyles per case, because Next walks forward through Line, taking each
        // segment from where the last one ended. The "    " prefix that starts continuation
        // segments is styled plain.
        TSegmentStyles Styles(Line, Runs, "    ");
        // In the by-character case, the second segment is the prefix plus " cd" from offset 7. Its
        // blank is still bold, so bold sits at 4 and underline at 5. The cut-off marker ">" at 5
        // is plain.
        for (size_t I = 0; I < Case.Segments.size(); ++I)
            EXPECT_EQ(Styles.Next(Case.Segments[I]), Case.Expected[I]) << I;
    }
}

TEST(AnsiStyler, EscapedFallbackCharacterOverstrikesWhole)
{
    // U+2010 (hyphen) escaped in CP932 text: 0xFF and its three UTF-8 bytes.
    const std::string Hyphen = "\xFF\xE2\x80\x90";
    // FallbackEscape tells the styler how an unmappable character is escaped, so all four bytes
    // compare as one character. Hyphen, backspace, Hyphen becomes one bold character, and the
    // plain "x" run starts at byte 4.
    TAnsiStyler Styler(fcCp932, FallbackEscape(fcCp932));
    std::string Text;
    TStyleRuns Runs;
    Styler.Style(Hyphen + "\b" + Hyphen + "x", Text, Runs);
    EXPECT_EQ(Text, Hyphen + "x");
    EXPECT_EQ(Runs, (TStyleRuns{{0, Bold()}, {4, Plain()}}));
}

} // namespace
