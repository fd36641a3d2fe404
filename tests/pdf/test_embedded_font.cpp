// Embedded TrueType subsets: the objects, the widths, the ToUnicode map, the
// byte encoding's CMap, and a font program that FreeType reads back.
#include "pdf/PDF_Canvas.h"
#include "pdf/PDF_Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Fixture {
    TMemoryStream Stream;
    TPDFObjMemManager Table{10000, 1000};
    TPDFFontManager Fonts{&Stream, &Table};
};

// The decompressed data of the stream object Number in Pdf.
std::string StreamOf(std::string_view Pdf, int Number)
{
    const size_t Obj = Pdf.find("\n" + std::to_string(Number) + " 0 obj\n");
    const size_t Begin = Pdf.find("stream\n", Obj) + 7;
    const size_t End = Pdf.find("\nendstream", Begin);
    return DecompressStream(Pdf.substr(Begin, End - Begin));
}

// Glyphs with outlines in a font program, by FreeType.
bool HasOutline(const std::string& Program, unsigned Glyph)
{
    FT_Library Library;
    FT_Init_FreeType(&Library);
    FT_Face Face;
    bool Result = false;
    if (FT_New_Memory_Face(Library, reinterpret_cast<const FT_Byte*>(Program.data()),
                           static_cast<FT_Long>(Program.size()), 0, &Face)
        == 0) {
        Result = FT_Load_Glyph(Face, Glyph, FT_LOAD_NO_SCALE) == 0
                 && Face->glyph->outline.n_points > 0;
        FT_Done_Face(Face);
    }
    FT_Done_FreeType(Library);
    return Result;
}

// The object number a key of Pdf refers to ("/ToUnicode 7 0 R"), or 0.
int ReferenceOf(const std::string& Pdf, const std::string& Key)
{
    const size_t At = Pdf.find(Key + " ");
    return At == std::string::npos ? 0 : std::atoi(Pdf.c_str() + At + Key.size() + 1);
}

// The entries of a CMap program's sections of the kind Section ("bfchar"),
// checking on the way that every section ("N beginbfchar" ... "endbfchar",
// of any kind) holds the N lines its count promises, at most 100.
size_t SectionEntries(const std::string& CMap, const std::string& Section)
{
    std::istringstream In(CMap);
    size_t Total = 0;
    std::string Line;
    while (std::getline(In, Line)) {
        const size_t Begin = Line.find(" begin");
        if (Begin == std::string::npos || Line.find_first_not_of("0123456789") != Begin)
            continue;
        const std::string Kind = Line.substr(Begin + 6);
        const size_t Count = std::stoul(Line.substr(0, Begin));
        size_t Entries = 0;
        while (std::getline(In, Line) && Line != "end" + Kind)
            ++Entries;
        EXPECT_EQ(Line, "end" + Kind) << "a section without its end";
        EXPECT_EQ(Entries, Count) << Kind;
        EXPECT_LE(Count, 100u) << Kind;
        if (Kind == Section)
            Total += Entries;
    }
    return Total;
}

} // namespace

TEST(EmbeddedFont, IdentityCodesWidthsToUnicodeAndSubset)
{
    if (!std::filesystem::exists(kDejaVu))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Fixture F;
    F.Table.Count = 2;
    auto Font = std::make_unique<TPDFEmbeddedFont>(kDejaVu, 0);
    TPDFEmbeddedFont& Embedded = *Font;
    const uint16_t Omega = Embedded.Glyph(U'Ω'), Smile = Embedded.Glyph(U'😀');
    ASSERT_NE(Omega, 0);
    ASSERT_NE(Smile, 0);
    EXPECT_EQ(Embedded.Glyph(U'\U0010FFFD'), 0);
    PPDFFontEntry Entry = F.Fonts.AddEmbeddedFont(std::move(Font));
    // The numbers are taken now, nothing is written before the save.
    EXPECT_EQ(Entry->Reference, "3 0 R");
    EXPECT_EQ(Entry->Name, "F0");
    EXPECT_EQ(F.Table.Count, 7);
    EXPECT_EQ(F.Stream.Size(), 0);

    std::string Codes;
    Embedded.AppendCode(U'Ω', Codes);
    Embedded.AppendCode(U'😀', Codes);
    EXPECT_EQ(Codes, std::string({char(Omega >> 8), char(Omega & 0xFF), char(Smile >> 8),
                                  char(Smile & 0xFF)}));
    F.Stream.WriteText("%PDF-1.3\n");
    F.Fonts.WriteEmbeddedFonts();
    const std::string Pdf(F.Stream.View());
    for (int N = 3; N <= 7; ++N)
        EXPECT_EQ(Pdf.substr(static_cast<size_t>(F.Table.Items[N - 1]), 2 + (N > 9)),
                  std::to_string(N) + " ") << N;
    EXPECT_NE(Pdf.find("/Subtype /Type0\n"), std::string::npos);
    EXPECT_NE(Pdf.find("/Encoding /Identity-H\n/DescendantFonts [4 0 R]\n/ToUnicode 7 0 R\n"),
              std::string::npos);
    EXPECT_NE(Pdf.find("/CIDToGIDMap /Identity"), std::string::npos);
    EXPECT_NE(Pdf.find("/W [\n" + std::to_string(std::min(Omega, Smile)) + " ["),
              std::string::npos);
    EXPECT_NE(Pdf.find(std::to_string(Omega) + " [" + std::to_string(Embedded.Advance(Omega))),
              std::string::npos);
    const size_t Name = Pdf.find("/FontName /");
    ASSERT_NE(Name, std::string::npos);
    EXPECT_EQ(Pdf.substr(Name + 17, 12), "+DejaVuSans\n");
    const std::string ToUnicode = StreamOf(Pdf, 7);
    char Line[64];
    std::snprintf(Line, sizeof Line, "<%04X> <03A9>\n", Omega);
    EXPECT_NE(ToUnicode.find(Line), std::string::npos) << ToUnicode;
    std::snprintf(Line, sizeof Line, "<%04X> <D83DDE00>\n", Smile);
    EXPECT_NE(ToUnicode.find(Line), std::string::npos) << ToUnicode;
    const std::string Program = StreamOf(Pdf, 6);
    EXPECT_LT(Program.size(), std::filesystem::file_size(kDejaVu) / 4);
    EXPECT_TRUE(HasOutline(Program, Omega));
    EXPECT_FALSE(HasOutline(Program, Embedded.Glyph(U'A'))); // not used: not kept
}

// IPAGothic draws 〜 (U+301C) and ～ (U+FF5E) with one glyph: the second
// gets a CID of its own past the glyphs, mapped to that glyph, so that each
// comes back as itself.
TEST(EmbeddedFont, CharactersSharingAGlyphKeepTheirOwnCodes)
{
    const char* const kIpa = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    if (!std::filesystem::exists(kIpa))
        GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
    Fixture F;
    F.Table.Count = 2;
    auto Font = std::make_unique<TPDFEmbeddedFont>(kIpa, 0);
    TPDFEmbeddedFont& Embedded = *Font;
    const uint16_t Wave = Embedded.Glyph(U'〜');
    ASSERT_EQ(Embedded.Glyph(U'～'), Wave);
    F.Fonts.AddEmbeddedFont(std::move(Font));
    std::string Codes;
    for (char32_t C : {U'〜', U'～', U'〜', U'～'})
        Embedded.AppendCode(C, Codes);
    ASSERT_EQ(Codes.size(), 8u);
    const auto CodeAt = [&](size_t I) {
        return static_cast<unsigned>(static_cast<unsigned char>(Codes[I]) << 8
                                     | static_cast<unsigned char>(Codes[I + 1]));
    };
    const unsigned Own = CodeAt(2);
    EXPECT_EQ(CodeAt(0), Wave);
    EXPECT_GT(Own, Wave);
    EXPECT_EQ(CodeAt(4), Wave);
    EXPECT_EQ(CodeAt(6), Own);
    F.Stream.WriteText("%PDF-1.3\n");
    F.Fonts.WriteEmbeddedFonts();
    const std::string Pdf(F.Stream.View());
    EXPECT_NE(Pdf.find("/CIDToGIDMap 8 0 R\n"), std::string::npos); // after the reserved ones
    const std::string Map = StreamOf(Pdf, 8);
    ASSERT_EQ(Map.size(), 2 * (Own + 1));
    for (const unsigned Cid : {unsigned{Wave}, Own})
        EXPECT_EQ(static_cast<unsigned>(static_cast<unsigned char>(Map[2 * Cid]) << 8
                                        | static_cast<unsigned char>(Map[2 * Cid + 1])),
                  Wave);
    const std::string ToUnicode = StreamOf(Pdf, 7);
    char Line[64];
    std::snprintf(Line, sizeof Line, "<%04X> <301C>\n", Wave);
    EXPECT_NE(ToUnicode.find(Line), std::string::npos) << ToUnicode;
    std::snprintf(Line, sizeof Line, "<%04X> <FF5E>\n", Own);
    EXPECT_NE(ToUnicode.find(Line), std::string::npos) << ToUnicode;
    EXPECT_NE(Pdf.find(std::to_string(Own) + " [" + std::to_string(Embedded.Advance(Wave)) + "]"),
              std::string::npos);
}

TEST(EmbeddedFont, ByteEncodingKeepsTheTextAndMapsItsCodes)
{
    if (!std::filesystem::exists(kDejaVu))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Fixture F;
    auto Font = std::make_unique<TPDFEmbeddedFont>(kDejaVu, 0);
    TPDFEmbeddedFont& Embedded = *Font;
    // A made-up code page: 0x81 starts two-byte codes, 0x8141 is Omega.
    std::array<bool, 256> Lead{};
    Lead[0x81] = true;
    Embedded.SetByteEncoding(Lead, [](uint16_t Code) -> char32_t {
        return Code == 0x8141 ? U'Ω' : Code < 0x80 ? Code : 0;
    });
    PPDFFontEntry Entry = F.Fonts.AddEmbeddedFont(std::move(Font));
    EXPECT_EQ(F.Table.Count, 6);
    TPDFCanvas Canvas(100, 100);
    Canvas.TextOut(0, 0, "A\\\x81\x41", Entry);
    EXPECT_NE(Canvas.Content().find("<415C8141> Tj"), std::string::npos) << Canvas.Content();
    F.Stream.WriteText("%PDF-1.3\n");
    F.Fonts.WriteEmbeddedFonts();
    const std::string Pdf(F.Stream.View());
    EXPECT_NE(Pdf.find("/Encoding 6 0 R\n"), std::string::npos);
    const std::string CMap = StreamOf(Pdf, 6);
    EXPECT_NE(CMap.find("<00> <80>\n<8100> <81FF>\n<82> <FF>\n"), std::string::npos) << CMap;
    // The CIDs are the codes, led to the glyphs by the CIDToGIDMap (object 7,
    // after the reserved ones).
    EXPECT_NE(CMap.find("<41> 65\n"), std::string::npos);
    EXPECT_NE(CMap.find("<8141> 33089\n"), std::string::npos);
    EXPECT_NE(Pdf.find("/CIDToGIDMap 7 0 R\n"), std::string::npos);
    const std::string Map = StreamOf(Pdf, 7);
    ASSERT_EQ(Map.size(), 2u * 0x8142);
    for (const auto& [Code, C] : {std::pair{0x41u, U'A'}, std::pair{0x8141u, U'Ω'}})
        EXPECT_EQ(static_cast<unsigned>(static_cast<unsigned char>(Map[2 * Code]) << 8
                                        | static_cast<unsigned char>(Map[2 * Code + 1])),
                  Embedded.Glyph(C));
    EXPECT_NE(Pdf.find("/W [\n65 [" + std::to_string(Embedded.Advance(Embedded.Glyph(U'A')))),
              std::string::npos);
    const std::string ToUnicode = StreamOf(Pdf, 5);
    for (const char* Pair : {"<41> <0041>", "<5C> <005C>", "<8141> <03A9>"})
        EXPECT_NE(ToUnicode.find(Pair), std::string::npos) << Pair;
}

// With more than a hundred mappings the CMaps come in several sections,
// each with the count of the lines it holds (a reader that trusts a wrong
// count maps the rest of the text to the wrong characters).
TEST(EmbeddedFont, CMapSectionsCountTheirLines)
{
    if (!std::filesystem::exists(kDejaVu))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    {
        SCOPED_TRACE("identity codes");
        Fixture F;
        auto Font = std::make_unique<TPDFEmbeddedFont>(kDejaVu, 0);
        TPDFEmbeddedFont& Embedded = *Font;
        F.Fonts.AddEmbeddedFont(std::move(Font));
        std::string Codes;
        size_t Characters = 0;
        for (const auto& [First, Last] : {std::pair{U'!', U'~'}, {U'\u00C0', U'\u00FF'},
                                          {U'\u0410', U'\u044F'}})
            for (char32_t C = First; C <= Last; ++C, ++Characters)
                Embedded.AppendCode(C, Codes);
        ASSERT_GT(Characters, 200u);
        F.Stream.WriteText("%PDF-1.3\n");
        F.Fonts.WriteEmbeddedFonts();
        const std::string Pdf(F.Stream.View());
        EXPECT_EQ(SectionEntries(StreamOf(Pdf, ReferenceOf(Pdf, "/ToUnicode")), "bfchar"),
                  Characters);
    }
    {
        SCOPED_TRACE("a byte encoding");
        Fixture F;
        auto Font = std::make_unique<TPDFEmbeddedFont>(kDejaVu, 0);
        std::array<bool, 256> Lead{};
        Lead[0x81] = true;
        // ASCII, and 0x8140... the Cyrillic letters.
        Font->SetByteEncoding(Lead, [](uint16_t Code) -> char32_t {
            return Code < 0x80 ? Code : Code >= 0x8140 && Code < 0x8180 ? Code - 0x8140 + 0x410 : 0;
        });
        PPDFFontEntry Entry = F.Fonts.AddEmbeddedFont(std::move(Font));
        std::string Text;
        for (int B = 0x21; B < 0x7F; ++B)
            Text += static_cast<char>(B);
        for (int B = 0x40; B < 0x80; ++B)
            Text += {'\x81', static_cast<char>(B)};
        TPDFCanvas Canvas(100, 100);
        Canvas.TextOut(0, 0, Text, Entry);
        F.Stream.WriteText("%PDF-1.3\n");
        F.Fonts.WriteEmbeddedFonts();
        const std::string Pdf(F.Stream.View());
        const size_t Codes = 0x7F - 0x21 + 0x40;
        EXPECT_EQ(SectionEntries(StreamOf(Pdf, ReferenceOf(Pdf, "/ToUnicode")), "bfchar"), Codes);
        EXPECT_EQ(SectionEntries(StreamOf(Pdf, ReferenceOf(Pdf, "/Encoding")), "cidchar"), Codes);
    }
}

TEST(EmbeddedFont, FilesThatAreNoTrueTypeFontAreRefused)
{
    EXPECT_THROW(TPDFEmbeddedFont("/nonexistent/font.ttf", 0), Exception);
    EXPECT_THROW(TPDFEmbeddedFont("/etc/hostname", 0), Exception);
    const char* Cff = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
    if (std::filesystem::exists(Cff)) {
        EXPECT_THROW(TPDFEmbeddedFont(Cff, 0), Exception);
    }
}

TEST(Canvas, RunsShareOneTextObject)
{
    TPDFFontEntry Main{"3 0 R", "F0", ftCourier};
    TPDFFontEntry Other{"8 0 R", "F1", ftGothic};
    TPDFCanvas Canvas(100, 200);
    Canvas.Font().Size = 10;
    Canvas.TextOut(5, 10, {{&Main, "ab", 100}, {&Other, "\x12\x34", 100}, {&Other, "\x56\x78", 150},
                           {&Main, "(c)", 100}});
    EXPECT_EQ(Canvas.Content(), "BT\n/F0 10 Tf\n0 0 0 rg 5 181.30 Td (ab) Tj /F1 10 Tf (\x12\x34) Tj "
                                "150.00 Tz (Vx) Tj /F0 10 Tf 100.00 Tz (\\(c\\)) Tj\nET\n");
    // A scaling still set at the end is taken back before the text ends.
    TPDFCanvas Scaled(100, 200);
    Scaled.TextOut(0, 0, {{&Main, "a", 100}, {&Other, "b", 50}});
    EXPECT_NE(Scaled.Content().find("50.00 Tz (b) Tj 100 Tz\nET\n"), std::string::npos);
    // Text without runs of other fonts is written as TextOut writes it.
    TPDFCanvas Plain(100, 200), Single(100, 200);
    Plain.TextOut(5, 10, "ab", &Main);
    Single.TextOut(5, 10, {{&Main, "ab", 100}});
    EXPECT_EQ(Plain.Content(), Single.Content());
    // A run's colour is set where it changes; a run without one keeps it.
    TPDFCanvas Coloured(100, 200);
    Coloured.Font().Size = 10;
    Coloured.TextOut(0, 0, {{&Main, "a", 100, 0}, {&Main, "b", 100, 0x0000FF},
                            {&Main, "c", 100}, {&Main, "d", 100, 0}});
    EXPECT_NE(Coloured.Content().find("(a) Tj 1 0 0 rg (b) Tj (c) Tj 0 0 0 rg (d) Tj\nET\n"),
              std::string::npos);
    Coloured.DrawUnderline(1.5f, 0, 10, 0x0000FF);
    EXPECT_NE(Coloured.Content().find("q 1 0 0 RG 0.50 w 1.50 190.10 m 11.50 190.10 l S Q\n"),
              std::string::npos);
}

// Bold and italic a face lacks: fill and stroke in the text's colour, and a
// slanted text matrix that starts where the upright runs before it end (the
// widths /W gives: here a grid of 500 a one-byte code at size 10).
TEST(Canvas, StylesAFaceLacksAreDrawn)
{
    if (!std::filesystem::exists(kDejaVu))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Fixture F;
    auto Font = std::make_unique<TPDFEmbeddedFont>(kDejaVu, 0);
    Font->SetByteEncoding({}, [](uint16_t Code) -> char32_t { return Code; }, 500);
    PPDFFontEntry Upright = F.Fonts.AddEmbeddedFont(std::move(Font));
    TPDFCanvas Canvas(100, 200);
    Canvas.Font().Size = 10;
    Canvas.TextOut(5, 10, {{Upright, "ab"}, {Upright, "c", 100, 0x0000FF, true, true}, {Upright, "d"}});
    EXPECT_EQ(Canvas.Content(),
              "BT\n/F0 10 Tf\n0 0 0 rg 5 181.30 Td (ab) Tj 1 0 0.20 1 15.00 181.30 Tm 1 0 0 rg "
              "2 Tr 0.33 w 1 0 0 RG (c) Tj 1 0 0 1 20.00 181.30 Tm 0 Tr (d) Tj\nET\n");
    // A font that stands for a style it lacks is drawn so in every text.
    auto Bold = std::make_unique<TPDFEmbeddedFont>(kDejaVu, 0);
    Bold->SetByteEncoding({}, [](uint16_t Code) -> char32_t { return Code; }, 500);
    Bold->SetStyle(true, false, true);
    PPDFFontEntry Drawn = F.Fonts.AddEmbeddedFont(std::move(Bold));
    TPDFCanvas Plain(100, 200);
    Plain.Font().Size = 9;
    Plain.TextOut(0, 0, "x", Drawn);
    EXPECT_EQ(Plain.Content(), "BT\n/F1 9 Tf\n0 0 0 rg 0 192.17 Td 2 Tr 0.30 w 0 0 0 RG (x) Tj 0 Tr\nET\n");
}
