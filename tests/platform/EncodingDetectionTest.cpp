// Deciding a file's encoding.
#include "platform/EncodingDetection.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <cstdint>
#include <string>

namespace {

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
        // Two kanji whose bytes read as Western as well: a tie goes to Shift-JIS.
        {"\x8A\xBF\xE8\xA4", seCp932}, // 漢隍, not "Š¿è¤"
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

// A file is binary from a zero character or from more than one stray
// control character in twenty: one in twenty (a terminal log's bells and
// other controls) is still text, one more is not. UTF-16 counts its units.
TEST(TextEncoding, BinaryFromMoreThanOneControlInTwenty)
{
    // Characters characters of which Stray are controls (0x01), evenly spread.
    const auto Text = [](size_t Characters, size_t Stray) {
        std::string Bytes(Characters, 'a');
        for (size_t I = 0; I < Stray; ++I)
            Bytes[I * Characters / Stray] = '\x01';
        return Bytes;
    };
    const auto Utf16 = [](const std::string& Bytes) {
        std::string Wide = "\xFF\xFE";
        for (const char C : Bytes)
            Wide += {C, '\0'};
        return Wide;
    };
    struct {
        const char* Name;
        std::string Bytes;
        bool Binary;
    } const Cases[] = {
        {"no controls", Text(200, 0), false},
        {"one in twenty", Text(200, 10), false},
        {"eleven in two hundred", Text(200, 11), true},
        {"one in eleven", Text(220, 20), true},
        {"one in ten", Text(200, 20), true},
        {"tab, line feed, form feed, escape, backspace", std::string(50, '\t') + "\n\r\f\x1B\b", false},
        {"a zero byte", std::string("text\0text", 9), true},
        {"UTF-16, one in twenty", Utf16(Text(200, 10)), false},
        {"UTF-16, eleven in two hundred", Utf16(Text(200, 11)), true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(LooksBinary(Case.Bytes, teAuto), Case.Binary);
    }
}
