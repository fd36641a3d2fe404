// The conversion driver in process: the progress contract, cancel, and what
// a failed or cancelled conversion leaves behind.
#include "convert/ConvertFiles.h"
#include "convert/ReadText.h"

#include "platform/TempFile.h"
#include "support/TestFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>

namespace {

// Records what the conversion shows; can request a cancel at a position.
class TRecordingView : public TProgressView {
public:
    // Events keeps every call in order, so a test can compare the whole sequence: show, updates,
    // captions and hide.
    void ShowProgress() override { Events.push_back("show"); }
    void HideProgress() override { Events.push_back("hide"); }
    void SetCaption(const std::string& Caption) override { Events.push_back("caption " + Caption); }
    // When Position reaches CancelAt, this sets the global CancelRequested during the call, so the
    // driver finds the cancel only after this progress point.
    void UpdateProgress(int Min, int Max, int Position) override
    {
        Events.push_back("update " + std::to_string(Min) + " " + std::to_string(Max) + " " +
                         std::to_string(Position));
        if (Position == CancelAt)
            CancelRequested = 1;
    }
    void SetFile(const std::string& Path, size_t Number, size_t Count) override
    {
        // Only the part after the last '/' is kept; if there is no slash, rfind gives npos, npos +
        // 1 wraps to 0, and the whole path is kept.
        Files.push_back(Path.substr(Path.rfind('/') + 1) + " " + std::to_string(Number) + "/" +
                        std::to_string(Count));
    }
    std::vector<std::string> Events;
    std::vector<std::string> Files; // each file as it is begun
    // -1 never matches, because the positions seen in these tests run from 0 to 100.
    int CancelAt = -1;
};

class Driver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh TWorkingFolder on the test folder, and TearDown drops it before
        // the other members are destroyed.
        Working = std::make_unique<TWorkingFolder>(Folder.Path());
        // CheckBox1=0, which the settings test shows maps to Compress, switches Compress off for
        // every fixture test.
        Settings = Folder.Write("qorva.ini", "[GroupBox3]\nCheckBox1=0\n");
    }
    void TearDown() override
    {
        Working.reset();
    }
    // Scans the folder for names that IsTemporaryName accepts. Tests call it after success, cancel
    // or failure to show that no temporary file is left.
    bool TempFileLeft() const
    {
        for (const auto& Entry : std::filesystem::directory_iterator(Folder.Path()))
            if (IsTemporaryName(Entry.path().filename().string()))
                return true;
        return false;
    }
    std::string Lines(int Count)
    {
        std::string S;
        for (int I = 0; I < Count; ++I)
            S += "line " + std::to_string(I) + "\n";
        return S;
    }

    TTestFolder Folder;
    std::unique_ptr<TWorkingFolder> Working;
    TRecordingView View;
    std::string Settings;
};

// Building a view registers it as ProgressView(), and destroying it restores the one before, so
// nested views behave like a stack that ends at nullptr.
TEST(ProgressView, RegisteredForItsLifeThenThePreviousComesBack)
{
    EXPECT_EQ(ProgressView(), nullptr);
    {
        TRecordingView Outer;
        EXPECT_EQ(ProgressView(), &Outer);
        {
            TRecordingView Inner;
            EXPECT_EQ(ProgressView(), &Inner);
        }
        EXPECT_EQ(ProgressView(), &Outer);
    }
    EXPECT_EQ(ProgressView(), nullptr);
}

// An empty list returns false before any progress is shown or any output is written.
TEST_F(Driver, NothingToConvert)
{
    EXPECT_FALSE(ConvertFiles({}, Folder / "out.pdf", Settings));
    EXPECT_TRUE(View.Events.empty());
    EXPECT_FALSE(std::filesystem::exists(Folder / "out.pdf"));
}

TEST_F(Driver, ProgressPerFileAndCaptions)
{
    const TStringList Files = {Folder.Write("a.txt", "a"), Folder.Write("b.txt", "b"),
                               Folder.Write("c.txt", "c")};
    // The stale request must not cancel this run, since the driver clears it first.
    CancelRequested = 1; // left over from an earlier run: cleared at the start
    // An empty output name makes the driver write a.pdf next to the first input.
    ASSERT_TRUE(ConvertFiles(Files, "", Settings));
    // Three files report 0, 50 and 100. The joining caption comes before hide, and the creating
    // caption comes last, after hide.
    EXPECT_EQ(View.Events,
              (std::vector<std::string>{"show", "update 0 100 0", "update 0 100 50",
                                        "update 0 100 100", std::string("caption ") + kCaptionJoining,
                                        "hide", std::string("caption ") + kCaptionCreating}));
    EXPECT_EQ(View.Files, (std::vector<std::string>{"a.txt 1/3", "b.txt 2/3", "c.txt 3/3"}));
    // The output name defaults to the first file with ".pdf".
    EXPECT_TRUE(ReadFileBytes(Folder / "a.pdf").starts_with("%PDF-1.3\n"));
    EXPECT_FALSE(TempFileLeft());
}

TEST_F(Driver, SingleFileChecksEveryThousandLines)
{
    // 2001 lines in one file still give exactly three updates, 0, 50 and 100, before the joining
    // caption.
    const TStringList Files = {Folder.Write("a.txt", Lines(2001))};
    ASSERT_TRUE(ConvertFiles(Files, Folder / "out.pdf", Settings));
    EXPECT_EQ(View.Events[1], "update 0 100 0");
    EXPECT_EQ(View.Events[2], "update 0 100 50");
    EXPECT_EQ(View.Events[3], "update 0 100 100");
    EXPECT_EQ(View.Events[4], std::string("caption ") + kCaptionJoining);
}

TEST_F(Driver, CancelLeavesNothingAndKeepsTheOldOutput)
{
    // CancelAt 50 stops after the second of three files. CancelAt 0 stops at the first line check
    // inside a 2500-line file.
    struct {
        const char* Name;
        TStringList Contents;
        int CancelAt;
    } const Cases[] = {
        {"between files", {"a", "b", "c"}, 50},
        {"inside a single long file", {Lines(2500)}, 0},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TStringList Files;
        for (size_t I = 0; I < Case.Contents.size(); ++I)
            Files.push_back(Folder.Write("in" + std::to_string(I) + ".txt", Case.Contents[I]));
        const std::string Output = Folder.Write("out.pdf", "old output");
        View.Events.clear();
        View.CancelAt = Case.CancelAt;
        EXPECT_FALSE(ConvertFiles(Files, Output, Settings));
        EXPECT_EQ(ReadFileBytes(Output), "old output");
        EXPECT_FALSE(TempFileLeft());
        // Even after a cancel, the last event is the creating caption.
        EXPECT_EQ(View.Events.back(), std::string("caption ") + kCaptionCreating);
    }
}

TEST_F(Driver, CancelDuringTheLastFileStillCounts)
{
    const TStringList Files = {Folder.Write("a.txt", "a"), Folder.Write("b.txt", "b")};
    // Position 100 is the last update, yet a cancel raised there still fails the run and writes no
    // out.pdf.
    View.CancelAt = 100; // during the last file, after its last progress call
    EXPECT_FALSE(ConvertFiles(Files, Folder / "out.pdf", Settings));
    EXPECT_FALSE(std::filesystem::exists(Folder / "out.pdf"));
}

TEST_F(Driver, FailuresLeaveNothingBehind)
{
    // Each case must throw an Exception, keep the old output and leave no temporary file. Paper 12
    // reads through without error but is rejected when pages are made.
    struct {
        const char* Name;
        std::string Settings;
        bool MissingInput;
    } const Cases[] = {
        {"input that cannot be opened (a folder in the file's place)", "", true},
        {"paper size that pages reject", "[GroupBox1]\nComboBox1=12\n", false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::string CaseSettings = Folder.Write("case.ini", Case.Settings);
        TStringList Files = {Folder.Write("a.txt", "a")};
        if (Case.MissingInput) {
            // A folder named like a text file cannot be opened as input.
            std::filesystem::create_directories(Folder / "folder.txt");
            Files.push_back(Folder / "folder.txt");
        }
        const std::string Output = Folder.Write("out.pdf", "old output");
        View.Events.clear();
        EXPECT_THROW(ConvertFiles(Files, Output, CaseSettings), Exception);
        EXPECT_EQ(ReadFileBytes(Output), "old output");
        EXPECT_FALSE(TempFileLeft());
        ASSERT_GE(View.Events.size(), 2u);
        // Hide is second to last, so the progress is taken down before the final event, even on a
        // throw.
        EXPECT_EQ(View.Events[View.Events.size() - 2], "hide");
    }
}

// A file that is gone when its turn comes (deleted since the folder was
// listed) is told and left out; the others make the PDF, and the contents
// page lists those.
TEST_F(Driver, VanishedInputIsSkippedWithAMessage)
{
    Folder.Write("case.ini", "[GroupBox3]\nCheckBox1=0\nCheckBox22=1\n");
    const TStringList Files = {Folder.Write("a.txt", "a"), Folder / "gone.txt",
                               Folder.Write("b.txt", "b")};
    std::vector<std::string> Told;
    TReadOptions Read;
    // Vanished receives the path and the reason for each file that is gone when its turn comes,
    // and the run still succeeds.
    Read.Vanished = [&](const std::string& Path, const std::string& Reason) {
        Told.push_back(Path + ": " + Reason);
    };
    ASSERT_TRUE(ConvertFiles(Files, Folder / "out.pdf", Folder / "case.ini", Read));
    EXPECT_EQ(Told, std::vector<std::string>{Folder / "gone.txt"
                                             + ": the file is gone since the folder was read, skipped"});
    const std::string Pdf = ReadFileBytes(Folder / "out.pdf");
    EXPECT_TRUE(Pdf.ends_with("%%EOF\n"));
    // The skipped file's name is nowhere in the PDF bytes.
    EXPECT_EQ(Pdf.find("gone.txt"), std::string::npos);
    EXPECT_FALSE(TempFileLeft());
}

TEST_F(Driver, OutputHeldByAnotherProcess)
{
    const std::string Output = Folder.Write("held.pdf", "old output");
    // An exclusive flock on the old output makes it held, and ConvertFiles must refuse it with the
    // path, a newline and a fixed message.
    const int Fd = open(Output.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(Fd, LOCK_EX), 0);
    try {
        ConvertFiles({Folder.Write("a.txt", "a")}, Output, Settings);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& Error) {
        EXPECT_EQ(Error.Message(), Output + "\nこのファイルは使用中です。別名で保存してください。");
    }
    // Releases the lock only after the checks of the thrown message.
    close(Fd);
    EXPECT_TRUE(View.Events.empty()); // refused before the progress is shown
    EXPECT_EQ(ReadFileBytes(Output), "old output");
    EXPECT_FALSE(TempFileLeft());
}

} // namespace

// A file read in small pieces gives the PDF of one read in large ones: line
// ends and double-byte characters split between pieces, lines far longer than
// a piece (wrapped and not), numbered lines, a zero byte that ends the text.
TEST_F(Driver, TextReadInPiecesGivesTheSameBytes)
{
    // A fixed SOURCE_DATE_EPOCH keeps any timestamp the same across the runs, so the bytes can be
    // compared.
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    // Mixes CRLF, an empty line, a lone CR and a trailing LF CR, with two byte pairs at the start.
    std::string Text = "\x82\xA0\x82\xA2 tab\there\r\n\r\nshort\rlast of CR\n\r";
    for (int I = 0; I < 300; ++I)
        Text += (I % 3 ? "\x93\xFA\x96\x7B" : "word\t") + std::to_string(I);
    Text += "\r\n" + std::string(40, '\x01') + "\n" + Lines(150) + "end";
    // The zero byte ends the text, so the part after it must leave no trace in either PDF.
    const std::string WithZero = Text + std::string(1, '\0') + "after the zero byte\n";
    Folder.Write("numbers.ini", "[GroupBox3]\nCheckBox1=0\nCheckBox8=1\n");
    for (const std::string& Content : {Text, WithZero}) {
        for (const char* Ini : {"qorva.ini", "numbers.ini"}) {
            SCOPED_TRACE(Ini);
            const TStringList Files = {Folder.Write("in.txt", Content),
                                       Folder.Write("second.txt", Text)};
            // The 1 << 20 run is the reference; the pieces of 1, 2, 7 and 64 bytes must match it
            // byte for byte.
            TextPieceSize = 1 << 20;
            ASSERT_TRUE(ConvertFiles(Files, Folder / "whole.pdf", Folder / Ini));
            for (size_t Piece : {1, 2, 7, 64}) {
                SCOPED_TRACE(Piece);
                TextPieceSize = Piece;
                ASSERT_TRUE(ConvertFiles(Files, Folder / "pieces.pdf", Folder / Ini));
                EXPECT_TRUE(ReadFileBytes(Folder / "pieces.pdf") == ReadFileBytes(Folder / "whole.pdf"));
            }
            // Restores the large piece size, because TextPieceSize is global and later runs would
            // otherwise keep 64.
            TextPieceSize = 1 << 20;
        }
    }
    unsetenv("SOURCE_DATE_EPOCH");
}
