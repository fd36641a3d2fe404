// The batch run every front end shares: which files go in, the output name,
// the questions asked, and what each ending leaves behind.
#include "batch/Batch.h"

#include "LinkFixture.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Answers as the test says and records what it was asked and told.
class TRecordingFrontEnd : public TBatchFrontEnd {
public:
    // One string per call holds both path and reason, so a test can compare the whole message
    // sequence at once.
    void Skipped(const std::string& Path, const std::string& Reason) override
    {
        Events.push_back("skipped " + Path + ": " + Reason);
    }
    // Reorder runs before the answer is returned, so a test can change the list and still accept
    // it, or empty it.
    bool ChooseOrder(TStringList& Files) override
    {
        Events.push_back("order");
        if (Reorder)
            Reorder(Files);
        return OrderAnswer;
    }
    // An empty DialogName stands for a cancelled dialog: the name is still written, but false is
    // returned.
    bool AskOutputName(std::string& OutputName) override
    {
        Events.push_back("save dialog");
        OutputName = DialogName;
        return !DialogName.empty();
    }
    bool MayReplace(const std::string& OutputName) override
    {
        Events.push_back("replace? " + OutputName);
        return ReplaceAnswer;
    }
    void ReportError(const std::exception& Error) override
    {
        Events.push_back(std::string("error ") + Error.what());
    }
    void Converted(const std::string& OutputName) override
    {
        Events.push_back("converted " + OutputName);
    }
    void OpenInViewer(const std::string& OutputName) override
    {
        Events.push_back("open " + OutputName);
    }

    // The log of every front-end call in the order made; loops over cases clear it so each case
    // sees only its own run.
    std::vector<std::string> Events;
    bool OrderAnswer = true;
    std::function<void(TStringList&)> Reorder;
    std::string DialogName;
    bool ReplaceAnswer = true;
};

class Batch : public ::testing::Test {
protected:
    // Builds a folder with two texts, a lone file and a settings file. Options points at that
    // settings file, so runs read it and not a user's.
    void SetUp() override
    {
        fs::create_directories(Folder / "texts");
        Folder.Write("texts/b.txt", "b\n");
        Folder.Write("texts/a.txt", "a\n");
        Folder.Write("one.txt", "one\n");
        Settings = Folder.Write("qorva.ini", "[GroupBox3]\nCheckBox1=0\n");
        // No order dialog, no viewer unless a test asks for them.
        Options.SettingsFile = Settings;
        Options.ChooseOrder = false;
        Options.OpenAfterConversion = false;
    }
    TBatchResult Run(const TStringList& Paths) { return RunBatch(Paths, Options, FrontEnd); }
    bool Exists(const std::string& Name) const { return fs::exists(Folder / Name); }

    TTestFolder Folder;
    std::string Settings;
    TBatchOptions Options;
    TRecordingFrontEnd FrontEnd;
};

// Every spelling of the same folder (trailing slash, ".", "..", a path from a subfolder) must
// produce texts.pdf beside the folder. The final checks rule out a name built from a literal "."
// component.
TEST_F(Batch, OutputNamedAfterTheFirstFolder)
{
    struct {
        std::string WorkingFolder, Argument, Output;
    } const Cases[] = {
        {"", "texts", "texts.pdf"},
        {"", "texts/", "texts.pdf"},
        {"", "texts/.", "texts.pdf"},
        {"texts", ".", "texts.pdf"},
        {"texts", "./", "texts.pdf"},
        {"texts", "../texts", "texts.pdf"},
        {"texts/sub", "..", "texts.pdf"},
    };
    fs::create_directories(Folder / "texts/sub");
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.WorkingFolder + " " + Case.Argument);
        // Removed first so that Exists proves this case wrote the file.
        fs::remove(Folder / "texts.pdf");
        const TWorkingFolder Working(Folder / Case.WorkingFolder);
        FrontEnd.Events.clear();
        EXPECT_EQ(Run({Case.Argument}), TBatchResult::brConverted);
        EXPECT_TRUE(Exists(Case.Output));
        ASSERT_FALSE(FrontEnd.Events.empty());
        // The last event is "converted <name>". The name may be relative, so it is compared with
        // fs::equivalent.
        const std::string Name = FrontEnd.Events.back().substr(std::string("converted ").size());
        EXPECT_TRUE(fs::equivalent(Name, Folder / "texts.pdf")) << Name;
    }
    EXPECT_FALSE(Exists("texts/..pdf"));
    EXPECT_FALSE(Exists("texts/.pdf"));
}

// A file named before a folder decides the name, so one.pdf is made and texts.pdf is not.
TEST_F(Batch, FilesFirstNameTheOutputAfterTheFirstFile)
{
    const TWorkingFolder Working(Folder.Path());
    EXPECT_EQ(Run({"one.txt", "texts"}), TBatchResult::brConverted);
    EXPECT_TRUE(Exists("one.pdf"));
    EXPECT_FALSE(Exists("texts.pdf"));
}

// Skips are reported in argument order, each with its reason, and the run still converts what
// remains. ".lnk" has the extension but no link data. "broken.LNK" is read as a shortcut despite
// upper case, and its reason names the resolved absolute target.
TEST_F(Batch, SkippedItemsAndWhy)
{
    const TWorkingFolder Working(Folder.Path());
    Folder.Write(".lnk", "no shortcut at all");
    LinkContents Link;
    Link.Relative = "gone.txt";
    Folder.Write("broken.LNK", BuildLink(Link));
    EXPECT_EQ(Run({"missing.txt", ".lnk", "broken.LNK", "one.txt"}),
              TBatchResult::brConverted);
    const std::vector<std::string> Expected = {
        "skipped missing.txt: no such file or folder, skipped",
        "skipped .lnk: not a shortcut that names a local file or folder, skipped",
        "skipped broken.LNK: the shortcut's target " + fs::canonical(Folder.Path()).string() +
            "/gone.txt: no such file or folder, skipped",
        "converted one.pdf",
    };
    EXPECT_EQ(FrontEnd.Events, Expected);
}

// The link's ".\\texts" resolves to the folder, and the output is named after that folder, not the
// link.
TEST_F(Batch, ShortcutToAFolderNamesTheOutput)
{
    const TWorkingFolder Working(Folder.Path());
    LinkContents Link;
    Link.Relative = ".\\texts";
    Folder.Write("texts.lnk", BuildLink(Link));
    EXPECT_EQ(Run({"texts.lnk"}), TBatchResult::brConverted);
    EXPECT_TRUE(Exists("texts.pdf"));
}

// The skip of the missing path is the only event: nothing is asked or converted.
TEST_F(Batch, NothingUsable)
{
    EXPECT_EQ(Run({Folder / "missing"}), TBatchResult::brNothingToConvert);
    EXPECT_EQ(FrontEnd.Events.size(), 1u);
}

// Confirm unset means the settings decide, and they ask. Declining keeps the old bytes. An
// explicit false converts without asking.
TEST_F(Batch, OverwriteDecision)
{
    struct {
        std::optional<bool> Confirm;
        bool Answer;
        TBatchResult Result;
        bool Asked;
    } const Cases[] = {
        {std::nullopt, true, TBatchResult::brConverted, true}, // the settings' default: ask
        {std::nullopt, false, TBatchResult::brDeclined, true},
        {false, false, TBatchResult::brConverted, false},      // qorva-cli --force
    };
    const std::string Output = Folder / "one.pdf";
    for (const auto& Case : Cases) {
        Folder.Write("one.pdf", "old");
        Options.ConfirmOverwrite = Case.Confirm;
        FrontEnd.ReplaceAnswer = Case.Answer;
        FrontEnd.Events.clear();
        EXPECT_EQ(Run({Folder / "one.txt"}), Case.Result);
        EXPECT_EQ(FrontEnd.Events.front() == "replace? " + Output, Case.Asked);
        EXPECT_EQ(ReadFileBytes(Output) == "old", Case.Result == TBatchResult::brDeclined);
    }
}

// A chosen name ending in ".PDF" in any case is kept and not asked about again. A name without the
// extension gets ".pdf" appended. That file exists, so the replace question follows the dialog as
// the second event. An empty choice declines the run.
TEST_F(Batch, SaveDialog)
{
    Options.AskSaveLocation = true;
    Folder.Write("report.txt.pdf", "old");
    struct {
        std::string Chosen, Written;
        bool Asked;
    } const Cases[] = {
        {Folder / "chosen.PDF", Folder / "chosen.PDF", false},
        // The dialog confirmed only the name as typed.
        {Folder / "report.txt", Folder / "report.txt.pdf", true},
    };
    for (const auto& Case : Cases) {
        FrontEnd.DialogName = Case.Chosen;
        FrontEnd.Events.clear();
        EXPECT_EQ(Run({Folder / "one.txt"}), TBatchResult::brConverted);
        EXPECT_EQ(FrontEnd.Events.back(), "converted " + Case.Written);
        EXPECT_EQ(FrontEnd.Events[1] == "replace? " + Case.Written, Case.Asked);
    }
    FrontEnd.DialogName.clear();
    EXPECT_EQ(Run({Folder / "one.txt"}), TBatchResult::brDeclined);
}

// Swapping makes b.txt first, so the output is texts/b.pdf. An emptied list and a refused dialog
// both decline, and neither writes one.pdf.
TEST_F(Batch, OrderDialogDecidesFilesAndName)
{
    Options.ChooseOrder = true;
    FrontEnd.Reorder = [](TStringList& Files) { std::swap(Files.front(), Files.back()); };
    EXPECT_EQ(Run({Folder / "texts/a.txt", Folder / "texts/b.txt"}), TBatchResult::brConverted);
    EXPECT_TRUE(Exists("texts/b.pdf"));

    FrontEnd.Reorder = [](TStringList& Files) { Files.clear(); };
    EXPECT_EQ(Run({Folder / "one.txt"}), TBatchResult::brDeclined);
    FrontEnd.Reorder = nullptr;
    FrontEnd.OrderAnswer = false;
    EXPECT_EQ(Run({Folder / "one.txt"}), TBatchResult::brDeclined);
    EXPECT_FALSE(Exists("one.pdf"));
}

// An output in a missing folder fails with a single error event and opens nothing. The same
// options with the default name then convert and open one.pdf last.
TEST_F(Batch, FailureIsReportedAndOpensNothing)
{
    Options.OpenAfterConversion = true;
    Options.OutputName = Folder / "no-such-folder/out.pdf";
    EXPECT_EQ(Run({Folder / "one.txt"}), TBatchResult::brFailed);
    ASSERT_EQ(FrontEnd.Events.size(), 1u);
    EXPECT_TRUE(FrontEnd.Events[0].starts_with("error ")) << FrontEnd.Events[0];

    Options.OutputName.clear();
    FrontEnd.Events.clear();
    EXPECT_EQ(Run({Folder / "one.txt"}), TBatchResult::brConverted);
    EXPECT_EQ(FrontEnd.Events.back(), "open " + Folder / "one.pdf");
}

} // namespace
