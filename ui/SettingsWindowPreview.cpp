// The settings window's preview: the first page made from the choices on screen.
#include "ui/SettingsWindowPrivate.h"

#include "ui/PagePreview.h"
#include "ui/SettingsWindowControls.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"

#include <QLineEdit>
#include <QTimer>

void TfrmMain::SchedulePreview()
{
    PreviewTimer_->start();
}

void TfrmMain::RefreshPreview()
{
    PreviewTimer_->stop();
    ShowPreview();
}

void TfrmMain::ShowPreview()
{
    // The stored settings with the choices on screen over them, in memory:
    // nothing is written.
    ProfileFile Settings = ProfileFile::FromText(ReadRegularFile(SettingsFile_).value_or(""), SettingsFile_);
    QString Failure;
    SaveSettingsTo(Settings, this, &Failure);
    // Without a header text the header shows the file's path: the sample's
    // name, not the temporary folder it is made in.
    if (Edit1->text().isEmpty())
        Settings.WriteString("GroupBox3", "Edit1", "sample.txt");
    // The picture fits the larger of the two places that show it.
    const QSize Box = Image3->size().expandedTo(Image5->size()).expandedTo(QSize(102, 145)) *
                      devicePixelRatio();
    const bool Made = Preview_->Render(Settings, Box);
    // Each place shows it scaled to its own size, also after the window or
    // a hidden tab's page is resized: the picture never asks for more room
    // than the layout gave the place.
    for (TImage* Image : {Image3, Image5}) {
        Image->SetPage(Made ? Preview_->Page() : QImage());
        if (!Made)
            Image->setText(Preview_->Problem());
    }
}

QImage TfrmMain::PreviewImage() const
{
    return Preview_->Page();
}

QString TfrmMain::PreviewProblem() const
{
    return Preview_->Problem();
}

std::vector<double> TfrmMain::PreviewLineStarts() const
{
    return Preview_->LineStarts();
}

void TfrmMain::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    SchedulePreview(); // the previews' pictures fit their new size
}
