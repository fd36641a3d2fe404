// Page setup end to end, read back with pdftotext: page counts in header and
// footer fields, and the reading order of columns.
#include "CliTestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

class PageLayout : public ::testing::Test {
protected:
    TTestFolder Folder;
};

std::string Lines(int From, int To)
{
    std::string S;
    for (int I = From; I <= To; ++I)
        S += "row " + std::to_string(I) + "\n";
    return S;
}

// Every page of a run of three files shows its page within the file and
// within the document against the real counts.
TEST_F(PageLayout, PageOfCountsAreTheRealOnes)
{
    Folder.Write("a.txt", Lines(1, 200)); // 3 pages of 88 lines
    Folder.Write("b.txt", "");            // 1 page
    Folder.Write("c.txt", Lines(1, 100)); // 2 pages
    for (const char* Compress : {"1", "0"}) {
        Folder.Write("s.ini", std::string("[GroupBox3]\nCheckBox1=") + Compress +
                                  "\n[PageSetup]\nFooterLeft=<{file} {page} of {pages}>\n"
                                  "FooterRight=<{docpage} of {docpages}>\n");
        const TRunResult R = RunCli(
            {"-f", "-s", "s.ini", "-o", "out.pdf", "a.txt", "b.txt", "c.txt"}, Folder.Path());
        ASSERT_EQ(R.Exit, 0) << R.Err;
        ASSERT_TRUE(QpdfCheckPasses("out.pdf", Folder.Path()));
        const std::vector<std::string> Pages = PdfToTextPages("out.pdf", Folder.Path());
        const char* Expected[][2] = {
            {"<a.txt 1 of 3>", "<1 of 6>"}, {"<a.txt 2 of 3>", "<2 of 6>"},
            {"<a.txt 3 of 3>", "<3 of 6>"}, {"<b.txt 1 of 1>", "<4 of 6>"},
            {"<c.txt 1 of 2>", "<5 of 6>"}, {"<c.txt 2 of 2>", "<6 of 6>"},
        };
        ASSERT_EQ(Pages.size(), 6u);
        for (size_t P = 0; P < Pages.size(); ++P) {
            EXPECT_NE(Pages[P].find(Expected[P][0]), std::string::npos) << P << Pages[P];
            EXPECT_NE(Pages[P].find(Expected[P][1]), std::string::npos) << P << Pages[P];
            // Today's page number stays where no template replaces it (the
            // embedded font's ToUnicode map gives its hyphens back as they are).
            const std::string Hyphen = "-";
            EXPECT_NE(Pages[P].find(Hyphen + " " + std::to_string(P + 1) + " " + Hyphen),
                      std::string::npos)
                << Pages[P];
        }
    }
}

// pdftotext reads the columns of a page one after the other, each in order.
TEST_F(PageLayout, ColumnsReadInOrder)
{
    Folder.Write("a.txt", Lines(1, 130));
    Folder.Write("s.ini", "[GroupBox1]\nRadioButton2=1\n[GroupBox3]\nCheckBox3=0\nCheckBox4=0\n"
                          "CheckBox5=0\n[PageSetup]\nColumns=3\n");
    const TRunResult R = RunCli({"-f", "-s", "s.ini", "-o", "out.pdf", "a.txt"}, Folder.Path());
    ASSERT_EQ(R.Exit, 0) << R.Err;
    const std::vector<std::string> Pages = PdfToTextPages("out.pdf", Folder.Path());
    ASSERT_EQ(Pages.size(), 1u);
    // Landscape A4 with a frame: 60 lines a column, so 130 lines fill two
    // columns and start the third.
    size_t At = 0;
    for (int I = 1; I <= 130; ++I) {
        const size_t Next = Pages[0].find("row " + std::to_string(I) + "\n", At);
        ASSERT_NE(Next, std::string::npos) << I << "\n" << Pages[0];
        At = Next;
    }
}

// The two-column golden file reads column after column: the numbers of the
// source lines (01: to 51:) come in order, and so do the wrapped parts.
TEST_F(PageLayout, TwoColumnGoldenReadsInOrder)
{
    const std::vector<std::string> Pages =
        PdfToTextPages(std::string(QORVA_GOLDEN) + "/columns.pdf", Folder.Path());
    ASSERT_GE(Pages.size(), 2u);
    std::string Text;
    for (const std::string& Page : Pages)
        Text += Page;
    const size_t Ring = Text.find("buffer.c");
    ASSERT_NE(Ring, std::string::npos);
    size_t At = Ring;
    for (int I = 1; I <= 51; ++I) {
        char Number[8];
        std::snprintf(Number, sizeof Number, "%02d:", I);
        const size_t Next = Text.find(Number, At);
        ASSERT_NE(Next, std::string::npos) << Number;
        At = Next;
    }
    // A long comment wrapped at its spaces keeps its words whole and in order.
    At = Ring;
    for (const char* Word : {"Copies", "caller", "retry", "draining", "overwrites", "unread"}) {
        const size_t Next = Text.find(Word, At);
        ASSERT_NE(Next, std::string::npos) << Word;
        At = Next;
    }
}

} // namespace
