// The settings window's page setup page: paper, margins, columns, wrap, fields, printing,
// highlighting.
#include "ui/SettingsWindowPrivate.h"

#include "ui/SettingsWindowControls.h"
#include "highlight/Highlight.h"
#include "convert/PageSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace SettingsWindowShared;

void TfrmMain::CreatePageSetupPage()
{
    // Every group box of this page is named after the section its controls
    // are stored in.
    const auto Group = [this](const char* Name, const QString& Title) {
        // Every box gets the object name "PageSetup", so LoadSettings and SaveSettingsTo store the
        // controls of all these boxes under that one section. The distinct name passed in goes
        // only to the "Role" property, so keys must differ across all the boxes.
        auto* Box = Add<QGroupBox>(TabSheet5, "PageSetup");
        Box->setProperty("Role", QString::fromLatin1(Name));
        Box->setTitle(Title);
        return Box;
    };
    const auto LengthField = [this](QGroupBox* Box, const char* Name, QLabel*& Label,
                                    const char* LabelName, const QString& Caption) {
        Label = Add<QLabel>(Box, LabelName);
        auto* Field = Add<QLineEdit>(Box, Name);
        Field->setMaxLength(63);
        Field->setPlaceholderText(tr("既定"));
        Field->setToolTip(tr("長さ: 単位なしは mm。mm、cm、in、pt を付けられます (例: 15、0.5in)。空欄は既定値です。"));
        NewLabel(Label, Caption, Field);
        return Field;
    };
    PaperSetup = Group("PaperSetup", tr("用紙"));
    CustomPaper = LengthField(PaperSetup, "CustomPaper", LabelCustomPaper, "LabelCustomPaper",
                              tr("ユーザー定義のサイズ(&U) :"));
    // These two calls replace the placeholder and tooltip that LengthField set, because this field
    // takes a width and a height rather than one length.
    CustomPaper->setPlaceholderText(tr("幅x高さ (例: 100x150mm)"));
    CustomPaper->setToolTip(tr("用紙のサイズで「ユーザー定義」を選んだときの大きさです (例: 100x150mm、8.5x11in)。"));

    MarginSetup = Group("MarginSetup", tr("余白"));
    MarginTop = LengthField(MarginSetup, "MarginTop", LabelMarginTop, "LabelMarginTop", tr("上(&T) :"));
    MarginBottom = LengthField(MarginSetup, "MarginBottom", LabelMarginBottom, "LabelMarginBottom",
                               tr("下(&B) :"));
    MarginInside = LengthField(MarginSetup, "MarginInside", LabelMarginInside, "LabelMarginInside",
                               tr("内側(&I) :"));
    MarginOutside = LengthField(MarginSetup, "MarginOutside", LabelMarginOutside,
                                "LabelMarginOutside", tr("外側(&E) :"));

    ColumnSetup = Group("ColumnSetup", tr("段組み"));
    LabelColumns = Add<QLabel>(ColumnSetup, "LabelColumns");
    // LoadSettings reads the count with the spin's current value as its default and takes a stored
    // count only from 1 to 4. An absent key, or one out of range such as 0 or 7, leaves the 1 set
    // here.
    Columns = Add<QSpinBox>(ColumnSetup, "Columns");
    Columns->setRange(1, 4);
    Columns->setValue(1);
    NewLabel(LabelColumns, tr("段数(&C) :"), Columns);
    ColumnGap = LengthField(ColumnSetup, "ColumnGap", LabelColumnGap, "LabelColumnGap",
                            tr("段の間隔(&G) :"));

    WrapSetup = Group("WrapSetup", tr("折り返し"));
    LabelWrap = Add<QLabel>(WrapSetup, "LabelWrap");
    // Wrap has no Values property, so it is stored as the index of its item: 0, 1 or 2 for the
    // three items in this order. Reordering the items would change what stored numbers mean.
    Wrap = Add<QComboBox>(WrapSetup, "Wrap");
    FillList(Wrap, {tr("文字単位"), tr("単語単位"), tr("切り捨て")}, 6);
    NewLabel(LabelWrap, tr("長い行(&W) :"), Wrap);
    WrapMark = WithCaption(Add<QCheckBox>(WrapSetup, "WrapMark"), tr("折り返しに印を付ける(&K)"), false);

    FieldSetup = Group("FieldSetup", tr("ヘッダーとフッター"));
    // The six names must match IsTemplateField's list. An empty field then writes no key, and its
    // key is deleted only if the field was edited. Fields whose names start with Header are also
    // deleted while CheckBox3 is off.
    const auto Field = [this](const char* Name) {
        auto* Edit = Add<QLineEdit>(FieldSetup, Name);
        Edit->setMaxLength(499);
        Edit->setPlaceholderText(tr("既定"));
        return Edit;
    };
    HeaderLeft = Field("HeaderLeft");
    // Not a setting: not among the box's keyed controls.
    LabelHeaderFields = NewLabel(new QLabel(FieldSetup), tr("ヘッダー(&D) :"), HeaderLeft);
    LabelHeaderFields->setObjectName(QStringLiteral("LabelHeaderFields"));
    HeaderCenter = Field("HeaderCenter");
    HeaderRight = Field("HeaderRight");
    FooterLeft = Field("FooterLeft");
    FooterCenter = Field("FooterCenter");
    FooterRight = Field("FooterRight");
    LabelFields = Add<QLabel>(FieldSetup, "LabelFields");
    // Two lines of their own: a wrapped label in a scrolled page can be
    // given one line's height and cut.
    LabelFields->setText(tr("{file} {path} {folder} {page} {pages} {docpage}\n"
                            "{docpages} {header} {title} {date} {date:%Y-%m-%d}"));
    LabelFields->setToolTip(tr("空欄の欄には、ヘッダーのファイル名、作成日、ページ番号が従来どおり入ります。"));

    // Printing. The lists' items stand for the values stored.
    PrintSetup = Group("PrintSetup", tr("印刷"));
    // Setting Values makes HasStoredValues true, so the list is stored as Values[i] for the chosen
    // item i rather than as i. For NUp, the item "8" at index 3 is written as "8".
    const auto ValueList = [](QComboBox* Box, const QStringList& Items, const QStringList& Values) {
        Box->addItems(Items);
        Box->setProperty("Values", Values);
    };
    LabelNUp = Add<QLabel>(PrintSetup, "LabelNUp");
    NUp = Add<QComboBox>(PrintSetup, "NUp");
    const QStringList Counts = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"),
                                QStringLiteral("8")};
    ValueList(NUp, Counts, Counts);
    NewLabel(LabelNUp, tr("ページ数(&P) :"), NUp);
    LabelNUpOrder = Add<QLabel>(PrintSetup, "LabelNUpOrder");
    NUpOrder = Add<QComboBox>(PrintSetup, "NUpOrder");
    // The translated captions never reach the file: the first item is stored as "0" and the second
    // as "1", whatever language the window shows.
    ValueList(NUpOrder, {tr("横方向"), tr("縦方向")}, {QStringLiteral("0"), QStringLiteral("1")});
    NewLabel(LabelNUpOrder, tr("順序(&Q) :"), NUpOrder);
    NUpBorder = WithCaption(Add<QCheckBox>(PrintSetup, "NUpBorder"), tr("ページを枠で囲む"), false);
    Booklet = WithCaption(Add<QCheckBox>(PrintSetup, "Booklet"), tr("小冊子にする"), false);
    LabelWatermark = Add<QLabel>(PrintSetup, "LabelWatermark");
    Watermark = Add<QLineEdit>(PrintSetup, "Watermark");
    Watermark->setMaxLength(254);
    NewLabel(LabelWatermark, tr("透かし(&H) :"), Watermark);
    LabelDuplex = Add<QLabel>(PrintSetup, "LabelDuplex");
    Duplex = Add<QComboBox>(PrintSetup, "Duplex");
    // Duplex is not editable, so a stored value that no item stands for, such as "5", shows the
    // first item. It is written back as "5" for as long as the first item is the one shown.
    ValueList(Duplex, {tr("既定"), tr("片面"), tr("長辺とじ"), tr("短辺とじ")},
              {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    NewLabel(LabelDuplex, tr("両面(&X) :"), Duplex);
    LabelCopies = Add<QLabel>(PrintSetup, "LabelCopies");
    // As with Columns, a stored count outside 1 to 999 is ignored on load and 1 stays.
    Copies = Add<QSpinBox>(PrintSetup, "Copies");
    Copies->setRange(1, 999);
    Copies->setValue(1);
    NewLabel(LabelCopies, tr("部数 :"), Copies);

    // Its own section: the box bears the section's name.
    HighlightSetup = Add<QGroupBox>(TabSheet5, kHighlightSection);
    HighlightSetup->setTitle(tr("構文の強調"));
    LabelLanguage = Add<QLabel>(HighlightSetup, "LabelLanguage");
    Language = Add<QComboBox>(HighlightSetup, "Language");
    // It is editable so that a stored language name no item stands for shows as typed text.
    // NoInsert keeps typed names out of the items, so item indexes stay paired with Values, and
    // StoredValueOf writes such a name as its trimmed text.
    Language->setEditable(true);
    Language->setInsertPolicy(QComboBox::NoInsert);
    {
        // The first two values pair with the translated captions for none and auto. Every later
        // item is its own value, so item i and Values[i] stay aligned because both get the names
        // in the same order.
        QStringList Values = {QStringLiteral("off"), QStringLiteral("auto")};
        Language->addItems({tr("なし"), tr("自動")});
        for (const std::string& Name : HighlightLanguageChoices())
            Values << QString::fromStdString(Name);
        Language->addItems(Values.mid(2));
        Language->setProperty("Values", Values);
        Language->lineEdit()->setMaxLength(63);
    }
    Language->setToolTip(tr("「自動」はファイル名と先頭の行から言語を選びます。言語の名前 (c、python、sh など) を選ぶと、どのファイルもその言語として強調します。"));
    NewLabel(LabelLanguage, tr("言語(&S) :"), Language);
    LabelStyle = Add<QLabel>(HighlightSetup, "LabelStyle");
    Style = Add<QComboBox>(HighlightSetup, "Style");
    Style->addItems({tr("白黒 (太字のキーワード、斜体のコメント)"), tr("カラー")});
    Style->setProperty("Values", QStringList{QStringLiteral("0"), QStringLiteral("1")});
    NewLabel(LabelStyle, tr("スタイル(&Y) :"), Style);

    // Not a setting: not among the page's keyed controls.
    FieldProblemLabel = new QLabel(TabSheet5);
    FieldProblemLabel->setObjectName(QStringLiteral("FieldProblemLabel"));
    FieldProblemLabel->setWordWrap(true);
    FieldProblemLabel->setStyleSheet(QStringLiteral("QLabel { color: #d0312d; font-weight: bold; }"));
    // It is ignored horizontally so a long problem text wraps to the page's width instead of
    // widening the scrolled page.
    FieldProblemLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FieldProblemLabel->hide();

    Label16 = NewLabel(Add<QLabel>(TabSheet5, "Label16"), tr("プレビュー"), nullptr);
    Image5 = Add<TImage>(TabSheet5, "Image5");
    Image5->setAlignment(Qt::AlignCenter);
    Image5->setWordWrap(true);
    Image5->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The page tab has room for a page large enough to read its layout.
    Image5->setMinimumSize(170, 240);
    ZoomButton = new QPushButton(tr("拡大..."), TabSheet5);
    ZoomButton->setObjectName(QStringLiteral("ZoomButton"));
    ZoomButton->setAutoDefault(false);
    // GeneralZoomButton must already exist here, so this page has to be created after the one that
    // makes it.
    ZoomButton->setToolTip(GeneralZoomButton->toolTip());
}
