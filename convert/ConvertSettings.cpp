// Reading the conversion's options and the batch flags from the settings file.
#include "convert/ConvertSettings.h"

#include "convert/PageSetup.h"

#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/ProfileFile.h"

#include <charconv>
#include <cmath>

namespace {

// Indices 0 to 23 map straight to 3 to 26 points by adding 3, 24 to 27 to the larger sizes 28, 36,
// 48 and 72, and any other value to 9 points. For example, the default index 6 gives 9.
int FontSizeOf(int Index)
{
    if (Index >= 0 && Index <= 23)
        return Index + 3;
    switch (Index) {
    case 24: return 28;
    case 25: return 36;
    case 26: return 48;
    case 27: return 72;
    default: return 9;
    }
}

// Value 2, the default the caller passes, falls to the default branch with any unknown value, so
// both give oaFitShow.
TPDFOpenAction OpenActionOf(int Value)
{
    switch (Value) {
    case 0: return oaDefault;
    case 1: return oaFullShow;
    case 3: return oaRealShow;
    default: return oaFitShow;
    }
}

// As with OpenActionOf, 2 and any unknown value both give plOneColumn.
TPDFPageLayout PageLayoutOf(int Value)
{
    switch (Value) {
    case 0: return plDefault;
    case 1: return plSinglePage;
    case 3: return plTwoColumnLeft;
    default: return plOneColumn;
    }
}

// The keys of the page setup that the window of old did not have.
void ReadPageSetup(const ProfileFile& Ini, TConvertSettings& S)
{
    // An empty or absent key gives kLengthUnset, so the layout keeps its own default. Anything
    // else goes to ParseLength with "mm" as the unit argument.
    auto Length = [&](std::string_view Key) {
        const std::string Text = Ini.ReadString(kPageSetupSection, Key, "", 64);
        return Text.empty() ? kLengthUnset : ParseLength(Text, "mm");
    };
    S.CustomPaper = Ini.ReadString(kPageSetupSection, "CustomPaper", "", 64);
    S.MarginTop = Length("MarginTop");
    S.MarginBottom = Length("MarginBottom");
    S.MarginInside = Length("MarginInside");
    S.MarginOutside = Length("MarginOutside");
    S.Columns = Ini.ReadInteger(kPageSetupSection, "Columns", 1);
    S.ColumnGap = Length("ColumnGap");
    S.Wrap = Ini.ReadInteger(kPageSetupSection, "Wrap", wmCharacter);
    S.WrapMark = Ini.ReadInteger(kPageSetupSection, "WrapMark", 0) != 0;
    S.NUp = Ini.ReadInteger(kPageSetupSection, "NUp", 1);
    // Only exactly 1 selects down-the-columns order; every other number falls back to 0.
    S.NUpOrder = Ini.ReadInteger(kPageSetupSection, "NUpOrder", 0) == 1 ? 1 : 0;
    S.NUpBorder = Ini.ReadInteger(kPageSetupSection, "NUpBorder", 0) != 0;
    S.Booklet = Ini.ReadInteger(kPageSetupSection, "Booklet", 0) != 0;
    S.Watermark = Ini.ReadString(kPageSetupSection, "Watermark", "", 255);
    S.WatermarkColour = Ini.ReadString(kPageSetupSection, "WatermarkColour", "", 64);
    S.Duplex = Ini.ReadInteger(kPageSetupSection, "Duplex", dxDefault);
    // A value outside the TPDFDuplex range is reset instead of being passed on to the viewer
    // preferences.
    if (S.Duplex < dxDefault || S.Duplex > dxShortEdge)
        S.Duplex = dxDefault;
    S.Copies = Ini.ReadInteger(kPageSetupSection, "Copies", 1);
    // An absent field keeps today's; one present but empty is blank.
    constexpr const char* kAbsent = "\x01";
    for (int F = 0; F < kPageFieldCount; ++F) {
        std::string Text = Ini.ReadString(kPageSetupSection, kPageFieldKeys[F], kAbsent, 500);
        if (Text != kAbsent)
            S.PageFields[F] = std::move(Text);
    }
}

} // namespace

// Only spaces are trimmed. With chars_format::fixed there is no exponent, and the whole remaining
// text must be consumed. The negated comparisons also reject NaN. The half-point test fails for
// "10.25", because 20.5 differs from floor(20.5) = 20. On failure Points is left untouched.
bool ParseFontSize(std::string_view Text, double& Points)
{
    while (!Text.empty() && Text.front() == ' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    double Value = 0;
    const char* End = Text.data() + Text.size();
    const auto [Ptr, Error] = std::from_chars(Text.data(), End, Value, std::chars_format::fixed);
    if (Text.empty() || Error != std::errc() || Ptr != End || !(Value >= kMinFontSize)
        || !(Value <= kMaxFontSize) || Value * 2 != std::floor(Value * 2))
        return false;
    Points = Value;
    return true;
}

std::string FormatFontSize(double Points)
{
    // Rounds to the nearest half point. For example, 10.5 gives 21 halves, so "10" plus ".5"; 12.2
    // gives 24 halves, so "12".
    const auto Halves = static_cast<long long>(std::llround(Points * 2));
    return std::to_string(Halves / 2) + (Halves % 2 ? ".5" : "");
}

int FontSizeIndex(double Points)
{
    // A linear search that compares the integer list size exactly with Points, so 9 gives 6 while
    // 10.5 or 100 give -1.
    for (int Index = 0; Index <= 27; ++Index)
        if (FontSizeOf(Index) == Points)
            return Index;
    return -1;
}

// The font code of a face index and the two style flags. Courier and
// Helvetica order their groups plain, bold, bold-oblique, oblique; the others
// plain, bold, italic, bold-italic.
TPDFFontType FontTypeOf(int FaceIndex, bool Bold, bool Italic)
{
    // An unknown face index falls back to Times. The result is Base plus a style offset, so each
    // face's four fonts must be consecutive in TPDFFontType. For example, Courier bold italic is
    // ftCourier + 2.
    int Base;
    bool ObliqueOrder = false;
    switch (FaceIndex) {
    case 0: Base = ftGothic; break;
    case 1: Base = ftMincho; break;
    case 2: Base = ftCourier; ObliqueOrder = true; break;
    case 3: Base = ftHelvetica; ObliqueOrder = true; break;
    default: Base = ftTimesRoman; break;
    }
    int Offset;
    if (Bold && Italic)
        Offset = ObliqueOrder ? 2 : 3;
    else if (Italic)
        Offset = ObliqueOrder ? 3 : 2;
    else if (Bold)
        Offset = 1;
    else
        Offset = 0;
    return static_cast<TPDFFontType>(Base + Offset);
}

bool ParseWatermarkColour(std::string_view Text, uint32_t& Colour)
{
    // Names are tried before hex, case-insensitively; "grey" and "gray" are the same colour.
    static constexpr std::pair<std::string_view, uint32_t> kNames[] = {
        {"grey", 0xD9D9D9}, {"gray", 0xD9D9D9}, {"red", 0xF4C7C3}, {"blue", 0xC6DAF7},
        {"green", 0xC8E6C9}};
    for (const auto& [Name, Value] : kNames)
        if (EqualsIgnoringCase(Text, Name)) {
            Colour = Value;
            return true;
        }
    // The '#' is optional, but exactly six hex digits must follow. On any failure Colour is left
    // unchanged.
    if (Text.starts_with('#'))
        Text.remove_prefix(1);
    if (Text.size() != 6)
        return false;
    uint32_t Value = 0;
    for (const char C : Text) {
        const int Digit = C >= '0' && C <= '9'   ? C - '0'
                          : C >= 'a' && C <= 'f' ? C - 'a' + 10
                          : C >= 'A' && C <= 'F' ? C - 'A' + 10
                                                 : -1;
        if (Digit < 0)
            return false;
        // Each digit shifts the value left by one nibble, so "0A0B0C" builds 0x0A0B0C.
        Value = Value << 4 | static_cast<uint32_t>(Digit);
    }
    Colour = Value;
    return true;
}


TConvertSettings ReadConvertSettings(const std::string& SettingsFile)
{
    // Only EFOpenError is caught here. ConvertFiles takes its own snapshot and fails on that error
    // instead of using these defaults.
    try {
        return ReadConvertSettings(ProfileFile::Snapshot(SettingsFile));
    } catch (const EFOpenError&) {
        return TConvertSettings{}; // shown as the defaults; a conversion refuses it
    }
}

TConvertSettings ReadConvertSettings(const ProfileFile& Ini)
{
    auto Flag = [&](std::string_view Section, std::string_view Key, int Default) {
        return Ini.ReadInteger(Section, Key, Default) != 0;
    };

    TConvertSettings S;
    S.FontBold = Flag("GroupBox2", "FntBold", 0);
    S.EmbedFonts = Flag("GroupBox2", "EmbedFonts", 1);
    S.FontItalic = Flag("GroupBox2", "FntItalic", 0);
    S.FontType = FontTypeOf(Ini.ReadInteger("GroupBox2", "FntNameConbo", 0), S.FontBold,
                            S.FontItalic);
    // With no key, index 6 gives 9 points.
    S.FontSize = FontSizeOf(Ini.ReadInteger("GroupBox2", "FntSizeConbo", 6));
    // A size off the list of old: wins over the list's index when present;
    // one that cannot be read is refused when converting.
    if (const std::string Points = Ini.ReadString("GroupBox2", "FontSizePoints", "", 64);
        !Points.empty() && !ParseFontSize(Points, S.FontSize))
        S.FontSize = std::nan("");
    S.CharsPerLine = Ini.ReadInteger("GroupBox2", "CharsPerLine", 0);
    S.LinesPerPage = Ini.ReadInteger("GroupBox2", "LinesPerPage", 0);
    // An installed font family is always embedded.
    S.FontFamily = NativeFromAnsi(Ini.ReadString("GroupBox2", "FontFamily", "", 256));
    // This comes after EmbedFonts is read, so a family overrides EmbedFonts=0.
    if (!S.FontFamily.empty())
        S.EmbedFonts = true;
    S.MakeOutline = Flag("GroupBox3", "CheckBox2", 1);
    S.Compress = Flag("GroupBox3", "CheckBox1", 1);
    S.DrawFrame = Flag("GroupBox3", "CheckBox6", 1);
    S.PrintDate = Flag("GroupBox3", "CheckBox5", 1);
    S.PrintLineNumbers = Flag("GroupBox3", "CheckBox8", 0);
    S.DrawRule = Flag("GroupBox3", "CheckBox7", 0);
    S.PrintPageNumber = Flag("GroupBox3", "CheckBox4", 1);
    S.PrintHeader = Flag("GroupBox3", "CheckBox3", 1);
    S.HeaderText = Ini.ReadString("GroupBox3", "Edit1", "", 500);
    // The file name becomes the header only when headers are on and no header text is given.
    S.HeaderFromFileName = S.PrintHeader && S.HeaderText.empty();

    // The last of the three radio keys that holds exactly 1 wins; none: 8.
    int Tab = 0;
    if (Ini.ReadInteger("GroupBox4", "TabRadio1", 0) == 1)
        Tab = 2;
    if (Ini.ReadInteger("GroupBox4", "TabRadio2", 0) == 1)
        Tab = 4;
    if (Ini.ReadInteger("GroupBox4", "TabRadio3", 0) == 1)
        Tab = 8;
    S.TabWidth = Tab == 0 ? 8 : Tab;

    S.Landscape = Flag("GroupBox1", "RadioButton2", 0);
    // Only the low byte is kept, so 257 becomes 1.
    S.PaperSize = static_cast<uint8_t>(Ini.ReadInteger("GroupBox1", "ComboBox1", 1) & 0xFF);
    // The default 1 means outlines are shown when the file is opened.
    S.PageMode = Flag("GroupBox5", "RadioButton4", 1) ? pmUseOutlines : pmDefault;
    S.OpenAction = OpenActionOf(Ini.ReadInteger("GroupBox5", "ComboBox4", 2));
    S.PageLayout = PageLayoutOf(Ini.ReadInteger("GroupBox5", "ComboBox5", 2));
    S.FitWindow = Flag("GroupBox6", "CheckBox9", 0);
    S.CenterWindow = Flag("GroupBox6", "CheckBox10", 0);
    S.FullScreen = Flag("GroupBox6", "CheckBox11", 0);
    S.HideMenubar = Flag("GroupBox7", "CheckBox12", 0);
    S.HideToolbar = Flag("GroupBox7", "CheckBox13", 0);
    S.HideWindowUI = Flag("GroupBox7", "CheckBox14", 0);
    S.Title = Ini.ReadString("GroupBox8", "Edit2", "", 255);
    S.Subject = Ini.ReadString("GroupBox8", "Edit3", "", 255);
    S.Author = Ini.ReadString("GroupBox8", "Edit4", "", 255);
    S.Keywords = Ini.ReadString("GroupBox8", "Edit5", "", 255);
    S.BindingRight = Flag("GroupBox8", "ComboBox6", 0);
    S.MakeContents = Flag("GroupBox3", "CheckBox22", 0);
    // The page-setup keys are read last. Fields without a key keep TConvertSettings' defaults.
    ReadPageSetup(Ini, S);
    S.Highlight = Ini.ReadString(kHighlightSection, "Language", "", 64);
    // As with NUpOrder, only 1 selects style 1.
    S.HighlightStyle = Ini.ReadInteger(kHighlightSection, "Style", 0) == 1 ? 1 : 0;
    return S;
}

void ReadBatchSettings(const std::string& SettingsFile, bool& AskSaveLocation,
                       bool& OpenAfterConversion, bool& ConfirmOverwrite, bool& ChooseOrder)
{
    // This opens the path directly through ProfileFile rather than taking a Snapshot.
    ReadBatchSettings(ProfileFile(SettingsFile), AskSaveLocation, OpenAfterConversion,
                      ConfirmOverwrite, ChooseOrder);
}

void ReadBatchSettings(const ProfileFile& Ini, bool& AskSaveLocation, bool& OpenAfterConversion,
                       bool& ConfirmOverwrite, bool& ChooseOrder)
{
    // When a key is absent, only AskSaveLocation defaults off; the other three default on.
    AskSaveLocation = Ini.ReadInteger("TabSheet4", "CheckBox15", 0) != 0;
    OpenAfterConversion = Ini.ReadInteger("TabSheet4", "CheckBox20", 1) != 0;
    ConfirmOverwrite = Ini.ReadInteger("TabSheet4", "CheckBox16", 1) != 0;
    ChooseOrder = Ini.ReadInteger("TabSheet4", "CheckBox17", 1) != 0;
}

bool ReadRecursiveSetting(const ProfileFile& Ini)
{
    // Recursion stays off unless CheckBox21 holds a non-zero number.
    return Ini.ReadInteger("TabSheet4", "CheckBox21", 0) != 0;
}
