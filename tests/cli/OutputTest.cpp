// Where qorva-cli's PDF goes, case by case: links planted in shared folders,
// names taken during a run, outputs that are no regular file or are one of
// the inputs, closed and redirected standard streams; and runs that wait on
// a FIFO and must still end on a signal.
#include "CliTestSupport.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <fstream>
#include <climits>
#include <span>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Stands for "a complete PDF" among the expected file contents.
constexpr const char* kPdf = "<a complete PDF>";

bool IsWholePdf(const std::string& Bytes)
{
    return Bytes.starts_with("%PDF-1.3\n") && Bytes.ends_with("%%EOF\n");
}

// Runs a shell command as the user "nobody" in Folder; false when that
// cannot be done here (not root).
bool AsNobody(const std::string& Command, const std::string& Folder)
{
    return geteuid() == 0
           && RunProgram("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "sh", "-c",
                                     Command},
                         Folder)
                      .Exit == 0;
}

struct TOutputCase {
    const char* Name;
    // Makes the case's files; false when the case cannot be made here.
    std::function<bool(const TTestFolder&)> Prepare;
    // The arguments after "-s s.ini", or a shell command (sh -c) with the
    // program in $Q when Shell is set.
    std::vector<std::string> Args;
    std::string Shell;
    int Exit;
    // Files and their bytes afterwards (kPdf: a complete PDF).
    std::vector<std::pair<std::string, std::string>> Files;
    std::string Message; // part of standard error
    // Anything else to look at afterwards.
    std::function<void(const TTestFolder&)> Check = {};
};

// A folder with the settings (no compression) and a small text.
void PrepareFolder(const TTestFolder& Folder)
{
    Folder.Write("s.ini", "[GroupBox3]\nCheckBox1=0\n");
    Folder.Write("a.txt", "text\n");
}

pid_t StartCase(const TOutputCase& Case, const TTestFolder& Folder)
{
    if (!Case.Shell.empty())
        return StartProgram("sh", {"-c", Case.Shell}, Folder.Path(), {"Q=" + CliPath(), "LC_ALL=C"});
    std::vector<std::string> Args = {"-s", "s.ini"};
    Args.insert(Args.end(), Case.Args.begin(), Case.Args.end());
    return StartProgram(CliPath(), Args, Folder.Path(), {"LC_ALL=C"});
}

void ExpectOutcome(const TOutputCase& Case, const TTestFolder& Folder, const TRunResult& R)
{
    EXPECT_EQ(R.Exit, Case.Exit) << R.Err;
    if (!Case.Message.empty()) {
        EXPECT_NE(R.Err.find(Case.Message), std::string::npos) << R.Err;
    }
    for (const auto& [Name, Bytes] : Case.Files) {
        const std::string Now = ReadFileBytes(Folder / Name);
        if (Bytes == kPdf)
            EXPECT_TRUE(IsWholePdf(Now)) << Name;
        else
            EXPECT_EQ(Now, Bytes) << Name;
    }
    if (Case.Check)
        Case.Check(Folder);
    EXPECT_FALSE(TempFileLeft(Folder.Path()));
}

// Runs each case in a folder of its own and checks its outcome.
void RunCases(std::span<const TOutputCase> Cases)
{
    for (const TOutputCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TTestFolder Folder;
        PrepareFolder(Folder);
        if (!Case.Prepare(Folder)) {
            std::printf("not run here (needs root and setpriv): %s\n", Case.Name);
            continue;
        }
        ExpectOutcome(Case, Folder, WaitProgram(StartCase(Case, Folder), Folder.Path()));
    }
}

TEST(CliOutput, Cases)
{
    const auto Nothing = [](const TTestFolder&) { return true; };
    // A sticky folder that everybody may write, as /tmp.
    const auto SharedFolder = [](const TTestFolder& F) {
        chmod(F.Path().c_str(), 0755);
        fs::create_directory(F / "shared");
        chmod((F / "shared").c_str(), 01777);
        return true;
    };
    const TOutputCase Cases[] = {
        {"a link that another user planted in a sticky folder is not followed",
         [&](const TTestFolder& F) {
             SharedFolder(F);
             F.Write("shared/victim", "root's own file");
             chmod((F / "shared/victim").c_str(), 0600);
             return AsNobody("ln -s victim shared/out.pdf", F.Path());
         },
         {"-f", "-o", "shared/out.pdf", "a.txt"}, "", 1,
         {{"shared/victim", "root's own file"}},
         "shared/out.pdf is a symbolic link another user put in a shared folder."},
        {"the user's own link in a sticky folder is followed",
         [&](const TTestFolder& F) {
             SharedFolder(F);
             F.Write("shared/mine", "old");
             return symlink("mine", (F / "shared/mine.pdf").c_str()) == 0;
         },
         {"-f", "-o", "shared/mine.pdf", "a.txt"}, "", 0, {{"shared/mine", kPdf}}, "",
         [](const TTestFolder& F) { EXPECT_TRUE(fs::is_symlink(F / "shared/mine.pdf")); }},
        {"an existing FIFO is not written without --force",
         [](const TTestFolder& F) { return mkfifo((F / "out.pdf").c_str(), 0644) == 0; },
         {"-o", "out.pdf", "a.txt"}, "", 1, {}, "Not a regular file, so it is not overwritten.",
         [](const TTestFolder& F) { EXPECT_TRUE(fs::is_fifo(F / "out.pdf")); }},
        {"a device is not written without --force", Nothing, {"-o", "/dev/full", "a.txt"}, "", 1, {},
         "/dev/full\nqorva-cli: Not a regular file, so it is not overwritten."},
        {"the output is the input", Nothing, {"-f", "-o", "a.txt", "a.txt"}, "", 1,
         {{"a.txt", "text\n"}}, "The output file is the same as the input file: a.txt"},
        {"the output is the input through a hard link",
         [](const TTestFolder& F) { return link((F / "a.txt").c_str(), (F / "hard.pdf").c_str()) == 0; },
         {"-f", "-o", "hard.pdf", "a.txt"}, "", 1, {{"a.txt", "text\n"}, {"hard.pdf", "text\n"}},
         "The output file is the same as the input file: a.txt"},
        {"the output is the input through a symbolic link",
         [](const TTestFolder& F) { return symlink("a.txt", (F / "sym.pdf").c_str()) == 0; },
         {"-f", "-o", "sym.pdf", "a.txt"}, "", 1, {{"a.txt", "text\n"}},
         "The output file is the same as the input file: a.txt"},
        {"a file collected from a folder is the output through a hard link",
         [](const TTestFolder& F) {
             fs::create_directories(F / "t/sub");
             F.Write("t/sub/b.txt", "b\n");
             return link((F / "t/sub/b.txt").c_str(), (F / "out.pdf").c_str()) == 0;
         },
         {"-f", "-r", "-o", "out.pdf", "t"}, "", 1, {{"t/sub/b.txt", "b\n"}},
         "The output file is the same as the input file: t/sub/b.txt"},
        {"a file collected from a folder is the output through a symbolic link",
         [](const TTestFolder& F) {
             fs::create_directories(F / "t/sub");
             F.Write("t/sub/b.txt", "b\n");
             return symlink("t/sub/b.txt", (F / "out.pdf").c_str()) == 0;
         },
         {"-f", "-r", "-o", "out.pdf", "./t//sub/.."}, "", 1, {{"t/sub/b.txt", "b\n"}},
         "The output file is the same as the input file: ./t//sub/../sub/b.txt"},
        {"a file that git lists is the output",
         [](const TTestFolder& F) {
             fs::create_directories(F / "t");
             F.Write("t/b.txt", "b\n");
             return RunProgram("git", {"-C", "t", "init", "-q"}, F.Path()).Exit == 0
                    && RunProgram("git", {"-C", "t", "add", "b.txt"}, F.Path()).Exit == 0
                    && link((F / "t/b.txt").c_str(), (F / "out.pdf").c_str()) == 0;
         },
         {"-f", "--git", "-o", "out.pdf", "t"}, "", 1, {{"t/b.txt", "b\n"}},
         "The output file is the same as the input file: t/b.txt"},
        {"an output inside the converted folder is not read back",
         [](const TTestFolder& F) {
             fs::create_directory(F / "in");
             F.Write("in/a.txt", "a\n");
             F.Write("in/out.pdf", "the last run's PDF");
             return true;
         },
         {"-f", "-o", "in/out.pdf", "in"}, "", 0, {{"in/out.pdf", kPdf}}, "",
         [](const TTestFolder& F) {
             const auto Outline = OutlineOf(F / "in/out.pdf", F.Path());
             ASSERT_EQ(Outline.size(), 1u);
             EXPECT_EQ(Outline[0].Title, "a.txt");
         }},
        {"standard output closed", Nothing, {}, R"(exec "$Q" -s s.ini -o - a.txt >&-)", 2, {},
         "standard output is closed"},
        {"standard input closed", Nothing, {}, R"(exec "$Q" -s s.ini -o out.pdf - <&-)", 2, {},
         "standard input is closed",
         [](const TTestFolder& F) { EXPECT_FALSE(fs::exists(F / "out.pdf")); }},
        {"/dev/stdout appended to with >>", Nothing, {},
         R"(echo before > log && "$Q" -f -q -s s.ini -o /dev/stdout a.txt >> log; s=$?; echo after >> log; exit $s)",
         0, {}, "",
         [](const TTestFolder& F) {
             const std::string Log = ReadFileBytes(F / "log");
             EXPECT_TRUE(Log.starts_with("before\n%PDF-1.3\n")) << Log.substr(0, 20);
             EXPECT_TRUE(Log.ends_with("%%EOF\nafter\n"));
         }},
        {"/dev/null is written as a stream", Nothing, {"-o", "/dev/null", "a.txt"}, "", 0, {}, "",
         [](const TTestFolder&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
        {"the PDF's name that cannot be written to standard output fails the run", Nothing, {},
         R"("$Q" -f -s s.ini -o out.pdf a.txt > /dev/full)", 1, {{"out.pdf", kPdf}},
         "qorva-cli: out.pdf: the name of the PDF cannot be written to standard output: No space "
         "left on device"},
        {"a file name's terminal escapes are shown, never sent to the terminal",
         [](const TTestFolder& F) {
             fs::create_directory(F / "in");
             F.Write("in/a.txt", "a\n");
             F.Write("in/\x1B]0;PWNED\a\x9B.txt", std::string("\0\0\0", 3));
             return true;
         },
         {"-f", "-o", "out.pdf", "in"}, "", 0, {{"out.pdf", kPdf}},
         "qorva-cli: in/\\x1B]0;PWNED\\x07\\x9B.txt: looks binary"},
        {"a form feed that ends a file adds no page",
         [](const TTestFolder& F) {
             F.Write("ff1.txt", "one\f");
             F.Write("ff2.txt", "two\n\f");
             return true;
         },
         {"-f", "--form-feed", "-o", "ff.pdf", "ff1.txt", "ff2.txt"}, "", 0, {{"ff.pdf", kPdf}}, "",
         [](const TTestFolder& F) { EXPECT_EQ(PageTexts(F / "ff.pdf", F.Path()).size(), 2u); }},
    };
    RunCases(Cases);
}

// Each failure is told in the words of its cause. The cases run as the user
// "nobody", for whom permissions hold.
TEST(CliOutput, MessagesNameTheRealCause)
{
    // The folder open to nobody; Command runs as nobody with qorva-cli in $Q.
    const auto OpenFolder = [](const TTestFolder& F) {
        return geteuid() == 0 && chmod(F.Path().c_str(), 0777) == 0;
    };
    const auto AsNobodyShell = [](const std::string& Command) {
        return "exec setpriv --reuid=65534 --regid=65534 --clear-groups " + Command;
    };
    std::string LongPath;
    while (LongPath.size() <= PATH_MAX)
        LongPath += "folder/";
    const TOutputCase Cases[] = {
        {"the default settings file cannot be read",
         [&](const TTestFolder& F) {
             return OpenFolder(F) && fs::create_directories(F / "config/qorva/qorva.ini");
         },
         {}, AsNobodyShell(R"(env XDG_CONFIG_HOME="$PWD/config" "$Q" -o out.pdf a.txt)"), 2, {},
         "qorva.ini: cannot read the settings file: not a regular file"},
        {"a read-only output",
         [&](const TTestFolder& F) {
             F.Write("ro.pdf", "kept");
             return OpenFolder(F) && chmod((F / "ro.pdf").c_str(), 0444) == 0;
         },
         {}, AsNobodyShell(R"("$Q" -f -s s.ini -o ro.pdf a.txt)"), 1, {{"ro.pdf", "kept"}},
         "ro.pdf\nqorva-cli: This file is read-only and cannot be overwritten."},
        {"a path longer than the system takes", [](const TTestFolder&) { return true; },
         {"-f", "-o", "out.pdf", LongPath + "a.txt"}, "", 2, {},
         "the path or a name in it is too long"},
        {"a folder that cannot be read",
         [&](const TTestFolder& F) {
             return OpenFolder(F) && fs::create_directory(F / "locked")
                    && chmod((F / "locked").c_str(), 0300) == 0;
         },
         {}, AsNobodyShell(R"("$Q" -f -s s.ini -o out.pdf locked)"), 2, {},
         "the folder cannot be read: Permission denied"},
        {"a file in a folder that cannot be searched",
         [&](const TTestFolder& F) {
             return OpenFolder(F) && fs::create_directory(F / "closed")
                    && chmod((F / "closed").c_str(), 0600) == 0;
         },
         {}, AsNobodyShell(R"("$Q" -f -s s.ini -o out.pdf closed/a.txt)"), 2, {},
         "a folder on the path cannot be searched (permission denied)"},
        {"a file size limit: the write fails in words, not by SIGXFSZ",
         [](const TTestFolder&) { return true; },
         {}, R"(ulimit -f 1 && exec "$Q" -f -s s.ini -o out.pdf a.txt)", 1, {},
         "File too large",
         [](const TTestFolder& F) { EXPECT_FALSE(fs::exists(F / "out.pdf")); }},
        {"standard output's temporary data goes to $TMPDIR, not the current folder",
         [&](const TTestFolder& F) {
             return geteuid() == 0 && chmod(F.Path().c_str(), 0755) == 0
                    && fs::create_directory(F / "tmp") && chmod((F / "tmp").c_str(), 0777) == 0;
         },
         {}, AsNobodyShell(R"(env TMPDIR="$PWD/tmp" "$Q" -s s.ini -o - a.txt > /dev/null)"), 0, {},
         ""},
    };
    RunCases(Cases);
}

// Lines of text, Count of them, about 80 bytes each: a conversion that takes
// a while.
void WriteLines(const std::string& Path, int Count)
{
    std::ofstream Out(Path, std::ios::binary);
    const std::string Line(70, 'x');
    for (int I = 0; I < Count; ++I)
        Out << I << ' ' << Line << '\n';
}

TEST(CliOutput, NameTakenDuringTheRun)
{
    // Nobody allowed replacing: the file saved under the name meanwhile
    // stays, and the run fails (two runs that derive one name, a.txt and
    // a.md, meet the same way).
    // The text comes through a pipe that stays open until the name is
    // taken: the run cannot end before, however loaded the machine.
    TTestFolder Folder;
    PrepareFolder(Folder);
    const TOutputCase Case = {"", {}, {"-q", "-o", "out.pdf", "-"}, "", 1,
                              {{"out.pdf", "saved meanwhile"}},
                              "A file of the same name was created during the conversion"};
    int Pipe[2];
    ASSERT_EQ(pipe2(Pipe, O_CLOEXEC), 0);
    const pid_t Child = StartProgram(CliPath(), {"-s", "s.ini", "-q", "-o", "out.pdf", "-"},
                                     Folder.Path(), {"LC_ALL=C"}, Pipe[0]);
    close(Pipe[0]);
    ASSERT_EQ(write(Pipe[1], "text\n", 5), 5);
    ASSERT_TRUE(WaitForUnnamedFile(Child));
    Folder.Write("out.pdf", "saved meanwhile");
    close(Pipe[1]);
    ExpectOutcome(Case, Folder, WaitProgram(Child, Folder.Path()));
}

// Waits for Child to end, at most Limit; kills it after that.
bool EndsWithin(pid_t Child, std::chrono::milliseconds Limit)
{
    const auto Until = std::chrono::steady_clock::now() + Limit;
    siginfo_t Ended {};
    while (std::chrono::steady_clock::now() < Until) {
        Ended.si_pid = 0;
        waitid(P_PID, static_cast<id_t>(Child), &Ended, WEXITED | WNOHANG | WNOWAIT);
        if (Ended.si_pid == Child)
            return true;
        usleep(5000);
    }
    kill(Child, SIGKILL);
    return false;
}

TEST(CliOutput, FifoNeverHangsTheRun)
{
    struct {
        const char* Name;
        std::vector<std::string> Args;
        bool SwapInput; // z.txt (converted last) becomes a FIFO once the run is under way
        int Exit;
        const char* Message;
    } const Cases[] = {
        // Waits for a reader, until the signal.
        {"a FIFO output without a reader", {"-f", "-o", "fifo.pdf", "a.txt"}, false, 130,
         "cancelled"},
        // Not opened as a text to wait on: refused at once. The text before
        // it comes through a pipe held open until z.txt is swapped.
        {"a FIFO swapped in for an input", {"-f", "-q", "-o", "out.pdf", "-", "z.txt"}, true,
         1, "z.txt. Not a regular file."},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TTestFolder Folder;
        PrepareFolder(Folder);
        Folder.Write("z.txt", "z\n");
        WriteLines(Folder / "big.txt", 100000);
        ASSERT_EQ(mkfifo((Folder / "fifo.pdf").c_str(), 0644), 0);
        std::vector<std::string> Args = {"-s", "s.ini"};
        Args.insert(Args.end(), Case.Args.begin(), Case.Args.end());
        int Feed = -1;
        const pid_t Child = Case.SwapInput
                                ? StartOnPipe(CliPath(), Args, Folder.Path(), Feed, {"LC_ALL=C"})
                                : StartProgram(CliPath(), Args, Folder.Path(), {"LC_ALL=C"});
        ASSERT_GT(Child, 0);
        if (Case.SwapInput) {
            EXPECT_TRUE(FeedLines(Feed, 1));
        }
        ASSERT_TRUE(WaitForUnnamedFile(Child));
        if (Case.SwapInput) {
            // Refused when its turn comes: no signal needed.
            fs::remove(Folder / "z.txt");
            ASSERT_EQ(mkfifo((Folder / "z.txt").c_str(), 0644), 0);
            close(Feed);
            EXPECT_TRUE(EndsWithin(Child, std::chrono::seconds(60))) << "hangs on the FIFO";
        } else {
            // Signalled once it waits for the reader (the main thread
            // sleeps in poll; two minutes at most, for a loaded machine),
            // and killed if it has not ended ten seconds later, so that a
            // fault cannot hang the test.
            const std::string Wchan = "/proc/" + std::to_string(Child) + "/wchan";
            const auto Deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (std::chrono::steady_clock::now() < Deadline
                   && ReadFileBytes(Wchan).find("poll") == std::string::npos)
                usleep(10000);
            kill(Child, SIGINT);
            EXPECT_TRUE(EndsWithin(Child, std::chrono::seconds(10))) << "still running";
        }
        const TRunResult R = WaitProgram(Child, Folder.Path());
        EXPECT_EQ(R.Exit, Case.Exit) << R.Err;
        EXPECT_NE(R.Err.find(Case.Message), std::string::npos) << R.Err;
        EXPECT_FALSE(fs::exists(Folder / "out.pdf"));
    }
}

// A read that blocks (a hung network mount, a kernel pipe) ends on any of the
// signals that cancel: it is not retried after EINTR, and the compression
// threads, running by the second file, leave the signal to the reading one.
TEST(CliOutput, BlockedReadEndsOnASignal)
{
    const char* Asan = std::getenv("ASAN_OPTIONS");
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(Signal);
        TTestFolder Folder;
        PrepareFolder(Folder);
        WriteLines(Folder / "big.txt", 2000);
        Folder.Write("out.pdf", "old output");
        const pid_t Child = StartProgram(
            CliPath(), {"-f", "-q", "-s", "s.ini", "-o", "out.pdf", "big.txt", "a.txt"}, Folder.Path(),
            {"LC_ALL=C", std::string("LD_PRELOAD=") + QORVA_INJECTED_FAULTS,
             "QORVA_TEST_BLOCK_READ=" + Folder / "a.txt",
             "ASAN_OPTIONS=" + std::string(Asan ? Asan : "") + ":verify_asan_link_order=0"});
        for (int Wait = 0; Wait < 12000 && !fs::exists(Folder / "a.txt.blocked"); ++Wait)
            usleep(5000);
        ASSERT_TRUE(fs::exists(Folder / "a.txt.blocked")) << "never read a.txt";
        kill(Child, Signal);
        EXPECT_TRUE(EndsWithin(Child, std::chrono::milliseconds(500))) << "still reading";
        const TRunResult R = WaitProgram(Child, Folder.Path());
        EXPECT_EQ(R.Exit, 130) << R.Err;
        EXPECT_EQ(ReadFileBytes(Folder / "out.pdf"), "old output");
    }
}

// The settings file is read as one snapshot for the conversion, whatever
// number of settings it looks up (it was once one reading per setting, 37 in
// all); only the command line's checks before it open the file too.
TEST(CliOutput, SettingsAreReadOnce)
{
    TTestFolder Folder;
    PrepareFolder(Folder);
    const char* Asan = std::getenv("ASAN_OPTIONS");
    const TRunResult R = RunCli(
        {"-f", "-q", "-s", "s.ini", "-o", "out.pdf", "a.txt"}, Folder.Path(),
        {std::string("LD_PRELOAD=") + QORVA_INJECTED_FAULTS, "QORVA_TEST_COUNT_OPENS=" + Folder / "s.ini",
         "ASAN_OPTIONS=" + std::string(Asan ? Asan : "") + ":verify_asan_link_order=0"});
    ASSERT_EQ(R.Exit, 0) << R.Err;
    EXPECT_LE(ReadFileBytes(Folder / "s.ini.count").size(), 3u);
}

// A cancel while the PDF streams out to a reader (standard output, a FIFO)
// tells that what the reader got is incomplete, instead of claiming that
// nothing was written.
TEST(CliOutput, CancelWhileStreamingSaysTheStreamIsIncomplete)
{
    struct {
        const char* Command; // run by sh, with qorva-cli in $Q
        const char* Message;
    } const Cases[] = {
        {R"(exec "$Q" -s s.ini -o - big.txt > stream.pdf)",
         "cancelled: the PDF written to stdout is incomplete"},
        {R"(exec "$Q" -f -s s.ini -o stream.pdf big.txt)",
         "cancelled: the PDF written to stream.pdf is incomplete"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Command);
        TTestFolder Folder;
        PrepareFolder(Folder);
        WriteLines(Folder / "big.txt", 100000);
        ASSERT_EQ(mkfifo((Folder / "stream.pdf").c_str(), 0644), 0);
        const pid_t Child =
            StartProgram("sh", {"-c", Case.Command}, Folder.Path(), {"Q=" + CliPath(), "LC_ALL=C"});
        // Reads the first bytes, then reads no more: the writer blocks on
        // the full pipe until the signal.
        const int Reader = open((Folder / "stream.pdf").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(Reader, 0);
        char Head[5] = {};
        ASSERT_EQ(read(Reader, Head, 5), 5);
        EXPECT_EQ(std::string(Head, 5), "%PDF-");
        usleep(300000);
        kill(Child, SIGINT);
        EXPECT_TRUE(EndsWithin(Child, std::chrono::milliseconds(500))) << "still writing";
        close(Reader);
        const TRunResult R = WaitProgram(Child, Folder.Path());
        EXPECT_EQ(R.Exit, 130) << R.Err;
        EXPECT_NE(R.Err.find(Case.Message), std::string::npos) << R.Err;
    }
}

// Starts qorva-cli in Folder with a pseudo-terminal as its controlling
// terminal and standard streams; Master receives the terminal's other end.
pid_t StartOnTerminal(const std::vector<std::string>& Args, const std::string& Folder, int& Master)
{
    Master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0)
        return -1;
    const std::string Slave = ptsname(Master);
    const pid_t Child = fork();
    if (Child == 0) {
        setsid();
        const int Terminal = open(Slave.c_str(), O_RDWR); // the controlling terminal
        if (Terminal < 0 || chdir(Folder.c_str()) != 0)
            _exit(127);
        for (int Fd = 0; Fd <= 2; ++Fd)
            dup2(Terminal, Fd);
        ExecProgram(CliPath(), Args);
    }
    return Child;
}

// Reads what the terminal shows until Wanted appears or Child ends (or 30 s
// pass); returns all of it.
std::string ReadTerminalUntil(int Master, pid_t Child, const std::string& Wanted)
{
    std::string Shown;
    for (int Wait = 0; Wait < 600 && Shown.find(Wanted) == std::string::npos; ++Wait) {
        pollfd Poller{Master, POLLIN, 0};
        if (poll(&Poller, 1, 50) > 0) {
            char Buffer[512];
            const ssize_t N = read(Master, Buffer, sizeof Buffer);
            if (N <= 0)
                break; // the terminal's last user has gone
            Shown.append(Buffer, static_cast<size_t>(N));
        } else {
            siginfo_t Ended {};
            waitid(P_PID, static_cast<id_t>(Child), &Ended, WEXITED | WNOHANG | WNOWAIT);
            if (Ended.si_pid == Child)
                break;
        }
    }
    return Shown;
}

TEST(CliOutput, OverwriteQuestionOnATerminal)
{
    struct {
        const char* Name;
        const char* Answer; // typed after the question; nullptr: SIGINT instead
        int Exit;
        bool Replaced;
    } const Cases[] = {
        {"y", "y\n", 0, true},
        {"n", "n\n", 1, false},
        {"SIGINT", nullptr, 130, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TTestFolder Folder;
        PrepareFolder(Folder);
        Folder.Write("a.pdf", "old output");
        int Master = -1;
        const pid_t Child = StartOnTerminal({"-s", "s.ini", "a.txt"}, Folder.Path(), Master);
        ASSERT_GT(Child, 0);
        const std::string Shown = ReadTerminalUntil(Master, Child, "[y/N] ");
        EXPECT_NE(Shown.find("Do you want to replace it? [y/N] "), std::string::npos) << Shown;
        if (Case.Answer)
            EXPECT_EQ(write(Master, Case.Answer, std::strlen(Case.Answer)),
                      static_cast<ssize_t>(std::strlen(Case.Answer)));
        else
            kill(Child, SIGINT);
        ReadTerminalUntil(Master, Child, "\x04never shown");
        if (!EndsWithin(Child, std::chrono::seconds(30)))
            ADD_FAILURE() << "qorva-cli did not end";
        int Status = 0;
        waitpid(Child, &Status, 0);
        close(Master);
        EXPECT_EQ(WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status), Case.Exit);
        const std::string Output = ReadFileBytes(Folder / "a.pdf");
        EXPECT_EQ(IsWholePdf(Output), Case.Replaced);
        EXPECT_EQ(Output == "old output", !Case.Replaced);
    }
}

// Standard input with standard output on a terminal: no PDF is poured onto
// the terminal, the refusal says how to name one.
TEST(CliOutput, StandardInputOnATerminalNeedsAnOutput)
{
    TTestFolder Folder;
    PrepareFolder(Folder);
    int Master = -1;
    const pid_t Child = StartOnTerminal({"-s", "s.ini", "-"}, Folder.Path(), Master);
    ASSERT_GT(Child, 0);
    const std::string Shown = ReadTerminalUntil(Master, Child, "\x04never shown");
    if (!EndsWithin(Child, std::chrono::seconds(30)))
        ADD_FAILURE() << "qorva-cli did not end";
    int Status = 0;
    waitpid(Child, &Status, 0);
    close(Master);
    EXPECT_EQ(WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, 2);
    EXPECT_NE(Shown.find("needs --output"), std::string::npos) << Shown;
}

} // namespace
