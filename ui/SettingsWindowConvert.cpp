// The settings window as a converter: the list of files to convert (filled
// by "Add files…", "Add folder…" and drops), "Convert…", and the last PDFs
// written, to open again.
#include "ui/SettingsWindowPrivate.h"

#include "ui/BatchWindows.h"
#include "ui/DialogEx.h"
#include "ui/MessageBoxes.h"
#include "platform/SettingsLocation.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

using namespace SettingsWindowShared;

namespace {

// The most PDFs that LoadRecentOutputs shows and RememberOutput writes back.
constexpr int kRecentOutputs = 8;

} // namespace

void TfrmMain::CreateConverter()
{
    // Not settings: none of these is registered for the settings walk.
    ConvertBox = new QGroupBox(tr("変換するファイル"), this);
    ConvertBox->setObjectName(QStringLiteral("ConvertBox"));
    FileList = new QListWidget(ConvertBox);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileList->setAccessibleName(tr("変換するファイル"));
    // The hint stands in the empty list, where the files will be.
    DropHint = new QLabel(tr("テキストファイルやフォルダーをこのウィンドウにドロップするか、"
                             "「ファイルを追加」で選んで、「変換」を押します。"),
                          FileList->viewport());
    DropHint->setObjectName(QStringLiteral("DropHint"));
    DropHint->setWordWrap(true);
    DropHint->setAlignment(Qt::AlignCenter);
    DropHint->setEnabled(false); // drawn greyed, as a placeholder text is
    (new QVBoxLayout(FileList->viewport()))->addWidget(DropHint);
    // Screen readers still get the hint's words when the hint itself is hidden.
    FileList->setAccessibleDescription(DropHint->text());
    AddFilesButton = new QPushButton(tr("ファイルを追加(&L)..."), ConvertBox);
    AddFilesButton->setObjectName(QStringLiteral("AddFilesButton"));
    AddFolderButton = new QPushButton(tr("フォルダーを追加(&R)..."), ConvertBox);
    AddFolderButton->setObjectName(QStringLiteral("AddFolderButton"));
    RemoveButton = new QPushButton(tr("一覧から外す(&M)"), ConvertBox);
    RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    ConvertButton = new QPushButton(tr("変換(&V)..."), ConvertBox);
    ConvertButton->setObjectName(QStringLiteral("ConvertButton"));
    auto* RecentLabel = new QLabel(ConvertBox);
    RecentOutputs = new QComboBox(ConvertBox);
    RecentOutputs->setObjectName(QStringLiteral("RecentOutputs"));
    RecentOutputs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    RecentOutputs->setMinimumContentsLength(20);
    NewLabel(RecentLabel, tr("最近の PDF(&Z) :"), RecentOutputs);
    OpenRecentButton = new QPushButton(tr("開く(&J)"), ConvertBox);
    OpenRecentButton->setObjectName(QStringLiteral("OpenRecentButton"));
    OpenRecentButton->setAccessibleName(tr("最近の PDF を開く"));
    for (QPushButton* Button :
         {AddFilesButton, AddFolderButton, RemoveButton, ConvertButton, OpenRecentButton})
        Button->setAutoDefault(false);

    auto* Grid = new QGridLayout(ConvertBox);
    Grid->setContentsMargins(6, 0, 6, 2);
    Grid->setVerticalSpacing(2);
    Grid->addWidget(FileList, 0, 0, 2, 3);
    Grid->addWidget(AddFilesButton, 0, 3);
    Grid->addWidget(AddFolderButton, 0, 4);
    Grid->addWidget(RemoveButton, 1, 3);
    Grid->addWidget(ConvertButton, 1, 4);
    Grid->addWidget(RecentLabel, 2, 0);
    Grid->addWidget(RecentOutputs, 2, 1, 1, 3);
    Grid->addWidget(OpenRecentButton, 2, 4);
    Grid->setColumnStretch(1, 1);
    // The list spans the two button rows: at least two button heights, and at most that plus the
    // spacing between the rows.
    FileList->setMinimumHeight(ConvertButton->sizeHint().height() * 2);
    FileList->setMaximumHeight(ConvertButton->sizeHint().height() * 2 + Grid->verticalSpacing());

    connect(AddFilesButton, &QPushButton::clicked, this, [this] { AddFilesClick(); });
    connect(AddFolderButton, &QPushButton::clicked, this, [this] { AddFolderClick(); });
    connect(RemoveButton, &QPushButton::clicked, this, [this] {
        // Deleting the items removes them from the list; UpdateConverter then shows the hint again
        // if the list emptied and disables this button for the now empty selection.
        qDeleteAll(FileList->selectedItems());
        UpdateConverter();
    });
    connect(ConvertButton, &QPushButton::clicked, this, [this] { ConvertClick(); });
    connect(OpenRecentButton, &QPushButton::clicked, this, [this] {
        // The item data is the full path from the recent-outputs file, while the shown text is
        // only name and folder; an empty box gives an empty name and nothing happens.
        const QString Name = RecentOutputs->currentData().toString();
        // OpenInViewer takes the path in the local file-name encoding; only a failure to start the
        // viewer is reported.
        if (!Name.isEmpty() && !OpenInViewer(QFile::encodeName(Name).toStdString()))
            ShowMessageBox(this, tr("PDF を表示するプログラムを起動できません。\n%1").arg(Name),
                           QMessageBox::Warning, QMessageBox::Ok);
    });
    connect(FileList, &QListWidget::itemSelectionChanged, this, [this] { UpdateConverter(); });
    // The preview's header names the first file to convert.
    connect(FileList->model(), &QAbstractItemModel::rowsInserted, this, [this] { SchedulePreview(); });
    connect(FileList->model(), &QAbstractItemModel::rowsRemoved, this, [this] { SchedulePreview(); });
    // Loading comes before UpdateConverter, so the recent box and its button are enabled by what
    // was read.
    LoadRecentOutputs();
    UpdateConverter();
}

void TfrmMain::UpdateConverter()
{
    DropHint->setVisible(FileList->count() == 0);
    RemoveButton->setEnabled(!FileList->selectedItems().isEmpty());
    OpenRecentButton->setEnabled(RecentOutputs->count() > 0);
    RecentOutputs->setEnabled(RecentOutputs->count() > 0);
}

QStringList TfrmMain::FilesToConvert() const
{
    QStringList Paths;
    for (int I = 0; I < FileList->count(); ++I)
        Paths << FileList->item(I)->data(Qt::UserRole).toString();
    return Paths;
}

void TfrmMain::AddFilesToConvert(const QStringList& Paths)
{
    const QStringList Listed = FilesToConvert();
    for (const QString& Path : Paths) {
        const QString Full = QFileInfo(Path).absoluteFilePath();
        // Listed holds what was there before; the second check against the growing list also skips
        // a path given twice within Paths, so only its first copy is added.
        if (Listed.contains(Full) || FilesToConvert().contains(Full))
            continue;
        auto* Item = new QListWidgetItem(QDir::toNativeSeparators(Full), FileList);
        Item->setData(Qt::UserRole, Full);
        Item->setToolTip(Full);
    }
    UpdateConverter();
}

void TfrmMain::AddFilesClick()
{
    TOpenDialogEx Dialog(this);
    Dialog.setWindowTitle(tr("変換するファイルを追加"));
    // Several files can be picked in one go; the second filter shows every file, for texts with
    // other extensions.
    Dialog.Options |= ofAllowMultiSelect;
    Dialog.Filter = {
        tr("テキストファイル (*.txt *.text *.log *.md *.csv *.c *.h *.cpp *.hpp *.py *.sh)"),
        tr("すべてのファイル (*)")};
    if (Dialog.Execute())
        AddFilesToConvert(Dialog.Files);
}

void TfrmMain::AddFolderClick()
{
    QFileDialog Dialog(this, tr("変換するフォルダーを追加"));
    Dialog.setFileMode(QFileDialog::Directory);
    Dialog.setOption(QFileDialog::ShowDirsOnly, true);
    Dialog.setOption(QFileDialog::DontUseNativeDialog, DialogResponderInstalled());
    if (ExecDialog(&Dialog) == QDialog::Accepted)
        AddFilesToConvert(Dialog.selectedFiles());
}

void TfrmMain::ConvertClick()
{
    // Pressing Convert on an empty list first offers the file dialog; if still nothing is listed,
    // nothing is converted.
    if (FileList->count() == 0) {
        AddFilesClick();
        if (FileList->count() == 0)
            return;
    }
    std::vector<std::string> Paths;
    for (const QString& Path : FilesToConvert())
        Paths.push_back(QFile::encodeName(Path).toStdString());
    // DropFiles is true only when the run converted; after a cancel or failure the list stays for
    // another try.
    if (DropFiles(Paths))
        FileList->clear(); // written: the list is done with
    UpdateConverter();
}

QString TfrmMain::RecentOutputsFile()
{
    // StateFolder gives a native path, which decodeName turns into a QString.
    return QFile::decodeName(StateFolder().c_str()) + QStringLiteral("/recent-outputs");
}

void TfrmMain::LoadRecentOutputs()
{
    RecentOutputs->clear();
    // One full path a line, the newest first; not settings, so not in the
    // settings file.
    QFile List(RecentOutputsFile());
    if (!List.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& Line : List.readAll().split('\n')) {
        // The loop continues rather than breaking, so lines past the eighth are read and skipped;
        // empty lines, such as the one after the final newline, add nothing.
        if (Line.isEmpty() || RecentOutputs->count() >= kRecentOutputs)
            continue;
        const QString Path = QFile::decodeName(Line);
        const QFileInfo Info(Path);
        // Shown as file name then folder, while the item data keeps the full path used for
        // opening.
        RecentOutputs->addItem(
            QStringLiteral("%1  (%2)")
                .arg(Info.fileName(), QDir::toNativeSeparators(Info.absolutePath())),
            Path);
    }
}

void TfrmMain::RememberOutput(const QString& Name)
{
    // The new name goes first, and Kept already counts it, so at most seven others follow.
    QByteArray Text = QFile::encodeName(Name) + '\n';
    // With eight remembered, A to H, remembering C writes C, A, B, D, E, F, G, H: C's old entry is
    // skipped and the cap of eight holds.
    for (int I = 0, Kept = 1; I < RecentOutputs->count() && Kept < kRecentOutputs; ++I)
        if (const QString Other = RecentOutputs->itemData(I).toString(); Other != Name) {
            Text += QFile::encodeName(Other) + '\n';
            ++Kept;
        }
    // On first use the state folder may not exist yet.
    QDir().mkpath(QFileInfo(RecentOutputsFile()).absolutePath());
    // QSaveFile writes to a temporary file and replaces the list only on commit, so a failed write
    // leaves the old list whole.
    QSaveFile List(RecentOutputsFile());
    if (List.open(QIODevice::WriteOnly)) {
        List.write(Text);
        List.commit(); // a list that cannot be kept is only not remembered
    }
    // Reloading from the file puts the box in the file's order, or shows the old list again when
    // writing failed.
    LoadRecentOutputs();
    UpdateConverter();
}
