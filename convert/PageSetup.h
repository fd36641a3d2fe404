// Paper and margins: reading lengths and paper sizes from the settings, and
// the size of the conversion's pages.
#pragma once

#include "convert/ConvertSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

// The section of the settings file that holds the page setup keys.
inline constexpr const char* kPageSetupSection = "PageSetup";
// The section of the highlighting settings.
inline constexpr const char* kHighlightSection = "Highlight";

// A length such as "12.5", "12.5mm", "0.5in" or "36pt" in points; a number
// without a unit is in DefaultUnit ("mm", "in" or "pt"). NaN when Text is
// not a non-negative length.
double ParseLength(std::string_view Text, std::string_view DefaultUnit);

// A paper size in points, portrait or landscape as the settings ask.
struct TPaperPoints {
    int Width = 0;
    int Height = 0;
};

// "WIDTHxHEIGHT" with a unit after either number or both ("100x150mm",
// "8.5in x 11in"); false when Text is not such a size.
bool ParsePaperSize(std::string_view Text, double& Width, double& Height);

// The size of every page of the conversion. Standard papers come from the
// library's table, the custom one from CustomPaper, the system's default
// from libpaper. Throws EInvalidOperation naming the key (SettingsFile is
// only used in the message) when the paper cannot be made.
TPaperPoints ConversionPaper(const TConvertSettings& Settings, const std::string& SettingsFile);

// The largest page side a PDF reader must accept, in points (200 inches).
inline constexpr int kMaxPageSide = 14400;

// Whom the messages about a page setup value address: the settings window's
// user (they name the field) or qorva-cli's (they name the option and the
// setting). The window's naming unless a front end chooses otherwise.
enum TSettingNaming : uint8_t { snFields, snOptions };
void SetSettingNaming(TSettingNaming Naming);

// How the messages name the value stored under Key in the page setup
// ("CustomPaper", "MarginTop", ..., "ColumnGap", "Columns", "Wrap"; "Margins"
// for all four, "ComboBox1" for the paper), in the user's language.
std::string PageSetupValueName(std::string_view Key);

// The message, in the user's language and naming the value as above, that
// Text cannot be the value of Key: a margin or the column gap (an empty
// one is the default) or the custom paper size. Empty when it can.
std::string PageSetupValueProblem(std::string_view Key, std::string_view Text);
