#include "pdf/PDFVellumark.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Checks the cross-reference table and trailer of a whole file: every entry
// points at its "n 0 obj", startxref at "xref". Returns the /Size value.
int CheckXref(const std::string& pdf)
{
    size_t sx = pdf.rfind("startxref\n");
    EXPECT_NE(sx, std::string::npos);
    long xref = std::stol(pdf.substr(sx + 10));
    EXPECT_EQ(pdf.compare(static_cast<size_t>(xref), 5, "xref\n"), 0);
    size_t at = static_cast<size_t>(xref) + 5;
    EXPECT_EQ(pdf.compare(at, 2, "0 "), 0);
    int size = std::stoi(pdf.substr(at + 2));
    at = pdf.find('\n', at) + 1;
    EXPECT_EQ(pdf.substr(at, 20), "0000000000 65535 f \n");
    for (int n = 1; n < size; ++n) {
        std::string entry = pdf.substr(at + 20 * n, 20);
        EXPECT_EQ(entry.substr(10), " 00000 n \n");
        long offset = std::stol(entry.substr(0, 10));
        std::string head = std::to_string(n) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(static_cast<size_t>(offset), head.size(), head), 0) << n;
    }
    EXPECT_EQ(pdf.substr(at + 20 * size, 8), "trailer\n");
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    return size;
}

std::string Catalog(const std::string& pdf)
{
    size_t at = pdf.find("/Type /Catalog\n");
    return pdf.substr(at, pdf.find(">>\nendobj\n", at) - at);
}

} // namespace

TEST(Document, ExampleNumberingAndLayout)
{
    TTestFolder dir;
    const std::string out = dir / "a.pdf";
    {
        TPDFVellumark doc;
        TPDFPage* p1 = doc.Page().AddPage(1, false);
        PPDFFontEntry font = doc.Font().AddFont(ftCourier);
        TPDFPage* p2 = doc.Page().AddPage(1, false);
        p1->UseFont(font);
        p2->UseFont(font);
        doc.SaveToFile(out);
        doc.Close();
    }
    const std::string pdf = ReadFileBytes(out);
    EXPECT_EQ(pdf.substr(0, 18), "%PDF-1.3\n3 0 obj\n<");
    // Object order in the file: 3, 1, 2, 4, 5, 6, 7, 8.
    size_t last = 0;
    for (int n : {3, 1, 2, 4, 5, 6, 7, 8}) {
        size_t at = pdf.find("\n" + std::to_string(n) + " 0 obj\n");
        EXPECT_GT(at, last) << n;
        last = at;
    }
    EXPECT_NE(pdf.find("6 0 obj\n<<\n/Type /Catalog\n/Pages 7 0 R\n/PageLayout /OneColumn\n>>\nendobj\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("7 0 obj\n<<\n/Type /Pages\n/Kids [ 1 0 R 4 0 R ]\n/Count 2\n>>\nendobj\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("/Parent 7 0 R\n"), std::string::npos);
    EXPECT_NE(pdf.find("xref\n0 9\n"), std::string::npos);
    EXPECT_NE(pdf.find("trailer\n<<\n/Size 9\n/Info 8 0 R\n/Root 6 0 R\n>>\nstartxref\n"),
              std::string::npos);
    EXPECT_EQ(CheckXref(pdf), 9);
}

TEST(Document, OutlinesTakeNumbersBeforeCatalog)
{
    TTestFolder dir;
    TPDFVellumark doc;
    TPDFPage* p1 = doc.Page().AddPage(1, false);
    doc.Font().AddFont(ftCourier);
    doc.Page().AddPage(1, false);
    doc.OutLine().AddRoot("r", p1, 0, "", false, false, 0)->AddChild("c", p1, 0, "", false, false, 0);
    doc.SaveToFile(dir / "o.pdf");
    const std::string pdf = ReadFileBytes(dir / "o.pdf");
    EXPECT_LT(pdf.find("\n3 0 obj\n"), pdf.find("\n6 0 obj\n<<\n/Type /Outlines"));
    EXPECT_LT(pdf.find("\n8 0 obj\n"), pdf.find("\n1 0 obj\n"));
    EXPECT_NE(pdf.find("9 0 obj\n<<\n/Type /Catalog\n/Pages 10 0 R\n/Outlines 6 0 R\n"), std::string::npos);
    EXPECT_NE(pdf.find("/Size 12\n/Info 11 0 R\n/Root 9 0 R\n"), std::string::npos);
    EXPECT_EQ(CheckXref(pdf), 12);
}

TEST(Document, SinglePageWithoutFontsAndInformation)
{
    TTestFolder dir;
    TPDFVellumark doc;
    doc.Page().AddPage(1, false);
    doc.Info().SetInfo("", "Me", SJ("日本語の題"), "s", "k");
    std::vector<std::tuple<int, int, int, bool>> calls;
    doc.SaveToFile(dir / "p.pdf", [&](int32_t a, int32_t b, int32_t c, bool d) { calls.emplace_back(a, b, c, d); });
    EXPECT_EQ(calls, (std::vector<std::tuple<int, int, int, bool>>{{0, 100, 100, true}}));
    const std::string pdf = ReadFileBytes(dir / "p.pdf");
    EXPECT_EQ(CheckXref(pdf), 6);
    EXPECT_NE(pdf.find("/Size 6\n/Info 5 0 R\n/Root 3 0 R\n"), std::string::npos);
    size_t info = pdf.find("5 0 obj\n<<\n/Producer (TPDFVellumark v0.60)\n/CreationDate (D:");
    ASSERT_NE(info, std::string::npos);
    std::string rest = pdf.substr(info);
    EXPECT_EQ(rest.find("/Creator"), std::string::npos);
    EXPECT_NE(rest.find(")\n/Author (Me)\n/Title <FEFF"), std::string::npos);
    EXPECT_NE(rest.find(">\n/Subject (s)\n/Keywords (k)\n>>\nendobj\n"), std::string::npos);
    size_t date = rest.find("/ModDate (D:") + 12;
    EXPECT_EQ(rest.find(')', date) - date, 14u);
}

TEST(Document, CatalogOptions)
{
    struct Case {
        TPDFPageMode Mode;
        TPDFPageLayout Layout;
        TPDFOpenAction Action;
        std::array<bool, 6> Prefs;
        const char* Expected;
    };
    const Case cases[] = {
        {pmDefault, plDefault, oaDefault, {}, "/Type /Catalog\n/Pages 4 0 R\n"},
        {pmUseOutlines, plSinglePage, oaRealShow, {false, false, false, false, false, true},
         "/Type /Catalog\n/Pages 4 0 R\n/PageMode /UseOutlines\n/PageLayout /SinglePage\n"
         "/ViewerPreferences << /Direction /R2L >>\n/OpenAction [1 0 R /XYZ null null 1 ]\n"},
        {pmUseThumbs, plTwoColumnLeft, oaFullShow, {true, true, true, true, true, true},
         "/Type /Catalog\n/Pages 4 0 R\n/PageMode /UseThumbs\n/PageLayout /TwoColumnLeft\n"
         "/ViewerPreferences << /HideToolbar true /HideMenubar true /HideWindowUI true "
         "/FitWindow true /CenterWindow true /Direction /R2L >>\n/OpenAction [1 0 R /Fit]\n"},
        {pmFullScreen, plOneColumn, oaFitShow, {false, true, false, false, true, false},
         "/Type /Catalog\n/Pages 4 0 R\n/PageMode /FullScreen\n/PageLayout /OneColumn\n"
         "/ViewerPreferences << /HideMenubar true /CenterWindow true >>\n/OpenAction [1 0 R /FitH null]\n"},
    };
    TTestFolder dir;
    for (const Case& c : cases) {
        TPDFVellumark doc;
        doc.Page().AddPage(1, false);
        doc.PageMode = c.Mode;
        doc.PageLayout = c.Layout;
        doc.OpenAction = c.Action;
        auto& p = c.Prefs;
        doc.ViewerPreferences().SetPreferences(p[0], p[1], p[2], p[3], p[4], p[5]);
        doc.SaveToFile(dir / "c.pdf");
        EXPECT_EQ(Catalog(ReadFileBytes(dir / "c.pdf")), c.Expected);
    }
}

TEST(Document, SavingTwice)
{
    TTestFolder dir;
    TPDFVellumark doc(dir.Path());
    TPDFPage* page = doc.Page().AddPage(1, false);
    PPDFFontEntry f = doc.Font().AddFont(ftGothic);
    page->UseFont(f);
    page->Canvas().TextOut(10, 10, "x", f);
    doc.OutLine().AddRoot("r", page, 0, "", false, false, 0);
    doc.SaveToFile(dir / "1.pdf");
    doc.SaveToFile(dir / "2.pdf");
    const std::string a = ReadFileBytes(dir / "1.pdf"), b = ReadFileBytes(dir / "2.pdf");
    EXPECT_EQ(CheckXref(a), 11);
    EXPECT_EQ(CheckXref(b), 11);
    EXPECT_GT(b.size(), a.size());
    doc.Close();
    EXPECT_EQ(EntryNames(dir.Path()), (std::vector<std::string>{"1.pdf", "2.pdf"}));
}

TEST(Document, FailuresLeaveTheTargetAlone)
{
    TTestFolder dir;
    const std::string out = dir / "keep.pdf";
    WriteFileBytes(out, "previous");
    {
        TPDFVellumark doc;
        try {
            doc.SaveToFile(out);
            FAIL();
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), "ページが作成されていません。");
        }
    }
    EXPECT_EQ(ReadFileBytes(out), "previous");
    EXPECT_EQ(EntryNames(dir.Path()), std::vector<std::string>{"keep.pdf"});

    chmod(out.c_str(), 0444);
    {
        TPDFVellumark doc;
        doc.Page().AddPage(1, false);
        try {
            doc.SaveToFile(out);
            FAIL();
        } catch (const EInvalidOperation&) {
            FAIL() << "wrong kind";
        } catch (const Exception& e) {
            // Told as what it is, not as a file in use.
            EXPECT_EQ(e.Message(), out + "\n指定されたファイルは読み込み専用です。上書き出来ません。");
        }
    }
    chmod(out.c_str(), 0644);

    // A write error (the file size limit stands in for a full disk).
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    {
        TPDFVellumark doc;
        TPDFPage* page = doc.Page().AddPage(1, false);
        for (int i = 0; i < 5000; ++i)
            page->Canvas().DrawLine(i, i, i, true);
        rlimit small = old;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_THROW(doc.SaveToFile(out), EInOutError);
        setrlimit(RLIMIT_FSIZE, &old);
    }
    EXPECT_EQ(ReadFileBytes(out), "previous");
    EXPECT_EQ(EntryNames(dir.Path()), std::vector<std::string>{"keep.pdf"});
}

TEST(Document, TemporaryObjectStream)
{
    // What another user could have planted under the old fixed name, with a
    // hard link the planter keeps: never opened, never changed.
    TTestFolder dir;
    WriteFileBytes(dir / "~qorva.tmp", "planted");
    chmod((dir / "~qorva.tmp").c_str(), 0666);
    ASSERT_EQ(link((dir / "~qorva.tmp").c_str(), (dir / "planter").c_str()), 0);
    const std::vector<std::string> planted{"planter", "~qorva.tmp"};
    {
        TPDFVellumark doc(dir.Path());
        TPDFPage* page = doc.Page().AddPage(1, false);
        page->Canvas().DrawLine(1, 1, 1, true);
        EXPECT_EQ(EntryNames(dir.Path()), planted); // the object stream has no name
        doc.SaveToFile(dir / "out.pdf");
        CheckXref(ReadFileBytes(dir / "out.pdf"));
    }
    EXPECT_EQ(ReadFileBytes(dir / "planter"), "planted");
    EXPECT_EQ(EntryNames(dir.Path()), (std::vector<std::string>{"out.pdf", "planter", "~qorva.tmp"}));

    // A folder that cannot hold it: the scratch folder does, unseen there too.
    TTestFolder scratch;
    const char* oldTmp = getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", scratch.Path().c_str(), 1);
    {
        TPDFVellumark doc(dir / "no-such-folder");
        doc.Page().AddPage(0, true);
        doc.SaveToFile(scratch / "s.pdf");
    }
    if (oldTmp)
        setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(EntryNames(scratch.Path()), std::vector<std::string>{"s.pdf"});

    // In memory: nothing but the output is ever created.
    TTestFolder mem;
    {
        TPDFVellumark doc;
        doc.Page().AddPage(0, true);
        doc.SaveToFile(mem / "m.pdf");
    }
    EXPECT_EQ(EntryNames(mem.Path()), std::vector<std::string>{"m.pdf"});
}

TEST(Document, SaveOntoAnOpenDescriptor)
{
    TTestFolder dir;
    TPDFVellumark doc;
    doc.Page().AddPage(1, false);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string piped;
    std::thread reader([&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            piped.append(buf, static_cast<size_t>(n));
    });
    {
        auto output = TOutputFile::OnDescriptor(fds[1], "-");
        doc.SaveToFile(*output);
    }
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_EQ(CheckXref(piped), 6);
    EXPECT_TRUE(EntryNames(dir.Path()).empty());
}

namespace {

// How a document is built in SameBytesWhateverTheThreadsAndFinishing.
struct TBuildWay {
    const char* Name;
    int Jobs;
    bool FinishPages;      // each page is finished once drawn
    bool DrawAfterFinish;  // some pages get their last line after Finish
    bool LevelAfterFinish; // CompressType is set only after the pages were finished
};

// A document of many pages of varied content, saved twice with a drawing in
// between; returns both files with the date lines blanked.
std::pair<std::string, std::string> BuildDocument(const TBuildWay& Way, const std::string& Dir)
{
    TPDFVellumark doc(Dir + "/~t.tmp");
    doc.Page().SetJobs(Way.Jobs);
    doc.Page().CompressType = Way.LevelAfterFinish ? pdfFastest : pdfDefault;
    PPDFFontEntry f = doc.Font().AddFont(ftGothic);
    std::vector<TPDFPage*> pages;
    // The last drawing of a page, made with the attributes set at its start.
    auto drawLast = [f](TPDFPage* page, int p) {
        page->Canvas().DrawLine(0, p, 50, true);
        page->Canvas().DrawRect(TPDFRect{p, 2, 30, 40});
        page->Canvas().TextOut(20, 30, "last " + std::to_string(p), f);
    };
    for (int p = 0; p < 60; ++p) {
        TPDFPage* page = doc.Page().AddPage(static_cast<uint8_t>(p % 5), p % 2 == 1);
        page->UseFont(f);
        TPDFCanvas& canvas = page->Canvas();
        canvas.Pen().Color = static_cast<TColor>(p * 40503);
        canvas.Pen().Size = p % 4;
        canvas.Pen().Style = static_cast<TPDFPenStyle>(p % 5);
        canvas.Pen().CapStyle = p % 2 ? pcRound : pcDefault;
        canvas.Brush().Color = static_cast<TColor>(p * 7919);
        canvas.Brush().Transparent = p % 3 == 1;
        canvas.Font().Color = static_cast<TColor>(p * 104729);
        canvas.Font().Size = 6 + p % 9;
        for (int i = 0; i < (p * 37) % 90; ++i)
            page->Canvas().TextOut(10, i * 9, "line " + std::to_string(p * 1000 + i * i), f);
        if (!Way.DrawAfterFinish || p % 3 == 0)
            drawLast(page, p);
        if (Way.FinishPages)
            page->Finish();
        pages.push_back(page);
        doc.OutLine().AddRoot("p" + std::to_string(p), page, 0, "", false, false, 0);
    }
    if (Way.DrawAfterFinish)
        for (int p = 0; p < 60; ++p)
            if (p % 3 != 0)
                drawLast(pages[p], p);
    doc.Page().CompressType = pdfDefault;
    doc.SaveToFile(Dir + "/1.pdf");
    pages[7]->Canvas().TextOut(5, 5, "after the first save", f);
    doc.SaveToFile(Dir + "/2.pdf");
    doc.Close();
    auto blank = [](std::string pdf) {
        for (const char* key : {"/CreationDate (D:", "/ModDate (D:"})
            for (size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1))
                pdf.replace(at + std::strlen(key), 14, 14, '0');
        return pdf;
    };
    return {blank(ReadFileBytes(Dir + "/1.pdf")), blank(ReadFileBytes(Dir + "/2.pdf"))};
}

} // namespace

// Finishing pages early, compressing them on several threads, drawing on a
// finished page (with the attributes set before it was finished) and changing
// the compression afterwards give the bytes of a document whose pages all wait
// in memory for the save.
TEST(Document, SameBytesWhateverTheThreadsAndFinishing)
{
    const TBuildWay ways[] = {
        {"in memory until the save", 1, false, false, false},
        {"finished, one thread", 1, true, false, false},
        {"finished, four threads", 4, true, false, false},
        {"drawn on after finishing", 3, true, true, false},
        {"compression changed after finishing", 2, true, true, true},
    };
    TTestFolder dir;
    const auto expected = BuildDocument(ways[0], dir.Path());
    CheckXref(expected.first);
    CheckXref(expected.second);
    for (const TBuildWay& way : ways) {
        SCOPED_TRACE(way.Name);
        const auto got = BuildDocument(way, dir.Path());
        EXPECT_TRUE(got.first == expected.first);
        EXPECT_TRUE(got.second == expected.second);
    }
    EXPECT_EQ(EntryNames(dir.Path()), (std::vector<std::string>{"1.pdf", "2.pdf"}));
}

// A long document keeps little per page until the save: 20 000 pages, each
// finished when drawn, with an outline item per page, take a few bytes each
// (about 60: the page, its cross-reference entries and outline record) on
// top of what one page needs. Measured in a child process, whose peak
// resident set (getrusage) starts fresh; under AddressSanitizer every
// allocation carries its own guard bytes, so the bound would not hold.
TEST(Document, PeakMemoryStaysFlatWithThePageCount)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "peak memory is not meaningful under AddressSanitizer";
#else
    TTestFolder dir;
    // The peak in KiB of a child that writes a document of Pages pages.
    auto peakOf = [&](int Pages) {
        const pid_t child = fork();
        if (child == 0) {
            int status = 1;
            try {
                TPDFVellumark doc(dir.Path());
                doc.Page().CompressType = pdfDefault;
                PPDFFontEntry f = doc.Font().AddFont(ftCourier);
                TPDFNode* file = doc.OutLine().AddRoot("file", nullptr, 0, "", false, false, 0);
                for (int p = 0; p < Pages; ++p) {
                    TPDFPage* page = doc.Page().AddPage(1, false);
                    page->UseFont(f);
                    for (int line = 0; line < 60; ++line)
                        page->Canvas().TextOut(30, 40 + line * 12,
                                               "2024-05-01 12:00:" + std::to_string(line) + " page "
                                                   + std::to_string(p) + " request served",
                                               f);
                    page->Finish();
                    file->AddPageItem(std::to_string(p + 1) + "/" + std::to_string(Pages), page);
                }
                doc.SaveToFile(dir / ("out" + std::to_string(Pages) + ".pdf"));
                status = 0;
            } catch (...) {
            }
            _exit(status);
        }
        int status = -1;
        rusage usage{};
        EXPECT_EQ(wait4(child, &status, 0, &usage), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return static_cast<long>(usage.ru_maxrss);
    };
    const long one = peakOf(1);
    const long many = peakOf(20000);
    // About 1.2 MiB for the pages (5.5 MiB in all here); the store of
    // finished contents keeps up to 4 MiB in memory before it writes them
    // out. 300 bytes a page, as pages and outline items kept as objects took,
    // would go past the bound.
    EXPECT_LT(many - one, 8 * 1024) << one << " KiB for one page, " << many << " for 20 000";
    const std::string pdf = ReadFileBytes(dir / "out20000.pdf");
    EXPECT_NE(pdf.find("/Count 20000"), std::string::npos);
#endif
}
