// The progress window shown while a conversion runs, with its cancel button.
// The conversion drives it through the TProgressView interface; window
// messages are processed only inside UpdateProgress.
#pragma once

#include "convert/PDF_Unit.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmProg : public QDialog, public TProgressView {
    Q_OBJECT
public:
    // Creates the window hidden; conversions report to it while it lives.
    explicit TfrmProg(QWidget* Parent = nullptr);
    ~TfrmProg() override;

    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    QLabel* Label1;

    // TProgressView
    void ShowProgress() override;
    void HideProgress() override;
    void SetCaption(const std::string& Caption) override;
    void UpdateProgress(int Min, int Max, int Position) override;

    void Button1Click();

protected:
    // The user cannot close the window; the conversion hides it.
    void closeEvent(QCloseEvent* Event) override;
    // Escape would reject the dialog: ignored like the close button.
    void reject() override {}
};

// The one progress window of the process (nullptr when there is none).
extern TfrmProg* frmProg;
