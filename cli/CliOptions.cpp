/*
 * Turns qorva-cli's argument vector into TOptions with getopt_long, driven by the one table
 * kOptions that also lays out --help. An option either runs a handler that fills a TOptions field,
 * or becomes a TCommandSetting: its value is first checked against its settings-table row, then
 * kept as text with its rank and an origin for messages. ParseArguments adds the program-fixed
 * settings, applies the options in the order given, gathers the paths and checks --jobs last;
 * CommandOverrides and ShowSettings read the collected settings afterwards. Messages go to
 * standard error through PrintError, which puts the program's name before each line and escapes
 * control characters.
 */
#include "cli/CliOptions.h"

#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <getopt.h>
#include <map>
#include <string_view>

namespace {

// The prefix PrintError puts before every line of a message.
constexpr const char* kProgram = "qorva-cli";

// What an option of the program itself does with its value (nullptr when it
// takes none); returns kGoOn or an exit code.
using TOptionHandler = int (*)(TOptions& Options, const char* Value);

// One option. A row without a long name is a heading of --help. An option
// either has a Handler, or names a Setting: "NAME=VALUE" sets it to that
// value, a bare "NAME" to the option's value. Opposite is a second long name
// for a fixed on/off setting that sets the other value ("--no-bold").
struct TCliOption {
    // nullptr makes the row a heading of --help; else the name getopt_long matches, abbreviations
    // included.
    const char* Long;
    int Short;             // 0: long only
    const char* ValueName; // in --help ("FILE"); nullptr: takes no value; "[=LANG]": an
                           // optional value, given only as --option=VALUE
    const char* Needs;     // the message for a missing value: "needs a file name"
    // ApplyOption calls it whenever it is set and then ignores Setting for the value; --paper has
    // both, its Setting serving only --help's value list and default.
    TOptionHandler Handler;
    // Only the part before "=" picks the settings-table row (see OptionSetting); the part after is
    // the fixed value, which Opposite flips between on and off.
    const char* Setting;
    // getopt_long gets it as a second, valueless long option whose value is kOpposite plus the
    // row's index.
    const char* Opposite;
    const char* Help;
};

// Declared here because kOptions takes their addresses; each returns kGoOn to go on parsing or an
// exit code that ends it.
int Version(TOptions&, const char*);
int Usage(TOptions&, const char*);
int SetSetting(TOptions& Options, const char* Value);
int PaperOption(TOptions& Options, const char* Value);
int MarginsOption(TOptions& Options, const char* Value);
int HeaderOption(TOptions& Options, const char* Value);
int FooterOption(TOptions& Options, const char* Value);
int HighlightOption(TOptions& Options, const char* Value);
int PagesOption(TOptions& Options, const char* Value);

// Every option of qorva-cli, in the order --help lists them. Add a row here
// for a new option: a setting option needs only its row (and a row in the
// settings table, convert/SettingsTable.cpp); the manual page, the README's
// option list and the bash completion (packaging/qorva-cli.bash) name it too.
const TCliOption kOptions[] = {
    {"output", 'o', "FILE", TrNoop("a file name"),
     [](TOptions& O, const char* V) { O.Output = V; return kGoOn; }, nullptr, nullptr,
     TrNoop("write the PDF to FILE (- for standard output, which then carries nothing else). Without "
     "it the PDF is named after the first PATH when that is a folder (FOLDER.pdf beside it), "
     "else after the first file (extension replaced by .pdf)")},
    {"settings", 's', "FILE", TrNoop("a file name"),
     [](TOptions& O, const char* V) { O.Settings = V; return kGoOn; }, nullptr, nullptr,
     TrNoop("read the settings from FILE instead of the settings file that the desktop program qorva "
     "writes (a missing file means the default settings; one that cannot be read is an error). "
     "qorva-cli never writes a settings file")},
    {"set", 0, TrNoop("NAME=VALUE"), "NAME=VALUE", SetSetting, nullptr, nullptr,
     TrNoop("use VALUE for the stored setting NAME in this run (the names and values are those of "
     "--show-settings); may be given more than once")},
    {"show-settings", 0, nullptr, nullptr,
     [](TOptions& O, const char*) { O.ShowSettings = true; return kGoOn; }, nullptr, nullptr,
     TrNoop("print every stored setting in effect, with where its value comes from, and exit "
     "without converting")},
    {"force", 'f', nullptr, nullptr, nullptr, "confirm-overwrite=off", nullptr,
     TrNoop("replace an existing output without asking")},
    {"quiet", 'q', nullptr, nullptr,
     [](TOptions& O, const char*) { O.Quiet = true; return kGoOn; }, nullptr, nullptr,
     TrNoop("show no progress line and no message about characters the font cannot show")},
    {"jobs", 'j', "N", TrNoop("a number"), [](TOptions& O, const char* V) { O.Jobs = V; return kGoOn; },
     nullptr, nullptr,
     TrNoop("compress the pages on N threads at once (1 to 1024; default: one per processor); the PDF "
     "is the same for any N")},
    {"encoding", 0, "ENC", TrNoop("an encoding"),
     [](TOptions& O, const char* V) { O.Encoding = V; return kGoOn; }, nullptr, nullptr,
     TrNoop("read every file as ENC: auto (the default, decided per file as above), utf-8, utf-16 "
     "(little-endian without a byte-order mark), cp932 (Shift-JIS), euc-jp, iso-2022-jp or "
     "windows-1252 (Latin-1). Bytes invalid in ENC are printed as \"?\"")},
    {"form-feed", 0, nullptr, nullptr,
     [](TOptions& O, const char*) { O.FormFeed = true; return kGoOn; }, nullptr, nullptr,
     TrNoop("a form feed (0x0C) ends the page; the rest of its line starts the next page")},
    {"ansi", 0, nullptr, nullptr,
     [](TOptions& O, const char*) { O.Ansi = true; return kGoOn; }, nullptr, nullptr,
     TrNoop("terminal output: draw SGR escape sequences (ESC[...m) as the colour (8/16, 256 and true "
     "colour), background, reverse video, bold, italic and underline they mean and drop every other "
     "escape sequence; draw "
     "backspace overstrikes as man writes them (X BS X bold, _ BS X underline): "
     "MAN_KEEP_FORMATTING=1 man ls | qorva-cli --ansi -o ls.pdf -")},
    {"open", 0, nullptr, nullptr, nullptr, "open-pdf=on", nullptr,
     TrNoop("open the finished PDF with xdg-open")},
    {"help", 'h', nullptr, nullptr, Usage, nullptr, nullptr, TrNoop("show this help and exit")},
    {"version", 0, nullptr, nullptr, Version, nullptr, nullptr, TrNoop("show the version and exit")},

    {nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, TrNoop("Folders and files:")},
    {"recursive", 'r', nullptr, nullptr, nullptr, "recursive=on", nullptr,
     TrNoop("take folders with their subfolders: each folder's files, then its subfolders, both sorted "
     "by name; a link to a folder is followed once. The bookmarks follow the folders")},
    {"hidden", 0, nullptr, nullptr,
     [](TOptions& O, const char*) { O.Hidden = true; return kGoOn; }, nullptr, nullptr,
     TrNoop("take the hidden files and folders of folders too (names that start with \".\")")},
    {"include", 0, "GLOB", TrNoop("a pattern"),
     [](TOptions& O, const char* V) { O.Include.emplace_back(V); return kGoOn; }, nullptr, nullptr,
     TrNoop("take only the files of folders that match GLOB (a shell pattern; with a \"/\" it matches "
     "the path below the named folder, else the name); may be given more than once")},
    {"exclude", 0, "GLOB", TrNoop("a pattern"),
     [](TOptions& O, const char* V) { O.Exclude.emplace_back(V); return kGoOn; }, nullptr, nullptr,
     TrNoop("leave out the files and folders inside folders that match GLOB (as --include); may be "
     "given more than once")},
    {"git", 0, nullptr, nullptr,
     [](TOptions& O, const char*) { O.Git = true; return kGoOn; }, nullptr, nullptr,
     TrNoop("take the files that git tracks below each folder (git ls-files), with subfolders")},
    {"follow-links", 0, nullptr, nullptr,
     [](TOptions& O, const char*) { O.FollowLinks = true; return kGoOn; }, nullptr, nullptr,
     TrNoop("also take what a symbolic link inside a folder leads to outside that folder (else "
     "such a link is skipped with a message)")},
    {"binary", 0, nullptr, nullptr,
     [](TOptions& O, const char*) { O.Binary = true; return kGoOn; }, nullptr, nullptr,
     TrNoop("convert a file named on the command line even when it looks binary (a zero byte or many "
     "control characters at its start); such files inside folders are always skipped")},

    {nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, TrNoop("Page:")},
    {"paper", 0, "NAME", nullptr, PaperOption, "paper", nullptr,
     TrNoop("the paper size: {}; or WIDTHxHEIGHT for a paper of that size (100x150mm, 8.5x11in)")},
    {"landscape", 0, nullptr, nullptr, nullptr, "orientation=landscape", nullptr,
     TrNoop("landscape pages")},
    {"portrait", 0, nullptr, nullptr, nullptr, "orientation=portrait", nullptr,
     TrNoop("portrait pages (the default)")},
    {"binding", 0, "SIDE", nullptr, nullptr, "binding", nullptr,
     TrNoop("the side the pages are bound on")},
    {"margins", 0, "LENGTHS", TrNoop("lengths"), MarginsOption, nullptr, nullptr,
     TrNoop("the margins round the text: one length for all four, two for top and bottom, inside and "
     "outside, or four for top, bottom, inside, outside, separated by commas (15,20 or "
     "20mm,15mm,1in,0.5in); a number without a unit is in mm")},
    {"columns", 0, "N", nullptr, nullptr, "columns", nullptr,
     TrNoop("text columns per page, filled one after the other")},
    {"column-gap", 0, "LENGTH", nullptr, nullptr, "column-gap", nullptr,
     TrNoop("the gap between two columns (default 18pt)")},

    {nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, TrNoop("Font:")},
    {"font", 0, "NAME", nullptr, nullptr, "font", nullptr, TrNoop("the font face")},
    {"font-size", 0, "POINTS", nullptr, nullptr, "font-size", nullptr, TrNoop("the font size")},
    {"bold", 0, nullptr, nullptr, nullptr, "bold=on", "no-bold", TrNoop("bold text (or not)")},
    {"italic", 0, nullptr, nullptr, nullptr, "italic=on", "no-italic",
     TrNoop("italic (oblique) text (or not)")},
    {"embed-fonts", 0, nullptr, nullptr, nullptr, "embed-fonts=on", "no-embed-fonts",
     TrNoop("embed every font as a subset, so that the PDF looks the same in every reader and copies "
     "its text exactly, at 10 to 60 KB more per document (or name the standard fonts: a smaller "
     "PDF that only readers with those fonts draw right)")},
    {"chars-per-line", 0, "N", nullptr, nullptr, "chars-per-line", nullptr,
     TrNoop("choose the largest font size (3 to 144 in steps of 0.5) that puts N characters as wide "
     "as \"0\" on a line of a column (after the line numbers); longer lines wrap after them")},
    {"lines-per-page", 0, "N", nullptr, nullptr, "lines-per-page", nullptr,
     TrNoop("choose the largest font size that puts N lines in a column; with --chars-per-line the "
     "smaller of the two sizes")},

    {nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, TrNoop("Text and page decoration:")},
    {"tab-width", 0, "N", nullptr, nullptr, "tab-width", nullptr, TrNoop("spaces per tab stop")},
    {"line-numbers", 0, nullptr, nullptr, nullptr, "line-numbers=on", "no-line-numbers",
     TrNoop("number every line of the text (or not)")},
    {"wrap", 0, "MODE", nullptr, nullptr, "wrap",
     nullptr, TrNoop("how a line wider than its column goes on: at the character, at the last space or "
     "other break before the margin (word), or cut off with a mark (cut)")},
    {"wrap-mark", 0, nullptr, nullptr, nullptr, "wrap-mark=on", "no-wrap-mark",
     TrNoop("an arrow at the end of each wrapped part (or none)")},
    {"highlight", 0, "[=LANG]", nullptr, HighlightOption, nullptr, nullptr,
     TrNoop("highlight the syntax of source files with source-highlight: each in the language of its "
     "shebang, else of its name (extension), else of its mode line (Emacs -*- mode -*-, vim: ft=) "
     "(--highlight or --highlight=auto), or every file as LANG (c, cpp, python, sh ...). A file "
     "in no known language is printed plain")},
    {"no-highlight", 0, nullptr, nullptr, nullptr, "highlight=off", nullptr,
     TrNoop("no highlighting (--set highlight=auto brings it back)")},
    {"highlight-style", 0, "STYLE", nullptr, nullptr, "highlight-style", nullptr,
     TrNoop("black and white (bold keywords, italic comments: mono) or colour (a palette that reads "
     "on white paper)")},
    {"header", 0, "TEMPLATE", TrNoop("a template"), HeaderOption, nullptr, nullptr,
     TrNoop("the header's fields: LEFT|CENTER|RIGHT, each a text with {file}, {path}, {relpath}, {folder}, "
     "{page}, {pages}, {docpage}, {docpages}, {header}, {title}, {date} or {date:FORMAT} "
     "(strftime); a field left out is blank")},
    {"footer", 0, "TEMPLATE", TrNoop("a template"), FooterOption, nullptr, nullptr,
     TrNoop("the footer's fields, as for --header (\"|{page} of {pages}|\")")},
    {"no-header", 0, nullptr, nullptr, nullptr, "header=off", nullptr,
     TrNoop("no header line (--set header=on brings it back)")},
    {"header-text", 0, "TEXT", nullptr, nullptr, "header-text", nullptr,
     TrNoop("the header line's text instead of each file's path (an empty TEXT: the path)")},
    {"no-date", 0, nullptr, nullptr, nullptr, "date=off", "date",
     TrNoop("no date and time on the header line (or the date)")},
    {"no-page-numbers", 0, nullptr, nullptr, nullptr, "page-numbers=off", "page-numbers",
     TrNoop("no page numbers (or page numbers)")},
    {"frame", 0, nullptr, nullptr, nullptr, "frame=on", "no-frame",
     TrNoop("a frame round the text (or none)")},
    {"rule", 0, nullptr, nullptr, nullptr, "rule=on", "no-rule",
     TrNoop("a rule under the header line (or none)")},

    {nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, TrNoop("Document:")},
    {"no-outline", 0, nullptr, nullptr, nullptr, "outline=off", "outline",
     TrNoop("no bookmarks (or one per file and one per page)")},
    {"compress", 0, nullptr, nullptr, nullptr, "compress=on", "no-compress",
     TrNoop("compress the pages' contents (or not)")},
    {"contents", 0, nullptr, nullptr, nullptr, "contents=on", "no-contents",
     TrNoop("a contents page first, listing every file with its first page number, each line a link "
     "to that page (or none)")},
    {"title", 0, "TEXT", nullptr, nullptr, "title", nullptr, TrNoop("the document's title")},
    {"author", 0, "TEXT", nullptr, nullptr, "author", nullptr, TrNoop("the document's author")},
    {"subject", 0, "TEXT", nullptr, nullptr, "subject", nullptr, TrNoop("the document's subject")},
    {"keywords", 0, "TEXT", nullptr, nullptr, "keywords", nullptr, TrNoop("the document's keywords")},

    {nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, TrNoop("The PDF viewer:")},
    {"no-outline-panel", 0, nullptr, nullptr, nullptr, "outline-panel=off", "outline-panel",
     TrNoop("show the page alone (or the bookmarks beside it)")},
    {"zoom", 0, "NAME", nullptr, nullptr, "zoom", nullptr, TrNoop("the first magnification")},
    {"page-layout", 0, "NAME", nullptr, nullptr, "page-layout", nullptr,
     TrNoop("how the pages are laid out")},
    {"fit-window", 0, nullptr, nullptr, nullptr, "fit-window=on", "no-fit-window",
     TrNoop("fit the window to the page (or not)")},
    {"center-window", 0, nullptr, nullptr, nullptr, "center-window=on", "no-center-window",
     TrNoop("centre the window on the screen (or not)")},
    {"full-screen", 0, nullptr, nullptr, nullptr, "full-screen=on", "no-full-screen",
     TrNoop("open in full-screen mode (or not)")},
    {"hide-menubar", 0, nullptr, nullptr, nullptr, "hide-menubar=on", "no-hide-menubar",
     TrNoop("hide the menu bar (or not)")},
    {"hide-toolbar", 0, nullptr, nullptr, nullptr, "hide-toolbar=on", "no-hide-toolbar",
     TrNoop("hide the tool bars (or not)")},
    {"hide-window-ui", 0, nullptr, nullptr, nullptr, "hide-window-ui=on", "no-hide-window-ui",
     TrNoop("hide the window controls (or not)")},

    {nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, TrNoop("Printing:")},
    {"pages", 0, "RANGES", TrNoop("page ranges"), PagesOption, nullptr, nullptr,
     TrNoop("keep only these pages of the document, counted from its first page (3-7,10 or 5-); "
     "their numbers and page counts stay those of the whole document")},
    {"nup", 0, "N", nullptr, nullptr, "nup", nullptr,
     TrNoop("pages scaled onto one sheet of the paper (2 and 8 turn the sheet)")},
    {"nup-order", 0, "ORDER", nullptr, nullptr, "nup-order", nullptr,
     TrNoop("the pages' order on a sheet")},
    {"nup-border", 0, nullptr, nullptr, nullptr, "nup-border=on", "no-nup-border",
     TrNoop("a thin border round each page on a sheet (or none)")},
    {"booklet", 0, nullptr, nullptr, nullptr, "booklet=on", "no-booklet",
     TrNoop("two pages a side, ordered so that the sheets printed on both sides and folded in the "
     "middle read in order; blank pages up to a multiple of four (or single pages)")},
    {"watermark", 0, "TEXT", nullptr, nullptr, "watermark", nullptr,
     TrNoop("draw TEXT large and diagonal behind the text of every page (an empty TEXT: none)")},
    {"watermark-colour", 0, "COLOUR", nullptr, nullptr, "watermark-colour", nullptr,
     TrNoop("the watermark's colour")},
    {"duplex", 0, "MODE", nullptr, nullptr, "duplex", nullptr,
     TrNoop("tell the print dialog to print one side, or both turning on the long or the short edge")},
    {"copies", 0, "N", nullptr, nullptr, "copies", nullptr,
     TrNoop("tell the print dialog how many copies to print")},
    {"print", 0, "[=PRINTER]", nullptr,
     [](TOptions& O, const char* V) { O.Print = true; O.Printer = V ? V : ""; return kGoOn; },
     nullptr, nullptr,
     TrNoop("send the PDF to the printer PRINTER through CUPS (--print alone: the default printer); "
     "without --output no PDF file is left behind")},
    {"print-option", 0, "NAME=VALUE", TrNoop("NAME=VALUE"),
     [](TOptions& O, const char* V) { O.PrintOptions.emplace_back(V); return kGoOn; }, nullptr, nullptr,
     TrNoop("a CUPS option for --print, as lp -o takes it (sides=two-sided-long-edge, media=A4, "
     "number-up=2); may be given more than once")},
};

// The settings qorva-cli fixes over the settings file, and why: it shows no
// dialog, and opens a viewer only when its command line says so.
struct TProgramSetting {
    const char* Name;
    const char* Value;
    const char* Refusal; // a --set of it is refused with this text; nullptr: allowed
};
// ParseArguments adds every row here before any option; SetSetting refuses a --set of a row that
// has a Refusal, while rows without one may still be given again by --set or by an option such as
// --open or -r.
constexpr TProgramSetting kProgramSettings[] = {
    {"open-pdf", "off", nullptr},
    {"ask-output-name", "off", TrNoop("qorva-cli asks for no output name: use --output")},
    {"choose-order", "off", TrNoop("qorva-cli shows no order dialog: name the files in their order")},
    {"recursive", "off", nullptr}, // the desktop program's drops; here -r says it
};

// Linear search by the row's name; nullptr for a setting the program does not fix.
const TProgramSetting* ProgramSetting(const TSettingRow& Row)
{
    for (const TProgramSetting& P : kProgramSettings)
        if (Row.Name == P.Name)
            return &P;
    return nullptr;
}

// getopt_long's value of the option at Index of the table: its short option,
// else kLongOnly + Index; of its opposite, kOpposite + Index.
constexpr int kLongOnly = 256;
// Both lie above every character a short option can be and above the 1, ':' and '?' getopt_long
// returns for a path, a missing value and an unknown option; kLongOnly plus an index stays below
// kOpposite only while kOptions has fewer than 1792 rows.
constexpr int kOpposite = 2048;

// Text up to the first Separator, or all of Text when it has none: Before("a=b", '=') is "a".
std::string_view Before(std::string_view Text, char Separator)
{
    return Text.substr(0, Text.find(Separator));
}

// The parts of Text between the separators (one part without any).
std::vector<std::string> Split(std::string_view Text, char Separator)
{
    // Empty parts are kept: "a,,b" gives "a", "", "b", a trailing separator gives a last empty
    // part, and "" gives one empty part.
    std::vector<std::string> Parts;
    for (;;) {
        Parts.emplace_back(Before(Text, Separator));
        if (Text.find(Separator) == std::string_view::npos)
            return Parts;
        // Steps past the separator just found; the loop ends only through the return above, after
        // the part with no separator behind it.
        Text.remove_prefix(Text.find(Separator) + 1);
    }
}

// The row of the setting an option names, or nullptr.
const TSettingRow* OptionSetting(const TCliOption& Option)
{
    // Handler-only rows give nullptr; "bold=on" looks up the row "bold".
    return Option.Setting ? FindSetting(Before(Option.Setting, '=')) : nullptr;
}

// Adds a checked setting; reports a value that does not fit.
int AddSetting(TOptions& Options, TCommandSetting::TRank Rank, const TSettingRow& Row,
               std::string_view Value, const std::string& Origin, const std::string& Shown)
{
    // Stored is scratch: StoredValuesOf only checks Value here, and the text itself is kept so
    // that CommandOverrides can convert it again in rank order.
    TStoredValues Stored;
    std::string Error;
    if (!StoredValuesOf(Row, Value, Stored, Error)) {
        // Shown names the source, as "option --margins" or "setting tab-width", before the
        // checker's reason.
        PrintError(Tr("%1 %2", Shown, Error));
        return ecUsage;
    }
    // Row is kept by address; ShowSettings and CommandOverrides dereference it after parsing.
    Options.CommandSettings.push_back({Rank, &Row, std::string(Value), Origin});
    return kGoOn;
}

int SetSetting(TOptions& Options, const char* Value)
{
    const std::string_view Assignment = Value;
    const size_t Equals = Assignment.find('=');
    // "=on" has no NAME and is refused; an empty VALUE after the sign is passed on for the
    // setting's own check to accept or refuse.
    if (Equals == std::string_view::npos || Equals == 0) {
        PrintError(Tr("option --set needs NAME=VALUE, not \"%1\"", Assignment));
        return ecUsage;
    }
    const std::string Name(Assignment.substr(0, Equals));
    const TSettingRow* Row = FindSetting(Name);
    if (!Row) {
        PrintError(Tr("unknown setting %1 (see --show-settings)", Name));
        return ecUsage;
    }
    // A fixed setting with a Refusal cannot be set at all; one with nullptr (open-pdf, recursive)
    // goes through like any other.
    if (const TProgramSetting* Fixed = ProgramSetting(*Row); Fixed && Fixed->Refusal) {
        PrintError(Tr("setting %1 is for qorva: %2", Name, Tr(Fixed->Refusal)));
        return ecUsage;
    }
    // The origin "--set" is what ShowSettings prints beside the value.
    return AddSetting(Options, TCommandSetting::rkSet, *Row, Assignment.substr(Equals + 1),
                      "--set", Tr("setting %1", Row->Name));
}

// A setting that an option sets among others (or in a form of its own).
int AddOptionSetting(TOptions& Options, std::string_view Name, std::string_view Value,
                     const std::string& Option)
{
    // Name must be a row of the settings table, as FindSetting's result is dereferenced without a
    // check; the handlers pass only fixed names.
    return AddSetting(Options, TCommandSetting::rkOption, *FindSetting(Name), Value, Option,
                      Tr("option %1", Option));
}

// A paper name, or a size that makes the paper custom.
int PaperOption(TOptions& Options, const char* Value)
{
    TStoredValues Stored;
    std::string Error;
    // A known paper name is taken as it is; only a value that is no name is tried as a size.
    if (StoredValuesOf(*FindSetting("paper"), Value, Stored, Error))
        return AddOptionSetting(Options, "paper", Value, "--paper");
    // An empty value skips the size check and is refused with the list of paper names.
    if (!*Value || !StoredValuesOf(*FindSetting("custom-paper"), Value, Stored, Error)) {
        PrintError(Tr("option --paper takes %1, or a size such as 100x150mm or 8.5x11in, not \"%2\"",
                      SettingValuesText(*FindSetting("paper")), Value));
        return ecUsage;
    }
    // A size sets two settings under the origin --paper, paper=custom then custom-paper; if the
    // first fails the second is not added.
    if (const int Code = AddOptionSetting(Options, "paper", "custom", "--paper"); Code != kGoOn)
        return Code;
    return AddOptionSetting(Options, "custom-paper", Value, "--paper");
}

// One, two or four lengths, as --help tells.
int MarginsOption(TOptions& Options, const char* Value)
{
    // Split keeps empty parts, so a trailing comma still counts as a length and is refused below.
    std::vector<std::string> Lengths = Split(Value, ',');
    // Widens to four: "15" gives 15 on every side and "15,20" gives top 15, bottom 15, inside 20,
    // outside 20; three or five parts stay as they are and are refused below.
    if (Lengths.size() == 1)
        Lengths = {Lengths[0], Lengths[0], Lengths[0], Lengths[0]};
    else if (Lengths.size() == 2)
        Lengths = {Lengths[0], Lengths[0], Lengths[1], Lengths[1]};
    if (Lengths.size() != 4) {
        PrintError(Tr("option --margins takes one, two or four lengths, not \"%1\"", Value));
        return ecUsage;
    }
    const char* const Sides[] = {"margin-top", "margin-bottom", "margin-inside", "margin-outside"};
    for (size_t I = 0; I < 4; ++I) {
        // "15,,20,20" is refused here; margins added earlier in this loop stay in Options, but the
        // error code ends parsing.
        if (Lengths[I].empty()) {
            PrintError(Tr("option --margins takes no empty length"));
            return ecUsage;
        }
        if (const int Code = AddOptionSetting(Options, Sides[I], Lengths[I], "--margins");
            Code != kGoOn)
            return Code;
    }
    return kGoOn;
}

// LEFT|CENTER|RIGHT into the three fields of Line ("header" or "footer").
int FieldsOption(TOptions& Options, const char* Value, const std::string& Line)
{
    // "|{page} of {pages}|" gives an empty left, the centre text and an empty right; with fewer
    // parts the resize below fills the rest with empty fields, so "A" sets the left and clears the
    // centre and right.
    std::vector<std::string> Fields = Split(Value, '|');
    if (Fields.size() > 3) {
        PrintError(Tr("option --%1 takes at most three fields (LEFT|CENTER|RIGHT)", Line));
        return ecUsage;
    }
    Fields.resize(3);
    // The settings are named Line plus a side: header-left, header-center, header-right.
    const char* const Sides[] = {"-left", "-center", "-right"};
    for (size_t I = 0; I < 3; ++I)
        if (const int Code = AddOptionSetting(Options, Line + Sides[I], Fields[I], "--" + Line);
            Code != kGoOn)
            return Code;
    return kGoOn;
}

// --highlight alone is --highlight=auto.
int HighlightOption(TOptions& Options, const char* Value)
{
    // Value is nullptr for --highlight alone and empty for --highlight=; both become "auto".
    return AddOptionSetting(Options, "highlight", Value && *Value ? Value : "auto", "--highlight");
}

// "3-7,10", "5-": ranges of page numbers from 1.
int PagesOption(TOptions& Options, const char* Value)
{
    // Only a whole decimal number from 1 that fits int32_t passes: "0", "3a", "" and "+3" fail.
    auto Number = [](std::string_view Text, int32_t& N) {
        const auto [Ptr, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), N);
        return !Text.empty() && Error == std::errc() && Ptr == Text.data() + Text.size() && N >= 1;
    };
    std::vector<std::pair<int32_t, int32_t>> Ranges;
    for (const std::string& Part : Split(Value, ',')) {
        const std::string_view P = Part;
        const size_t Dash = P.find('-');
        int32_t From = 0, To = 0;
        // (To = From) is true because From is at least 1, and an open end sets To to INT32_MAX; so
        // "3-7" gives 3..7, "10" gives 10..10, "5-" gives 5..INT32_MAX, while "7-3" and "-5" fail.
        const bool Valid =
            Dash == std::string_view::npos
                ? Number(P, From) && (To = From)
                : Number(P.substr(0, Dash), From) &&
                      (Dash + 1 == P.size() ? (To = INT32_MAX) : Number(P.substr(Dash + 1), To)) &&
                      From <= To;
        if (!Valid) {
            PrintError(Tr("option --pages takes page numbers and ranges such as 3-7,10 or 5-, not \"%1\"",
                          Value));
            return ecUsage;
        }
        Ranges.emplace_back(From, To);
    }
    // Replaces the ranges of an earlier --pages rather than adding to them: the last --pages wins.
    Options.PageRanges = std::move(Ranges);
    return kGoOn;
}

// Header and footer share FieldsOption, which sets three settings named after the line.
int HeaderOption(TOptions& Options, const char* Value)
{
    return FieldsOption(Options, Value, "header");
}

int FooterOption(TOptions& Options, const char* Value)
{
    return FieldsOption(Options, Value, "footer");
}

// An option that names a setting; Opposite: it was given by its other name.
int ApplySettingOption(TOptions& Options, const TCliOption& Option, const char* Value,
                       bool Opposite)
{
    // ApplyOption comes here only for rows without a Handler, and each such row in kOptions has a
    // Setting, so the dereference holds.
    const TSettingRow& Row = *OptionSetting(Option);
    const std::string_view Setting = Option.Setting;
    // Message and origin use the name actually typed, such as "--no-bold".
    const std::string Name = std::string("--") + (Opposite ? Option.Opposite : Option.Long);
    std::string_view Given = Value ? Value : "";
    // A fixed value replaces the option's value: --bold gives "on", --no-bold flips it to "off",
    // and --date, the opposite of --no-date ("date=off"), gives "on"; rows without "=" such as
    // --tab-width pass the typed value through.
    if (const size_t Equals = Setting.find('='); Equals != std::string_view::npos) {
        Given = Setting.substr(Equals + 1);
        if (Opposite)
            Given = Given == "on" ? "off" : "on";
    }
    return AddSetting(Options, TCommandSetting::rkOption, Row, Given, Name, Tr("option %1", Name));
}

// The columns a character of UTF-8 text takes on a terminal: two for the
// wide characters of East Asian scripts, one for the others.
size_t ColumnsOf(std::string_view Character)
{
    // Only the lead byte counts: 0xE1 to 0xEF start three-byte sequences from U+1000 to U+FFFF,
    // taken as two columns; ASCII, two-byte sequences, 0xE0 and four-byte sequences take one.
    // Character must not be empty.
    const auto Lead = static_cast<unsigned char>(Character.front());
    return Lead >= 0xE1 && Lead < 0xF0 ? 2 : 1; // U+1000 and up, below the emoji
}

// The pieces a help line may break between: words at the spaces, and each
// wide character alone (Japanese has no spaces), a closing mark kept with
// the character before it.
std::vector<std::string> HelpPieces(std::string_view Text)
{
    // One empty piece to start, so Pieces.back() always exists; empty pieces are left in and
    // PrintHelpLine skips them.
    std::vector<std::string> Pieces(1);
    bool Opened = false; // an opening mark waits for the character after it
    for (size_t I = 0; I < Text.size();) {
        size_t Length = 1;
        // Gathers a lead byte with the continuation bytes (10xxxxxx) after it, so Character is one
        // UTF-8 sequence.
        while (I + Length < Text.size() && (static_cast<unsigned char>(Text[I + Length]) & 0xC0) == 0x80)
            ++Length;
        const std::string_view Character = Text.substr(I, Length);
        I += Length;
        const bool Closing = Character == "、" || Character == "。" || Character == "）" ||
                             Character == "」" || Character == ")" || Character == ",";
        const bool Opening = Character == "(" || Character == "（" || Character == "「";
        // A space is a piece of its own, a place to break, followed by an empty piece for the next
        // word.
        if (Character == " ") {
            Pieces.emplace_back(" ");
            Pieces.emplace_back();
        } else if (Closing && Pieces.back().empty() && Pieces.size() > 1) {
            Pieces[Pieces.size() - 2] += Character;
        } else if (Opening) {
            Pieces.emplace_back(Character);
            Opened = true;
            continue;
        } else if (ColumnsOf(Character) == 2 && !Closing && !Opened) {
            Pieces.emplace_back(Character);
            Pieces.emplace_back();
        } else if (ColumnsOf(Character) == 2 && !Closing) {
            Pieces.back() += Character;
            Pieces.emplace_back();
        } else {
            // Narrow characters build up the current word.
            Pieces.back() += Character;
        }
        Opened = false;
    }
    return Pieces;
}

size_t ColumnsOfText(std::string_view Text)
{
    // One ColumnsOf per character, continuation bytes skipped: "ab字" is four columns.
    size_t Columns = 0;
    for (size_t I = 0; I < Text.size(); ++I)
        if ((static_cast<unsigned char>(Text[I]) & 0xC0) != 0x80)
            Columns += ColumnsOf(Text.substr(I));
    return Columns;
}

// Prints Text as the help's description column, after Left.
void PrintHelpLine(std::FILE* Out, std::string Left, std::string_view Text)
{
    // Descriptions start at column 24 and lines end by column 79.
    constexpr size_t kIndent = 24, kWidth = 79;
    std::string Line = std::move(Left);
    // A left part of more than 22 characters gets a line of its own, and the description starts on
    // the next.
    if (Line.size() + 2 > kIndent) {
        std::fprintf(Out, "%s\n", Line.c_str());
        Line.clear();
    }
    Line.resize(kIndent, ' ');
    size_t Columns = kIndent;
    bool LineEmpty = true;
    for (const std::string& Piece : HelpPieces(Text)) {
        // Skips the empty pieces HelpPieces leaves and a space at the start of a line.
        if (Piece.empty() || (Piece == " " && LineEmpty))
            continue;
        const size_t Width = ColumnsOfText(Piece);
        // A piece that would pass column 79 moves to a new line unless it is the first on its
        // line, so one over-long word still prints past the width.
        if (!LineEmpty && Columns + Width > kWidth) {
            while (Line.ends_with(' '))
                Line.pop_back();
            std::fprintf(Out, "%s\n", Line.c_str());
            Line.assign(kIndent, ' ');
            Columns = kIndent;
            LineEmpty = true;
            // The space that ran over the edge is dropped rather than opening the new line.
            if (Piece == " ")
                continue;
        }
        Line += Piece;
        Columns += Width;
        LineEmpty = false;
    }
    // The last line is printed even when only the indent remains.
    std::fprintf(Out, "%s\n", Line.c_str());
}

// The description of an option, with the values and the default of the
// setting it takes a value for: in place of "{}", else after a colon. A pair
// of on/off options names the one that holds by default.
std::string OptionHelp(const TCliOption& Option)
{
    // The table holds the text only marked with TrNoop; it is translated here, at print time.
    std::string Help = Tr(Option.Help);
    const TSettingRow* Row = OptionSetting(Option);
    // The default of an on/off pair is read from an empty profile and compared with the fixed
    // value: for "bold=on" the help names --no-bold when that default is "off", --bold when it is
    // "on".
    if (Row && Option.Opposite && std::strchr(Option.Setting, '=')) {
        const bool OwnByDefault =
            SettingValue(*Row, ProfileFile::FromText("")) == std::strchr(Option.Setting, '=') + 1;
        return Tr("%1 (default %2)", Help, std::string("--") + (OwnByDefault ? Option.Long : Option.Opposite));
    }
    // A fixed value without an opposite (--force, --landscape) and a handler-only row add nothing.
    if (!Row || std::strchr(Option.Setting, '='))
        return Help;
    // Text settings list no values, only a default.
    const std::string Values = Row->Kind == TSettingKind::skText ? "" : SettingValuesText(*Row);
    const std::string Default = SettingValue(*Row, ProfileFile::FromText(""));
    // A "{}" in the text, as --paper has, is where the values go; a non-empty default follows in
    // parentheses.
    if (const size_t Place = Help.find("{}"); Place != std::string::npos) {
        Help.replace(Place, 2, Values);
        return Default.empty() ? Help : Tr("%1 (default %2)", Help, Default);
    }
    if (Values.empty())
        return Default.empty() ? Help : Tr("%1 (default %2)", Help, Default);
    // Otherwise the values follow a colon, then the default when there is one.
    return Default.empty() ? Tr("%1: %2", Help, Values) : Tr("%1: %2 (default %3)", Help, Values, Default);
}

void PrintOptions(std::FILE* Out)
{
    // Rows without a long name are headings, printed after a blank line.
    for (const TCliOption& Option : kOptions) {
        if (!Option.Long) {
            std::fprintf(Out, "\n%s\n", Tr(Option.Help).c_str());
            continue;
        }
        std::string Left = "  ";
        // Short options take "-x, " and long-only ones four spaces, so the long names line up.
        Left += Option.Short ? std::string{'-', static_cast<char>(Option.Short), ',', ' '} : "    ";
        Left += std::string("--") + Option.Long;
        // An optional value is shown joined to the name (--highlight[=LANG]), as it can be given
        // only with "="; a required one after a space.
        if (Option.ValueName)
            Left += (Option.ValueName[0] == '[' ? "" : " ") + std::string(Option.ValueName);
        // The opposite shares the line: "--bold, --no-bold".
        if (Option.Opposite)
            Left += std::string(", --") + Option.Opposite;
        PrintHelpLine(Out, Left, OptionHelp(Option));
    }
}

// Returns ecSuccess, not kGoOn, so ParseArguments stops at --help and hands that exit code back.
int Usage(TOptions&, const char*)
{
    std::fputs(Tr(
        "Usage: qorva-cli [OPTION]... PATH...\n"
        "Convert text files into one PDF with the settings of PDF Vellumark.\n"
        "\n"
        "Each PATH is a text file, a folder (its files; with -r its subfolders too), a\n"
        ".lnk shortcut to either, or - for standard input (named stdin in the\n"
        "PDF; needs --output, unless it is the only PATH and standard output is a\n"
        "pipe or a file, which then takes the PDF). The files are sorted by name\n"
        "(- sorts as its own name) and converted in that order.\n"
        "\n"
        "Each file's encoding is decided on its own: a byte-order mark (UTF-8,\n"
        "UTF-16) decides; else valid UTF-8 with non-ASCII bytes is UTF-8; else\n"
        "the detector uchardet reads the start of the text and may find EUC-JP,\n"
        "ISO-2022-JP or Windows-1252 (Latin-1), but text that reads as Japanese\n"
        "in Shift-JIS stays Shift-JIS; anything else is Shift-JIS (code page\n"
        "932), the bytes as they are. The Japanese fonts show code\n"
        "page 932, Courier New, Arial and Times New Roman Windows-1252; any other\n"
        "character is drawn from an installed font that has it, and only one that\n"
        "no installed font has is printed as \"?\" and counted in a message per file.\n"
        "\n"
        "The settings come from the settings file (see --settings), then from\n"
        "--set, then from the options below that name one; a later option wins\n"
        "over an earlier one of the same kind.\n"
        "\n").c_str(),
               stdout);
    PrintOptions(stdout);
    std::fputs(Tr(
        "\n"
        "Short options can be bundled (-fq), a value can follow its option as\n"
        "-oFILE, -o FILE, --output=FILE or --output FILE, and a long option can\n"
        "be shortened while it stays unambiguous (--enc); -- ends the options.\n"
        "\n"
        "An existing output is replaced only with --force, or when the stored\n"
        "setting \"confirm-overwrite\" is off, or after a yes on the terminal;\n"
        "without a terminal it is left alone and the run fails.\n"
        "On success the path of the PDF is printed on standard output (unless\n"
        "the PDF itself went there).\n"
        "\n"
        "With SOURCE_DATE_EPOCH set (seconds since 1970-01-01 00:00 UTC), every\n"
        "date in the PDF (creation and modification date, the date on the pages)\n"
        "is that moment in the local time zone, so two runs give the same bytes.\n"
        "\n"
        "Exit status: 0 written (a failure after that, such as closing the file, is\n"
        "a warning), 1 failed or refused, 2 wrong usage, no input, a settings file\n"
        "that cannot be read or - with that standard stream closed, 3 written but\n"
        "some named inputs were skipped (files inside folders left out as binary and\n"
        "looping links do not count), 130 cancelled (SIGINT, SIGTERM, SIGHUP or\n"
        "SIGQUIT): nothing is written then (a PDF going to a stream is incomplete).\n").c_str(),
               stdout);
    return ecSuccess;
}

int Version(TOptions&, const char*)
{
    std::printf("qorva-cli %s (PDF Vellumark - Text Edition)\n", QORVA_VERSION);
    return ecSuccess;
}

// getopt_long's view of the table: each long name, opposites included.
std::vector<option> LongOptions()
{
    // The value each entry returns is built from the row's index I, which OptionOfValue turns back
    // into the row.
    std::vector<option> Long;
    for (size_t I = 0; I < std::size(kOptions); ++I) {
        const TCliOption& O = kOptions[I];
        if (!O.Long)
            continue;
        // ValueName decides the kind: none, a leading "[" for an optional value, else a required
        // one.
        const int HasArg = !O.ValueName           ? no_argument
                           : O.ValueName[0] == '[' ? optional_argument
                                                   : required_argument;
        // A row with a short letter returns that letter for both forms, so -o and --output reach
        // the same row.
        const int Value = O.Short ? O.Short : kLongOnly + static_cast<int>(I);
        Long.push_back({O.Long, HasArg, nullptr, Value});
        if (O.Opposite)
            Long.push_back({O.Opposite, no_argument, nullptr, kOpposite + static_cast<int>(I)});
    }
    // getopt_long needs an all-zero entry to end the array.
    Long.push_back({nullptr, 0, nullptr, 0});
    return Long;
}

// "-:" first: non-options come back in their place (whatever POSIXLY_CORRECT
// says) and a missing value is told apart from an unknown option.
std::string ShortOptions()
{
    // Any ValueName, an optional one included, puts ":" after the letter, which makes the short
    // form's value required.
    std::string Short = "-:";
    for (const TCliOption& O : kOptions)
        if (O.Short) {
            Short += static_cast<char>(O.Short);
            if (O.ValueName)
                Short += ':';
        }
    return Short;
}

const TCliOption* OptionOfValue(int Value, bool& Opposite)
{
    // Values from kOpposite up are opposites and from kLongOnly up long-only rows, both indexing
    // kOptions directly; a lower value is searched for as a short letter, nullptr when no row has
    // it.
    Opposite = Value >= kOpposite;
    if (Opposite)
        return &kOptions[Value - kOpposite];
    if (Value >= kLongOnly)
        return &kOptions[Value - kLongOnly];
    for (const TCliOption& O : kOptions)
        if (O.Short == Value)
            return &O;
    return nullptr;
}

// The message for an option getopt_long did not take: Arg as given.
void ReportUnknown(std::string_view Arg, int ShortOption)
{
    // For a short option, also inside a bundle, only the letter from optopt is named: "-fz"
    // reports -z.
    if (!Arg.starts_with("--")) {
        PrintError(Tr("unknown option %1 (see --help)", std::string{'-', static_cast<char>(ShortOption)}));
        return;
    }
    // The name without "--" and without any "=VALUE".
    const std::string_view Name = Before(Arg.substr(2), '=');
    // An exact name wins over the names it begins.
    std::vector<std::string> Matches;
    // Exact names first, then prefixes, each over long names and opposites: "--date=x" matches
    // only the opposite "date", "--no" every name starting with "no".
    for (const bool Exact : {true, false}) {
        for (const TCliOption& O : kOptions)
            for (const char* Long : {O.Long, O.Opposite})
                if (Long && (Exact ? Long == Name : std::string_view(Long).starts_with(Name)))
                    Matches.push_back(std::string("--") + Long);
        if (!Matches.empty())
            break;
    }
    // One match with "=" is a value given to an option that takes none, as in --bold=yes.
    if (Matches.size() == 1 && Arg.find('=') != std::string_view::npos) {
        PrintError(Tr("option %1 takes no value", Matches.front()));
    } else if (Matches.size() > 1) {
        std::string List;
        for (const std::string& M : Matches)
            List += (List.empty() ? "" : ", ") + M;
        PrintError(Tr("ambiguous option --%1 (%2)", Name, List));
    } else {
        // No match: the argument is named up to any "=", so a value typed with it is not shown.
        PrintError(Tr("unknown option %1 (see --help)", Before(Arg, '=')));
    }
}

int ApplyOption(TOptions& Options, const TCliOption& Option, const char* Value, bool Opposite)
{
    // A required value must be present and non-empty, so --output= is refused like a missing one;
    // an optional value passes as nullptr or text.
    if (Option.ValueName && Option.ValueName[0] != '[' && (!Value || !*Value)) {
        // Needs wins; else the message lists the setting's values, so a row with a required value
        // and no Needs must name a setting.
        const std::string Needs = Option.Needs ? Tr(Option.Needs)
                                               : Tr("a value (%1)", SettingValuesText(*OptionSetting(Option)));
        PrintError(Tr("option --%1 needs %2", Option.Long, Needs));
        return ecUsage;
    }
    if (Option.Handler)
        return Option.Handler(Options, Value);
    return ApplySettingOption(Options, Option, Value, Opposite);
}

int CheckJobs(TOptions& Options)
{
    // --jobs keeps its text until all options are read, so only the last one given is checked;
    // empty means none was given.
    if (Options.Jobs.empty())
        return kGoOn;
    const char* End = Options.Jobs.data() + Options.Jobs.size();
    const auto [Ptr, Error] = std::from_chars(Options.Jobs.data(), End, Options.JobCount);
    // The whole text must be a number from 1 to 1024: "8" passes, "0", "8x", "2000" and one too
    // large for JobCount fail.
    if (Error != std::errc() || Ptr != End || Options.JobCount < 1 || Options.JobCount > 1024) {
        PrintError(Tr("option --jobs needs a number from 1 to 1024, not %1", Options.Jobs));
        return ecUsage;
    }
    return kGoOn;
}

} // namespace

// Returns Text with each C0 control, DEL, C1 control and byte outside well-formed UTF-8 written as
// \xHH in upper-case hex, the rest unchanged: "a\tb" becomes a\x09b.
std::string EscapeControls(std::string_view Text)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string Out;
    Out.reserve(Text.size());
    const auto Escape = [&](unsigned char B) {
        Out += "\\x";
        Out += Digits[B >> 4];
        Out += Digits[B & 15];
    };
    const auto* P = reinterpret_cast<const unsigned char*>(Text.data());
    const auto* End = P + Text.size();
    while (P < End) {
        const unsigned char B = *P;
        if (B < 0x20 || B == 0x7F) {
            Escape(B);
            ++P;
            continue;
        }
        if (B < 0x80) {
            Out += static_cast<char>(B);
            ++P;
            continue;
        }
        // A whole UTF-8 sequence is kept, but for the C1 controls (U+0080 to
        // U+009F, which some terminals obey); a byte that starts none is
        // escaped alone.
        const int Length = B >= 0xC2 && B <= 0xDF ? 2 : B >= 0xE0 && B <= 0xEF ? 3
                           : B >= 0xF0 && B <= 0xF4 ? 4 : 0;
        // The lead byte gives the sequence length; 0x80 to 0xC1 and 0xF5 up give 0, and a sequence
        // cut off by the end of Text is not valid.
        bool Valid = Length > 0 && End - P >= Length;
        // Every byte after the lead must be a continuation byte.
        for (int I = 1; Valid && I < Length; ++I)
            Valid = (P[I] & 0xC0) == 0x80;
        // Refuses overlong three-byte forms (E0 before A0) and the UTF-16 surrogates (ED followed
        // by A0 or more).
        if (Valid && Length == 3)
            Valid = !(B == 0xE0 && P[1] < 0xA0) && !(B == 0xED && P[1] >= 0xA0);
        // Refuses overlong four-byte forms (F0 before 90) and code points above U+10FFFF (F4
        // followed by 90 or more).
        if (Valid && Length == 4)
            Valid = !(B == 0xF0 && P[1] < 0x90) && !(B == 0xF4 && P[1] >= 0x90);
        // C2 80 to C2 9F, the C1 controls, are valid but escaped byte by byte; a bad lead is
        // escaped alone and scanning goes on at the next byte, so C3 followed by "(" gives \xC3(.
        if (!Valid || (B == 0xC2 && P[1] < 0xA0)) {
            for (int I = 0; I < (Valid ? Length : 1); ++I)
                Escape(P[I]);
            P += Valid ? Length : 1;
            continue;
        }
        Out.append(reinterpret_cast<const char*>(P), static_cast<size_t>(Length));
        P += Length;
    }
    return Out;
}

void PrintError(const std::string& Message)
{
    // Each line carries the program's name; a file name's control
    // characters are shown, never sent to the terminal.
    std::string Out;
    // A message with n line breaks prints n + 1 lines, each the prefix plus the escaped line:
    // "a\nb" gives two, and a trailing break gives a last line with only the prefix.
    size_t Start = 0;
    for (;;) {
        // With End at npos the substr takes the rest of the message.
        const size_t End = Message.find('\n', Start);
        Out += kProgram;
        Out += ": ";
        Out += EscapeControls(std::string_view(Message).substr(Start, End - Start));
        Out += '\n';
        if (End == std::string::npos)
            break;
        Start = End + 1;
    }
    // The whole message goes out in one fputs call.
    std::fputs(Out.c_str(), stderr);
}

// Returns kGoOn to go on, else the exit code of the first error or of --help or --version.
int ParseArguments(int argc, char** argv, TOptions& Options)
{
    // The fixed settings come before every option, so within any one rank they are the earliest.
    for (const TProgramSetting& P : kProgramSettings)
        Options.CommandSettings.push_back(
            {TCommandSetting::rkProgram, FindSetting(P.Name), P.Value, "qorva-cli"});
    const std::vector<option> Long = LongOptions();
    const std::string Short = ShortOptions();
    // opterr 0 keeps getopt_long silent; every message comes from ReportUnknown or ApplyOption.
    opterr = 0;
    optind = 0; // from the start, with getopt's own state reset
    for (;;) {
        // The argument getopt_long reads next, also inside a bundle (-fq).
        const int Current = std::max(optind, 1);
        const int Value = getopt_long(argc, argv, Short.c_str(), Long.data(), nullptr);
        if (Value == -1)
            break;
        // Value 1 is a non-option argument, returned in place by the leading "-" of Short.
        if (Value == 1) { // a path among the options
            Options.Paths.emplace_back(optarg);
            continue;
        }
        bool Opposite = false;
        const TCliOption* Option = nullptr;
        // ':' is a missing value: the row named by optopt is applied with a null value, so
        // ApplyOption reports it with the row's own words.
        if (Value == ':') {
            Option = OptionOfValue(optopt, Opposite);
            optarg = nullptr;
        } else if (Value != '?') {
            Option = OptionOfValue(Value, Opposite);
        }
        // An unknown or ambiguous option, or a value no row has, ends parsing with ecUsage.
        if (!Option) {
            ReportUnknown(argv[Current], optopt);
            return ecUsage;
        }
        // Options take effect in the order given, so for a field set directly (--output) the later
        // wins.
        if (const int Code = ApplyOption(Options, *Option, optarg, Opposite); Code != kGoOn)
            return Code;
    }
    // Only arguments after "--" are left here; the rest came back as value 1.
    for (int I = optind; I < argc; ++I) // after "--"
        Options.Paths.emplace_back(argv[I]);
    return CheckJobs(Options);
}

TStoredValues CommandOverrides(const TOptions& Options)
{
    // A copy is stable-sorted by Rank, keeping command-line order within a rank, and fed to
    // StoredValuesOf in that order.
    std::vector<TCommandSetting> Ordered = Options.CommandSettings;
    std::stable_sort(Ordered.begin(), Ordered.end(),
                     [](const auto& A, const auto& B) { return A.Rank < B.Rank; });
    TStoredValues Stored;
    std::string Error;
    for (const TCommandSetting& S : Ordered)
        StoredValuesOf(*S.Row, S.Value, Stored, Error);
    return Stored;
}

void ShowSettings(std::FILE* Out, const TOptions& Options, const ProfileFile& File,
                  const ProfileFile& Effective)
{
    // The origin of each setting the command line gives: the last one of
    // the highest rank.
    std::map<std::string_view, const TCommandSetting*> FromCommandLine;
    // A later entry replaces an earlier one of equal or lower rank, the order in which
    // CommandOverrides applies them.
    for (const TCommandSetting& S : Options.CommandSettings) {
        const TCommandSetting*& Known = FromCommandLine[S.Row->Name];
        if (!Known || Known->Rank <= S.Rank)
            Known = &S;
    }
    std::fprintf(Out, "# settings file: %s%s\n", File.Path().c_str(),
                 FileExists(File.Path()) ? "" : " (none: the defaults)");
    // One line per row of the settings table: NAME=VALUE from the effective profile, then its
    // origin, which is the option or "--set" text, "settings file" or "default".
    for (const TSettingRow& Row : SettingsTable()) {
        std::string Line = std::string(Row.Name) + "=" + SettingValue(Row, Effective);
        std::string Origin;
        if (const auto Found = FromCommandLine.find(Row.Name); Found != FromCommandLine.end())
            Origin = Found->second->Origin;
        else
            Origin = IsSettingStored(Row, File) ? "settings file" : "default";
        // Pads short lines to 32 columns so the origins line up; longer ones stay as they are.
        if (Line.size() < 32)
            Line.resize(32, ' ');
        std::fprintf(Out, "%s # %s\n", Line.c_str(), Origin.c_str());
    }
}
