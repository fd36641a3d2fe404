/*
 * Checks the content-stream text a TPDFCanvas builds up and returns from Content(). Each text
 * becomes its own BT…ET block naming the font, size and colour, at a baseline measured down from
 * the page top. Lines and rectangles are wrapped in q…Q with their dash, stroke colour, cap and
 * width. Strings are escaped, and double-byte text is written in hex. Pen, brush and font
 * attributes are copied by Assign, and later drawings follow any changes to them. SaveToStream
 * appends the content without clearing it.
 */
#include "pdf/PDF_Canvas.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// "3 0 R" is the object reference, and F0 is the resource name written before Tf.
TPDFFontEntry F0{"3 0 R", "F0", ftGothic};

// A canvas on an A4-high page with pen width 1 (the worked examples).
TPDFCanvas ExampleCanvas()
{
    TPDFCanvas c(595, 842);
    c.Pen().Size = 1;
    return c;
}

} // namespace

TEST(Canvas, WorkedExamples)
{
    {
        TPDFCanvas c = ExampleCanvas();
        c.Font().Size = 10;
        c.TextOut(50, 40, "Hello", &F0);
        // y counts from the top, and the baseline drops a further 0.87 × size. So 842 − 40 − 8.70
        // = 793.30; size 100 on an 800-high page gives 800 − 0 − 87 = 713.00.
        EXPECT_EQ(c.Content(), "BT\n/F0 10 Tf\n0 0 0 rg 50 793.30 Td (Hello) Tj\nET\n");
    }
    {
        TPDFCanvas c = ExampleCanvas();
        c.DrawLine(18, 18, 559, true);
        // Horizontal: y is flipped to 842 − 18 = 824, and the line ends at x 18 + 559 = 577.
        EXPECT_EQ(c.Content(), "q [] 0 d 0 0 0 RG 1 w 18 824 m 577 824 l S Q\n");
    }
    {
        TPDFCanvas c = ExampleCanvas();
        c.Pen().CapStyle = pcRound;
        c.DrawLine(18, 18, 559, true);
        // A round cap adds "1 J". The default cap writes no cap operator.
        EXPECT_EQ(c.Content(), "q [] 0 d 0 0 0 RG 1 J 1 w 18 824 m 577 824 l S Q\n");
    }
    {
        TPDFCanvas c = ExampleCanvas();
        c.DrawLine(18, 18, 100, false);
        // A vertical line runs down the page, from 824 to 824 − 100 = 724.
        EXPECT_EQ(c.Content(), "q [] 0 d 0 0 0 RG 1 w 18 824 m 18 724 l S Q\n");
    }
    {
        TPDFCanvas c = ExampleCanvas();
        c.DrawRect({18, 18, 559, 806});
        // re takes the flipped top, 824, and a negative height, so the rectangle extends downward.
        EXPECT_EQ(c.Content(), "q [] 0 d 0 0 0 RG 1 w 18 824 559 -806 re S Q\n");
    }
    {
        TPDFCanvas c = ExampleCanvas();
        c.Brush().Transparent = false;
        // The low byte of a colour is written first, as red: 0x0000FF becomes "1 0 0 rg".
        c.Brush().Color = 0x0000FF;
        c.DrawRect({18, 18, 559, 806});
        // An opaque brush adds the fill colour, and "b" fills and strokes the path.
        EXPECT_EQ(c.Content(), "q [] 0 d 0 0 0 RG 1 0 0 rg 1 w 18 824 559 -806 re b S Q\n");
    }
}

TEST(Canvas, DashTexts)
{
    const std::pair<TPDFPenStyle, const char*> cases[] = {
        {pdfSolid, "[] 0 d"}, {pdfDot, "[3] 0 d"}, {pdfDash, "[8 4] 0 d"},
        {pdfDashDot, "[8 7 2 7 ] 0 d"}, {pdfDashDotDot, "[8 4 2 4 2 4 ] 0 d"},
    };
    for (auto [style, dash] : cases) {
        TPDFCanvas c(100, 100);
        c.Pen().Style = style;
        c.Pen().CapStyle = pcRound; // rectangles ignore the cap
        c.DrawRect({0, 0, 10, 10});
        // Pen width defaults to 0 here. The top of a rectangle at y 0 on a 100-high page is 100,
        // and no "J" appears.
        EXPECT_EQ(c.Content(), std::string("q ") + dash + " 0 0 0 RG 0 w 0 100 10 -10 re S Q\n");
    }
}

TEST(Canvas, TextPositionsAndOperands)
{
    const std::tuple<int, int, int, const char*> positions[] = {
        {800, 0, 10, "791.30"}, {800, 0, 100, "713.00"}, {10, 20, 10, "-18.70"},
        {842, 23, 9, "811.17"},
    };
    for (auto [height, y, size, text] : positions) {
        TPDFCanvas c(100, height);
        c.Font().Size = size;
        // Empty text still writes a full text object, so its position can be checked.
        c.TextOut(0, y, "", &F0);
        EXPECT_NE(c.Content().find(std::string(" ") + text + " Td () Tj"), std::string::npos)
            << c.Content();
    }

    TPDFCanvas c(100, 100);
    c.Font().Color = 0x00FF00;
    c.TextOut(5, 0, "a(b)\\", &F0);
    EXPECT_NE(c.Content().find("0 1 0 rg 5 "), std::string::npos);
    // Parentheses and backslashes are escaped with a backslash inside the literal string.
    EXPECT_NE(c.Content().find("(a\\(b\\)\\\\) Tj"), std::string::npos);

    TPDFCanvas k(100, 100);
    k.TextOut(0, 0, "\xB1\xB2", &F0); // half-width katakana stay literal
    EXPECT_NE(k.Content().find("(\xB1\xB2) Tj"), std::string::npos);

    TPDFCanvas j(100, 100);
    j.TextOut(0, 0, SJ("Aあ"), &F0);
    // Text holding a double-byte character is written as one hex string of all its bytes, its
    // single-byte letter included.
    EXPECT_NE(j.Content().find("<4182A0> Tj"), std::string::npos);
}

TEST(Canvas, SaveToStreamCopiesWithoutEmptying)
{
    TPDFCanvas c(100, 100);
    TMemoryStream s;
    c.SaveToStream(s);
    // An empty canvas writes nothing.
    EXPECT_EQ(s.Size(), 0);
    c.DrawLine(0, 0, 1, true);
    c.SaveToStream(s);
    c.SaveToStream(s);
    // Each save appends the whole content again and leaves the canvas unchanged.
    EXPECT_EQ(s.View(), c.Content() + c.Content());
}

TEST(Canvas, AttributesAssign)
{
    TPDFPen pen;
    pen.Color = 5;
    pen.Size = 3;
    pen.Style = pdfDash;
    pen.CapStyle = pcRound;
    TPDFCanvas c(10, 10);
    // Assign copies style, size, colour and cap only from an object of the same kind.
    c.Pen().Assign(&pen);
    EXPECT_EQ(c.Pen().Style, pdfDash);
    EXPECT_EQ(c.Pen().Size, 3);
    TPDFBrush brush;
    c.Pen().Assign(&brush); // another kind: nothing happens
    EXPECT_EQ(c.Pen().Size, 3);
    TPDFFont font;
    font.Size = 30;
    c.Font().Assign(&font);
    EXPECT_EQ(c.Font().Size, 30);
}

TEST(Canvas, TextsFollowChangesOfFontSizeAndColour)
{
    // Each text names the font, size and colour in force when it is drawn,
    // also when they change between texts of one canvas.
    TPDFFontEntry F1{"5 0 R", "F1", ftMincho};
    TPDFCanvas c(100, 100);
    c.Font().Size = 10;
    c.TextOut(0, 0, "a", &F0);
    c.Font().Color = 0x0000FF;
    c.TextOut(0, 10, "b", &F0);
    c.Font().Size = 20;
    c.TextOut(0, 10, "c", &F0);
    c.TextOut(0, 10, "d", &F1);
    c.Font().Color = 0;
    c.TextOut(0, 0, "e", &F1);
    // Each block restates Tf and rg, so the current values are written every time. Size 20 gives
    // 100 − 10 − 17.40 = 72.60.
    EXPECT_EQ(c.Content(), "BT\n/F0 10 Tf\n0 0 0 rg 0 91.30 Td (a) Tj\nET\n"
                           "BT\n/F0 10 Tf\n1 0 0 rg 0 81.30 Td (b) Tj\nET\n"
                           "BT\n/F0 20 Tf\n1 0 0 rg 0 72.60 Td (c) Tj\nET\n"
                           "BT\n/F1 20 Tf\n1 0 0 rg 0 72.60 Td (d) Tj\nET\n"
                           "BT\n/F1 20 Tf\n0 0 0 rg 0 82.60 Td (e) Tj\nET\n");
}
