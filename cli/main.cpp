// qorva-cli: converts text files, folders and shortcuts into one PDF from a
// terminal or a script, with the stored settings and without a display.
#include "batch/Batch.h"
#include "cli/CliOptions.h"
#include "convert/PageSetup.h"
#ifdef QORVA_WITH_CUPS
#include "cups/CupsPrint.h"
#endif

#include "platform/AsciiCase.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/Messages.h"
#include "platform/ProfileFile.h"
#include "platform/SettingsLocation.h"
#include "platform/TempFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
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
// from them (and the output, when only standard input is read and standard
// output is a pipe or file); returns kGoOn or the exit code. Open: the PDF is to be
// opened in a viewer. Closed has bit N for each standard stream N that was
// closed at the start.
int CheckStreamOptions(TOptions& Options, bool Open, unsigned Closed, TReadOptions& Read)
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
    // Text coming down a pipe with the PDF going on down one: the PDF goes
    // to standard output, as a filter's would. A terminal gets no PDF.
    if (StdinCount == 1 && Options.Paths.size() == 1 && Options.Output.empty() && !Options.Print &&
        !(Closed & 1u << STDOUT_FILENO) && !isatty(STDOUT_FILENO))
        Options.Output = kStandardStream;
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
    if (Options.Print && Options.Output == kStandardStream) {
        PrintError(Tr("--print needs the PDF in a file, not on standard output"));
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
        // A file left out during the conversion: the progress line gives
        // way, and is drawn again below at its next change.
        if (Converting_ && !Options_.Quiet && isatty(STDERR_FILENO))
            std::fputs("\r\033[2K", stderr);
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
        std::fprintf(stderr, "%s\n%s [y/N] ", EscapeControls(OutputName).c_str(),
                     Tr(kOverwriteQuestion).c_str());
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
        Converting_ = true;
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
    void LostCharacters(const std::string& Path, int64_t Lost, const std::string& Packages) override
    {
        if (!Options_.Quiet && !Packages.empty())
            Losses_.push_back(
                Lost == 1 ? Tr("%1: 1 character that no installed font has, printed as \"?\" (the "
                               "Debian package with fonts that have it: %2)",
                               InputDisplayName(Path), Packages)
                          : Tr("%1: %2 characters that no installed font has, printed as \"?\" (the "
                               "Debian packages with fonts that have them: %3)",
                               InputDisplayName(Path), Lost, Packages));
        else if (!Options_.Quiet)
            Losses_.push_back(
                Lost == 1 ? Tr("%1: 1 character that no installed font has, printed as \"?\" (the "
                               "Debian packages fonts-noto-core and fonts-symbola have most "
                               "scripts and symbols)",
                               InputDisplayName(Path))
                          : Tr("%1: %2 characters that no installed font has, printed as \"?\" (the "
                               "Debian packages fonts-noto-core and fonts-symbola have most "
                               "scripts and symbols)",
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
        if (OutputName == kStandardStream || TOutputFile::IsStreamName(OutputName) ||
            Options_.TemporaryOutput)
            return; // a stream, or a file only printed: not one that a script could use
        // A script that reads the name must not get part of it, or nothing,
        // and take that for success.
        errno = 0;
        if (std::printf("%s\n", OutputName.c_str()) < 0 || std::fflush(stdout) != 0) {
            PrintError(Tr("%1: the name of the PDF cannot be written to standard output: %2",
                          OutputName, SystemErrorText(errno ? errno : EIO)));
            NameNotWritten = true;
        }
    }
    void OpenInViewer(const std::string& OutputName) override { ::OpenInViewer(OutputName); }

    bool SkippedAny = false;      // a named path was not converted
    bool NameNotWritten = false;  // the PDF's name did not reach standard output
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
    bool Converting_ = false;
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

// A path "FILE:FROM-TO" that names no file, where FILE is a file, stands
// for lines FROM to TO of FILE: the path becomes FILE and the range is noted.
void TakeLineRanges(std::vector<std::string>& Paths, std::map<std::string, std::pair<int64_t, int64_t>>& Ranges)
{
    for (std::string& Path : Paths) {
        const size_t Colon = Path.rfind(':');
        if (Colon == std::string::npos || Path == kStandardStream || AnyFileExists(Path))
            continue;
        const std::string_view Range = std::string_view(Path).substr(Colon + 1);
        const size_t Dash = Range.find('-');
        if (Dash == std::string_view::npos)
            continue;
        int64_t From = 0, To = 0;
        const auto Whole = [](std::string_view Text, int64_t& N) {
            const auto [Ptr, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), N);
            return !Text.empty() && Error == std::errc() && Ptr == Text.data() + Text.size() && N >= 1;
        };
        const std::string File = Path.substr(0, Colon);
        if (!Whole(Range.substr(0, Dash), From) || !Whole(Range.substr(Dash + 1), To) || From > To ||
            !FileExists(File))
            continue;
        Ranges[File] = {From, To};
        Path = File;
    }
}

// --print without --output: the PDF goes into a folder of its own in the
// scratch folder, under the first input's name. Returns kGoOn or the exit code.
int PrepareTemporaryOutput(TOptions& Options, std::string& Folder)
{
    std::string Template = ScratchFolder() + "/qorva-print-XXXXXX";
    if (!mkdtemp(Template.data())) {
        PrintError(Tr("cannot make a temporary folder for printing: %1", SystemErrorText(errno)));
        return ecFailure;
    }
    Folder = Template;
    std::string Name = Options.Paths.front() == kStandardStream
                           ? std::string(kStandardInputName)
                           : std::filesystem::path(Options.Paths.front()).filename().string();
    if (Name.empty() || Name == "." || Name == "..")
        Name = "print";
    Options.Output = Folder + "/" + std::filesystem::path(Name).replace_extension(".pdf").string();
    Options.TemporaryOutput = true;
    return kGoOn;
}

// Sends the written PDF to CUPS; returns the exit code.
int PrintOutput(const TOptions& Options, const ProfileFile& Effective)
{
#ifdef QORVA_WITH_CUPS
    std::string Title = SettingValue(*FindSetting("title"), Effective);
    if (Title.empty())
        Title = InputDisplayName(Options.Paths.front());
    std::string Error;
    const int Job = PrintPdfFile(Options.Printer, Options.Output, Title, Options.PrintOptions, Error);
    if (Job == 0) {
        PrintError(Error);
        return ecFailure;
    }
    if (!Options.Quiet)
        PrintError(Tr("sent to the printer as job %1", Job));
    return ecSuccess;
#else
    (void)Effective;
    (void)Options;
    PrintError(Tr("this qorva-cli was built without CUPS: --print cannot print"));
    return ecFailure;
#endif
}

int RunConversion(const TOptions& Options, TBatchOptions& Batch)
{
    TTerminalFrontEnd Terminal(Options);
    switch (RunBatch(Options.Paths, Batch, Terminal)) {
    case TBatchResult::brConverted:
        if (Terminal.NameNotWritten)
            return ecFailure;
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
    Batch.Collect.Filter.FollowLinks = Options.FollowLinks;
    Batch.Read.PageRanges = Options.PageRanges;
    TakeLineRanges(Options.Paths, Batch.Read.LineRanges);
    if (!Options.Print)
        return RunConversion(Options, Batch);
    std::string TemporaryFolder;
    if (Options.Output.empty())
        if (const int Code = PrepareTemporaryOutput(Options, TemporaryFolder); Code != kGoOn)
            return Code;
    Batch.OutputName = Options.Output;
    int Code = RunConversion(Options, Batch);
    if (Code == ecSuccess || Code == ecSkipped)
        if (const int Printed = PrintOutput(Options, Effective); Printed != ecSuccess)
            Code = Printed;
    if (!TemporaryFolder.empty()) {
        std::error_code Ignored;
        std::filesystem::remove_all(TemporaryFolder, Ignored);
    }
    return Code;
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
