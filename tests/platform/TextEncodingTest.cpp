// Deciding a file's encoding and turning its text into the font's bytes.
#include "platform/CodePage.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <cstdint>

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
            A.Convert(Case.Bytes, false, Whole);
            A.Convert({}, true, Whole); // the end told by an empty view, as a reader's

            TTextDecoder B(Case.Source, Charset);
            for (size_t I = 0; I < Case.Bytes.size(); ++I)
                B.Convert(std::string_view(Case.Bytes).substr(I, 1), I + 1 == Case.Bytes.size(),
                          Bytewise);
            EXPECT_EQ(Bytewise, Whole);
            EXPECT_EQ(B.LostCharacters(), A.LostCharacters());
            EXPECT_EQ(B.InvalidSequences(), A.InvalidSequences());
            EXPECT_EQ(Whole, Charset == fcCp932 ? "x\x93\xFA\x96\x7B??\r\n" : "x???\xE9\r\n");
        }
    }
}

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

namespace {

// Draws every character but the C1 controls and U+10FFFD.
struct TAnyFont : TFallbackCheck {
    bool CanDraw(char32_t C) override { return C != U'\U0010FFFD' && !(C >= 0x80 && C <= 0x9F); }
};

std::string Escaped(TFontCharset Charset, char32_t C)
{
    std::string Out;
    AppendFallbackCharacter(Out, Charset, C);
    return Out;
}

// Text converted by ICU into the encoding Name, cut after the first
// character that makes it at least MinBytes long.
std::string Encoded(std::string_view Utf8, const char* Name, size_t MinBytes)
{
    UErrorCode Error = U_ZERO_ERROR;
    UConverter* Converter = ucnv_open(Name, &Error);
    std::string Out(8 * Utf8.size() + 16, '\0');
    const size_t Length = static_cast<size_t>(
        ucnv_convert(Name, "UTF-8", Out.data(), static_cast<int32_t>(Out.size()), Utf8.data(),
                     static_cast<int32_t>(Utf8.size()), &Error));
    ucnv_close(Converter);
    EXPECT_TRUE(U_SUCCESS(Error)) << Name << ": " << u_errorName(Error);
    Out.resize(Length);
    if (Out.size() <= MinBytes)
        return Out;
    // Cut between characters: convert growing prefixes of the text.
    for (size_t End = 1; End <= Utf8.size(); ++End) {
        if ((static_cast<unsigned char>(Utf8[End - 1]) & 0xC0) == 0x80
            || (End < Utf8.size() && (static_cast<unsigned char>(Utf8[End]) & 0xC0) == 0x80))
            continue;
        const std::string Prefix = Encoded(Utf8.substr(0, End), Name, SIZE_MAX);
        if (Prefix.size() >= MinBytes)
            return Prefix;
    }
    return Out;
}

} // namespace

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
                while (I < Case.Utf8.size()) {
                    char32_t C = static_cast<unsigned char>(Case.Utf8[I]);
                    const int Length = C < 0x80 ? 1 : C < 0xE0 ? 2 : C < 0xF0 ? 3 : 4;
                    C = Length == 1 ? C : C & (0x7F >> Length);
                    for (int K = 1; K < Length; ++K)
                        C = C << 6 | (static_cast<unsigned char>(Case.Utf8[I + K]) & 0x3F);
                    I += static_cast<size_t>(Length);
                    const auto Put = [&](char16_t U) {
                        Bytes += static_cast<char>(U & 0xFF);
                        Bytes += static_cast<char>(U >> 8);
                    };
                    if (C >= 0x10000) {
                        Put(static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10)));
                        Put(static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF)));
                    } else {
                        Put(static_cast<char16_t>(C));
                    }
                }
            }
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

// Real texts saved in the encodings of Japanese and Western archives, cut to
// a few hundred bytes; each is told by uchardet, whole and in small pieces.
TEST(TextEncoding, DetectsRealTexts)
{
    const char* const Japanese[] = {
        "吾輩は猫である。名前はまだ無い。\nどこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした"
        "所でニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。し"
        "かもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。\n",
        "雨ニモマケズ\n風ニモマケズ\n雪ニモ夏ノ暑サニモマケヌ\n丈夫ナカラダヲモチ\n慾ハナク\n決シテ瞋"
        "ラズ\nイツモシヅカニワラッテヰル\n一日ニ玄米四合ト\n味噌ト少シノ野菜ヲタベ\nアラユルコトヲ\n"
        "ジブンヲカンジョウニ入レズニ\nヨクミキキシワカリ\nソシテワスレズ\n",
        "祇園精舎の鐘の声、諸行無常の響きあり。娑羅双樹の花の色、盛者必衰の理をあらはす。おごれる人"
        "も久しからず、ただ春の夜の夢のごとし。たけき者も遂にはほろびぬ、ひとへに風の前の塵に同じ。\n",
        "2024/05/01 10:00:01 サーバーを起動しました (port=8080)\r\n2024/05/01 10:00:02 設定ファイル"
        " /etc/app/config.yaml を読み込みました\r\n2024/05/01 10:00:05 データベースに接続できません:"
        " タイムアウト (30秒)\r\n2024/05/01 10:00:35 再接続を試みます\r\n",
    };
    const char* const Western[] = {
        "Tous les êtres humains naissent libres et égaux en dignité et en droits. Ils sont doués "
        "de raison et de conscience et doivent agir les uns envers les autres dans un esprit de "
        "fraternité. Chacun peut se prévaloir de tous les droits et de toutes les libertés "
        "proclamés dans la présente Déclaration, sans distinction aucune.\n",
        "Alle Menschen sind frei und gleich an Würde und Rechten geboren. Sie sind mit Vernunft "
        "und Gewissen begabt und sollen einander im Geist der Brüderlichkeit begegnen. Jeder hat "
        "Anspruch auf die in dieser Erklärung verkündeten Rechte und Freiheiten ohne irgendeinen "
        "Unterschied. Die Straße kostet 5 €.\n",
        "Todos los seres humanos nacen libres e iguales en dignidad y derechos y, dotados como "
        "están de razón y conciencia, deben comportarse fraternalmente los unos con los otros. "
        "Toda persona tiene los derechos y libertades proclamados en esta Declaración, sin "
        "distinción alguna de raza, color, sexo, idioma, religión u opinión política.\n",
        "Todos os seres humanos nascem livres e iguais em dignidade e em direitos. Dotados de "
        "razão e de consciência, devem agir uns para com os outros em espírito de fraternidade. "
        "Todos podem invocar os direitos e as liberdades proclamados na presente Declaração, sem "
        "distinção alguma de raça, de cor, de sexo, de língua ou de religião.\n",
    };
    struct TSaved {
        const char* Converter;
        TSourceEncoding Expected;
        size_t Mark;
    };
    const TSaved JapaneseSaves[] = {{"windows-31j", seCp932, 0}, {"EUC-JP", seEucJp, 0},
                                    {"ISO-2022-JP", seIso2022Jp, 0}, {"UTF-8", seUtf8, 0},
                                    {"UTF-16LE", seUtf16LE, 2}, {"UTF-16BE", seUtf16BE, 2}};
    const TSaved WesternSaves[] = {{"windows-1252", seWindows1252, 0}, {"UTF-8", seUtf8, 0}};
    auto Check = [](const char* Text, const TSaved& Saved) {
        std::string Bytes = Encoded(Text, Saved.Converter, 300);
        if (Saved.Mark > 0)
            Bytes.insert(0, Saved.Expected == seUtf16LE ? "\xFF\xFE" : "\xFE\xFF");
        SCOPED_TRACE(std::string(Saved.Converter) + ", " + std::to_string(Bytes.size())
                     + " bytes: " + std::string(Text).substr(0, 30));
        const TDetectedEncoding Whole = DetectEncoding(Bytes, teAuto);
        EXPECT_EQ(Whole.Encoding, Saved.Expected);
        EXPECT_EQ(Whole.MarkLength, Saved.Mark);
        for (const size_t PieceSize : {size_t(1), size_t(5), size_t(64)}) {
            TEncodingDetector Detector;
            for (size_t I = 0; I < Bytes.size() && Detector.NeedsMore(); I += PieceSize)
                Detector.Feed(std::string_view(Bytes).substr(I, PieceSize));
            EXPECT_EQ(Detector.Result().Encoding, Saved.Expected) << "pieces of " << PieceSize;
        }
    };
    for (const char* Text : Japanese)
        for (const TSaved& Saved : JapaneseSaves)
            Check(Text, Saved);
    for (const char* Text : Western)
        for (const TSaved& Saved : WesternSaves)
            Check(Text, Saved);
}

// Short Shift-JIS texts that uchardet alone takes for Western ones stay
// Shift-JIS when every byte is a CP932 character; text that is not stays
// Western; what uchardet cannot place stays CP932 as ever.
TEST(TextEncoding, ShiftJisGuard)
{
    struct {
        std::string Bytes;
        TSourceEncoding Expected;
    } const Cases[] = {
        {"\x93\xFA\x96\x7B\n", seCp932},             // 日本
        {"\x93\xFA\r\n\xB1", seCp932},                // 日, half-width katakana
        {"A\x82\xA0", seCp932},                       // Aあ
        {"\x8E\x91\x97\xBF/\x83\x81\x83\x82.txt", seCp932},
        {"na\xEFve caf\xE9 cr\xE8me br\xFBl\xE9" "e, \xE0 la carte\n", seWindows1252},
        {"\x1B$B$3$s$K$A$O\x1B(B\n", seIso2022Jp}, // こんにちは
        {"\x1B[31mred\x1B[0m plain\n", seCp932},      // terminal colours are ASCII
        {"plain ASCII\n", seCp932},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Bytes);
        EXPECT_EQ(DetectEncoding(Case.Bytes, teAuto).Encoding, Case.Expected);
    }
}

// A sample's limit bounds what uchardet reads: a long text decides from its
// start, and detection of a file that is not UTF-8 stops there.
TEST(TextEncoding, DetectionStopsAfterItsSample)
{
    TEncodingDetector Detector(1000);
    const std::string Euc = Encoded("日本語のテキストです。", "EUC-JP", 0);
    while (Detector.NeedsMore())
        Detector.Feed(Euc);
    EXPECT_EQ(Detector.Result().Encoding, seEucJp);
}
