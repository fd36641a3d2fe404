#include "ui/MessageBoxes.h"

#include <QDialog>

namespace {
TMessageBoxResponder& MessageBoxResponder()
{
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
                                           QMessageBox::StandardButtons Buttons)
{
    if (MessageBoxResponder())
        return MessageBoxResponder()(Owner, Text, Icon, Buttons);
    QMessageBox box(Icon, QStringLiteral("PDF Vellumark"), Text, Buttons, Owner);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int ExecDialog(QDialog* Dialog)
{
    if (DialogResponder())
        return DialogResponder()(Dialog);
    return Dialog->exec();
}
