// pdfdemo: writes one document that uses every feature of the PDF writer
// library. It is the library's usage example and an end-to-end check.
//
//   pdfdemo [--compress none|fastest|default|max] [--memory] OUT.pdf

#include "platform/CodePage.h"
#include "pdf/PDFVellumark.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Texts are ANSI (code page 932) inside the library; the sources are UTF-8.
std::string J(const char* utf8)
{
    // Literals are converted to the library's code page. Characters the code page lacks are
    // carried in its escaped form instead of being lost.
    return AnsiFromNative(utf8);
}

// Red goes in the low byte, so RGB(0, 0, 128) is 0x800000.
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<TColor>(r | g << 8 | b << 16);
}

// Listed in TPDFFontType order. The first eight are the double-byte families, which is why
// DrawFontPage adds Japanese text only when i < 8.
const char* const kFontNames[20] = {
    "MS-Gothic", "MS-Gothic,Bold", "MS-Gothic,Italic", "MS-Gothic,BoldItalic",
    "MS-Mincho", "MS-Mincho,Bold", "MS-Mincho,Italic", "MS-Mincho,BoldItalic",
    "Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique",
    "Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: pdfdemo [--compress none|fastest|default|max] [--memory] OUT.pdf\n"
                 "Writes a sample document that uses every feature of the PDF library.\n");
    // Exit status 2 marks bad arguments. --help calls this function but returns 0 itself.
    return 2;
}

// Page 1: all twenty fonts.
void DrawFontPage(TPDFVellumark& doc, TPDFPage* page, PPDFFontEntry fonts[20])
{
    TPDFCanvas& c = page->Canvas();
    c.Font().Size = 16;
    c.TextOut(40, 30, J("PDF Vellumark ライブラリのサンプル"), fonts[0]);
    c.Font().Size = 11;
    // Each font is passed to UseFont on this page before TextOut draws a row with it.
    for (int i = 0; i < 20; ++i) {
        page->UseFont(fonts[i]);
        // Parentheses and backslashes must be escaped inside a PDF literal string, so every row
        // exercises the writer's escaping.
        std::string text = std::string(kFontNames[i]) + ": The quick brown fox (1+1=2) \\ 0123";
        if (i < 8)
            text += J(" 日本語のテキスト、ｶﾀｶﾅ");
        // Odd rows are navy and even rows black. The rows are 24 apart from y 70, so the last one,
        // i = 19, sits at y 526.
        c.Font().Color = i % 2 ? RGB(0, 0, 128) : 0;
        c.TextOut(40, 70 + i * 24, text, fonts[i]);
    }
    (void)doc;
}

// Page 2: pen styles, caps, rectangles and colours.
void DrawShapesPage(TPDFPage* page, PPDFFontEntry font)
{
    TPDFCanvas& c = page->Canvas();
    page->UseFont(font);
    c.Font().Size = 12;
    c.TextOut(40, 30, "Lines, rectangles and colours", font);
    const TPDFPenStyle styles[] = {pdfSolid, pdfDot, pdfDash, pdfDashDot, pdfDashDotDot};
    // There are five styles times two caps. Cap 0 gives a 1-wide line starting at x 40, and cap 1
    // gives a 5-wide round-capped line at x 310. The colour moves from blue towards red, reaching
    // RGB(240, 0, 15) at i = 4.
    for (int i = 0; i < 5; ++i) {
        for (int cap = 0; cap < 2; ++cap) {
            c.Pen().Style = styles[i];
            c.Pen().CapStyle = cap ? pcRound : pcDefault;
            c.Pen().Size = 1 + cap * 4;
            c.Pen().Color = RGB(static_cast<uint8_t>(i * 60), 0, static_cast<uint8_t>(255 - i * 60));
            c.DrawLine(40 + cap * 270, 70 + i * 20, 240, true);
        }
        // This line is drawn with the pen left by the cap = 1 pass (size 5, round cap, that row's
        // style and colour). Only the first two arguments vary, x at 60 + i * 20 and y fixed at
        // 190, and the last argument is false.
        c.DrawLine(60 + i * 20, 190, 120, false);
    }
    TPDFPen pen;
    pen.Size = 2;
    // A default pen with only Size changed is assigned, which replaces the loop's last style, cap
    // and colour.
    c.Pen().Assign(&pen);
    // The brush starts with Transparent true, so this is the only rectangle drawn before the fill
    // is switched on.
    c.DrawRect({180, 190, 150, 120});
    c.Brush().Transparent = false;
    c.Brush().Color = RGB(255, 204, 0);
    c.Pen().Color = RGB(204, 0, 0);
    c.DrawRect({350, 190, 150, 120});
    // The red pen set above stays in effect for this rectangle.
    c.Brush().Color = RGB(51, 153, 255);
    c.DrawRect({180, 330, 320, 60});
}

} // namespace

int main(int argc, char** argv)
{
    TPDFCompressionLevel level = pdfDefault;
    bool memory = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        // "--compress" given as the last argument fails this test and falls through to the '-'
        // branch, which prints the usage.
        if (!std::strcmp(argv[i], "--compress") && i + 1 < argc) {
            std::string v = argv[++i];
            if (v == "none") level = pdfNone;
            else if (v == "fastest") level = pdfFastest;
            else if (v == "default") level = pdfDefault;
            else if (v == "max") level = pdfMax;
            else return Usage();
        } else if (!std::strcmp(argv[i], "--memory")) {
            memory = true;
        } else if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) {
            Usage();
            return 0;
        } else if (argv[i][0] == '-' || !out.empty()) {
            return Usage();
        } else {
            out = argv[i];
        }
    }
    if (out.empty())
        return Usage();

    try {
        // --memory passes an empty name. Otherwise the objects go to a scratch file named after
        // the output, such as OUT.pdf.objects.tmp.
        TPDFVellumark doc(memory ? "" : out + ".objects.tmp");
        doc.Page().CompressType = level;
        doc.PageMode = pmUseOutlines;
        doc.OpenAction = oaFitShow;
        doc.PageLayout = plSinglePage;
        doc.ViewerPreferences().SetPreferences(true, true, true, true, true, true);
        doc.Info().SetInfo("pdfdemo", J("ヴェラマーク開発チーム"), J("ライブラリのサンプル文書"),
                           "Every feature of the writer", "pdf, demo, sample");

        // The fonts are registered after the first page, so their numbers
        // follow that page's pair.
        TPDFPage* first = doc.Page().AddPage(1, false);
        // Indexed by TPDFFontType, so fonts[0] is Gothic, fonts[4] Mincho and fonts[12] Helvetica.
        PPDFFontEntry fonts[20];
        for (int i = 0; i < 20; ++i)
            fonts[i] = doc.Font().AddFont(static_cast<TPDFFontType>(i));
        DrawFontPage(doc, first, fonts);
        // Paper index 1 is the one the captions below call "A4", in portrait, the same as the
        // first page.
        TPDFPage* shapes = doc.Page().AddPage(1, false);
        DrawShapesPage(shapes, fonts[12]);

        // Every paper size in both orientations.
        const char* papers[] = {"A3", "A4", "A5", "B4", "B5"};
        // The root has no page of its own. The loop gives it ten children, one per paper size and
        // orientation.
        TPDFNode* paperRoot = doc.OutLine().AddRoot(J("用紙サイズ"), nullptr, 0, "", true, false, 0);
        for (int p = 0; p < 5; ++p) {
            for (int landscape = 0; landscape < 2; ++landscape) {
                TPDFPage* page = doc.Page().AddPage(static_cast<uint8_t>(p), landscape != 0);
                page->UseFont(fonts[4]);
                TPDFCanvas& c = page->Canvas();
                // The border is inset 18 on each side of whatever size the page reports.
                c.DrawRect({18, 18, page->Width() - 36, page->Height() - 36});
                c.Font().Size = 24;
                std::string caption = std::string(papers[p]) + (landscape ? J(" 横") : J(" 縦"));
                c.TextOut(40, 40, caption, fonts[4]);
                // Landscape entries get -1, the second flag true and a green colour. Portrait
                // entries get 0, false and black.
                paperRoot->AddChild(caption, page, landscape ? -1 : 0, "", false, landscape != 0,
                                    landscape ? RGB(0, 128, 0) : 0);
            }
        }

        // An outline five levels deep, links and styled items.
        TPDFNode* root = doc.OutLine().AddRoot(J("フォント"), first, 0, "", false, false, 0);
        TPDFNode* node = root;
        // Each new node becomes the parent of the next, so "Level 2" to "Level 5" hang under the
        // root. The numeric argument runs 100 to 400, and the two flags alternate with the level.
        for (int level = 1; level < 5; ++level)
            node = node->AddChild("Level " + std::to_string(level + 1), shapes, level * 100, "",
                                  level % 2 == 1, level % 2 == 0, RGB(255, 0, 0));
        doc.OutLine().AddRoot("Shapes", shapes, -1, "", true, true, RGB(0, 0, 255));
        // The C++ "\\" is a single backslash, so the target holds both parentheses and a backslash
        // for escaping.
        doc.OutLine().AddRoot("Project page (link)", nullptr, 0,
                              "https://example.org/a(b)\\c", false, false, 0);
        doc.OutLine().AddRoot(J("既定のリンク"), nullptr, 0, "", false, false, 0);

        doc.SaveToFile(out);
        // The output path is printed only after both calls return without throwing.
        doc.Close();
        std::printf("%s\n", out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pdfdemo: %s\n", e.what());
        // A library error gives status 1, distinct from the 2 given for bad arguments.
        return 1;
    }
    return 0;
}
