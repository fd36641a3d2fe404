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
    const auto [End, Error] =
        std::from_chars(Text.data(), Text.data() + Text.size(), Number, std::chars_format::fixed);
    if (Error != std::errc() || !std::isfinite(Number))
        return false;
    Unit = TrimBlanks(Text.substr(static_cast<size_t>(End - Text.data())));
    return true;
}

[[noreturn]] void BadValue(const std::string& SettingsFile, std::string_view Key,
                           std::string_view Why)
{
    throw EInvalidOperation(SettingsFile + "\n[" + kPageSetupSection + "] " + std::string(Key) +
                            ": " + std::string(Why));
}

} // namespace

double ParseLength(std::string_view Text, std::string_view DefaultUnit)
{
    double Number = 0;
    std::string_view Unit;
    if (!SplitNumber(Text, Number, Unit) || Number < 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double PerUnit = PointsPerUnit(Unit.empty() ? DefaultUnit : Unit);
    if (PerUnit == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return Number * PerUnit;
}

bool ParsePaperSize(std::string_view Text, double& Width, double& Height)
{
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
    if (HUnit.empty())
        HUnit = WUnit;
    const double WPer = PointsPerUnit(WUnit.empty() ? "mm" : WUnit);
    const double HPer = PointsPerUnit(HUnit.empty() ? "mm" : HUnit);
    if (WPer == 0 || HPer == 0 || W <= 0 || H <= 0)
        return false;
    Width = W * WPer;
    Height = H * HPer;
    return true;
}

TPaperPoints ConversionPaper(const TConvertSettings& Settings, const std::string& SettingsFile)
{
    double Width = 0, Height = 0;
    std::string_view Key;
    if (Settings.PaperSize == kPaperCustom) {
        Key = "CustomPaper";
        if (!ParsePaperSize(Settings.CustomPaper, Width, Height))
            BadValue(SettingsFile, Key,
                     "\"" + Settings.CustomPaper +
                         "\" は用紙サイズではありません (例: 100x150mm, 8.5x11in)");
    } else if (Settings.PaperSize == kPaperSystem) {
        Key = "libpaper";
        try {
            const TSystemPaper Paper = SystemPaper();
            Width = Paper.Width;
            Height = Paper.Height;
        } catch (const Exception& E) {
            BadValue(SettingsFile, "ComboBox1", E.Message());
        }
    } else if (Settings.PaperSize > TPDFPageManager::MaxPaperSize) {
        // Pages would refuse the paper with a bare "値が不正です。": say where.
        throw EInvalidOperation(Tr("%1\n[GroupBox1] ComboBox1: 値が不正です。", SettingsFile));
    } else {
        return {}; // the library's own table (TPDFPageManager::AddPage)
    }
    const long W = std::lround(Width), H = std::lround(Height);
    if (W < 1 || H < 1 || W > kMaxPageSide || H > kMaxPageSide)
        BadValue(SettingsFile, Key, "用紙の大きさは 1 から 14400 ポイント (200 インチ) までです");
    return Settings.Landscape ? TPaperPoints{static_cast<int>(H), static_cast<int>(W)}
                              : TPaperPoints{static_cast<int>(W), static_cast<int>(H)};
}
