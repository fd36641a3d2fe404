// The encodings' names, and code page 932 both ways.
#include "platform/CodePage.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncoding, Names)
{
    TTextEncoding E = teAuto;
    EXPECT_TRUE(ParseTextEncoding("UTF-16", E));
    EXPECT_EQ(E, teUtf16);
    for (const TTextEncoding Each :
         {teAuto, teUtf8, teUtf16, teCp932, teEucJp, teIso2022Jp, teWindows1252}) {
        ASSERT_TRUE(ParseTextEncoding(TextEncodingName(Each), E));
        EXPECT_EQ(E, Each);
    }
    EXPECT_TRUE(ParseTextEncoding("Latin1", E));
    EXPECT_EQ(E, teWindows1252);
    EXPECT_FALSE(ParseTextEncoding("latin2", E));
}

TEST(CodePage932, BothWays)
{
    // Lead bytes from 0x81 to 0xFC: the NEC and IBM extensions at 0xED to
    // 0xFC (髙 at 0xFB 0xFC, 﨑 at 0xFA 0xB1, ⅰ at 0xFA 0x40) included.
    const struct {
        std::string Ansi, Utf8;
    } Rows[] = {
        {"A\x81\x40", "A\u3000"},
        {"\x95\x5C\xB6", "表ｶ"},
        {"\xEA\xA4", "熙"},
        {"\xFB\xFC\xFA\xB1\xFA\x40", "髙﨑ⅰ"},
    };
    for (const auto& Row : Rows) {
        EXPECT_EQ(NativeFromAnsi(Row.Ansi), Row.Utf8) << Row.Utf8;
        EXPECT_EQ(AnsiFromNative(Row.Utf8), Row.Ansi) << Row.Utf8;
    }
}

// A character CP932 lacks travels escaped through ANSI text and comes back
// (UTF-16 with surrogates too); a lone 0xFF stays the private-use character
// it always was, and an invalid UTF-8 byte still becomes "?".
TEST(CodePage932, EscapedCharactersComeBack)
{
    const struct {
        std::string Utf8, Ansi;
        std::u16string Utf16;
    } Rows[] = {
        {"Caf\u00E9", "Caf\xFF\xC3\xA9", u"Caf\u00E9"},
        {"\u20AC\u8868", "\xFF\xE2\x82\xAC\x95\x5C", u"\u20AC\u8868"},
        {"\U0001F600!", "\xFF\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"\uF8F3\u00E9", "\xFF\xFF\xC3\xA9", u"\uF8F3\u00E9"},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Utf8);
        EXPECT_EQ(AnsiFromNative(Row.Utf8), Row.Ansi);
        EXPECT_EQ(NativeFromAnsi(Row.Ansi), Row.Utf8);
        EXPECT_EQ(Utf16FromAnsi(Row.Ansi), Row.Utf16);
    }
    EXPECT_EQ(AnsiFromNative("a\xC3" "b"), "a?b");
    EXPECT_EQ(AnsiCutLength("ab\xFF\xE2\x9C\x93", 5), 2u);
    EXPECT_EQ(AnsiCutLength("ab\xFF\xE2\x9C\x93", 6), 6u);
}

} // namespace
