// Files and folders dropped onto the settings window: converted with the stored settings.
#include "ui/SettingsWindowPrivate.h"

#include "ui/BatchWindows.h"
#include "ui/DialogEx.h"
#include "ui/MessageBoxes.h"
#include "ui/WindowThread.h"
#include "platform/Exceptions.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <exception>
#include <memory>

using namespace SettingsWindowShared;

namespace {

std::vector<std::string> LocalFiles(const QMimeData* Data)
{
    std::vector<std::string> Paths;
    if (!Data || !Data->hasUrls())
        return Paths;
    for (const QUrl& Url : Data->urls())
        if (Url.isLocalFile())
            Paths.push_back(QFile::encodeName(Url.toLocalFile()).toStdString());
    return Paths;
}

// A batch run of files dropped on the settings window: the window owns the
// questions, comes to the front once the files are collected and is disabled
// while the output name is settled and the conversion runs. A failure shows
// the exception's own message.
class TDropWindows : public TBatchWindows {
public:
    TDropWindows(TfrmMain* Window, TSaveDialogEx& SaveDialog)
        : TBatchWindows(Window, SaveDialog), Window_(Window)
    {
    }
    void Collected() override
    {
        // Also when nothing usable was dropped.
        Window_->raise();
        Window_->activateWindow();
    }
    bool MayReplace(const std::string& OutputName) override
    {
        Window_->setEnabled(false);
        return TBatchWindows::MayReplace(OutputName);
    }
    bool ConversionStarts(const std::string& OutputName) override
    {
        Window_->setEnabled(false);
        return TBatchWindows::ConversionStarts(OutputName);
    }
    // The settings window's own progress window is used.
    std::unique_ptr<TProgressView> CreateProgressView() override { return nullptr; }
    void Converted(const std::string& OutputName) override
    {
        TBatchWindows::Converted(OutputName);
        Window_->RememberOutput(QFile::decodeName(OutputName.c_str()));
    }
    void ReportError(const std::exception& Error) override
    {
        if (dynamic_cast<const EFCreateError*>(&Error))
            OfferAnotherOutput(QString::fromUtf8(Error.what()));
        else
            ShowMessageBox(Window_, QString::fromUtf8(Error.what()), QMessageBox::Critical,
                           QMessageBox::Ok);
    }

private:
    TfrmMain* Window_;
};

} // namespace

void TfrmMain::dragEnterEvent(QDragEnterEvent* Event)
{
    if (!LocalFiles(Event->mimeData()).empty())
        Event->acceptProposedAction();
}

void TfrmMain::dragMoveEvent(QDragMoveEvent* Event)
{
    if (!LocalFiles(Event->mimeData()).empty())
        Event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* Event)
{
    const std::vector<std::string> Paths = LocalFiles(Event->mimeData());
    if (Paths.empty())
        return;
    Event->acceptProposedAction();
    // Dropped items join the files to convert; "Convert…" converts them.
    QStringList Names;
    for (const std::string& Path : Paths)
        Names << QFile::decodeName(Path.c_str());
    AddFilesToConvert(Names);
    raise();
    activateWindow();
}

bool TfrmMain::DropFiles(const std::vector<std::string>& Paths)
{
    // The conversion reads the stored settings: changes not applied yet are
    // applied first, or knowingly left out.
    if (Button3->isEnabled()) {
        const QMessageBox::StandardButton Answer = ShowMessageBox(
            this, tr("設定の変更がまだ適用されていません。変換の前に適用しますか？\n"
                     "「いいえ」を選ぶと、保存されている設定で変換します。"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (Answer == QMessageBox::Cancel || (Answer == QMessageBox::Yes && !Button3Click()))
            return false;
    }
    // Whatever happens, the window is usable again afterwards.
    const TEnableAgain EnableAgain{this};
    TDropWindows Windows(this, *SaveDialog_);
    TBatchOptions Options;
    Options.SettingsFile = SettingsFile_;
    const TBatchResult Result = Windows.Run(Paths, Options);
    Windows.ReportOutcome(Result);
    return Result == TBatchResult::brConverted;
}
