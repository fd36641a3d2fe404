#include "ui/DialogEx.h"

#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>

TOpenDialogEx::TOpenDialogEx(QWidget* Owner)
    : QFileDialog(Owner)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    // Qt's own dialog (when it is used) in the desktop's font, not in the
    // owner's form font: its side bar and columns are laid out for that.
    setFont(QApplication::font());
    HelpText = tr("ヘルプ(&H)");
}

void TOpenDialogEx::Prepare()
{
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode((Options & ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                               : QFileDialog::ExistingFile);
}

bool TOpenDialogEx::Run()
{
    Prepare();
    // The desktop's own dialog where the platform offers one (the platform
    // theme's or the portal's); Qt's where a help button is wanted, which
    // only Qt's can carry, and where a test answers the dialog.
    setOption(QFileDialog::DontUseNativeDialog,
              (Options & ofShowHelp) != 0 || DialogResponderInstalled());
    if (!Filter.isEmpty())
        setNameFilters(Filter);
    setDefaultSuffix(DefaultExt);
    if (!FileName.isEmpty()) {
        setDirectory(QFileInfo(FileName).absolutePath());
        selectFile(FileName);
    }
    if (ExecDialog(this) != QDialog::Accepted)
        return false;
    Files = selectedFiles();
    if (Files.isEmpty())
        return false;
    FileName = Files.first();
    return true;
}

bool TOpenDialogEx::Execute()
{
    return Run();
}

void TOpenDialogEx::DoHelp()
{
    if (OnHelp)
        OnHelp(this);
}

void TOpenDialogEx::showEvent(QShowEvent* Event)
{
    QFileDialog::showEvent(Event);
    auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (box && !HelpButton_ && (Options & ofShowHelp)) {
        HelpButton_ = box->addButton(QDialogButtonBox::Help);
        HelpButton_->setObjectName(QStringLiteral("HelpButton"));
        connect(box, &QDialogButtonBox::helpRequested, this, [this] { DoHelp(); });
    }
    if (HelpButton_) {
        HelpButton_->setText(HelpText);
        HelpButton_->setVisible((Options & ofShowHelp) != 0);
    }
}

TSaveDialogEx::TSaveDialogEx(QWidget* Owner)
    : TOpenDialogEx(Owner)
{
}

void TSaveDialogEx::Prepare()
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setOption(QFileDialog::DontConfirmOverwrite, (Options & ofOverwritePrompt) == 0);
}

bool TSaveDialogEx::Execute()
{
    return Run();
}
