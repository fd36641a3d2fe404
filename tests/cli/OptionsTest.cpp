// qorva-cli's options: each one reaches the setting it names (seen through
// --show-settings and in the PDF's bytes), GNU conventions hold, wrong usage
// is told, and the settings file is never written.
#include "CliTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Each test gets a fresh TTestFolder. Its path is passed to every run as the folder the run works
// in, so relative names such as s.ini and a.txt resolve inside it.
class CliOptions : public ::testing::Test {
protected:
    TTestFolder Folder;
};

// The value and the origin --show-settings gives for Name.
std::pair<std::string, std::string> Shown(const std::string& Out, const std::string& Name)
{
    // The leading newline anchors the match to a line start, so "paper" cannot match
    // "\ncustom-paper=". The first line of the output can never match. A missing name returns an
    // empty pair, so the test's comparison fails visibly.
    const size_t Start = Out.find("\n" + Name + "=");
    if (Start == std::string::npos)
        return {};
    // If the last line has no newline, End is npos and substr clamps the length to the end of the
    // output.
    const size_t End = Out.find('\n', Start + 1);
    const std::string Line = Out.substr(Start + 1, End - Start - 1);
    // rfind takes the last " # ", so a value that itself contains " # " stays in the value.
    const size_t Hash = Line.rfind(" # ");
    // Trace "paper=a4   # default": Name.size() is 5 and Hash is 10, so this takes substr(6, 4),
    // which is "a4  ".
    std::string Value = Line.substr(Name.size() + 1, Hash - Name.size() - 1);
    // Trims the padding before " # ". A value of only spaces becomes empty (npos + 1 is 0), which
    // is how the expected "" for header-center is met.
    Value.erase(Value.find_last_not_of(' ') + 1);
    // The origin is everything after " # ", for example "default", "settings file", "qorva-cli" or
    // the option that set it.
    return {Value, Line.substr(Hash + 3)};
}

// For each case, checks the value and the origin --show-settings reports. Later options override
// earlier ones: "--landscape --portrait" gives portrait. A named option beats --set in either
// order. Between two --set the last one wins.
TEST_F(CliOptions, EachOptionSetsItsSetting)
{
    // The file supplies a font, so the "settings file" origin can be observed. Cases with --font
    // or --set font show options overriding it.
    Folder.Write("s.ini", "[GroupBox2]\nFntNameConbo=9\nFntBold=1\n[TabSheet4]\nCheckBox20=1\n");
    // Args is appended after the fixed arguments. Values are normalized ("A3" becomes a3, "yes"
    // becomes on) and keep their units ("1in"). --margins spreads one, two or four lengths over
    // top, bottom, inside and outside. --header and --footer split on '|' into left, center and
    // right.
    struct {
        std::vector<std::string> Args;
        const char* Name;
        const char* Value;
        const char* Origin;
    } const Cases[] = {
        {{}, "paper", "a4", "default"},
        {{}, "font", "times", "settings file"},
        {{}, "open-pdf", "off", "qorva-cli"}, // the desktop's choice opens nothing here
        {{"--paper", "b5"}, "paper", "b5", "--paper"},
        {{"--paper=A3"}, "paper", "a3", "--paper"},
        {{"--pap", "a5"}, "paper", "a5", "--paper"}, // an unambiguous abbreviation
        {{"--landscape"}, "orientation", "landscape", "--landscape"},
        {{"--landscape", "--portrait"}, "orientation", "portrait", "--portrait"},
        {{"--portrait", "--set", "orientation=landscape"}, "orientation", "portrait", "--portrait"},
        {{"--set", "orientation=landscape", "--set", "orientation=portrait"}, "orientation",
         "portrait", "--set"},
        {{"--binding", "right"}, "binding", "right", "--binding"},
        {{"--paper", "Letter"}, "paper", "letter", "--paper"},
        {{"--paper", "100x150mm"}, "paper", "custom", "--paper"},
        {{"--paper", "100x150mm"}, "custom-paper", "100x150mm", "--paper"},
        {{"--margins", "12"}, "margin-outside", "12", "--margins"},
        {{"--margins", "12,1in"}, "margin-bottom", "12", "--margins"},
        {{"--margins", "12,1in"}, "margin-inside", "1in", "--margins"},
        {{"--margins", "1,2,3,4cm"}, "margin-outside", "4cm", "--margins"},
        {{"--set", "margin-top=0.5in"}, "margin-top", "0.5in", "--set"},
        {{"--columns", "3"}, "columns", "3", "--columns"},
        {{"--wrap", "word"}, "wrap", "word", "--wrap"},
        {{"--wrap-mark"}, "wrap-mark", "on", "--wrap-mark"},
        {{"--header", "{file}||{date:%Y}"}, "header-left", "{file}", "--header"},
        {{"--header", "{file}||{date:%Y}"}, "header-center", "", "--header"},
        {{"--header", "{file}||{date:%Y}"}, "header-right", "{date:%Y}", "--header"},
        {{"--footer", "|{page} of {pages}"}, "footer-center", "{page} of {pages}", "--footer"},
        {{"--footer", "|{page} of {pages}"}, "footer-right", "", "--footer"},
        {{"--set", "footer-left={path}"}, "footer-left", "{path}", "--set"},
        {{"--column-gap=6"}, "column-gap", "6", "--column-gap"},
        {{"--font", "mincho"}, "font", "mincho", "--font"},
        {{"--set", "font=Courier"}, "font", "courier", "--set"},
        {{"--font-size=12"}, "font-size", "12", "--font-size"},
        {{"--no-bold"}, "bold", "off", "--no-bold"},
        {{"--italic"}, "italic", "on", "--italic"},
        {{"--tab-width", "4"}, "tab-width", "4", "--tab-width"},
        {{"--line-numbers"}, "line-numbers", "on", "--line-numbers"},
        {{"--no-header"}, "header", "off", "--no-header"},
        {{"--header-text", "Weekly report"}, "header-text", "Weekly report", "--header-text"},
        {{"--no-date"}, "date", "off", "--no-date"},
        {{"--no-page-numbers"}, "page-numbers", "off", "--no-page-numbers"},
        {{"--no-frame"}, "frame", "off", "--no-frame"},
        {{"--rule"}, "rule", "on", "--rule"},
        {{"--no-outline"}, "outline", "off", "--no-outline"},
        {{"--no-compress"}, "compress", "off", "--no-compress"},
        {{"--title", "T"}, "title", "T", "--title"},
        {{"--author", "A"}, "author", "A", "--author"},
        {{"--subject", "S"}, "subject", "S", "--subject"},
        {{"--keywords", "k1 k2"}, "keywords", "k1 k2", "--keywords"},
        {{"--no-outline-panel"}, "outline-panel", "off", "--no-outline-panel"},
        {{"--zoom", "actual-size"}, "zoom", "actual-size", "--zoom"},
        {{"--page-layout", "facing"}, "page-layout", "facing", "--page-layout"},
        {{"--fit-window"}, "fit-window", "on", "--fit-window"},
        {{"--center-window"}, "center-window", "on", "--center-window"},
        {{"--full-screen"}, "full-screen", "on", "--full-screen"},
        {{"--hide-menubar"}, "hide-menubar", "on", "--hide-menubar"},
        {{"--hide-toolbar"}, "hide-toolbar", "on", "--hide-toolbar"},
        {{"--hide-window-ui"}, "hide-window-ui", "on", "--hide-window-ui"},
        {{"-f"}, "confirm-overwrite", "off", "--force"},
        {{"--open"}, "open-pdf", "on", "--open"},
        {{"--set", "open-pdf=yes"}, "open-pdf", "on", "--set"},
    };
    // Every run rereads s.ini, so cases do not affect each other.
    for (const auto& Case : Cases) {
        std::vector<std::string> Args = {"-s", "s.ini", "--show-settings"};
        Args.insert(Args.end(), Case.Args.begin(), Case.Args.end());
        // One test holds many cases, so the trace names the arguments of a failing one.
        SCOPED_TRACE(testing::PrintToString(Args));
        const TRunResult R = RunCli(Args, Folder.Path());
        // ASSERT stops at the first failed run, because its output would make Shown meaningless.
        ASSERT_EQ(R.Exit, 0) << R.Err;
        EXPECT_EQ(Shown(R.Out, Case.Name), std::make_pair(std::string(Case.Value), std::string(Case.Origin)));
    }
}

// The options give the bytes the same choices give from the settings file.
TEST_F(CliOptions, OptionsGiveTheBytesOfTheStoredKeys)
{
    // Builds one long line of 40 words, about 270 bytes ("word0 " is 6 bytes, "word10 " is 7).
    // Wrap and margin settings then change the layout.
    std::string Long;
    for (int I = 0; I < 40; ++I)
        Long += "word" + std::to_string(I) + " ";
    // The tab in the first line makes --tab-width affect the PDF.
    Folder.Write("a.txt", "first\tline\nsecond line\n" + Long + "\n");
    // Ini holds the stored keys that should produce the same PDF as Args.
    struct {
        std::vector<std::string> Args;
        const char* Ini;
    } const Cases[] = {
        {{"--font", "mincho", "--bold", "--italic", "--font-size=12"},
         "[GroupBox2]\nFntNameConbo=1\nFntBold=1\nFntItalic=1\nFntSizeConbo=9\n"},
        {{"--landscape", "--paper", "a3", "--line-numbers", "--rule", "--no-frame", "--tab-width",
          "2"},
         "[GroupBox1]\nComboBox1=0\nRadioButton2=1\n[GroupBox3]\nCheckBox8=1\nCheckBox7=1\n"
         "CheckBox6=0\n[GroupBox4]\nTabRadio1=1\n"},
        {{"--paper", "letter", "--margins", "15,20", "--columns", "2", "--column-gap", "5"},
         "[GroupBox1]\nComboBox1=5\n[PageSetup]\nMarginTop=15\nMarginBottom=15\nMarginInside=20\n"
         "MarginOutside=20\nColumns=2\nColumnGap=5\n"},
        {{"--paper", "100x150mm", "--margins", "1,2,3,4"},
         "[PageSetup]\nCustomPaper=100x150mm\nMarginTop=1\nMarginBottom=2\nMarginInside=3\n"
         "MarginOutside=4\n[GroupBox1]\nComboBox1=10\n"},
        {{"--header", "{file}||{date:%Y-%m-%d}", "--footer", "|{page} of {pages}|"},
         "[PageSetup]\nHeaderLeft={file}\nHeaderCenter=\nHeaderRight={date:%Y-%m-%d}\nFooterLeft=\n"
         "FooterCenter={page} of {pages}\nFooterRight=\n"},
        {{"--wrap", "word", "--wrap-mark"}, "[PageSetup]\nWrap=1\nWrapMark=1\n"},
        {{"--wrap=cut"}, "[PageSetup]\nWrap=2\n"},
        {{"--no-header", "--no-date", "--no-page-numbers", "--no-outline", "--no-compress"},
         "[GroupBox3]\nCheckBox3=0\nCheckBox5=0\nCheckBox4=0\nCheckBox2=0\nCheckBox1=0\n"},
        {{"--header-text", "Report", "--title", "T", "--author", "A", "--subject", "S",
          "--keywords", "K", "--zoom", "actual-size", "--page-layout", "facing",
          "--no-outline-panel", "--fit-window", "--center-window", "--full-screen",
          "--hide-menubar", "--hide-toolbar", "--hide-window-ui", "--binding", "right"},
         "[GroupBox3]\nEdit1=Report\n[GroupBox5]\nRadioButton4=0\nComboBox4=3\nComboBox5=3\n"
         "[GroupBox6]\nCheckBox9=1\nCheckBox10=1\nCheckBox11=1\n[GroupBox7]\nCheckBox12=1\n"
         "CheckBox13=1\nCheckBox14=1\n[GroupBox8]\nEdit2=T\nEdit3=S\nEdit4=A\nEdit5=K\n"
         "ComboBox6=1\n"},
    };
    // A fixed SOURCE_DATE_EPOCH and time zone keep dates stable, so PDFs from separate runs can be
    // compared byte for byte.
    const std::vector<std::string> Env = {"SOURCE_DATE_EPOCH=1700000000", "TZ=UTC"};
    // The options runs and the baseline start from an empty settings file, so only the options
    // differ from defaults.
    Folder.Write("empty.ini", "");
    // plain.pdf is the baseline with no options, built once for all cases.
    ASSERT_EQ(RunCli({"-fq", "-s", "empty.ini", "-o", "plain.pdf", "a.txt"}, Folder.Path(), Env).Exit, 0);
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Ini);
        // -f lets each case replace the previous case's options.pdf without asking.
        std::vector<std::string> Args = {"-fq", "-s", "empty.ini", "-o", "options.pdf", "a.txt"};
        Args.insert(Args.end(), Case.Args.begin(), Case.Args.end());
        ASSERT_EQ(RunCli(Args, Folder.Path(), Env).Exit, 0);
        // keys.ini is rewritten for each case.
        Folder.Write("keys.ini", Case.Ini);
        ASSERT_EQ(RunCli({"-fq", "-s", "keys.ini", "-o", "keys.pdf", "a.txt"}, Folder.Path(), Env).Exit, 0);
        const std::string Pdf = ReadFileBytes(Folder / "options.pdf");
        // EXPECT_TRUE instead of EXPECT_EQ avoids printing two whole PDFs on a mismatch.
        EXPECT_TRUE(Pdf == ReadFileBytes(Folder / "keys.pdf"));
        // Each case must change the bytes. Otherwise the equality above could hold only because
        // both runs ignore the setting.
        EXPECT_TRUE(Pdf != ReadFileBytes(Folder / "plain.pdf"));
    }
}

TEST_F(CliOptions, BundledShortOptionsAndJoinedValues)
{
    Folder.Write("a.txt", "a\n");
    // An existing out.pdf makes the run rely on -f to replace it.
    Folder.Write("out.pdf", "old");
    Folder.Write("s.ini", "");
    // -fq replaces without asking and quietly; -sFILE and -oFILE are joined.
    const TRunResult R = RunCli({"-fqss.ini", "-oout.pdf", "a.txt"}, Folder.Path());
    ASSERT_EQ(R.Exit, 0) << R.Err;
    // Quiet mode prints only the output name to standard output and nothing to standard error.
    EXPECT_EQ(R.Out, "out.pdf\n");
    EXPECT_EQ(R.Err, "");
    // The old "old" content is gone, so the file was replaced by a PDF.
    EXPECT_TRUE(ReadFileBytes(Folder / "out.pdf").starts_with("%PDF-1.3"));
    // Options after the paths, and "--" before a path that looks like one.
    Folder.Write("-f.txt", "b\n");
    const TRunResult After = RunCli({"-s", "s.ini", "-o", "two.pdf", "--", "-f.txt"}, Folder.Path());
    EXPECT_EQ(After.Exit, 0) << After.Err;
    // Options after the input path still take effect, including the joined --output= form.
    const TRunResult Later = RunCli({"a.txt", "-fq", "-s", "s.ini", "--output=later.pdf"}, Folder.Path());
    EXPECT_EQ(Later.Exit, 0) << Later.Err;
    EXPECT_EQ(Later.Out, "later.pdf\n");
}

// Each usage error exits with 2 and names its cause on standard error.
TEST_F(CliOptions, WrongUsageIsTold)
{
    Folder.Write("a.txt", "a\n");
    struct {
        std::vector<std::string> Args;
        // Message needs to be only a part of standard error. The --paper case checks just the
        // start of the value list.
        const char* Message;
    } const Cases[] = {
        {{"--no-such-option", "a.txt"}, "unknown option --no-such-option (see --help)"},
        {{"-fz", "a.txt"}, "unknown option -z (see --help)"},
        {{"--se", "x", "a.txt"}, "ambiguous option --se (--settings, --set)"},
        {{"--force=yes", "a.txt"}, "option --force takes no value"},
        {{"a.txt", "-o"}, "option --output needs a file name"},
        {{"--output=", "a.txt"}, "option --output needs a file name"},
        {{"--paper"}, "option --paper needs a value (a3, a4, a5, b4, b5, letter, "},
        {{"--paper", "a9", "a.txt"},
         "option --paper takes a3, a4, a5, b4, b5, letter, legal, tabloid, a6, b6, custom or system, "
         "or a size such as 100x150mm or 8.5x11in, not \"a9\""},
        {{"--margins", "1,2,3", "a.txt"}, "option --margins takes one, two or four lengths"},
        {{"--margins", "1,wide", "a.txt"}, "option --margins takes a length in mm"},
        {{"--columns", "5", "a.txt"}, "option --columns takes 1 to 4, not \"5\""},
        {{"--header", "a|b|c|d", "a.txt"}, "option --header takes at most three fields"},
        {{"--set", "papr=a4", "a.txt"}, "unknown setting papr (see --show-settings)"},
        {{"--set", "paper", "a.txt"}, "option --set needs NAME=VALUE, not \"paper\""},
        {{"--set", "bold=maybe", "a.txt"}, "setting bold takes on or off, not \"maybe\""},
        {{"--set", "choose-order=on", "a.txt"}, "no order dialog"},
        {{"--title", std::string(300, 't'), "a.txt"}, "option --title takes at most 254 bytes"},
        {{"-s", "none.ini"}, "no input given"},
    };
    // Every case runs in the same folder, with a.txt present.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Message);
        const TRunResult R = RunCli(Case.Args, Folder.Path());
        EXPECT_EQ(R.Exit, 2);
        // A substring search, so the program prefix and any further text do not matter.
        EXPECT_NE(R.Err.find(Case.Message), std::string::npos) << R.Err;
    }
    // No failed usage produced the default output, which is named after the input (a.txt gives
    // a.pdf).
    EXPECT_FALSE(std::filesystem::exists(Folder / "a.pdf"));
}

TEST_F(CliOptions, TheSettingsFileIsNeverWritten)
{
    Folder.Write("a.txt", "a\n");
    // The comment line means any rewrite, even one with the same settings, changes the bytes
    // compared later.
    const std::string Ini = "; kept as it is\n[GroupBox2]\nFntBold=1\n";
    const std::string Path = Folder.Write("s.ini", Ini);
    // Same bytes alone would not prove the file untouched. mtime reveals a rewrite in place, and
    // the inode reveals replacement by rename.
    struct stat Before {};
    ASSERT_EQ(stat(Path.c_str(), &Before), 0);
    // The runs cover --show-settings and conversions that set values through both --set and named
    // options. Each of these could tempt a save.
    const std::vector<std::vector<std::string>> Runs = {
        {"--show-settings", "--set", "bold=off", "--landscape"},
        {"-fq", "--set", "bold=off", "--set", "title=New", "--font", "courier", "--paper", "a3", "a.txt"},
        {"-fq", "--no-header", "--set", "tab-width=2", "--set", "confirm-overwrite=on", "a.txt"},
    };
    for (const auto& Args : Runs) {
        // Every run names s.ini, so that file is the one the program would write to.
        std::vector<std::string> All = {"-s", "s.ini"};
        All.insert(All.end(), Args.begin(), Args.end());
        // EXPECT rather than ASSERT, so a failing run does not skip the later runs or the checks
        // on the file.
        EXPECT_EQ(RunCli(All, Folder.Path()).Exit, 0);
    }
    struct stat After {};
    ASSERT_EQ(stat(Path.c_str(), &After), 0);
    EXPECT_EQ(ReadFileBytes(Path), Ini);
    // st_mtim keeps both seconds and nanoseconds, so even a rewrite within the same second is
    // caught.
    EXPECT_EQ(After.st_mtim.tv_sec, Before.st_mtim.tv_sec);
    EXPECT_EQ(After.st_mtim.tv_nsec, Before.st_mtim.tv_nsec);
    EXPECT_EQ(After.st_ino, Before.st_ino);
    // No lock file or new settings file beside it either.
    EXPECT_EQ(EntryNames(Folder.Path()), (std::vector<std::string>{"a.pdf", "a.txt", "s.ini"}));
}

} // namespace
