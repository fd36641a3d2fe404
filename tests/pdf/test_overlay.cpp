// A second content stream added to finished pages.
#include "pdf/PDFVellumark.h"
#include "pdf/PDF_Overlay.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The bytes between "stream\n" and "endstream" of object Number.
std::string StreamOf(const std::string& Pdf, int Number)
{
    // The leading newline keeps 16 0 obj from matching a search for 6 0 obj; Start then skips the
    // 7 bytes of "stream\n".
    const size_t At = Pdf.find("\n" + std::to_string(Number) + " 0 obj\n");
    const size_t Start = Pdf.find("stream\n", At) + 7;
    return Pdf.substr(Start, Pdf.find("endstream", Start) - Start);
}

TEST(Overlay, PagesGetASecondContentStreamWrittenAtOnce)
{
    // The drawn content must be the same whether the stream is stored or compressed and inflated
    // back.
    for (TPDFCompressionLevel Level : {pdfNone, pdfDefault}) {
        TTestFolder Dir;
        TPDFVellumark Doc;
        Doc.Page().CompressType = Level;
        const TPDFFontEntry* Font = Doc.Font().AddFont(ftCourier); // object 1
        TPDFPage* First = Doc.Page().AddPage(1, false);            // 2, 3
        First->UseFont(Font);
        First->Canvas().TextOut(10, 10, "page 1 of", Font);
        First->Finish();
        TPDFPage* Second = Doc.Page().AddPage(1, false); // 4, 5
        Second->UseFont(Font);
        Second->Finish();

        // The count is known once both pages are done.
        for (TPDFPage* Page : {First, Second}) {
            // Each overlay writes one stream object at once, 6 for the first page and 7 for the
            // second; a page takes only one overlay, so a second Write throws.
            TPDFOverlay Overlay(*Page);
            Overlay.Canvas().TextOut(60, 10, "2", Font); // objects 6 and 7
            Overlay.Write();
            EXPECT_THROW(TPDFOverlay(*Page).Write(), EInvalidOperation);
        }
        Doc.SaveToFile(Dir / "o.pdf");
        const std::string Pdf = ReadFileBytes(Dir / "o.pdf");
        // Each page's Contents becomes an array: its own stream first, then the overlay.
        EXPECT_NE(Pdf.find("/Contents [ 3 0 R 6 0 R ]\n"), std::string::npos);
        EXPECT_NE(Pdf.find("/Contents [ 5 0 R 7 0 R ]\n"), std::string::npos);
        std::string Drawn = StreamOf(Pdf, 6);
        if (Level != pdfNone) {
            // The slice keeps the newline before endstream, which Length does not count, hence
            // size minus 1.
            EXPECT_NE(Pdf.find("6 0 obj\n<< /Length " + std::to_string(Drawn.size() - 1) +
                               " /Filter /FlateDecode >>"),
                      std::string::npos);
            Drawn = DecompressStream(Drawn.substr(0, Drawn.size() - 1));
        }
        EXPECT_EQ(Drawn, "BT\n/F0 12 Tf\n0 0 0 rg 60 821.56 Td (2) Tj\nET\n");
        // An external checker must accept the saved file at both compression settings.
        EXPECT_EQ(std::system(("qpdf --check " + Dir / "o.pdf" + " >/dev/null").c_str()), 0);
    }
}

} // namespace
