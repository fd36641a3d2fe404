/*
 * Lets a test hook answer message boxes and modal dialogs in place of the user. ShowMessageBox and
 * ExecDialog call the installed hook when one is set and otherwise show the real window. Setting
 * an empty function brings the real windows back.
 */
#include "ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QDialog>
#include <QIcon>

namespace {
TMessageBoxResponder& MessageBoxResponder()
{
    // Created on first use, so a hook can be set before any window exists.
    static TMessageBoxResponder responder;
    return responder;
}
TDialogResponder& DialogResponder()
{
    static TDialogResponder responder;
    return responder;
}
} // namespace

void SetMessageBoxResponder(TMessageBoxResponder Responder)
{
    MessageBoxResponder() = std::move(Responder);
}

void SetDialogResponder(TDialogResponder Responder)
{
    DialogResponder() = std::move(Responder);
}

bool DialogResponderInstalled()
{
    return static_cast<bool>(DialogResponder());
}

QMessageBox::StandardButton ShowMessageBox(QWidget* Owner, const QString& Text,
                                           QMessageBox::Icon Icon,
                                           QMessageBox::StandardButtons Buttons,
                                           const QMap<QMessageBox::StandardButton, QString>& Captions)
{
    // The hook gets no Captions and answers with the button it picks.
    if (MessageBoxResponder())
        return MessageBoxResponder()(Owner, Text, Icon, Buttons);
    QMessageBox box(Icon, QStringLiteral("PDF Vellumark"), Text, Buttons, Owner);
    // A caption for a button not in Buttons is skipped, because button() returns null for it.
    for (auto It = Captions.begin(); It != Captions.end(); ++It)
        if (QAbstractButton* Button = box.button(It.key())) {
            Button->setText(It.value());
            // The style's icon of "Open" is a folder: wrong for opening a PDF.
            if (It.key() == QMessageBox::Open)
                Button->setIcon(QIcon::fromTheme(QStringLiteral("application-pdf")));
        }
    // exec() returns the standard button that was pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int ExecDialog(QDialog* Dialog)
{
    // The hook decides the result and must close the dialog itself.
    if (DialogResponder())
        return DialogResponder()(Dialog);
    return Dialog->exec();
}
