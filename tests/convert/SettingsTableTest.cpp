// The settings by readable names: every value of every row gets back what was
// set, stored values read as the conversion takes them, and the settings
// file stays as it was.
#include "convert/SettingsTable.h"

#include "platform/ProfileFile.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The readable values a row takes: every choice, on and off, the ends of a
// range, a text.
std::vector<std::string> ValuesOf(const TSettingRow& Row)
{
    // Each kind yields values that a round trip can check. Flags and numbers need only their kind,
    // while text rows are chosen by name or by having a Check.
    switch (Row.Kind) {
    case TSettingKind::skFlag: return {"on", "off"};
    // The two ends of the range, as text; for example, a row with Min 1 and Max 4 gives "1" and
    // "4".
    case TSettingKind::skNumber: return {std::to_string(Row.Min), std::to_string(Row.Max)};
    case TSettingKind::skText:
        if (Row.Name == "custom-paper")
            return {"", "100x150mm", "8.5x11in"};
        if (Row.Name == "highlight")
            return {"", "off", "auto", "c", "python"};
        if (Row.Name == "watermark-colour")
            return {"", "#F4C7C3", "grey", "red"};
        if (Row.Check) // a length
            return {"", "15", "12.5mm", "0.5in", "36pt"};
        // The last value is exactly Row.Max bytes long; for title, the refusal test shows that one
        // byte more is refused.
        return {"", "Some text", std::string(size_t(Row.Max), 'x')};
    case TSettingKind::skChoice:
    // Choice and radio rows leave the switch and list every choice by its name below.
    case TSettingKind::skRadio: break;
    }
    std::vector<std::string> Values;
    for (const TSettingChoice& C : Row.Choices)
        Values.emplace_back(C.Name);
    // Values in the second key, and a choice again after them.
    if (Row.Name == "font-size")
        Values.insert(Values.end(), {"10.5", "144", "3.5", "10"});
    if (Row.Name == "font")
        Values.insert(Values.end(), {"DejaVu Sans Mono", "courier"});
    return Values;
}

// Names must be unique and found by FindSetting. Each value must survive conversion to stored keys
// and reading back, and no two rows may write the same key.
TEST(SettingsTable, EveryValueOfEveryRowComesBack)
{
    TTestFolder Folder;
    std::set<std::string> Names, Keys;
    for (const TSettingRow& Row : SettingsTable()) {
        SCOPED_TRACE(std::string(Row.Name));
        EXPECT_TRUE(Names.insert(std::string(Row.Name)).second) << "a name twice";
        EXPECT_EQ(FindSetting(Row.Name), &Row);
        for (const std::string& Value : ValuesOf(Row)) {
            SCOPED_TRACE(Value);
            TStoredValues Stored;
            std::string Error;
            // StoredValuesOf turns a readable value into section, key and value entries; every key
            // written is collected for the shared-key count below.
            ASSERT_TRUE(StoredValuesOf(Row, Value, Stored, Error)) << Error;
            for (const TStoredValue& V : Stored)
                Keys.insert(V.Section + "/" + V.Key);
            // The file does not exist, so the settings hold only the stored entries and the
            // read-back depends on them alone.
            const ProfileFile Ini = OpenSettings(Folder / "none.ini", Stored);
            EXPECT_EQ(SettingValue(Row, Ini), Value);
            EXPECT_TRUE(IsSettingStored(Row, Ini));
        }
        // With neither a file nor overrides, no row counts as stored.
        EXPECT_FALSE(IsSettingStored(Row, ProfileFile(Folder / "none.ini")));
    }
    // No two settings share a key.
    size_t KeyCount = 0;
    // A radio row writes one key per choice (TabRadio1 to TabRadio3 for tab-width), every other
    // row writes one, and OtherKey adds one more. If two rows shared a key, the set of collected
    // keys would be smaller than this sum.
    for (const TSettingRow& Row : SettingsTable())
        KeyCount += (Row.Kind == TSettingKind::skRadio ? Row.Choices.size() : 1)
                    + (Row.OtherKey.empty() ? 0 : 1);
    EXPECT_EQ(Keys.size(), KeyCount);
}

// Hand-written or out-of-range stored values must read back as the conversion interprets them,
// such as the low 8 bits of the paper index, defaults for unusable entries, and blank text as
// empty.
TEST(SettingsTable, StoredValuesReadAsTheConversionTakesThem)
{
    struct {
        const char* Ini;
        const char* Name;
        const char* Value;
    } const Cases[] = {
        {"", "paper", "a4"},
        {"[GroupBox1]\nComboBox1=257\n", "paper", "a4"}, // the low 8 bits
        {"[GroupBox1]\nComboBox1=12\n", "paper", "12"},  // no paper: the conversion fails
        {"[GroupBox1]\nRadioButton2=2\n", "orientation", "landscape"},
        {"[GroupBox2]\nFntNameConbo=9\n", "font", "times"},
        {"[GroupBox2]\nFntNameConbo=-1\n", "font", "times"},
        {"[GroupBox2]\nFntSizeConbo=27\n", "font-size", "72"},
        {"[GroupBox2]\nFntSizeConbo=28\n", "font-size", "9"},
        {"[GroupBox2]\nFntSizeConbo=7\nFontSizePoints=10.5\n", "font-size", "10.5"},
        {"[GroupBox2]\nFntSizeConbo=7\nFontSizePoints=\n", "font-size", "10"},
        {"[GroupBox2]\nFntNameConbo=2\nFontFamily=Noto Serif\n", "font", "Noto Serif"},
        {"[GroupBox2]\nFntBold=abc\n", "bold", "off"}, // not a number reads 0
        {"[GroupBox3]\nCheckBox2=5\n", "outline", "on"},
        {"[GroupBox3]\nEdit1=   \n", "header-text", ""},
        {"[GroupBox4]\nTabRadio1=1\nTabRadio3=1\n", "tab-width", "8"},
        {"[GroupBox4]\nTabRadio1=1\nTabRadio2=0\n", "tab-width", "2"},
        {"[GroupBox4]\nTabRadio2=2\n", "tab-width", "8"},
        {"[GroupBox4]\nTabRadio1=0\nTabRadio2=0\nTabRadio3=0\n", "tab-width", "8"},
        {"[GroupBox5]\nComboBox4=5\n", "zoom", "fit-width"},
        {"[GroupBox5]\nComboBox5=-1\n", "page-layout", "continuous"},
        {"[GroupBox8]\nComboBox6=2\n", "binding", "right"},
        {"[TabSheet4]\nCheckBox16=0\n", "confirm-overwrite", "off"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Ini);
        const TSettingRow* Row = FindSetting(Case.Name);
        ASSERT_NE(Row, nullptr);
        // FromText parses the settings from a string, without any file.
        EXPECT_EQ(SettingValue(*Row, ProfileFile::FromText(Case.Ini)), Case.Value);
    }
    // A title written by hand beyond the conversion's 254 bytes is cut.
    const std::string Long(300, 't');
    EXPECT_EQ(SettingValue(*FindSetting("title"), ProfileFile::FromText("[GroupBox8]\nEdit2=" + Long)),
              Long.substr(0, 254));
}

// Each refused value must return false, give an error containing the expected phrase, and leave
// Stored empty, so a refusal adds no entry.
TEST(SettingsTable, ValuesThatDoNotFitAreRefused)
{
    struct {
        const char* Name;
        std::string Value;
        const char* Message;
    } const Cases[] = {
        {"paper", "letterish", "takes a3, a4, a5, b4, b5, letter, legal, tabloid, a6, b6, custom or system, not \"letterish\""},
        {"bold", "maybe", "takes on or off"},
        {"tab-width", "3", "takes 2, 4 or 8"},
        {"font-size", "27.25", "takes 3 to 144 in steps of 0.5 (10, 10.5), not \"27.25\""},
        {"font-size", "2.5", "takes 3 to 144 in steps of 0.5"},
        {"font-size", "144.5", "takes 3 to 144 in steps of 0.5"},
        {"font", "No Such Family 28", "there is no font family \"No Such Family 28\""},
        {"title", std::string(255, 'x'), "takes at most 254 bytes, not 255"},
        {"margin-top", "wide", "takes a length in mm"},
        {"custom-paper", "100mm", "takes WIDTHxHEIGHT"},
        {"columns", "5", "takes 1 to 4"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TStoredValues Stored;
        std::string Error;
        EXPECT_FALSE(StoredValuesOf(*FindSetting(Case.Name), Case.Value, Stored, Error));
        EXPECT_NE(Error.find(Case.Message), std::string::npos) << Error;
        EXPECT_TRUE(Stored.empty());
    }
    // Readable names take any case; flags the usual words.
    TStoredValues Stored;
    std::string Error;
    // "FONT" still finds the font row, and "Mincho" matches the choice whatever its case.
    EXPECT_TRUE(StoredValuesOf(*FindSetting("FONT"), "Mincho", Stored, Error));
    EXPECT_TRUE(StoredValuesOf(*FindSetting("bold"), "Yes", Stored, Error));
    ASSERT_EQ(Stored.size(), 3u);
    EXPECT_EQ(Stored[0].Value, "1");
    EXPECT_EQ(Stored[1].Key, "FontFamily"); // a face clears a stored family
    EXPECT_EQ(Stored[1].Value, "");
    EXPECT_EQ(Stored[2].Value, "1");
    EXPECT_EQ(FindSetting("no-such-setting"), nullptr);
}

// Overrides must change what is read without writing to the file. The comment line and CRLF ends
// stay byte for byte, and no other file appears in the folder.
TEST(SettingsTable, OverridesStayInMemory)
{
    TTestFolder Folder;
    const std::string Original = "; mine\r\n[GroupBox2]\r\nFntNameConbo=1\r\nFntBold=1\r\n";
    const std::string Path = Folder.Write("qorva.ini", Original);
    // FntBold is replaced and ComboBox1 is added, while the file's own FntNameConbo still shows
    // through.
    const ProfileFile Ini = OpenSettings(Path, {{"GroupBox2", "FntBold", "0"},
                                                {"GroupBox1", "ComboBox1", "0"}});
    EXPECT_EQ(SettingValue(*FindSetting("font"), Ini), "mincho"); // the file's
    EXPECT_EQ(SettingValue(*FindSetting("bold"), Ini), "off");
    EXPECT_EQ(SettingValue(*FindSetting("paper"), Ini), "a3");
    EXPECT_EQ(Ini.Path(), Path); // messages name the file
    EXPECT_EQ(ReadFileBytes(Path), Original);
    EXPECT_EQ(EntryNames(Folder.Path()), std::vector<std::string>{"qorva.ini"});
}

} // namespace
