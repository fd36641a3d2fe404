/*
 * Checks shortcut resolution on .lnk files that LinkFixture builds byte by byte. Resolved seeds
 * its target with "stale", so every result shows what ResolveShortcut wrote: an empty string for
 * any fault, the path itself for a non-link. A relative path must win over the local base path and
 * be resolved against the link's real folder, with "." and ".." collapsed. Only an absolute base
 * path is taken. Every truncation or damaged size, offset or count yields an empty target.
 */
#include "batch/ShellLink.h"

#include "LinkFixture.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

// "stale" survives only if ResolveShortcut leaves the target untouched, so each expectation proves
// the call wrote it.
std::string Resolved(const std::string& path)
{
    std::string target = "stale";
    ResolveShortcut(path, target);
    return target;
}

class Link : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(Dir / "links"); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = Dir / ("links/" + name);
        WriteFileBytes(path, bytes);
        return path;
    }

    TTestFolder Dir;
};

// Runs with both UTF-16 and CP932 string data. The CP932 bytes of these names hold 0x5C trail
// bytes, which must not split the path as backslashes.
TEST_F(Link, RelativePathWinsOverLocalBase)
{
    for (bool unicode : {true, false}) {
        LinkContents link;
        link.Unicode = unicode;
        link.Name = "説明";
        link.Relative = "..\\資料\\表ソ.txt"; // "表" and "ソ" end in 0x5C in CP932
        link.LocalBase = "C:\\Users\\me\\資料\\表ソ.txt";
        EXPECT_EQ(Resolved(Write("a.lnk", BuildLink(link))), Dir / "資料/表ソ.txt") << unicode;
    }
}

// Names resolve against the link's folder: ".\\" and a bare name are the same, "." and ".."
// collapse, and a trailing backslash is dropped.
TEST_F(Link, RelativePathsAreNormalised)
{
    struct Case { const char* Relative; std::string Expected; };
    const Case cases[] = {
        {".\\a.txt", Dir / "links/a.txt"},
        {"a.txt", Dir / "links/a.txt"},
        {"..\\..\\x\\.\\y\\..\\b.txt", std::filesystem::path(Dir.Path()).parent_path().string() + "/x/b.txt"},
        {"sub\\", Dir / "links/sub"},
    };
    for (const Case& c : cases) {
        LinkContents link;
        link.Relative = c.Relative;
        EXPECT_EQ(Resolved(Write("r.lnk", BuildLink(link))), c.Expected) << c.Relative;
    }
}

// The working folder changes so the paths are relative. The directory alias and the file symlink
// in other/deeper must both resolve against the canonical folder of the real link. The old folder
// is restored through an error_code, so a failure there cannot throw.
TEST_F(Link, RelativePathAgainstTheRealFolderOfTheLink)
{
    LinkContents link;
    link.Relative = "..\\b.txt";
    Write("rel.lnk", BuildLink(link));
    const std::string real = std::filesystem::canonical(Dir.Path()).string();
    std::error_code ec;
    // Given relative to the working folder, through a symbolic link to its
    // folder, and as a symbolic link to the link file itself.
    std::filesystem::create_directory_symlink(Dir / "links", Dir / "alias");
    std::filesystem::create_directories(Dir / "other/deeper");
    std::filesystem::create_symlink(Dir / "links/rel.lnk", Dir / "other/deeper/to.lnk");
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(Dir.Path());
    for (const char* path : {"links/rel.lnk", "alias/rel.lnk", "other/deeper/to.lnk"})
        EXPECT_EQ(Resolved(path), real + "/b.txt") << path;
    std::filesystem::current_path(old, ec);
}

// ShortcutTarget needs the link's own path to resolve against: given "" it returns "". The first
// 20 bytes hold only the header size and part of the class id, so they give "" too.
TEST(ShortcutTarget, ReadsBytesInMemory)
{
    LinkContents link;
    link.Relative = "..\\b\\c.txt";
    const std::string bytes = BuildLink(link);
    EXPECT_EQ(ShortcutTarget(bytes, "/x/links/a.lnk"), "/x/b/c.txt");
    EXPECT_EQ(ShortcutTarget(bytes, ""), "");
    EXPECT_EQ(ShortcutTarget(bytes.substr(0, 20), "/x/a.lnk"), "");
}

// Case one has no ID list, so LinkInfo directly follows the header. Case two needs the UTF-16
// LinkInfo, because the ANSI fields lose what CP932 lacks. The Suffix is appended to the base
// path, giving /data/表.txt.
TEST_F(Link, LocalBasePath)
{
    // Only a full path is taken: "C:\..." or "t\a.txt" would name a
    // different file from every working folder.
    struct Case { bool UnicodeInfo; bool IdList; const char* Base; const char* Suffix; const char* Expected; };
    const Case cases[] = {
        {false, false, "/home/me/a.txt", "", "/home/me/a.txt"},
        {true, true, "/home/me/ü€.txt", "", "/home/me/ü€.txt"},
        {true, true, "/data/", "表.txt", "/data/表.txt"},
        {false, true, "C:\\texts\\ソ.txt", "", ""},
        {true, true, "D:\\", "表.txt", ""},
        {false, true, "t\\a.txt", "", ""},
    };
    for (const Case& c : cases) {
        LinkContents link;
        link.IdList = c.IdList;
        link.UnicodeLinkInfo = c.UnicodeInfo;
        link.LocalBase = c.Base;
        link.Suffix = c.Suffix;
        link.Name = "name";
        EXPECT_EQ(Resolved(Write("b.lnk", BuildLink(link))), c.Expected) << c.Base;
    }
}

// The ".lnk" extension is matched in any letter case.
TEST_F(Link, ExtensionInAnyCase)
{
    LinkContents link;
    link.Relative = "t.txt";
    for (const char* name : {"c.LNK", "d.Lnk"})
        EXPECT_EQ(Resolved(Write(name, BuildLink(link))), Dir / "links/t.txt") << name;
}

// Paths that do not end in ".lnk" come back unchanged, even "" and "lnk".
TEST_F(Link, OtherPathsPassThrough)
{
    for (const std::string path : {"/no/such/notes.txt", "relative.lnk.txt", "", "lnk", "表ソ"})
        EXPECT_EQ(Resolved(path), path);
}

TEST_F(Link, FaultsGiveEmptyTarget)
{
    LinkContents link;
    link.Name = "n";
    link.Relative = "a.txt";
    link.LocalBase = "C:\\a.txt";
    const std::string good = BuildLink(link);
    ASSERT_EQ(Resolved(Write("good.lnk", good)), Dir / "links/a.txt");

    // Every shorter prefix of a link lacks something the reader needs.
    for (size_t n = 0; n < good.size(); ++n)
        ASSERT_EQ(Resolved(Write("cut.lnk", good.substr(0, n))), "") << n;

    // 0x4C bytes of header, 2 bytes of ID list size, and 22 bytes of items (2 + 18 + 2) put
    // LinkInfo at 0x64.
    const size_t info = 0x4C + 2 + 22; // LinkInfo after the ID list
    auto damaged = [&](size_t at, size_t value) {
        std::string bad = good;
        Set32(bad, at, value);
        return bad;
    };
    std::string badClsid = good;
    // Byte 5 lies inside the class id that follows the 4-byte header size.
    badClsid[5] = 0x15;
    std::string bigIdList = good;
    bigIdList[0x4C] = '\xFF';
    bigIdList[0x4D] = '\xFF';
    // For "string count", good ends with "a.txt" as 2 count bytes and 10 UTF-16 bytes. size - 12
    // is therefore where the count starts, and 0xFFFF claims far more text than remains.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"header size", damaged(0, 0x4D)},
        {"class id", badClsid},
        {"id list size", bigIdList},
        {"link info size", damaged(info, 0xFFFFFFF0)},
        {"link info header size", damaged(info + 4, 0x10)},
        {"base path offset", damaged(info + 0x10, 0x7FFFFFFF)},
        {"suffix offset", damaged(info + 0x18, 0xFFFFFFFF)},
        {"string count", good.substr(0, good.size() - 12) + "\xFF\xFF" + good.substr(good.size() - 10)},
        {"garbage", std::string(200, '\xAB')},
        {"text file", "[GroupBox1]\nComboBox1=1\n"},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_EQ(Resolved(Write("bad.lnk", bytes)), "") << what;

    // A base path that runs to the end of the LinkInfo without a zero byte.
    LinkContents base;
    base.LocalBase = "C:\\x.txt";
    std::string noZero = BuildLink(base);
    noZero.pop_back(); // the suffix's zero
    noZero.pop_back(); // the base path's zero... now part of the suffix
    Set32(noZero, info, noZero.size() - info);
    EXPECT_EQ(Resolved(Write("nozero.lnk", noZero)), "");

    EXPECT_EQ(Resolved(Dir / "links/missing.lnk"), "");
    std::filesystem::create_directory(Dir / "links/folder.lnk");
    EXPECT_EQ(Resolved(Dir / "links/folder.lnk"), "");
}

// A name and an ID list with neither relative nor base path leave no local target.
TEST_F(Link, LinkWithoutLocalTarget)
{
    LinkContents link;
    link.Name = "only a name";
    EXPECT_EQ(Resolved(Write("e.lnk", BuildLink(link))), "");
}

} // namespace
