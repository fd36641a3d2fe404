// qorva-cli: converts text files, folders and shortcuts into one PDF from a
// terminal or a script, with the stored settings and without a display.
#include "batch/Batch.h"

#include "platform/AsciiCase.h"
#include "platform/FileSystem.h"
#include "platform/SettingsLocation.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <spawn.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kProgram = "qorva-cli";

enum TExitCode { ecSuccess = 0, ecFailure = 1, ecUsage = 2, ecCancelled = 130 };

void PrintError(const std::string& Message)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, Message.c_str());
}

void PrintUsage(std::FILE* Out)
{
    std::fputs(
        "Usage: qorva-cli [OPTION]... PATH...\n"
        "Convert text files into one PDF with the settings of PDF Vellumark.\n"
        "\n"
        "Each PATH is a text file, a folder (its files, not its subfolders), a\n"
        ".lnk shortcut to either, or - for standard input (named stdin in the\n"
        "PDF; needs --output). The files are sorted by name (- sorts as its own\n"
        "name) and converted in that order.\n"
        "\n"
        "Each file's encoding is decided on its own: a byte-order mark (UTF-8,\n"
        "UTF-16) decides; else valid UTF-8 with non-ASCII bytes is UTF-8; else\n"
        "the bytes are Shift-JIS (code page 932). The Japanese fonts show code\n"
        "page 932, Courier New, Arial and Times New Roman Windows-1252; any other\n"
        "character is printed as \"?\" and counted in a message per file.\n"
        "\n"
        "  -o, --output FILE     write the PDF to FILE (- for standard output, which\n"
        "                        then carries nothing else). Without it the PDF is\n"
        "                        named after the first PATH when that is a folder\n"
        "                        (FOLDER.pdf beside it), else after the first file\n"
        "                        (extension replaced by .pdf)\n"
        "  -s, --settings FILE   read the settings from FILE instead of the settings\n"
        "                        file that the desktop program qorva writes (a\n"
        "                        missing file means the default settings; one that\n"
        "                        cannot be read is an error)\n"
        "  -f, --force           replace an existing output without asking\n"
        "  -q, --quiet           show no progress line and no message about\n"
        "                        characters the font cannot show\n"
        "  -j, --jobs N          compress the pages on N threads at once (default:\n"
        "                        one per processor); the PDF is the same for any N\n"
        "      --encoding ENC    read every file as ENC: auto (the default, decided\n"
        "                        per file as above), utf-8, utf-16 (little-endian\n"
        "                        without a byte-order mark) or cp932. Bytes invalid\n"
        "                        in UTF-8 or UTF-16 are printed as \"?\"\n"
        "      --form-feed       a form feed (0x0C) ends the page; the rest of its\n"
        "                        line starts the next page\n"
        "      --open            open the finished PDF with xdg-open\n"
        "  -h, --help            show this help and exit\n"
        "      --version         show the version and exit\n"
        "\n"
        "An existing output is replaced only with --force, or when the stored\n"
        "setting \"confirm overwriting\" is off, or after a yes on the terminal;\n"
        "without a terminal it is left alone and the run fails.\n"
        "On success the path of the PDF is printed on standard output (unless\n"
        "the PDF itself went there).\n"
        "\n"
        "With SOURCE_DATE_EPOCH set (seconds since 1970-01-01 00:00 UTC), every\n"
        "date in the PDF (creation and modification date, the date on the pages)\n"
        "is that moment in the local time zone, so two runs give the same bytes.\n"
        "\n"
        "Exit status: 0 written (a failure after that, such as closing the file, is\n"
        "a warning), 1 failed or refused, 2 wrong usage, no input or a settings file\n"
        "that cannot be read,\n"
        "130 cancelled (SIGINT, SIGTERM, SIGHUP or SIGQUIT): nothing is written then.\n",
        Out);
}

struct TOptions {
    std::string Output;
    std::string Settings;
    std::string Jobs;
    int JobCount = 0; // 0: one per processor
    std::string Encoding;
    bool FormFeed = false;
    bool Force = false;
    bool Quiet = false;
    bool Open = false;
    std::vector<std::string> Paths;
};

// Parses the command line; returns -1 to go on, else the exit code.
int ParseArguments(int argc, char** argv, TOptions& Options)
{
    bool OptionsEnded = false;
    for (int I = 1; I < argc; ++I) {
        const std::string_view Arg = argv[I];
        if (OptionsEnded || Arg.size() < 2 || Arg[0] != '-') {
            Options.Paths.emplace_back(Arg);
            continue;
        }
        if (Arg == "--") {
            OptionsEnded = true;
            continue;
        }
        // Options that take a value: "-o FILE", "-oFILE", "--output FILE",
        // "--output=FILE" (and the same for -s / --settings, -j / --jobs;
        // --encoding has no short form).
        struct TValueOption {
            std::string_view Short, Long;
            std::string* Value;
            const char* What;
        };
        const TValueOption ValueOptions[] = {
            {"-o", "--output", &Options.Output, "a file name"},
            {"-s", "--settings", &Options.Settings, "a file name"},
            {"-j", "--jobs", &Options.Jobs, "a number"},
            {"", "--encoding", &Options.Encoding, "an encoding"}};
        bool Matched = false;
        for (const TValueOption& V : ValueOptions) {
            std::string Value;
            if ((!V.Short.empty() && Arg == V.Short) || Arg == V.Long) {
                if (I + 1 < argc)
                    Value = argv[++I];
            } else if (Arg.starts_with(V.Long) && Arg.size() > V.Long.size() &&
                       Arg[V.Long.size()] == '=') {
                Value = std::string(Arg.substr(V.Long.size() + 1));
            } else if (!V.Short.empty() && Arg.starts_with(V.Short) && Arg[1] != '-') {
                Value = std::string(Arg.substr(V.Short.size()));
            } else {
                continue;
            }
            if (Value.empty()) {
                PrintError("option " + std::string(V.Long) + " needs " + V.What);
                return ecUsage;
            }
            *V.Value = Value;
            Matched = true;
            break;
        }
        if (Matched)
            continue;
        if (Arg == "-f" || Arg == "--force")
            Options.Force = true;
        else if (Arg == "-q" || Arg == "--quiet")
            Options.Quiet = true;
        else if (Arg == "--open")
            Options.Open = true;
        else if (Arg == "--form-feed")
            Options.FormFeed = true;
        else if (Arg == "-h" || Arg == "--help") {
            PrintUsage(stdout);
            return ecSuccess;
        } else if (Arg == "--version") {
            std::printf("qorva-cli %s (PDF Vellumark - Text Edition v1.00)\n", QORVA_VERSION);
            return ecSuccess;
        } else {
            PrintError("unknown option " + std::string(Arg) + " (see --help)");
            return ecUsage;
        }
    }
    if (!Options.Jobs.empty()) {
        const char* End = Options.Jobs.data() + Options.Jobs.size();
        const auto [Ptr, Error] = std::from_chars(Options.Jobs.data(), End, Options.JobCount);
        if (Error != std::errc() || Ptr != End || Options.JobCount < 1 || Options.JobCount > 1024) {
            PrintError("option --jobs needs a number from 1 to 1024, not " + Options.Jobs);
            return ecUsage;
        }
    }
    return -1;
}

// Checks the options about encodings and the standard streams and fills Read
// from them; returns -1 to go on, else the exit code.
int CheckStreamOptions(const TOptions& Options, TReadOptions& Read)
{
    if (!Options.Encoding.empty() && !ParseTextEncoding(Options.Encoding, Read.Encoding)) {
        PrintError("unknown encoding " + Options.Encoding + " (auto, utf-8, utf-16 or cp932)");
        return ecUsage;
    }
    Read.FormFeed = Options.FormFeed;
    const auto StdinCount = std::count(Options.Paths.begin(), Options.Paths.end(), kStandardStream);
    if (StdinCount > 1) {
        PrintError("standard input (-) can be read only once");
        return ecUsage;
    }
    if (StdinCount == 1 && Options.Output.empty()) {
        PrintError("reading standard input needs --output (a file, or - for standard output)");
        return ecUsage;
    }
    if (Options.Output == kStandardStream) {
        if (isatty(STDOUT_FILENO)) {
            PrintError("standard output is a terminal: redirect it or name a file with --output");
            return ecUsage;
        }
        if (Options.Open) {
            PrintError("--open needs the PDF in a file, not on standard output");
            return ecUsage;
        }
    }
    return -1;
}

// The progress line on a terminal: a bar, the percentage and the caption.
class TTerminalProgress : public TProgressView {
public:
    explicit TTerminalProgress(bool Visible) : Visible_(Visible) {}

    void ShowProgress() override
    {
        Shown_ = true;
        Draw();
    }
    void HideProgress() override
    {
        if (Shown_ && Visible_) {
            std::fputs("\r\033[2K", stderr);
            std::fflush(stderr);
        }
        Shown_ = false;
    }
    void SetCaption(const std::string& Caption) override
    {
        Caption_ = Caption;
        Draw();
    }
    void UpdateProgress(int Min, int Max, int Position) override
    {
        int Percent = Max > Min ? static_cast<int>((int64_t(Position) - Min) * 100 / (Max - Min)) : 0;
        Percent = std::clamp(Percent, 0, 100);
        // Redrawn only when the line changes.
        if (Percent == Percent_)
            return;
        Percent_ = Percent;
        Draw();
    }

private:
    void Draw()
    {
        if (!Shown_ || !Visible_)
            return;
        constexpr int kBarWidth = 30;
        const int Filled = Percent_ * kBarWidth / 100;
        std::string Line = "\r[";
        Line.append(static_cast<size_t>(Filled), '#');
        Line.append(static_cast<size_t>(kBarWidth - Filled), '.');
        Line += "] ";
        char Number[8];
        std::snprintf(Number, sizeof Number, "%3d%% ", Percent_);
        Line += Number;
        Line += Caption_;
        Line += "\033[K";
        std::fputs(Line.c_str(), stderr);
        std::fflush(stderr);
    }

    bool Visible_;
    bool Shown_ = false;
    int Percent_ = 0;
    std::string Caption_ = kCaptionCreating;
};

// Starts xdg-open on the file without a shell and without waiting for it;
// its own output does not mix with ours.
void OpenInViewer(const std::string& FileName)
{
    // A name that starts with "-" must not be read as an option.
    std::string Argument = FileName.starts_with("-") ? "./" + FileName : FileName;
    char Program[] = "xdg-open";
    char* Argv[] = {Program, Argument.data(), nullptr};
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t Child;
    const int Error = posix_spawnp(&Child, Program, &Actions, nullptr, Argv, environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Error != 0)
        PrintError(std::string("cannot start xdg-open: ") + std::strerror(Error));
}

// The batch run's questions and reports on the terminal. There is no order
// dialog and no save dialog: the options name the output.
class TTerminalFrontEnd : public TBatchFrontEnd {
public:
    explicit TTerminalFrontEnd(const TOptions& Options) : Options_(Options) {}

    void Skipped(const std::string& Path, const std::string& Reason) override
    {
        PrintError(Path + ": " + Reason);
    }
    bool ChooseOrder(TStringList&) override { return true; }
    bool AskOutputName(std::string&) override { return false; }
    // Asks on the terminal; without one the file is left alone. Standard
    // input that carries text cannot also carry the answer.
    bool MayReplace(const std::string& OutputName) override
    {
        if (ReadsStandardInput() || !isatty(STDIN_FILENO)) {
            PrintError(OutputName + ": the file exists; use --force to replace it");
            return false;
        }
        std::fprintf(stderr, "%s\n%s [y/N] ", OutputName.c_str(), kOverwriteQuestion);
        std::fflush(stderr);
        char Answer[64];
        const bool Yes = std::fgets(Answer, sizeof Answer, stdin) && IsYes(Answer);
        if (!Yes && !SignalReceived())
            PrintError(OutputName + ": left as it was");
        return Yes;
    }
    bool ConversionStarts(const std::string&) override
    {
        ConversionJobs = Options_.JobCount;
        return true;
    }
    std::unique_ptr<TProgressView> CreateProgressView() override
    {
        return std::make_unique<TTerminalProgress>(!Options_.Quiet && isatty(STDERR_FILENO));
    }
    void ReportError(const std::exception& Error) override
    {
        if (dynamic_cast<const std::bad_alloc*>(&Error))
            PrintError(std::string(kOutOfMemoryText) + "(out of memory)");
        else
            PrintError(Error.what());
    }
    // Told when the conversion has ended and the progress line is gone.
    void LostCharacters(const std::string& Path, int64_t Lost) override
    {
        if (!Options_.Quiet)
            Lost_.emplace_back(InputDisplayName(Path), Lost);
    }
    void Warning(const std::string& Message) override { PrintError("warning: " + Message); }
    // The files with characters the font cannot show, then the path of the
    // PDF on standard output, for scripts (unless the PDF itself went there).
    void Converted(const std::string& OutputName) override
    {
        for (const auto& [Path, Lost] : Lost_)
            PrintError(Path + ": " + std::to_string(Lost) + (Lost == 1 ? " character" : " characters") +
                       " not in the font's encoding, printed as \"?\"");
        if (OutputName == kStandardStream)
            return;
        std::printf("%s\n", OutputName.c_str());
        std::fflush(stdout);
    }
    void OpenInViewer(const std::string& OutputName) override { ::OpenInViewer(OutputName); }

private:
    static bool IsYes(const char* Answer)
    {
        const std::string_view A(Answer, std::strcspn(Answer, "\r\n"));
        return EqualsIgnoringCase(A, "y") || EqualsIgnoringCase(A, "yes");
    }

    bool ReadsStandardInput() const
    {
        return std::find(Options_.Paths.begin(), Options_.Paths.end(), kStandardStream) !=
               Options_.Paths.end();
    }

    const TOptions& Options_;
    std::vector<std::pair<std::string, int64_t>> Lost_;
};

} // namespace

int main(int argc, char** argv)
{
    // The user's locale, as the desktop program has it: messages of the C
    // library follow it, the numbers written into the PDF never do.
    std::setlocale(LC_ALL, "");
    TOptions Options;
    if (const int Code = ParseArguments(argc, argv, Options); Code >= 0)
        return Code;
    if (Options.Paths.empty()) {
        PrintError("no input given (see --help)");
        return ecUsage;
    }
    TBatchOptions Batch;
    if (const int Code = CheckStreamOptions(Options, Batch.Read); Code >= 0)
        return Code;
    Batch.StandardStreams = true;
    InstallCancelSignals();

    Batch.SettingsFile = Options.Settings.empty() ? DefaultSettingsPath() : Options.Settings;
    if (!Options.Settings.empty()) {
        // A settings file that exists but cannot be read is never silently
        // replaced by the defaults.
        int OpenError = 0;
        if (!ReadRegularFile(Batch.SettingsFile, 1, &OpenError)) {
            if (OpenError == ENOENT) {
                PrintError(Batch.SettingsFile + ": no such settings file, the defaults are used");
            } else {
                PrintError(Batch.SettingsFile + ": cannot read the settings file: "
                           + (OpenError ? std::strerror(OpenError) : "not a regular file"));
                return ecUsage;
            }
        }
    }
    Batch.OutputName = Options.Output;
    Batch.AskSaveLocation = false;
    Batch.ChooseOrder = false;
    Batch.OpenAfterConversion = Options.Open;
    if (Options.Force)
        Batch.ConfirmOverwrite = false;

    TTerminalFrontEnd Terminal(Options);
    switch (RunBatch(Options.Paths, Batch, Terminal)) {
    case TBatchResult::brConverted:
        return ecSuccess;
    case TBatchResult::brNothingToConvert:
        PrintError("no file to convert");
        return ecUsage;
    case TBatchResult::brDeclined:
        return SignalReceived() ? ecCancelled : ecFailure;
    case TBatchResult::brCancelled:
        if (!Options.Quiet)
            PrintError("cancelled, nothing written");
        return ecCancelled;
    case TBatchResult::brFailed:
        break;
    }
    return ecFailure;
}
