// The settings window's layout, keyboard order and keys, and its names for screen readers.
#include "ui/SettingsWindowPrivate.h"

#include "ui/SettingsWindowControls.h"
#include "convert/SettingsTable.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QGridLayout* GridOf(QWidget* Container)
{
    auto* Grid = new QGridLayout(Container);
    return Grid;
}

// The pages' scroll area asks for the room the pages need (Qt's own asks
// for at most 36 x 24 lines, which cut the pages of a window opened at its
// size hint); on a smaller screen the window is made smaller and the pages
// scroll.
class TPageScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int Frame = 2 * frameWidth();
        return widget()->sizeHint() + QSize(Frame, Frame);
    }
};

// The stored setting a control holds (section: its container's name, key:
// its own), or nullptr; a radio button of a set stored under its sibling's
// key holds that setting too.
const TSettingRow* SettingOf(const QWidget* Control)
{
    const QWidget* Parent = Control->parentWidget();
    if (!Parent)
        return nullptr;
    const std::string Section = Parent->objectName().toStdString();
    if (const TSettingRow* Row = FindStoredSetting(Section, Control->objectName().toStdString()))
        return Row;
    if (qobject_cast<const QRadioButton*>(Control))
        for (const QRadioButton* Sibling : Parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (const TSettingRow* Row = FindStoredSetting(Section, Sibling->objectName().toStdString()))
                return Row;
    return nullptr;
}

} // namespace

void TfrmMain::LayOut()
{
    // 全般: paper and font side by side, the decorations below them.
    auto* PaperGrid = GridOf(GroupBox1);
    PaperGrid->addWidget(Label1, 0, 0);
    PaperGrid->addWidget(ComboBox1, 0, 1, 1, 3);
    PaperGrid->addWidget(RadioButton1, 1, 0);
    PaperGrid->addWidget(RadioButton2, 1, 1);
    PaperGrid->addWidget(Image1, 1, 3, Qt::AlignRight);
    PaperGrid->addWidget(Image2, 1, 3, Qt::AlignRight);
    PaperGrid->setColumnStretch(2, 1);
    PaperGrid->setRowStretch(2, 1);

    auto* FontGrid = GridOf(GroupBox2);
    FontGrid->addWidget(Label2, 0, 0, Qt::AlignRight);
    FontGrid->addWidget(FntNameConbo, 0, 1, 1, 3);
    FontGrid->addWidget(Label3, 1, 0, Qt::AlignRight);
    auto* Decoration = new QHBoxLayout;
    Decoration->addWidget(FntBold);
    Decoration->addWidget(FntItalic);
    Decoration->addStretch(1);
    FontGrid->addLayout(Decoration, 1, 1, 1, 3);
    FontGrid->addWidget(Label4, 2, 0, Qt::AlignRight);
    FontGrid->addWidget(FntSizeConbo, 2, 1);
    FontGrid->addWidget(EmbedFonts, 3, 0, 1, 4);
    FontGrid->setColumnStretch(2, 1);
    FontGrid->setRowStretch(4, 1);

    auto* Tabs = new QHBoxLayout(GroupBox4);
    for (QRadioButton* Radio : {TabRadio1, TabRadio2, TabRadio3})
        Tabs->addWidget(Radio);
    Tabs->addStretch(1);

    auto* Choices = new QGridLayout;
    Choices->addWidget(CheckBox2, 0, 0);
    Choices->addWidget(CheckBox22, 0, 1);
    Choices->addWidget(CheckBox1, 1, 0, 1, 2);
    Choices->addWidget(Bevel1, 2, 0, 1, 2);
    Choices->addWidget(CheckBox6, 3, 0);
    Choices->addWidget(CheckBox7, 3, 1);
    Choices->addWidget(CheckBox5, 4, 0);
    Choices->addWidget(CheckBox4, 4, 1);
    Choices->addWidget(CheckBox8, 5, 0, Qt::AlignTop);
    Choices->addWidget(GroupBox4, 5, 1);
    Choices->addWidget(CheckBox3, 6, 0, 1, 2);
    auto* HeaderText = new QHBoxLayout;
    // Under the header switch, indented as the switch's own text is.
    HeaderText->addSpacing(CheckBox3->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                           CheckBox3->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));
    HeaderText->addWidget(LabelHeaderText);
    HeaderText->addWidget(Edit1, 1);
    Choices->addLayout(HeaderText, 7, 0, 1, 2);
    Choices->setRowStretch(8, 1);
    Choices->addWidget(SpeedButton5, 9, 1, Qt::AlignRight);
    auto* PanelColumn = new QVBoxLayout(Panel1);
    PanelColumn->setContentsMargins(4, 4, 4, 4);
    PanelColumn->addWidget(Image3);
    auto* PreviewColumn = new QVBoxLayout;
    auto* GeneralCaption = new QHBoxLayout;
    GeneralCaption->addWidget(Label5, 1);
    GeneralCaption->addWidget(GeneralZoomButton);
    PreviewColumn->addLayout(GeneralCaption);
    PreviewColumn->addWidget(Panel1, 1);
    auto* Decorations = new QHBoxLayout(GroupBox3);
    // A wider window widens the preview as much as the choices.
    Decorations->addLayout(Choices, 1);
    Decorations->addLayout(PreviewColumn, 1);

    auto* General = GridOf(TabSheet1);
    General->addWidget(GroupBox1, 0, 0);
    General->addWidget(GroupBox2, 0, 1);
    General->addWidget(GroupBox3, 1, 0, 1, 2);
    General->setColumnStretch(0, 1);
    General->setColumnStretch(1, 1);
    General->setRowStretch(1, 1);

    // ページ設定: the settings on the left, the preview and printing on the right.
    auto* PaperSetupGrid = GridOf(PaperSetup);
    PaperSetupGrid->addWidget(LabelCustomPaper, 0, 0);
    PaperSetupGrid->addWidget(CustomPaper, 0, 1);
    auto* Margins = GridOf(MarginSetup);
    Margins->addWidget(LabelMarginTop, 0, 0);
    Margins->addWidget(MarginTop, 0, 1);
    Margins->addWidget(LabelMarginBottom, 0, 2);
    Margins->addWidget(MarginBottom, 0, 3);
    Margins->addWidget(LabelMarginInside, 1, 0);
    Margins->addWidget(MarginInside, 1, 1);
    Margins->addWidget(LabelMarginOutside, 1, 2);
    Margins->addWidget(MarginOutside, 1, 3);
    auto* ColumnGrid = GridOf(ColumnSetup);
    ColumnGrid->addWidget(LabelColumns, 0, 0);
    ColumnGrid->addWidget(Columns, 0, 1);
    ColumnGrid->addWidget(LabelColumnGap, 0, 2);
    ColumnGrid->addWidget(ColumnGap, 0, 3);
    auto* WrapGrid = GridOf(WrapSetup);
    WrapGrid->addWidget(LabelWrap, 0, 0);
    WrapGrid->addWidget(Wrap, 0, 1);
    WrapGrid->addWidget(WrapMark, 0, 2);
    WrapGrid->setColumnStretch(3, 1);
    auto* Fields = GridOf(FieldSetup);
    Fields->addWidget(new QLabel(tr("左"), FieldSetup), 0, 1, Qt::AlignHCenter);
    Fields->addWidget(new QLabel(tr("中央"), FieldSetup), 0, 2, Qt::AlignHCenter);
    Fields->addWidget(new QLabel(tr("右"), FieldSetup), 0, 3, Qt::AlignHCenter);
    auto* HeaderLabel = LabelHeaderFields;
    auto* FooterLabel = new QLabel(tr("フッター(&F) :"), FieldSetup);
    FooterLabel->setBuddy(FooterLeft);
    Fields->addWidget(HeaderLabel, 1, 0);
    Fields->addWidget(HeaderLeft, 1, 1);
    Fields->addWidget(HeaderCenter, 1, 2);
    Fields->addWidget(HeaderRight, 1, 3);
    Fields->addWidget(FooterLabel, 2, 0);
    Fields->addWidget(FooterLeft, 2, 1);
    Fields->addWidget(FooterCenter, 2, 2);
    Fields->addWidget(FooterRight, 2, 3);
    Fields->addWidget(LabelFields, 3, 0, 1, 4);
    // Printing: below the preview, one choice a line (the watermark's field
    // under its label, for the width of the column).
    auto* PrintGrid = GridOf(PrintSetup);
    const std::pair<QLabel*, QWidget*> PrintRows[] = {
        {LabelNUp, NUp},   {LabelNUpOrder, NUpOrder}, {nullptr, NUpBorder}, {nullptr, Booklet},
        {LabelWatermark, nullptr}, {nullptr, Watermark}, {LabelDuplex, Duplex}, {LabelCopies, Copies}};
    int PrintRow = 0;
    for (const auto& [Label, Control] : PrintRows) {
        if (Label)
            PrintGrid->addWidget(Label, PrintRow, 0, 1, Control ? 1 : 2);
        if (Control)
            PrintGrid->addWidget(Control, PrintRow, Label ? 1 : 0, 1, Label ? 1 : 2);
        ++PrintRow;
    }
    PrintGrid->setColumnStretch(1, 1);
    auto* HighlightGrid = GridOf(HighlightSetup);
    HighlightGrid->addWidget(LabelLanguage, 0, 0);
    HighlightGrid->addWidget(Language, 0, 1);
    HighlightGrid->addWidget(LabelStyle, 0, 2);
    HighlightGrid->addWidget(Style, 0, 3);
    HighlightGrid->setColumnStretch(4, 1);
    auto* SetupColumn = new QVBoxLayout;
    for (QGroupBox* Box : {PaperSetup, MarginSetup, ColumnSetup, WrapSetup, FieldSetup, HighlightSetup})
        SetupColumn->addWidget(Box);
    SetupColumn->addStretch(1);
    auto* SetupPreview = new QVBoxLayout;
    auto* SetupCaption = new QHBoxLayout;
    SetupCaption->addWidget(Label16, 1);
    SetupCaption->addWidget(ZoomButton);
    SetupPreview->addLayout(SetupCaption);
    // The zoom button makes the caption's line taller: the picture's least
    // height gives that back, so that the page asks for no more room.
    Image5->setMinimumHeight(Image5->minimumHeight() -
                             std::max(0, ZoomButton->sizeHint().height() - Label16->sizeHint().height()));
    SetupPreview->addWidget(Image5, 1);
    SetupPreview->addWidget(PrintSetup);
    auto* PageSetupRow = new QHBoxLayout(TabSheet5);
    PageSetupRow->addLayout(SetupColumn, 1);
    PageSetupRow->addLayout(SetupPreview, 1);

    // 詳細
    auto* View = GridOf(GroupBox5);
    View->addWidget(RadioButton3, 0, 0);
    View->addWidget(RadioButton4, 1, 0);
    View->addWidget(Label6, 0, 1, Qt::AlignRight);
    View->addWidget(ComboBox4, 0, 2);
    View->addWidget(Label7, 1, 1, Qt::AlignRight);
    View->addWidget(ComboBox5, 1, 2);
    View->setColumnStretch(0, 1);
    for (QGroupBox* Box : {GroupBox6, GroupBox7}) {
        auto* List = new QVBoxLayout(Box);
        for (QWidget* Control : Controls(Box))
            List->addWidget(Control);
        List->addStretch(1);
    }
    auto* Info = GridOf(GroupBox8);
    const std::pair<QLabel*, QWidget*> Rows[] = {
        {Label10, Edit2}, {Label11, Edit3}, {Label12, Edit4}, {Label13, Edit5}, {Label14, ComboBox6}};
    int Row = 0;
    for (const auto& [Label, Field] : Rows) {
        Info->addWidget(Label, Row, 0, Qt::AlignRight);
        Info->addWidget(Field, Row++, 1, 1, Field == ComboBox6 ? 1 : 2);
    }
    Info->setColumnStretch(2, 1);
    auto* Detail = GridOf(TabSheet2);
    Detail->addWidget(GroupBox5, 0, 0, 1, 2);
    Detail->addWidget(GroupBox6, 1, 0);
    Detail->addWidget(GroupBox7, 1, 1);
    Detail->addWidget(GroupBox8, 2, 0, 1, 2);
    Detail->setRowStretch(3, 1);

    // 環境
    auto* Environment = new QVBoxLayout(TabSheet4);
    for (QCheckBox* Box : {CheckBox20, CheckBox15, CheckBox16, CheckBox17, CheckBox21})
        Environment->addWidget(Box);
    Environment->addStretch(1);
    Environment->addWidget(Bevel2);
    auto* About = new QGridLayout;
    About->addWidget(SpeedButton3, 0, 0, 2, 1, Qt::AlignTop);
    About->addWidget(Label15, 0, 1);
    About->addWidget(Label8, 1, 1);
    About->addWidget(AboutButton, 0, 2, 2, 1, Qt::AlignTop);
    About->setColumnStretch(1, 1);
    Environment->addLayout(About);

    // The window: the tabs (scrolled on a screen too small for them), the
    // buttons at the bottom right.
    Scroll_ = new TPageScroll(this);
    Scroll_->setFrameShape(QFrame::NoFrame);
    Scroll_->setWidgetResizable(true);
    Scroll_->setFocusPolicy(Qt::NoFocus); // the pages' controls take the focus
    Scroll_->setWidget(PageControl1);
    auto* Buttons = new QHBoxLayout;
    // Why a field cannot be used, seen from every page: OK and Apply refuse.
    Buttons->addWidget(FieldProblemLabel, 1);
    Buttons->addStretch(0); // the buttons at the right also without it
    for (QPushButton* Button : {Button1, Button2, Button3})
        Buttons->addWidget(Button);
    auto* WindowColumn = new QVBoxLayout(this);
    WindowColumn->addWidget(ConvertBox);
    WindowColumn->addWidget(Scroll_, 1);
    WindowColumn->addLayout(Buttons);
}

void TfrmMain::SetKeyboardOrder()
{
    // Reading order on each page, then the buttons.
    const std::vector<QWidget*> Order = {
        FileList, AddFilesButton, AddFolderButton, RemoveButton, ConvertButton, RecentOutputs,
        OpenRecentButton, PageControl1,
        ComboBox1, RadioButton1, RadioButton2, FntNameConbo, FntBold, FntItalic, FntSizeConbo,
        EmbedFonts,
        CheckBox2, CheckBox22, CheckBox1, CheckBox6, CheckBox7, CheckBox5, CheckBox4, CheckBox8, TabRadio1,
        TabRadio2, TabRadio3, CheckBox3, Edit1, GeneralZoomButton, SpeedButton5,
        CustomPaper, MarginTop, MarginBottom, MarginInside, MarginOutside, Columns, ColumnGap,
        Wrap, WrapMark, HeaderLeft, HeaderCenter, HeaderRight, FooterLeft, FooterCenter,
        FooterRight, Language, Style, ZoomButton, NUp, NUpOrder, NUpBorder, Booklet, Watermark, Duplex, Copies,
        RadioButton3, RadioButton4, ComboBox4, ComboBox5, CheckBox9, CheckBox10, CheckBox11,
        CheckBox12, CheckBox13, CheckBox14, Edit2, Edit3, Edit4, Edit5, ComboBox6,
        CheckBox20, CheckBox15, CheckBox16, CheckBox17, CheckBox21, SpeedButton3, AboutButton,
        Button1, Button2, Button3};
    for (size_t I = 1; I < Order.size(); ++I)
        setTabOrder(Order[I - 1], Order[I]);
}

void TfrmMain::NameForScreenReaders()
{
    // A control is named by its caption or its label; the ones with neither
    // get a name of their own, and the lists are never named by their value.
    const std::pair<QWidget*, QString> Names[] = {
        {ComboBox1, tr("用紙のサイズ")},
        {FntNameConbo, tr("フォント")},
        {FntSizeConbo, tr("フォントのサイズ")},
        {FntBold, tr("太字")},
        {FntItalic, tr("斜体")},
        {Edit1, tr("ヘッダーのテキスト")},
        {SpeedButton5, tr("readme.txt を開く")},
        {Image3, tr("ページのプレビュー")},
        {Image5, tr("ページのプレビュー")},
        {SpeedButton3, tr("作者のホームページへ")},
        {HeaderLeft, tr("ヘッダーの左の欄")},
        {HeaderCenter, tr("ヘッダーの中央の欄")},
        {HeaderRight, tr("ヘッダーの右の欄")},
        {FooterLeft, tr("フッターの左の欄")},
        {FooterCenter, tr("フッターの中央の欄")},
        {FooterRight, tr("フッターの右の欄")},
        {TabRadio1, tr("タブの文字数 2")},
        {TabRadio2, tr("タブの文字数 4")},
        {TabRadio3, tr("タブの文字数 8")},
        {Language, tr("構文の強調の言語")},
        {Style, tr("構文の強調のスタイル")},
    };
    for (const auto& [Control, Name] : Names)
        Control->setAccessibleName(Name);
    // The tab bar by what it holds, each page by its tab.
    PageControl1->setAccessibleName(tr("設定のページ"));
    PageControl1->tabBar()->setAccessibleName(tr("設定のページ"));
    for (int Page = 0; Page < PageControl1->count(); ++Page)
        PageControl1->widget(Page)->setAccessibleName(PageControl1->tabText(Page).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))));
    for (QWidget* Control : findChildren<QWidget*>()) {
        if (Control->accessibleName().isEmpty()) {
            QString Name;
            if (auto* Button = qobject_cast<QAbstractButton*>(Control))
                Name = Button->text();
            for (QLabel* Label : findChildren<QLabel*>())
                if (Label->buddy() == Control)
                    Name = Label->text();
            Name.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&| ?:$")));
            if (!Name.trimmed().isEmpty())
                Control->setAccessibleName(Name.trimmed());
        }
        if (!Control->toolTip().isEmpty())
            Control->setAccessibleDescription(Control->toolTip());
        else if (const TSettingRow* Row = SettingOf(Control)) {
            // Otherwise what the setting it holds does, as qorva-cli's help
            // tells it.
            QString Description = QString::fromStdString(Tr(std::string(Row->Help).c_str()));
            if (!Description.isEmpty())
                Description[0] = Description[0].toUpper();
            Control->setAccessibleDescription(Description);
        }
    }
}

bool TfrmMain::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::MouseButtonDblClick && (Watched == Image3 || Watched == Image5)) {
        ShowZoom();
        return true;
    }
    // Tab enters a set of radio buttons at its checked one (the arrow keys
    // move within the set): an unchecked one passes the focus on.
    if (Event->type() == QEvent::FocusIn) {
        const auto Reason = static_cast<QFocusEvent*>(Event)->reason();
        auto* Radio = qobject_cast<QRadioButton*>(Watched);
        if (Radio && !Radio->isChecked() &&
            (Reason == Qt::TabFocusReason || Reason == Qt::BacktabFocusReason)) {
            // Straight to the checked one: moving on from here would skip the
            // whole set, as Qt passes over the buttons of the set the focus
            // is in.
            const auto Siblings = Radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
            const auto Checked = std::find_if(Siblings.begin(), Siblings.end(),
                                              [](QRadioButton* Sibling) { return Sibling->isChecked(); });
            if (Checked != Siblings.end())
                (*Checked)->setFocus(Reason);
        }
        return QWidget::eventFilter(Watched, Event);
    }
    // Ctrl+PageDown and Ctrl+PageUp switch the page also from a list or a
    // number field, which would take them as a change of their value.
    if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::ShortcutOverride) {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        const bool Next = Key->key() == Qt::Key_PageDown, Previous = Key->key() == Qt::Key_PageUp;
        if ((Next || Previous) && Key->modifiers() == Qt::ControlModifier) {
            if (Event->type() == QEvent::KeyPress) {
                const int Count = PageControl1->count();
                PageControl1->setCurrentIndex((PageControl1->currentIndex() + (Next ? 1 : Count - 1)) % Count);
            }
            Event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TfrmMain::keyPressEvent(QKeyEvent* Event)
{
    // Escape cancels as the button does; Enter presses the default button.
    // Ctrl+Q ends the program as Cancel does; F1 opens the readme.
    if ((Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) ||
        (Event->key() == Qt::Key_Q && Event->modifiers() == Qt::ControlModifier)) {
        Button2->click();
        return;
    }
    if (Event->key() == Qt::Key_F1 && Event->modifiers() == Qt::NoModifier) {
        SpeedButton5Click();
        return;
    }
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        !(Event->modifiers() & ~Qt::KeypadModifier)) {
        Button1->click();
        return;
    }
    QWidget::keyPressEvent(Event);
}
