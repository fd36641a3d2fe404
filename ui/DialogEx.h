// Open and save dialogs with a help button whose caption can be set and an
// event raised when it is pressed. Executed, they are the desktop's own file
// dialogs where the platform offers them; a dialog that shows the help button
// is Qt's own (non-native) one, the one a button can be added to.
#pragma once

#include <QFileDialog>

#include <functional>

// Options of the dialogs, as a set of flags.
enum TOpenOption : unsigned {
    ofOverwritePrompt = 1u << 0, // save dialog: ask before an existing file is chosen
    ofAllowMultiSelect = 1u << 1, // open dialog: several files may be chosen
    ofShowHelp = 1u << 2,        // show the help button
};

class TOpenDialogEx : public QFileDialog {
    Q_OBJECT
public:
    explicit TOpenDialogEx(QWidget* Owner = nullptr);

    // Caption of the help button, applied each time the dialog is shown.
    QString HelpText;
    // Raised with the dialog when the help button is pressed.
    std::function<void(TOpenDialogEx* Sender)> OnHelp;
    // A combination of TOpenOption flags.
    unsigned Options = 0;
    // Name filters, e.g. "PDF - Portable Document Format (*.pdf)".
    QStringList Filter;
    // Appended to a chosen name that has no extension (without the dot).
    QString DefaultExt;
    // The chosen name (the first one when several were chosen), kept between
    // executions, and all chosen names.
    QString FileName;
    QStringList Files;

    // Shows the dialog modally (through ExecDialog, so tests can answer it).
    // True when the user confirmed; FileName and Files then hold the choice.
    virtual bool Execute();

    // Raises OnHelp when a handler is assigned.
    void DoHelp();

    // The help button of the dialog (nullptr before it was first shown).
    QPushButton* HelpButton() const { return HelpButton_; }

protected:
    // Applies the options to the underlying dialog before it runs.
    virtual void Prepare();
    bool Run();
    // DoShow: puts HelpText on the help button, shown only with ofShowHelp.
    void showEvent(QShowEvent* Event) override;

private:
    QPushButton* HelpButton_ = nullptr;
};

class TSaveDialogEx : public TOpenDialogEx {
    Q_OBJECT
public:
    explicit TSaveDialogEx(QWidget* Owner = nullptr);
    bool Execute() override;

protected:
    void Prepare() override;
};
