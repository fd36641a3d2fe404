// The settings window's detail page: initial view, window and interface options, document info.
#include "ui/SettingsWindowPrivate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace SettingsWindowShared;

void TfrmMain::CreateDetailPage()
{
    // Radio buttons take their starting check state, while every check box made here starts
    // unchecked.
    const auto Radio = [this](QWidget* Container, const char* Name, const QString& Caption, bool Checked) {
        return WithCaption(Add<QRadioButton>(Container, Name), Caption, Checked);
    };
    const auto CheckBox = [this](QWidget* Container, const char* Name, const QString& Caption) {
        return WithCaption(Add<QCheckBox>(Container, Name), Caption, false);
    };
    // Every document-information field is limited to 250 characters.
    const auto Edit = [this](QWidget* Container, const char* Name) {
        auto* Field = Add<QLineEdit>(Container, Name);
        Field->setMaxLength(250);
        return Field;
    };
    // 詳細: initial view
    GroupBox5 = Add<QGroupBox>(TabSheet2, "GroupBox5");
    GroupBox5->setTitle(tr("初期表示"));
    RadioButton3 = Radio(GroupBox5, "RadioButton3", tr("ページのみ(&P)"), false);
    // Both radio buttons share GroupBox5, so Qt makes them exclusive; bookmarks with pages starts
    // checked.
    RadioButton4 = Radio(GroupBox5, "RadioButton4", tr("しおりとページ(&B)"), true);
    Label6 = Add<QLabel>(GroupBox5, "Label6");
    ComboBox4 = Add<QComboBox>(GroupBox5, "ComboBox4");
    // The list is filled before NewLabel, so that the label's mnemonic has its control to point
    // to.
    FillList(ComboBox4, {tr("デフォルト"), tr("全体表示"), tr("幅に合わせる"), tr("実際の大きさ")}, 3);
    NewLabel(Label6, tr("倍率(&M) :"), ComboBox4);
    Label7 = Add<QLabel>(GroupBox5, "Label7");
    ComboBox5 = Add<QComboBox>(GroupBox5, "ComboBox5");
    FillList(ComboBox5, {tr("デフォルト"), tr("単一ページ"), tr("連続"), tr("見開きページ")}, 4);
    NewLabel(Label7, tr("ページレイアウト(&L) :"), ComboBox5);

    GroupBox6 = Add<QGroupBox>(TabSheet2, "GroupBox6");
    GroupBox6->setTitle(tr("ウインドウオプション"));
    // These check boxes are independent of each other and all start unchecked.
    CheckBox9 = CheckBox(GroupBox6, "CheckBox9", tr("ページにウインドウサイズを合わせる(&R)"));
    CheckBox10 = CheckBox(GroupBox6, "CheckBox10", tr("ウインドウを画面中央に配置(&C)"));
    CheckBox11 = CheckBox(GroupBox6, "CheckBox11", tr("全画面表示で開く(&F)"));

    GroupBox7 = Add<QGroupBox>(TabSheet2, "GroupBox7");
    GroupBox7->setTitle(tr("ユーザーインターフェイスオプション"));
    CheckBox12 = CheckBox(GroupBox7, "CheckBox12", tr("メニューバーを非表示(&U)"));
    CheckBox13 = CheckBox(GroupBox7, "CheckBox13", tr("ツールバーを非表示(&H)"));
    CheckBox14 = CheckBox(GroupBox7, "CheckBox14", tr("ウインドウコントロールを非表示(&W)"));

    // 詳細: document information
    GroupBox8 = Add<QGroupBox>(TabSheet2, "GroupBox8");
    GroupBox8->setTitle(tr("書類の情報"));
    Label10 = Add<QLabel>(GroupBox8, "Label10");
    // Title, subject, author and keywords each get a label and a 250-character field, in that
    // order.
    Edit2 = Edit(GroupBox8, "Edit2");
    Label11 = Add<QLabel>(GroupBox8, "Label11");
    Edit3 = Edit(GroupBox8, "Edit3");
    Label12 = Add<QLabel>(GroupBox8, "Label12");
    Edit4 = Edit(GroupBox8, "Edit4");
    Label13 = Add<QLabel>(GroupBox8, "Label13");
    Edit5 = Edit(GroupBox8, "Edit5");
    Label14 = Add<QLabel>(GroupBox8, "Label14");
    ComboBox6 = Add<QComboBox>(GroupBox8, "ComboBox6");
    // The binding side is chosen from two entries, left and right.
    FillList(ComboBox6, {tr("左"), tr("右")}, 5);
    // Apply keeps Alt+A: the author takes E, the binding I (B is the outline's).
    NewLabel(Label10, tr("タイトル(&T) :"), Edit2);
    NewLabel(Label11, tr("サブジェクト(&S) :"), Edit3);
    NewLabel(Label12, tr("作成者(&E) :"), Edit4);
    NewLabel(Label13, tr("キーワード(&K) :"), Edit5);
    NewLabel(Label14, tr("綴じ方(&I) :"), ComboBox6);
}
