// The progress window shown while a conversion runs, with its cancel button.
// The conversion works on a worker thread and reports through the
// TProgressView interface from there; the window takes the reports on the
// window thread, so it paints at once and stays painted. The cancel button,
// Escape and the window manager's close button all cancel.
#pragma once

#include "convert/Progress.h"
#include "platform/Cancel.h"

#include <QDialog>

#include <atomic>
#include <string>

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
    QLabel* FileLabel; // the file being converted

    // TProgressView: callable from any thread.
    void ShowProgress() override;
    void HideProgress() override;
    void SetCaption(const std::string& Caption) override;
    void UpdateProgress(int Min, int Max, int Position) override;
    void SetFile(const std::string& Path, size_t Number, size_t Count) override;

    // Requests the cancel; the conversion stops at its next check point.
    void Button1Click();

protected:
    // Closing the window cancels the conversion; the conversion hides it.
    void closeEvent(QCloseEvent* Event) override;
    // Escape: the same.
    void reject() override;

private:
    // Shows the latest reported position: bar and label together.
    void ShowPosition();

    std::atomic<int> Min_{0}, Max_{100}, Position_{0};
    // A report is on its way to the window thread; later ones only update
    // the numbers, so a fast conversion never floods the event queue.
    std::atomic<bool> PositionPending_{false};
};

// The one progress window of the process (nullptr when there is none).
extern TfrmProg* frmProg;
