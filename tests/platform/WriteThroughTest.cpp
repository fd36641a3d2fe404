// Both writers that replace a file, the output and the settings file, write
// through a symbolic link: the link stays and the file it points at is
// replaced. A dangling link is replaced itself; nothing is created where it
// pointed.
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/ProfileFile.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks the resolution alone: links, even chained ones, map to the canonical file they end at,
// while a plain file, a dangling link and a name that does not exist yet come back exactly as
// given.
TEST(WriteThroughTarget, LinksResolvedOtherNamesKept)
{
    TTestFolder Dir;
    fs::create_directory(Dir / "sub");
    WriteFileBytes(Dir / "sub/real", "x");
    // The links hold relative targets, taken from the folder of the link; chain needs two hops,
    // through link, to reach sub/real.
    ASSERT_EQ(::symlink("sub/real", (Dir / "link").c_str()), 0);
    ASSERT_EQ(::symlink("link", (Dir / "chain").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (Dir / "dangling").c_str()), 0);
    // Canonical, because the temporary folder's own path may run through a link; paths that are
    // not links are expected unchanged, not canonicalised.
    const std::string Real = fs::canonical(Dir / "sub/real").string();
    struct {
        std::string Path, Expected;
    } const Cases[] = {
        {Dir / "link", Real},
        {Dir / "chain", Real},
        {Dir / "sub/real", Dir / "sub/real"},
        {Dir / "dangling", Dir / "dangling"},
        {Dir / "new", Dir / "new"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(WriteThroughTarget(Case.Path), Case.Expected) << Case.Path;
}

TEST(WriteThroughTarget, OutputAndSettingsFileFollowTheSameRule)
{
    struct {
        const char* Name;
        std::function<bool(const std::string& Path, const std::string& Value)> Write;
        // Content maps a value to the bytes the writer leaves, so one set of checks serves both
        // formats.
        std::function<std::string(const std::string& Value)> Content; // the file after a write
    } const Writers[] = {
        {"output",
         [](const std::string& Path, const std::string& Value) {
             TOutputFile Output(Path);
             Output.Stream().WriteText(Value);
             Output.Commit();
             return true;
         },
         [](const std::string& Value) { return Value; }},
        {"settings file",
         [](const std::string& Path, const std::string& Value) {
             return ProfileFile(Path).WriteString("A", "X", Value);
         },
         [](const std::string& Value) { return "[A]\nX=" + Value + "\n"; }},
    };
    for (const auto& Writer : Writers) {
        SCOPED_TRACE(Writer.Name);
        TTestFolder Dir;
        fs::create_directory(Dir / "sub");
        // The real file starts in the writer's own format, so the settings write replaces the
        // value of X and the expected content is exact.
        WriteFileBytes(Dir / "sub/real", Writer.Content("old"));
        ASSERT_EQ(::symlink("sub/real", (Dir / "link").c_str()), 0);
        ASSERT_EQ(::symlink("link", (Dir / "chain").c_str()), 0);
        ASSERT_EQ(::symlink("missing", (Dir / "dangling").c_str()), 0);

        ASSERT_TRUE(Writer.Write(Dir / "link", "new"));
        EXPECT_EQ(ReadFileBytes(Dir / "sub/real"), Writer.Content("new"));
        ASSERT_TRUE(Writer.Write(Dir / "chain", "newer"));
        EXPECT_EQ(ReadFileBytes(Dir / "sub/real"), Writer.Content("newer"));
        EXPECT_TRUE(fs::is_symlink(Dir / "link"));
        EXPECT_TRUE(fs::is_symlink(Dir / "chain"));

        // Through the dangling link the write lands on the link's own name as a regular file;
        // symlink_status makes sure no entry named missing, not even a link, appeared.
        ASSERT_TRUE(Writer.Write(Dir / "dangling", "new"));
        EXPECT_FALSE(fs::is_symlink(Dir / "dangling"));
        EXPECT_EQ(ReadFileBytes(Dir / "dangling"), Writer.Content("new"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(Dir / "missing")));
    }
}

} // namespace
