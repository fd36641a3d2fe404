/*
 * Tests the listing of a folder's ordinary files: ListFolderFiles gives bare names of regular
 * files and of symbolic links to them, leaving out hidden names, subfolders and their contents,
 * links to folders, dangling links and FIFOs. A missing folder, a path to a file, or an empty
 * folder all give an empty list rather than an error. CollectFolderFiles appends full paths to a
 * list the caller already holds. The listing order is not fixed, so results are sorted before
 * comparing.
 */
#include "platform/FolderList.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

// Takes the vector by value, so only the copy is sorted.
std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

TEST(FolderList, OrdinaryFilesOnly)
{
    TTestFolder dir;
    for (const char* name : {"a.txt", "b.pdf", "noext", ".hidden", "表ソ.txt", "target"})
        WriteFileBytes(dir / name, "x");
    std::filesystem::create_directory(dir / "sub");
    WriteFileBytes(dir / "sub/inner.txt", "x");
    ::symlink((dir / "target").c_str(), (dir / "link-to-file").c_str());
    ::symlink((dir / "sub").c_str(), (dir / "link-to-folder").c_str());
    ::symlink((dir / "missing").c_str(), (dir / "dangling").c_str());
    ::mkfifo((dir / "fifo").c_str(), 0600);

    // Sorted by bytes, so the non-ASCII name comes last.
    const std::vector<std::string> expected = {"a.txt", "b.pdf", "link-to-file", "noext", "target",
                                               "表ソ.txt"};
    EXPECT_EQ(Sorted(ListFolderFiles(dir.Path())), expected);
    // A trailing slash on the folder must give the same names.
    EXPECT_EQ(Sorted(ListFolderFiles(dir.Path() + "/")), expected);
}

TEST(FolderList, UnreadableFolderGivesNothing)
{
    TTestFolder dir;
    WriteFileBytes(dir / "file", "x");
    EXPECT_TRUE(ListFolderFiles(dir / "missing").empty());
    // A path naming a file, not a folder, yields nothing.
    EXPECT_TRUE(ListFolderFiles(dir / "file").empty());
    std::filesystem::create_directory(dir / "empty");
    EXPECT_TRUE(ListFolderFiles(dir / "empty").empty());
}

using TStringList = std::vector<std::string>;

TEST(CollectFolderFiles, OrdinaryFilesWithOrWithoutTrailingSlash)
{
    TTestFolder Folder;
    Folder.Write("a.txt", "a");
    Folder.Write("b.pdf", "b");
    Folder.Write("noext", "n");
    Folder.Write(".hidden", "h");
    std::filesystem::create_directory(Folder / "sub");
    Folder.Write("sub/inner.txt", "i");

    for (const std::string& Given : {Folder.Path(), Folder.Path() + "/"}) {
        SCOPED_TRACE(Given);
        // The preset entry shows that results are appended and the list is not cleared.
        TStringList List = {"kept"};
        CollectFolderFiles(Given, List);
        // Sorts only the appended paths and leaves the preset entry first.
        std::sort(List.begin() + 1, List.end());
        EXPECT_EQ(List, (TStringList{"kept", Folder / "a.txt", Folder / "b.pdf", Folder / "noext"}));
    }

    TStringList Nothing;
    CollectFolderFiles(Folder / "missing", Nothing);
    EXPECT_TRUE(Nothing.empty());
}

} // namespace
