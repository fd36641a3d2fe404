// Runs the probe program (linked with the leak counter) and reads its stderr.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

namespace {

std::string RunStderr(const std::string& command)
{
    std::string out;
    FILE* p = ::popen((command + " 2>&1 >/dev/null").c_str(), "r");
    if (!p)
        return "popen failed";
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    ::pclose(p);
    return out;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool CounterBuilt = false;
#else
constexpr bool CounterBuilt = true;
#endif

struct TCase {
    const char* Arg;
    const char* Expected;
};

} // namespace

TEST(MemCheck, ReportsLiveBlocksAtExit)
{
    if (!CounterBuilt)
        GTEST_SKIP() << "the counter is compiled out under AddressSanitizer";
    const TCase cases[] = {
        // Includes a block a shared library takes at its start and gives
        // back in its finaliser.
        {"clean", ""},
        {"leak1", "メモリーリークエラー: 1 回メモリーを解放し忘れています\n"},
        {"leak3", "メモリーリークエラー: 3 回メモリーを解放し忘れています\n"},
        // Given back by a library's finaliser: the report comes after it.
        {"late", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RunStderr(std::string(MEMCHECK_PROBE) + " " + c.Arg), c.Expected) << c.Arg;
}

#ifdef QORVA_EXE
// The desktop program through QApplication start and shutdown, on a real X
// server (Xvfb): once with nothing usable to convert, once converting a file.
// (Qt's offscreen test platform itself leaves one accessibility object
// behind, so it is not used here.) The program is copied into a folder of
// its own so that it finds the settings file written there.
TEST(MemCheck, DesktopProgramRunsReportNothing)
{
    if (!CounterBuilt)
        GTEST_SKIP() << "the counter is compiled out under AddressSanitizer";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/qorva-memcheck-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    fs::copy_file(QORVA_EXE, dir / "qorva");
    {
        std::ofstream ini(dir / "qorva.ini");
        ini << "[TabSheet4]\nCheckBox15=0\nCheckBox20=0\nCheckBox16=0\nCheckBox17=0\n";
        std::ofstream text(dir / "a.txt");
        text << "one\ntwo\n";
    }
    // The program tells every outcome in a message box and waits for it to
    // be closed; SIGTERM ends it the way closing would, through the normal
    // exit, once the outcome is reached (the PDF exists, or a moment passed).
    const auto run = [&](const std::string& arg, const std::string& waitFor) {
        {
            std::ofstream script(dir / "run.sh");
            script << "cd '" << dir.string() << "' || exit 1\n"
                   << "./qorva '" << arg << "' & p=$!\n"
                   << "i=0; until [ -e '" << waitFor << "' ] || [ $i -ge 30 ]; do sleep 0.2; i=$((i+1)); done\n"
                   << "sleep 1; kill -TERM $p 2>/dev/null; wait $p\n";
        }
        return RunStderr("env -u QT_QPA_PLATFORM xvfb-run -a sh " + (dir / "run.sh").string());
    };
    // Qt may warn about its environment; only the counter's line matters.
    for (const auto& [arg, waitFor] : {std::pair<std::string, std::string>{"/nonexistent/qorva-probe", "/nonexistent"},
                                       {(dir / "a.txt").string(), (dir / "a.pdf").string()}}) {
        std::string err = run(arg, waitFor);
        EXPECT_EQ(err.find("メモリーリークエラー"), std::string::npos) << arg << ": " << err;
    }
    EXPECT_TRUE(fs::exists(dir / "a.pdf"));
    fs::remove_all(dir);
}
#endif
