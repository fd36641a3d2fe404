// Runs the probe program (linked with the leak counter) and reads its stderr.
#include <gtest/gtest.h>

#include <cstdio>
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
// The desktop program started with nothing usable to convert goes through
// QApplication start and shutdown and must not report.
TEST(MemCheck, DesktopProgramRunReportsNothing)
{
    // Qt may warn about its environment; only the counter's line matters.
    std::string err = RunStderr("QT_QPA_PLATFORM=offscreen " QORVA_EXE " /nonexistent/qorva-memcheck-probe");
    EXPECT_EQ(err.find("メモリーリークエラー"), std::string::npos) << err;
}
#endif
