#include "ui/BatchWindows.h"

#include "platform/Cancel.h"
#include "ui/DialogEx.h"
#include "ui/MessageBoxes.h"
#include "ui/frm_Prog.h"
#include "ui/frm_Sort.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <filesystem>

namespace {

std::function<void(const std::string&)>& ViewerOpener()
{
    static std::function<void(const std::string&)> opener;
    return opener;
}

// `path` made absolute against the current folder, without "." parts and
// doubled slashes ("texts/./a.txt" is shown as ".../texts/a.txt"). ".." stays
// where it is: through a symbolic link it is not the folder before it.
std::string AbsolutePath(const std::string& path)
{
    // A current folder that is gone leaves the path as it was given; the
    // batch then reports it as missing.
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    if (error)
        return path;
    std::filesystem::path out;
    for (const std::filesystem::path& part : whole)
        if (part != "." && !part.empty())
            out /= part;
    return out.string();
}

} // namespace

TBatchWindows::TBatchWindows(QWidget* Owner, TSaveDialogEx& SaveDialog)
    : Owner_(Owner), SaveDialog_(SaveDialog)
{
}

bool TBatchWindows::ChooseOrder(TStringList& Files)
{
    TfrmSort frmSort(Owner_);
    frmSort.FileList = Files;
    const int result = ExecDialog(&frmSort);
    Files = frmSort.FileList;
    return result == mrOk;
}

bool TBatchWindows::AskOutputName(std::string& OutputName)
{
    // Until the user has chosen a name in it, the dialog opens where the
    // inputs are and offers the derived name.
    if (SaveDialog_.FileName.isEmpty())
        SaveDialog_.FileName = QFile::decodeName(OutputName.c_str());
    if (!SaveDialog_.Execute())
        return false;
    OutputName = QFile::encodeName(SaveDialog_.FileName).toStdString();
    return true;
}

bool TBatchWindows::MayReplace(const std::string& OutputName)
{
    const QString question = QString::fromStdString(OutputName) + QStringLiteral("\n") +
                             QString::fromUtf8(kOverwriteQuestion);
    return ShowMessageBox(Owner_, question, QMessageBox::Warning,
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::unique_ptr<TProgressView> TBatchWindows::CreateProgressView()
{
    if (frmProg)
        return nullptr;
    return std::make_unique<TfrmProg>();
}

void TBatchWindows::ReportError(const std::exception&)
{
    ShowMessageBox(nullptr, QStringLiteral("ファイルを作成中にエラーが発生しました。"),
                   QMessageBox::Critical, QMessageBox::Ok);
}

void TBatchWindows::OpenInViewer(const std::string& OutputName)
{
    ::OpenInViewer(OutputName);
}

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

void SetUpPdfSaveDialog(TSaveDialogEx& Dialog)
{
    Dialog.Filter = {QStringLiteral("PDF - Portable Document Format (*.pdf)")};
    Dialog.DefaultExt = QStringLiteral("pdf");
    Dialog.Options |= ofOverwritePrompt;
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
    // Relative arguments become full paths, as dropped and added files are:
    // the order dialog shows them in full and the overwrite question names
    // the whole output path.
    TStringList paths;
    for (const std::string& arg : Args)
        paths.push_back(arg.empty() ? arg : AbsolutePath(arg));

    TSaveDialogEx saveDialog;
    SetUpPdfSaveDialog(saveDialog);
    TBatchWindows windows(nullptr, saveDialog);
    TBatchOptions options;
    options.SettingsFile = SettingsFile;
    RunBatch(paths, options, windows);
}
