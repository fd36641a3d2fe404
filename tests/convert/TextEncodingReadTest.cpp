// Reading files of every encoding into the bytes of the chosen font, piece by
// piece: detection, byte-order marks, the zero character, lost characters.
#include "convert/ConvertFiles.h"
#include "convert/ReadText.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

namespace {

using namespace std::string_literals;

// Builds UTF-16 bytes one code unit at a time, with U+FEFF first when Mark is set. Characters
// outside the BMP are already two code units in the u16string, so they come out as a surrogate
// pair; for example, 'a' little-endian gives 'a' then a zero byte.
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

// Text in the encoding Name (an ICU converter), from UTF-8.
std::string Encoded(std::string_view Utf8, const char* Name)
{
    // The buffer is sized from the input, and ucnv_convert's return value (the bytes written)
    // trims it. A buffer that is too small shows up in Error and fails the check below.
    UErrorCode Error = U_ZERO_ERROR;
    std::string Out(4 * Utf8.size() + 16, '\0');
    Out.resize(static_cast<size_t>(ucnv_convert(Name, "UTF-8", Out.data(),
                                                static_cast<int32_t>(Out.size()), Utf8.data(),
                                                static_cast<int32_t>(Utf8.size()), &Error)));
    EXPECT_TRUE(U_SUCCESS(Error)) << u_errorName(Error);
    return Out;
}

// Holds what one read of a file gives: the detected encoding, the converted bytes, the loss counts
// and the line count.
struct TRead {
    TSourceEncoding Encoding;
    std::string Text;
    TTextLoss Loss;
    int64_t Lines = 0; // counted while the encoding is detected
};

// The file's text as the driver reads it, in pieces of PieceSize bytes.
TRead ReadText(const std::string& Path, TTextEncoding Choice, TFontCharset Charset, size_t PieceSize)
{
    TFileReader Reader(Path, PieceSize);
    // Starts at -1 so that, if detection never sets the count, the comparison with the split line
    // count fails, since a split always gives zero or more lines.
    int64_t Lines = -1;
    // Detection and reading both use the same Reader, so piece boundaries apply to both steps.
    const TTextDecoding Decoding = DetectFileEncoding(Reader, Choice, Charset, &Lines);
    TRead Result{Decoding.Detected.Encoding, {}, {}, Lines};
    ReadTextPieces(
        Reader, Decoding,
        [&](std::string_view Piece) {
            // Each piece is appended in order, and the callback returns true for every piece.
            Result.Text.append(Piece);
            return true;
        },
        &Result.Loss);
    return Result;
}

// Every case is read with automatic or explicit encoding choices and either font charset. The
// check covers the detected encoding, the bytes for the font, and two separate counts: characters
// the font cannot show and sequences that are invalid in the source encoding.
TEST(ReadTextPieces, EncodingsTimesFonts)
{
    const std::string NihonSjis = "\x93\xFA\x96\x7B"; // 日本 in CP932
    const std::string Soseki =
        "吾輩は猫である。名前はまだ無い。\r\nどこで生れたかとんと見当がつかぬ。何でも薄暗いじめ"
        "じめした所でニャーニャー泣いていた事だけは記憶している。\r\n吾輩はここで始めて人間と"
        "いうものを見た。\n";
    const std::string Western =
        "Alle Menschen sind frei und gleich an Würde und Rechten geboren. Sie sind mit Vernunft "
        "und Gewissen begabt und sollen einander im Geist der Brüderlichkeit begegnen.\r\nDie "
        "Straße kostet 5 € – „gern“.\n";
    // The loop adds "é\n" where I % 7 == 0, which is I = 0, 7, ..., 2994: 428 times. Every other
    // step adds one 日. In a CP932 face each é becomes '?', giving the 429 lost characters expected
    // below.
    std::string Long = "\xEF\xBB\xBF" "a", LongSjis = "a";
    for (int I = 0; I < 3000; ++I) {
        Long += I % 7 == 0 ? "é\n" : "日";
        LongSjis += I % 7 == 0 ? "?\n" : "\x93\xFA";
    }
    struct {
        const char* Name;
        std::string Input;
        TTextEncoding Choice;
        TFontCharset Charset;
        TSourceEncoding Encoding;
        std::string Expected;
        // Unshowable characters are counted in Lost and invalid byte sequences in Invalid; both
        // come out as '?'.
        int64_t Lost;    // characters the font cannot show
        int64_t Invalid; // sequences that are no character of the encoding
    } const Cases[] = {
        {"UTF-8, Japanese face", "日本\r\n", teAuto, fcCp932, seUtf8, NihonSjis + "\r\n", 0, 0},
        {"UTF-8 with mark", "\xEF\xBB\xBF日本", teAuto, fcCp932, seUtf8, NihonSjis, 0, 0},
        {"UTF-16 LE with mark", Utf16(u"日本\n", false, true), teAuto, fcCp932, seUtf16LE,
         NihonSjis + "\n", 0, 0},
        {"UTF-16 BE with mark", Utf16(u"日本\n", true, true), teAuto, fcCp932, seUtf16BE,
         NihonSjis + "\n", 0, 0},
        {"UTF-16 surrogate pair", Utf16(u"a\U0001F600b", false, true), teAuto, fcCp932, seUtf16LE,
         "a?b", 1, 0},
        {"CP932 bytes as they are", NihonSjis + "\xB1\n", teAuto, fcCp932, seCp932,
         NihonSjis + "\xB1\n", 0, 0},
        {"CP932 bytes, WinAnsi font", "caf\xE9", teAuto, fcWindows1252, seCp932, "caf\xE9", 0, 0},
        // Japanese in a Western face is its characters (without fallback
        // fonts here: counted as lost), unless it is no CP932 at all.
        {"Shift-JIS, WinAnsi font", NihonSjis + "\n", teAuto, fcWindows1252, seCp932, "??\n", 2, 0},
        {"explicit CP932, WinAnsi font", "caf\xE9", teCp932, fcWindows1252, seCp932, "caf?", 0, 1},
        {"invalid UTF-8 in the middle: all CP932", "日本\xFF語", teAuto, fcCp932, seCp932,
         "日本\xFF語", 0, 0},
        {"ASCII only stays as it is", "plain\ttext\n", teAuto, fcWindows1252, seCp932,
         "plain\ttext\n", 0, 0},
        {"emoji, Japanese face", "a😀b", teAuto, fcCp932, seUtf8, "a?b", 1, 0},
        {"emoji, WinAnsi font", "a😀b", teAuto, fcWindows1252, seUtf8, "a?b", 1, 0},
        {"Japanese in Courier New", "日本 ok", teAuto, fcWindows1252, seUtf8, "?? ok", 2, 0},
        {"é in Arial", "café", teAuto, fcWindows1252, seUtf8, "caf\xE9", 0, 0},
        {"WinAnsi beyond Latin-1", "€ “ß” ü", teAuto, fcWindows1252, seUtf8,
         "\x80 \x93\xDF\x94 \xFC", 0, 0},
        {"é in a Japanese face", "café", teAuto, fcCp932, seUtf8, "caf?", 1, 0},
        {"half-width katakana, wave dash", "ｱ〜～", teAuto, fcCp932, seUtf8, "\xB1\x81\x60\x81\x60", 0, 0},
        {"explicit UTF-8: invalid bytes become ?", "a\xFF" "b\xE6\x97", teUtf8, fcCp932, seUtf8,
         "a?b?", 0, 2},
        {"explicit UTF-8 drops its mark", "\xEF\xBB\xBFx", teUtf8, fcCp932, seUtf8, "x", 0, 0},
        {"explicit UTF-16 without mark is LE", Utf16(u"日", false, false), teUtf16, fcCp932,
         seUtf16LE, "\x93\xFA", 0, 0},
        {"explicit UTF-16, odd last byte", Utf16(u"ab", true, true) + "\x01", teUtf16,
         fcWindows1252, seUtf16BE, "ab?", 0, 1},
        {"explicit CP932 keeps UTF-8 bytes", "日", teCp932, fcCp932, seCp932, "日", 0, 0},
        {"zero byte ends UTF-8 text before invalid bytes", "日\0\xFF"s, teAuto, fcCp932, seUtf8,
         "\x93\xFA", 0, 0},
        {"zero code unit ends UTF-16 text", Utf16(u"a\0b"s, false, true), teAuto, fcCp932,
         seUtf16LE, "a", 0, 0},
        {"line ends of UTF-8 text", "日\r\n本\r\r\n語\n\n", teAuto, fcCp932, seUtf8,
         "\x93\xFA\r\n\x96\x7B\r\r\n\x8C\xEA\n\n", 0, 0},
        {"line ends after invalid UTF-8", "日\n\xFF\r\n語\rx", teAuto, fcCp932, seCp932,
         "日\n\xFF\r\n語\rx", 0, 0},
        {"zero byte ends ASCII text and its lines", "a\nb\0\nc\n"s, teAuto, fcCp932, seCp932,
         "a\nb", 0, 0},
        {"zero byte after invalid UTF-8", "\x82\xA0\n\n\0\n\n"s, teAuto, fcCp932, seCp932,
         "\x82\xA0\n\n", 0, 0},
        {"zero byte after Latin-1", "\xFF\n\n\0\n\n"s, teAuto, fcWindows1252, seWindows1252,
         "\xFF\n\n", 0, 0},
        {"explicit CP932, lines", "a\r\nb\n", teCp932, fcCp932, seCp932, "a\r\nb\n", 0, 0},
        {"empty file", "", teAuto, fcCp932, seCp932, "", 0, 0},
        {"UTF-8 mark only", "\xEF\xBB\xBF", teAuto, fcCp932, seUtf8, "", 0, 0},
        {"long UTF-8 with mark", Long, teAuto, fcCp932, seUtf8, LongSjis, 429, 0},
        {"EUC-JP, Japanese face", Encoded(Soseki, "EUC-JP"), teAuto, fcCp932, seEucJp,
         Encoded(Soseki, "windows-31j"), 0, 0},
        {"ISO-2022-JP, Japanese face", Encoded(Soseki, "ISO-2022-JP"), teAuto, fcCp932,
         seIso2022Jp, Encoded(Soseki, "windows-31j"), 0, 0},
        {"Shift-JIS stays as it is", Encoded(Soseki, "windows-31j"), teAuto, fcCp932, seCp932,
         Encoded(Soseki, "windows-31j"), 0, 0},
        {"Windows-1252, WinAnsi font", Encoded(Western, "windows-1252"), teAuto, fcWindows1252,
         seWindows1252, Encoded(Western, "windows-1252"), 0, 0},
        {"explicit EUC-JP", Encoded("日本", "EUC-JP"), teEucJp, fcCp932, seEucJp, NihonSjis, 0, 0},
        {"explicit Windows-1252, Japanese face", "caf\xE9\n", teWindows1252, fcCp932,
         seWindows1252, "caf?\n", 1, 0},
    };
    TTestFolder Folder;
    for (const auto& Case : Cases) {
        // Every case rewrites the same file, so each read sees only that case's input.
        const std::string Path = Folder.Write("in.txt", Case.Input);
        // Characters and marks split between pieces read as when whole.
        for (const size_t PieceSize : {size_t(1), size_t(2), size_t(5), size_t(1) << 20}) {
            SCOPED_TRACE(std::string(Case.Name) + ", pieces of " + std::to_string(PieceSize));
            const TRead Result = ReadText(Path, Case.Choice, Case.Charset, PieceSize);
            EXPECT_EQ(Result.Encoding, Case.Encoding);
            EXPECT_EQ(Result.Text, Case.Expected);
            EXPECT_EQ(Result.Loss.Unshowable, Case.Lost);
            EXPECT_EQ(Result.Loss.Invalid, Case.Invalid);
            std::vector<std::string_view> Lines;
            SplitLines(Result.Text, Lines);
            // The lines counted during detection must equal the lines of the converted text. For
            // example, "a\nb\0\nc\n" reads as "a\nb", which is two lines, so the count must also
            // stop at the zero byte.
            EXPECT_EQ(Result.Lines, static_cast<int64_t>(Lines.size()));
        }
    }
}

// Every font code from ftGothic to ftTimesBoldItalic is checked. Codes up to ftMinchoBoldItalic
// must map to CP932 and the rest to Windows-1252, so this relies on the Japanese faces coming
// first in the enum.
TEST(ReadTextPieces, FontCharsetOfEveryFont)
{
    for (int Code = ftGothic; Code <= ftTimesBoldItalic; ++Code)
        EXPECT_EQ(FontCharset(static_cast<TPDFFontType>(Code)), Code <= ftMinchoBoldItalic ? fcCp932 : fcWindows1252)
            << Code;
}

} // namespace
