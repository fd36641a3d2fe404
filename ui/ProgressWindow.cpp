/*
 * Builds the progress dialog (file name, bar, cancel button, count) and makes it the process's
 * `frmProg`. Each `TProgressView` method called off the window thread re-posts itself to the
 * window thread through a `QPointer`, so a window deleted before the posted call runs is skipped.
 * `UpdateProgress` instead stores the numbers in atomics and queues at most one repaint, which
 * reads the latest values. Cancelling sets `CancelRequested` and greys the button; Escape and the
 * close button reach the same handler only while the window is visible.
 */
#include "ui/ProgressWindow.h"

#include "ui/FormFont.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowThread.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

// Set by the constructor and cleared only by the window it points to.
TfrmProg* frmProg = nullptr;

TfrmProg::TfrmProg(QWidget* Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmProg"));
    // A title bar with the close button only: closing cancels.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(tr("PDF オブジェクトを作成中・・・"));
    setFont(FormFont());

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMinimumSize(297, 25);
    ProgressBar1->setAccessibleName(tr("進行状況"));
    ProgressBar1->setAccessibleDescription(tr("PDF の作成がどこまで進んだか"));

    Button1 = new QPushButton(tr("中止(&N)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumSize(75, 23);
    Button1->setAutoDefault(false);
    Button1->setAccessibleDescription(tr("変換を中止します。何も書き込まれず、既存のファイルはそのまま残ります"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setAccessibleName(tr("進行状況 (数値)"));
    // Room for "100/100": the label never changes the layout while it counts.
    Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QStringLiteral("100/100")));

    // The file's name above the bar, shortened in its middle to the bar's
    // width: a long name never widens the window.
    FileLabel = new QLabel(this);
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    FileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FileLabel->setTextFormat(Qt::PlainText);
    FileLabel->setAccessibleName(tr("変換中のファイル"));
    FileLabel->setMinimumHeight(FileLabel->fontMetrics().height()); // the same height empty

    // The file above; the bar across the window; below it the button in the middle and the
    // numbers at the right edge, as the window has always shown them.
    auto* Grid = new QGridLayout(this);
    Grid->setContentsMargins(16, 12, 15, 7);
    Grid->setVerticalSpacing(9);
    Grid->addWidget(FileLabel, 0, 0, 1, 3);
    Grid->addWidget(ProgressBar1, 1, 0, 1, 3);
    Grid->addWidget(Button1, 2, 1, Qt::AlignHCenter);
    Grid->addWidget(Label1, 2, 2, Qt::AlignRight | Qt::AlignBottom);
    Grid->setColumnStretch(0, 1);
    Grid->setColumnStretch(2, 1);
    Grid->setColumnMinimumWidth(0, Label1->minimumWidth());
    // The window's size follows its layout, so the user cannot resize it.
    Grid->setSizeConstraint(QLayout::SetFixedSize);

    // The most recently constructed window replaces any earlier one here.
    frmProg = this;
}

TfrmProg::~TfrmProg()
{
    // A later window may have taken `frmProg` over; its pointer is left in place.
    if (frmProg == this)
        frmProg = nullptr;
}

void TfrmProg::ShowProgress()
{
    if (!OnWindowThreadNow()) {
        // The `QPointer` becomes null if the window is destroyed before the posted call runs, and
        // the call is then dropped.
        PostToWindowThread([Window = QPointer<TfrmProg>(this)] {
            if (Window)
                Window->ShowProgress();
        });
        return;
    }
    // Enabled again because a cancel in an earlier conversion left it disabled.
    Button1->setEnabled(true);
    FileLabel->clear(); // until the conversion names its first file
    ShowPosition();
    CentreOnScreen(this, nullptr);
    show();
    raise();
}

void TfrmProg::HideProgress()
{
    if (!OnWindowThreadNow()) {
        PostToWindowThread([Window = QPointer<TfrmProg>(this)] {
            if (Window)
                Window->HideProgress();
        });
        return;
    }
    hide();
}

void TfrmProg::SetCaption(const std::string& Caption)
{
    if (!OnWindowThreadNow()) {
        PostToWindowThread([Window = QPointer<TfrmProg>(this), Caption] {
            if (Window)
                Window->SetCaption(Caption);
        });
        return;
    }
    setWindowTitle(QString::fromStdString(Caption));
}

void TfrmProg::UpdateProgress(int Min, int Max, int Position)
{
    // Stored before the thread check, so whichever thread reports last sets the numbers that
    // `ShowPosition` reads.
    Min_ = Min;
    Max_ = Max;
    Position_ = Position;
    if (OnWindowThreadNow()) {
        ShowPosition();
        return;
    }
    // `exchange` returns the old flag; true means a post is already queued and will show these
    // numbers. Three quick reports: the first posts, the next two only store, and the one post
    // shows the third.
    if (PositionPending_.exchange(true))
        return;
    PostToWindowThread([Window = QPointer<TfrmProg>(this)] {
        if (!Window)
            return;
        // Cleared before reading, so a report arriving from here on posts again instead of being
        // lost.
        Window->PositionPending_ = false;
        Window->ShowPosition();
    });
}

void TfrmProg::SetFile(const std::string& Path, size_t Number, size_t Count)
{
    if (!OnWindowThreadNow()) {
        PostToWindowThread([Window = QPointer<TfrmProg>(this), Path, Number, Count] {
            if (Window)
                Window->SetFile(Path, Number, Count);
        });
        return;
    }
    const QFileInfo File(QFile::decodeName(QByteArray::fromStdString(Path)));
    // A path ending in a separator has an empty file name; the whole path is shown then.
    const QString Name = File.fileName().isEmpty() ? File.filePath() : File.fileName();
    // With `Number` 2 and `Count` 5 this gives "name (2/5 個目)"; a `Count` of 0 or 1 shows the name
    // alone.
    const QString Text = Count > 1 ? tr("%1 (%2/%3 個目)").arg(Name).arg(Number).arg(Count) : Name;
    // Before the first layout the bar can be narrower than its minimum, so the minimum (297) is
    // used then.
    const int Width = std::max(ProgressBar1->width(), ProgressBar1->minimumWidth());
    FileLabel->setText(FileLabel->fontMetrics().elidedText(Text, Qt::ElideMiddle, Width));
    // The whole path for the pointer and a screen reader.
    FileLabel->setToolTip(File.filePath());
    FileLabel->setAccessibleDescription(File.filePath());
}

void TfrmProg::ShowPosition()
{
    // Each atomic is read once, so the bar and the label show the same values even while the
    // worker writes.
    const int Position = Position_, Max = Max_;
    ProgressBar1->setRange(Min_, Max);
    ProgressBar1->setValue(Position);
    Label1->setText(QStringLiteral("%1/%2").arg(Position).arg(Max));
}

void TfrmProg::Button1Click()
{
    CancelRequested = true;
    Button1->setEnabled(false); // pressed once is enough
}

void TfrmProg::closeEvent(QCloseEvent* Event)
{
    // Always ignored: only `HideProgress` hides the window, never the user.
    Event->ignore();
    // While hidden, a close does not request a cancel.
    if (isVisible())
        Button1Click();
}

void TfrmProg::reject()
{
    // `QDialog::reject` is not called, so Escape leaves the dialog shown.
    if (isVisible())
        Button1Click();
}
