// Any installed font family at any size of half points, and the size chosen
// to fit a number of characters per line or lines per page, end to end. The
// fonts come from the packages scripts/install-deps.sh installs.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FontChoice : public ::testing::Test {
protected:
    TTestFolder Folder;
    std::string Fonts = PackageFontsOnly(Folder);

    TRunResult Convert(std::vector<std::string> Args)
    {
        Args.insert(Args.begin(), {"-f", "-q", "-s", "none.ini", "-o", "out.pdf"});
        return RunCli(Args, Folder.Path(), {Fonts});
    }
};

// The lines of a page's text made only of Letter, as pdftotext reads them.
std::vector<std::string> LinesOf(const std::string& Page, char Letter)
{
    std::vector<std::string> Lines;
    size_t Start = 0;
    while (Start < Page.size()) {
        size_t End = Page.find('\n', Start);
        if (End == std::string::npos)
            End = Page.size();
        const std::string Line = Page.substr(Start, End - Start);
        if (!Line.empty() && Line.find_first_not_of(Letter) == std::string::npos)
            Lines.push_back(Line);
        Start = End + 1;
    }
    return Lines;
}

// A family is embedded whatever the settings say, at the size given.
TEST_F(FontChoice, FamilyAtHalfPointSizeIsEmbedded)
{
    Folder.Write("a.txt", "int main(void) { return 0; }\n");
    for (const char* Embed : {"--embed-fonts", "--no-embed-fonts"}) {
        SCOPED_TRACE(Embed);
        const TRunResult R =
            Convert({"--font", "DejaVu Sans Mono", "--font-size", "10.5", Embed, "a.txt"});
        ASSERT_EQ(R.Exit, 0) << R.Err;
        ASSERT_TRUE(QpdfCheckPasses("out.pdf", Folder.Path()));
        const std::string Qdf = QdfOf(Folder / "out.pdf", Folder.Path());
        EXPECT_NE(Qdf.find("/FontFile2"), std::string::npos);
        EXPECT_NE(Qdf.find(" 10.5 Tf"), std::string::npos);
        const TRunResult Fonts = RunProgram("pdffonts", {"out.pdf"}, Folder.Path());
        const size_t Line = Fonts.Out.find("DejaVuSansMono ");
        ASSERT_NE(Line, std::string::npos) << Fonts.Out;
        EXPECT_NE(Fonts.Out.substr(Line, Fonts.Out.find('\n', Line) - Line).find(" yes yes yes "),
                  std::string::npos)
            << Fonts.Out;
        EXPECT_NE(PdfToTextPages("out.pdf", Folder.Path()).at(0).find("int main(void) { return 0; }"),
                  std::string::npos);
    }
}

// N characters fit on one line, and one more wraps: in a face measured by
// its tables and in a family measured by its glyphs.
TEST_F(FontChoice, CharactersPerLineFitAndOneMoreWraps)
{
    struct {
        const char* Font;
        int Length;
        size_t Lines;
    } const Cases[] = {
        {"gothic", 100, 1}, {"gothic", 101, 2},
        {"DejaVu Sans Mono", 100, 1}, {"DejaVu Sans Mono", 101, 2},
        {"courier", 80, 1}, {"courier", 81, 2},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Font) + " " + std::to_string(Case.Length));
        Folder.Write("a.txt", std::string(size_t(Case.Length), 'x') + "\n");
        const std::string Chars = Case.Length % 10 == 0 ? std::to_string(Case.Length)
                                                        : std::to_string(Case.Length - 1);
        const TRunResult R = Convert({"--font", Case.Font, "--chars-per-line", Chars, "a.txt"});
        ASSERT_EQ(R.Exit, 0) << R.Err;
        const std::vector<std::string> Lines = LinesOf(PdfToTextPages("out.pdf", Folder.Path()).at(0), 'x');
        EXPECT_EQ(Lines.size(), Case.Lines);
        size_t Total = 0;
        for (const std::string& L : Lines)
            Total += L.size();
        EXPECT_EQ(Total, size_t(Case.Length)); // nothing lost
    }
}

// N lines in the column of the first page, the next on the second; with
// characters per line too, the smaller size holds both.
TEST_F(FontChoice, LinesPerPageFillTheFirstPage)
{
    std::string Text;
    for (int I = 1; I <= 120; ++I)
        Text += "row " + std::to_string(I) + "\n";
    Folder.Write("a.txt", Text);
    for (const std::vector<std::string>& Extra :
         {std::vector<std::string>{}, {"--chars-per-line", "20"}, {"--font", "DejaVu Serif"}}) {
        std::vector<std::string> Args = {"--lines-per-page", "50", "a.txt"};
        Args.insert(Args.begin(), Extra.begin(), Extra.end());
        const TRunResult R = Convert(Args);
        ASSERT_EQ(R.Exit, 0) << R.Err;
        const std::vector<std::string> Pages = PdfToTextPages("out.pdf", Folder.Path());
        ASSERT_GE(Pages.size(), 2u);
        EXPECT_NE(Pages[0].find("row 50\n"), std::string::npos) << Pages[0];
        EXPECT_EQ(Pages[0].find("row 51\n"), std::string::npos) << Pages[0];
        EXPECT_NE(Pages[1].find("row 51\n"), std::string::npos) << Pages[1];
    }
}

// What cannot be used is refused with a message that names it.
TEST_F(FontChoice, UnusableValuesAreRefused)
{
    Folder.Write("a.txt", "text\n");
    struct {
        std::vector<std::string> Args;
        const char* Ini;
        int Exit;
        const char* Message;
    } const Cases[] = {
        {{"--font", "No Such Family 28"}, "", 2, "there is no font family \"No Such Family 28\""},
        {{"--font-size", "2.5"}, "", 2, "takes 3 to 144 in steps of 0.5 (10, 10.5), not \"2.5\""},
        {{"--font-size", "10.3"}, "", 2, "takes 3 to 144 in steps of 0.5 (10, 10.5), not \"10.3\""},
        {{"--font-size", "145"}, "", 2, "takes 3 to 144 in steps of 0.5 (10, 10.5), not \"145\""},
        {{}, "[GroupBox2]\nFontSizePoints=10.3\n", 1, "FontSizePoints: a font size from 3 to 144"},
        {{}, "[GroupBox2]\nFontFamily=No Such Family 28\n", 1, "there is no font family \"No Such Family 28\""},
        {{"--chars-per-line", "2000"}, "", 1, "2000 characters do not fit on a line even at 3 points"},
        {{"--lines-per-page", "1000"}, "", 1, "1000 lines do not fit in a column even at 3 points"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Message);
        Folder.Write("none.ini", Case.Ini);
        std::vector<std::string> Args = Case.Args;
        Args.push_back("a.txt");
        const TRunResult R = Convert(Args);
        EXPECT_EQ(R.Exit, Case.Exit);
        EXPECT_NE(R.Err.find(Case.Message), std::string::npos) << R.Err;
    }
}

} // namespace
