// The settings window's general page: paper, font, decorations, the drawn lists, their handlers.
#include "ui/SettingsWindowPrivate.h"

#include "ui/SettingsWindowControls.h"
#include "ui/SettingsWindowPictures.h"
#include "platform/FontFinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

using namespace SettingsWindowShared;

namespace {

// The paper list's entries in stored index order: the sizes in mm, portrait.
struct TPaperEntry {
    const char* Name;
    int Width, Height;
};
constexpr TPaperEntry kPaperEntries[] = {
    {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210},    {"B4", 257, 364},
    {"B5", 182, 257}, {"Letter", 216, 279}, {"Legal", 216, 356}, {"Tabloid", 279, 432},
    {"A6", 105, 148}, {"B6", 128, 182}};
// The index of "custom" (its size from CustomPaper) and of the system's paper.
constexpr int kCustomPaperIndex = 10;

// The texts of the paper list for an orientation.
QStringList PaperNames(bool Portrait)
{
    QStringList Names;
    for (const TPaperEntry& Paper : kPaperEntries) {
        const int Width = Portrait ? Paper.Width : Paper.Height;
        const int Height = Portrait ? Paper.Height : Paper.Width;
        Names << TfrmMain::tr("%1 ( %2x%3ミリ )").arg(QString::fromLatin1(Paper.Name)).arg(Width).arg(Height);
    }
    Names << TfrmMain::tr("ユーザー定義") << TfrmMain::tr("システムの既定");
    return Names;
}

} // namespace

void TfrmMain::CreateGeneralPage()
{
    const auto Image = [this](QWidget* Container, const char* Name, const QPixmap& Picture,
                              bool Visible) {
        auto* Control = Add<TImage>(Container, Name);
        Control->SetPicture(Picture);
        Control->setVisible(Visible);
        return Control;
    };
    // 全般: paper
    GroupBox1 = Add<QGroupBox>(TabSheet1, "GroupBox1");
    GroupBox1->setTitle(tr("用紙のサイズ"));
    Label1 = Add<QLabel>(GroupBox1, "Label1");
    ComboBox1 = Add<TOwnerDrawComboBox>(GroupBox1, "ComboBox1", 18);
    FillList(ComboBox1, PaperNames(true), 0);
    ComboBox1->OnDrawItem = [this](QPainter& P, const QRect& R, int I) { DrawPaperItem(P, R, I); };
    NewLabel(Label1, tr("標準(&S) :"), ComboBox1);
    RadioButton1 = WithCaption(Add<QRadioButton>(GroupBox1, "RadioButton1"), tr("縦(&R)"), true);
    RadioButton2 = WithCaption(Add<QRadioButton>(GroupBox1, "RadioButton2"), tr("横(&L)"), false);
    Image1 = Image(GroupBox1, "Image1", PortraitPagePicture(), true);
    Image2 = Image(GroupBox1, "Image2", LandscapePagePicture(), false);
    Image4 = Image(GroupBox1, "Image4", PaperSheetPicture(), false);

    // 全般: font
    GroupBox2 = Add<QGroupBox>(TabSheet1, "GroupBox2");
    GroupBox2->setTitle(tr("フォントの種類"));
    Label2 = Add<QLabel>(GroupBox2, "Label2");
    Label3 = Add<QLabel>(GroupBox2, "Label3");
    FntBold = Add<TSpeedButton>(GroupBox2, "FntBold");
    FntBold->setCheckable(true);
    FntBold->setToolTip(tr("太字"));
    FntItalic = Add<TSpeedButton>(GroupBox2, "FntItalic");
    FntItalic->setCheckable(true);
    FntItalic->setToolTip(tr("斜体"));
    // Both decorations are reached with Tab (and the buddy's mnemonic).
    for (TSpeedButton* Button : {FntBold, FntItalic})
        Button->setFocusPolicy(Qt::StrongFocus);
    NewLabel(Label3, tr("装飾(&K) :"), FntBold);
    FntNameConbo = Add<TOwnerDrawComboBox>(GroupBox2, "FntNameConbo", 18);
    FillList(FntNameConbo,
             {tr("MS ゴシック"), tr("MS 明朝"), QStringLiteral("Courier"),
              QStringLiteral("Helvetica (P)"), QStringLiteral("Times Roman (P)")},
             1);
    // After the five faces, the installed families (always embedded).
    for (const std::string& Family : InstalledFamilies())
        FntNameConbo->addItem(QString::fromStdString(Family));
    FntNameConbo->setToolTip(tr("五つの書体のあとはインストール済みのフォントファミリーです。ファミリーは常に埋め込みます。"));
    FntNameConbo->OnDrawItem = [this](QPainter& P, const QRect& R, int I) { DrawFontItem(P, R, I); };
    NewLabel(Label2, tr("フォント(&F) :"), FntNameConbo);
    Label4 = Add<QLabel>(GroupBox2, "Label4");
    FntSizeConbo = Add<QComboBox>(GroupBox2, "FntSizeConbo");
    {
        QStringList Sizes;
        for (int Size = 3; Size <= 26; ++Size)
            Sizes << QString::number(Size);
        Sizes << QStringLiteral("28") << QStringLiteral("36") << QStringLiteral("48")
              << QStringLiteral("72");
        FillList(FntSizeConbo, Sizes, 2);
        // Any size from 3 to 144 points in half points can be typed; the
        // list's sizes keep their index, the others "FontSizePoints".
        FntSizeConbo->setEditable(true);
        FntSizeConbo->setInsertPolicy(QComboBox::NoInsert);
        FntSizeConbo->lineEdit()->setObjectName(QStringLiteral("FontSizePoints"));
        FntSizeConbo->setToolTip(tr("3 から 144 ポイントまで、0.5 ポイント刻み"));
    }
    NewLabel(Label4, tr("サイズ(&I) :"), FntSizeConbo);
    EmbedFonts = WithCaption(Add<QCheckBox>(GroupBox2, "EmbedFonts"), tr("フォントを埋め込む(&J)"), true);
    EmbedFonts->setToolTip(tr("フォントのサブセットを PDF に埋め込みます。どの環境でも同じ字形で表示されます。"));
    IM_JPN = Image(GroupBox2, "IM_JPN", JapaneseFlagPicture(), false);
    Im_USA = Image(GroupBox2, "Im_USA", UnitedStatesFlagPicture(), false);

    // 全般: decorations
    GroupBox3 = Add<QGroupBox>(TabSheet1, "GroupBox3");
    GroupBox3->setTitle(tr("付加情報の追加"));
    SpeedButton5 = Add<TSpeedButton>(GroupBox3, "SpeedButton5");
    SpeedButton5->setAutoRaise(true);
    SpeedButton5->setFocusPolicy(Qt::StrongFocus);
    SpeedButton5->setIcon(QIcon(ReadmeGlyph()));
    SpeedButton5->setToolTip(tr("readme.txt を開く"));
    const auto CheckBox = [this](QWidget* Container, const char* Name, const QString& Caption,
                                 bool Checked) {
        return WithCaption(Add<QCheckBox>(Container, Name), Caption, Checked);
    };
    CheckBox2 = CheckBox(GroupBox3, "CheckBox2", tr("しおりを作成する(&B)"), true);
    CheckBox3 = CheckBox(GroupBox3, "CheckBox3", tr("ヘッダー(&H)"), true);
    CheckBox4 = CheckBox(GroupBox3, "CheckBox4", tr("ページ番号(&G)"), true);
    CheckBox5 = CheckBox(GroupBox3, "CheckBox5", tr("作成日(&D)"), true);
    CheckBox6 = CheckBox(GroupBox3, "CheckBox6", tr("文字をボックスで囲む(&X)"), true);
    CheckBox7 = CheckBox(GroupBox3, "CheckBox7", tr("ラインを描画する(&E)"), false);
    Edit1 = Add<QLineEdit>(GroupBox3, "Edit1");
    Edit1->setMaxLength(500);
    Edit1->setToolTip(tr("空欄にするとファイル名が適用されます"));
    Edit1->setEnabled(false);
    // Not a setting: not among the box's keyed controls.
    LabelHeaderText = NewLabel(new QLabel(GroupBox3), tr("ヘッダーのテキスト(&U) :"), Edit1);
    LabelHeaderText->setObjectName(QStringLiteral("LabelHeaderText"));
    LabelHeaderText->setEnabled(false);
    CheckBox1 = CheckBox(GroupBox3, "CheckBox1", tr("文書ファイルを圧縮する(&C)"), true);
    CheckBox8 = CheckBox(GroupBox3, "CheckBox8", tr("行番号(&M)"), false);
    CheckBox22 = CheckBox(GroupBox3, "CheckBox22", tr("目次ページ(&T)"), false);
    CheckBox22->setToolTip(tr("先頭に目次のページを付けます。各ファイルの最初のページ番号を示し、行をクリックするとそのページへ移ります。"));
    Bevel1 = Add<TBevel>(GroupBox3, "Bevel1");
    Bevel1->setFixedHeight(2);
    GroupBox4 = Add<QGroupBox>(GroupBox3, "GroupBox4");
    GroupBox4->setTitle(tr("タブの文字数"));
    TabRadio1 = WithCaption(Add<QRadioButton>(GroupBox4, "TabRadio1"), QStringLiteral("&2"), false);
    TabRadio2 = WithCaption(Add<QRadioButton>(GroupBox4, "TabRadio2"), QStringLiteral("&4"), false);
    TabRadio3 = WithCaption(Add<QRadioButton>(GroupBox4, "TabRadio3"), QStringLiteral("&8"), true);
    Label5 = NewLabel(Add<QLabel>(GroupBox3, "Label5"), tr("プレビュー"), nullptr);
    Panel1 = Add<TPanel>(GroupBox3, "Panel1");
    Image3 = Add<TImage>(Panel1, "Image3");
    Image3->setAlignment(Qt::AlignCenter);
    Image3->setWordWrap(true);
    // The previews take the room the layout gives them (the picture is
    // made to fit it), never the room of their last picture.
    Image3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image3->setMinimumSize(102, 145);
    // Not a setting: not among the box's keyed controls.
    GeneralZoomButton = new QPushButton(tr("拡大..."), GroupBox3);
    GeneralZoomButton->setObjectName(QStringLiteral("GeneralZoomButton"));
    GeneralZoomButton->setAutoDefault(false);
    GeneralZoomButton->setToolTip(tr("プレビューを大きなウィンドウで表示します"));
    // The header field follows the header box; the design state is disabled
    // with the button-face colour until the loaded state says otherwise.
    QPalette Palette = Edit1->palette();
    Palette.setColor(QPalette::Base, Palette.color(QPalette::Button));
    Edit1->setPalette(Palette);
}

void TfrmMain::UpdateGlyphs()
{
    // The letters take the colour of button texts: black on light buttons,
    // light on the dark buttons of a dark theme.
    const QColor Ink = palette().color(QPalette::ButtonText);
    FntBold->setIcon(QIcon(BoldGlyph(Ink)));
    FntItalic->setIcon(QIcon(ItalicGlyph(Ink)));
}

void TfrmMain::CheckBox1Click()
{
    Button3->setEnabled(true);
}

void TfrmMain::CheckBox3Click()
{
    const bool Header = CheckBox3->isChecked();
    // The header's text and templates are one with the switch: greyed while
    // it is off, and then neither is printed (nor stored, for the templates).
    Edit1->setEnabled(Header);
    for (QWidget* Control : HeaderControls())
        Control->setEnabled(Header);
    CheckFields();
    QPalette Palette = Edit1->palette();
    const QColor Colour = palette().color(Header ? QPalette::Base : QPalette::Button);
    for (QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        Palette.setColor(Group, QPalette::Base, Colour);
    Edit1->setPalette(Palette);
    CheckBox6Click();
}

std::vector<QWidget*> TfrmMain::HeaderControls() const
{
    return {LabelHeaderText, LabelHeaderFields, HeaderLeft, HeaderCenter, HeaderRight};
}

void TfrmMain::CheckBox6Click()
{
    Button3->setEnabled(true);
    SchedulePreview();
}

void TfrmMain::Edit1Change()
{
    CheckBox6Click();
}

void TfrmMain::CustomPaperChange()
{
    const bool Custom = ComboBox1->currentIndex() == kCustomPaperIndex;
    LabelCustomPaper->setEnabled(Custom);
    CustomPaper->setEnabled(Custom);
}

void TfrmMain::FillPaperList(bool Portrait)
{
    const QStringList Names = PaperNames(Portrait);
    for (int I = 0; I < ComboBox1->count() && I < Names.size(); ++I)
        ComboBox1->setItemText(I, Names[I]);
}

void TfrmMain::RadioButton1Click()
{
    Button3->setEnabled(true);
    const int Selected = ComboBox1->currentIndex();
    const bool Portrait = RadioButton1->isChecked();
    Image1->setVisible(Portrait);
    Image2->setVisible(!Portrait);
    FillPaperList(Portrait);
    ComboBox1->setCurrentIndex(Selected);
    SchedulePreview();
}

void TfrmMain::DrawPaperItem(QPainter& Painter, const QRect& Rect, int Index)
{
    // Picture and text centred on the row, whatever the font's height.
    const QPixmap& Sheet = Image4->Picture();
    const int SheetHeight = qRound(Sheet.deviceIndependentSize().height());
    Painter.drawPixmap(Rect.left() + 8, Rect.top() + (Rect.height() - SheetHeight) / 2, Sheet);
    Painter.drawText(QRect(Rect.left() + 29, Rect.top(), Rect.width() - 29, Rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, ComboBox1->itemText(Index));
}

void TfrmMain::DrawFontItem(QPainter& Painter, const QRect& Rect, int Index)
{
    // A flag for the five faces; an installed family has none.
    if (Index < kFaceCount) {
        const QPixmap& Flag = Index <= 1 ? IM_JPN->Picture() : Im_USA->Picture();
        const int FlagHeight = qRound(Flag.deviceIndependentSize().height());
        Painter.drawPixmap(Rect.left() + 8, Rect.top() + (Rect.height() - FlagHeight) / 2, Flag);
    }
    Painter.drawText(QRect(Rect.left() + 29, Rect.top(), Rect.width() - 29, Rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, FntNameConbo->itemText(Index));
}

void TfrmMain::SpeedButton5Click()
{
    QDesktopServices::openUrl(ReadmeUrl());
}

QUrl TfrmMain::ReadmeUrl()
{
    return QUrl::fromLocalFile(ProgramDocument(QStringLiteral("readme.txt")));
}
