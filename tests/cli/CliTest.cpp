// qorva-cli end to end: the PDF it writes, read back with qpdf and pdftotext.
#include "CliTestSupport.h"

#include <clocale>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>

namespace {

namespace fs = std::filesystem;

std::string NumberedLines(int Count)
{
    std::string S;
    for (int I = 0; I < Count; ++I)
        S += "L" + std::to_string(I) + "\n";
    return S;
}

std::string BodyText(const std::vector<std::vector<TTextRun>>& Pages)
{
    std::string S;
    for (const auto& Page : Pages)
        for (const std::string& Line : BodyLines(Page))
            S += Line + "\n";
    return S;
}

class Cli : public ::testing::Test {
protected:
    std::string Settings(std::string_view Ini) { return Folder.Write("s.ini", Ini); }

    TTestFolder Folder;
};

TEST_F(Cli, LinesPerPageForEveryPaper)
{
    struct {
        int Paper;
        bool Landscape;
        const char* Decoration;
        size_t Lines;
    } const Cases[] = {
        {0, false, "CheckBox6=0", 128}, {0, false, "CheckBox6=1", 127},
        {1, false, "CheckBox6=0", 89},  {1, false, "CheckBox6=1", 88},
        {2, false, "CheckBox6=0", 62},  {2, false, "CheckBox6=1", 60},
        {3, false, "CheckBox6=0", 110}, {3, false, "CheckBox6=1", 109},
        {4, false, "CheckBox6=0", 76},  {4, false, "CheckBox6=1", 75},
        {1, true, "CheckBox6=0", 62},   {1, true, "CheckBox6=1", 60},
        {1, false, "CheckBox6=0\nCheckBox7=1", 88}, // the rule alone moves the margins too
    };
    Folder.Write("lines.txt", NumberedLines(300));
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Paper) + (Case.Landscape ? " landscape " : " ") +
                     Case.Decoration);
        Settings("[GroupBox1]\nComboBox1=" + std::to_string(Case.Paper) +
                 "\nRadioButton2=" + (Case.Landscape ? "1" : "0") + "\n[GroupBox3]\n" +
                 Case.Decoration + "\n");
        const TRunResult R = RunCli({"-f", "-s", "s.ini", "lines.txt"}, Folder.Path());
        ASSERT_EQ(R.Exit, 0) << R.Err;
        EXPECT_EQ(R.Out, "lines.pdf\n");
        ASSERT_TRUE(QpdfCheckPasses("lines.pdf", Folder.Path()));
        const auto Pages = PageTexts(Folder / "lines.pdf", Folder.Path());
        ASSERT_GE(Pages.size(), 2u);
        const auto First = BodyLines(Pages[0]);
        EXPECT_EQ(First.size(), Case.Lines);
        EXPECT_EQ(BodyLines(Pages[1]).size(), Case.Lines);
        EXPECT_EQ(First.front(), "L0");
        EXPECT_EQ(BodyLines(Pages[1]).front(), "L" + std::to_string(Case.Lines));
    }
}

TEST_F(Cli, FullLastPageIsFollowedByADecoratedPage)
{
    Folder.Write("full.txt", NumberedLines(88)); // A4 with frame holds 88
    ASSERT_EQ(RunCli({"-s", Settings(""), "full.txt"}, Folder.Path()).Exit, 0);
    const auto Pages = PageTexts(Folder / "full.pdf", Folder.Path());
    ASSERT_EQ(Pages.size(), 2u);
    EXPECT_TRUE(BodyLines(Pages[1]).empty());
    EXPECT_FALSE(Pages[1].empty()); // header, page number, date
    EXPECT_EQ(OutlineOf("full.pdf", Folder.Path()),
              (std::vector<TOutlineItem>{{"full.txt", 1, {{"1/2", 1, {}}, {"2/2", 2, {}}}}}));
}

TEST_F(Cli, OutlinePerFileAndPageNumbersAcrossFiles)
{
    Folder.Write("a.txt", NumberedLines(100));
    Folder.Write("b.txt", ""); // an empty file still gets its page
    Folder.Write("c.txt", "c");
    const TRunResult R = RunCli({"-s", Settings(""), "-o", "out.pdf", "c.txt", "a.txt", "b.txt", "a.txt"},
                                Folder.Path());
    ASSERT_EQ(R.Exit, 0) << R.Err;
    EXPECT_EQ(R.Out, "out.pdf\n");
    ASSERT_TRUE(QpdfCheckPasses("out.pdf", Folder.Path()));
    EXPECT_EQ(OutlineOf("out.pdf", Folder.Path()),
              (std::vector<TOutlineItem>{{"a.txt", 1, {{"1/2", 1, {}}, {"2/2", 2, {}}}},
                                         {"a.txt", 3, {{"1/2", 3, {}}, {"2/2", 4, {}}}},
                                         {"b.txt", 5, {{"1/1", 5, {}}}},
                                         {"c.txt", 6, {{"1/1", 6, {}}}}}));
    const auto Pages = PageTexts(Folder / "out.pdf", Folder.Path());
    ASSERT_EQ(Pages.size(), 6u);
    for (size_t P = 0; P < Pages.size(); ++P) {
        const std::string Number = "- " + std::to_string(P + 1) + " -";
        EXPECT_TRUE(std::any_of(Pages[P].begin(), Pages[P].end(),
                                [&](const TTextRun& Run) { return Run.Size == 8 && Run.Bytes == Number; }))
            << "page " << P + 1;
    }
    EXPECT_EQ(BodyLines(Pages[2]).front(), "L0"); // the second copy starts on a fresh page
    EXPECT_TRUE(BodyLines(Pages[4]).empty());
}

TEST_F(Cli, NumberedWrappedTabsLineEndsAndZeroByte)
{
    using namespace std::string_literals;
    const std::string Long(200, 'w');
    Folder.Write("mix.txt", "a\tb\r\n" + Long + "\rx\n\ry\0zzz\n"s);
    Settings("[GroupBox2]\nFntNameConbo=2\n[GroupBox3]\nCheckBox8=1\n");
    // A zero byte makes the file look binary: converted only when asked.
    ASSERT_EQ(RunCli({"-s", "s.ini", "--binary", "mix.txt"}, Folder.Path()).Exit, 0);
    const auto Pages = PageTexts(Folder / "mix.pdf", Folder.Path());
    ASSERT_EQ(Pages.size(), 1u);
    const auto Lines = BodyLines(Pages[0]);
    ASSERT_GE(Lines.size(), 6u);
    EXPECT_EQ(Lines[0], "1: a        b");
    std::string Rejoined = Lines[1];
    EXPECT_TRUE(Lines[1].starts_with("2: w"));
    size_t I = 2;
    for (; I < Lines.size() && Lines[I].starts_with(" : "); ++I)
        Rejoined += Lines[I].substr(3);
    EXPECT_GT(I, 2u) << "the long line was not wrapped";
    EXPECT_EQ(Rejoined, "2: " + Long);
    EXPECT_EQ(std::vector<std::string>(Lines.begin() + static_cast<long>(I), Lines.end()),
              (std::vector<std::string>{"3: x", "4: ", "5: y"}));
}

TEST_F(Cli, DoubleByteCharactersAreNeverSplit)
{
    std::string Line = "a";
    for (int I = 0; I < 150; ++I)
        Line += "\x93\xFA\xB1"; // 日 and a half-width katakana
    Folder.Write("jp.txt", Line + "\r\n");
    ASSERT_EQ(RunCli({"-s", Settings(""), "jp.txt"}, Folder.Path()).Exit, 0);
    const auto Pages = PageTexts(Folder / "jp.pdf", Folder.Path());
    const auto Lines = BodyLines(Pages.at(0));
    ASSERT_GT(Lines.size(), 1u);
    std::string Joined;
    for (const std::string& Segment : Lines) {
        for (size_t I = 0; I < Segment.size(); ++I) {
            const auto B = static_cast<unsigned char>(Segment[I]);
            if ((B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC)) {
                ASSERT_LT(I + 1, Segment.size()) << "segment ends in a lead byte";
                ++I;
            }
        }
        Joined += Segment;
    }
    EXPECT_EQ(Joined, Line);
    const auto Text = PdfToTextPages("jp.pdf", Folder.Path());
    EXPECT_NE(Text.at(0).find("日ｱ日ｱ"), std::string::npos);
}

TEST_F(Cli, HeaderShowsThePathOrTheFixedText)
{
    fs::create_directory(Folder / "資料");
    Folder.Write("資料/メモ.txt", "memo");
    struct {
        const char* Ini;
        std::string Header;
    } const Cases[] = {
        {"", "\x8E\x91\x97\xBF/\x83\x81\x83\x82.txt"}, // the path as given, in CP932
        {"[GroupBox3]\nEdit1=Fixed Header\n", "Fixed Header"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Ini);
        ASSERT_EQ(RunCli({"-f", "-s", Settings(Case.Ini), "資料/メモ.txt"}, Folder.Path()).Exit, 0);
        const auto Pages = PageTexts(Folder / "資料/メモ.pdf", Folder.Path());
        ASSERT_FALSE(Pages.at(0).empty());
        EXPECT_EQ(Pages[0][0].Size, 8);
        EXPECT_EQ(Pages[0][0].Bytes, Case.Header);
        EXPECT_EQ(OutlineOf("資料/メモ.pdf", Folder.Path()).at(0).Title, "メモ.txt");
    }
}

// Header text, templates, file names, outline titles and the document
// information hold any script, in a CP932 face and in a Windows-1252 one.
TEST_F(Cli, TextSettingsHoldAnyScript)
{
    const std::string Any = "Café ✓ € 日本 Ωμέγα 😀";
    Folder.Write("résumé ✓.txt", "x\n");
    for (const char* Face : {"gothic", "courier"}) {
        SCOPED_TRACE(Face);
        const TRunResult R =
            RunCli({"-f", "-s", Settings("[GroupBox3]\nEdit1=" + Any + "\n"), "--font", Face,
                    "--title", Any, "--author", Any, "--subject", Any, "--keywords", Any,
                    "--footer", "{header}|{file}|{pages} ✓", "-o", "out.pdf", "résumé ✓.txt"},
                   Folder.Path());
        ASSERT_EQ(R.Exit, 0) << R.Err;
        EXPECT_EQ(R.Err, "");
        const std::string Info = RunProgram("pdfinfo", {"-enc", "UTF-8", "out.pdf"}, Folder.Path()).Out;
        for (const char* Key : {"Title:", "Subject:", "Keywords:", "Author:"})
            EXPECT_NE(Info.find(Key + std::string(17 - std::string_view(Key).size(), ' ') + Any),
                      std::string::npos)
                << Key << " in " << Info;
        const std::string Page = PdfToTextPages("out.pdf", Folder.Path()).at(0);
        for (const std::string& Drawn : {Any, std::string("résumé ✓.txt"), std::string("1 ✓")})
            EXPECT_NE(Page.find(Drawn), std::string::npos) << Drawn << " in " << Page;
        EXPECT_EQ(OutlineOf("out.pdf", Folder.Path()).at(0).Title, "résumé ✓.txt");
    }
}

// Every kind of header and footer field, those drawn once the page count is
// known included, and the wrap mark go through the fallback fonts: in a
// CP932 face, a Windows-1252 one and an embedded one, nothing becomes "?".
TEST_F(Cli, FieldsAndWrapMarkKeepEveryCharacter)
{
    Folder.Write("in.txt", std::string(300, 'x') + "\n");
    const std::string Any = "café ✓ € 汉字 한국";
    struct {
        const char* Option;
        std::string Template, Shown;
    } const Fields[] = {
        {"--header", Any + "||", Any},       {"--header", "|" + Any + "|", Any},
        {"--header", "||" + Any, Any},       {"--footer", Any, Any},
        {"--footer", "|{pages} ✓ 汉字|", "1 ✓ 汉字"}, {"--footer", "||{docpages} " + Any, "1 " + Any},
    };
    for (const auto& [Face, Embed, Mark] : {std::tuple{"gothic", false, "→"}, {"courier", false, "»"},
                                            {"gothic", true, "→"}, {"times", true, "»"}}) {
        for (const auto& Field : Fields) {
            SCOPED_TRACE(std::string(Face) + (Embed ? " embedded " : " ") + Field.Option + " "
                         + Field.Template);
            std::vector<std::string> Args = {"-f", "-s", Settings(""), "--font", Face, "--wrap-mark",
                                             Field.Option, Field.Template, "-o", "out.pdf", "in.txt"};
            if (Embed)
                Args.push_back("--embed-fonts");
            const TRunResult R = RunCli(Args, Folder.Path());
            ASSERT_EQ(R.Exit, 0) << R.Err;
            EXPECT_EQ(R.Err, "");
            const std::string Page = PdfToTextPages("out.pdf", Folder.Path()).at(0);
            EXPECT_NE(Page.find(Field.Shown), std::string::npos) << Page;
            EXPECT_NE(Page.find(Mark), std::string::npos) << Page; // the wrap mark
            EXPECT_EQ(Page.find('?'), std::string::npos) << Page;
        }
    }
}

TEST_F(Cli, DocumentOptionsReachTheCatalogAndInformation)
{
    Folder.Write("a.txt", "a");
    struct {
        std::string Ini;
        std::vector<std::string> Present;
        std::vector<std::string> Raw = {}; // in the file's own bytes
    } const Cases[] = {
        {"", {"/PageMode /UseOutlines", "/PageLayout /OneColumn",
              "/Creator (PDF Vellumark - Text Edition v1.00)"}},
        {"[GroupBox5]\nRadioButton4=0\nComboBox5=3\n[GroupBox6]\nCheckBox9=1\nCheckBox10=1\n"
         "CheckBox11=1\n[GroupBox7]\nCheckBox12=1\nCheckBox13=1\nCheckBox14=1\n"
         "[GroupBox8]\nEdit2=My Title\nEdit3=Sub\nEdit4=Me\nEdit5=kw\nComboBox6=1\n",
         {"/PageMode /FullScreen", "/PageLayout /TwoColumnLeft", "/HideToolbar true",
          "/HideMenubar true", "/HideWindowUI true", "/FitWindow true", "/CenterWindow true",
          "/Direction /R2L", "/Title (My Title)", "/Subject (Sub)", "/Author (Me)",
          "/Keywords (kw)"}},
        // Control characters are never written raw (a CR would come back as
        // a line end, an escape sequence reach whoever prints the title).
        {std::string("[GroupBox8]\nEdit2=A\x1B]0;x\x07\rB\x01\n"), {}, {"/Title (A\\033]0;x\\007\\015B\\001)"}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Ini);
        ASSERT_EQ(RunCli({"-f", "-s", Settings(Case.Ini), "a.txt"}, Folder.Path()).Exit, 0);
        const std::string Qdf = QdfOf(Folder / "a.pdf", Folder.Path());
        for (const std::string& Entry : Case.Present)
            EXPECT_NE(Qdf.find(Entry), std::string::npos) << Entry;
        const std::string Raw = ReadFileBytes(Folder / "a.pdf");
        for (const std::string& Entry : Case.Raw)
            EXPECT_NE(Raw.find(Entry), std::string::npos) << Entry;
    }
}

TEST_F(Cli, SignalCancelsAndLeavesNothing)
{
    // The text comes through a pipe the test holds open, so the run is
    // provably under way when the signal comes, however loaded the machine:
    // its output is open, it has placed lines, and it waits for or places
    // more.
    Settings("[GroupBox3]\nCheckBox1=0\n");
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(Signal);
        Folder.Write("out.pdf", "old output");
        int Feed = -1;
        const pid_t Child =
            StartOnPipe(CliPath(), {"-f", "-q", "-s", "s.ini", "-o", "out.pdf", "-"}, Folder.Path(), Feed);
        ASSERT_GT(Child, 0);
        EXPECT_TRUE(FeedLines(Feed, 1));
        EXPECT_TRUE(WaitForUnnamedFile(Child));
        EXPECT_TRUE(FeedLines(Feed, 20000));
        kill(Child, Signal);
        const TRunResult R = WaitProgram(Child, Folder.Path());
        close(Feed);
        EXPECT_EQ(R.Exit, 130) << R.Err;
        EXPECT_EQ(R.Out, "");
        EXPECT_EQ(ReadFileBytes(Folder / "out.pdf"), "old output");
        EXPECT_FALSE(TempFileLeft(Folder.Path()));
    }
}

TEST_F(Cli, OutputThatCannotBeWritten)
{
    Folder.Write("a.txt", "a");
    Settings("");
    struct {
        const char* Name;
        bool ReadOnly;
    } const Cases[] = {{"held by another process", false}, {"read-only", true}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        if (Case.ReadOnly && geteuid() == 0)
            continue; // root may write any file
        const std::string Output = Folder.Write("a.pdf", "old output");
        int Fd = -1;
        if (Case.ReadOnly) {
            chmod(Output.c_str(), 0444);
        } else {
            Fd = open(Output.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(flock(Fd, LOCK_EX), 0);
        }
        const TRunResult R = RunCli({"-f", "-s", "s.ini", "a.txt"}, Folder.Path());
        if (Fd >= 0)
            close(Fd);
        chmod(Output.c_str(), 0644);
        EXPECT_EQ(R.Exit, 1);
        EXPECT_NE(R.Err.find("a.pdf\nqorva-cli: This file is in use. Save under another name."), std::string::npos)
            << R.Err;
        EXPECT_EQ(ReadFileBytes(Output), "old output");
        EXPECT_FALSE(TempFileLeft(Folder.Path()));
    }
}

TEST_F(Cli, InputThatCannotBeRead)
{
    Folder.Write("a.txt", "a");
    const std::string Locked = Folder.Write("b.txt", "b");
    const int Fd = open(Locked.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(Fd, LOCK_EX), 0);
    const TRunResult R = RunCli({"-s", Settings(""), "-o", "out.pdf", "a.txt", "b.txt"}, Folder.Path());
    close(Fd);
    EXPECT_EQ(R.Exit, 1);
    EXPECT_NE(R.Err.find("b.txt"), std::string::npos) << R.Err;
    EXPECT_FALSE(fs::exists(Folder / "out.pdf"));
    EXPECT_FALSE(TempFileLeft(Folder.Path()));
}

TEST_F(Cli, ExistingOutputIsReplacedOnlyWhenAllowed)
{
    Folder.Write("a.txt", "a");
    struct {
        const char* Name;
        std::string Ini;
        bool Force;
        bool Replaced;
        bool Named = false; // the output named with -o
    } const Cases[] = {
        {"question without a terminal", "", false, false},
        {"question without a terminal, output named", "", false, false, true},
        {"--force", "", true, true},
        {"question switched off", "[TabSheet4]\nCheckBox16=0\n", false, true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Folder.Write("a.pdf", "old output");
        std::vector<std::string> Args = {"-s", Settings(Case.Ini), "a.txt"};
        if (Case.Force)
            Args.insert(Args.begin(), "--force");
        if (Case.Named)
            Args.insert(Args.begin(), {"-o", "a.pdf"});
        const TRunResult R = RunCli(Args, Folder.Path());
        EXPECT_EQ(R.Exit, Case.Replaced ? 0 : 1) << R.Err;
        EXPECT_EQ(ReadFileBytes(Folder / "a.pdf") == "old output", !Case.Replaced);
    }
}

TEST_F(Cli, InputCollectionAndOutputName)
{
    fs::create_directory(Folder / "texts");
    Folder.Write("texts/b.txt", "b");
    Folder.Write("texts/A.txt", "A");
    Folder.Write("texts/.hidden", "h");
    fs::create_directory(Folder / "texts/sub");
    Folder.Write("texts/sub/inner.txt", "i");
    Folder.Write("z.txt", "z");
    Settings("");

    // A first folder names the output, with or without trailing slashes.
    // Written, but with a named input skipped: exit status 3.
    for (const std::string Given : {"texts", "texts/", "texts//"}) {
        SCOPED_TRACE(Given);
        const TRunResult R = RunCli({"-f", "-s", "s.ini", Given, "missing.txt"}, Folder.Path());
        ASSERT_EQ(R.Exit, 3) << R.Err;
        EXPECT_FALSE(fs::exists(Folder / "texts/.pdf"));
        EXPECT_EQ(R.Out, "texts.pdf\n");
        EXPECT_NE(R.Err.find("missing.txt"), std::string::npos);
        const auto Outline = OutlineOf("texts.pdf", Folder.Path());
        ASSERT_EQ(Outline.size(), 2u);
        EXPECT_EQ(Outline[0].Title, "A.txt");
        EXPECT_EQ(Outline[1].Title, "b.txt");
    }
    // "." names the output after the folder it stands for.
    const TRunResult Dot = RunCli({"-f", "-s", "../s.ini", "."}, Folder / "texts");
    ASSERT_EQ(Dot.Exit, 0) << Dot.Err;
    EXPECT_EQ(Dot.Out, fs::canonical(Folder / "texts").string() + ".pdf\n");

    // A folder after a file: the output follows the first file of the
    // sorted list.
    const TRunResult R = RunCli({"-f", "-s", "s.ini", "z.txt", "texts"}, Folder.Path());
    ASSERT_EQ(R.Exit, 0) << R.Err;
    EXPECT_EQ(R.Out, "texts/A.pdf\n");

    EXPECT_EQ(RunCli({"-s", "s.ini", "missing.txt"}, Folder.Path()).Exit, 2);
    EXPECT_EQ(RunCli({"-s", "s.ini", "--no-such-option", "z.txt"}, Folder.Path()).Exit, 2);
    EXPECT_EQ(RunCli({"-s", "s.ini"}, Folder.Path()).Exit, 2);
    const TRunResult Help = RunCli({"--help"}, Folder.Path());
    EXPECT_EQ(Help.Exit, 0);
    EXPECT_NE(Help.Out.find("--settings"), std::string::npos);
}

TEST_F(Cli, NumbersDoNotFollowTheLocale)
{
    // A locale with a decimal comma, built into the test folder when the
    // system has none installed.
    std::vector<std::string> Env = {"LC_ALL=fr_FR.UTF-8"};
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        const TRunResult Made =
            RunProgram("localedef", {"-i", "fr_FR", "-f", "UTF-8", Folder / "fr_FR.UTF-8"}, Folder.Path());
        Env.push_back("LOCPATH=" + Folder.Path());
        setenv("LOCPATH", Folder.Path().c_str(), 1);
        if (!std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
            Env = {"LC_ALL=C.UTF-8"};
            ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
        }
        unsetenv("LOCPATH");
    }
    const bool DecimalComma = std::string(localeconv()->decimal_point) == ",";
    std::setlocale(LC_ALL, "C");
    if (!DecimalComma)
        std::cerr << "no locale with a decimal comma available; ran under " << Env[0] << "\n";

    Folder.Write("a.txt", "one\ntwo\n");
    const TRunResult R = RunCli({"-s", Settings(""), "a.txt"}, Folder.Path(), Env);
    ASSERT_EQ(R.Exit, 0) << R.Err;
    ASSERT_TRUE(QpdfCheckPasses("a.pdf", Folder.Path()));
    const auto Pages = PageTexts(Folder / "a.pdf", Folder.Path());
    const auto& Runs = Pages.at(0);
    ASSERT_EQ(BodyText(Pages), "one\ntwo\n");
    // A4, frame on, 9 points: the first line's baseline at 842 - 23 - 7.83.
    const auto First = std::find_if(Runs.begin(), Runs.end(), [](const TTextRun& Run) { return Run.Size == 9; });
    EXPECT_EQ(First->Y, "811.17");
    EXPECT_EQ(QdfOf(Folder / "a.pdf", Folder.Path()).find("811,17"), std::string::npos);
}

} // namespace

// The number of threads never changes a byte of the PDF: long files of
// wrapped lines and line numbers, compressed and not, several files.
TEST_F(Cli, JobsGiveTheSameBytes)
{
    std::string Long;
    for (int I = 0; I < 3000; ++I)
        Long += "entry " + std::to_string(I * 7919 % 10007) + "\t" + std::string(I % 170, 'w') + "\n";
    Folder.Write("a.txt", Long);
    Folder.Write("b.txt", NumberedLines(500));
    Folder.Write("c.txt", "");
    auto WithoutDates = [](std::string Pdf) {
        for (const char* Key : {"/CreationDate (D:", "/ModDate (D:"})
            for (size_t At = Pdf.find(Key); At != std::string::npos; At = Pdf.find(Key, At + 1))
                Pdf.replace(At + std::strlen(Key), 14, 14, '0');
        return Pdf;
    };
    for (const char* Compress : {"1", "0"}) {
        SCOPED_TRACE(Compress);
        Settings(std::string("[GroupBox3]\nCheckBox5=0\nCheckBox8=1\nCheckBox1=") + Compress + "\n");
        std::string First;
        for (const char* Jobs : {"1", "2", "5"}) {
            const TRunResult R =
                RunCli({"-f", "-q", "-s", "s.ini", "-j", Jobs, "-o", "out.pdf", "a.txt", "b.txt", "c.txt"},
                       Folder.Path());
            ASSERT_EQ(R.Exit, 0) << R.Err;
            const std::string Pdf = WithoutDates(ReadFileBytes(Folder / "out.pdf"));
            if (First.empty())
                First = Pdf;
            else
                EXPECT_TRUE(Pdf == First) << "--jobs " << Jobs;
        }
    }
    for (const char* Wrong : {"0", "x", "2x", "-3"}) {
        const TRunResult R = RunCli({"-s", "s.ini", "--jobs", Wrong, "a.txt"}, Folder.Path());
        EXPECT_EQ(R.Exit, 2) << Wrong;
        EXPECT_NE(R.Err.find("--jobs"), std::string::npos) << R.Err;
    }
}

namespace {

// The body lines of every page, page by page.
std::vector<std::vector<std::string>> BodyLinesPerPage(const std::string& Pdf, const std::string& Folder)
{
    std::vector<std::vector<std::string>> Pages;
    for (const auto& Page : PageTexts(Pdf, Folder))
        Pages.push_back(BodyLines(Page));
    return Pages;
}

TEST_F(Cli, EncodingsAndFontsEndToEnd)
{
    using namespace std::string_literals;
    const std::string Gothic = "", Courier = "[GroupBox2]\nFntNameConbo=2\n",
                      Arial = "[GroupBox2]\nFntNameConbo=3\n";
    struct {
        const char* Name;
        std::string Bytes;
        std::string Ini;
        std::vector<std::string> Options;
        std::vector<std::string> Lines; // in the font's bytes
        const char* Lost;               // the message's count, or none
    } const Cases[] = {
        {"UTF-8", "日本\n", Gothic, {}, {"\x93\xFA\x96\x7B"}, nullptr},
        {"UTF-16 BE with mark", "\xFE\xFF\x65\xE5\x00\x0A\x00\x41"s, Gothic, {}, {"\x93\xFA", "A"}, nullptr},
        {"CP932 as it is", "\x93\xFA\r\n\xB1", Gothic, {}, {"\x93\xFA", "\xB1"}, nullptr},
        {"é in Arial", "café\n", Arial, {}, {"caf\xE9"}, nullptr},
        // Characters outside the code page come from fallback fonts; only
        // those that no installed font has are lost, and counted (one in
        // the singular).
        {"Courier New", "a\U0010FFFD", Courier, {}, {"a?"}, "1 character that"},
        {"no font has it", "\U0010FFFD\U0010FFFC", Gothic, {}, {"??"}, "2 characters that"},
        {"explicit UTF-16 without mark", "\xE5\x65"s, Gothic, {"--encoding", "utf-16"}, {"\x93\xFA"}, nullptr},
        {"explicit CP932 on UTF-8 bytes", "\xE6\x97\xA5", Gothic, {"--encoding=cp932"}, {"\xE6\x97\xA5"}, nullptr},
        {"explicit EUC-JP", "\xC6\xFC\xCB\xDC\n", Gothic, {"--encoding", "euc-jp"}, {"\x93\xFA\x96\x7B"}, nullptr},
        {"explicit ISO-2022-JP", "\x1B$BF|K\\\x1B(B\n", Gothic, {"--encoding=iso-2022-jp"}, {"\x93\xFA\x96\x7B"}, nullptr},
        // Bytes that are no character of the encoding are told apart.
        {"invalid UTF-8", "a\xFF" "b\xE6\x97", Gothic, {"--encoding=utf-8"}, {"a?b?"}, "2 byte sequences not valid UTF-8"},
        {"UTF-16 with an odd last byte", "\xFE\xFF\x00\x41\x01"s, Arial, {"--encoding=utf-16"}, {"A?"}, "1 byte sequence not valid UTF-16BE"},
        {"Latin-1 detected, Arial", "na\xEFve caf\xE9 cr\xE8me br\xFBl\xE9" "e\n", Arial, {}, {"na\xEFve caf\xE9 cr\xE8me br\xFBl\xE9" "e"}, nullptr},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Folder.Write("in.txt", Case.Bytes);
        std::vector<std::string> Args = {"-f", "-s", Settings(Case.Ini), "-o", "out.pdf", "in.txt"};
        Args.insert(Args.begin(), Case.Options.begin(), Case.Options.end());
        const TRunResult R = RunCli(Args, Folder.Path());
        ASSERT_EQ(R.Exit, 0) << R.Err;
        EXPECT_EQ(BodyLinesPerPage(Folder / "out.pdf", Folder.Path()),
                  std::vector<std::vector<std::string>>{Case.Lines});
        if (Case.Lost)
            EXPECT_NE(R.Err.find(std::string("in.txt: ") + Case.Lost), std::string::npos) << R.Err;
        else
            EXPECT_EQ(R.Err, "");
        // Quiet runs say nothing about it.
        Args.insert(Args.begin(), "-q");
        EXPECT_EQ(RunCli(Args, Folder.Path()).Err, "");
    }
    EXPECT_EQ(RunCli({"--encoding", "latin2", "in.txt"}, Folder.Path()).Exit, 2);
}

// Characters outside the font's code page are drawn from fallback fonts in
// every face: pdftotext gives them back and none is counted as lost.
TEST_F(Cli, FallbackFontsDrawWhatTheCodePageLacks)
{
    const std::string Text = "日本 café € — 〜 ‖ ¥ 简体 한국어 Ωμέγα Привет ╔═╗ ∀x∈ℝ √2 ≠ ⊕ 😀\n";
    Folder.Write("in.txt", Text);
    for (int Face = 0; Face < 5; ++Face) {
        SCOPED_TRACE(Face);
        const std::string Ini = "[GroupBox2]\nFntNameConbo=" + std::to_string(Face) + "\n";
        const TRunResult R =
            RunCli({"-f", "-s", Settings(Ini), "-o", "out.pdf", "in.txt"}, Folder.Path());
        ASSERT_EQ(R.Exit, 0) << R.Err;
        EXPECT_EQ(R.Err, "");
        const std::string Back = PdfToTextPages("out.pdf", Folder.Path()).at(0);
        for (const char* Word : {"café", "€", "—", "〜", "‖", "¥", "简体", "한국어", "Привет", "╔═╗",
                                 "ℝ", "√2", "≠", "⊕", "😀"})
            EXPECT_NE(Back.find(Word), std::string::npos) << Word << " in " << Back;
        const std::string Qdf = QdfOf(Folder / "out.pdf", Folder.Path());
        EXPECT_NE(Qdf.find("/Encoding /Identity-H"), std::string::npos);
        EXPECT_NE(Qdf.find("/ToUnicode"), std::string::npos);
    }
}

// A Japanese file in a Western face is its characters, drawn through the
// fallback fonts, not its raw bytes as Windows-1252 (whether the fonts are
// embedded or not): pdftotext gives its text back and nothing is lost. In a
// Japanese face with the fonts named, CP932 stays the bytes it is.
TEST_F(Cli, JapaneseFilesInWesternFacesAreTheirCharacters)
{
    const std::string Text = "春の小川はさらさら行くよ";
    const std::string ShiftJis =
        "\x8Ft\x82\xCC\x8F\xAC\x90\xEC\x82\xCD\x82\xB3\x82\xE7\x82\xB3\x82\xE7\x8Ds\x82\xAD\x82\xE6\n";
    const std::string EucJp =
        "\xBD\xD5\xA4\xCE\xBE\xAE\xC0\xEE\xA4\xCF\xA4\xB5\xA4\xE9\xA4\xB5\xA4\xE9\xB9\xD4\xA4\xAF\xA4\xE8\n";
    const std::string Jis = "\x1B$B=U$N>.@n$O$5$i$5$i9T$/$h\x1B(B\n";
    struct {
        const char* Name;
        const std::string& Bytes;
        std::vector<std::string> Options;
    } const Cases[] = {
        {"Shift-JIS detected, Courier", ShiftJis, {"--font", "courier"}},
        {"Shift-JIS detected, Courier, fonts named", ShiftJis, {"--font", "courier", "--no-embed-fonts"}},
        {"Shift-JIS named, Arial", ShiftJis, {"--font", "helvetica", "--encoding", "cp932"}},
        {"EUC-JP, Times", EucJp, {"--font", "times", "--encoding", "euc-jp"}},
        {"ISO-2022-JP detected, Courier", Jis, {"--font", "courier"}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Folder.Write("in.txt", Case.Bytes);
        std::vector<std::string> Args = {"-f", "-s", Settings(""), "-o", "out.pdf", "in.txt"};
        Args.insert(Args.begin(), Case.Options.begin(), Case.Options.end());
        const TRunResult R = RunCli(Args, Folder.Path());
        ASSERT_EQ(R.Exit, 0) << R.Err;
        EXPECT_EQ(R.Err, "");
        const std::string Back = PdfToTextPages("out.pdf", Folder.Path()).at(0);
        EXPECT_NE(Back.find(Text), std::string::npos) << Back;
    }
    Folder.Write("in.txt", ShiftJis);
    ASSERT_EQ(RunCli({"-f", "-s", Settings(""), "--no-embed-fonts", "-o", "out.pdf", "in.txt"},
                     Folder.Path())
                  .Exit,
              0);
    EXPECT_EQ(BodyLinesPerPage(Folder / "out.pdf", Folder.Path()),
              std::vector<std::vector<std::string>>{{ShiftJis.substr(0, ShiftJis.size() - 1)}});
}

// --ansi draws backgrounds (SGR 41, 48;2) and reverse video (7) as a filled
// rectangle behind the run: the page differs from the plain one, the text
// comes back unchanged, and plain text fills nothing.
TEST_F(Cli, AnsiBackgroundsAndReverseVideoAreDrawn)
{
    const std::vector<std::string> Fixed = {"SOURCE_DATE_EPOCH=1700000000", "TZ=UTC"};
    const auto Convert = [&](const std::string& Name, const std::string& Line) {
        Folder.Write("in.log", Line + "\n");
        EXPECT_EQ(RunCli({"-f", "-s", Settings(""), "--ansi", "--no-compress", "-o", Name + ".pdf", "in.log"},
                         Folder.Path(), Fixed)
                      .Exit,
                  0);
        EXPECT_EQ(RunProgram("pdftoppm", {"-r", "40", "-singlefile", Name + ".pdf", Name}, Folder.Path()).Exit, 0);
        return ReadFileBytes(Folder / (Name + ".ppm"));
    };
    const std::string Plain = Convert("plain", "ok FAIL ok");
    EXPECT_EQ(QdfOf(Folder / "plain.pdf", Folder.Path()).find(" re f"), std::string::npos);
    for (const char* Line : {"ok \x1B[41mFAIL\x1B[0m ok", "ok \x1B[48;2;0;0;200mFAIL\x1B[49m ok",
                             "ok \x1B[7mFAIL\x1B[27m ok", "ok \x1B[103;7mFAIL\x1B[m ok"}) {
        SCOPED_TRACE(Line);
        EXPECT_NE(Convert("styled", Line), Plain);
        EXPECT_NE(QdfOf(Folder / "styled.pdf", Folder.Path()).find(" re f Q"), std::string::npos);
        EXPECT_NE(PdfToTextPages("styled.pdf", Folder.Path()).at(0).find("ok FAIL ok"), std::string::npos);
    }
}

// In the monospaced faces every character of the multilingual example,
// fallback ones included, starts on a cell of the grid and takes whole cells
// (MuPDF's positions): two for Chinese and Hangul. None is lost.
TEST_F(Cli, FallbackCharactersKeepTheGrid)
{
    const std::string Sample = QORVA_EXAMPLES "/sekai_no_moji_utf8.txt";
    const std::regex Char(R"re(<char quad="([-0-9.]+) \S+ ([-0-9.]+) [^"]*" x="([-0-9.]+)" y="([-0-9.]+)"[^>]* c="(&#x([0-9a-f]+);|[^"]*)")re");
    for (const auto& [Face, Cell] : {std::pair{"gothic", 4.5}, {"mincho", 4.5}, {"courier", 5.4}}) {
        SCOPED_TRACE(Face);
        const TRunResult R =
            RunCli({"-f", "-s", Settings(""), "--font", Face, "-o", "out.pdf", Sample}, Folder.Path());
        ASSERT_EQ(R.Exit, 0) << R.Err;
        EXPECT_EQ(R.Err, "");
        const std::string Chars =
            RunProgram("mutool", {"draw", "-q", "-F", "stext", "-o", "-", "out.pdf", "1"}, Folder.Path())
                .Out;
        std::map<std::string, double> LineStart; // by y: the first character's x
        int Wide = 0, Checked = 0;
        for (std::sregex_iterator It(Chars.begin(), Chars.end(), Char), End; It != End; ++It) {
            const std::smatch& M = *It;
            const double X = std::stod(M[3]), Y = std::stod(M[4]);
            // The body text, not the header and footer; MuPDF adds spaces of its own.
            if (Y < 20 || Y > 800 || M[5] == " ")
                continue;
            const double Start = LineStart.emplace(M[4].str(), X).first->second;
            const double Offset = (X - Start) / Cell;
            EXPECT_NEAR(Offset, std::round(Offset), 0.02) << M[5] << " at " << X;
            const unsigned long C = M[6].matched ? std::stoul(M[6], nullptr, 16) : 0;
            if ((C >= 0x4E00 && C <= 0x9FFF) || (C >= 0xAC00 && C <= 0xD7A3)) { // Han, Hangul
                EXPECT_NEAR((std::stod(M[2]) - std::stod(M[1])) / Cell, 2, 0.02) << M[5];
                ++Wide;
            }
            ++Checked;
        }
        EXPECT_GT(Wide, 30);
        EXPECT_GT(Checked, 400);
    }
}

// A two-byte code whose glyph the embedded Japanese face lacks (∑ in the IPA
// fonts) is drawn from a fallback font in its own two cells: the characters
// after it stay where the line's layout put them. The run sees only the
// packages' fonts, since our own derived fonts have the glyph.
TEST_F(Cli, CodesTheEmbeddedFaceLacksKeepTheirTwoCells)
{
    Folder.Write("in.txt", "a\x87\x94" "b\x87\x94\x87\x94" "c\n"); // a∑b∑∑c in Shift-JIS
    const std::regex Char(R"re(<char quad="[^"]*" x="([-0-9.]+)" y="([-0-9.]+)"[^>]* c="([^"]*)")re");
    for (const char* Face : {"gothic", "mincho"}) {
        SCOPED_TRACE(Face);
        const TRunResult R = RunCli({"-f", "-s", Settings(""), "--font", Face, "--embed-fonts",
                                     "--encoding", "cp932", "-o", "out.pdf", "in.txt"},
                                    Folder.Path(), {PackageFontsOnly(Folder)});
        ASSERT_EQ(R.Exit, 0) << R.Err;
        const std::string Chars =
            RunProgram("mutool", {"draw", "-q", "-F", "stext", "-o", "-", "out.pdf", "1"}, Folder.Path())
                .Out;
        std::string LineY; // the line of the sums, where a, b and c are looked for
        std::map<std::string, double> X;
        std::vector<std::pair<std::string, std::pair<std::string, double>>> All;
        for (std::sregex_iterator It(Chars.begin(), Chars.end(), Char), End; It != End; ++It) {
            All.push_back({(*It)[3], {(*It)[2], std::stod((*It)[1])}});
            if ((*It)[3] == "&#x2211;") // ∑
                LineY = (*It)[2];
        }
        ASSERT_FALSE(LineY.empty()) << Chars;
        for (const auto& [C, At] : All)
            if (At.first == LineY)
                X.emplace(C, At.second);
        ASSERT_EQ(X.count("a") + X.count("b") + X.count("c"), 3u) << Chars;
        const double Cell = 4.5; // half of the body's 9 points
        EXPECT_NEAR((X["b"] - X["a"]) / Cell, 3, 0.02);
        EXPECT_NEAR((X["c"] - X["b"]) / Cell, 5, 0.02);
    }
}

TEST_F(Cli, Utf8SampleGivesBackItsJapaneseLines)
{
    const std::string Sample = QORVA_EXAMPLES "/kissaten_no_gogo_utf8.txt";
    const TRunResult R = RunCli({"-s", Settings(""), "-o", "out.pdf", Sample}, Folder.Path());
    ASSERT_EQ(R.Exit, 0) << R.Err;
    EXPECT_EQ(R.Err, ""); // its accented letters come from a fallback font
    std::string Text;
    for (const std::string& Page : PdfToTextPages("out.pdf", Folder.Path()))
        Text += Page;
    std::erase(Text, '\n'); // wrapped lines join again
    std::istringstream Source(ReadFileBytes(Sample));
    int Japanese = 0;
    for (std::string Line; std::getline(Source, Line);) {
        if (Line.empty())
            continue;
        if (Line.starts_with("　"))
            Line.erase(0, std::string_view("　").size());
        EXPECT_NE(Text.find(Line), std::string::npos) << Line;
        ++Japanese;
    }
    EXPECT_GE(Japanese, 3);
}

TEST_F(Cli, StandardInputAndOutputThroughAPipe)
{
    Folder.Write("in.txt", "日本\nsecond\n");
    Folder.Write("a.txt", "a");
    Settings("");
    // The exit status of qorva-cli, in the middle of the pipe, goes to rc.
    const TRunResult R = RunProgram(
        "sh", {"-c", "cat in.txt | { \"$Q\" -s s.ini -o - - a.txt; echo $? > rc; } | cat > out.pdf"},
        Folder.Path(), {"Q=" + CliPath()});
    ASSERT_EQ(ReadFileBytes(Folder / "rc"), "0\n") << R.Err;
    const std::string Pdf = ReadFileBytes(Folder / "out.pdf");
    EXPECT_TRUE(Pdf.starts_with("%PDF-1.3\n"));
    EXPECT_TRUE(Pdf.ends_with("%%EOF\n")); // nothing else on standard output
    ASSERT_TRUE(QpdfCheckPasses("out.pdf", Folder.Path()));
    const auto Outline = OutlineOf("out.pdf", Folder.Path());
    ASSERT_EQ(Outline.size(), 2u);
    EXPECT_EQ(Outline[0].Title, "stdin"); // "-" sorts before letters
    EXPECT_EQ(Outline[1].Title, "a.txt");
    const auto Pages = PageTexts(Folder / "out.pdf", Folder.Path());
    EXPECT_EQ(Pages.at(0).at(0).Bytes, "stdin"); // the header
    EXPECT_EQ(BodyLines(Pages.at(0)), (std::vector<std::string>{"\x93\xFA\x96\x7B", "second"}));
    // Only standard input, standard output a pipe: the PDF goes down it.
    const TRunResult Piped = RunProgram(
        "sh", {"-c", "cat in.txt | { \"$Q\" -s s.ini -; echo $? > rc; } | cat > piped.pdf"},
        Folder.Path(), {"Q=" + CliPath()});
    ASSERT_EQ(ReadFileBytes(Folder / "rc"), "0\n") << Piped.Err;
    EXPECT_TRUE(ReadFileBytes(Folder / "piped.pdf").ends_with("%%EOF\n"));
    ASSERT_TRUE(QpdfCheckPasses("piped.pdf", Folder.Path()));
    EXPECT_EQ(BodyLines(PageTexts(Folder / "piped.pdf", Folder.Path()).at(0)),
              (std::vector<std::string>{"\x93\xFA\x96\x7B", "second"}));

    struct {
        std::vector<std::string> Args;
        const char* Message;
    } const Refused[] = {
        {{"-", "a.txt"}, "needs --output"},
        {{"-o", "x.pdf", "-", "-"}, "only once"},
        {{"--open", "-o", "-", "a.txt"}, "--open"},
    };
    for (const auto& Case : Refused) {
        const TRunResult Refusal = RunCli(Case.Args, Folder.Path());
        EXPECT_EQ(Refusal.Exit, 2);
        EXPECT_NE(Refusal.Err.find(Case.Message), std::string::npos) << Refusal.Err;
    }
}

TEST_F(Cli, FormFeedBeginsANewPage)
{
    Folder.Write("ff.txt", "one\ftwo\n\fthree\n");
    struct {
        const char* Ini;
        bool FormFeed;
        std::vector<std::vector<std::string>> Pages;
    } const Cases[] = {
        {"", false, {{"one\ftwo", "\fthree"}}},
        {"", true, {{"one"}, {"two"}, {"three"}}},
        {"[GroupBox3]\nCheckBox8=1\n", true, {{"1: one"}, {" : two"}, {"2: three"}}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Ini) + (Case.FormFeed ? " --form-feed" : ""));
        std::vector<std::string> Args = {"-f", "-s", Settings(Case.Ini), "ff.txt"};
        if (Case.FormFeed)
            Args.insert(Args.begin(), "--form-feed");
        ASSERT_EQ(RunCli(Args, Folder.Path()).Exit, 0);
        EXPECT_EQ(BodyLinesPerPage(Folder / "ff.pdf", Folder.Path()), Case.Pages);
    }
}

} // namespace

namespace {

// With --embed-fonts every font is embedded, the text comes back exactly
// (tabs as spaces) and the lines break as without it.
TEST_F(Cli, EmbeddedFontsGiveBackTheTextExactly)
{
    const std::string Text = "int main(void) { return a->b[0] | ~c ^ d_e + `f` - \"g\" \\ 'h'; }\n"
                             "日本語 café — 〜 ‖ 한국어 ╔═╗\n"
                             "∑①Ⅳ≒∵髙﨑\n"; // CP932, but ∑ is not in the IPA fonts
    Folder.Write("in.txt", Text);
    for (const char* Face : {"gothic", "mincho", "courier", "helvetica", "times"}) {
        SCOPED_TRACE(Face);
        const TRunResult R = RunCli({"-f", "-s", Settings(""), "--font", Face, "--embed-fonts", "-o",
                                     "out.pdf", "in.txt"},
                                    Folder.Path());
        ASSERT_EQ(R.Exit, 0) << R.Err;
        const TRunResult Fonts = RunProgram("pdffonts", {"out.pdf"}, Folder.Path());
        EXPECT_EQ(Fonts.Out.find(" no "), std::string::npos) << Fonts.Out;
        const std::string Back =
            RunProgram("pdftotext", {"-enc", "UTF-8", "-f", "1", "-l", "1", "out.pdf", "-"},
                       Folder.Path())
                .Out;
        EXPECT_NE(Back.find(Text), std::string::npos) << Back;
    }
}

// The subset of an embedded face holds thousands of distinct glyphs: a page
// of Chinese (3,755 characters) and every character of the BMP convert,
// and the Chinese comes back exactly.
TEST_F(Cli, EmbeddedFontsTakeThousandsOfDistinctCharacters)
{
    const auto Utf8 = [](char32_t C) {
        std::string S;
        if (C < 0x80) {
            S += static_cast<char>(C);
        } else if (C < 0x800) {
            S += static_cast<char>(0xC0 | C >> 6);
            S += static_cast<char>(0x80 | (C & 0x3F));
        } else {
            S += static_cast<char>(0xE0 | C >> 12);
            S += static_cast<char>(0x80 | (C >> 6 & 0x3F));
            S += static_cast<char>(0x80 | (C & 0x3F));
        }
        return S;
    };
    // Lines of 40 characters from First to Last, without controls,
    // surrogates and private use.
    const auto Characters = [&](char32_t First, char32_t Last) {
        std::string Text;
        int Column = 0;
        for (char32_t C = First; C <= Last; ++C) {
            if (C < 0x20 || (C >= 0x7F && C < 0xA0) || (C >= 0xD800 && C < 0xF900)
                || (C >= 0xFDD0 && C <= 0xFDEF) || C >= 0xFFFE)
                continue;
            Text += Utf8(C);
            if (++Column % 40 == 0)
                Text += '\n';
        }
        return Text + '\n';
    };
    struct {
        const char* Name;
        std::string Text;
        std::vector<const char*> Faces;
        bool ComesBack; // pdftotext gives every line back
    } const Cases[] = {
        {"3,755 Chinese characters", Characters(0x4E00, 0x4E00 + 3754), {"helvetica", "gothic"}, true},
        {"every character of the BMP", Characters(0x20, 0xFFFD), {"gothic", "times"}, false},
    };
    for (const auto& Case : Cases) {
        Folder.Write("in.txt", Case.Text);
        for (const char* Face : Case.Faces) {
            SCOPED_TRACE(std::string(Case.Name) + ", " + Face);
            const TRunResult R = RunCli({"-f", "-q", "-s", Settings(""), "--font", Face,
                                         "--embed-fonts", "-o", "out.pdf", "in.txt"},
                                        Folder.Path());
            ASSERT_EQ(R.Exit, 0) << R.Err;
            EXPECT_TRUE(QpdfCheckPasses("out.pdf", Folder.Path()));
            if (!Case.ComesBack)
                continue;
            const std::string Back =
                RunProgram("pdftotext", {"-enc", "UTF-8", "out.pdf", "-"}, Folder.Path()).Out;
            for (size_t Start = 0, End; (End = Case.Text.find('\n', Start)) != std::string::npos;
                 Start = End + 1)
                ASSERT_NE(Back.find(Case.Text.substr(Start, End - Start + 1)), std::string::npos)
                    << Case.Text.substr(Start, End - Start);
        }
    }
}

// With --embed-fonts, what the embedded face's glyphs lack is drawn all the
// same: a CP932 character the IPA fonts have no glyph for from a fallback
// font, and bold and italic, which they have no forms of, by the canvas.
// Each page differs from its reference (blank, or regular) and gives the
// text back. The fonts are the IPA ones whatever the machine has (our own
// derived fonts hold the character): the run sees only the packages' fonts,
// and the PDF is asked which face it embeds.
TEST_F(Cli, EmbeddedFacesDrawWhatTheirGlyphsLack)
{
    struct {
        const char* Name;
        std::string Text, Reference; // in.txt, and ref.txt for the reference page
        std::vector<std::string> Options, ReferenceOptions;
        const char* Operator; // in the page's content
    } const Cases[] = {
        {"∑ read as Shift-JIS", "\x87\x94 \x87\x94\n", "   \n", {"--encoding", "cp932"}, {"--encoding", "cp932"}, "/Identity-H"},
        {"∑ from UTF-8, mincho", "∑ ∑\n", "   \n", {"--font", "mincho"}, {"--font", "mincho"}, "/Identity-H"},
        {"bold", "日本語 bold ∑ é\n", "", {"--bold"}, {}, " 2 Tr 0.30 w"},
        // Characters that only fallback fonts have are drawn bolder too: the
        // body line, which starts with one, starts bolder (the header's
        // size strokes 0.27 wide).
        {"bold, a code the face lacks first", "∑∑ 한한\n", "", {"--bold"}, {}, " Td 2 Tr 0.30 w"},
        {"bold, a character outside the code page first", "한한 ∑∑\n", "", {"--bold"}, {}, " Td 2 Tr 0.30 w"},
        {"italic", "日本語 italic ∑ é\n", "", {"--italic"}, {}, " 0.20 1 "},
        {"bold header", "x\n", "", {"--bold", "--header", "見出し ✓|"}, {"--header", "見出し ✓|"}, " 2 Tr"},
        {"highlighted", "int x; /* 注釈 */\n", "", {"--highlight"}, {"--no-highlight"}, " 0.20 1 "},
    };
    const std::vector<std::string> Fixed = {"SOURCE_DATE_EPOCH=1700000000", "TZ=UTC",
                                            PackageFontsOnly(Folder)};
    const auto Render = [&](const std::string& Name, const std::string& Text,
                            std::vector<std::string> Options) {
        Folder.Write("in.c", Text);
        std::vector<std::string> Args = {"-f", "-s", Settings(""), "--embed-fonts", "-o", Name + ".pdf"};
        Args.insert(Args.end(), Options.begin(), Options.end());
        Args.push_back("in.c");
        EXPECT_EQ(RunCli(Args, Folder.Path(), Fixed).Exit, 0);
        const std::string Fonts = RunProgram("pdffonts", {Name + ".pdf"}, Folder.Path()).Out;
        EXPECT_NE(Fonts.find("IPA"), std::string::npos) << Fonts;
        EXPECT_EQ(Fonts.find("Qorva"), std::string::npos) << Fonts;
        EXPECT_EQ(RunProgram("pdftoppm", {"-r", "50", "-singlefile", Name + ".pdf", Name}, Folder.Path())
                      .Exit,
                  0);
        return ReadFileBytes(Folder / (Name + ".ppm"));
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::string Page = Render("page", Case.Text, Case.Options);
        const std::string Reference =
            Render("ref", Case.Reference.empty() ? Case.Text : Case.Reference, Case.ReferenceOptions);
        EXPECT_FALSE(Page.empty());
        EXPECT_NE(Page, Reference);
        const std::string Back = PdfToTextPages("page.pdf", Folder.Path()).at(0);
        const std::string Shown = Case.Text.starts_with("\x87") ? "∑ ∑\n" : Case.Text;
        EXPECT_NE(Back.find(Shown), std::string::npos) << Back;
        if (Case.Name == std::string("bold header")) {
            EXPECT_NE(Back.find("見出し ✓"), std::string::npos) << Back;
        }
        EXPECT_NE(QdfOf(Folder / "page.pdf", Folder.Path()).find(Case.Operator), std::string::npos);
    }
}

// Highlighting never changes or loses a character: with the fonts embedded,
// pdftotext gives back each golden source exactly, in both styles and in a
// Japanese and a Western face. Without a language a file is not styled.
TEST_F(Cli, HighlightedSourceComesBackExactly)
{
    for (const char* Source : {"highlight.c", "highlight.py"}) {
        const std::string Text = ReadFileBytes(std::string(QORVA_GOLDEN) + "/" + Source);
        Folder.Write(Source, Text);
        for (const char* Face : {"gothic", "courier"})
            for (const char* Style : {"mono", "colour"}) {
                SCOPED_TRACE(std::string(Source) + " " + Face + " " + Style);
                const TRunResult R =
                    RunCli({"-f", "-s", Settings(""), "--font", Face, "--embed-fonts", "--highlight",
                            "--highlight-style", Style, "-o", "out.pdf", Source},
                           Folder.Path());
                ASSERT_EQ(R.Exit, 0) << R.Err;
                const std::string Back =
                    RunProgram("pdftotext", {"-layout", "-enc", "UTF-8", "out.pdf", "-"}, Folder.Path())
                        .Out;
                EXPECT_NE(Back.find("\n" + Text), std::string::npos) << Back;
            }
    }
    // A text file is not styled: the same bytes as without the option (one
    // fixed time, so that a second that passes between the runs cannot
    // change the dates).
    Folder.Write("notes.txt", "int x; /* not C */\n");
    const std::vector<std::string> Fixed = {"SOURCE_DATE_EPOCH=1700000000", "TZ=UTC"};
    ASSERT_EQ(RunCli({"-f", "-s", Settings(""), "-o", "plain.pdf", "notes.txt"}, Folder.Path(), Fixed).Exit,
              0);
    ASSERT_EQ(RunCli({"-f", "-s", Settings(""), "--highlight", "-o", "styled.pdf", "notes.txt"},
                     Folder.Path(), Fixed)
                  .Exit,
              0);
    EXPECT_EQ(ReadFileBytes(Folder.Path() + "/plain.pdf"), ReadFileBytes(Folder.Path() + "/styled.pdf"));
}

// The multilingual example with no options (fonts embedded by default) needs
// no font of the machine: every font is embedded, rendered with a fontconfig
// that offers none every reader draws the same pixels as with the machine's
// fonts, and its text comes back exactly.
TEST_F(Cli, DefaultExampleLooksTheSameWithoutFontsAndCopiesExactly)
{
    const std::string Sample = QORVA_EXAMPLES "/sekai_no_moji_utf8.txt";
    const TRunResult R = RunCli({"-s", Settings(""), "-o", "out.pdf", Sample}, Folder.Path());
    ASSERT_EQ(R.Exit, 0) << R.Err;
    const std::string Fonts = RunProgram("pdffonts", {"out.pdf"}, Folder.Path()).Out;
    EXPECT_EQ(Fonts.find(" no "), std::string::npos) << Fonts; // the "emb" column
    EXPECT_NE(PdfToTextPages("out.pdf", Folder.Path()).at(0).find(ReadFileBytes(Sample)),
              std::string::npos);
    Folder.Write("none.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + Folder.Path()
                                  + "/fc-cache</cachedir></fontconfig>\n");
    const std::vector<std::string> NoFonts = {"FONTCONFIG_FILE=" + Folder.Path() + "/none.conf"};
    const struct {
        const char* Program;
        std::vector<std::string> Args;
        const char* Image;
    } Renderers[] = {
        {"pdftoppm", {"-r", "50", "-f", "1", "-l", "1", "-singlefile", "out.pdf", "page"}, "page.ppm"},
        {"mutool", {"draw", "-q", "-r", "50", "-o", "page.ppm", "out.pdf", "1"}, "page.ppm"},
    };
    for (const auto& Renderer : Renderers) {
        SCOPED_TRACE(Renderer.Program);
        ASSERT_EQ(RunProgram(Renderer.Program, Renderer.Args, Folder.Path()).Exit, 0);
        const std::string WithFonts = ReadFileBytes(Folder / Renderer.Image);
        ASSERT_EQ(RunProgram(Renderer.Program, Renderer.Args, Folder.Path(), NoFonts).Exit, 0);
        EXPECT_FALSE(WithFonts.empty());
        EXPECT_TRUE(WithFonts == ReadFileBytes(Folder / Renderer.Image));
    }
}

} // namespace

// Scripts that need a shaper, drawn as their fonts shape them, in a
// monospaced face (cells), a proportional one and a Japanese one: an Arabic
// word joins (its glyphs differ from those of the same letters kept apart by
// ZERO WIDTH NON-JOINER) and comes back in logical order; e + U+0301 leaves
// the next character where é does; Thai, Devanagari and Hebrew come back
// exactly. A row whose script no installed font has is skipped, saying
// so.
TEST_F(Cli, ScriptsAreShapedAsTheyAreWritten)
{
    // The glyph codes a page's text shows (hexadecimal strings outside
    // marked content's own text).
    const auto Glyphs = [&](const std::string& Pdf) {
        const std::string Qdf = QdfOf(Folder / Pdf, Folder.Path());
        std::string Codes;
        static const std::regex Hex(R"((^|[^<])<([0-9a-fA-F]+)>)");
        for (auto It = std::sregex_iterator(Qdf.begin(), Qdf.end(), Hex); It != std::sregex_iterator(); ++It)
            if ((*It)[2].str().rfind("FEFF", 0) != 0 && (*It)[2].str().rfind("feff", 0) != 0)
                Codes += (*It)[2].str() + " ";
        return Codes;
    };
    // The right edges of the words on the first page that are one of Words
    // (pdftotext -bbox), in reading order.
    const auto RightEdges = [&](const std::string& Pdf, const std::vector<std::string>& Words) {
        const std::string Boxes =
            RunProgram("pdftotext", {"-bbox", "-enc", "UTF-8", "-f", "1", "-l", "1", Pdf, "-"}, Folder.Path()).Out;
        static const std::regex Box(R"re(xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
        std::vector<double> Edges;
        for (auto It = std::sregex_iterator(Boxes.begin(), Boxes.end(), Box); It != std::sregex_iterator(); ++It)
            if (std::find(Words.begin(), Words.end(), (*It)[2].str()) != Words.end())
                Edges.push_back(std::stod((*It)[1].str()));
        return Edges;
    };
    struct {
        const char* Name;
        const char* Needs; // a character of the script, for fc-list
        std::string Text;
        std::string Apart; // the same letters kept from joining ("": none)
    } const Rows[] = {
        {"Arabic", "0645", "مرحبا بالعالم", "م\u200Cر\u200Cح\u200Cب\u200Cا ب\u200Cا\u200Cل\u200Cع\u200Cا\u200Cل\u200Cم"},
        {"Thai", "0E2A", "สวัสดีที่นี่ ภาษาไทย", ""},
        {"Devanagari", "0915", "नमस्ते क्षिति हिन्दी", ""},
        {"Hebrew", "05E9", "שלום עולם", ""},
        {"combining mark", "0301", "xe\u0301x", ""},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        if (RunProgram("fc-list", {std::string(":charset=") + Row.Needs, "family"}, Folder.Path()).Out.empty()) {
            std::printf("skipped: no installed font has %s (U+%s)\n", Row.Name, Row.Needs);
            continue;
        }
        for (const char* Face : {"courier", "helvetica", "gothic"}) {
            SCOPED_TRACE(Face);
            const std::string Line = Row.Name == std::string("combining mark") ? Row.Text + "\nx\u00E9x" : Row.Text;
            Folder.Write("in.txt", Line + "\n");
            TRunResult R = RunCli({"-f", "-s", Settings(""), "--font", Face, "--no-compress", "-o", "out.pdf", "in.txt"},
                                  Folder.Path());
            ASSERT_EQ(R.Exit, 0) << R.Err;
            EXPECT_EQ(R.Err, "");
            EXPECT_TRUE(QpdfCheckPasses("out.pdf", Folder.Path()));
            const std::string Back = PdfToTextPages("out.pdf", Folder.Path()).at(0);
            if (Row.Name == std::string("combining mark")) {
                // The next character is where it is after é.
                const std::vector<double> Edges = RightEdges("out.pdf", {"xe\u0301x", "x\u00E9x"});
                ASSERT_EQ(Edges.size(), 2u) << Back;
                EXPECT_NEAR(Edges[0], Edges[1], 0.5) << Back;
                continue;
            }
            // pdftotext marks right-to-left text with embedding controls.
            std::string Plain;
            for (size_t I = 0; I < Back.size(); ++I) {
                if (Back.compare(I, 3, "\u202B") == 0 || Back.compare(I, 3, "\u202C") == 0) {
                    I += 2;
                    continue;
                }
                Plain += Back[I];
            }
            EXPECT_NE(Plain.find(Row.Text), std::string::npos) << Back;
            // MuPDF takes no /ActualText: every glyph of a cluster must copy
            // as a character, none as U+FFFD.
            const std::string MuText =
                RunProgram("mutool", {"draw", "-q", "-F", "txt", "-o", "-", "out.pdf", "1"}, Folder.Path()).Out;
            EXPECT_EQ(MuText.find("\uFFFD"), std::string::npos) << MuText;
            if (Row.Apart.empty())
                continue;
            const std::string Joined = Glyphs("out.pdf");
            Folder.Write("in.txt", Row.Apart + "\n");
            R = RunCli({"-f", "-s", Settings(""), "--font", Face, "--no-compress", "-o", "out.pdf", "in.txt"},
                       Folder.Path());
            ASSERT_EQ(R.Exit, 0) << R.Err;
            EXPECT_NE(Glyphs("out.pdf"), Joined);
        }
    }
}

// A character no installed font has is printed as "?", and the message
// names the Debian package whose fonts have it, by its kind.
TEST_F(Cli, LostCharactersNameAPackageWithTheirFonts)
{
    struct {
        const char* Character;
        const char* Code; // for fc-list
        const char* Package;
    } const Rows[] = {
        {"\U0001FAE8", "1FAE8", "fonts-noto-color-emoji"}, // SHAKING FACE (Unicode 15)
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Code);
        if (!RunProgram("fc-list", {std::string(":charset=") + Row.Code, "family"}, Folder.Path()).Out.empty()) {
            std::printf("skipped: an installed font has U+%s\n", Row.Code);
            continue;
        }
        Folder.Write("in.txt", std::string("a ") + Row.Character + " b\n");
        const TRunResult R = RunCli({"-f", "-s", Settings(""), "-o", "out.pdf", "in.txt"}, Folder.Path());
        ASSERT_EQ(R.Exit, 0) << R.Err;
        EXPECT_NE(R.Err.find("1 character that no installed font has"), std::string::npos) << R.Err;
        EXPECT_NE(R.Err.find(Row.Package), std::string::npos) << R.Err;
        EXPECT_NE(PdfToTextPages("out.pdf", Folder.Path()).at(0).find("a ? b"), std::string::npos);
    }
}

// In a line with right-to-left text put in visual order, a run's background
// (--ansi reverse video) lies under that run's text where it is drawn.
TEST_F(Cli, RightToLeftLinesKeepBackgroundsUnderTheirRuns)
{
    for (const char* Code : {"0645", "0E2A"})
        if (RunProgram("fc-list", {std::string(":charset=") + Code, "family"}, Folder.Path()).Out.empty())
            GTEST_SKIP() << "no installed font has U+" << Code;
    Folder.Write("in.log", "مرحبا بالعالم \x1B[7mสวัสดี\x1B[27m ok\n");
    const TRunResult R = RunCli({"-f", "-s", Settings(""), "--ansi", "-o", "out.pdf", "in.log"}, Folder.Path());
    ASSERT_EQ(R.Exit, 0) << R.Err;
    const std::string Qdf = QdfOf(Folder / "out.pdf", Folder.Path());
    std::smatch Rect;
    ASSERT_TRUE(std::regex_search(Qdf, Rect, std::regex(R"(([0-9.]+) [0-9.]+ ([0-9.]+) [0-9.]+ re f)")));
    const double Left = std::stod(Rect[1].str()), Right = Left + std::stod(Rect[2].str());
    const std::string Boxes =
        RunProgram("pdftotext", {"-bbox", "-enc", "UTF-8", "out.pdf", "-"}, Folder.Path()).Out;
    std::smatch Word;
    ASSERT_TRUE(std::regex_search(Boxes, Word, std::regex(R"re(xMin="([0-9.]+)"[^>]*xMax="([0-9.]+)"[^>]*>สวัสดี<)re")))
        << Boxes;
    EXPECT_NEAR(std::stod(Word[1].str()), Left, 0.5);
    EXPECT_NEAR(std::stod(Word[2].str()), Right, 0.5);
}
