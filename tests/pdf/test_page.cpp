/*
 * Tests the page manager, which takes a page object number and a content stream number on each
 * AddPage but writes them only when WritePage is called, recording offsets in the shared table.
 * Paper codes pick portrait sizes in points, and landscape swaps them. Each page keeps its own
 * font list for its Resources dictionary. Content streams are written as they are or through the
 * compressor, depending on the manager's CompressType. WritePages writes every page and reports
 * progress on a 0 to 100 scale.
 */
#include "pdf/PDF_Page.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {
struct Fixture {
    TMemoryStream Stream;
    TPDFObjMemManager Table{10000, 1000};
    TPDFPageManager Pages{&Stream, &Table};
};
// Entries with fixed references and names, so pages can be tested without a font manager.
TPDFFontEntry F0{"3 0 R", "F0", ftGothic};
TPDFFontEntry F1{"6 0 R", "F1", ftCourier};
} // namespace

TEST(Pages, PaperSizes)
{
    // Each code maps to a portrait width and height in points; code 1 is 595 by 842.
    const std::tuple<int, int, int> sizes[] = {
        {0, 842, 1191}, {1, 595, 842},  {2, 420, 595},  {3, 729, 1032}, {4, 516, 729},
        {5, 612, 792},  {6, 612, 1008}, {7, 792, 1224}, {8, 298, 420},  {9, 363, 516}};
    Fixture f;
    for (auto [code, w, h] : sizes) {
        TPDFPage* p = f.Pages.AddPage(static_cast<uint8_t>(code), false);
        // Landscape swaps width and height, and the canvas height follows the page, so drawing
        // uses the landscape height.
        TPDFPage* l = f.Pages.AddPage(static_cast<uint8_t>(code), true);
        EXPECT_EQ(p->Width(), w);
        EXPECT_EQ(p->Height(), h);
        EXPECT_EQ(l->Width(), h);
        EXPECT_EQ(l->Height(), w);
        EXPECT_EQ(l->Canvas().Height(), w);
    }
    EXPECT_EQ(f.Table.Count, 40); // two numbers per page, nothing written
    EXPECT_EQ(f.Stream.Size(), 0);
    try {
        // Code 10 is past the table, so the call throws and adds no page, leaving 20.
        f.Pages.AddPage(10, false);
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "値が不正です。");
    }
    EXPECT_EQ(f.Pages.Count(), 20);
}

TEST(Pages, PageObjectExample)
{
    Fixture f;
    TPDFPage* page = f.Pages.AddPage(1, false);
    // ID is the page object's number minus one, its index in Table.Items; so the second page added
    // has ID 2.
    EXPECT_EQ(page->ID(), 0);
    page->UseFont(&F0);
    // The parent reference is passed in, and the page writes its object and then its content
    // stream, here empty with Length 0.
    page->WritePage("7 0 R");
    const std::string obj = "1 0 obj\n<<\n/Type /Page\n/Parent 7 0 R\n/Resources\n<<\n/Font\n"
                            "<< /F0 3 0 R >>\n/ProcSet [ /PDF /Text ]\n>>\n"
                            "/MediaBox [ 0 0 595 842 ]\n/Contents 2 0 R\n>>\nendobj\n";
    EXPECT_EQ(f.Stream.View(), obj + "2 0 obj\n<< /Length 0 >>\nstream\nendstream\nendobj\n");
    EXPECT_EQ(f.Table.Items[0], 0);
    // The content stream object directly follows the page object, so its offset equals the page
    // object's size.
    EXPECT_EQ(f.Table.Items[1], static_cast<int32_t>(obj.size()));
    EXPECT_EQ(f.Table.Count, 2);
}

TEST(Pages, FontResources)
{
    Fixture f;
    TPDFPage* a = f.Pages.AddPage(1, false);
    TPDFPage* b = f.Pages.AddPage(1, false);
    a->UseFont(&F1);
    // Fonts are listed in the /Font dictionary in the order they were used.
    a->UseFont(&F0);
    try {
        // One page refuses the same entry twice, though other pages may use it.
        a->UseFont(&F0);
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "このオブジェクトは既に追加されています。");
    }
    EXPECT_NO_THROW(b->UseFont(&F0)); // the same entry on another page
    try {
        a->UseFont(nullptr);
        FAIL();
    } catch (const EInvalidPointer& e) {
        EXPECT_EQ(e.Message(), "オブジェクトハンドルが不正です。");
    }
    TPDFPage* none = f.Pages.AddPage(1, false);
    // Pages share equal lists; adding to one page changes no other.
    TPDFPage* c = f.Pages.AddPage(1, false);
    c->UseFont(&F1);
    const std::vector<std::string> both{"/F1 6 0 R", "/F0 3 0 R"};
    EXPECT_EQ(a->FontResources(), both);
    EXPECT_EQ(b->FontResources(), std::vector<std::string>{"/F0 3 0 R"});
    EXPECT_EQ(c->FontResources(), std::vector<std::string>{"/F1 6 0 R"});
    c->UseFont(&F0);
    EXPECT_EQ(c->FontResources(), both);
    EXPECT_EQ(a->FontResources(), both);
    a->WritePage("9 0 R");
    std::string s(f.Stream.View());
    EXPECT_NE(s.find("/Font\n<< /F1 6 0 R /F0 3 0 R >>\n/ProcSet [ /PDF /Text ]\n"), std::string::npos);
    // A page with no fonts writes no /Font entry and only the PDF procset; it is object 5 because
    // it was the third page added.
    none->WritePage("9 0 R");
    s = f.Stream.View();
    EXPECT_NE(s.find("5 0 obj\n<<\n/Type /Page\n/Parent 9 0 R\n/Resources\n<<\n/ProcSet [ /PDF ]\n>>\n"),
              std::string::npos);
}

TEST(Pages, ContentStreams)
{
    Fixture f;
    // Even empty content goes through the compressor when compression is on, giving an 11-byte
    // stream.
    f.Pages.CompressType = pdfDefault;
    TPDFPage* empty = f.Pages.AddPage(1, false);
    empty->WritePage("3 0 R");
    std::string s(f.Stream.View());
    EXPECT_NE(s.find(std::string("2 0 obj\n<< /Length 11 /Filter /FlateDecode >>\nstream\n"
                                 "\x78\x9C\x01\x00\x00\xFF\xFF\x00\x00\x00\x01\nendstream\nendobj\n",
                                 73)),
              std::string::npos);

    Fixture g;
    g.Pages.CompressType = pdfMax;
    TPDFPage* page = g.Pages.AddPage(2, true);
    // 300 lines of text make content worth compressing; the written Length must land exactly on
    // the newline before endstream, and the bytes must inflate back to the canvas content.
    for (int i = 0; i < 300; ++i)
        page->Canvas().TextOut(10, i, "line " + std::to_string(i), &F0);
    page->WritePage("3 0 R");
    std::string out(g.Stream.View());
    const std::string head = "<< /Length ";
    size_t at = out.find(head) + head.size();
    long length = std::stol(out.substr(at));
    size_t data = out.find("stream\n", at) + 7;
    ASSERT_EQ(out.substr(data + length, 11), "\nendstream\n");
    // A 1 MiB buffer bounds the inflated size, and uncompress lowers size to the real length.
    std::string inflated(1 << 20, '\0');
    uLongf size = inflated.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                         reinterpret_cast<const Bytef*>(out.data() + data), length),
              Z_OK);
    inflated.resize(size);
    EXPECT_EQ(inflated, page->Canvas().Content());

    Fixture h;
    TPDFPage* plain = h.Pages.AddPage(1, false);
    // With CompressType left unset, the content is written as it is, with Length equal to its byte
    // count and endstream directly after it.
    plain->Canvas().DrawLine(0, 0, 1, true);
    plain->WritePage("3 0 R");
    const std::string line = plain->Canvas().Content();
    EXPECT_NE(std::string(h.Stream.View())
                  .find("<< /Length " + std::to_string(line.size()) + " >>\nstream\n" + line
                        + "endstream\nendobj\n"),
              std::string::npos);
}

TEST(Pages, IndexErrors)
{
    Fixture f;
    try {
        // An empty list has its own message; indexes out of range, whether negative or equal to
        // Count, get a message that carries the index.
        f.Pages.GetPage(0);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "オブジェクトは作成されていません。");
    }
    f.Pages.AddPage(1, false);
    f.Pages.AddPage(1, false);
    for (int index : {-1, 2}) {
        try {
            f.Pages.GetPage(index);
            FAIL();
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "Indexの指定が不正です。(" + std::to_string(index) + ")");
        }
    }
    EXPECT_EQ(f.Pages.GetPage(1)->ID(), 2);
}

TEST(Pages, ProgressPositions)
{
    // Positions step by 100/(pages-1), rounded half up: 4 pages give 0, 33, 67, 100 and 9 pages
    // give 12.5 to 13 and 37.5 to 38. One page gives no reports, and done is never set.
    for (auto [pages, expected] : std::vector<std::pair<int, std::vector<int>>>{
             {1, {}}, {4, {0, 33, 67, 100}}, {3, {0, 50, 100}}, {9, {0, 13, 25, 38, 50, 63, 75, 88, 100}}}) {
        Fixture f;
        for (int i = 0; i < pages; ++i)
            f.Pages.AddPage(1, false);
        std::vector<int> seen;
        f.Pages.WritePages("1 0 R", [&](int32_t min, int32_t max, int32_t pos, bool done) {
            EXPECT_EQ(min, 0);
            EXPECT_EQ(max, 100);
            EXPECT_FALSE(done);
            seen.push_back(pos);
        });
        EXPECT_EQ(seen, expected) << pages;
    }
}
