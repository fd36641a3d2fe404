// Message boxes and modal dialogs of the desktop program go through here, so
// that tests can answer them instead of a person.
#pragma once

#include <QMap>
#include <QMessageBox>

#include <functional>

class QDialog;
class QWidget;

// Answers a message box: owner, text, icon and buttons -> the button pressed.
using TMessageBoxResponder = std::function<QMessageBox::StandardButton(
    QWidget* Owner, const QString& Text, QMessageBox::Icon Icon,
    QMessageBox::StandardButtons Buttons)>;
// Runs a modal dialog instead of exec(): returns its result code.
using TDialogResponder = std::function<int(QDialog* Dialog)>;

// Installs a responder; an empty one restores the real boxes and dialogs.
void SetMessageBoxResponder(TMessageBoxResponder Responder);
void SetDialogResponder(TDialogResponder Responder);
// True while a responder answers the dialogs.
bool DialogResponderInstalled();

// Shows a message box with the caption "PDF Vellumark"; Captions give
// buttons texts of their own.
QMessageBox::StandardButton ShowMessageBox(
    QWidget* Owner, const QString& Text, QMessageBox::Icon Icon, QMessageBox::StandardButtons Buttons,
    const QMap<QMessageBox::StandardButton, QString>& Captions = {});
// Shows a dialog modally (QDialog::exec) unless a responder answers it.
int ExecDialog(QDialog* Dialog);
