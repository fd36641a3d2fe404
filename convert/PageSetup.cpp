// Paper sizes and lengths of the page setup.
#include "convert/PageSetup.h"
#include "platform/Messages.h"

#include "platform/SystemPaper.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kMillimetresPerInch = 25.4;

// Points in one unit, or 0 for an unknown unit.
double PointsPerUnit(std::string_view Unit)
{
    // One millimetre is 72 / 25.4 ≈ 2.835 points, so 100 mm comes to about 283.5 points and 1 cm
    // to about 28.35.
    if (Unit == "mm")
        return kPointsPerInch / kMillimetresPerInch;
    if (Unit == "cm")
        return 10 * kPointsPerInch / kMillimetresPerInch;
    if (Unit == "in")
        return kPointsPerInch;
    if (Unit == "pt")
        return 1;
    return 0;
}

// Only spaces and tabs are dropped, so any other blank, such as a line end, stays in the unit and
// PointsPerUnit rejects it.
std::string_view TrimBlanks(std::string_view Text)
{
    while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
        Text.remove_prefix(1);
    while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t'))
        Text.remove_suffix(1);
    return Text;
}

// Reads a number at the start of Text (a point, never the locale's comma);
// Unit receives what follows it, blanks dropped.
bool SplitNumber(std::string_view Text, double& Number, std::string_view& Unit)
{
    Text = TrimBlanks(Text);
    // from_chars ignores the locale, so "1,5" reads 1 and leaves ",5" as an unknown unit; the
    // fixed format takes no exponent, and the isfinite check rejects the infinity or NaN that
    // from_chars can still read.
    const auto [End, Error] =
        std::from_chars(Text.data(), Text.data() + Text.size(), Number, std::chars_format::fixed);
    if (Error != std::errc() || !std::isfinite(Number))
        return false;
    Unit = TrimBlanks(Text.substr(static_cast<size_t>(End - Text.data())));
    return true;
}

// Shared by every later message of the process until SetSettingNaming changes it.
TSettingNaming Naming = snFields;

// The names of the page setup's values: the field as the window labels it,
// the option and the setting as qorva-cli knows them.
struct TValueName {
    std::string_view Key;
    const char* Field;
    const char* Option;
    const char* Setting;
};
// A key missing from this table is named in messages by the key itself.
constexpr TValueName kValueNames[] = {
    {"ComboBox1", TrNoop("General › Paper › Size"), "--paper", "paper"},
    {"CustomPaper", TrNoop("Page setup › Paper › Custom size"), "--paper", "custom-paper"},
    {"MarginTop", TrNoop("Page setup › Margins › Top"), "--margins", "margin-top"},
    {"MarginBottom", TrNoop("Page setup › Margins › Bottom"), "--margins", "margin-bottom"},
    {"MarginInside", TrNoop("Page setup › Margins › Inside"), "--margins", "margin-inside"},
    {"MarginOutside", TrNoop("Page setup › Margins › Outside"), "--margins", "margin-outside"},
    {"Margins", TrNoop("Page setup › Margins"), "--margins", "margin-*"},
    {"Columns", TrNoop("Page setup › Columns › Columns"), "--columns", "columns"},
    {"ColumnGap", TrNoop("Page setup › Columns › Gap"), "--column-gap", "column-gap"},
    {"Wrap", TrNoop("Page setup › Wrap › Long lines"), "--wrap", "wrap"},
};

// Why a length cannot be used, or empty.
std::string LengthProblem(std::string_view Key, std::string_view Text)
{
    // A blank value means the default, so it is never a problem.
    if (TrimBlanks(Text).empty())
        return std::string();
    // A bare number is in millimetres, so "15" gives about 42.5 points.
    const double Points = ParseLength(Text, "mm");
    if (std::isnan(Points))
        return Tr("%1: \"%2\" is not a length: a number, in millimetres or followed by "
                  "mm, cm, in or pt (15, 0.5in).",
                  PageSetupValueName(Key), std::string(Text));
    if (Points > kMaxPageSide)
        return Tr("%1: a length of at most 14400 points (200 inches).", PageSetupValueName(Key));
    return std::string();
}

std::string PaperSizeProblem(std::string_view Text, double& Width, double& Height)
{
    if (!ParsePaperSize(Text, Width, Height))
        return Tr("%1: \"%2\" is not a paper size: width x height (100x150mm, 8.5x11in).",
                  PageSetupValueName("CustomPaper"), std::string(Text));
    // The sides are rounded before the range check, so a side of 0.4 points rounds to 0 and is
    // refused, while 14400.4 rounds to 14400 and passes.
    const long W = std::lround(Width), H = std::lround(Height);
    if (W < 1 || H < 1 || W > kMaxPageSide || H > kMaxPageSide)
        return Tr("%1: the paper's sides are from 1 to 14400 points (200 inches).",
                  PageSetupValueName("CustomPaper"));
    return std::string();
}

} // namespace

double ParseLength(std::string_view Text, std::string_view DefaultUnit)
{
    double Number = 0;
    std::string_view Unit;
    // from_chars reads a leading minus, so negative lengths are refused here; zero passes.
    if (!SplitNumber(Text, Number, Unit) || Number < 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double PerUnit = PointsPerUnit(Unit.empty() ? DefaultUnit : Unit);
    if (PerUnit == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return Number * PerUnit;
}

bool ParsePaperSize(std::string_view Text, double& Width, double& Height)
{
    // The first of "x", "X" or "*" divides the two sides; none of the accepted units contains one
    // of them.
    const size_t Cross = Text.find_first_of("xX*");
    if (Cross == std::string_view::npos)
        return false;
    double W = 0, H = 0;
    std::string_view WUnit, HUnit;
    if (!SplitNumber(Text.substr(0, Cross), W, WUnit) ||
        !SplitNumber(Text.substr(Cross + 1), H, HUnit))
        return false;
    // "100x150mm": the unit after the height serves both.
    if (WUnit.empty())
        WUnit = HUnit;
    // Each side takes the other's unit when it has none, and millimetres when neither has one:
    // "8.5x11in" gives 612 by 792 points.
    if (HUnit.empty())
        HUnit = WUnit;
    const double WPer = PointsPerUnit(WUnit.empty() ? "mm" : WUnit);
    const double HPer = PointsPerUnit(HUnit.empty() ? "mm" : HUnit);
    // Unlike ParseLength, a side of zero is refused here.
    if (WPer == 0 || HPer == 0 || W <= 0 || H <= 0)
        return false;
    Width = W * WPer;
    Height = H * HPer;
    return true;
}

void SetSettingNaming(TSettingNaming NewNaming)
{
    Naming = NewNaming;
}

std::string PageSetupValueName(std::string_view Key)
{
    for (const TValueName& Name : kValueNames)
        if (Name.Key == Key)
            return Naming == snOptions ? Tr("%1 (setting %2)", Name.Option, Name.Setting)
                                       : Tr(Name.Field);
    return std::string(Key);
}

std::string PageSetupValueProblem(std::string_view Key, std::string_view Text)
{
    // Only the custom paper is a size; every other key is checked as a length.
    if (Key == "CustomPaper") {
        double Width = 0, Height = 0;
        return PaperSizeProblem(Text, Width, Height);
    }
    return LengthProblem(Key, Text);
}

TPaperPoints ConversionPaper(const TConvertSettings& Settings, const std::string& SettingsFile)
{
    double Width = 0, Height = 0;
    if (Settings.PaperSize == kPaperCustom) {
        if (std::string Problem = PaperSizeProblem(Settings.CustomPaper, Width, Height); !Problem.empty())
            throw EInvalidOperation(Problem);
    } else if (Settings.PaperSize == kPaperSystem) {
        // A failure to get the system's paper is passed on as EInvalidOperation that names the
        // paper field.
        try {
            const TSystemPaper Paper = SystemPaper();
            Width = Paper.Width;
            Height = Paper.Height;
        } catch (const Exception& E) {
            throw EInvalidOperation(Tr("%1: %2", PageSetupValueName("ComboBox1"), E.Message()));
        }
        // Same range rule as the custom paper, applied to the rounded sides.
        const long W = std::lround(Width), H = std::lround(Height);
        if (W < 1 || H < 1 || W > kMaxPageSide || H > kMaxPageSide)
            throw EInvalidOperation(Tr("%1: the system's paper is not from 1 to 14400 points (200 inches).",
                                       PageSetupValueName("ComboBox1")));
    } else if (Settings.PaperSize > TPDFPageManager::MaxPaperSize) {
        // Pages would refuse the paper with a bare "値が不正です。": say where.
        // A number no front end offers: the settings file is at fault.
        throw EInvalidOperation(Tr("%1\n[GroupBox1] ComboBox1: 値が不正です。", SettingsFile));
    } else {
        // A zero width tells AddFreshPage to add the page by paper index and orientation instead
        // of by size.
        return {}; // the library's own table (TPDFPageManager::AddPage)
    }
    // Landscape swaps the sides: a custom "100x150mm" (283 by 425 points after rounding) becomes
    // 425 by 283.
    const int W = static_cast<int>(std::lround(Width)), H = static_cast<int>(std::lround(Height));
    return Settings.Landscape ? TPaperPoints{H, W} : TPaperPoints{W, H};
}
