/*
 * Tests the font manager, which writes each added font's PDF objects straight into a memory stream
 * and records each object's byte offset in a shared number table whose Count is the last object
 * number taken. A Type0 Japanese font takes three consecutive numbers (the font, its CID
 * descendant and its descriptor), while a Type1 font takes one. Each entry gets a reference to its
 * first object and a name made of F and the number of fonts added before it. A rejected duplicate
 * leaves the font list, the table and the stream unchanged.
 */
#include "pdf/PDF_Font.h"

#include <gtest/gtest.h>

namespace {
// Both managers share Stream and Table, so each test starts at object number 1 and stream offset
// 0; the table starts with room for 10000 entries and grows 1000 at a time.
struct Fixture {
    TMemoryStream Stream;
    TPDFObjMemManager Table{10000, 1000};
    TPDFFontManager Fonts{&Stream, &Table};
};
} // namespace

TEST(Fonts, GothicObjectsAfterFirstPage)
{
    Fixture f;
    f.Table.Count = 2; // the first page reserved 1 and 2
    PPDFFontEntry e = f.Fonts.AddFont(ftGothic);
    EXPECT_EQ(e->Reference, "3 0 R");
    EXPECT_EQ(e->Name, "F0");
    // Three numbers are taken: 3 for the Type0 font, 4 for its descendant and 5 for the
    // descriptor, so Count goes from 2 to 5.
    EXPECT_EQ(f.Table.Count, 5);
    // Items is indexed by object number minus one, and the stream was empty, so object 3 is at
    // offset 0 even though 1 and 2 have no bytes here.
    EXPECT_EQ(f.Table.Items[2], 0);
    const std::string expected =
        "3 0 obj\n<<\n/Type /Font\n/Name /F0\n/Subtype /Type0\n/BaseFont /MS-Gothic\n"
        "/DescendantFonts [4 0 R]\n/Encoding /90ms-RKSJ-H\n>>\nendobj\n"
        "4 0 obj\n<<\n/Type /Font\n/Subtype /CIDFontType2\n/BaseFont /MS-Gothic\n/WinCharSet 128\n"
        "/FontDescriptor 5 0 R\n/CIDSystemInfo\n<<\n/Registry(Adobe) /Ordering(Japan1) /Supplement 2\n"
        ">>\n/DW 1000\n/W [\n231 389 500\n631 631 500\n]\n>>\nendobj\n"
        "5 0 obj\n<<\n/Type /FontDescriptor\n/FontName /MS-Gothic\n/Flags 5\n"
        "/FontBBox [ -100 -141 1100 1000 ]\n/MissingWidth 500\n/StemV 91\n/StemH 91\n"
        "/ItalicAngle 0\n/CapHeight 859\n/XHeight 430\n/Ascent 859\n/Descent -141\n/Leading 0\n"
        "/MaxWidth 1000\n/AvgWidth 500\n/Style << /Panose <000000000000000000000000> >>\n>>\nendobj\n";
    EXPECT_EQ(f.Stream.View(), expected);
    // Each offset is the position of that object's "N 0 obj" header in the stream, so it equals
    // where the header is found in the expected text.
    EXPECT_EQ(f.Table.Items[3], static_cast<int32_t>(expected.find("4 0 obj")));
    EXPECT_EQ(f.Table.Items[4], static_cast<int32_t>(expected.find("5 0 obj")));
}

TEST(Fonts, JapaneseVariants)
{
    // Each case gives a type, its base name, the descriptor Flags, the stem width written for both
    // StemV and StemH, and the ItalicAngle; Bold cases differ from plain ones in stem and flags,
    // Italic ones in angle and flags.
    const std::tuple<TPDFFontType, const char*, const char*, const char*, const char*> cases[] = {
        {ftGothicBold, "MS-Gothic,Bold", "262149", "159", "0"},
        {ftGothicItalic, "MS-Gothic,Italic", "69", "91", "-11"},
        {ftGothicBoldItalic, "MS-Gothic,BoldItalic", "262213", "159", "-11"},
        {ftMincho, "MS-Mincho", "7", "91", "0"},
        {ftMinchoBold, "MS-Mincho,Bold", "262151", "159", "0"},
        {ftMinchoItalic, "MS-Mincho,Italic", "71", "91", "-11"},
        {ftMinchoBoldItalic, "MS-Mincho,BoldItalic", "262215", "159", "-11"},
    };
    // A fresh fixture per case, so each font starts at object 1 and the checks see only that
    // font's text.
    for (auto [code, base, flags, stem, angle] : cases) {
        Fixture f;
        f.Fonts.AddFont(code);
        std::string s(f.Stream.View());
        const std::string b = base;
        // Each check ends with a newline, so a plain name such as MS-Gothic cannot match inside
        // MS-Gothic,Bold.
        EXPECT_NE(s.find("/Subtype /Type0\n/BaseFont /" + b + "\n"), std::string::npos) << b;
        EXPECT_NE(s.find("/CIDFontType2\n/BaseFont /" + b + "\n"), std::string::npos) << b;
        EXPECT_NE(s.find("/FontName /" + b + "\n/Flags " + flags + "\n"), std::string::npos) << b;
        EXPECT_NE(s.find(std::string("/StemV ") + stem + "\n/StemH " + stem + "\n/ItalicAngle "
                         + angle + "\n"),
                  std::string::npos)
            << b;
    }
}

TEST(Fonts, Type1FontsAndNames)
{
    Fixture f;
    // A Type1 font writes one dictionary with WinAnsi encoding, and no descendant or descriptor.
    PPDFFontEntry a = f.Fonts.AddFont(ftCourierBoldOblique);
    EXPECT_EQ(f.Stream.View(), "1 0 obj\n<<\n/Type /Font\n/Name /F0\n/Subtype /Type1\n"
                               "/BaseFont /Courier-BoldOblique\n/Encoding /WinAnsiEncoding\n>>\n"
                               "endobj\n");
    PPDFFontEntry b = f.Fonts.AddFont(ftGothic);
    PPDFFontEntry c = f.Fonts.AddFont(ftTimesItalic);
    EXPECT_EQ(a->Reference, "1 0 R");
    EXPECT_EQ(b->Reference, "2 0 R");
    EXPECT_EQ(b->Name, "F1");
    // c comes after the Gothic font's objects 2 to 4, so it is object 5, while names count fonts,
    // not objects, giving F2.
    EXPECT_EQ(c->Reference, "5 0 R");
    EXPECT_EQ(c->Name, "F2");
    EXPECT_EQ(f.Table.Count, 5);
    const char* names[] = {"Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique",
                           "Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique",
                           "Helvetica-Oblique", "Times-Roman", "Times-Bold", "Times-Italic",
                           "Times-BoldItalic"};
    // Codes 0 to 11 run Courier, Helvetica, Times with four styles each; the Courier and Helvetica
    // groups list BoldOblique before Oblique, while Times lists Italic before BoldItalic.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(GetType1FontName(i), names[i]);
}

TEST(Fonts, Errors)
{
    Fixture f;
    f.Fonts.AddFont(ftHelvetica);
    const auto size = f.Stream.Size();
    try {
        // Adding the same type twice throws and must leave the font count, the table and the
        // stream size as they were.
        f.Fonts.AddFont(ftHelvetica);
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "このフォントはすでに追加されています。");
    }
    EXPECT_EQ(f.Fonts.Count(), 1);
    EXPECT_EQ(f.Table.Count, 1);
    EXPECT_EQ(f.Stream.Size(), size);
    // Code 20 is outside the known types; it throws before any number is taken.
    EXPECT_THROW(f.Fonts.AddFont(static_cast<TPDFFontType>(20)), EInvalidOperation);
    EXPECT_EQ(f.Table.Count, 1);

    // An empty list reports its own message, different from the out-of-range one.
    TPDFFontObjList list;
    try {
        list.Items(0);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "オブジェクトは作成されていません。");
    }
    // With one item, index 1 is one past the end, and the message carries that index in
    // parentheses.
    list.Add({});
    try {
        list.Items(1);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Indexの指定が不正です。(1)");
    }
}
