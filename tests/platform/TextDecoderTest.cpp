// Turning a file's text into the font's bytes, and the UTF-8 check.
#include "platform/TextDecoder.h"
#include "platform/FontFinder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace std::string_literals;

// IsUtf8Text is true only for input that holds at least one multi-byte sequence and no invalid
// one, so pure ASCII gives false. The bad cases cover overlong forms, a code point above U+10FFFF
// (F4 90), a lead byte F5, a stray continuation byte and a character cut off at the end.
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
        // Appended ASCII turns the cut-off case into a broken sequence in the middle, which must
        // still count as invalid.
        Followed.Feed(Case.Bytes + "1234");
        EXPECT_EQ(Followed.IsUtf8Text(), Case.IsUtf8Text);
        // One byte at a time gives the same answer.
        TUtf8Validator Bytewise;
        // Feeding one byte per call checks that a partly read character is carried from one Feed
        // to the next.
        for (char C : Case.Bytes)
            Bytewise.Feed(std::string_view(&C, 1));
        EXPECT_EQ(Bytewise.IsUtf8Text(), Case.IsUtf8Text);
    }
}

// Each source is decoded once whole and once a byte at a time, flagging the last byte as the end;
// output and both counters must match, so no character may be lost or doubled at a piece boundary.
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
            A.Convert(Case.Bytes, false, Whole);
            A.Convert({}, true, Whole); // the end told by an empty view, as a reader's

            TTextDecoder B(Case.Source, Charset);
            for (size_t I = 0; I < Case.Bytes.size(); ++I)
                B.Convert(std::string_view(Case.Bytes).substr(I, 1), I + 1 == Case.Bytes.size(),
                          Bytewise);
            EXPECT_EQ(Bytewise, Whole);
            EXPECT_EQ(B.LostCharacters(), A.LostCharacters());
            EXPECT_EQ(B.InvalidSequences(), A.InvalidSequences());
            // Characters the charset lacks become one '?' each, a surrogate pair counting as one
            // character.
            EXPECT_EQ(Whole, Charset == fcCp932 ? "x\x93\xFA\x96\x7B??\r\n" : "x???\xE9\r\n");
        }
    }
}

// Draws every character but the C1 controls and U+10FFFD.
struct TAnyFont : TFallbackCheck {
    // Refuses U+10FFFD and U+0080 to U+009F so the tests can reach the path where no fallback is
    // possible.
    bool CanDraw(char32_t C) override { return C != U'\U0010FFFD' && !(C >= 0x80 && C <= 0x9F); }
};

// Gives the fallback form of C for Charset, so the expectations need not spell out the escape
// format.
std::string Escaped(TFontCharset Charset, char32_t C)
{
    std::string Out;
    AppendFallbackCharacter(Out, Charset, C);
    return Out;
}

} // namespace

// With a font check, characters the code page maps only to look-alikes are escaped instead;
// characters the font cannot draw become '?' and are counted as lost, 1 per case here.
TEST(TextEncoding, FallbackEscapesWhatTheCodePageCannotGiveBack)
{
    struct {
        TFontCharset Charset;
        std::string Utf8;
        std::string Expected;
        int64_t Lost;
    } const Cases[] = {
        // The one-way mappings of CP932 no longer stand in.
        {fcCp932, "a—b", "a" + Escaped(fcCp932, U'—') + "b", 0},
        {fcCp932, "〜～‖∥", Escaped(fcCp932, U'〜') + "\x81\x60" + Escaped(fcCp932, U'‖') + "\x81\x61", 0},
        {fcCp932, "¥é😀日", Escaped(fcCp932, U'¥') + Escaped(fcCp932, U'é') + Escaped(fcCp932, U'😀') + "\x93\xFA", 0},
        {fcCp932, "x\U0010FFFDy", "x?y", 1},
        {fcWindows1252, "é€—\u0081日😀", "\xE9\x80\x97?" + Escaped(fcWindows1252, U'日') + Escaped(fcWindows1252, U'😀'), 1},
        {fcWindows1252, "a\U0010FFFD", "a?", 1},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Utf8);
        TAnyFont Fonts;
        EXPECT_EQ(FontTextFromNative(Case.Utf8, Case.Charset, &Fonts), Case.Expected);
        // Fed one byte at a time, as UTF-16 too.
        for (TSourceEncoding Source : {seUtf8, seUtf16LE}) {
            std::string Bytes = Case.Utf8;
            if (Source == seUtf16LE) {
                Bytes.clear();
                size_t I = 0;
                // Hand-made UTF-8 to UTF-16LE conversion of the test input; the lead byte gives
                // the length (below 0x80 one, below 0xE0 two, below 0xF0 three, else four).
                while (I < Case.Utf8.size()) {
                    char32_t C = static_cast<unsigned char>(Case.Utf8[I]);
                    const int Length = C < 0x80 ? 1 : C < 0xE0 ? 2 : C < 0xF0 ? 3 : 4;
                    // 0x7F >> Length keeps the payload bits of the lead byte: Length 3 gives mask
                    // 0x0F.
                    C = Length == 1 ? C : C & (0x7F >> Length);
                    for (int K = 1; K < Length; ++K)
                        C = C << 6 | (static_cast<unsigned char>(Case.Utf8[I + K]) & 0x3F);
                    I += static_cast<size_t>(Length);
                    const auto Put = [&](char16_t U) {
                        Bytes += static_cast<char>(U & 0xFF);
                        Bytes += static_cast<char>(U >> 8);
                    };
                    // U+1F600: 0x1F600 - 0x10000 = 0xF600; 0xF600 >> 10 = 0x3D gives 0xD83D, and
                    // 0xF600 & 0x3FF = 0x200 gives 0xDE00.
                    if (C >= 0x10000) {
                        Put(static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10)));
                        Put(static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF)));
                    } else {
                        Put(static_cast<char16_t>(C));
                    }
                }
            }
            // The same font check is passed so the byte-wise decoder escapes and drops exactly as
            // the whole-text call above.
            TTextDecoder Decoder(Source, Case.Charset, &Fonts);
            std::string Out;
            for (size_t I = 0; I < Bytes.size(); ++I)
                Decoder.Convert(Bytes.substr(I, 1), I + 1 == Bytes.size(), Out);
            EXPECT_EQ(Out, Case.Expected) << Source;
            EXPECT_EQ(Decoder.LostCharacters(), Case.Lost);
        }
    }
    // Without a fallback the code page's look-alikes stand in, as before.
    TTextDecoder Plain(seUtf8, fcCp932);
    std::string Out;
    Plain.Convert("—é", true, Out);
    EXPECT_EQ(Out, "\x81\x5C?");
}

// The package named for a character no installed font has follows its kind.
TEST(FontPackage, FollowsTheCharactersKind)
{
    struct {
        char32_t C;
        const char* Package;
    } const Rows[] = {
        {U'\u6F22', "fonts-noto-cjk"},  {U'\u3042', "fonts-noto-cjk"},   {U'\uD55C', "fonts-noto-cjk"},
        {U'\U0001F600', "fonts-noto-color-emoji"}, {U'\u2654', "fonts-symbola"},
        {U'\u1230', "fonts-noto-core"}, {U'\u0915', "fonts-noto-core"},
    };
    // Han, kana and Hangul code points expect the CJK package, an emoji the emoji package, a chess
    // symbol the symbol package, and Ethiopic and Devanagari letters the core package.
    for (const auto& Row : Rows)
        EXPECT_STREQ(FontPackageFor(Row.C), Row.Package) << static_cast<uint32_t>(Row.C);
}
