// The settings window's environment page: what happens around a conversion; about the program.
#include "ui/SettingsWindowPrivate.h"

#include "ui/MessageBoxes.h"

#include "ui/SettingsWindowControls.h"
#include "ui/SettingsWindowPictures.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// The installed documentation, relative to the program's folder.
const char* const InstalledDocFolder = "../share/doc/qorva";

} // namespace

QString SettingsWindowShared::ProgramDocument(const QString& Name)
{
    const QDir Bin(QCoreApplication::applicationDirPath());
    const QString Beside = Bin.filePath(Name);
    if (QFileInfo::exists(Beside))
        return Beside;
    return QFileInfo(Bin.filePath(QString::fromLatin1(InstalledDocFolder) + '/' + Name)).absoluteFilePath();
}

using namespace SettingsWindowShared;

void TfrmMain::CreateEnvironmentPage()
{
    const auto CheckBox = [this](const char* Name, const QString& Caption, bool Checked) {
        return WithCaption(Add<QCheckBox>(TabSheet4, Name), Caption, Checked);
    };
    CheckBox20 = CheckBox("CheckBox20", tr("作成した PDF を表示する(&S)"), true);
    CheckBox15 = CheckBox("CheckBox15", tr("PDFファイルの保存先を確認する(&P)"), false);
    CheckBox16 = CheckBox("CheckBox16", tr("既存のPDFファイルの上書きを確認する(&R)"), true);
    CheckBox17 = CheckBox("CheckBox17", tr("ファイルの順番を選択する(&C)"), true);
    CheckBox21 = CheckBox("CheckBox21", tr("ドロップしたフォルダーはサブフォルダーも変換する(&F)"), false);
    Bevel2 = Add<TBevel>(TabSheet4, "Bevel2");
    Bevel2->setFixedHeight(2);
    SpeedButton3 = Add<TSpeedButton>(TabSheet4, "SpeedButton3");
    SpeedButton3->setAutoRaise(true);
    SpeedButton3->setFocusPolicy(Qt::StrongFocus);
    SpeedButton3->setCursor(Qt::PointingHandCursor);
    SpeedButton3->setIcon(QIcon(WebPageGlyph()));
    SpeedButton3->setIconSize(QSize(24, 24));
    SpeedButton3->setToolTip(tr("作者のホームページへ"));
    Label15 = NewLabel(Add<QLabel>(TabSheet4, "Label15"),
                       QStringLiteral("PDF Vellumark - Text Edition " QORVA_VERSION), nullptr);
    Label8 = NewLabel(Add<QLabel>(TabSheet4, "Label8"),
                      tr("テキストファイルをPDF文書に変換するフリーソフトウェアです。"), nullptr);
    Label8->setWordWrap(true);
    // Not a setting: not registered for the settings walk.
    AboutButton = new QPushButton(tr("このプログラムについて(&B)..."), TabSheet4);
    AboutButton->setObjectName(QStringLiteral("AboutButton"));
    AboutButton->setAutoDefault(false);
    connect(AboutButton, &QPushButton::clicked, this, [this] { ShowAbout(); });
}

QString TfrmMain::AboutText()
{
    // The version is the build's, from the one place CMake keeps it.
    return tr("PDF Vellumark - Text Edition %1\n\n"
              "テキストファイルを PDF 文書に変換するフリーソフトウェアです。\n"
              "MIT ライセンス (Expat)。派生フォントは IPA フォントライセンスです。\n\n"
              "設定ファイル: %2")
        .arg(QStringLiteral(QORVA_VERSION), QString::fromStdString(SettingsFile_));
}

void TfrmMain::ShowAbout()
{
    ShowMessageBox(this, AboutText(), QMessageBox::Information, QMessageBox::Ok);
}

void TfrmMain::SpeedButton3Click()
{
    QDesktopServices::openUrl(WebPageUrl());
}

QUrl TfrmMain::WebPageUrl()
{
    // The project has no web page of its own yet: its README stands in, and
    // the installed documentation folder where the README is not found.
    const QString Readme = ProgramDocument(QStringLiteral("README.md"));
    if (QFileInfo::exists(Readme))
        return QUrl::fromLocalFile(Readme);
    return QUrl::fromLocalFile(QFileInfo(Readme).absolutePath() + '/');
}
