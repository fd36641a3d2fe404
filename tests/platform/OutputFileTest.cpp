// Temporary files and the replacement of an output: nothing can be planted,
// raced or left behind, and what the user had is kept.
#include "platform/Cancel.h"
#include "platform/Exceptions.h"
#include "platform/OutputFile.h"
#include "platform/TempFile.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The random source of fresh names, fixed while FixedRandom is set: calls
// to getrandom() come to this definition before the C library's, as the
// failing-close test puts its own close() before the C library's.
std::atomic<bool> FixedRandom{false};

extern "C" ssize_t getrandom(void* Buffer, size_t Length, unsigned int Flags)
{
    if (!FixedRandom)
        return ::syscall(SYS_getrandom, Buffer, Length, Flags);
    std::memset(Buffer, 0, Length);
    return static_cast<ssize_t>(Length);
}

namespace {

namespace fs = std::filesystem;

struct stat StatOf(const std::string& Path)
{
    struct stat St {};
    ::stat(Path.c_str(), &St);
    return St;
}

void WriteOutput(const std::string& Target, const std::string& Bytes)
{
    TOutputFile Output(Target);
    Output.Stream().WriteText(Bytes);
    Output.Commit();
}

// Runs Work in a child process as the unprivileged user "nobody" (65534)
// when the tests run as root, else in a child as the current user. True
// when Work returned true.
bool AsOrdinaryUser(const std::function<bool()>& Work)
{
    const pid_t Child = ::fork();
    if (Child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0
                                 || ::setuid(65534) != 0))
            ::_exit(2);
        bool Ok = false;
        try {
            Ok = Work();
        } catch (...) {
        }
        ::_exit(Ok ? 0 : 1);
    }
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

TEST(TempFile, UnnamedFilesCannotBeFoundOrPlanted)
{
    TTestFolder Dir;
    // What another user could have planted: the old fixed name, with a hard
    // link that the planter keeps.
    WriteFileBytes(Dir / "~qorva.tmp", "planted");
    ::chmod((Dir / "~qorva.tmp").c_str(), 0666);
    ASSERT_EQ(::link((Dir / "~qorva.tmp").c_str(), (Dir / "planter").c_str()), 0);

    const int Fd = OpenUnnamedFile(Dir.Path());
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(::write(Fd, "secret", 6), 6);
    struct stat St {};
    ASSERT_EQ(::fstat(Fd, &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0600u);
    EXPECT_EQ(St.st_nlink, 0u);
    EXPECT_EQ(EntryNames(Dir.Path()), (std::vector<std::string>{"planter", "~qorva.tmp"}));
    ::close(Fd);
    EXPECT_EQ(ReadFileBytes(Dir / "planter"), "planted");

    // A fresh name is never one that exists, and it is hidden.
    std::string Name;
    const int Named = CreateFreshFile(Dir.Path(), Name);
    ASSERT_GE(Named, 0);
    ::close(Named);
    EXPECT_TRUE(fs::path(Name).filename().string().starts_with(kTempNamePrefix));
    EXPECT_TRUE(IsTemporaryName(fs::path(Name).filename().string()));
    EXPECT_TRUE(IsTemporaryName("~qorva.tmp_2.tmp"));
    EXPECT_FALSE(IsTemporaryName("qorva.txt"));
    EXPECT_EQ(OpenUnnamedFile(Dir / "no-such-folder"), -1);
}

TEST(TempFile, FolderOf)
{
    EXPECT_EQ(FolderOf("a.pdf"), ".");
    EXPECT_EQ(FolderOf("/a.pdf"), "/");
    EXPECT_EQ(FolderOf("x/y/a.pdf"), "x/y");
}

TEST(OutputFile, ReplacingKeepsWhatTheUserHad)
{
    TTestFolder Dir;
    const std::string Target = Dir / "out.pdf";

    // A new file: the usual permissions, and nothing named until complete.
    {
        TOutputFile Output(Target);
        Output.Stream().WriteText("first");
        EXPECT_TRUE(EntryNames(Dir.Path()).empty());
        Output.Commit();
    }
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    EXPECT_EQ(StatOf(Target).st_mode & 0777, 0666 & ~Mask);
    EXPECT_EQ(ReadFileBytes(Target), "first");

    // An existing file keeps its mode; owner and group too where allowed.
    ::chmod(Target.c_str(), 0640);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(Target.c_str(), 65534, 65534), 0);
    }
    const struct stat Before = StatOf(Target);
    WriteOutput(Target, "second");
    const struct stat After = StatOf(Target);
    EXPECT_EQ(ReadFileBytes(Target), "second");
    EXPECT_NE(After.st_ino, Before.st_ino); // replaced, not rewritten
    EXPECT_EQ(After.st_mode & 07777, 0640u);
    EXPECT_EQ(After.st_uid, Before.st_uid);
    EXPECT_EQ(After.st_gid, Before.st_gid);

    // A symbolic link keeps pointing at the new document.
    ASSERT_EQ(::symlink("out.pdf", (Dir / "link.pdf").c_str()), 0);
    WriteOutput(Dir / "link.pdf", "third");
    EXPECT_TRUE(fs::is_symlink(Dir / "link.pdf"));
    EXPECT_EQ(ReadFileBytes(Target), "third");

    // Other hard links see the new document: it is written in place.
    ASSERT_EQ(::link(Target.c_str(), (Dir / "other.pdf").c_str()), 0);
    {
        TOutputFile Output(Target);
        EXPECT_TRUE(Output.WritesInPlace());
        Output.Stream().WriteText("4th");
        EXPECT_EQ(ReadFileBytes(Target), "third"); // untouched until Commit
        Output.Commit();
    }
    EXPECT_EQ(ReadFileBytes(Dir / "other.pdf"), "4th");
    EXPECT_EQ(StatOf(Target).st_ino, StatOf(Dir / "other.pdf").st_ino);
    EXPECT_EQ(EntryNames(Dir.Path()), (std::vector<std::string>{"link.pdf", "other.pdf", "out.pdf"}));
}

TEST(OutputFile, NothingChangesWithoutCommit)
{
    TTestFolder Dir;
    const std::string Target = Dir / "out.pdf";
    WriteFileBytes(Target, "old");
    {
        TOutputFile Output(Target);
        Output.Stream().WriteText(std::string(1 << 20, 'x'));
    }
    {
        // A cancel request is the last thing Commit looks at.
        TOutputFile Output(Target);
        Output.Stream().WriteText("new");
        CancelRequested = true;
        EXPECT_THROW(Output.Commit(), EAbort);
        CancelRequested = false;
    }
    EXPECT_EQ(ReadFileBytes(Target), "old");
    EXPECT_EQ(EntryNames(Dir.Path()), std::vector<std::string>{"out.pdf"});
}

TEST(OutputFile, NamesThatCannotBeWrittenFailAtOnce)
{
    TTestFolder Dir;
    WriteFileBytes(Dir / "file", "f");
    fs::create_directory(Dir / "folder");
    struct {
        std::string Target;
        const char* Reason;
    } const Cases[] = {
        {Dir / "missing/out.pdf", "No such file or directory"},
        {Dir / "file/out.pdf", "Not a directory"},
        {Dir / "folder", "Is a directory"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Target);
        try {
            TOutputFile Output(Case.Target);
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& Error) {
            EXPECT_EQ(Error.Message(),
                      "ファイル " + Case.Target + " を作成できません。" + Case.Reason);
        }
    }
}

TEST(OutputFile, ReadOnlyFolderWritableFile)
{
    TTestFolder Dir;
    const std::string Target = Dir / "out.pdf";
    WriteFileBytes(Target, "old output");
    ::chmod(Target.c_str(), 0666);
    ::chmod(Dir.Path().c_str(), 0555);
    // Someone who may write the file but not the folder: the file is
    // rewritten in place; a new name in that folder is refused at once.
    const bool Done = AsOrdinaryUser([&] {
        bool Refused = false;
        try {
            TOutputFile Output(Dir / "new.pdf");
        } catch (const EFCreateError&) {
            Refused = true;
        }
        TOutputFile Output(Target);
        Output.Stream().WriteText("new");
        Output.Commit();
        return Refused && Output.WritesInPlace();
    });
    ::chmod(Dir.Path().c_str(), 0755);
    EXPECT_TRUE(Done);
    EXPECT_EQ(ReadFileBytes(Target), "new");
    EXPECT_EQ(EntryNames(Dir.Path()), std::vector<std::string>{"out.pdf"});
}

TEST(OutputFile, OnDescriptorWritesStraightThrough)
{
    TTestFolder Dir;
    const int Fd = ::open((Dir / "fd").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(Fd, 0);
    {
        auto Output = TOutputFile::OnDescriptor(Fd, "-");
        Output->Stream().WriteText("through");
        Output->Commit();
    }
    EXPECT_EQ(::write(Fd, "!", 1), 1); // still open
    ::close(Fd);
    EXPECT_EQ(ReadFileBytes(Dir / "fd"), "through!");
}

} // namespace

TEST(OutputFile, LeftoversOfKilledWritersAreRemovedByTheNext)
{
    // What a writer killed between naming its finished file and renaming it
    // leaves, beside one that a living writer holds and one of another user.
    TTestFolder Dir;
    WriteFileBytes(Dir / "out.pdf", "old");
    WriteFileBytes(Dir / ".qorva-left0000000000000.tmp", "left");
    WriteFileBytes(Dir / ".qorva-held0000000000000.tmp", "held");
    WriteFileBytes(Dir / ".qorva-other000000000000.tmp", "other's");
    const int Held = ::open((Dir / ".qorva-held0000000000000.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(Held, LOCK_SH), 0);
    const bool OtherUser = ::geteuid() == 0
                           && ::chown((Dir / ".qorva-other000000000000.tmp").c_str(), 65534, 65534) == 0;

    WriteOutput(Dir / "out.pdf", "new");
    ::close(Held);
    EXPECT_EQ(ReadFileBytes(Dir / "out.pdf"), "new");
    std::vector<std::string> Expected = {".qorva-held0000000000000.tmp", "out.pdf"};
    if (OtherUser)
        Expected.insert(Expected.begin() + 1, ".qorva-other000000000000.tmp");
    else
        fs::remove(Dir / ".qorva-other000000000000.tmp");
    EXPECT_EQ(EntryNames(Dir.Path()), Expected);
}

TEST(OutputFile, NoReplacingWhereNoneWasAllowed)
{
    TTestFolder Dir;
    // Taken before the file is opened, and while it is written.
    WriteFileBytes(Dir / "taken.pdf", "someone's");
    EXPECT_THROW(TOutputFile(Dir / "taken.pdf", false), EFCreateError);
    {
        TOutputFile Output(Dir / "late.pdf", false);
        Output.Stream().WriteText("mine");
        WriteFileBytes(Dir / "late.pdf", "someone's");
        EXPECT_THROW(Output.Commit(), EFCreateError);
    }
    EXPECT_EQ(ReadFileBytes(Dir / "taken.pdf"), "someone's");
    EXPECT_EQ(ReadFileBytes(Dir / "late.pdf"), "someone's");
    // A name still free is taken at once.
    WriteOutput(Dir / "free.pdf", "mine");
    EXPECT_EQ(EntryNames(Dir.Path()), (std::vector<std::string>{"free.pdf", "late.pdf", "taken.pdf"}));
}

// A file written in place (it has other hard links) that someone replaced
// by a file of their own while the document was made (a shared folder) is
// looked at again before it is written: the other file is never
// overwritten, and the old one keeps what it had.
TEST(OutputFile, InPlaceWriteChecksItIsStillTheSameFile)
{
    TTestFolder Dir;
    const std::string Target = Dir / "out.pdf";
    WriteFileBytes(Target, "old");
    ASSERT_EQ(::link(Target.c_str(), (Dir / "other.pdf").c_str()), 0);
    {
        TOutputFile Output(Target);
        ASSERT_TRUE(Output.WritesInPlace());
        Output.Stream().WriteText("new");
        WriteFileBytes(Dir / "theirs", "someone's");
        ASSERT_EQ(::rename((Dir / "theirs").c_str(), Target.c_str()), 0);
        EXPECT_THROW(Output.Commit(), EFCreateError);
    }
    EXPECT_EQ(ReadFileBytes(Target), "someone's");
    EXPECT_EQ(ReadFileBytes(Dir / "other.pdf"), "old");
    EXPECT_EQ(EntryNames(Dir.Path()), (std::vector<std::string>{"other.pdf", "out.pdf"}));
}

TEST(TempFile, FreshNameThatIsTakenIsNeverOpened)
{
    // With the random source fixed there is one possible name; another user
    // has planted it, as a file or as a link to one of the victim's files.
    TTestFolder Dir;
    const std::string Only = Dir / (std::string(kTempNamePrefix) + std::string(16, 'a') + ".tmp");
    WriteFileBytes(Dir / "victim", "victim's");
    for (const bool AsLink : {false, true}) {
        SCOPED_TRACE(AsLink ? "link" : "file");
        fs::remove(Only);
        if (AsLink)
            ASSERT_EQ(::symlink("victim", Only.c_str()), 0);
        else
            WriteFileBytes(Only, "planted");
        FixedRandom = true;
        std::string Name;
        const int Fd = CreateFreshFile(Dir.Path(), Name);
        const int Error = errno;
        FixedRandom = false;
        EXPECT_EQ(Fd, -1);
        EXPECT_EQ(Error, EEXIST);
        EXPECT_EQ(Name, Only);
        EXPECT_EQ(ReadFileBytes(Only), AsLink ? "victim's" : "planted");
        EXPECT_EQ(ReadFileBytes(Dir / "victim"), "victim's");
        if (Fd >= 0)
            ::close(Fd);
    }
}
