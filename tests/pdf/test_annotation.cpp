// Link annotations: their objects, their numbers after the outline's, and
// the pages that name them.
#include "pdf/PDFVellumark.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The object "Number 0 obj" of a whole file, up to its "endobj".
std::string ObjectOf(const std::string& Pdf, int Number)
{
    // The leading newline keeps "9 0 obj" from matching inside "19 0 obj". An absent object gives
    // an empty string.
    const std::string Head = "\n" + std::to_string(Number) + " 0 obj\n";
    const size_t At = Pdf.find(Head);
    if (At == std::string::npos)
        return {};
    // Starts after that newline and ends after the 7 bytes of the first "endobj\n" from At onward.
    return Pdf.substr(At + 1, Pdf.find("endobj\n", At) + 7 - At - 1);
}

} // namespace

TEST(Annotation, LinksAfterTheOutlineNamedByTheirPages)
{
    TTestFolder Dir;
    const std::string Out = Dir / "links.pdf";
    {
        TPDFVellumark Doc;
        TPDFPage* P1 = Doc.Page().AddPage(1, false);               // objects 1, 2 (A4: 842 high)
        TPDFPage* P2 = Doc.Page().AddPage(1, true);                // 3, 4 (landscape: 595 high)
        TPDFPage* P3 = Doc.Page().AddPage(1, false);               // 5, 6
        Doc.OutLine().AddRoot("only", P1, 0, "", false, false, 0); // 7, 8
        Doc.Annotation().AddLink(P1, {20, 30, 100, 9}, P2, 0);     // 9
        Doc.Annotation().AddLink(P3, {0, 0, 10, 10}, P1, -1);      // 10
        Doc.Annotation().AddLink(P1, {20, 39, 100, 9}, P3, 100);   // 11
        EXPECT_EQ(Doc.Annotation().Count(), 3);
        EXPECT_THROW(Doc.Annotation().AddLink(P1, {}, nullptr, 0), EInvalidPointer);
        Doc.SaveToFile(Out);
    }
    const std::string Pdf = ReadFileBytes(Out);
    // Rects are flipped into PDF's bottom-up space. y 30 and height 9 on the 842-high page give
    // bottom 842 − 30 − 9 = 803 and top 812; x runs from 20 to 20 + 100 = 120. Destination top 0
    // on the landscape page becomes its height, 595.
    EXPECT_EQ(ObjectOf(Pdf, 9),
              "9 0 obj\n<<\n/Type /Annot\n/Subtype /Link\n/Rect [ 20 803 120 812 ]\n"
              "/Border [ 0 0 0 ]\n/Dest [ 3 0 R /XYZ null 595 null ]\n>>\nendobj\n");
    // A destination top of −1 writes no position at all, only nulls.
    EXPECT_EQ(ObjectOf(Pdf, 10),
              "10 0 obj\n<<\n/Type /Annot\n/Subtype /Link\n/Rect [ 0 832 10 842 ]\n"
              "/Border [ 0 0 0 ]\n/Dest [ 1 0 R /XYZ null null null ]\n>>\nendobj\n");
    EXPECT_NE(ObjectOf(Pdf, 11).find("/Rect [ 20 794 120 803 ]"), std::string::npos);
    // Top 100 on the 842-high third page gives 842 − 100 = 742.
    EXPECT_NE(ObjectOf(Pdf, 11).find("/Dest [ 5 0 R /XYZ null 742 null ]"), std::string::npos);
    // The page lists its links in the order they were added, before its contents reference.
    EXPECT_NE(ObjectOf(Pdf, 1).find("/Annots [ 9 0 R 11 0 R ]\n/Contents 2 0 R\n"),
              std::string::npos);
    EXPECT_EQ(ObjectOf(Pdf, 3).find("/Annots"), std::string::npos);
    EXPECT_NE(ObjectOf(Pdf, 5).find("/Annots [ 10 0 R ]\n"), std::string::npos);
    // The catalog takes the next free number after the three links.
    EXPECT_NE(Pdf.find("/Root 12 0 R"), std::string::npos);
    // Requires qpdf on the path; a nonzero exit means the file's structure was rejected.
    EXPECT_EQ(std::system(("qpdf --check " + Out + " > /dev/null").c_str()), 0);
}
