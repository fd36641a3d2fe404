#include "platform/CodePage.h"
#include "platform/TextMetrics.h"

#include <gtest/gtest.h>

namespace {

TMeasureFont Font(const char* name, int height)
{
    TMeasureFont font;
    font.Name = name;
    font.Height = height;
    return font;
}

TEST(TextMetrics, Widths)
{
    const std::string pair = AnsiFromNative("表"); // two bytes, the second 0x5C
    const std::string kana = AnsiFromNative("ｶ");  // half-width katakana: one byte
    struct Case { const char* Face; int Height; std::string Text; int Expected; };
    const Case cases[] = {
        {"Arial", -9, "AA", 13},                   // ceil(2*667*9/1000)
        {"Arial", 9, "AA", 13},                    // the sign of the height does not matter
        {"Arial", -10, "AA", 14},                  // 13.34 rounded up
        {"Arial", -10, "", 0},
        {"Arial", -10, "\x81\x7F", 0},             // bytes without a WinAnsi glyph
        {"Arial", -1000, "\x80\xA0\xAD", 556 + 278 + 333}, // Euro, no-break space, soft hyphen
        {"ＭＳ Ｐゴシック", -9, "AA", 13},         // any other face: as Arial
        {"Times New Roman", -10, "AA", 15},        // ceil(2*722*10/1000)
        {"Times New Roman", -1000, "Wi", 944 + 278},
        {"Courier New", -10, "abc", 18},
        {"Courier New", -9, pair, 11},             // every byte 600: ceil(1200*9/1000)
        {"ＭＳ ゴシック", -10, pair, 10},
        {"ＭＳ 明朝", -10, pair + "a", 15},
        {"ＭＳ ゴシック", -9, kana + "A", 9},
        {"ＭＳ ゴシック", -9, "a" + std::string(1, pair[0]), 9}, // lone lead byte at the end: 500
        {"ＭＳ ゴシック", -7, "a", 4},              // ceil(3.5)
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextWidth(Font(c.Face, c.Height), c.Text), c.Expected) << c.Face << " " << c.Text;
}

TEST(TextMetrics, BoldAndItalicDoNotChangeWidths)
{
    TMeasureFont font = Font("Times New Roman", -12);
    int regular = TextWidth(font, "Vellumark");
    font.Bold = true;
    font.Italic = true;
    EXPECT_EQ(TextWidth(font, "Vellumark"), regular);
}

} // namespace
