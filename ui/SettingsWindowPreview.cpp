// The settings window's preview: the first page made from the choices on screen.
#include "ui/SettingsWindowPrivate.h"

#include "ui/PagePreview.h"
#include "ui/PreviewZoom.h"
#include "ui/SettingsWindowControls.h"
#include "convert/PageSetup.h"
#include "convert/PageTemplate.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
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
    // The header and the templates' file names show the first file to
    // convert (the sample's name while there is none), never the
    // temporary folder the sample is made in.
    const std::string Shown = PreviewFileName();
    if (Edit1->text().isEmpty())
        Settings.WriteString("GroupBox3", "Edit1", Shown);
    TPageValues Names;
    Names.Path = Names.RelPath = Shown;
    const size_t Slash = Shown.rfind('/');
    Names.FileName = Slash == std::string::npos ? Shown : Shown.substr(Slash + 1);
    Names.Folder = Slash == std::string::npos ? std::string() : Shown.substr(0, Slash);
    constexpr const char* kAbsent = "\x01";
    for (const char* Key : kPageFieldKeys) {
        const std::string Template = Settings.ReadString(kPageSetupSection, Key, kAbsent, 500);
        if (Template != kAbsent)
            Settings.WriteString(kPageSetupSection, Key, WithFileNames(Template, Names));
    }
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
    if (Zoom_ && Zoom_->isVisible())
        Zoom_->Refresh();
}

void TfrmMain::ShowZoom()
{
    if (!Zoom_)
        Zoom_ = new TPreviewZoom(this, {[this](double Dpi) { return Preview_->PageAt(Dpi); },
                                        [this] { return Preview_->PageSize(); },
                                        [this] { return Preview_->Problem(); }});
    Zoom_->show();
    Zoom_->raise();
    Zoom_->activateWindow();
    RefreshPreview();
}

std::string TfrmMain::PreviewFileName() const
{
    for (const QString& Path : FilesToConvert())
        if (QFileInfo(Path).isFile())
            return AnsiFromNative(QFile::encodeName(Path).toStdString());
    return "sample.txt";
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
