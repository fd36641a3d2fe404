/*
 * Tests the helpers the PDF writer shares: colour and string formatting, text encoding, the
 * growable offset table, object writing, the zlib compressor, font face lookup and an output-file
 * check. Text encoding chooses a literal string for single-byte text and a UTF-16 hex string with
 * a FEFF mark otherwise. WritePDFObject takes the next number from the table and records the
 * object's offset before writing it. The compressor must produce data that zlib inflates, with the
 * same bytes on every call and on any thread.
 */
#include "pdf/PDF_Types.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <random>
#include <thread>
#include <zlib.h>

TEST(FormatPDFColor, ComponentTable)
{
    // Each component is divided by 255 and rounded to two decimals, with trailing zeros dropped: 1
    // gives 0.004, so 0; 127 gives 0.498, so 0.5; 254 gives 0.996, so 1.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {1, "0"}, {2, "0.01"}, {13, "0.05"}, {25, "0.1"}, {51, "0.2"},
        {64, "0.25"}, {102, "0.4"}, {127, "0.5"}, {128, "0.5"}, {191, "0.75"},
        {204, "0.8"}, {250, "0.98"}, {253, "0.99"}, {254, "1"}, {255, "1"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(FormatPDFColor(static_cast<uint8_t>(value), 0, 0, ""), std::string(text) + " 0 0")
            << value;
}

TEST(FormatPDFColor, OperatorAndColorValues)
{
    EXPECT_EQ(FormatPDFColor(0, 0, 0, ""), "0 0 0");
    EXPECT_EQ(FormatPDFColor(0, 0, 0, "rg"), "0 0 0 rg");
    EXPECT_EQ(FormatPDFColor(255, 128, 64, "rg"), "1 0.5 0.25 rg");
    EXPECT_EQ(FormatPDFColor(TColor(0x0000FF), "RG"), "1 0 0 RG");     // red is the low byte
    // Blue is the high byte, so it becomes the third component.
    EXPECT_EQ(FormatPDFColor(TColor(0xFF0000), ""), "0 0 1");
    // A value with the high bit set is not split into bytes; this one formats as white.
    EXPECT_EQ(FormatPDFColor(TColor(0x80000005), "rg"), "1 1 1 rg"); // window colour
}

TEST(EscapePDFString, EscapesBackslashAndParentheses)
{
    // Each backslash and parenthesis gets a backslash in front; control and high bytes pass
    // through unchanged.
    EXPECT_EQ(EscapePDFString("a\\(b)"), "a\\\\\\(b\\)");
    EXPECT_EQ(EscapePDFString(""), "");
    EXPECT_EQ(EscapePDFString(std::string("\x01\x80\xFF\n", 4)), std::string("\x01\x80\xFF\n", 4));
    // Special bytes anywhere in longer texts, next to bytes that differ from
    // them in one bit (' ' 0x20, '*' 0x2A, '|' 0x7C, 0xA8, 0xDC).
    const std::string alphabet("\\()a *|\xA8\xDC", 10);
    for (unsigned seed = 1; seed < 300; ++seed) {
        std::string text, expected;
        // A linear congruential generator seeded per case makes repeatable texts of 0 to 39
        // characters, and the expected text is built by the escaping rule alone.
        for (unsigned i = 0, r = seed; i < seed % 40; ++i) {
            r = r * 1103515245u + 12345u;
            const char c = alphabet[(r >> 16) % alphabet.size()];
            text += c;
            if (c == '\\' || c == '(' || c == ')')
                expected += '\\';
            expected += c;
        }
        EXPECT_EQ(EscapePDFString(text), expected) << text;
    }
}

TEST(IsSingleByteText, Cases)
{
    // Text counts as single-byte unless it holds a full two-byte pair; a lead byte with nothing
    // after it does not count, and a pair whose second byte is a backslash still does.
    EXPECT_TRUE(IsSingleByteText(""));
    EXPECT_TRUE(IsSingleByteText("\x82"));             // one byte
    EXPECT_TRUE(IsSingleByteText("abc\x82"));          // lone lead byte at the end
    EXPECT_TRUE(IsSingleByteText("\xB1\xB2\xB3"));     // half-width katakana
    EXPECT_FALSE(IsSingleByteText("a\x82\xA0"));
    EXPECT_FALSE(IsSingleByteText("\x83\x5C"));        // trail byte is a backslash
}

TEST(ToUnicodeHex, Examples)
{
    // After the FEFF mark, each UTF-16 unit becomes four hex digits.
    EXPECT_EQ(ToUnicodeHex(SJ("日本")), "FEFF65E5672C");
    EXPECT_EQ(ToUnicodeHex(SJ("Aあ")), "FEFF00413042");
    char16_t units[] = {0x1234, 0xABCD};
    // The two bytes of each unit are swapped in place, and a count of 0 changes nothing.
    SwapWideBytes(units, 2);
    EXPECT_EQ(units[0], 0x3412);
    EXPECT_EQ(units[1], 0xCDAB);
    SwapWideBytes(units, 0);
    EXPECT_EQ(units[0], 0x3412);
}

TEST(EncodeTextString, LiteralOrHex)
{
    // Single-byte text stays a literal string with escapes. Any other character turns the whole
    // string into hex, and a character above 16 bits takes a surrogate pair.
    EXPECT_EQ(EncodeTextString(""), "()");
    EXPECT_EQ(EncodeTextString("a(b)"), "(a\\(b\\))");
    EXPECT_EQ(EncodeTextString(SJ("A日")), "<FEFF004165E5>");
    EXPECT_EQ(EncodeTextString(SJ("é😀")), "<FEFF00E9D83DDE00>"); // escaped characters
}

TEST(ObjMemManager, GrowsOneStepAtATime)
{
    // A zero initial size or a zero step throws.
    EXPECT_THROW(TPDFObjMemManager(0, 10), EInvalidOperation);
    EXPECT_THROW(TPDFObjMemManager(10, 0), EInvalidOperation);
    TPDFObjMemManager table(3, 2);
    // MemorySize is four bytes per entry: 3 entries give 12 and, after growth, 5 give 20.
    EXPECT_EQ(table.MemorySize(), 12u);
    // CheckCapacity grows by the step once Count reaches Capacity, so with 3 and 2 the third entry
    // raises the capacity to 5, and index Count stays writable.
    for (int i = 0; i < 3; ++i) {
        table.Items[table.Count] = i;
        ++table.Count;
        table.CheckCapacity();
    }
    EXPECT_EQ(table.Capacity, 5u);
    EXPECT_EQ(table.Items[2], 2);
    table.Items[table.Count] = 42; // index Count exists
    EXPECT_EQ(table.MemorySize(), 20u);
}

TEST(WritePDFObject, RecordsOffsetAndTakesNumber)
{
    TMemoryStream s;
    s.WriteText("%PDF-1.3\n");
    TPDFObjMemManager table(10, 10);
    table.Count = 4;
    // The object takes number Count+1 = 5, and its offset, 9 (the length of the header already
    // written), goes to Items[4].
    WritePDFObject(s, table, "<< >>\n");
    EXPECT_EQ(table.Count, 5);
    EXPECT_EQ(table.Items[4], 9);
    EXPECT_EQ(s.View(), "%PDF-1.3\n5 0 obj\n<< >>\nendobj\n");
}

static std::string Inflate(const std::string& data)
{
    // The 1 MiB buffer bounds how much any test here may inflate.
    std::string out(1 << 20, '\0');
    uLongf size = out.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                         reinterpret_cast<const Bytef*>(data.data()), data.size()),
              Z_OK);
    out.resize(size);
    return out;
}

TEST(CompressStream, ZlibFormatAtEveryLevel)
{
    TMemoryStream empty, packed;
    CompressStream(empty, packed, pdfDefault);
    // An empty stored block: libdeflate's form of nothing.
    EXPECT_EQ(packed.View(), std::string("\x78\x9C\x01\x00\x00\xFF\xFF\x00\x00\x00\x01", 11));

    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + "\n";
    for (auto level : {pdfNone, pdfFastest, pdfDefault, pdfMax}) {
        TMemoryStream src, dst;
        // Compressed bytes are appended, so what the destination already holds stays in front.
        dst.WriteText("xy"); // appended after what Dest holds
        src.WriteText(text);
        CompressStream(src, dst, level);
        std::string out(dst.View());
        ASSERT_EQ(out.substr(0, 2), "xy");
        EXPECT_EQ(Inflate(out.substr(2)), text) << int(level);
    }
}

TEST(CompressStream, ZlibHeaderOfTheLevelAndTheSameBytesEveryTime)
{
    // Sizes around the checksum's blocks and past the deflate blocks; bytes
    // of every value, runs of 0xFF (the largest sums) and text.
    std::mt19937 random(7);
    std::vector<std::string> inputs;
    for (size_t size : {0, 1, 15, 16, 17, 5552, 5553, 70001, 400000}) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        inputs.push_back(bytes);
        inputs.push_back(std::string(size, '\xFF'));
    }
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "BT\n/F0 9 Tf\n23 " + std::to_string(i) + ".17 Td (line) Tj\nET\n";
    inputs.push_back(text);

    // Each level's own zlib header (the level class in its second byte);
    // the level deflate is asked for shows in the size of the text.
    struct Case {
        TPDFCompressionLevel Level;
        const char* Header;
    };
    const Case cases[] = {
        {pdfNone, "\x78\x01"},
        {pdfFastest, "\x78\x01"},
        {pdfDefault, "\x78\x9C"},
        {pdfMax, "\x78\xDA"},
    };
    std::vector<size_t> textSizes;
    for (const Case& c : cases) {
        for (const std::string& input : inputs) {
            TMemoryStream packed, again;
            CompressStream(input, packed, c.Level);
            const std::string bytes(packed.View());
            ASSERT_EQ(bytes.substr(0, 2), c.Header) << int(c.Level) << " " << input.size();
            // The checksum and the data, read back by zlib.
            ASSERT_EQ(Inflate(bytes), input) << int(c.Level) << " " << input.size();
            // A compressor that worked on other data gives the same bytes.
            CompressStream(text, again, pdfFastest);
            again = TMemoryStream();
            CompressStream(input, again, c.Level);
            ASSERT_TRUE(again.View() == bytes) << int(c.Level) << " " << input.size();
        }
        TMemoryStream packed;
        CompressStream(text, packed, c.Level);
        textSizes.push_back(packed.View().size());
    }
    // Stored blocks; the fastest level still compresses; the default and
    // the max level are no larger than zlib's at its own default and max,
    // on text like a page of a log.
    std::string page;
    for (int i = 0; i < 20000; ++i)
        page += "BT\n/F0 9 Tf\n28.35 " + std::to_string(800 - i % 80 * 9.5) + " Td (2024-05-0"
                + std::to_string(random() % 10) + " 12:" + std::to_string(random() % 60)
                + " INFO worker[" + std::to_string(random() % 5000) + "]: request "
                + std::to_string(random()) + " served) Tj\nET\n";
    const auto zlibSize = [&](int zlibLevel) {
        uLongf size = compressBound(page.size());
        std::string out(size, '\0');
        EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                            reinterpret_cast<const Bytef*>(page.data()), page.size(), zlibLevel),
                  Z_OK);
        return static_cast<size_t>(size);
    };
    const auto ourSize = [&](TPDFCompressionLevel level) {
        TMemoryStream packed;
        CompressStream(page, packed, level);
        return packed.View().size();
    };
    EXPECT_GT(textSizes[0], text.size());
    EXPECT_LT(textSizes[1], text.size() / 4);
    EXPECT_LE(ourSize(pdfDefault), zlibSize(6));
    EXPECT_LE(ourSize(pdfMax), zlibSize(9));

    // Another thread, with its own compressor, gives the same bytes.
    TMemoryStream here, there;
    CompressStream(text, here, pdfDefault);
    // join waits for the thread, so its stream is complete before the comparison.
    std::thread([&] { CompressStream(text, there, pdfDefault); }).join();
    EXPECT_TRUE(here.View() == there.View());
}

TEST(AssignMeasureFont, FacesByCode)
{
    // Codes run in groups of four: 0-3 and 4-7 map to the two Japanese faces with charset 128, and
    // 8-11, 12-15 and 16-19 map to Western faces with charset 0; Height is never touched.
    const std::tuple<int, const char*, int> cases[] = {
        {0, "ＭＳ ゴシック", 128}, {3, "ＭＳ ゴシック", 128}, {4, "ＭＳ 明朝", 128},
        {7, "ＭＳ 明朝", 128},     {8, "Courier New", 0},    {11, "Courier New", 0},
        {12, "Arial", 0},          {15, "Arial", 0},          {16, "Times New Roman", 0},
        {19, "Times New Roman", 0},
    };
    for (auto [code, face, charset] : cases) {
        TMeasureFont f;
        f.Height = -9;
        AssignMeasureFont(code, f);
        EXPECT_EQ(f.Name, face) << code;
        EXPECT_EQ(f.Charset, charset) << code;
        EXPECT_EQ(f.Height, -9);
    }
    TMeasureFont f;
    f.Name = "Unchanged";
    f.Charset = 7;
    // Code 20 is outside the groups and leaves the font unchanged.
    AssignMeasureFont(20, f);
    EXPECT_EQ(f.Name, "Unchanged");
    EXPECT_EQ(f.Charset, 7);
}

TEST(CheckOutputWritable, RefusesReadOnlyAndLockedFiles)
{
    TTestFolder dir;
    const std::string missing = dir / "missing.pdf";
    // A missing file passes, and the check does not create it.
    EXPECT_NO_THROW(CheckOutputWritable(missing));
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string ro = dir / "ro.pdf";
    WriteFileBytes(ro, "old");
    // A read-only file is refused with its path, then the message on a new line.
    chmod(ro.c_str(), 0444);
    try {
        CheckOutputWritable(ro);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), ro + "\n指定されたファイルは読み込み専用です。上書き出来ません。");
    }

    const std::string held = dir / "held.pdf";
    WriteFileBytes(held, "old");
    int fd = open(held.c_str(), O_RDONLY);
    // An exclusive flock through a different descriptor, even in this process, must also be
    // refused; once the descriptor is closed the check passes and leaves the file's bytes alone.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    try {
        CheckOutputWritable(held);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(),
                  held + "\n指定されたファイルは他のプロセスによって上書きが禁止されています。");
    }
    close(fd);
    EXPECT_NO_THROW(CheckOutputWritable(held));
    EXPECT_EQ(ReadFileBytes(held), "old");
}
