#include "Batch.h"

#include "DialogEx.h"
#include "FileSystem.h"
#include "MessageBoxes.h"
#include "frm_Prog.h"
#include "frm_Sort.h"

#include "Collation.h"
#include "m_Link.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <memory>

namespace {

std::function<void(const std::string&)>& ViewerOpener()
{
    static std::function<void(const std::string&)> opener;
    return opener;
}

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

// Extension of the file-name part, with its dot; "" when there is none. A
// leading dot (a hidden file's name) does not start an extension.
size_t ExtensionStart(const std::string& Path)
{
    size_t slash = Path.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = Path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart)
        return std::string::npos;
    return dot;
}

bool HasPdfExtension(const std::string& Path)
{
    size_t dot = ExtensionStart(Path);
    return dot != std::string::npos && EndsWithNoCase(Path.substr(dot), ".pdf") &&
           Path.size() - dot == 4;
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
    if (!frmProg)
        progress = std::make_unique<TfrmProg>();
    try {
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
    ResolveShortcut(Path, target);
    return target;
}

void CollectDroppedFiles(const TStringList& Paths, TStringList& Files)
{
    TStringList collected;
    for (const std::string& item : Paths) {
        std::string path = ResolveArgument(item);
        if (path.empty())
            continue;
        if (FileExists(path))
            collected.push_back(path);
        else if (DirectoryExists(path))
            CollectFolderFiles(path, collected);
    }
    SortByCollation(collected);
    Files.insert(Files.end(), collected.begin(), collected.end());
}

std::string DeriveOutputName(const std::string& BaseFolder, const TStringList& Files)
{
    if (!BaseFolder.empty())
        return BaseFolder + ".pdf";
    if (Files.empty())
        return std::string();
    const std::string& first = Files.front();
    size_t dot = ExtensionStart(first);
    return (dot == std::string::npos ? first : first.substr(0, dot)) + ".pdf";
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
    saveDialog.Options |= ofOverwritePrompt;

    for (size_t i = 0; i < Args.size(); ++i) {
        std::string path = ResolveArgument(Args[i]);
        if (path.empty())
            continue;
        if (FileExists(path)) {
            files.push_back(path);
        } else if (DirectoryExists(path)) {
            // Only the first argument names the output.
            if (i == 0) {
                baseFolder = path;
                if (!baseFolder.empty() && baseFolder.back() == '/')
                    baseFolder.pop_back();
            }
            CollectFolderFiles(path, files);
        }
    }
    if (files.empty())
        return;

    SortByCollation(files);

    bool askSaveLocation = false, openAfterConversion = true, confirmOverwrite = true,
         chooseOrder = true;
    ReadBatchSettings(SettingsFile, askSaveLocation, openAfterConversion, confirmOverwrite,
                      chooseOrder);

    if (chooseOrder) {
        int result;
        {
            TfrmSort frmSort;
            frmSort.FileList = files;
            result = ExecDialog(&frmSort);
            files = frmSort.FileList;
        }
        if (files.empty() || result != mrOk)
            return;
    }

    std::string outputName;
    if (askSaveLocation) {
        if (!saveDialog.Execute())
            return;
        outputName = QFile::encodeName(saveDialog.FileName).toStdString();
        if (!HasPdfExtension(outputName)) {
            outputName += ".pdf";
            // The dialog asked about the name as typed, not about this one:
            // an existing file of the completed name is not replaced unasked.
            if (FileExists(outputName) &&
                ShowMessageBox(nullptr, OverwriteQuestion(outputName), QMessageBox::Warning,
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
        }
    } else {
        outputName = DeriveOutputName(baseFolder, files);
        if (confirmOverwrite && FileExists(outputName) &&
            ShowMessageBox(nullptr, OverwriteQuestion(outputName), QMessageBox::Warning,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    GuardedConversion(files, outputName, SettingsFile, openAfterConversion);
}
