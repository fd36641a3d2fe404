// qorva-cli under hostile conditions: files planted by another user, runs
// side by side in one folder, signals and kills, outputs that cannot be
// written or must be rewritten in place.
#include "CliTestSupport.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// What a program run as "nobody" needs before its own arguments, or nothing
// when that user cannot run qorva-cli here (not root, or the build folder
// is closed to others).
std::vector<std::string> AsNobody()
{
    if (geteuid() != 0)
        return {};
    const std::vector<std::string> Prefix = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                             CliPath()};
    std::vector<std::string> Probe = Prefix;
    Probe.push_back("--version");
    if (RunProgram("setpriv", Probe, "/").Exit != 0)
        return {};
    return Prefix;
}

std::string PdfName(const std::string& TextName)
{
    return TextName.substr(0, TextName.rfind('.')) + ".pdf";
}

bool IsWholePdf(const std::string& Path)
{
    const std::string Bytes = ReadFileBytes(Path);
    return Bytes.starts_with("%PDF-1.3\n") && Bytes.ends_with("%%EOF\n");
}

// Lines of text, Count of them, about 80 bytes each.
void WriteLines(const std::string& Path, int Count)
{
    std::ofstream Out(Path, std::ios::binary);
    const std::string Line(70, 'x');
    for (int I = 0; I < Count; ++I)
        Out << I << ' ' << Line << '\n';
}

class CliRobustness : public ::testing::Test {
protected:
    void SetUp() override { Folder.Write("s.ini", "[GroupBox3]\nCheckBox1=0\n"); }
    TTestFolder Folder;
};

TEST_F(CliRobustness, FilePlantedByAnotherUserIsNeverUsed)
{
    // A shared folder where another user has planted the name the program
    // once used, world-writable, and keeps a hard link to it.
    chmod(Folder.Path().c_str(), 01777);
    const std::string Planted = Folder / "~qorva.tmp";
    const std::string Kept = Folder / "planter-keeps";
    if (geteuid() == 0) {
        const TRunResult Plant = RunProgram(
            "setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "sh", "-c",
                        "printf planted > '" + Planted + "' && chmod 666 '" + Planted
                            + "' && ln '" + Planted + "' '" + Kept + "'"},
            Folder.Path());
        ASSERT_EQ(Plant.Exit, 0) << Plant.Err;
        struct stat St {};
        ASSERT_EQ(stat(Planted.c_str(), &St), 0);
        EXPECT_EQ(St.st_uid, kNobody);
    } else {
        Folder.Write("~qorva.tmp", "planted");
        chmod(Planted.c_str(), 0666);
        ASSERT_EQ(link(Planted.c_str(), Kept.c_str()), 0);
    }
    Folder.Write("secret.txt", "the victim's text\n");
    const TRunResult R = RunCli({"-f", "-s", "s.ini", "secret.txt"}, Folder.Path());
    ASSERT_EQ(R.Exit, 0) << R.Err;
    EXPECT_EQ(ReadFileBytes(Kept), "planted");
    EXPECT_EQ(ReadFileBytes(Planted), "planted");
    EXPECT_TRUE(QpdfCheckPasses("secret.pdf", Folder.Path()));
    EXPECT_EQ(EntryNames(Folder.Path()),
              (std::vector<std::string>{"planter-keeps", "s.ini", "secret.pdf", "secret.txt",
                                        "~qorva.tmp"}));
}

TEST_F(CliRobustness, RunsAtOnceInOneFolder)
{
    const std::vector<std::string> Inputs = {"a.txt", "b.txt", "c.txt", "d.txt"};
    for (const std::string& Input : Inputs)
        Folder.Write(Input, std::string(3, Input[0]) + "\n");
    struct {
        const char* Name;
        bool SameOutput;
    } const Cases[] = {{"each its own output", false}, {"all the same output", true}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        for (int Round = 0; Round < 10; ++Round) {
            std::vector<pid_t> Runs;
            std::vector<std::string> RunFolders;
            for (const std::string& Input : Inputs) {
                // Each run keeps its own output streams in a folder of its own;
                // all of them work in the shared folder.
                const std::string Output = Case.SameOutput ? "same.pdf" : PdfName(Input);
                RunFolders.push_back(Folder / (".run-" + Input));
                fs::create_directories(RunFolders.back());
                Runs.push_back(StartProgram(
                    CliPath(),
                    {"-f", "-q", "-s", Folder / "s.ini", "-o", Folder / Output, Folder / Input},
                    RunFolders.back()));
            }
            for (size_t I = 0; I < Runs.size(); ++I) {
                const TRunResult R = WaitProgram(Runs[I], RunFolders[I]);
                EXPECT_EQ(R.Exit, 0) << R.Err;
                fs::remove_all(RunFolders[I]);
            }
        }
        if (Case.SameOutput) {
            EXPECT_TRUE(QpdfCheckPasses("same.pdf", Folder.Path()));
        } else {
            for (const std::string& Input : Inputs)
                EXPECT_TRUE(IsWholePdf(Folder / PdfName(Input))) << Input;
        }
    }
    EXPECT_EQ(EntryNames(Folder.Path()),
              (std::vector<std::string>{"a.pdf", "a.txt", "b.pdf", "b.txt", "c.pdf", "c.txt",
                                        "d.pdf", "d.txt", "s.ini", "same.pdf"}));
}

TEST_F(CliRobustness, KilledOrHungUpRunLeavesNothingForTheNext)
{
    fs::create_directory(Folder / "in");
    WriteLines(Folder / "in/a.txt", 300000);
    Folder.Write("in/b.txt", "b\n");
    Folder.Write("in/c.txt", "c\n");
    const std::vector<std::string> InputNames = {"a.txt", "b.txt", "c.txt"};
    for (const int Signal : {SIGHUP, SIGKILL}) {
        SCOPED_TRACE(Signal);
        // The output lies in the folder being converted, the temporary data
        // with it. A text through a pipe that the test holds open keeps the
        // run under way until the signal, however loaded the machine.
        int Feed = -1;
        const pid_t Child = StartOnPipe(CliPath(), {"-f", "-q", "-s", "../s.ini", "-o", "in.pdf", ".", "-"},
                                        Folder / "in", Feed);
        ASSERT_GT(Child, 0);
        EXPECT_TRUE(FeedLines(Feed, 1));
        EXPECT_TRUE(WaitForUnnamedFile(Child));
        EXPECT_TRUE(FeedLines(Feed, 20000));
        kill(Child, Signal);
        const TRunResult Killed = WaitProgram(Child, Folder / "in");
        close(Feed);
        EXPECT_EQ(Killed.Exit, Signal == SIGKILL ? 128 + SIGKILL : 130);
        EXPECT_EQ(EntryNames(Folder / "in"), InputNames);

        const TRunResult Next =
            RunCli({"-f", "-q", "-s", "../s.ini", "-o", "../next.pdf", "."}, Folder / "in");
        ASSERT_EQ(Next.Exit, 0) << Next.Err;
        std::vector<std::string> Titles;
        for (const TOutlineItem& Item : OutlineOf(Folder / "next.pdf", Folder.Path()))
            Titles.push_back(Item.Title);
        EXPECT_EQ(Titles, InputNames);
    }
}

TEST_F(CliRobustness, InterruptInsideOneLongLine)
{
    // One line of 40 MB: wrapped into some 350 000 segments, no line end
    // anywhere to wait for.
    {
        std::ofstream Out(Folder / "long.txt", std::ios::binary);
        const std::string Block(1 << 20, 'x');
        for (int I = 0; I < 40; ++I)
            Out << Block;
    }
    Folder.Write("out.pdf", "old output");
    const pid_t Child =
        StartProgram(CliPath(), {"-f", "-q", "-s", "s.ini", "-o", "out.pdf", "long.txt"}, Folder.Path());
    ASSERT_TRUE(WaitForUnnamedFile(Child));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // well inside the line
    const auto Sent = std::chrono::steady_clock::now();
    kill(Child, SIGINT);
    const TRunResult R = WaitProgram(Child, Folder.Path());
    const auto Took = std::chrono::steady_clock::now() - Sent;
    EXPECT_EQ(R.Exit, 130) << R.Err;
    // Seen at once (within a tenth of a second on an idle machine); the bound
    // here only allows for a loaded one.
    EXPECT_LT(Took, std::chrono::seconds(3));
    EXPECT_EQ(ReadFileBytes(Folder / "out.pdf"), "old output");
    EXPECT_EQ(EntryNames(Folder.Path()), (std::vector<std::string>{"long.txt", "out.pdf", "s.ini"}));
}

// Highlighting takes bounded time on the lines whose rules search the rest
// of the line after each short token (time that grew with the square of the
// line's length: minutes for a page of them): a megabyte of such lines, long
// or short, takes some seconds of processor time.
TEST_F(CliRobustness, WorstLinesToHighlightTakeBoundedTime)
{
    struct {
        const char* Name;
        size_t Length; // of each line
        const char* Token;
    } const Cases[] = {
        {"w.erl", 4095, "a,"},
        {"w.vim", 4095, "a "},
        {"w.rs", 300, "a,"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        {
            std::ofstream Out(Folder / Case.Name, std::ios::binary);
            for (size_t Bytes = 0, I = 0; Bytes < (1u << 20); ++I) {
                // Each line differs, so that none is styled from an earlier one.
                std::string Line = std::to_string(I) + Case.Token;
                while (Line.size() < Case.Length)
                    Line += Case.Token;
                Line.resize(Case.Length);
                Out << Line << '\n';
                Bytes += Line.size() + 1;
            }
        }
        rusage Before{}, After{};
        getrusage(RUSAGE_CHILDREN, &Before);
        const TRunResult R =
            RunCli({"-f", "-q", "-s", "s.ini", "--highlight", "-o", "out.pdf", Case.Name}, Folder.Path());
        getrusage(RUSAGE_CHILDREN, &After);
        EXPECT_EQ(R.Exit, 0) << R.Err;
        const double Seconds = static_cast<double>(After.ru_utime.tv_sec - Before.ru_utime.tv_sec)
                               + static_cast<double>(After.ru_utime.tv_usec - Before.ru_utime.tv_usec) / 1e6;
        EXPECT_LT(Seconds, 10.0);
    }
}

TEST_F(CliRobustness, InterruptWhileStandardInputIsSilent)
{
    // A pipe that gives a line and then nothing: qorva-cli waits in the copy
    // of standard input when the signal comes.
    int Pipe[2];
    ASSERT_EQ(pipe2(Pipe, O_CLOEXEC), 0);
    const pid_t Child = StartProgram(CliPath(), {"-f", "-q", "-s", "s.ini", "-o", "out.pdf", "-"},
                                     Folder.Path(), {}, Pipe[0]);
    ASSERT_EQ(write(Pipe[1], "line\n", 5), 5);
    int Unread = 1;
    for (int Wait = 0; Wait < 3000 && Unread > 0; ++Wait) {
        ioctl(Pipe[0], FIONREAD, &Unread);
        usleep(10000);
    }
    ASSERT_EQ(Unread, 0) << "qorva-cli did not read standard input";
    kill(Child, SIGINT);
    // Ended by the signal, or killed after ten seconds so that a fault cannot
    // hang the test.
    siginfo_t Ended {};
    for (int Wait = 0; Wait < 1000 && Ended.si_pid != Child; ++Wait) {
        waitid(P_PID, static_cast<id_t>(Child), &Ended, WEXITED | WNOHANG | WNOWAIT);
        if (Ended.si_pid != Child)
            usleep(10000);
    }
    if (Ended.si_pid != Child) {
        kill(Child, SIGKILL);
        ADD_FAILURE() << "SIGINT did not end qorva-cli";
    }
    const TRunResult R = WaitProgram(Child, Folder.Path());
    close(Pipe[0]);
    close(Pipe[1]);
    EXPECT_EQ(R.Exit, 130) << R.Err;
    EXPECT_EQ(EntryNames(Folder.Path()), std::vector<std::string>{"s.ini"});
}

// Ctrl-C while git lists a repository cancels the run (130), whether the
// signal reaches git too (as from a terminal) or qorva-cli alone; it is no
// "not inside a git work tree".
TEST_F(CliRobustness, InterruptWhileGitListsTheFiles)
{
    // A git that tells its process id and then takes its time.
    fs::create_directories(Folder / "bin");
    fs::create_directories(Folder / "repo");
    Folder.Write("bin/git", "#!/bin/sh\necho $$ > git-pid.new && mv git-pid.new git-pid\nexec sleep 60\n");
    chmod((Folder / "bin/git").c_str(), 0755);
    Folder.Write("repo/a.txt", "a\n");
    for (const bool ToGitToo : {true, false}) {
        SCOPED_TRACE(ToGitToo ? "signal to both" : "signal to qorva-cli alone");
        unlink((Folder / "git-pid").c_str());
        const pid_t Child =
            StartProgram(CliPath(), {"-f", "-s", "s.ini", "--git", "-o", "out.pdf", "repo"},
                         Folder.Path(), {"PATH=" + (Folder / "bin") + ":/usr/bin:/bin"});
        std::string GitPid;
        for (int Wait = 0; Wait < 3000 && GitPid.empty(); ++Wait) {
            GitPid = ReadFileBytes(Folder / "git-pid");
            if (GitPid.empty())
                usleep(10000);
        }
        ASSERT_FALSE(GitPid.empty()) << "git was not started";
        if (ToGitToo)
            kill(std::stoi(GitPid), SIGINT);
        kill(Child, SIGINT);
        const TRunResult R = WaitProgram(Child, Folder.Path());
        EXPECT_EQ(R.Exit, 130) << R.Err;
        EXPECT_EQ(R.Err.find("git work tree"), std::string::npos) << R.Err;
        EXPECT_FALSE(fs::exists(Folder / "out.pdf"));
        kill(std::stoi(GitPid), SIGKILL);
    }
}

TEST_F(CliRobustness, MissingOutputFolderFailsBeforeAnyInputIsRead)
{
    // Reading the input would fail on its lock with a message naming it: the
    // output's folder is looked at first.
    const std::string Input = Folder.Write("a.txt", "a\n");
    const int Fd = open(Input.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(Fd, LOCK_EX), 0);
    struct {
        const char* Output;
        const char* Reason;
    } const Cases[] = {
        {"no/such/x.pdf", "No such file or directory"},
        {"a.txt/x.pdf", "Not a directory"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Output);
        const TRunResult R =
            RunCli({"-f", "-s", "s.ini", "-o", Case.Output, "a.txt"}, Folder.Path(), {"LC_ALL=C"});
        EXPECT_EQ(R.Exit, 1);
        EXPECT_NE(R.Err.find(std::string("Cannot create the file ") + Case.Output + ". " + Case.Reason),
                  std::string::npos)
            << R.Err;
        EXPECT_EQ(R.Err.find("a.txt "), std::string::npos) << R.Err;
    }
    close(Fd);
    EXPECT_EQ(EntryNames(Folder.Path()), (std::vector<std::string>{"a.txt", "s.ini"}));
}

TEST_F(CliRobustness, OutputInAFolderThatCannotBeWritten)
{
    const std::vector<std::string> Nobody = AsNobody();
    if (geteuid() == 0 && Nobody.empty())
        GTEST_SKIP() << "root bypasses permission bits and setpriv cannot run qorva-cli as nobody";
    // A folder the user may not write, holding an output they may write (with
    // a second hard link), and one they may not.
    chmod(Folder.Path().c_str(), 0755);
    fs::create_directory(Folder / "shared");
    Folder.Write("a.txt", "new text\n");
    const std::string Output = Folder.Write("shared/out.pdf", "old output");
    chmod(Output.c_str(), 0666);
    ASSERT_EQ(link(Output.c_str(), (Folder / "shared/other-name.pdf").c_str()), 0);
    chmod((Folder / "shared").c_str(), 0555);
    struct stat Before {};
    stat(Output.c_str(), &Before);

    auto Run = [&](const std::string& Target) {
        std::vector<std::string> Args = {"-f", "-s", Folder / "s.ini", "-o", Target, Folder / "a.txt"};
        if (Nobody.empty())
            return RunCli(Args, Folder.Path(), {"LC_ALL=C"});
        std::vector<std::string> All = Nobody;
        All.insert(All.end(), Args.begin(), Args.end());
        return RunProgram("setpriv", All, Folder.Path(), {"LC_ALL=C"});
    };
    const TRunResult InPlace = Run(Output);
    const TRunResult New = Run(Folder / "shared/new.pdf");
    chmod((Folder / "shared").c_str(), 0755);

    EXPECT_EQ(InPlace.Exit, 0) << InPlace.Err;
    struct stat After {};
    stat(Output.c_str(), &After);
    EXPECT_EQ(After.st_ino, Before.st_ino);
    EXPECT_EQ(After.st_uid, Before.st_uid);
    EXPECT_EQ(After.st_mode, Before.st_mode);
    EXPECT_TRUE(QpdfCheckPasses(Output, Folder.Path()));
    EXPECT_EQ(ReadFileBytes(Folder / "shared/other-name.pdf"), ReadFileBytes(Output));
    EXPECT_EQ(New.Exit, 1);
    EXPECT_NE(New.Err.find("new.pdf. Permission denied"), std::string::npos) << New.Err;
    EXPECT_EQ(EntryNames(Folder / "shared"), (std::vector<std::string>{"other-name.pdf", "out.pdf"}));
}

TEST_F(CliRobustness, SettingsFileThatCannotBeReadIsAnError)
{
    Folder.Write("a.txt", "a\n");
    fs::create_directory(Folder / "folder.ini");
    const TRunResult NoFile = RunCli({"-f", "-s", "folder.ini", "a.txt"}, Folder.Path());
    EXPECT_EQ(NoFile.Exit, 2);
    EXPECT_NE(NoFile.Err.find("folder.ini: cannot read the settings file"), std::string::npos)
        << NoFile.Err;

    // A file its reader has no right to: as "nobody" when root runs the tests.
    const std::string Closed = Folder.Write("closed.ini", "[GroupBox3]\nCheckBox1=0\n");
    chmod(Closed.c_str(), 0);
    chmod(Folder.Path().c_str(), 0777);
    std::vector<std::string> Args = {"-f", "-s", "closed.ini", "-o", Folder / "a.pdf", "a.txt"};
    TRunResult R;
    if (geteuid() != 0) {
        R = RunCli(Args, Folder.Path(), {"LC_ALL=C"});
    } else {
        std::vector<std::string> All = AsNobody();
        if (All.empty())
            GTEST_SKIP() << "root reads any file and setpriv cannot run qorva-cli as nobody";
        All.insert(All.end(), Args.begin(), Args.end());
        R = RunProgram("setpriv", All, Folder.Path(), {"LC_ALL=C"});
    }
    EXPECT_EQ(R.Exit, 2);
    EXPECT_NE(R.Err.find("closed.ini: cannot read the settings file: Permission denied"),
              std::string::npos)
        << R.Err;
    EXPECT_FALSE(fs::exists(Folder / "a.pdf"));
}

// A page setup that cannot be used names the option (and the setting), in
// the user's language, never the settings file's key.
TEST_F(CliRobustness, BadPageSetupNamesTheOption)
{
    Folder.Write("a.txt", "a\n");
    const struct {
        std::vector<std::string> Args;
        const char* Language;
        const char* Says;
    } Cases[] = {
        {{"--paper", "custom"}, "LC_ALL=C", "--paper (setting custom-paper): \"\" is not a paper size"},
        {{"--margins", "200"}, "LC_ALL=C", "--margins (setting margin-*): the margins leave no room"},
        {{"--margins", "200"}, "LANGUAGE=ja", "--margins (設定 margin-*): 余白が大きすぎて"},
    };
    for (const auto& C : Cases) {
        std::vector<std::string> Args = {"-f", "-s", "none.ini"};
        Args.insert(Args.end(), C.Args.begin(), C.Args.end());
        Args.push_back("a.txt");
        const TRunResult R = RunCli(Args, Folder.Path(), {C.Language, "LANG=ja_JP.UTF-8"});
        EXPECT_EQ(R.Exit, 1);
        EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
        EXPECT_EQ(R.Err.find("[PageSetup]"), std::string::npos) << R.Err;
        EXPECT_FALSE(fs::exists(Folder / "a.pdf"));
    }
}

TEST_F(CliRobustness, BadSettingNamesKeyAndFile)
{
    Folder.Write("a.txt", "a\n");
    Folder.Write("bad.ini", "[GroupBox1]\nComboBox1=12\n");
    const TRunResult R = RunCli({"-f", "-s", "bad.ini", "a.txt"}, Folder.Path());
    EXPECT_EQ(R.Exit, 1);
    EXPECT_NE(R.Err.find("bad.ini\nqorva-cli: [GroupBox1] ComboBox1: invalid value."), std::string::npos) << R.Err;
    EXPECT_FALSE(fs::exists(Folder / "a.pdf"));
}

TEST_F(CliRobustness, FailedCloseOfTheFinishedOutputIsAWarning)
{
    Folder.Write("a.txt", "a\n");
    Folder.Write("out.pdf", "old output");
    // The preloaded close() fails for the output once it is in place.
    const char* Asan = std::getenv("ASAN_OPTIONS");
    const TRunResult R = RunCli(
        {"-f", "-s", "s.ini", "-o", "out.pdf", "a.txt"}, Folder.Path(),
        {"LC_ALL=C", std::string("LD_PRELOAD=") + QORVA_INJECTED_FAULTS,
         "QORVA_TEST_FAIL_CLOSE=" + Folder / "out.pdf",
         "ASAN_OPTIONS=" + std::string(Asan ? Asan : "") + ":verify_asan_link_order=0"});
    EXPECT_EQ(R.Exit, 0) << R.Err;
    EXPECT_EQ(R.Out, "out.pdf\n");
    EXPECT_NE(R.Err.find("qorva-cli: warning: out.pdf\nqorva-cli: Cannot close the file: Input/output error"),
              std::string::npos)
        << R.Err;
    EXPECT_TRUE(IsWholePdf(Folder / "out.pdf"));
}

TEST_F(CliRobustness, OutOfMemoryIsToldInWords)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot run within a limit on the address space";
#endif
    WriteLines(Folder / "a.txt", 20000);
    // From too little to load the program at all up to enough for the whole
    // conversion: every run either writes the PDF or says that memory ran
    // out and while converting what, leaving the old output as it was.
    int OutOfMemory = 0;
    for (int Megabytes = 32; Megabytes <= 160; Megabytes += 2) {
        SCOPED_TRACE(Megabytes);
        Folder.Write("out.pdf", "old output");
        const TRunResult R = RunProgram(
            "prlimit", {"--as=" + std::to_string(Megabytes << 20), CliPath(), "-f", "-q", "-s", "s.ini",
                        "-o", "out.pdf", "a.txt"},
            Folder.Path(), {"LC_ALL=C"});
        if (R.Exit == 127)
            continue; // the program could not even be loaded
        if (R.Exit == 0) {
            EXPECT_TRUE(IsWholePdf(Folder / "out.pdf"));
            break; // enough from here on
        }
        ++OutOfMemory;
        EXPECT_EQ(R.Exit, 1);
        // Named unless memory ran out before the conversion began.
        // (When its catalogue could not be loaded the program can only say
        // it in the message's own words.)
        EXPECT_TRUE(R.Err == "qorva-cli: out.pdf\nqorva-cli: Out of memory.\n"
                    || R.Err == "qorva-cli: a.txt\nqorva-cli: Out of memory.\n"
                    || R.Err == "qorva-cli: Out of memory.\n"
                    || R.Err == "qorva-cli: メモリが不足しています。\n"
                    || R.Err == "qorva-cli: out.pdf\nqorva-cli: メモリが不足しています。\n"
                    || R.Err == "qorva-cli: a.txt\nqorva-cli: メモリが不足しています。\n")
            << R.Err;
        EXPECT_EQ(ReadFileBytes(Folder / "out.pdf"), "old output");
    }
    if (OutOfMemory == 0)
        GTEST_SKIP() << "no limit tried ran out of memory after the program was loaded";
}

} // namespace
