// Deciding a file's encoding and turning its text into the font's bytes.
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// What the conversion does with a file's bytes before splitting lines.
struct TDecoded {
    TSourceEncoding Encoding;
    std::string Bytes;
    int64_t Lost = 0;
};

TDecoded Decode(std::string Bytes, TTextEncoding Choice, TFontCharset Charset)
{
    const TDetectedEncoding Detected = DetectEncoding(Bytes, Choice);
    const std::string_view Text = TextBytes(Bytes, Detected);
    if (Detected.Encoding == seCp932)
        return {seCp932, std::string(Text), 0};
    const int64_t Lost = DecodeInPlace(Bytes, Text, Detected.Encoding, Charset);
    return {Detected.Encoding, Bytes, Lost};
}

std::string Utf16(std::u16string_view Text, bool BigEndian, bool Mark)
{
    std::string Bytes;
    auto Put = [&](char16_t U) {
        const char Hi = static_cast<char>(U >> 8), Lo = static_cast<char>(U & 0xFF);
        Bytes += BigEndian ? Hi : Lo;
        Bytes += BigEndian ? Lo : Hi;
    };
    if (Mark)
        Put(0xFEFF);
    for (char16_t U : Text)
        Put(U);
    return Bytes;
}

TEST(TextEncoding, EncodingsTimesFonts)
{
    const std::string NihonSjis = "\x93\xFA\x96\x7B"; // 日本 in CP932
    struct {
        const char* Name;
        std::string Input;
        TTextEncoding Choice;
        TFontCharset Charset;
        TSourceEncoding Encoding;
        std::string Expected;
        int64_t Lost;
    } const Cases[] = {
        {"UTF-8, Japanese face", "日本\r\n", teAuto, fcCp932, seUtf8, NihonSjis + "\r\n", 0},
        {"UTF-8 with mark", "\xEF\xBB\xBF日本", teAuto, fcCp932, seUtf8, NihonSjis, 0},
        {"UTF-16 LE with mark", Utf16(u"日本\n", false, true), teAuto, fcCp932, seUtf16LE,
         NihonSjis + "\n", 0},
        {"UTF-16 BE with mark", Utf16(u"日本\n", true, true), teAuto, fcCp932, seUtf16BE,
         NihonSjis + "\n", 0},
        {"UTF-16 surrogate pair", Utf16(u"a\U0001F600b", false, true), teAuto, fcCp932, seUtf16LE,
         "a?b", 1},
        {"CP932 bytes as they are", NihonSjis + "\xB1\n", teAuto, fcCp932, seCp932,
         NihonSjis + "\xB1\n", 0},
        {"CP932 bytes, WinAnsi font", "caf\xE9", teAuto, fcWindows1252, seCp932, "caf\xE9", 0},
        {"invalid UTF-8 in the middle: all CP932", "日本\xFF語", teAuto, fcCp932, seCp932,
         "日本\xFF語", 0},
        {"ASCII only stays as it is", "plain\ttext\n", teAuto, fcWindows1252, seCp932,
         "plain\ttext\n", 0},
        {"emoji, Japanese face", "a😀b", teAuto, fcCp932, seUtf8, "a?b", 1},
        {"emoji, WinAnsi font", "a😀b", teAuto, fcWindows1252, seUtf8, "a?b", 1},
        {"Japanese in Courier New", "日本 ok", teAuto, fcWindows1252, seUtf8, "?? ok", 2},
        {"é in Arial", "café", teAuto, fcWindows1252, seUtf8, "caf\xE9", 0},
        {"WinAnsi beyond Latin-1", "€ “ß” ü", teAuto, fcWindows1252, seUtf8,
         "\x80 \x93\xDF\x94 \xFC", 0},
        {"é in a Japanese face", "café", teAuto, fcCp932, seUtf8, "caf?", 1},
        {"half-width katakana, wave dash", "ｱ〜～", teAuto, fcCp932, seUtf8, "\xB1\x81\x60\x81\x60", 0},
        {"explicit UTF-8: invalid bytes become ?", "a\xFF" "b\xE6\x97", teUtf8, fcCp932, seUtf8,
         "a?b?", 2},
        {"explicit UTF-8 drops its mark", "\xEF\xBB\xBFx", teUtf8, fcCp932, seUtf8, "x", 0},
        {"explicit UTF-16 without mark is LE", Utf16(u"日", false, false), teUtf16, fcCp932,
         seUtf16LE, "\x93\xFA", 0},
        {"explicit UTF-16, odd last byte", Utf16(u"ab", true, true) + "\x01", teUtf16,
         fcWindows1252, seUtf16BE, "ab?", 1},
        {"explicit CP932 keeps UTF-8 bytes", "日", teCp932, fcCp932, seCp932, "日", 0},
        {"zero byte ends UTF-8 text before invalid bytes", "日\0\xFF"s, teAuto, fcCp932, seUtf8,
         "\x93\xFA", 0},
        {"zero code unit ends UTF-16 text", Utf16(u"a\0b"s, false, true), teAuto, fcCp932,
         seUtf16LE, "a", 0},
        {"empty file", "", teAuto, fcCp932, seCp932, "", 0},
        {"UTF-8 mark only", "\xEF\xBB\xBF", teAuto, fcCp932, seUtf8, "", 0},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TDecoded Result = Decode(Case.Input, Case.Choice, Case.Charset);
        EXPECT_EQ(Result.Encoding, Case.Encoding);
        EXPECT_EQ(Result.Bytes, Case.Expected);
        EXPECT_EQ(Result.Lost, Case.Lost);
    }
}

TEST(TextEncoding, Utf8Validation)
{
    struct {
        std::string Bytes;
        bool IsUtf8Text;
    } const Cases[] = {
        {"日本語", true},          {"ascii only", false},    {"\xC2\xA0", true},
        {"\xC0\x80", false},       {"\xE0\x80\x80", false},  {"\xED\xA0\x80", false}, // overlong, surrogate
        {"\xF4\x90\x80\x80", false}, {"\xF0\x9F\x98\x80", true}, {"\xF5\x80\x80\x80", false},
        {"\x80", false},           {"a\xE6\x97", false},     // stray continuation, cut character
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Bytes);
        TUtf8Validator Whole;
        Whole.Feed(Case.Bytes);
        EXPECT_EQ(Whole.IsUtf8Text(), Case.IsUtf8Text);
        // Followed by more text (the check of whole characters in the middle).
        TUtf8Validator Followed;
        Followed.Feed(Case.Bytes + "1234");
        EXPECT_EQ(Followed.IsUtf8Text(), Case.IsUtf8Text);
        // One byte at a time gives the same answer.
        TUtf8Validator Bytewise;
        for (char C : Case.Bytes)
            Bytewise.Feed(std::string_view(&C, 1));
        EXPECT_EQ(Bytewise.IsUtf8Text(), Case.IsUtf8Text);
    }
}

TEST(TextEncoding, PiecesSplitInsideCharacters)
{
    const std::string Text = "x日本😀é\r\n";
    const std::string Utf16Text = Utf16(u"x日本\U0001F600é\r\n", true, false);
    struct {
        TSourceEncoding Source;
        const std::string& Bytes;
    } const Cases[] = {{seUtf8, Text}, {seUtf16BE, Utf16Text}};
    for (const auto& Case : Cases) {
        for (const TFontCharset Charset : {fcCp932, fcWindows1252}) {
            SCOPED_TRACE(int(Case.Source) * 10 + int(Charset));
            std::string Whole, Bytewise;
            TTextDecoder A(Case.Source, Charset);
            A.Convert(Case.Bytes, true, Whole);
            TTextDecoder B(Case.Source, Charset);
            for (size_t I = 0; I < Case.Bytes.size(); ++I)
                B.Convert(std::string_view(Case.Bytes).substr(I, 1), I + 1 == Case.Bytes.size(),
                          Bytewise);
            EXPECT_EQ(Bytewise, Whole);
            EXPECT_EQ(B.LostCharacters(), A.LostCharacters());
            EXPECT_EQ(Whole, Charset == fcCp932 ? "x\x93\xFA\x96\x7B??\r\n" : "x???\xE9\r\n");
        }
    }
}

TEST(TextEncoding, InPlaceAcrossManyPieces)
{
    // Characters straddle the boundaries of the pieces decoded at a time.
    std::string Bytes = "\xEF\xBB\xBF" "a";
    std::string Expected = "a";
    for (int I = 0; I < 70000; ++I) {
        Bytes += I % 7 == 0 ? "é\n" : "日";
        Expected += I % 7 == 0 ? "?\n" : "\x93\xFA";
    }
    const TDetectedEncoding Detected = DetectEncoding(Bytes, teAuto);
    ASSERT_EQ(Detected.Encoding, seUtf8);
    EXPECT_EQ(DecodeInPlace(Bytes, TextBytes(Bytes, Detected), seUtf8, fcCp932), 10000);
    EXPECT_EQ(Bytes, Expected);
}

TEST(TextEncoding, Names)
{
    TTextEncoding E = teAuto;
    EXPECT_TRUE(ParseTextEncoding("UTF-16", E));
    EXPECT_EQ(E, teUtf16);
    for (const TTextEncoding Each : {teAuto, teUtf8, teUtf16, teCp932}) {
        ASSERT_TRUE(ParseTextEncoding(TextEncodingName(Each), E));
        EXPECT_EQ(E, Each);
    }
    EXPECT_FALSE(ParseTextEncoding("latin1", E));
}

} // namespace
