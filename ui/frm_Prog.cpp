/*
 * Builds and drives the fixed-size progress dialog that a conversion reports to through
 * TProgressView. The constructor lays out the bar, the cancel button and a count label, then
 * registers the instance in the global frmProg, which the destructor clears only if it still
 * points here. UpdateProgress pumps pending events before redrawing, so a cancel click is handled
 * only there, where it sets CancelRequested.
 */
#include "ui/frm_Prog.h"

#include "ui/FormFont.h"
#include "ui/FormLayout.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Each constructor overwrites this, so the most recently created dialog wins.
TfrmProg* frmProg = nullptr;

TfrmProg::TfrmProg(QWidget* Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmProg"));
    // A title bar without the close button (nor minimise/maximise).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("PDF オブジェクトを作成中・・・"));
    setFont(FormFont());
    setFixedSize(328, 76);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 12, 297, 25);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Button1 = new QPushButton(QStringLiteral("中止(&N)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(126, 46, 75, 23);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(267, 56);
    Label1->adjustSize();

    FitControlsToFont(this);
    frmProg = this;
}

TfrmProg::~TfrmProg()
{
    // Leave the pointer alone if a later dialog has already replaced this one.
    if (frmProg == this)
        frmProg = nullptr;
}

void TfrmProg::ShowProgress()
{
    CentreOnScreen(this, nullptr);
    show();
    raise();
}

void TfrmProg::HideProgress()
{
    hide();
}

void TfrmProg::SetCaption(const std::string& Caption)
{
    setWindowTitle(QString::fromStdString(Caption));
}

void TfrmProg::UpdateProgress(int Min, int Max, int Position)
{
    // The only place where messages are processed during a conversion: a
    // click on Button1 is handled here and sets CancelRequested.
    QCoreApplication::processEvents();
    ProgressBar1->setRange(Min, Max);
    ProgressBar1->setValue(Position);
    // Shows position over maximum; for example, Position 40 with Max 120 reads "40/120".
    Label1->setText(QString::asprintf("%d/%d", Position, Max));
    Label1->adjustSize();
}

void TfrmProg::Button1Click()
{
    CancelRequested = true;
}

void TfrmProg::closeEvent(QCloseEvent* Event)
{
    // Ignoring the event keeps the window open, so only HideProgress hides it.
    Event->ignore();
}
