// qorva-cli: converts text files, folders and shortcuts into one PDF from a
// terminal or a script, with the stored settings and without a display.
#include "batch/Batch.h"
#include "cli/CliOptions.h"
#include "convert/PageSetup.h"

#include "platform/AsciiCase.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/Messages.h"
#include "platform/ProfileFile.h"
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
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Checks the options about encodings and the standard streams and fills Read
// from them; returns kGoOn or the exit code. Open: the PDF is to be
// opened in a viewer. Closed has bit N for each standard stream N that was
// closed at the start.
int CheckStreamOptions(const TOptions& Options, bool Open, unsigned Closed, TReadOptions& Read)
{
    if (!Options.Encoding.empty() && !ParseTextEncoding(Options.Encoding, Read.Encoding)) {
        PrintError(Tr("unknown encoding %1 (auto, utf-8, utf-16, cp932, euc-jp, iso-2022-jp or "
                      "windows-1252)", Options.Encoding));
        return ecUsage;
    }
    Read.FormFeed = Options.FormFeed;
    Read.Ansi = Options.Ansi;
    const auto StdinCount = std::count(Options.Paths.begin(), Options.Paths.end(), kStandardStream);
    if (StdinCount > 1) {
        PrintError(Tr("standard input (-) can be read only once"));
        return ecUsage;
    }
    if (StdinCount == 1 && Options.Output.empty()) {
        PrintError(Tr("reading standard input needs --output (a file, or - for standard output)"));
        return ecUsage;
    }
    if (StdinCount == 1 && (Closed & 1u << STDIN_FILENO)) {
        PrintError(Tr("standard input is closed: there is no text to read for -"));
        return ecUsage;
    }
    if (Options.Output == kStandardStream && (Closed & 1u << STDOUT_FILENO)) {
        PrintError(Tr("standard output is closed: the PDF cannot be written to -"));
        return ecUsage;
    }
    if (Options.Output == kStandardStream) {
        if (isatty(STDOUT_FILENO)) {
            PrintError(Tr("standard output is a terminal: redirect it or name a file with --output"));
            return ecUsage;
        }
        if (Open) {
            PrintError(Tr("--open needs the PDF in a file, not on standard output"));
            return ecUsage;
        }
    }
    return kGoOn;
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
    std::string Caption_ = Tr(kCaptionCreating);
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
        PrintError(Tr("cannot start xdg-open: %1", SystemErrorText(Error)));
}

// The batch run's questions and reports on the terminal. There is no order
// dialog and no save dialog: the options name the output.
class TTerminalFrontEnd : public TBatchFrontEnd {
public:
    explicit TTerminalFrontEnd(const TOptions& Options) : Options_(Options) {}

    void Skipped(const std::string& Path, const std::string& Reason) override
    {
        PrintError(Path + ": " + Reason);
        SkippedAny = true;
    }
    // Left out by the rules: said, but the run still converted what it was given.
    void LeftOut(const std::string& Path, const std::string& Reason) override
    {
        PrintError(Path + ": " + Reason);
    }
    void Incomplete(const std::string& OutputName) override { IncompleteOutput = OutputName; }
    bool ChooseOrder(TStringList&) override { return true; }
    bool AskOutputName(std::string&) override { return false; }
    // Asks on the terminal; without one the file is left alone. Standard
    // input that carries text cannot also carry the answer.
    bool MayReplace(const std::string& OutputName) override
    {
        if (ReadsStandardInput() || !isatty(STDIN_FILENO)) {
            PrintError(Tr("%1: the file exists; use --force to replace it", OutputName));
            return false;
        }
        std::fprintf(stderr, "%s\n%s [y/N] ", OutputName.c_str(), Tr(kOverwriteQuestion).c_str());
        std::fflush(stderr);
        // A signal ends the wait, also one that came just before it.
        pollfd Terminal{STDIN_FILENO, POLLIN, 0};
        while (!SignalReceived() && ::poll(&Terminal, 1, 100) == 0) {
        }
        char Answer[64];
        const bool Yes =
            !SignalReceived() && std::fgets(Answer, sizeof Answer, stdin) && IsYes(Answer);
        if (!Yes && !SignalReceived())
            PrintError(Tr("%1: left as it was", OutputName));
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
            std::fprintf(stderr, "qorva-cli: %s\n", TrText(kOutOfMemoryText));
        else
            PrintError(Error.what());
    }
    // Told when the conversion has ended and the progress line is gone.
    void LostCharacters(const std::string& Path, int64_t Lost) override
    {
        if (!Options_.Quiet)
            Losses_.push_back(
                Lost == 1 ? Tr("%1: 1 character not in the font's encoding, printed as \"?\"",
                               InputDisplayName(Path))
                          : Tr("%1: %2 characters not in the font's encoding, printed as \"?\"",
                               InputDisplayName(Path), Lost));
    }
    void InvalidSequences(const std::string& Path, int64_t Invalid, const char* Encoding) override
    {
        if (!Options_.Quiet)
            Losses_.push_back(
                Invalid == 1
                    ? Tr("%1: 1 byte sequence not valid %2, printed as \"?\"", InputDisplayName(Path),
                         Encoding)
                    : Tr("%1: %2 byte sequences not valid %3, printed as \"?\"",
                         InputDisplayName(Path), Invalid, Encoding));
    }
    void Warning(const std::string& Message) override { PrintError(Tr("warning: %1", Message)); }
    // The files with characters the font cannot show, then the path of the
    // PDF on standard output, for scripts (unless the PDF went to a stream).
    void Converted(const std::string& OutputName) override
    {
        for (const std::string& Loss : Losses_)
            PrintError(Loss);
        if (OutputName == kStandardStream || TOutputFile::IsStreamName(OutputName))
            return; // a stream, not a file that a script could use
        std::printf("%s\n", OutputName.c_str());
        std::fflush(stdout);
    }
    void OpenInViewer(const std::string& OutputName) override { ::OpenInViewer(OutputName); }

    bool SkippedAny = false;      // a named path was not converted
    std::string IncompleteOutput; // a stream that got part of the PDF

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
    std::vector<std::string> Losses_; // what files printed as "?", told at the end
};


// Checks the settings file: one that exists but cannot be read is never
// silently replaced by the defaults, the stored one no more than one named
// on the command line (Named). Returns kGoOn or the exit code.
int CheckSettingsFile(const std::string& SettingsFile, bool Named)
{
    int OpenError = 0;
    if (ReadRegularFile(SettingsFile, 1, &OpenError))
        return kGoOn;
    if (OpenError == ENOENT) {
        if (Named)
            PrintError(Tr("%1: no such settings file, the defaults are used", SettingsFile));
        return kGoOn;
    }
    PrintError(OpenError ? Tr("%1: cannot read the settings file: %2", SettingsFile,
                              SystemErrorText(OpenError))
                         : Tr("%1: cannot read the settings file: not a regular file", SettingsFile));
    return ecUsage;
}

int RunConversion(const TOptions& Options, TBatchOptions& Batch)
{
    TTerminalFrontEnd Terminal(Options);
    switch (RunBatch(Options.Paths, Batch, Terminal)) {
    case TBatchResult::brConverted:
        return Terminal.SkippedAny ? ecSkipped : ecSuccess;
    case TBatchResult::brNothingToConvert:
        PrintError(Tr("no file to convert"));
        return ecUsage;
    case TBatchResult::brDeclined:
        return SignalReceived() ? ecCancelled : ecFailure;
    case TBatchResult::brCancelled:
        if (!Terminal.IncompleteOutput.empty())
            PrintError(Tr("cancelled: the PDF written to %1 is incomplete", Terminal.IncompleteOutput));
        else if (!Options.Quiet)
            PrintError(Tr("cancelled, nothing written"));
        return ecCancelled;
    case TBatchResult::brFailed:
        break;
    }
    return ecFailure;
}

} // namespace

// The whole run; main only adds the message for memory that runs out
// before the conversion reports it itself.
int Run(int argc, char** argv)
{
    // The user's locale, as the desktop program has it: messages of the C
    // library follow it, the numbers written into the PDF never do.
    std::setlocale(LC_ALL, "");
    // A closed standard stream must not lend its number to a file opened
    // later (the PDF would go into a temporary file, or be read as text).
    const unsigned Closed = OpenClosedStandardStreams();
    SetUiLanguage(LanguageFromEnvironment());
    TOptions Options;
    if (const int Code = ParseArguments(argc, argv, Options); Code != kGoOn)
        return Code;
    if (Options.Paths.empty() && !Options.ShowSettings) {
        PrintError(Tr("no input given (see --help)"));
        return ecUsage;
    }
    TBatchOptions Batch;
    Batch.SettingsFile = Options.Settings.empty() ? DefaultSettingsPath() : Options.Settings;
    if (const int Code = CheckSettingsFile(Batch.SettingsFile, !Options.Settings.empty());
        Code != kGoOn)
        return Code;
    // The command line's settings stand above the file's, in memory only:
    // qorva-cli never writes the settings file.
    Batch.Overrides = CommandOverrides(Options);
    const ProfileFile Effective = OpenSettings(Batch.SettingsFile, Batch.Overrides);
    if (Options.ShowSettings) {
        ShowSettings(stdout, Options, ProfileFile(Batch.SettingsFile), Effective);
        return ecSuccess;
    }
    const bool Open = SettingValue(*FindSetting("open-pdf"), Effective) == "on";
    if (const int Code = CheckStreamOptions(Options, Open, Closed, Batch.Read); Code != kGoOn)
        return Code;
    Batch.StandardStreams = true;
    InstallCancelSignals();

    Batch.OutputName = Options.Output;
    // No dialogs here; whether to open the PDF and to ask before replacing
    // one come from the settings in effect.
    Batch.AskSaveLocation = false;
    Batch.ChooseOrder = false;
    Batch.Collect.Git = Options.Git;
    Batch.Collect.Binary = Options.Binary;
    Batch.Collect.Filter.Hidden = Options.Hidden;
    Batch.Collect.Filter.Include = Options.Include;
    Batch.Collect.Filter.Exclude = Options.Exclude;
    return RunConversion(Options, Batch);
}

int main(int argc, char** argv)
{
    // A page setup value that cannot be used is named by its option.
    SetSettingNaming(snOptions);
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Nothing allocated: the catalogue's text, or the id before it is loaded.
        std::fprintf(stderr, "qorva-cli: %s\n", TrText(kOutOfMemoryText));
        return ecFailure;
    }
}
