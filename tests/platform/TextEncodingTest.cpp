// Deciding a file's encoding and turning its text into the font's bytes.
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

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
    // UTF-16 BE of the same text.
    const std::string Utf16Text = "\0x\x65\xE5\x67\x2C\xD8\x3D\xDE\x00\0\xE9\0\r\0\n"s;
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
