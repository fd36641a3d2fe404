/*
 * Turns a CUPS job's option string and CHARSET into a TCupsJob: settings stored through
 * TJobReader, read options (encoding and page ranges), and the options whose values could not be
 * used. ReadCupsJob stores fixed print-job defaults first, then maps each known option from
 * cupsParseOptions to one or more settings. Options it does not know are passed over without a
 * note.
 */
#include "cups/CupsJob.h"

#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cups/cups.h>
#include <string_view>

namespace {

// A CUPS or IPP media name as a paper of the settings, or empty.
std::string PaperOf(std::string_view Media)
{
    std::string Name(Media);
    std::transform(Name.begin(), Name.end(), Name.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    // IPP names: iso_a4_210x297mm, na_letter_8.5x11in, jis_b5_182x257mm.
    for (const char* Prefix : {"iso_", "na_", "jis_"})
        if (Name.starts_with(Prefix)) {
            Name = Name.substr(std::string_view(Prefix).size());
            // An IPP name keeps only its size word: "iso_a4_210x297mm" loses "iso_" and then
            // everything from the next '_', leaving "a4".
            Name = Name.substr(0, Name.find('_'));
        }
    if (Name == "ledger" || Name == "11x17")
        return "tabloid";
    for (const char* Paper : {"a3", "a4", "a5", "a6", "b4", "b5", "b6", "letter", "legal", "tabloid"})
        if (Name == Paper)
            return Name;
    return {};
}

// "Custom.WIDTHxHEIGHT" (points unless a unit follows) as a paper size.
std::string CustomPaperOf(std::string_view Media)
{
    if (!Media.starts_with("Custom.") && !Media.starts_with("custom."))
        return {};
    std::string Size(Media.substr(7));
    if (!Size.empty() && std::isdigit(static_cast<unsigned char>(Size.back())))
        Size += "pt";
    const size_t X = Size.find('x');
    // The unit is the last two characters, copied before the 'x' too: "Custom.595x842" becomes
    // "595ptx842pt", and "Custom.8.5x11in" becomes "8.5inx11in".
    if (X != std::string::npos && std::isdigit(static_cast<unsigned char>(Size[X - 1])))
        Size.insert(X, Size.substr(Size.size() - 2)); // the unit after both numbers
    return Size;
}

bool IsOff(std::string_view Value)
{
    return EqualsIgnoringCase(Value, "false") || EqualsIgnoringCase(Value, "no") ||
           EqualsIgnoringCase(Value, "off") || Value == "0";
}

// "1-4,7" as page ranges; false when it is not one.
bool ParseRanges(std::string_view Text, std::vector<std::pair<int32_t, int32_t>>& Ranges)
{
    while (!Text.empty()) {
        const std::string_view Part = Text.substr(0, Text.find(','));
        Text.remove_prefix(std::min(Text.size(), Part.size() + 1));
        char* End = nullptr;
        const std::string P(Part);
        const long From = std::strtol(P.c_str(), &End, 10);
        long To = From;
        // An open end such as "5-" runs to INT32_MAX, and End is stepped past the '-' so the check
        // below sees the end of the text.
        if (*End == '-')
            To = End[1] ? std::strtol(End + 1, &End, 10) : INT32_MAX, End += End[0] == '-';
        // Rejects trailing text, pages below 1 (an empty part parses as 0) and reversed ranges
        // such as "7-3".
        if (*End || From < 1 || To < From)
            return false;
        Ranges.emplace_back(static_cast<int32_t>(From), static_cast<int32_t>(std::min<long>(To, INT32_MAX)));
    }
    return !Ranges.empty();
}

// CHARSET's names as the conversion's encodings.
bool EncodingOf(std::string_view Charset, TTextEncoding& Encoding)
{
    // Names compare without case; ISO-8859-1 is read as windows-1252, US-ASCII as UTF-8, and
    // Shift_JIS and Windows-31J as cp932. An unlisted name gives false.
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"utf-8", "utf-8"},           {"utf8", "utf-8"},           {"iso-8859-1", "windows-1252"},
        {"windows-1252", "windows-1252"}, {"us-ascii", "utf-8"},   {"shift_jis", "cp932"},
        {"windows-31j", "cp932"},     {"cp932", "cp932"},          {"euc-jp", "euc-jp"},
        {"iso-2022-jp", "iso-2022-jp"}, {"utf-16", "utf-16"}};
    for (const auto& [Name, Ours] : kNames)
        if (EqualsIgnoringCase(Charset, Name))
            return ParseTextEncoding(Ours, Encoding);
    return false;
}

class TJobReader {
public:
    explicit TJobReader(TCupsJob& Job) : Job_(Job) {}

    // Sets the setting Name to Value; an unfit value is noted as Option's.
    void Set(std::string_view Name, const std::string& Value, std::string_view Option)
    {
        std::string Error;
        // FindSetting's result is dereferenced unchecked, so Name must be a setting the table
        // knows. Error is dropped: a refused value only appears as Option=Value in Ignored.
        if (!StoredValuesOf(*FindSetting(Name), Value, Job_.Settings, Error))
            Job_.Ignored.push_back(std::string(Option) + "=" + Value);
    }
    void Ignore(std::string_view Option, std::string_view Value)
    {
        Job_.Ignored.push_back(std::string(Option) + "=" + std::string(Value));
    }

private:
    TCupsJob& Job_;
};

} // namespace

TCupsJob ReadCupsJob(const char* Options, const char* Charset, const std::string& Title,
                     bool PageManagement)
{
    TCupsJob Job;
    TJobReader Reader(Job);
    // A print job: no bookmarks, the job's title on each page's header.
    Reader.Set("outline", "off", "");
    Reader.Set("paper", "system", "");
    if (!Title.empty())
        Reader.Set("header-text", Title.substr(0, 499), "");
    Reader.Set("title", Title.substr(0, 254), "");
    if (Charset && *Charset && !EncodingOf(Charset, Job.Read.Encoding))
        Reader.Ignore("CHARSET", Charset);

    cups_option_t* Parsed = nullptr;
    const int Count = cupsParseOptions(Options ? Options : "", 0, &Parsed);
    bool CpiGiven = false;
    for (int I = 0; I < Count; ++I) {
        // Name points into Parsed and is valid only until cupsFreeOptions below.
        const std::string_view Name = Parsed[I].name;
        const std::string Value = Parsed[I].value ? Parsed[I].value : "";
        // Without page management these four are skipped without being listed as ignored, since
        // pdftopdf applies them.
        if (!PageManagement && (Name == "number-up" || Name == "number-up-layout" ||
                                Name == "page-border" || Name == "page-ranges"))
            continue;
        if (Name == "PageSize" || Name == "media") {
            // media may list several: the size is the one that is a paper.
            for (std::string_view Rest = Value; !Rest.empty();) {
                const std::string_view Item = Rest.substr(0, Rest.find(','));
                Rest.remove_prefix(std::min(Rest.size(), Item.size() + 1));
                // Each item that is a paper or a custom size is stored in turn; unrecognised items
                // are skipped without a note.
                if (const std::string Paper = PaperOf(Item); !Paper.empty()) {
                    Reader.Set("paper", Paper, Name);
                } else if (const std::string Size = CustomPaperOf(Item); !Size.empty()) {
                    Reader.Set("paper", "custom", Name);
                    Reader.Set("custom-paper", Size, Name);
                }
            }
        } else if (Name == "number-up") {
            // 6 and 9 and 16 are not among the layouts: the next smaller one.
            const int Up = std::atoi(Value.c_str());
            // Rounds down to a supported count: 6 gives 4, 9 and 16 give 8, 3 gives 2, and 0 or a
            // non-number (atoi gives 0) gives 1.
            Reader.Set("nup", Up >= 8 ? "8" : Up >= 4 ? "4" : Up >= 2 ? "2" : "1", Name);
        } else if (Name == "number-up-layout") {
            Reader.Set("nup-order", Value.starts_with("tb") || Value.starts_with("bt") ? "columns" : "rows",
                       Name);
        } else if (Name == "page-border") {
            Reader.Set("nup-border", Value == "none" ? "off" : "on", Name);
        } else if (Name == "page-ranges") {
            if (!ParseRanges(Value, Job.Read.PageRanges))
                Reader.Ignore(Name, Value);
        } else if (Name == "sides") {
            Reader.Set("duplex",
                       Value == "two-sided-long-edge"    ? "long"
                       : Value == "two-sided-short-edge" ? "short"
                                                         : "simplex",
                       Name);
        } else if (Name == "cpi" || (Name == "lpi" && !CpiGiven)) {
            // The face's half-width characters are half as wide as its size,
            // a line about as tall: 10 cpi or 6 lpi is 12 points.
            const double PerInch = std::atof(Value.c_str());
            if (PerInch > 0) {
                // cpi 17 gives 120/17 = 7.06, rounded to 7; lpi 8 gives 72/8 = 9; the result is
                // kept within 3 to 26.
                const double Size = Name == "cpi" ? 120 / PerInch : 72 / PerInch;
                Reader.Set("font-size", std::to_string(std::clamp(static_cast<int>(std::lround(Size)), 3, 26)),
                           Name);
                // Only a valid cpi stops later lpi options; an lpi before the cpi is still stored,
                // then followed by the cpi's size.
                CpiGiven = CpiGiven || Name == "cpi";
            } else {
                Reader.Ignore(Name, Value);
            }
        } else if (Name == "columns") {
            Reader.Set("columns", Value, Name);
        } else if (Name == "prettyprint") {
            Reader.Set("highlight", IsOff(Value) ? "off" : "auto", Name);
        } else if (Name == "page-left" || Name == "page-right" || Name == "page-top" ||
                   Name == "page-bottom") {
            const char* Setting = Name == "page-left"    ? "margin-inside"
                                  : Name == "page-right" ? "margin-outside"
                                  : Name == "page-top"   ? "margin-top"
                                                         : "margin-bottom";
            // The value is taken as points: "36" becomes "36pt".
            Reader.Set(Setting, Value + "pt", Name);
        } else if (Name == "landscape") {
            Reader.Set("orientation", IsOff(Value) ? "portrait" : "landscape", Name);
        } else if (Name == "orientation-requested") {
            // IPP orientation 4 is landscape and 5 reverse landscape; both give landscape, any
            // other value portrait.
            Reader.Set("orientation", Value == "4" || Value == "5" ? "landscape" : "portrait", Name);
        }
    }
    cupsFreeOptions(Count, Parsed);
    return Job;
}
