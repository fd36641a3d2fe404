// The stored settings by readable names: where each one lives in the settings
// file, the kind of value it holds and its default. The command line's
// options, --set and --show-settings go through this table; the conversion
// itself reads the file with ReadConvertSettings, whose values the table
// describes (a value read here is the value the conversion takes).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

class ProfileFile;

enum class TSettingKind {
    skFlag,   // "1" on, "0" off; the conversion takes every value but 0 as on
    skNumber, // a whole number from Min to Max
    skChoice, // a stored number, each choice with a readable name
    skRadio,  // one key per choice: the chosen one holds "1", the others "0"
    skText,   // free text of at most Max bytes (as stored, code page 932)
};

struct TSettingChoice {
    constexpr TSettingChoice(std::string_view Name, int Value, std::string_view Key = {})
        : Name(Name), Value(Value), Key(Key)
    {
    }
    std::string_view Name; // readable, lower case
    int Value;             // skChoice: the stored number
    std::string_view Key;  // skRadio: the choice's own key
};

// One stored setting.
struct TSettingRow {
    std::string_view Name; // readable, lower case: "font-size"
    std::string_view Section;
    std::string_view Key;     // empty for skRadio (the keys are the choices')
    TSettingKind Kind;
    std::string_view Default; // as stored ("1", "6", ""); skRadio: the choice when none holds 1
    std::span<const TSettingChoice> Choices = {};
    int Min = 0, Max = 0;     // skNumber: the range; skText: Max is the most bytes
    int Fallback = -1;        // skChoice: the choice a value that no choice has stands for (-1: none)
    bool LowByte = false;     // skChoice: only the low 8 bits of the stored number count
    std::string_view Help;    // what it does, one short line
    // skText: the values it takes, when not any text (nullptr: any), and
    // how they are told in messages and help.
    bool (*Check)(std::string_view Value) = nullptr;
    std::string_view Values = {};
    // skChoice: a second key for values no choice names, which wins over
    // Key when it holds a value (a choice clears it). Other takes such a
    // value and gives the form stored, or gives Error (false). OtherValues
    // tells the values in messages, "%1" the choices.
    std::string_view OtherKey = {};
    bool (*Other)(std::string_view Value, std::string& Stored, std::string& Error) = nullptr;
    std::string_view OtherValues = {};
};

// One key's value as the settings file holds it (value in code page 932).
struct TStoredValue {
    std::string Section, Key, Value;
};
using TStoredValues = std::vector<TStoredValue>;

// Every stored setting, in the order --show-settings lists them.
std::span<const TSettingRow> SettingsTable();
// The row of a readable name (any case), or nullptr.
const TSettingRow* FindSetting(std::string_view Name);
// The row stored under Section and Key (for a radio set: one of its
// choices' keys), or nullptr.
const TSettingRow* FindStoredSetting(std::string_view Section, std::string_view Key);

// The stored keys for a readable value (UTF-8), appended to Out; false with
// Error when the value does not fit the setting ("takes on or off, not ...",
// to follow the setting's or the option's name).
bool StoredValuesOf(const TSettingRow& Row, std::string_view Value, TStoredValues& Out,
                    std::string& Error);
// The setting's value (UTF-8, readable) as the conversion takes it from Ini.
std::string SettingValue(const TSettingRow& Row, const ProfileFile& Ini);
// Whether Ini holds any key of the setting.
bool IsSettingStored(const TSettingRow& Row, const ProfileFile& Ini);
// The values a setting takes, for messages and help: "on or off",
// "a3, a4, a5, b4 or b5", "1 to 4", "a text of at most 254 bytes".
std::string SettingValuesText(const TSettingRow& Row);

// The settings file with Overrides written over its values in memory, in
// order; the file itself is never written. Without overrides it is one
// snapshot of the file (ProfileFile::Snapshot: read once; throws
// EFOpenError when the file exists but cannot be read).
ProfileFile OpenSettings(const std::string& SettingsFile, const TStoredValues& Overrides);
