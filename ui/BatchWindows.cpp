#include "ui/BatchWindows.h"
#ifdef QORVA_WITH_CUPS
#include "cups/CupsPrint.h"
#endif

#include "platform/Cancel.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "ui/DialogEx.h"
#include "ui/MessageBoxes.h"
#include "ui/WindowThread.h"
#include "ui/ProgressWindow.h"
#include "ui/OrderDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

std::function<bool(const std::string&)>& ViewerOpener()
{
    static std::function<bool(const std::string&)> opener;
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
    Ordered_ = Files;
    OrderChosen_ = result == mrOk;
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
                             QString::fromStdString(Tr(kOverwriteQuestion));
    const QMessageBox::StandardButton Answer =
        ShowMessageBox(Owner_, question, QMessageBox::Warning,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Save,
                       {{QMessageBox::Save,
                         QCoreApplication::translate("TBatchWindows", "別の名前で保存(&S)...")}});
    // "Save as…": the run ends here and is made again with the name chosen.
    if (Answer == QMessageBox::Save)
        AskAnotherOutput(OutputName);
    return Answer == QMessageBox::Yes;
}

bool TBatchWindows::ConversionStarts(const std::string& OutputName)
{
    Attempted_ = OutputName;
    return true;
}

bool TBatchWindows::AskAnotherOutput(const std::string& Current)
{
    if (!Current.empty())
        SaveDialog_.FileName = QFile::decodeName(Current.c_str());
    if (!SaveDialog_.Execute())
        return false;
    RetryOutput_ = QFile::encodeName(SaveDialog_.FileName).toStdString();
    // As a name chosen in the first dialog: its own prompt covered it, one
    // with ".pdf" added is another file, not replaced unasked.
    RetryConfirm_ = !HasPdfExtension(RetryOutput_);
    if (RetryConfirm_)
        RetryOutput_ += ".pdf";
    return true;
}

void TBatchWindows::OfferAnotherOutput(const QString& Text)
{
    const QString Question =
        Text + QStringLiteral("\n\n") +
        QCoreApplication::translate("TBatchWindows", "別の名前か別の場所に保存しますか？");
    if (ShowMessageBox(Owner_, Question, QMessageBox::Critical, QMessageBox::Save | QMessageBox::Close,
                       {{QMessageBox::Save,
                         QCoreApplication::translate("TBatchWindows", "別の名前で保存(&S)...")},
                        {QMessageBox::Close, QCoreApplication::translate("TBatchWindows", "閉じる")}}) ==
        QMessageBox::Save)
        AskAnotherOutput(Attempted_);
}

TBatchResult TBatchWindows::Run(TStringList Paths, TBatchOptions Options)
{
    for (;;) {
        RetryOutput_.clear();
        Attempted_.clear();
        OrderChosen_ = false;
        Notes_.clear();
        const TBatchResult Result = RunBatchOnWorker(Paths, Options, *this);
        if (RetryOutput_.empty())
            return Result;
        Options.OutputName = RetryOutput_;
        Options.ConfirmOverwrite = RetryConfirm_;
        Options.AskSaveLocation = false;
        if (OrderChosen_) {
            // The order chosen stands: the dialog is not shown again.
            Paths = Ordered_;
            Options.ChooseOrder = false;
        }
    }
}

std::unique_ptr<TProgressView> TBatchWindows::CreateProgressView()
{
    if (frmProg)
        return nullptr;
    return std::make_unique<TfrmProg>();
}

void TBatchWindows::ReportError(const std::exception& Error)
{
    // The fixed sentence, then what went wrong (the file and the reason), as
    // the conversion tells it.
    const std::string Fixed = Tr("ファイルを作成中にエラーが発生しました。");
    const std::string Reason = Error.what();
    QString Text = QString::fromStdString(Fixed);
    if (!Reason.empty() && Reason != Fixed)
        Text += QStringLiteral("\n\n") + QString::fromStdString(Reason);
    // The output cannot be written there: the save dialog is offered again.
    if (dynamic_cast<const EFCreateError*>(&Error))
        OfferAnotherOutput(Text);
    else
        ShowMessageBox(nullptr, Text, QMessageBox::Critical, QMessageBox::Ok);
}

void TBatchWindows::OpenInViewer(const std::string& OutputName)
{
    ViewerOpened_ = ::OpenInViewer(OutputName);
    ViewerFailed_ = !ViewerOpened_;
}

void TBatchWindows::Skipped(const std::string& Path, const std::string& Reason)
{
    Notes_ << QCoreApplication::translate("TBatchWindows", "%1: %2")
                  .arg(QString::fromStdString(Path), QString::fromStdString(Reason));
}

void TBatchWindows::LostCharacters(const std::string& Path, int64_t Lost, const std::string&)
{
    const int Count = static_cast<int>(std::min<int64_t>(Lost, INT_MAX));
    Notes_ << QCoreApplication::translate("TBatchWindows", "%1: フォントにない %n 文字を「?」で印字しました。",
                                          nullptr, Count)
                  .arg(QString::fromStdString(InputDisplayName(Path)));
}

void TBatchWindows::Warning(const std::string& Message)
{
    Notes_ << QString::fromStdString(Message);
}

void TBatchWindows::Converted(const std::string& OutputName)
{
    Written_ = QString::fromStdString(OutputName);
}

void TBatchWindows::ReportOutcome(TBatchResult Result)
{
    const auto tr = [](const char* Text) { return QCoreApplication::translate("TBatchWindows", Text); };
    const QString notes = Notes_.isEmpty() ? QString() : QStringLiteral("\n\n") + Notes_.join('\n');
    if (Result == TBatchResult::brNothingToConvert) {
        ShowMessageBox(Owner_, tr("変換できるファイルがありません。") + notes, QMessageBox::Warning,
                       QMessageBox::Ok);
        return;
    }
    if (Result != TBatchResult::brConverted || Written_.isEmpty())
        return;
    // The viewer shows the PDF by itself: a word only when there is more to say.
    if (ViewerOpened_ && Notes_.isEmpty())
        return;
    QString text = tr("PDF ファイルを作成しました。\n%1").arg(Written_);
    if (ViewerFailed_)
        text += QStringLiteral("\n\n") + tr("PDF を表示するプログラムが見つかりません。");
    text += notes;
    QMessageBox::StandardButtons buttons = QMessageBox::Open | QMessageBox::Close;
    if (ViewerFailed_ || ViewerOpened_)
        buttons = QMessageBox::Close;
    buttons |= QMessageBox::Apply; // the folder
#ifdef QORVA_WITH_CUPS
    buttons |= QMessageBox::Retry; // print (Save stands for "Save as…" in the other boxes)
#endif
    const QMessageBox::StandardButton answer = ShowMessageBox(
        Owner_, text, Notes_.isEmpty() && !ViewerFailed_ ? QMessageBox::Information : QMessageBox::Warning,
        buttons,
        {{QMessageBox::Open, tr("PDF を開く(&O)")},
         {QMessageBox::Retry, tr("印刷(&P)")},
         {QMessageBox::Apply, tr("フォルダーを開く(&F)")},
         {QMessageBox::Close, tr("閉じる")}});
    if (answer == QMessageBox::Open && !::OpenInViewer(Written_.toStdString()))
        ShowMessageBox(Owner_, tr("PDF を表示するプログラムが見つかりません。") + QStringLiteral("\n") + Written_,
                       QMessageBox::Warning, QMessageBox::Ok);
#ifdef QORVA_WITH_CUPS
    else if (answer == QMessageBox::Retry)
        PrintWritten();
#endif
    else if (answer == QMessageBox::Apply)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(Written_).absolutePath()));
}

#ifdef QORVA_WITH_CUPS
// Sends the PDF to the default printer and tells how that went.
void TBatchWindows::PrintWritten()
{
    const auto tr = [](const char* Text) { return QCoreApplication::translate("TBatchWindows", Text); };
    std::string Error;
    const int Job = PrintPdfFile({}, Written_.toStdString(), QFileInfo(Written_).fileName().toStdString(),
                                 {}, Error);
    if (Job != 0)
        ShowMessageBox(Owner_, tr("印刷ジョブ %1 としてプリンターに送りました。").arg(Job),
                       QMessageBox::Information, QMessageBox::Ok);
    else
        ShowMessageBox(Owner_, QString::fromStdString(Error), QMessageBox::Warning, QMessageBox::Ok);
}
#endif

void SetViewerOpener(std::function<bool(const std::string& FileName)> Opener)
{
    ViewerOpener() = std::move(Opener);
}

bool OpenInViewer(const std::string& FileName)
{
    if (ViewerOpener())
        return ViewerOpener()(FileName);
    // xdg-open starts and says nothing when no program shows PDFs: ask the
    // desktop's MIME database first (without it, xdg-open must tell).
    QProcess Query;
    Query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/pdf")});
    if (Query.waitForFinished(5000) && Query.exitStatus() == QProcess::NormalExit && Query.exitCode() == 0 &&
        Query.readAllStandardOutput().trimmed().isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(FileName.c_str())));
}

void SetUpPdfSaveDialog(TSaveDialogEx& Dialog)
{
    Dialog.Filter = {QStringLiteral("PDF - Portable Document Format (*.pdf)")};
    Dialog.DefaultExt = QStringLiteral("pdf");
    Dialog.Options |= ofOverwritePrompt;
}

TBatchResult RunBatch(const QStringList& Args, const std::string& SettingsFile)
{
    TStringList args;
    for (const QString& a : Args)
        args.push_back(QFile::encodeName(a).toStdString());
    return RunBatch(args, SettingsFile);
}

TBatchResult RunBatch(const TStringList& Args, const std::string& SettingsFile)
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
    const TBatchResult result = windows.Run(paths, options);
    windows.ReportOutcome(result);
    return result;
}
