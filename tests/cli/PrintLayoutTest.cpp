// Print layouts end to end: pages on sheets (N-up, booklet), page and line
// ranges, the watermark and the printer's preferences, read back with
// pdfinfo, pdftotext and qpdf.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PrintLayout : public ::testing::Test {
protected:
    void SetUp() override { Folder.Write("s.ini", "[GroupBox3]\nCheckBox1=0\n"); }

    // A text of Lines numbered lines ("line001" ...), five A4 pages for 400.
    void WriteLines(const std::string& Name, int Lines)
    {
        std::string Text;
        for (int I = 1; I <= Lines; ++I) {
            char Line[16];
            std::snprintf(Line, sizeof Line, "line%03d\n", I);
            Text += Line;
        }
        Folder.Write(Name, Text);
    }

    // pdfinfo's value of Key ("Pages", "Page size", "PDF version").
    std::string Info(const std::string& Pdf, const std::string& Key)
    {
        const TRunResult R = RunProgram("pdfinfo", {Pdf}, Folder.Path());
        std::istringstream In(R.Out);
        std::string Line;
        while (std::getline(In, Line))
            if (Line.starts_with(Key + ":")) {
                const size_t Value = Line.find_first_not_of(' ', Key.size() + 1);
                return Line.substr(Value);
            }
        return {};
    }

    // The content of page Page (from 1) of the uncompressed document.
    std::string PageContent(const std::string& Pdf, int Page)
    {
        const std::string Qdf = QdfOf(Folder / Pdf, Folder.Path());
        const size_t Start = Qdf.find("%% Contents for page " + std::to_string(Page) + "\n");
        if (Start == std::string::npos)
            return {};
        const size_t Begin = Qdf.find("stream\n", Start) + 7;
        return Qdf.substr(Begin, Qdf.find("endstream", Begin) - Begin);
    }

    TTestFolder Folder;
};

// Every layout keeps every line once, on sheets of the right size, and the
// page bookmarks lead to the sheet that carries their page.
TEST_F(PrintLayout, PagesOnSheets)
{
    WriteLines("in.txt", 400); // five pages
    struct {
        std::vector<std::string> Options;
        const char* Sheets;
        const char* Size;
        std::vector<int> SheetOfPage; // of each page (five portrait, seven landscape)
        const char* LowerLeft = nullptr; // the first line in the lower left quarter of sheet 1
    } const Cases[] = {
        {{}, "5", "595 x 842 pts (A4)", {1, 2, 3, 4, 5}},
        {{"--nup", "2"}, "3", "842 x 595 pts (A4)", {1, 1, 2, 2, 3}},
        {{"--nup", "4", "--nup-border"}, "2", "595 x 842 pts (A4)", {1, 1, 1, 1, 2}, "line177"},
        {{"--nup", "4", "--nup-order", "columns"}, "2", "595 x 842 pts (A4)", {1, 1, 1, 1, 2}, "line089"},
        {{"--nup", "8"}, "1", "842 x 595 pts (A4)", {1, 1, 1, 1, 1}},
        {{"--nup", "2", "--landscape"}, "4", "595 x 842 pts (A4)", {1, 1, 2, 2, 3, 3, 4}},
        // Eight pages with three blank: sides 8|1, 2|7, 6|3, 4|5.
        {{"--booklet"}, "4", "842 x 595 pts (A4)", {1, 2, 3, 4, 4}},
    };
    for (const auto& Case : Cases) {
        std::vector<std::string> Args = {"-f", "-s", "s.ini", "-o", "out.pdf"};
        Args.insert(Args.end(), Case.Options.begin(), Case.Options.end());
        Args.push_back("in.txt");
        SCOPED_TRACE(::testing::PrintToString(Case.Options));
        const TRunResult R = RunCli(Args, Folder.Path());
        ASSERT_EQ(R.Exit, 0) << R.Err;
        ASSERT_TRUE(QpdfCheckPasses("out.pdf", Folder.Path()));
        EXPECT_EQ(Info("out.pdf", "Pages"), Case.Sheets);
        EXPECT_EQ(Info("out.pdf", "Page size"), Case.Size);
        const std::string Text = RunProgram("pdftotext", {"out.pdf", "-"}, Folder.Path()).Out;
        for (int I = 1; I <= 400; ++I) {
            char Line[16];
            std::snprintf(Line, sizeof Line, "line%03d", I);
            const size_t First = Text.find(Line);
            ASSERT_NE(First, std::string::npos) << Line;
            EXPECT_EQ(Text.find(Line, First + 1), std::string::npos) << Line;
        }
        if (Case.LowerLeft) {
            const std::string Quarter = RunProgram("pdftotext", {"-f", "1", "-l", "1", "-x", "0", "-y", "421",
                                                                 "-W", "297", "-H", "421", "out.pdf", "-"},
                                                   Folder.Path())
                                            .Out;
            EXPECT_EQ(Quarter.find("line"), Quarter.find(Case.LowerLeft)) << Quarter.substr(0, 200);
        }
        const auto Outline = OutlineOf("out.pdf", Folder.Path());
        ASSERT_EQ(Outline.size(), 1u);
        ASSERT_EQ(Outline[0].Kids.size(), Case.SheetOfPage.size());
        for (size_t P = 0; P < Case.SheetOfPage.size(); ++P)
            EXPECT_EQ(Outline[0].Kids[P].Page, Case.SheetOfPage[P]) << "page " << P + 1;
    }
}

// The booklet's sheets are printed turning on the short edge unless the
// settings say otherwise; duplex and copies make the file PDF 1.7, and
// without them it stays 1.3.
TEST_F(PrintLayout, PrinterPreferences)
{
    Folder.Write("in.txt", "text\n");
    struct {
        std::vector<std::string> Options;
        const char* Version;
        std::vector<std::string> Preferences; // in the catalogue, in order
    } const Cases[] = {
        {{}, "1.3", {}},
        {{"--duplex", "long"}, "1.7", {"/Duplex /DuplexFlipLongEdge"}},
        {{"--duplex", "simplex", "--copies", "3"}, "1.7", {"/Duplex /Simplex", "/NumCopies 3"}},
        {{"--booklet"}, "1.7", {"/Duplex /DuplexFlipShortEdge"}},
        {{"--copies", "1"}, "1.3", {}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(::testing::PrintToString(Case.Options));
        std::vector<std::string> Args = {"-f", "-s", "s.ini", "-o", "out.pdf"};
        Args.insert(Args.end(), Case.Options.begin(), Case.Options.end());
        Args.push_back("in.txt");
        ASSERT_EQ(RunCli(Args, Folder.Path()).Exit, 0);
        EXPECT_EQ(Info("out.pdf", "PDF version"), Case.Version);
        const std::string Pdf = ReadFileBytes(Folder / "out.pdf");
        EXPECT_EQ(Pdf.find("/Duplex") != std::string::npos || Pdf.find("/NumCopies") != std::string::npos,
                  !Case.Preferences.empty());
        size_t At = 0;
        for (const std::string& Preference : Case.Preferences) {
            At = Pdf.find(Preference, At);
            EXPECT_NE(At, std::string::npos) << Preference;
        }
    }
    const TRunResult Wrong = RunCli({"-s", "s.ini", "--duplex", "both", "in.txt"}, Folder.Path());
    EXPECT_EQ(Wrong.Exit, 2);
    EXPECT_NE(Wrong.Err.find("default, simplex, long or short"), std::string::npos) << Wrong.Err;
}

// Pages kept keep the numbers of the whole document; a line range keeps the
// file's own line numbers; a real file whose name looks like a range is
// that file.
TEST_F(PrintLayout, PageAndLineRanges)
{
    WriteLines("in.txt", 400);
    ASSERT_EQ(RunCli({"-f", "-s", "s.ini", "--footer", "|{page} of {pages}|", "--pages", "2-3",
                      "-o", "out.pdf", "in.txt"},
                     Folder.Path())
                  .Exit,
              0);
    ASSERT_TRUE(QpdfCheckPasses("out.pdf", Folder.Path()));
    const auto Pages = PdfToTextPages("out.pdf", Folder.Path());
    ASSERT_EQ(Pages.size(), 2u);
    EXPECT_NE(Pages[0].find("2 of 5"), std::string::npos) << Pages[0];
    EXPECT_NE(Pages[1].find("3 of 5"), std::string::npos) << Pages[1];
    EXPECT_NE(Pages[0].find("line089"), std::string::npos);
    // The bookmarks of the pages left out lead to the page that follows.
    const auto Outline = OutlineOf("out.pdf", Folder.Path());
    ASSERT_EQ(Outline.at(0).Kids.size(), 5u);
    EXPECT_EQ(Outline[0].Kids[0].Page, 1);
    EXPECT_EQ(Outline[0].Kids[2].Page, 2);

    std::string Nine;
    for (int I = 1; I <= 9; ++I)
        Nine += "l" + std::to_string(I) + "\n";
    Folder.Write("f.txt", Nine);
    Folder.Write("g.txt:1-2", "a real file\n");
    struct {
        const char* Path;
        std::vector<std::string> Lines;
    } const Cases[] = {
        {"f.txt:3-5", {"3: l3", "4: l4", "5: l5"}},
        {"f.txt:8-20", {"8: l8", "9: l9"}},
        {"g.txt:1-2", {"1: a real file"}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Path);
        const TRunResult R =
            RunCli({"-f", "-s", "s.ini", "--line-numbers", "-o", "l.pdf", Case.Path}, Folder.Path());
        ASSERT_EQ(R.Exit, 0) << R.Err;
        EXPECT_EQ(BodyLines(PageTexts(Folder / "l.pdf", Folder.Path()).at(0)), Case.Lines);
    }
    for (const char* Wrong : {"0-3", "5-2", "x", "3-,"}) {
        const TRunResult R = RunCli({"-s", "s.ini", "--pages", Wrong, "in.txt"}, Folder.Path());
        EXPECT_EQ(R.Exit, 2) << Wrong;
    }
    const TRunResult Beyond =
        RunCli({"-f", "-s", "s.ini", "--pages", "9-12", "-o", "x.pdf", "in.txt"}, Folder.Path());
    EXPECT_EQ(Beyond.Exit, 1);
    EXPECT_NE(Beyond.Err.find("5"), std::string::npos) << Beyond.Err;
}

// The watermark is the first thing drawn on every page, turned, in the
// document's face (Japanese) or with a fallback font for what the face
// lacks (Western).
TEST_F(PrintLayout, WatermarkIsDrawnFirst)
{
    WriteLines("in.txt", 120); // two pages
    struct {
        const char* Font;
        const char* Text;
        std::string FirstRun; // the bytes the watermark's text object starts with
    } const Cases[] = {
        {"gothic", "下書き DRAFT", "<89BA8F9182AB204452414654> Tj"},
        {"times", "DRAFT 下書き", "(DRAFT ) Tj /F"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Font);
        ASSERT_EQ(RunCli({"-f", "-s", "s.ini", "--font", Case.Font, "--watermark", Case.Text,
                          "--watermark-colour", "#C0C0C0", "-o", "out.pdf", "in.txt"},
                         Folder.Path())
                      .Exit,
                  0);
        for (int Page = 1; Page <= 2; ++Page) {
            const std::string Content = PageContent("out.pdf", Page);
            EXPECT_TRUE(Content.starts_with("q 0.5")) << Content.substr(0, 80);
            const size_t Text = Content.find("BT\n");
            EXPECT_NE(Content.find(" cm\n"), std::string::npos);
            EXPECT_LT(Content.find(" cm\n"), Text);
            EXPECT_NE(Content.find("0.75 0.75 0.75 rg"), std::string::npos);
            EXPECT_NE(Content.find(Case.FirstRun, Text), std::string::npos) << Content.substr(0, 300);
            EXPECT_LT(Content.find(Case.FirstRun, Text), Content.find("Q\n"));
            // The body text follows after the watermark's group.
            EXPECT_GT(Content.find("(line0"), Content.find("Q\n"));
        }
    }
}

} // namespace

namespace {

// --print: a printer that cannot be reached fails the run and leaves no
// PDF behind (without --output the PDF is only a temporary file); the PDF
// on standard output cannot be printed.
TEST_F(PrintLayout, PrintingThatFailsLeavesNothing)
{
    Folder.Write("in.txt", "text\n");
    std::filesystem::create_directory(Folder / "tmp");
    const std::vector<std::string> Env = {"TMPDIR=" + Folder / "tmp", "CUPS_SERVER=" + Folder / "no-cupsd"};
    const TRunResult R = RunCli({"-s", "s.ini", "--print=nowhere", "--print-option", "sides=one-sided",
                                 "in.txt"},
                                Folder.Path(), Env);
    EXPECT_EQ(R.Exit, 1);
    EXPECT_NE(R.Err.find("nowhere: cannot print"), std::string::npos) << R.Err;
    EXPECT_TRUE(std::filesystem::is_empty(Folder / "tmp"));
    EXPECT_FALSE(std::filesystem::exists(Folder / "in.pdf"));
    const TRunResult Stream = RunCli({"-s", "s.ini", "--print", "-o", "-", "in.txt"}, Folder.Path(), Env);
    EXPECT_EQ(Stream.Exit, 2);
    EXPECT_NE(Stream.Err.find("--print"), std::string::npos) << Stream.Err;
}

} // namespace
