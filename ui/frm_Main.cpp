#include "frm_Main.h"

TfrmMain::TfrmMain(const std::string& SettingsFile, QWidget* Parent)
    : QWidget(Parent), SettingsFile_(SettingsFile)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("PDF Vellumark"));
    setAttribute(Qt::WA_DeleteOnClose, false);
}
