// Running qorva-cli and reading back what it wrote with independent tools
// (qpdf, pdftotext).
#pragma once

#include "support/TestFolder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

inline std::string CliPath()
{
    const char* Path = std::getenv("QORVA_CLI");
    return Path ? Path : "qorva-cli";
}

struct TRunResult {
    int Exit = -1;
    std::string Out, Err;
};

// In a child after fork: runs Program (looked up in PATH) with Args, or ends
// with 127.
[[noreturn]] inline void ExecProgram(const std::string& Program, const std::vector<std::string>& Args)
{
    std::vector<char*> Argv;
    Argv.push_back(const_cast<char*>(Program.c_str()));
    for (const std::string& Arg : Args)
        Argv.push_back(const_cast<char*>(Arg.c_str()));
    Argv.push_back(nullptr);
    execvp(Program.c_str(), Argv.data());
    _exit(127);
}

// Starts Program with Args in Folder, standard input from the descriptor
// Input (/dev/null when it is -1), with Env added to the environment. Returns
// the child's id; its output goes to files in Folder.
inline pid_t StartProgram(const std::string& Program, const std::vector<std::string>& Args,
                          const std::string& Folder, const std::vector<std::string>& Env = {},
                          int Input = -1)
{
    const pid_t Child = fork();
    if (Child == 0) {
        if (chdir(Folder.c_str()) != 0)
            _exit(127);
        const int In = Input >= 0 ? Input : open("/dev/null", O_RDONLY);
        const int Out = open(".run-out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int Err = open(".run-err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(In, 0);
        dup2(Out, 1);
        dup2(Err, 2);
        // The programs speak English unless a test names another locale.
        for (const char* Name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            unsetenv(Name);
        setenv("LANG", "C.UTF-8", 1);
        for (const std::string& Assignment : Env)
            putenv(const_cast<char*>(Assignment.c_str()));
        ExecProgram(Program, Args);
    }
    return Child;
}

inline TRunResult WaitProgram(pid_t Child, const std::string& Folder)
{
    TRunResult Result;
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    Result.Exit = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    Result.Out = ReadFileBytes(Folder + "/.run-out");
    Result.Err = ReadFileBytes(Folder + "/.run-err");
    unlink((Folder + "/.run-out").c_str());
    unlink((Folder + "/.run-err").c_str());
    return Result;
}

inline TRunResult RunProgram(const std::string& Program, const std::vector<std::string>& Args,
                      const std::string& Folder, const std::vector<std::string>& Env = {})
{
    return WaitProgram(StartProgram(Program, Args, Folder, Env), Folder);
}

// A fontconfig file in Folder that offers only the fonts of the packages
// scripts/install-deps.sh installs (IPA, DejaVu, Droid, Nanum, Liberation),
// never fonts of our own package: "FONTCONFIG_FILE=..." for a test whose
// fonts must not depend on what else the machine has installed.
inline std::string PackageFontsOnly(const TTestFolder& Folder)
{
    std::string Dirs;
    for (const char* Dir : {"/usr/share/fonts/opentype/ipafont-gothic", "/usr/share/fonts/opentype/ipafont-mincho",
                            "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/droid",
                            "/usr/share/fonts/truetype/nanum", "/usr/share/fonts/truetype/liberation2"})
        Dirs += std::string("<dir>") + Dir + "</dir>";
    const std::string Conf = Folder.Write(
        "package-fonts.conf",
        "<?xml version=\"1.0\"?>\n<fontconfig>" + Dirs + "<cachedir>" + Folder.Path() +
            "/fc-cache</cachedir><include ignore_missing=\"yes\">/etc/fonts/conf.d/49-sansserif.conf</include>"
            "</fontconfig>\n");
    return "FONTCONFIG_FILE=" + Conf;
}

inline TRunResult RunCli(const std::vector<std::string>& Args, const std::string& Folder,
                         const std::vector<std::string>& Env = {})
{
    return RunProgram(CliPath(), Args, Folder, Env);
}

// One text object of a content stream: font size, position and the bytes
// it shows.
struct TTextRun {
    int Size = 0;
    std::string X, Y;
    std::string Bytes;
};

inline std::string DecodeOperand(const std::string& Operand)
{
    std::string Bytes;
    if (Operand.front() == '<') {
        for (size_t I = 1; I + 2 <= Operand.size() - 1; I += 2)
            Bytes += static_cast<char>(std::stoi(Operand.substr(I, 2), nullptr, 16));
        return Bytes;
    }
    for (size_t I = 1; I + 1 < Operand.size(); ++I) {
        if (Operand[I] == '\\')
            ++I;
        Bytes += Operand[I];
    }
    return Bytes;
}

// The decompressed document (qpdf's QDF form).
inline std::string QdfOf(const std::string& Pdf, const std::string& Folder)
{
    const std::string Qdf = Pdf + ".qdf";
    RunProgram("qpdf", {"--qdf", "--object-streams=disable", "--normalize-content=n", Pdf, Qdf}, Folder);
    std::string Text = ReadFileBytes(Qdf);
    unlink(Qdf.c_str());
    return Text;
}

// The text objects of every page, in page order.
inline std::vector<std::vector<TTextRun>> PageTexts(const std::string& Pdf,
                                                    const std::string& Folder)
{
    const std::string Qdf = QdfOf(Pdf, Folder);
    std::vector<std::vector<TTextRun>> Pages;
    static const std::regex TextObject(
        R"(BT\n/F\d+ (\d+) Tf\n[0-9. ]+ rg (-?[0-9]+) (-?[0-9.]+) Td (\((?:\\.|[^\\)])*\)|<[0-9A-Fa-f]*>) Tj\nET)");
    size_t Pos = 0;
    for (int Page = 1;; ++Page) {
        const std::string Marker = "%% Contents for page " + std::to_string(Page) + "\n";
        const size_t Start = Qdf.find(Marker, Pos);
        if (Start == std::string::npos)
            break;
        const size_t Begin = Qdf.find("stream\n", Start);
        const size_t End = Qdf.find("endstream", Begin);
        const std::string Content = Qdf.substr(Begin, End - Begin);
        std::vector<TTextRun> Runs;
        for (std::sregex_iterator It(Content.begin(), Content.end(), TextObject), Last; It != Last;
             ++It) {
            Runs.push_back({std::stoi((*It)[1]), (*It)[2], (*It)[3], DecodeOperand((*It)[4])});
        }
        Pages.push_back(std::move(Runs));
        Pos = End;
    }
    return Pages;
}

// The body lines of a page: text objects in the body size.
inline std::vector<std::string> BodyLines(const std::vector<TTextRun>& Runs, int Size = 9)
{
    std::vector<std::string> Lines;
    for (const TTextRun& Run : Runs)
        if (Run.Size == Size)
            Lines.push_back(Run.Bytes);
    return Lines;
}

// One outline item: title (UTF-8), target page (from 1) and its children.
struct TOutlineItem {
    std::string Title;
    int Page = 0;
    std::vector<TOutlineItem> Kids;
    bool operator==(const TOutlineItem&) const = default;
};

// The outline of a document of at most two levels, from qpdf's JSON.
inline std::vector<TOutlineItem> OutlineOf(const std::string& Pdf, const std::string& Folder)
{
    const TRunResult Json = RunProgram("qpdf", {"--json", "--json-key=outlines", Pdf}, Folder);
    std::vector<TOutlineItem> Roots;
    std::vector<TOutlineItem> PendingKids;
    int RootPage = 0, KidPage = 0;
    static const std::regex Field(R"re(^( *)"(destpageposfrom1|title)": (.*?),?$)re");
    std::istringstream In(Json.Out);
    std::string Line;
    while (std::getline(In, Line)) {
        std::smatch M;
        if (!std::regex_match(Line, M, Field))
            continue;
        const bool Kid = M[1].length() > 6;
        if (M[2] == "destpageposfrom1") {
            (Kid ? KidPage : RootPage) = std::stoi(M[3]);
            continue;
        }
        std::string Title = M[3];
        Title = Title.substr(1, Title.size() - 2);
        if (Kid) {
            PendingKids.push_back({Title, KidPage, {}});
        } else {
            Roots.push_back({Title, RootPage, std::move(PendingKids)});
            PendingKids.clear();
        }
    }
    return Roots;
}

// The text of each page as pdftotext reads it.
inline std::vector<std::string> PdfToTextPages(const std::string& Pdf, const std::string& Folder)
{
    const TRunResult Text = RunProgram("pdftotext", {"-enc", "UTF-8", Pdf, "-"}, Folder);
    std::vector<std::string> Pages;
    size_t Start = 0, FormFeed;
    while ((FormFeed = Text.Out.find('\f', Start)) != std::string::npos) {
        Pages.push_back(Text.Out.substr(Start, FormFeed - Start));
        Start = FormFeed + 1;
    }
    return Pages;
}

inline bool QpdfCheckPasses(const std::string& Pdf, const std::string& Folder)
{
    return RunProgram("qpdf", {"--check", Pdf}, Folder).Exit == 0;
}

// Whether any temporary file of a conversion is left in Folder.
inline bool TempFileLeft(const std::string& Folder)
{
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        if (Entry.path().filename().string().starts_with("~qorva")
            || Entry.path().filename().string().starts_with(".qorva-"))
            return true;
    return false;
}

// Waits until the process has a file open that has no name (the document's
// temporary object stream): the conversion is then under way. False after
// two minutes (a generous bound for a loaded machine) or when the process
// has ended.
inline bool WaitForUnnamedFile(pid_t Process)
{
    const std::string Fds = "/proc/" + std::to_string(Process) + "/fd";
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < Deadline) {
        std::error_code Error;
        for (const auto& Entry : std::filesystem::directory_iterator(Fds, Error)) {
            const std::string Target = std::filesystem::read_symlink(Entry.path(), Error).string();
            if (Target.ends_with(" (deleted)"))
                return true;
        }
        if (Error && !std::filesystem::exists(Fds))
            return false;
        usleep(10000);
    }
    return false;
}

// Starts Program as StartProgram does, its standard input the read end of a
// pipe whose write end the caller gets in Feed and holds: a run that reads
// its text there cannot end before Feed is closed (or it is signalled),
// however loaded the machine.
inline pid_t StartOnPipe(const std::string& Program, const std::vector<std::string>& Args,
                         const std::string& Folder, int& Feed, const std::vector<std::string>& Env = {})
{
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0)
        return -1;
    const pid_t Child = StartProgram(Program, Args, Folder, Env, Pipe[0]);
    close(Pipe[0]);
    Feed = Pipe[1];
    return Child;
}

// Writes Count numbered lines of some 80 bytes to Feed; it returns once the
// reader has taken all but what the pipe holds. False when the reader has
// gone (SIGPIPE is ignored for the write).
inline bool FeedLines(int Feed, int Count)
{
    std::string Text;
    const std::string Line(70, 'x');
    for (int I = 0; I < Count; ++I)
        Text += std::to_string(I) + ' ' + Line + '\n';
    struct sigaction Ignore {}, Before {};
    Ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &Ignore, &Before);
    size_t Done = 0;
    while (Done < Text.size()) {
        const ssize_t N = write(Feed, Text.data() + Done, Text.size() - Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            break;
        Done += static_cast<size_t>(N);
    }
    sigaction(SIGPIPE, &Before, nullptr);
    return Done == Text.size();
}
