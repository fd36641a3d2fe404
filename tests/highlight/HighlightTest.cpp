// Syntax highlighting: the language of a file, and the styles of its lines.
#include "highlight/Highlight.h"

#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

TEST(Highlight, LanguageOfAFile)
{
    struct {
        const char* Name;
        const char* Choice;
        const char* Path;
        const char* Start;
        const char* LangFile; // "" for none
    } const Cases[] = {
        {"extension", "auto", "ring.c", "", "c.lang"},
        {"extension, upper case choice", "AUTO", "count.py", "", "python.lang"},
        {"shebang over an extension two languages share", "auto", "check.pl",
         "#!/usr/bin/perl -w\nuse strict;\n", "perl.lang"},
        {"extension without a shebang", "auto", "facts.pl", "parent(a, b).\n", "prolog.lang"},
        {"extension where the shebang names nothing known", "auto", "x.c", "#!/no/such-tool\n",
         "c.lang"},
        {"shebang through env with a version", "auto", "count", "#!/usr/bin/env python3\nimport os\n",
         "python.lang"},
        {"shebang", "auto", "run", "#!/bin/bash\n", "sh.lang"},
        {"Emacs mode line", "auto", "notes", "# -*- mode: ruby -*-\n", "ruby.lang"},
        {"Vim mode line", "", "build", "x = 1\n# vim: set ft=python :\n", "python.lang"},
        {"nothing known", "auto", "notes.txt", "hello\n", ""},
        {"chosen language decides", "Python", "ring.c", "", "python.lang"},
        {"chosen language unknown", "no-such-language", "ring.c", "", ""},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(HighlightLanguage(Case.Choice, Case.Path, Case.Start), Case.LangFile);
    }
    EXPECT_TRUE(IsHighlightChoice("off"));
    EXPECT_TRUE(IsHighlightChoice("cpp"));
    EXPECT_FALSE(IsHighlightChoice("klingon"));
}

// The text comes out as it went in; keywords bold and comments italic in
// black and white, also where a comment goes on over lines; a Shift-JIS
// character whose second byte is a backslash (表) does not hide the end of
// a string, and no style changes inside a character.
TEST(Highlight, LinesKeepTheirTextAndGetStyles)
{
    const TTextStyle Plain{}, Bold{0, true, false, false}, Italic{0, false, true, false};
    const std::unique_ptr<TLineStyler> C = MakeHighlighter(HighlightLanguage("c", "", ""), hsMono,
                                                           fcCp932, -1);
    struct {
        std::string Line;
        TStyleRuns Runs;
    } const Lines[] = {
        {"return x; /* a", {{0, Bold}, {6, Plain}, {10, Italic}}},
        {"comment */ y", {{0, Italic}, {10, Plain}}},
        {"s = \"\x95\x5C\"; // end", {{0, Plain}, {10, Italic}}},
        {"\x95\x5C\x95\x5C", {{0, Plain}}},
    };
    for (const auto& L : Lines) {
        SCOPED_TRACE(L.Line);
        std::string Text;
        TStyleRuns Runs;
        C->Style(L.Line, Text, Runs);
        EXPECT_EQ(Text, L.Line);
        EXPECT_EQ(Runs, L.Runs);
    }
    // The colour style keeps the same forms, in colour.
    const std::unique_ptr<TLineStyler> Colour = MakeHighlighter(
        HighlightLanguage("python", "", ""), hsColour, fcWindows1252, -1);
    std::string Text;
    TStyleRuns Runs;
    Colour->Style("def f(): # x", Text, Runs);
    ASSERT_EQ(Runs.size(), 3u);
    EXPECT_TRUE(Runs[0].Style.Bold);
    EXPECT_NE(Runs[0].Style.Color, 0u);
    EXPECT_TRUE(Runs[2].Style.Italic);
    EXPECT_NE(Runs[2].Style.Color, 0u);
}

// Lines are highlighted once and then styled from what was kept, by the
// text and by the state the line begins in: the same line inside and
// outside a comment differs, a line that opens a comment leaves the next
// inside it however often it was seen, and a new file starts outside. A
// keyword is one only as a whole word, wherever the search for it starts.
TEST(Highlight, RepeatedLinesFollowTheirState)
{
    const TTextStyle Plain{}, Bold{0, true, false, false}, Italic{0, false, true, false};
    const std::string LangFile = HighlightLanguage("c", "", "");
    struct {
        bool NewFile;
        std::string Line;
        TStyleRuns Runs;
    } const Lines[] = {
        {true, "x */ int y;", {{0, Plain}, {5, Bold}, {8, Plain}}},
        {false, "/* a", {{0, Italic}}},
        {false, "x */ int y;", {{0, Italic}, {4, Plain}, {5, Bold}, {8, Plain}}},
        {false, "/* a", {{0, Italic}}},
        {false, "", {{0, Plain}}},
        {false, "b", {{0, Italic}}},
        {false, "x */ int y;", {{0, Italic}, {4, Plain}, {5, Bold}, {8, Plain}}},
        {false, "/* a", {{0, Italic}}},
        {true, "b", {{0, Plain}}},
        {false, "int xint = aint + int_x;", {{0, Bold}, {3, Plain}}},
        {false, "x=1int+int;", {{0, Plain}, {7, Bold}, {10, Plain}}},
        {false, "if(x)return(int)y;", {{0, Bold}, {2, Plain}, {5, Bold}, {11, Plain}, {12, Bold}, {15, Plain}}},
        // Lines longer than 4 KiB are printed plain (a word of several
        // kilobytes makes the regular expressions give up); the next line
        // starts in the state the plain one started in.
        {false, "int " + std::string(5000, 'a') + ";", {{0, Plain}}},
        {false, "int y;", {{0, Bold}, {3, Plain}}},
        // At the limit: a line of exactly 4,096 bytes is still highlighted,
        // one of 4,097 is not.
        {false, "int " + std::string(4091, 'a') + ";", {{0, Bold}, {3, Plain}}},
        {false, "int " + std::string(4092, 'a') + ";", {{0, Plain}}},
        {false, "int y;", {{0, Bold}, {3, Plain}}},
        {false, "/* " + std::string(20000, 'x') + " */", {{0, Plain}}},
        {false, "int y;", {{0, Bold}, {3, Plain}}},
    };
    std::unique_ptr<TLineStyler> C;
    for (const auto& L : Lines) {
        SCOPED_TRACE(L.Line);
        if (L.NewFile)
            C = MakeHighlighter(LangFile, hsMono, fcCp932, -1);
        std::string Text;
        TStyleRuns Runs;
        C->Style(L.Line, Text, Runs);
        EXPECT_EQ(Text, L.Line);
        EXPECT_EQ(Runs, L.Runs);
    }
}

// The lines kept for reuse belong to their style: the same file styled in
// black and white and then in colour in one process (two conversions of a
// desktop session) gets its colours, and black and white again none.
TEST(Highlight, KeptLinesAreKeptPerStyle)
{
    const std::string LangFile = HighlightLanguage("c", "", "");
    const std::vector<std::string> Source = {"int x; /* note */", "return x;"};
    const auto Styled = [&](THighlightStyle Style) {
        const std::unique_ptr<TLineStyler> C = MakeHighlighter(LangFile, Style, fcWindows1252, -1);
        std::vector<TStyleRuns> All;
        for (const std::string& Line : Source) {
            std::string Text;
            TStyleRuns Runs;
            C->Style(Line, Text, Runs);
            All.push_back(Runs);
        }
        return All;
    };
    const auto Coloured = [](const std::vector<TStyleRuns>& Lines) {
        int Count = 0;
        for (const TStyleRuns& Runs : Lines)
            for (const TStyleRun& Run : Runs)
                Count += Run.Style.Color != 0;
        return Count;
    };
    const std::vector<TStyleRuns> Mono = Styled(hsMono), Colour = Styled(hsColour);
    EXPECT_EQ(Coloured(Mono), 0);
    EXPECT_EQ(Coloured(Colour), 3); // int, the comment, return
    EXPECT_NE(Mono, Colour);
    EXPECT_EQ(Styled(hsMono), Mono);
    EXPECT_EQ(Styled(hsColour), Colour);
}

} // namespace

// The window's list offers each language once, under its definition's own
// name, not its aliases.
TEST(Highlight, ChoicesNameEachLanguageOnce)
{
    const std::vector<std::string> Choices = HighlightLanguageChoices();
    const std::vector<std::string> Names = HighlightLanguageNames();
    if (Names.empty())
        GTEST_SKIP() << "no source-highlight definitions installed";
    const auto Has = [&](const char* Name) {
        return std::find(Choices.begin(), Choices.end(), Name) != Choices.end();
    };
    EXPECT_TRUE(Has("cpp") && Has("python") && Has("sh"));
    EXPECT_FALSE(Has("cc") || Has("cxx") || Has("c++") || Has("hh"));
    EXPECT_LT(Choices.size(), Names.size());
}
