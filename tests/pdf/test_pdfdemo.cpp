// End to end: the library example's output read back by independent tools.
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <array>
#include <cstdio>

namespace {

// Returns everything the command printed on standard output; when status is given, it receives the
// pclose result, the command's wait status, which is 0 only on a zero exit.
std::string RunCommand(const std::string& command, int* status = nullptr)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    int rc = pclose(p);
    if (status)
        *status = rc;
    return out;
}

} // namespace

TEST(PdfDemo, ReadersAcceptAndReadBack)
{
    TTestFolder dir;
    // Every compression mode, writing both directly and through memory, must pass the external
    // checks, and text and document info must read back.
    for (std::string mode : {"none", "fastest", "default", "max"}) {
        for (std::string memory : {"", " --memory"}) {
            // The file name depends only on the mode, so the memory run overwrites the direct
            // run's file, which leaves four files at the end.
            const std::string out = dir / ("demo-" + mode + ".pdf");
            int status = 0;
            RunCommand(std::string(PDFDEMO_EXE) + " --compress " + mode + memory + " " + out, &status);
            ASSERT_EQ(status, 0) << mode;
            RunCommand("qpdf --check " + out + " >/dev/null 2>&1", &status);
            EXPECT_EQ(status, 0) << mode;
            std::string text = RunCommand("pdftotext -enc UTF-8 " + out + " -");
            EXPECT_NE(text.find("Times-BoldItalic: The quick brown fox (1+1=2)"), std::string::npos);
            EXPECT_NE(text.find("日本語のテキスト"), std::string::npos) << mode;
            std::string info = RunCommand("pdfinfo -enc UTF-8 " + out);
            EXPECT_NE(info.find("ライブラリのサンプル文書"), std::string::npos);
            EXPECT_NE(info.find("Pages:           12"), std::string::npos);
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 4);
}
