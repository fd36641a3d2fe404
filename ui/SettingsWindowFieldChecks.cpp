// The settings window's fields checked as they are typed: a custom size,
// margin, column gap or header and footer template that cannot be used is
// marked at its field with the reason, in the interface's language, and
// Apply and OK refuse it.
#include "ui/SettingsWindowPrivate.h"

#include "ui/MessageBoxes.h"
#include "ui/SettingsWindowControls.h"
#include "convert/ConvertSettings.h"
#include "convert/PageSetup.h"
#include "convert/PageTemplate.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

QString TfrmMain::FieldProblem(const QLineEdit* Field) const
{
    const std::string Key = Field->objectName().toStdString();
    const std::string Text = AnsiFromNative(Field->text().toStdString());
    if (Field == FntSizeConbo->lineEdit()) {
        double Points = 0;
        if (ParseFontSize(Field->text().toStdString(), Points))
            return QString();
        return tr("フォントのサイズは 3 から 144 ポイントまで、0.5 ポイント刻みです (10、10.5 など)。");
    }
    if (Field == CustomPaper) {
        // Only the custom paper needs a size; for the others it waits unused.
        if (ComboBox1->currentIndex() != kPaperCustom)
            return QString();
        return QString::fromStdString(PageSetupValueProblem(Key, Text));
    }
    if (Field == MarginTop || Field == MarginBottom || Field == MarginInside ||
        Field == MarginOutside || Field == ColumnGap)
        return QString::fromStdString(PageSetupValueProblem(Key, Text));
    if (Field == HeaderLeft || Field == HeaderCenter || Field == HeaderRight ||
        Field == FooterLeft || Field == FooterCenter || Field == FooterRight) {
        // The header's fields are not used while the header is off.
        if (!CheckBox3->isChecked() && !Field->objectName().startsWith(QStringLiteral("Footer")))
            return QString();
        const std::string Unknown = UnknownTemplateVariable(Text);
        if (!Unknown.empty())
            return tr("%1: %2 は変数ではありません。使える変数: {file} {path} {relpath} {folder} "
                      "{page} "
                      "{pages} {docpage} {docpages} {header} {title} {date} {date:書式}。"
                      "波かっこそのものは {{ と }} です。")
                .arg(Field->accessibleName(), QString::fromStdString(NativeFromAnsi(Unknown)));
    }
    return QString();
}

std::vector<QLineEdit*> TfrmMain::CheckedFields() const
{
    return {CustomPaper, MarginTop,    MarginBottom, MarginInside, MarginOutside, ColumnGap,
            HeaderLeft,  HeaderCenter, HeaderRight,  FooterLeft,   FooterCenter,  FooterRight,
            FntSizeConbo->lineEdit()};
}

QLineEdit* TfrmMain::CheckFields()
{
    QLineEdit* First = nullptr;
    QString FirstProblem;
    for (QLineEdit* Field : CheckedFields()) {
        const QString Problem = FieldProblem(Field);
        const bool Marked = Field->property("Problem").toString() != Problem;
        if (Marked) {
            Field->setProperty("Problem", Problem);
            // A red frame and the reason where the pointer and a screen
            // reader look; the field's own hint comes back once it is right.
            Field->setStyleSheet(Problem.isEmpty()
                                     ? QString()
                                     : QStringLiteral("QLineEdit { border: 2px solid #d0312d; }"));
            // The style sheet gone leaves the field in the application's
            // font, not the window's (another size, and a scroll bar):
            // it inherits the window's again.
            if (Problem.isEmpty())
                Field->setFont(QFont());
            if (!Field->property("Hint").isValid()) {
                Field->setProperty("Hint", Field->toolTip());
                Field->setProperty("Description", Field->accessibleDescription());
            }
            Field->setToolTip(Problem.isEmpty() ? Field->property("Hint").toString() : Problem);
            Field->setAccessibleDescription(
                Problem.isEmpty() ? Field->property("Description").toString() : Problem);
        }
        if (!Problem.isEmpty() && !First) {
            First = Field;
            FirstProblem = Problem;
        }
    }
    FieldProblemLabel->setText(FirstProblem);
    FieldProblemLabel->setVisible(First != nullptr);
    return First;
}

bool TfrmMain::RefuseFieldProblems()
{
    QLineEdit* Wrong = CheckFields();
    if (!Wrong)
        return false;
    for (int Page = 0; Page < PageControl1->count(); ++Page)
        if (PageControl1->widget(Page)->isAncestorOf(Wrong))
            PageControl1->setCurrentIndex(Page);
    Wrong->setFocus();
    Wrong->selectAll();
    ShowMessageBox(this,
                   tr("この値は使えません。直すまで設定は保存されません。\n\n%1")
                       .arg(Wrong->property("Problem").toString()),
                   QMessageBox::Warning, QMessageBox::Ok);
    return true;
}
