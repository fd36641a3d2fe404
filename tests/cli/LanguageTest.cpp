// qorva-cli speaks the user's language: every line of a failure is English
// under an English or C locale and Japanese under a Japanese one, the
// system's error text included.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

namespace {

struct TFailure {
    const char* Name;
    std::vector<std::string> Args;
};

// The words a Japanese line may still hold: the program's and options'
// names and the values they take, which are never translated.
bool IsUntranslatedName(const std::string& Word)
{
    static const std::set<std::string> Names = {
        "qorva", "cli", "help", "show", "settings", "set", "force", "output", "NAME", "VALUE",
        "auto", "utf", "cp", "euc", "jp", "iso", "windows", "letter", "legal", "tabloid",
        "custom", "system", "mm", "in", "cm", "pt", "jobs", "paper", "encoding", "bogus",
        "nosuch", "missing", "txt", "pdf", "nodir", "old", "folder", "ini", "xyz", "zz", "PDF", "x",
        "UTF", "tree", "bin", "sub", "up", "lost", "bad",
        // Debian, and the packages that have fonts for most scripts
        "Debian", "fonts", "noto", "core", "symbola"};
    return Names.count(Word) != 0;
}

bool HasJapanese(const std::string& Line)
{
    return std::any_of(Line.begin(), Line.end(), [](char C) { return static_cast<unsigned char>(C) >= 0xE3; });
}

// The English words of Line (two letters or more) that are not names.
std::string EnglishWords(const std::string& Line)
{
    static const std::regex Word("[A-Za-z]{2,}");
    std::string Found;
    for (auto It = std::sregex_iterator(Line.begin(), Line.end(), Word); It != std::sregex_iterator(); ++It)
        if (!IsUntranslatedName(It->str()))
            Found += It->str() + " ";
    return Found;
}

const TFailure kFailures[] = {
    {"missing input", {"missing.txt"}},
    {"no input", {}},
    {"unknown option", {"--bogus", "a.txt"}},
    {"unknown encoding", {"--encoding=xyz", "a.txt"}},
    {"unknown paper", {"--paper=zz", "a.txt"}},
    {"unknown setting", {"--set", "nosuch=1", "a.txt"}},
    {"jobs out of range", {"--jobs=0", "a.txt"}},
    {"output in a missing folder", {"-f", "-o", "nodir/x.pdf", "a.txt"}},
    {"settings file is a folder", {"-s", "folder", "a.txt"}},
    {"output exists, no terminal", {"-o", "old.pdf", "a.txt"}},
};

} // namespace

// Runs Case under C and under ja_JP.UTF-8: standard error is wholly English
// in the first and wholly Japanese in the second (Skip: lines that only name
// a file), and both end with the same status, an error or not as Fails says.
void ExpectOneLanguage(const TFailure& Case, const TTestFolder& Folder, bool Fails,
                       const std::vector<std::string>& Skip = {})
{
    SCOPED_TRACE(Case.Name);
    const TRunResult English = RunCli(Case.Args, Folder.Path(), {"LANG=C"});
    EXPECT_EQ(English.Exit != 0, Fails);
    ASSERT_FALSE(English.Err.empty());
    EXPECT_FALSE(HasJapanese(English.Err)) << English.Err;

    const TRunResult Japanese = RunCli(Case.Args, Folder.Path(), {"LANG=ja_JP.UTF-8"});
    EXPECT_EQ(Japanese.Exit, English.Exit);
    std::istringstream Lines(Japanese.Err);
    for (std::string Line; std::getline(Lines, Line);) {
        if (Line.empty() || std::find(Skip.begin(), Skip.end(), Line) != Skip.end())
            continue;
        EXPECT_TRUE(HasJapanese(Line)) << Line;
        EXPECT_EQ(EnglishWords(Line), "") << Line;
    }
}

TEST(CliLanguage, EveryFailureLineIsInOneLanguage)
{
    TTestFolder Folder;
    Folder.Write("a.txt", "text\n");
    Folder.Write("old.pdf", "old");
    ASSERT_EQ(mkdir((Folder / "folder").c_str(), 0755), 0);
    // The first line of a two-line message names the file.
    for (const TFailure& Case : kFailures)
        ExpectOneLanguage(Case, Folder, true, {"qorva-cli: nodir/x.pdf", "qorva-cli: old.pdf"});
}

namespace {

// Runs that convert what they can and tell what they left out or printed
// as "?": those lines too are in one language.
const TFailure kReports[] = {
    {"binary file and link loop in a tree", {"-f", "-r", "-o", "t.pdf", "tree"}},
    {"character in no font", {"-f", "-o", "l.pdf", "lost.txt"}},
    {"byte sequence not valid", {"-f", "--encoding=utf-8", "-o", "b.pdf", "bad.txt"}},
};

} // namespace

TEST(CliLanguage, EveryReportLineIsInOneLanguage)
{
    TTestFolder Folder;
    ASSERT_EQ(mkdir((Folder / "tree").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((Folder / "tree/sub").c_str(), 0755), 0);
    Folder.Write("tree/a.txt", "a\n");
    Folder.Write("tree/b.bin", std::string("x\0y", 3));
    ASSERT_EQ(symlink("..", (Folder / "tree/sub/up").c_str()), 0);
    Folder.Write("lost.txt", "A\xf4\x8f\xbf\xbd\n"); // a private-use character no font has
    Folder.Write("bad.txt", "ok\xff\n");
    for (const TFailure& Case : kReports)
        ExpectOneLanguage(Case, Folder, false);
}
