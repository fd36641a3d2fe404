// How stored values become the conversion's options and the batch flags.
#include "convert/ConvertFiles.h"

#include "support/TestFolder.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Writes Ini under the one name qorva.ini in Folder and returns what ReadConvertSettings makes of
// that path, so the looped cases below all reuse the same file.
TConvertSettings ReadFrom(const TTestFolder& Folder, std::string_view Ini)
{
    return ReadConvertSettings(Folder.Write("qorva.ini", Ini));
}

// A path that was never written gives these values, and they are the baseline for the case table:
// a case that sets only FntBold still expects the gothic face, because the face and italic keep
// their defaults.
TEST(ConvertSettings, MissingFileGivesTheDefaults)
{
    TTestFolder Folder;
    const TConvertSettings S = ReadConvertSettings(Folder / "none.ini");
    // The case table expects ComboBox1=257 to come back as this same 1, because the stored paper
    // index is taken modulo 256.
    EXPECT_EQ(S.PaperSize, 1);
    EXPECT_FALSE(S.Landscape);
    EXPECT_EQ(S.FontType, ftGothic);
    EXPECT_EQ(S.FontSize, 9);
    EXPECT_TRUE(S.MakeOutline);
    EXPECT_TRUE(S.Compress);
    EXPECT_TRUE(S.DrawFrame);
    EXPECT_TRUE(S.PrintDate);
    EXPECT_TRUE(S.PrintPageNumber);
    EXPECT_TRUE(S.PrintHeader);
    EXPECT_TRUE(S.HeaderText.empty());
    EXPECT_TRUE(S.HeaderFromFileName);
    EXPECT_FALSE(S.PrintLineNumbers);
    EXPECT_FALSE(S.DrawRule);
    EXPECT_EQ(S.TabWidth, 8);
    EXPECT_EQ(S.PageMode, pmUseOutlines);
    EXPECT_EQ(S.OpenAction, oaFitShow);
    EXPECT_EQ(S.PageLayout, plOneColumn);
    EXPECT_FALSE(S.FitWindow || S.CenterWindow || S.FullScreen || S.HideMenubar ||
                 S.HideToolbar || S.HideWindowUI || S.BindingRight);
    EXPECT_TRUE(S.Title.empty() && S.Subject.empty() && S.Author.empty() && S.Keywords.empty());
    EXPECT_TRUE(S.EmbedFonts);
}

// One row of the table: Name labels a failure through SCOPED_TRACE, Ini is the whole file text,
// and Check asserts only the fields the row is about, so every other field may hold anything.
struct TSettingsCase {
    const char* Name;
    std::string Ini;
    std::function<void(const TConvertSettings&)> Check;
};

TEST(ConvertSettings, StoredValuesMapToOptions)
{
    // These lengths are above the cuts tested below: 600 bytes of header text against the 499-byte
    // limit, and 300 bytes of title against 254.
    const std::string Long600(600, 'h');
    const std::string Long300(300, 't');
    // FntNameConbo picks the face (1 mincho, 2 courier, 3 helvetica, 4 and out-of-range 9 times,
    // absent gothic), and FntBold and FntItalic add the styles, with any non-zero value on.
    // FntSizeConbo indexes a size list: 0 is 3, 23 is 26, 24 is 28, 27 is 72, and 28 or -1 fall
    // back to 9. A non-empty FontSizePoints overrides the index and must be a whole or half point
    // no higher than 144; otherwise the size is NaN.
    const std::vector<TSettingsCase> Cases = {
        {"courier bold italic", "[GroupBox2]\nFntNameConbo=2\nFntBold=1\nFntItalic=1\n",
         [](auto& S) { EXPECT_EQ(S.FontType, ftCourierBoldOblique); }},
        {"courier italic", "[GroupBox2]\nFntNameConbo=2\nFntItalic=1\n",
         [](auto& S) { EXPECT_EQ(S.FontType, ftCourierOblique); }},
        {"helvetica bold italic", "[GroupBox2]\nFntNameConbo=3\nFntBold=1\nFntItalic=1\n",
         [](auto& S) { EXPECT_EQ(S.FontType, ftHelveticaBoldOblique); }},
        {"mincho italic", "[GroupBox2]\nFntNameConbo=1\nFntItalic=1\n",
         [](auto& S) { EXPECT_EQ(S.FontType, ftMinchoItalic); }},
        {"gothic bold italic", "[GroupBox2]\nFntBold=2\nFntItalic=-1\n",
         [](auto& S) { EXPECT_EQ(S.FontType, ftGothicBoldItalic); }},
        {"face out of range is times", "[GroupBox2]\nFntNameConbo=9\nFntBold=1\n",
         [](auto& S) { EXPECT_EQ(S.FontType, ftTimesBold); }},
        {"times bold italic", "[GroupBox2]\nFntNameConbo=4\nFntBold=1\nFntItalic=1\n",
         [](auto& S) { EXPECT_EQ(S.FontType, ftTimesBoldItalic); }},
        {"size index 0", "[GroupBox2]\nFntSizeConbo=0\n", [](auto& S) { EXPECT_EQ(S.FontSize, 3); }},
        {"size index 23", "[GroupBox2]\nFntSizeConbo=23\n", [](auto& S) { EXPECT_EQ(S.FontSize, 26); }},
        {"size index 24", "[GroupBox2]\nFntSizeConbo=24\n", [](auto& S) { EXPECT_EQ(S.FontSize, 28); }},
        {"size index 27", "[GroupBox2]\nFntSizeConbo=27\n", [](auto& S) { EXPECT_EQ(S.FontSize, 72); }},
        {"size index 28", "[GroupBox2]\nFntSizeConbo=28\n", [](auto& S) { EXPECT_EQ(S.FontSize, 9); }},
        {"size index -1", "[GroupBox2]\nFntSizeConbo=-1\n", [](auto& S) { EXPECT_EQ(S.FontSize, 9); }},
        {"size in points wins", "[GroupBox2]\nFntSizeConbo=7\nFontSizePoints=10.5\n",
         [](auto& S) { EXPECT_EQ(S.FontSize, 10.5); }},
        {"empty size in points", "[GroupBox2]\nFntSizeConbo=7\nFontSizePoints=\n",
         [](auto& S) { EXPECT_EQ(S.FontSize, 10); }},
        {"size off the half points", "[GroupBox2]\nFontSizePoints=10.3\n",
         [](auto& S) { EXPECT_TRUE(std::isnan(S.FontSize)); }},
        {"size above 144", "[GroupBox2]\nFontSizePoints=144.5\n",
         [](auto& S) { EXPECT_TRUE(std::isnan(S.FontSize)); }},
        {"a font family is always embedded", "[GroupBox2]\nEmbedFonts=0\nFontFamily=DejaVu Sans Mono\n",
         [](auto& S) {
             // A FontFamily turns EmbedFonts on even though this row stores EmbedFonts=0.
             EXPECT_EQ(S.FontFamily, "DejaVu Sans Mono");
             EXPECT_TRUE(S.EmbedFonts);
         }},
        {"characters and lines", "[GroupBox2]\nCharsPerLine=80\nLinesPerPage=66\n",
         [](auto& S) {
             // Both counts pass through as stored, with no mapping through a list.
             EXPECT_EQ(S.CharsPerLine, 80);
             EXPECT_EQ(S.LinesPerPage, 66);
         }},
        {"tab 2", "[GroupBox4]\nTabRadio1=1\n", [](auto& S) { EXPECT_EQ(S.TabWidth, 2); }},
        {"tab 4", "[GroupBox4]\nTabRadio2=1\nTabRadio3=0\n", [](auto& S) { EXPECT_EQ(S.TabWidth, 4); }},
        {"last tab wins", "[GroupBox4]\nTabRadio1=1\nTabRadio3=1\n", [](auto& S) { EXPECT_EQ(S.TabWidth, 8); }},
        {"tab value 2 is not set", "[GroupBox4]\nTabRadio2=2\n", [](auto& S) { EXPECT_EQ(S.TabWidth, 8); }},
        {"all tabs off", "[GroupBox4]\nTabRadio1=0\nTabRadio2=0\nTabRadio3=0\n",
         [](auto& S) { EXPECT_EQ(S.TabWidth, 8); }},
        {"paper modulo 256", "[GroupBox1]\nComboBox1=257\n", [](auto& S) { EXPECT_EQ(S.PaperSize, 1); }},
        {"paper 12 passes through", "[GroupBox1]\nComboBox1=12\n", [](auto& S) { EXPECT_EQ(S.PaperSize, 12); }},
        {"page setup absent", "", [](auto& S) {
             // Without a [PageSetup] section, margins hold kLengthUnset, which is kept apart from
             // a stored margin of 0.
             EXPECT_TRUE(S.CustomPaper.empty());
             EXPECT_EQ(S.MarginTop, kLengthUnset);
             EXPECT_EQ(S.MarginOutside, kLengthUnset);
         }},
        {"page setup", "[PageSetup]\nCustomPaper=4x6in\nMarginTop=25.4\nMarginBottom=1in\nMarginInside=0\nMarginOutside=x\n",
         [](auto& S) {
             EXPECT_EQ(S.CustomPaper, "4x6in");
             // A bare 25.4 reads as millimetres: 25.4 mm is one inch, or 72 points. The explicit
             // 1in below gives the same 72.
             EXPECT_DOUBLE_EQ(S.MarginTop, 72);
             EXPECT_DOUBLE_EQ(S.MarginBottom, 72);
             EXPECT_DOUBLE_EQ(S.MarginInside, 0);
             // A margin that does not parse becomes NaN, not kLengthUnset, so a bad value stays
             // separate from an absent one.
             EXPECT_TRUE(std::isnan(S.MarginOutside));
         }},
        {"landscape", "[GroupBox1]\nRadioButton2=1\n", [](auto& S) { EXPECT_TRUE(S.Landscape); }},
        {"fonts embedded without the key", "[GroupBox2]\nFntBold=0\n",
         [](auto& S) { EXPECT_TRUE(S.EmbedFonts); }},
        {"a stored 0 keeps the fonts named", "[GroupBox2]\nEmbedFonts=0\n",
         [](auto& S) { EXPECT_FALSE(S.EmbedFonts); }},
        {"a stored 1 embeds", "[GroupBox2]\nEmbedFonts=1\n", [](auto& S) { EXPECT_TRUE(S.EmbedFonts); }},
        {"open action 0", "[GroupBox5]\nComboBox4=0\n", [](auto& S) { EXPECT_EQ(S.OpenAction, oaDefault); }},
        {"open action 1", "[GroupBox5]\nComboBox4=1\n", [](auto& S) { EXPECT_EQ(S.OpenAction, oaFullShow); }},
        {"open action 3", "[GroupBox5]\nComboBox4=3\n", [](auto& S) { EXPECT_EQ(S.OpenAction, oaRealShow); }},
        {"open action 5", "[GroupBox5]\nComboBox4=5\n", [](auto& S) { EXPECT_EQ(S.OpenAction, oaFitShow); }},
        {"layout 0", "[GroupBox5]\nComboBox5=0\n", [](auto& S) { EXPECT_EQ(S.PageLayout, plDefault); }},
        {"layout 1", "[GroupBox5]\nComboBox5=1\n", [](auto& S) { EXPECT_EQ(S.PageLayout, plSinglePage); }},
        {"layout 3", "[GroupBox5]\nComboBox5=3\n", [](auto& S) { EXPECT_EQ(S.PageLayout, plTwoColumnLeft); }},
        {"layout -1", "[GroupBox5]\nComboBox5=-1\n", [](auto& S) { EXPECT_EQ(S.PageLayout, plOneColumn); }},
        {"page only", "[GroupBox5]\nRadioButton4=0\n", [](auto& S) { EXPECT_EQ(S.PageMode, pmDefault); }},
        {"full screen beside page only", "[GroupBox5]\nRadioButton4=0\n[GroupBox6]\nCheckBox11=1\n",
         [](auto& S) {
             // Full screen is its own flag: RadioButton4=0 still leaves the page mode at
             // pmDefault.
             EXPECT_TRUE(S.FullScreen);
             EXPECT_EQ(S.PageMode, pmDefault);
         }},
        {"blank header text reads empty", "[GroupBox3]\nEdit1=   \n",
         [](auto& S) {
             // Text of spaces only reads as empty, so the header keeps coming from the file name.
             EXPECT_TRUE(S.HeaderText.empty());
             EXPECT_TRUE(S.HeaderFromFileName);
         }},
        {"fixed header text", "[GroupBox3]\nEdit1=Report\n",
         [](auto& S) {
             // Any non-empty fixed text switches HeaderFromFileName off.
             EXPECT_EQ(S.HeaderText, "Report");
             EXPECT_FALSE(S.HeaderFromFileName);
         }},
        {"header off", "[GroupBox3]\nCheckBox3=0\n", [](auto& S) { EXPECT_FALSE(S.HeaderFromFileName); }},
        {"header text cut to 499 bytes", "[GroupBox3]\nEdit1=" + Long600 + "\n",
         [](auto& S) { EXPECT_EQ(S.HeaderText.size(), 499u); }},
        {"title cut to 254 bytes", "[GroupBox8]\nEdit2=" + Long300 + "\nEdit3=s\nEdit4=a\nEdit5=k\n",
         [](auto& S) {
             // Only the title is cut; the one-byte subject, author and keywords come back whole.
             EXPECT_EQ(S.Title.size(), 254u);
             EXPECT_EQ(S.Subject, "s");
             EXPECT_EQ(S.Author, "a");
             EXPECT_EQ(S.Keywords, "k");
         }},
        {"any non-zero is on", "[GroupBox3]\nCheckBox2=5\nCheckBox7=-3\nCheckBox8=1\n",
         [](auto& S) {
             // CheckBox2=5 and CheckBox7=-3 both count as on, so a flag is on for any non-zero
             // integer, not only 1.
             EXPECT_TRUE(S.MakeOutline);
             EXPECT_TRUE(S.DrawRule);
             EXPECT_TRUE(S.PrintLineNumbers);
         }},
        {"not a number reads 0", "[GroupBox3]\nCheckBox1=abc\nCheckBox6=\n",
         [](auto& S) {
             // The non-numeric abc parses as 0 and turns Compress off, which differs from the
             // empty value below.
             EXPECT_FALSE(S.Compress);
             EXPECT_TRUE(S.DrawFrame); // empty value: the default
         }},
        {"window options",
         "[GroupBox6]\nCheckBox9=1\nCheckBox10=1\n[GroupBox7]\nCheckBox12=1\nCheckBox13=1\n"
         "CheckBox14=1\n[GroupBox8]\nComboBox6=1\n",
         [](auto& S) {
             // The GroupBox6 and GroupBox7 boxes and ComboBox6=1 in GroupBox8 each switch on one
             // of these window and binding flags, all of which are off by default.
             EXPECT_TRUE(S.FitWindow && S.CenterWindow && S.HideMenubar && S.HideToolbar &&
                         S.HideWindowUI && S.BindingRight);
         }},
    };
    TTestFolder Folder;
    // The rows share one folder. In the radio and combo rows, TabRadio1..3 give 2, 4 and 8, only
    // the value 1 counts, and the last set one wins. Paper 12 is passed through, and a layout of
    // -1 falls back to the default plOneColumn.
    for (const TSettingsCase& Case : Cases) {
        // Names the row in any failure message, because every row runs inside this one test.
        SCOPED_TRACE(Case.Name);
        Case.Check(ReadFrom(Folder, Case.Ini));
    }
}

TEST(ConvertSettings, BatchFlags)
{
    TTestFolder Folder;
    // ReadBatchSettings fills all four flags through these references. A missing file sets Ask off
    // and the other three on.
    bool Ask, Open, Confirm, Order;
    ReadBatchSettings(Folder / "none.ini", Ask, Open, Confirm, Order);
    EXPECT_FALSE(Ask);
    EXPECT_TRUE(Open);
    EXPECT_TRUE(Confirm);
    EXPECT_TRUE(Order);

    // CheckBox15=2 counts as on, being non-zero, and the stored zeros switch off the three flags
    // that default to on.
    ReadBatchSettings(Folder.Write("b.ini", "[TabSheet4]\nCheckBox15=2\nCheckBox20=0\n"
                                            "CheckBox16=0\nCheckBox17=0\n"),
                      Ask, Open, Confirm, Order);
    EXPECT_TRUE(Ask);
    EXPECT_FALSE(Open);
    EXPECT_FALSE(Confirm);
    EXPECT_FALSE(Order);
}

} // namespace
