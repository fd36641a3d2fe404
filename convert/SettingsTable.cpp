/*
 * Maps each setting's user-facing name to where it lives in the settings file: its section and
 * key, or one key per radio button, or a second key for values outside a choice list. Each row
 * also carries its kind, default, choices, limits and help. StoredValuesOf checks a value the user
 * gives against its row and turns it into the section, key and value pairs to write. SettingValue
 * reads the same keys back from a ProfileFile and gives the readable value. FindSetting finds a
 * row by name ignoring case, FindStoredSetting by its exact section and key, and OpenSettings
 * writes pairs from StoredValuesOf over the file's contents.
 */
#include "convert/SettingsTable.h"

#include "highlight/Highlight.h"
#include "convert/ConvertSettings.h"
#include "convert/FamilyFont.h"
#include "convert/PageSetup.h"

#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/ProfileFile.h"

#include <charconv>
#include <cmath>

namespace {

using enum TSettingKind;

// The paper list's indices; "system" is the system's default (libpaper),
// "custom" the size of the setting custom-paper.
constexpr TSettingChoice kPapers[] = {
    {"a3", 0},      {"a4", 1}, {"a5", 2}, {"b4", 3},      {"b5", 4},      {"letter", 5},
    {"legal", 6},   {"tabloid", 7},       {"a6", 8},      {"b6", 9},      {"custom", 10},
    {"system", 11}};
// Each choice pairs the name a user gives with the number stored under the row's key; orientation
// stores 0 or 1.
constexpr TSettingChoice kOrientations[] = {{"portrait", 0}, {"landscape", 1}};
// Font indices 0 to 4; FontRow's fallback 4 reads an unknown stored index back as "times".
constexpr TSettingChoice kFonts[] = {
    {"gothic", 0}, {"mincho", 1}, {"courier", 2}, {"helvetica", 3}, {"times", 4}};
// The size list of the settings window: 3 to 26 points, then 28, 36, 48, 72.
constexpr TSettingChoice kFontSizes[] = {
    {"3", 0},   {"4", 1},   {"5", 2},   {"6", 3},   {"7", 4},   {"8", 5},   {"9", 6},
    {"10", 7},  {"11", 8},  {"12", 9},  {"13", 10}, {"14", 11}, {"15", 12}, {"16", 13},
    {"17", 14}, {"18", 15}, {"19", 16}, {"20", 17}, {"21", 18}, {"22", 19}, {"23", 20},
    {"24", 21}, {"25", 22}, {"26", 23}, {"28", 24}, {"36", 25}, {"48", 26}, {"72", 27}};
// Radio choices store no number: each names its own key, and StoredValuesOf writes 1 under the
// chosen one and 0 under the others.
constexpr TSettingChoice kTabWidths[] = {
    {"2", 0, "TabRadio1"}, {"4", 0, "TabRadio2"}, {"8", 0, "TabRadio3"}};
constexpr TSettingChoice kZooms[] = {
    {"default", 0}, {"fit-page", 1}, {"fit-width", 2}, {"actual-size", 3}};
constexpr TSettingChoice kPageLayouts[] = {
    {"default", 0}, {"single-page", 1}, {"continuous", 2}, {"facing", 3}};
constexpr TSettingChoice kBindings[] = {{"left", 0}, {"right", 1}};
constexpr TSettingChoice kWrapModes[] = {{"character", 0}, {"word", 1}, {"cut", 2}};
// These choices store the values of the highlight and duplex enums rather than list positions.
constexpr TSettingChoice kHighlightStyles[] = {{"mono", hsMono}, {"colour", hsColour}};
// Printing: logical pages per sheet and their order, the printer's duplex.
constexpr TSettingChoice kNUps[] = {{"1", 1}, {"2", 2}, {"4", 4}, {"8", 8}};
constexpr TSettingChoice kNUpOrders[] = {{"rows", 0}, {"columns", 1}};
constexpr TSettingChoice kDuplexModes[] = {
    {"default", dxDefault}, {"simplex", dxSimplex}, {"long", dxLongEdge}, {"short", dxShortEdge}};

// An empty value stands for the default of a page setup length or size.
bool IsLength(std::string_view Value)
{
    // ParseLength answers NaN for text that is no length, so only such text fails; "15" and
    // "0.5in" pass, as kLengthValues describes.
    return Value.empty() || !std::isnan(ParseLength(Value, "mm"));
}

bool IsPaperSize(std::string_view Value)
{
    double Width, Height;
    // Only whether the size parses matters; the width and height read are dropped.
    return Value.empty() || ParsePaperSize(Value, Width, Height);
}

constexpr const char* kLengthValues =
    TrNoop("a length in mm, or with mm, cm, in or pt after it (15, 0.5in; empty for the default)");

TSettingRow PageSetupLength(std::string_view Name, std::string_view Key, std::string_view Help)
{
    // Text kind, no default, no choices, at most 63 bytes, no fallback. Check adds a test beyond
    // the byte limit, and Values replaces the "a text of at most 63 bytes" description.
    TSettingRow Row{Name, kPageSetupSection, Key, skText, "", {}, 0, 63, -1, false, Help};
    Row.Check = IsLength;
    Row.Values = kLengthValues;
    return Row;
}

// Empty or "off" for none.
bool IsHighlightValue(std::string_view Value)
{
    return Value.empty() || IsHighlightChoice(Value);
}

TSettingRow HighlightRow()
{
    TSettingRow Row{"highlight", kHighlightSection, "Language", skText, "", {}, 0, 63, -1, false,
                    TrNoop("syntax highlighting of source files: off, auto (the language of each file "
                           "by its name or first lines) or one language for every file")};
    Row.Check = IsHighlightValue;
    Row.Values = TrNoop("off, auto or a language of source-highlight (c, cpp, python, sh ...)");
    return Row;
}

// Empty for the default light grey.
bool IsColourValue(std::string_view Value)
{
    uint32_t Colour;
    return Value.empty() || ParseWatermarkColour(Value, Colour);
}

TSettingRow WatermarkColourRow()
{
    TSettingRow Row{"watermark-colour", kPageSetupSection, "WatermarkColour", skText, "", {}, 0, 63,
                    -1, false, TrNoop("the watermark's colour")};
    Row.Check = IsColourValue;
    Row.Values = TrNoop("#RRGGBB, grey, red, blue or green (empty: light grey)");
    return Row;
}

TSettingRow CustomPaperRow()
{
    TSettingRow Row{"custom-paper", kPageSetupSection, "CustomPaper", skText, "", {}, 0, 63, -1,
                    false, TrNoop("the size of the paper custom")};
    Row.Check = IsPaperSize;
    Row.Values = TrNoop("WIDTHxHEIGHT with mm, cm, in or pt (100x150mm, 8.5x11in)");
    return Row;
}

constexpr TSettingRow Flag(std::string_view Name, std::string_view Section, std::string_view Key,
                           std::string_view Default, std::string_view Help)
{
    // A flag stores "1" or "0"; Min, Max and Fallback play no part in its kind.
    return {Name, Section, Key, skFlag, Default, {}, 0, 0, -1, false, Help};
}

constexpr TSettingRow Text(std::string_view Name, std::string_view Section, std::string_view Key,
                           int MaxBytes, std::string_view Help)
{
    // MaxBytes becomes Max, the byte limit that StoredValuesOf checks after conversion to ANSI and
    // that SettingValuesText names.
    return {Name, Section, Key, skText, "", {}, 0, MaxBytes, -1, false, Help};
}

constexpr TSettingRow Choice(std::string_view Name, std::string_view Section,
                             std::string_view Key, std::string_view Default,
                             std::span<const TSettingChoice> Choices, int Fallback,
                             std::string_view Help)
{
    // Fallback indexes Choices: ChoiceValue shows that choice when the stored number matches none,
    // and -1 shows the number itself.
    return {Name, Section, Key, skChoice, Default, Choices, 0, 0, Fallback, false, Help};
}

// A size from 3 to 144 points in steps of 0.5, stored as "10" or "10.5".
bool OtherFontSize(std::string_view Value, std::string& Stored, std::string& Error)
{
    double Points = 0;
    // A size ParseFontSize rejects returns false without a message of its own, so StoredValuesOf
    // gives its generic one.
    if (!ParseFontSize(Value, Points))
        return false;
    // FormatFontSize gives the stored form, so "10.0" becomes "10", which StoredValuesOf then
    // finds in the list.
    Stored = FormatFontSize(Points);
    Error.clear();
    return true;
}

// The sizes of the list as their index, any other in "FontSizePoints".
TSettingRow FontSizeRow()
{
    // Default "6" and fallback 6 are the index of "9" points in kFontSizes, not a size.
    TSettingRow Row = Choice("font-size", "GroupBox2", "FntSizeConbo", "6", kFontSizes, 6,
                             TrNoop("font size in points"));
    // A size outside the list, such as 10.5, is stored as text under this second key.
    Row.OtherKey = "FontSizePoints";
    Row.Other = OtherFontSize;
    Row.OtherValues = TrNoop("3 to 144 in steps of 0.5 (10, 10.5)");
    return Row;
}

// A font family fontconfig knows, stored by the name given.
bool OtherFontFamily(std::string_view Value, std::string& Stored, std::string& Error)
{
    // An empty family fails without a message, so the generic one is shown.
    if (Value.empty())
        return false;
    // FontFamilyProblem's text, when not empty, is the reason the family is refused, and it is
    // shown after the list of values.
    Error = FontFamilyProblem(std::string(Value));
    if (!Error.empty())
        return false;
    Stored = Value;
    return true;
}

// The five faces as their index, an installed family in "FontFamily".
TSettingRow FontRow()
{
    TSettingRow Row = Choice("font", "GroupBox2", "FntNameConbo", "0", kFonts, 4, TrNoop("font face"));
    Row.OtherKey = "FontFamily";
    Row.Other = OtherFontFamily;
    // SettingValuesText fills the %1 with the list of the five faces.
    Row.OtherValues =
        TrNoop("%1, or a font family that fontconfig knows (always embedded, even with embed-fonts off)");
    return Row;
}

// Add a row here for every new stored setting; the defaults are the ones the
// conversion takes when the key is missing.
const TSettingRow kSettings[] = {
    {"paper", "GroupBox1", "ComboBox1", skChoice, "1", kPapers, 0, 0, -1, true, TrNoop("paper size")},
    CustomPaperRow(),
    Choice("orientation", "GroupBox1", "RadioButton2", "0", kOrientations, 1, TrNoop("page orientation")),
    PageSetupLength("margin-top", "MarginTop", TrNoop("the margin above the text")),
    PageSetupLength("margin-bottom", "MarginBottom", TrNoop("the margin below the text")),
    PageSetupLength("margin-inside", "MarginInside", TrNoop("the margin on the binding's side")),
    PageSetupLength("margin-outside", "MarginOutside", TrNoop("the margin away from the binding")),
    {"columns", kPageSetupSection, "Columns", skNumber, "1", {}, 1, 4, -1, false,
     TrNoop("text columns per page")},
    PageSetupLength("column-gap", "ColumnGap", TrNoop("the gap between two columns")),
    FontRow(),
    FontSizeRow(),
    {"chars-per-line", "GroupBox2", "CharsPerLine", skNumber, "0", {}, 0, 2000, -1, false,
     TrNoop("the largest font size (in steps of 0.5) with N characters on a line of a column, wrapped "
            "after them (0: the font size as set)")},
    {"lines-per-page", "GroupBox2", "LinesPerPage", skNumber, "0", {}, 0, 1000, -1, false,
     TrNoop("the largest font size (in steps of 0.5) with N lines in a column, "
            "a new column or page after them (0: the font size as set)")},
    Flag("bold", "GroupBox2", "FntBold", "0", TrNoop("bold text")),
    Flag("italic", "GroupBox2", "FntItalic", "0", TrNoop("italic (oblique) text")),
    Flag("embed-fonts", "GroupBox2", "EmbedFonts", "1",
         TrNoop("embed every font as a subset: the PDF needs no font on the reader's machine")),
    Flag("header", "GroupBox3", "CheckBox3", "1", TrNoop("header line at the top of each page")),
    Text("header-text", "GroupBox3", "Edit1", 499,
         TrNoop("the header's text (empty: the path of each file)")),
    Flag("date", "GroupBox3", "CheckBox5", "1", TrNoop("date and time on the header line")),
    Flag("page-numbers", "GroupBox3", "CheckBox4", "1", TrNoop("page number at the foot of each page")),
    Flag("line-numbers", "GroupBox3", "CheckBox8", "0", TrNoop("number every line of the text")),
    Flag("frame", "GroupBox3", "CheckBox6", "1", TrNoop("frame round the text")),
    Flag("rule", "GroupBox3", "CheckBox7", "0", TrNoop("rule under the header line")),
    {"tab-width", "GroupBox4", "", skRadio, "8", kTabWidths, 0, 0, -1, false,
     TrNoop("spaces per tab stop")},
    Flag("outline", "GroupBox3", "CheckBox2", "1", TrNoop("bookmarks: one per file, one per page")),
    Flag("compress", "GroupBox3", "CheckBox1", "1", TrNoop("compress the pages' contents")),
    Flag("contents", "GroupBox3", "CheckBox22", "0",
         TrNoop("a contents page first: every file with its first page number, each line a link")),
    Flag("outline-panel", "GroupBox5", "RadioButton4", "1",
         TrNoop("the viewer shows the bookmarks beside the page")),
    Choice("zoom", "GroupBox5", "ComboBox4", "2", kZooms, 2, TrNoop("the viewer's first magnification")),
    Choice("page-layout", "GroupBox5", "ComboBox5", "2", kPageLayouts, 2,
           TrNoop("how the viewer lays out the pages")),
    Flag("fit-window", "GroupBox6", "CheckBox9", "0", TrNoop("the viewer's window fits the page")),
    Flag("center-window", "GroupBox6", "CheckBox10", "0",
         TrNoop("the viewer's window is centred on the screen")),
    Flag("full-screen", "GroupBox6", "CheckBox11", "0", TrNoop("the viewer opens in full-screen mode")),
    Flag("hide-menubar", "GroupBox7", "CheckBox12", "0", TrNoop("the viewer hides its menu bar")),
    Flag("hide-toolbar", "GroupBox7", "CheckBox13", "0", TrNoop("the viewer hides its tool bars")),
    Flag("hide-window-ui", "GroupBox7", "CheckBox14", "0",
         TrNoop("the viewer hides its window controls")),
    Text("title", "GroupBox8", "Edit2", 254, TrNoop("the document's title")),
    Text("subject", "GroupBox8", "Edit3", 254, TrNoop("the document's subject")),
    Text("author", "GroupBox8", "Edit4", 254, TrNoop("the document's author")),
    Text("keywords", "GroupBox8", "Edit5", 254, TrNoop("the document's keywords")),
    Choice("binding", "GroupBox8", "ComboBox6", "0", kBindings, 1,
           TrNoop("the side the pages are bound on")),
    Text("header-left", "PageSetup", "HeaderLeft", 499, TrNoop("header field template, left")),
    Text("header-center", "PageSetup", "HeaderCenter", 499, TrNoop("header field template, centre")),
    Text("header-right", "PageSetup", "HeaderRight", 499, TrNoop("header field template, right")),
    Text("footer-left", "PageSetup", "FooterLeft", 499, TrNoop("footer field template, left")),
    Text("footer-center", "PageSetup", "FooterCenter", 499, TrNoop("footer field template, centre")),
    Text("footer-right", "PageSetup", "FooterRight", 499, TrNoop("footer field template, right")),
    Choice("wrap", "PageSetup", "Wrap", "0", kWrapModes, -1, TrNoop("how a line wider than its column is wrapped")),
    Flag("wrap-mark", "PageSetup", "WrapMark", "0", TrNoop("an arrow at the end of each wrapped part")),
    HighlightRow(),
    Choice("highlight-style", kHighlightSection, "Style", "0", kHighlightStyles, 0,
           TrNoop("highlighting in black and white (bold keywords, italic comments) or in colour")),
    Flag("open-pdf", "TabSheet4", "CheckBox20", "1", TrNoop("open the finished PDF in a viewer")),
    Flag("ask-output-name", "TabSheet4", "CheckBox15", "0", TrNoop("ask where to save the PDF")),
    Flag("confirm-overwrite", "TabSheet4", "CheckBox16", "1",
         TrNoop("ask before an existing PDF is replaced")),
    Flag("choose-order", "TabSheet4", "CheckBox17", "1", TrNoop("let the user order the files first")),
    Flag("recursive", "TabSheet4", "CheckBox21", "0",
         TrNoop("dropped folders are taken with their subfolders")),
    // Printing.
    Choice("nup", kPageSetupSection, "NUp", "1", kNUps, 0, TrNoop("pages printed on one sheet")),
    Choice("nup-order", kPageSetupSection, "NUpOrder", "0", kNUpOrders, 0,
           TrNoop("the order of the pages on a sheet: across the rows or down the columns")),
    Flag("nup-border", kPageSetupSection, "NUpBorder", "0",
         TrNoop("a thin border round each page on a sheet")),
    Flag("booklet", kPageSetupSection, "Booklet", "0",
         TrNoop("a booklet: two pages a side, in the order that reads on when folded")),
    Text("watermark", kPageSetupSection, "Watermark", 254,
         TrNoop("a text drawn large and diagonal behind the text of every page")),
    WatermarkColourRow(),
    Choice("duplex", kPageSetupSection, "Duplex", "0", kDuplexModes, 0,
           TrNoop("the printer's sides: one, both turned on the long edge, or on the short edge")),
    {"copies", kPageSetupSection, "Copies", skNumber, "1", {}, 1, 999, -1, false,
     TrNoop("copies the printer makes")},
};

int NumberOf(std::string_view Text)
{
    int Value = 0;
    // Any error is ignored: text with no leading number gives 0, and "12ab" gives 12. It is used
    // only on the table's own defaults.
    std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    return Value;
}

bool ParseNumber(std::string_view Text, int& Value)
{
    const char* End = Text.data() + Text.size();
    const auto [Ptr, Error] = std::from_chars(Text.data(), End, Value);
    // The whole text must be the number: "", "12ab", "+5" and values beyond int all fail.
    return !Text.empty() && Error == std::errc() && Ptr == End;
}

// The readable form of a flag's value, or false when Text is none.
bool ParseFlag(std::string_view Text, bool& On)
{
    // Names compare ignoring case, so "ON" and "Yes" are accepted.
    for (const std::string_view Yes : {"on", "yes", "true", "1"})
        if (EqualsIgnoringCase(Text, Yes))
            return On = true;
    for (const std::string_view No : {"off", "no", "false", "0"})
        if (EqualsIgnoringCase(Text, No)) {
            On = false;
            return true;
        }
    return false;
}

const TSettingChoice* FindChoice(const TSettingRow& Row, std::string_view Name)
{
    // The first choice whose name matches, ignoring case; the pointer is into the static table.
    for (const TSettingChoice& C : Row.Choices)
        if (EqualsIgnoringCase(C.Name, Name))
            return &C;
    return nullptr;
}

// "a, b or c"
std::string ChoiceList(const TSettingRow& Row)
{
    std::string List;
    // All choices but the last are joined with ", " and the last with " or ": three names give "a,
    // b or c", and a single name gives just that name.
    for (size_t I = 0; I + 1 < Row.Choices.size(); ++I)
        List = I == 0 ? std::string(Row.Choices[I].Name) : Tr("%1, %2", List, Row.Choices[I].Name);
    const std::string_view Last = Row.Choices.back().Name;
    return List.empty() ? std::string(Last) : Tr("%1 or %2", List, Last);
}

std::string ChoiceValue(const TSettingRow& Row, int Stored)
{
    // The paper row compares only the low byte of the stored number: 261 reads as 5, "letter".
    if (Row.LowByte)
        Stored &= 0xFF;
    for (const TSettingChoice& C : Row.Choices)
        if (C.Value == Stored)
            return std::string(C.Name);
    // With no match, the fallback choice's name is shown, else the number itself; 99 under
    // orientation reads "landscape".
    if (Row.Fallback >= 0)
        return std::string(Row.Choices[static_cast<size_t>(Row.Fallback)].Name);
    return std::to_string(Stored);
}

} // namespace

const TSettingRow* FindStoredSetting(std::string_view Section, std::string_view Key)
{
    // Section must match exactly, unlike FindSetting's name; the first row whose key, other key or
    // radio key matches wins.
    for (const TSettingRow& Row : kSettings) {
        if (Row.Section != Section)
            continue;
        if (Row.Key == Key || (!Row.OtherKey.empty() && Row.OtherKey == Key))
            return &Row;
        // Only radio rows are searched by the keys of their choices.
        for (const TSettingChoice& Choice : Row.Choices)
            if (Row.Kind == TSettingKind::skRadio && Choice.Key == Key)
                return &Row;
    }
    return nullptr;
}

std::span<const TSettingRow> SettingsTable()
{
    // The span covers the static table and stays valid for the program's life.
    return kSettings;
}

const TSettingRow* FindSetting(std::string_view Name)
{
    for (const TSettingRow& Row : kSettings)
        if (EqualsIgnoringCase(Row.Name, Name))
            return &Row;
    return nullptr;
}

std::string SettingValuesText(const TSettingRow& Row)
{
    switch (Row.Kind) {
    case skFlag: return Tr("on or off");
    // For columns this reads "1 to 4".
    case skNumber: return Tr("%1 to %2", Row.Min, Row.Max);
    case skChoice:
        if (!Row.OtherValues.empty())
            return Tr(std::string(Row.OtherValues).c_str(), ChoiceList(Row));
        return ChoiceList(Row);
    case skRadio: return ChoiceList(Row);
    case skText:
        if (!Row.Values.empty())
            return Tr(std::string(Row.Values).c_str());
        // Text rows without Values describe only their byte limit, e.g. "a text of at most 254
        // bytes" for title.
        return Tr("a text of at most %1 bytes", Row.Max);
    }
    return {};
}

// Appends to Out without clearing it. On false, Out is unchanged and Error holds a message naming
// the accepted values.
bool StoredValuesOf(const TSettingRow& Row, std::string_view Value, TStoredValues& Out,
                    std::string& Error)
{
    const std::string Section(Row.Section), Key(Row.Key);
    bool On = false;
    int Number = 0;
    const TSettingChoice* Chosen = nullptr;
    switch (Row.Kind) {
    case skFlag:
        if (ParseFlag(Value, On)) {
            // On and off are stored as "1" and "0" whatever word was given.
            Out.push_back({Section, Key, On ? "1" : "0"});
            return true;
        }
        break;
    case skNumber:
        // Both the form and the range are checked; copies "0" fails because its Min is 1.
        if (ParseNumber(Value, Number) && Number >= Row.Min && Number <= Row.Max) {
            Out.push_back({Section, Key, std::to_string(Number)});
            return true;
        }
        break;
    case skChoice: {
        std::string Other;
        // Other is tried only when no listed name matches and the row has one; a row without Other
        // and no match falls to the generic message.
        if (!(Chosen = FindChoice(Row, Value)) && Row.Other) {
            if (!Row.Other(Value, Other, Error)) {
                // Other's own message, if any, follows the list of accepted values.
                Error = Error.empty() ? Tr("takes %1, not \"%2\"", SettingValuesText(Row), Value)
                                      : Tr("takes %1; %2", SettingValuesText(Row), Error);
                return false;
            }
            // For font-size "10.0", Other stores "10", which is listed, so FntSizeConbo gets 7 and
            // FontSizePoints is emptied.
            Chosen = FindChoice(Row, Other); // "10.0": a size of the list
        }
        if (Chosen)
            Out.push_back({Section, Key, std::to_string(Chosen->Value)});
        // The second key is written even when a listed name was chosen, empty then, so that a
        // value left there earlier no longer wins over the index when read back.
        if (!Row.OtherKey.empty())
            Out.push_back({Section, std::string(Row.OtherKey), Chosen ? "" : AnsiFromNative(Other)});
        // Reaching here with Row.Other means Other accepted the value; "10.5" gives only
        // FontSizePoints "10.5".
        if (Chosen || Row.Other)
            return true;
        break;
    }
    case skRadio:
        if ((Chosen = FindChoice(Row, Value))) {
            for (const TSettingChoice& C : Row.Choices)
                Out.push_back({Section, std::string(C.Key), &C == Chosen ? "1" : "0"});
            return true;
        }
        break;
    case skText: {
        if (Row.Check && !Row.Check(Value))
            break;
        std::string Ansi = AnsiFromNative(Value);
        // The limit is on the bytes after conversion to ANSI, so the count can differ from that of
        // the value as given.
        if (Ansi.size() <= static_cast<size_t>(Row.Max)) {
            Out.push_back({Section, Key, std::move(Ansi)});
            return true;
        }
        Error = Tr("takes at most %1 bytes, not %2", Row.Max, Ansi.size());
        return false;
    }
    }
    Error = Tr("takes %1, not \"%2\"", SettingValuesText(Row), Value);
    return false;
}

std::string SettingValue(const TSettingRow& Row, const ProfileFile& Ini)
{
    switch (Row.Kind) {
    case skFlag:
        // Any non-zero stored number reads as on; a missing key takes the row's default.
        return Ini.ReadInteger(Row.Section, Row.Key, NumberOf(Row.Default)) != 0 ? "on" : "off";
    case skNumber:
        return std::to_string(Ini.ReadInteger(Row.Section, Row.Key, NumberOf(Row.Default)));
    case skChoice:
        if (!Row.OtherKey.empty())
            if (std::string Other = Ini.ReadString(Row.Section, Row.OtherKey, "", 256); !Other.empty())
                return NativeFromAnsi(Other);
        return ChoiceValue(Row, Ini.ReadInteger(Row.Section, Row.Key, NumberOf(Row.Default)));
    case skRadio: {
        // The last key that holds exactly 1 wins.
        std::string_view Value = Row.Default;
        for (const TSettingChoice& C : Row.Choices)
            if (Ini.ReadInteger(Row.Section, C.Key, 0) == 1)
                Value = C.Name;
        return std::string(Value);
    }
    case skText:
        return NativeFromAnsi(
            Ini.ReadString(Row.Section, Row.Key, Row.Default, static_cast<size_t>(Row.Max) + 1));
    }
    return {};
}

bool IsSettingStored(const TSettingRow& Row, const ProfileFile& Ini)
{
    // For a choice row, a value stored only under the second key also counts as stored.
    if (Row.Kind != skRadio)
        return Ini.HasKey(Row.Section, Row.Key)
               || (!Row.OtherKey.empty() && Ini.HasKey(Row.Section, Row.OtherKey));
    // A radio row counts as stored when any of its keys exists, whatever it holds.
    for (const TSettingChoice& C : Row.Choices)
        if (Ini.HasKey(Row.Section, C.Key))
            return true;
    return false;
}

ProfileFile OpenSettings(const std::string& SettingsFile, const TStoredValues& Overrides)
{
    if (Overrides.empty())
        return ProfileFile::Snapshot(SettingsFile); // read once, whatever is saved meanwhile
    // A file that is missing or cannot be read gives the defaults, as it
    // does when read in place.
    ProfileFile Settings = ProfileFile::FromText(ReadRegularFile(SettingsFile).value_or(""), SettingsFile);
    // Overrides are written in their order over the values read from the file.
    for (const TStoredValue& V : Overrides)
        Settings.WriteString(V.Section, V.Key, V.Value);
    return Settings;
}
