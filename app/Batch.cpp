/*
 * Runs the desktop program's batch conversion of command-line arguments and holds the steps it
 * shares with drops on the settings window. RunBatch turns arguments into native byte strings,
 * collects and sorts the files, then reads the batch flags from the settings file. The flags
 * decide whether the order dialog appears, whether the output name comes from the save dialog or
 * from the input, and whether an existing file is asked about. The conversion then runs under
 * GuardedConversion, and the result may open through OpenInViewer, whose behaviour SetViewerOpener
 * can replace.
 */
#include "app/Batch.h"

#include "ui/DialogEx.h"
#include "platform/FileSystem.h"
#include "app/MessageBoxes.h"
#include "app/frm_Prog.h"
#include "ui/frm_Sort.h"

#include "platform/Collation.h"
#include "app/m_Link.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <memory>

namespace {

std::function<void(const std::string&)>& ViewerOpener()
{
    // A function-local static holds the replacement opener; while it is empty, OpenInViewer falls
    // back to the desktop.
    static std::function<void(const std::string&)> opener;
    return opener;
}

// Only ASCII capitals in s are lowered, so suffix must be passed in lower case: "A.LNK" matches
// ".lnk".
bool EndsWithNoCase(const std::string& s, const char* suffix)
{
    size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

QString OverwriteQuestion(const std::string& OutputName)
{
    return QString::fromStdString(OutputName) + QStringLiteral("\n") +
           QStringLiteral("指定されたファイルは既に存在します。上書きしますか？");
}

// ConvertFiles behind the one guard of the batch run: any failure ends in
// the fixed error message, a cancelled conversion in silence.
void GuardedConversion(const TStringList& Files, const std::string& OutputName,
                       const std::string& SettingsFile, bool OpenAfterConversion)
{
    // The batch run's progress window; a window that already exists (the
    // settings window's) is used as it is.
    std::unique_ptr<TfrmProg> progress;
    // A window is created only when frmProg is null, and the unique_ptr destroys it when the
    // function returns.
    if (!frmProg)
        progress = std::make_unique<TfrmProg>();
    try {
        // A false result from ConvertFiles is a cancel, so nothing opens and no message appears.
        if (ConvertFiles(Files, OutputName, SettingsFile) && OpenAfterConversion)
            OpenInViewer(OutputName);
    } catch (...) {
        ReportConversionError();
    }
}

} // namespace

void SetViewerOpener(std::function<void(const std::string& FileName)> Opener)
{
    ViewerOpener() = std::move(Opener);
}

void OpenInViewer(const std::string& FileName)
{
    if (ViewerOpener()) {
        ViewerOpener()(FileName);
        return;
    }
    // The native bytes are decoded with Qt's file-name codec before they become a URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(FileName.c_str())));
}

void ReportConversionError()
{
    ShowMessageBox(nullptr, QStringLiteral("ファイルを作成中にエラーが発生しました。"),
                   QMessageBox::Critical, QMessageBox::Ok);
}

std::string ResolveArgument(const std::string& Path)
{
    if (!EndsWithNoCase(Path, ".lnk"))
        return Path;
    std::string target;
    // The result is whatever ResolveShortcut leaves in target; its return value is not checked.
    ResolveShortcut(Path, target);
    return target;
}

void CollectBatchFiles(const TStringList& Paths, TStringList& Files, std::string& BaseFolder)
{
    for (size_t i = 0; i < Paths.size(); ++i) {
        const std::string path = ResolveArgument(Paths[i]);
        // Empty results and paths that are neither a file nor a folder drop out without a report.
        if (path.empty())
            continue;
        if (FileExists(path)) {
            Files.push_back(path);
        } else if (DirectoryExists(path)) {
            if (i == 0) {
                BaseFolder = path;
                // Only one slash is removed, so "docs/" gives "docs", and "/" gives "", which
                // leaves the output named after the first file.
                if (BaseFolder.back() == '/')
                    BaseFolder.pop_back();
            }
            CollectFolderFiles(path, Files);
        }
    }
}

bool ChooseFileOrder(QWidget* Owner, TStringList& Files)
{
    TfrmSort frmSort(Owner);
    frmSort.FileList = Files;
    const int result = ExecDialog(&frmSort);
    // Files takes the dialog's list even when the dialog is cancelled.
    Files = frmSort.FileList;
    return !Files.empty() && result == mrOk;
}

bool AskOutputName(QWidget* Owner, TSaveDialogEx& Dialog, std::string& OutputName)
{
    if (!Dialog.Execute())
        return false;
    OutputName = QFile::encodeName(Dialog.FileName).toStdString();
    // A name already ending in ".pdf" was covered by the dialog's own overwrite prompt, so no
    // second question is asked. "report" becomes "report.pdf" and is checked below.
    if (HasPdfExtension(OutputName))
        return true;
    OutputName += ".pdf";
    // The dialog asked about the name as typed, not about this one: an
    // existing file of the completed name is not replaced unasked.
    return MayReplace(Owner, OutputName);
}

bool MayReplace(QWidget* Owner, const std::string& OutputName)
{
    // When no file exists, short-circuiting means no question is shown.
    return !FileExists(OutputName)
           || ShowMessageBox(Owner, OverwriteQuestion(OutputName), QMessageBox::Warning,
                             QMessageBox::Yes | QMessageBox::No)
                  == QMessageBox::Yes;
}

bool HasPdfExtension(const std::string& Path)
{
    const std::string ext = ExtractFileExt(Path);
    // The size check requires the extension to be exactly four characters: "a.PDF" passes, while
    // "a.xpdf" fails.
    return ext.size() == 4 && EndsWithNoCase(ext, ".pdf");
}

void CollectDroppedFiles(const TStringList& Paths, TStringList& Files)
{
    TStringList collected;
    std::string baseFolder; // drops on the order dialog never name the output
    CollectBatchFiles(Paths, collected, baseFolder);
    // Only the new files are sorted, and they are appended after the existing list, whose order
    // stays as it was.
    SortByCollation(collected);
    Files.insert(Files.end(), collected.begin(), collected.end());
}

std::string DeriveOutputName(const std::string& BaseFolder, const TStringList& Files)
{
    if (!BaseFolder.empty())
        return BaseFolder + ".pdf";
    // "notes.txt" gives "notes.pdf"; with no base folder and no files, the result is "".
    return Files.empty() ? std::string() : ChangeFileExt(Files.front(), ".pdf");
}

void RunBatch(const QStringList& Args, const std::string& SettingsFile)
{
    TStringList args;
    for (const QString& a : Args)
        args.push_back(QFile::encodeName(a).toStdString());
    RunBatch(args, SettingsFile);
}

void RunBatch(const TStringList& Args, const std::string& SettingsFile)
{
    TStringList files;
    std::string baseFolder;
    TSaveDialogEx saveDialog;
    saveDialog.Filter = {QStringLiteral("PDF - Portable Document Format (*.pdf)")};
    saveDialog.DefaultExt = QStringLiteral("pdf");
    // The dialog asks about the name as typed, and AskOutputName covers the ".pdf" it appends.
    saveDialog.Options |= ofOverwritePrompt;

    CollectBatchFiles(Args, files, baseFolder);
    if (files.empty())
        return;
    SortByCollation(files);

    bool askSaveLocation = false, openAfterConversion = true, confirmOverwrite = true,
         chooseOrder = true;
    ReadBatchSettings(SettingsFile, askSaveLocation, openAfterConversion, confirmOverwrite,
                      chooseOrder);
    // The order dialog comes before the name is derived, so the first file after reordering names
    // the output.
    if (chooseOrder && !ChooseFileOrder(nullptr, files))
        return;

    std::string outputName;
    if (askSaveLocation) {
        if (!AskOutputName(nullptr, saveDialog, outputName))
            return;
    } else {
        outputName = DeriveOutputName(baseFolder, files);
        // The settings' overwrite flag applies only to a derived name; the dialog path asks
        // through its own prompts.
        if (confirmOverwrite && !MayReplace(nullptr, outputName))
            return;
    }
    GuardedConversion(files, outputName, SettingsFile, openAfterConversion);
}
