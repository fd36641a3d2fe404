// Folder trees as the batch collects them: which files go in, in which
// order, and what is skipped with a message, for each set of options.
#include "batch/Batch.h"

#include "platform/Process.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Records the collected list (the order dialog sees it) and the skipped
// items, then declines: nothing is converted.
class TListingFrontEnd : public TBatchFrontEnd {
public:
    // Named inputs that are refused land here with no prefix, so the events show apart a file
    // named directly (root/image.png in NamedBinaryFileNeedsBinary) from one dropped during a
    // folder walk.
    void Skipped(const std::string& Path, const std::string& Reason) override
    {
        Events.push_back(Path + ": " + Reason);
    }
    // Left out by a rule: told, but not counted as a skipped input.
    void LeftOut(const std::string& Path, const std::string& Reason) override
    {
        Events.push_back("(left out) " + Path + ": " + Reason);
    }
    // The collected list arrives here only because SetUp sets Options.ChooseOrder; returning false
    // ends the run before anything is converted, so Listed is the whole result that List reads.
    bool ChooseOrder(TStringList& Files) override
    {
        Listed = Files;
        return false;
    }
    // Declining the output name and any replacement means no PDF is ever written by these tests.
    bool AskOutputName(std::string&) override { return false; }
    bool MayReplace(const std::string&) override { return false; }
    void ReportError(const std::exception& Error) override { Events.push_back(Error.what()); }
    void OpenInViewer(const std::string&) override { }

    TStringList Listed;
    std::vector<std::string> Events;
};

// Matched whole inside expected events, so any change to the skip reason's wording fails these
// tests.
constexpr const char* kBinary =
    "looks binary (a zero byte or control characters at its start), skipped";

// root/ holds text, hidden entries, binary files, UTF-16 text, a symbolic
// link back to itself, one to a folder outside and two to files, one inside
// and one outside.
class Tree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sub2 sorts after sub, which the expected lists use to show that folder names compare
        // without regard to case.
        for (const char* Name : {"root/sub/deep", "root/.git", "root/Sub2", "outside"})
            fs::create_directories(Folder / Name);
        for (const char* Name :
             {"root/b.txt", "root/A.txt", "root/.hidden", "root/.git/config", "root/sub/.env", "root/sub/c.c",
              "root/sub/d.txt", "root/sub/deep/e.c", "root/Sub2/f.c", "outside/o.txt"})
            Folder.Write(Name, "text\n");
        // The zero bytes after the signature make image.png binary.
        Folder.Write("root/image.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        // No zero byte here: leading control characters alone make bell.log binary.
        Folder.Write("root/sub/bell.log", "\a\a\a\x01\x02 ring\n");
        // Starts with the FF FE mark and holds zero bytes between letters, yet the default case
        // lists it as text, because the mark is seen first.
        Folder.Write("root/wide.txt", std::string("\xFF\xFEw\0i\0d\0e\0\n\0", 12));
        // up leads from root/sub back to root, a folder already taken, so a walk that follows it
        // would loop.
        fs::create_directory_symlink("..", Folder / "root/sub/up");
        fs::create_directory_symlink("../outside", Folder / "root/ext");
        // near.txt resolves to root/b.txt (inside root), far.txt to outside/o.txt (outside it).
        fs::create_symlink("../b.txt", Folder / "root/Sub2/near.txt");
        fs::create_symlink("../../outside/o.txt", Folder / "root/Sub2/far.txt");
        // Only StoredSettingTakesSubfoldersOnlyWhenNoChoiceIsMade writes this file.
        Options.SettingsFile = Folder / "qorva.ini";
        Options.ChooseOrder = true;
    }

    // The list of a run over Paths (in Folder), relative to Folder.
    TStringList List(const TStringList& Paths)
    {
        // Expected lists are relative to Folder, so the run resolves Paths from there while
        // Working exists.
        const TWorkingFolder Working(Folder.Path());
        FrontEnd = {};
        RunBatch(Paths, Options, FrontEnd);
        return FrontEnd.Listed;
    }

    TTestFolder Folder;
    TBatchOptions Options;
    TListingFrontEnd FrontEnd;
};

TEST_F(Tree, CollectedListForEachOptionSet)
{
    struct {
        const char* Name;
        std::function<void(TCollectOptions&)> Set;
        TStringList Expected;
    } const Cases[] = {
        {"today: the folder's own files",
         [](TCollectOptions&) {},
         {"root/A.txt", "root/b.txt", "root/wide.txt"}},
        {"recursive: files before subfolders, links inside followed once, links outside left out",
         [](TCollectOptions& C) { C.Recursive = true; },
         {"root/A.txt", "root/b.txt", "root/wide.txt", "root/sub/c.c", "root/sub/d.txt",
          "root/sub/deep/e.c", "root/Sub2/f.c", "root/Sub2/near.txt"}},
        {"following links: a link that leads outside the folder is taken too",
         [](TCollectOptions& C) {
             C.Recursive = true;
             // ext/o.txt sorts between the root files and sub, and far.txt joins Sub2; up stays
             // out as a loop even when links are followed.
             C.Filter.FollowLinks = true;
         },
         {"root/A.txt", "root/b.txt", "root/wide.txt", "root/ext/o.txt", "root/sub/c.c",
          "root/sub/d.txt", "root/sub/deep/e.c", "root/Sub2/f.c", "root/Sub2/far.txt",
          "root/Sub2/near.txt"}},
        {"hidden",
         [](TCollectOptions& C) {
             C.Recursive = true;
             // Dot names sort first (.hidden before A.txt, .git before sub), and hidden folders
             // are walked too.
             C.Filter.Hidden = true;
         },
         {"root/.hidden", "root/A.txt", "root/b.txt", "root/wide.txt", "root/.git/config",
          "root/sub/.env", "root/sub/c.c", "root/sub/d.txt", "root/sub/deep/e.c", "root/Sub2/f.c",
          "root/Sub2/near.txt"}},
        {"include two name patterns",
         [](TCollectOptions& C) {
             C.Recursive = true;
             // o.* matches nothing here: o.txt is reachable only through ext, which is left out
             // unless links are followed.
             C.Filter.Include = {"*.c", "o.*"};
         },
         {"root/sub/c.c", "root/sub/deep/e.c", "root/Sub2/f.c"}},
        {"exclude a folder by name and files by path",
         [](TCollectOptions& C) {
             C.Recursive = true;
             C.Filter.Exclude = {"deep", "sub/*.txt", "ext/"};
         },
         {"root/A.txt", "root/b.txt", "root/wide.txt", "root/sub/c.c", "root/Sub2/f.c",
          "root/Sub2/near.txt"}},
        {"a pattern's * does not cross a /",
         [](TCollectOptions& C) {
             C.Recursive = true;
             // sub/c.c goes but sub/deep/e.c stays, its path having a further / after sub/.
             C.Filter.Exclude = {"sub/*.c"};
         },
         {"root/A.txt", "root/b.txt", "root/wide.txt", "root/sub/d.txt", "root/sub/deep/e.c",
          "root/Sub2/f.c", "root/Sub2/near.txt"}},
        {"patterns without recursion",
         [](TCollectOptions& C) { C.Filter.Include = {"?.txt"}; },
         {"root/A.txt", "root/b.txt"}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Each case starts from default collect options, so no setting carries over from the case
        // before.
        Options.Collect = {};
        Case.Set(Options.Collect);
        EXPECT_EQ(List({"root"}), Case.Expected);
    }
}

// Link messages come in walk order and every binary message comes after them, so binary files are
// judged once the walk is done.
TEST_F(Tree, LoopsAndBinaryFilesAreSkippedWithAMessage)
{
    Options.Collect.Recursive = true;
    List({"root"});
    // The message gives the link's resolved target, hence the canonical path.
    const std::string Outside = fs::canonical(Folder / "outside").string();
    const std::vector<std::string> Expected = {
        "(left out) root/ext: a link to " + Outside + ", outside the folder, skipped",
        "(left out) root/sub/up: a link to a folder that is taken already (a loop), skipped",
        "(left out) root/Sub2/far.txt: a link to " + Outside + "/o.txt, outside the folder, skipped",
        "(left out) root/image.png: " + std::string(kBinary),
        "(left out) root/sub/bell.log: " + std::string(kBinary),
    };
    EXPECT_EQ(FrontEnd.Events, Expected);
}

TEST_F(Tree, NamedBinaryFileNeedsBinary)
{
    // A binary file named directly is skipped while the other named file still goes in.
    EXPECT_TRUE(List({"root/image.png", "root/A.txt"}) == TStringList{"root/A.txt"});
    EXPECT_EQ(FrontEnd.Events, std::vector<std::string>{"root/image.png: " + std::string(kBinary)});
    Options.Collect.Binary = true;
    // image.png, named and also found in root, appears once, and the list is sorted across both
    // inputs.
    EXPECT_EQ(List({"root/image.png", "root"}),
              (TStringList{"root/A.txt", "root/b.txt", "root/image.png", "root/wide.txt"}));
    // UTF-16 is text once its mark is seen; without a mark only when asked.
    Folder.Write("root/wide.txt", std::string("w\0i\0d\0e\0\n\0", 10));
    Options.Collect.Binary = false;
    EXPECT_EQ(List({"root/wide.txt"}), TStringList{});
    Options.Read.Encoding = teUtf16;
    EXPECT_EQ(List({"root/wide.txt"}), TStringList{"root/wide.txt"});
}

TEST_F(Tree, StoredSettingTakesSubfoldersOnlyWhenNoChoiceIsMade)
{
    Folder.Write("qorva.ini", "[TabSheet4]\nCheckBox21=1\n");
    fs::create_directory(Folder / "root/Sub2/g");
    Folder.Write("root/Sub2/g/h.c", "text\n");
    EXPECT_EQ(List({"root/Sub2"}), (TStringList{"root/Sub2/f.c", "root/Sub2/g/h.c"}));
    // An explicit choice wins over the stored setting, even a choice of no subfolders.
    Options.Collect.Recursive = false;
    EXPECT_EQ(List({"root/Sub2"}), TStringList{"root/Sub2/f.c"});
}

TEST_F(Tree, GitListsTrackedFiles)
{
    if (RunProcess({"git", "--version"}).ExitStatus != 0)
        GTEST_SKIP() << "git is not installed";
    const std::string Root = Folder / "root";
    const auto Git = [&](std::vector<std::string> Args) {
        Args.insert(Args.begin(), {"git", "-C", Root});
        ASSERT_EQ(RunProcess(Args).ExitStatus, 0);
    };
    // The placeholder .git folder from SetUp is replaced by a real repository.
    fs::remove_all(Folder / "root/.git");
    Git({"init", "-q"});
    // b.txt stays untracked, so only tracked files may be listed; .hidden is tracked but left out
    // since Hidden is off.
    Git({"add", "A.txt", "sub/c.c", "sub/deep/e.c", ".hidden", "image.png", "Sub2/near.txt",
         "Sub2/far.txt"});
    Options.Collect.Git = true;
    // A tracked link is taken where it leads inside the named folder.
    EXPECT_EQ(List({"root"}), (TStringList{"root/A.txt", "root/sub/c.c", "root/sub/deep/e.c",
                                           "root/Sub2/near.txt"}));
    EXPECT_EQ(FrontEnd.Events,
              (std::vector<std::string>{"(left out) root/Sub2/far.txt: a link to "
                                            + fs::canonical(Folder / "outside/o.txt").string()
                                            + ", outside the folder, skipped",
                                        "(left out) root/image.png: " + std::string(kBinary)}));
    Options.Collect.Filter.FollowLinks = true;
    // With links followed, far.txt is taken as well, and near.txt is taken even though it leads
    // out of Sub2.
    EXPECT_EQ(List({"root/Sub2"}), (TStringList{"root/Sub2/far.txt", "root/Sub2/near.txt"}));
    // A tracked file deleted from the work tree is not there to take; the
    // others are.
    fs::remove(Folder / "root/sub/deep/e.c");
    // A deleted tracked file is passed over without any message.
    EXPECT_EQ(List({"root/sub"}), TStringList{"root/sub/c.c"});
    EXPECT_EQ(FrontEnd.Events, std::vector<std::string>{});
    // Inside the repository but outside the named folder.
    Options.Collect.Filter.FollowLinks = false;
    // near.txt leads to root/b.txt, outside the named Sub2, so nothing is taken.
    EXPECT_EQ(List({"root/Sub2"}), TStringList{});
    Options.Collect.Filter.Exclude = {"deep"};
    EXPECT_EQ(List({"root/sub"}), TStringList{"root/sub/c.c"});
    // outside lies beyond the repository, so git fails and the whole input is skipped with a
    // message.
    EXPECT_EQ(List({"outside"}), TStringList{});
    EXPECT_EQ(FrontEnd.Events,
              std::vector<std::string>{
                  "outside: not inside a git work tree (git ls-files failed), skipped"});
}

// git's own reason is told where it is not the missing work tree: a
// repository that belongs to another user is refused by git, and said so.
TEST_F(Tree, GitTellsWhyItRefusesARepository)
{
    // Handing files to another user needs root.
    if (geteuid() != 0 || RunProcess({"git", "--version"}).ExitStatus != 0)
        GTEST_SKIP() << "needs git and root";
    const std::string Theirs = Folder / "outside";
    ASSERT_EQ(RunProcess({"git", "-C", Theirs, "init", "-q"}).ExitStatus, 0);
    // The folder and every entry below it go to a different owner, which git may refuse to read.
    ASSERT_EQ(lchown(Theirs.c_str(), 65534, 65534), 0);
    for (const auto& Entry : fs::recursive_directory_iterator(Theirs))
        ASSERT_EQ(lchown(Entry.path().c_str(), 65534, 65534), 0);
    // Skipped where git is set to read repositories of any owner, since then no refusal can occur.
    if (RunProcess({"git", "-C", Theirs, "ls-files"}).ExitStatus == 0)
        GTEST_SKIP() << "git here trusts every repository (safe.directory)";
    Options.Collect.Git = true;
    EXPECT_EQ(List({"outside"}), TStringList{});
    ASSERT_EQ(FrontEnd.Events.size(), 1u);
    EXPECT_TRUE(FrontEnd.Events[0].starts_with(
        "outside: git ls-files failed: detected dubious ownership in repository at "))
        << FrontEnd.Events[0];
}

} // namespace
