#include "ui/SettingsWindow.h"

#include "ui/BatchWindows.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "ui/DialogEx.h"
#include "platform/FileSystem.h"
#include "ui/FormFont.h"
#include "ui/MessageBoxes.h"
#include "ui/WindowThread.h"
#include "platform/Messages.h"
#include "highlight/Highlight.h"
#include "convert/ConvertFiles.h"
#include "convert/PageSetup.h"
#include "convert/SettingsTable.h"
#include "ui/PagePreview.h"
#include "platform/ProfileFile.h"
#include "ui/SettingsWindowControls.h"
#include "ui/SettingsWindowPictures.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <optional>

namespace {

const char* const SectionOfWindow = "frmMain";
// The documents of the program: beside it in a build folder, in the
// installed documentation otherwise.
const char* const InstalledDocFolder = "../share/doc/qorva";

QString ProgramDocument(const QString& Name)
{
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString beside = bin.filePath(Name);
    if (QFileInfo::exists(beside))
        return beside;
    return QFileInfo(bin.filePath(QString::fromLatin1(InstalledDocFolder) + '/' + Name)).absoluteFilePath();
}
// The edit fields are read through a buffer of this many bytes.
constexpr size_t EditBufferSize = 500;

// Texts cross to and from the settings file as ANSI.
std::string Ansi(const QString& Text)
{
    return AnsiFromNative(Text.toStdString());
}
QString Native(const std::string& Ansi)
{
    return QString::fromStdString(NativeFromAnsi(Ansi));
}

// Enables a window again when it goes out of scope, however the work that
// had it disabled ends.
struct TEnableAgain {
    QWidget* Window;
    ~TEnableAgain() { Window->setEnabled(true); }
};

// Checks or unchecks a radio button. Qt refuses to uncheck the checked
// button of an exclusive set, so exclusivity is lifted for that moment.
void SetRadioChecked(QRadioButton* Button, bool Checked)
{
    if (Checked || !Button->isChecked()) {
        Button->setChecked(Checked);
        return;
    }
    Button->setAutoExclusive(false);
    Button->setChecked(false);
    Button->setAutoExclusive(true);
}

// The default of a list's stored index, chosen by the list's Tag.
int ListDefault(int Tag)
{
    switch (Tag) {
    case 0: return 1;  // paper size: A4
    case 1: return 0;  // font: MS Gothic
    case 2: return 6;  // font size: 9
    case 3: return 2;  // open action: fit width
    case 4: return 2;  // page layout: continuous
    case 5: return 0;  // binding: left
    case 6: return 0;  // wrap: at the character
    default: return -1;
    }
}

// The header and footer template fields: empty means absent.
bool IsTemplateField(const QLineEdit* Field)
{
    static const QStringList names = {
        QStringLiteral("HeaderLeft"), QStringLiteral("HeaderCenter"), QStringLiteral("HeaderRight"),
        QStringLiteral("FooterLeft"), QStringLiteral("FooterCenter"), QStringLiteral("FooterRight")};
    return names.contains(Field->objectName());
}

// Lists whose items stand for stored texts ("Values", one per item) rather
// than for their index. A stored value that no item stands for is shown as
// the list's text (an editable list) or as the first item, and is written
// back as it was while the user leaves the list alone.
bool HasStoredValues(const QComboBox* Box)
{
    return Box->property("Values").isValid();
}

void ShowStoredValue(QComboBox* Box, const std::optional<std::string>& Stored)
{
    const QStringList Values = Box->property("Values").toStringList();
    const QString Text = Stored ? Native(*Stored).trimmed() : QString();
    int Index = Text.isEmpty() ? 0 : -1; // empty: the first item (off, the default)
    for (int I = 0; I < Values.size() && Index < 0; ++I)
        if (Values[I].compare(Text, Qt::CaseInsensitive) == 0)
            Index = I;
    if (Index < 0 && Box->isEditable())
        Box->setEditText(Text);
    else
        Box->setCurrentIndex(std::max(Index, 0));
    Box->setProperty("Loaded", Stored ? QVariant(Native(*Stored)) : QVariant());
    Box->setProperty("LoadedText", Box->currentText());
}

std::string StoredValueOf(const QComboBox* Box)
{
    const QVariant Loaded = Box->property("Loaded");
    if (Loaded.isValid() && Box->currentText() == Box->property("LoadedText").toString())
        return Ansi(Loaded.toString());
    const QStringList Values = Box->property("Values").toStringList();
    const int Index = Box->findText(Box->currentText());
    if (Index >= 0 && Index < Values.size())
        return Ansi(Values[Index]);
    return Ansi(Box->currentText().trimmed());
}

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

bool IsGraphicControl(const QWidget* Control)
{
    return qobject_cast<const QLabel*>(Control) || qobject_cast<const TBevel*>(Control) ||
           qobject_cast<const TSpeedButton*>(Control);
}

std::vector<std::string> LocalFiles(const QMimeData* Data)
{
    std::vector<std::string> paths;
    if (!Data || !Data->hasUrls())
        return paths;
    for (const QUrl& url : Data->urls())
        if (url.isLocalFile())
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return paths;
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
    QStringList names;
    for (const TPaperEntry& paper : kPaperEntries) {
        const int w = Portrait ? paper.Width : paper.Height;
        const int h = Portrait ? paper.Height : paper.Width;
        names << TfrmMain::tr("%1 ( %2x%3ミリ )").arg(QString::fromLatin1(paper.Name)).arg(w).arg(h);
    }
    names << TfrmMain::tr("ユーザー定義") << TfrmMain::tr("システムの既定");
    return names;
}

} // namespace

TfrmMain::TfrmMain(const std::string& SettingsFile, QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      SettingsFile_(SettingsFile)
{
    setObjectName(QString::fromLatin1(SectionOfWindow));
    setWindowTitle(QStringLiteral("PDF Vellumark - Text Edition v1.00"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(FormFont());

    Preview_ = new TPagePreview;
    PreviewTimer_ = new QTimer(this);
    PreviewTimer_->setSingleShot(true);
    PreviewTimer_->setInterval(250);
    connect(PreviewTimer_, &QTimer::timeout, this, [this] { ShowPreview(); });
    CreateControls();
    BindHandlers();
    FormCreate();
    // The size the layouts ask for, or less on a small screen (the pages
    // scroll then); the window can be resized.
    QSize size = sizeHint().expandedTo(QSize(546, 464));
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() - QSize(8, 32));
    resize(size);
    KeepOnScreen(this);
}

TfrmMain::~TfrmMain()
{
    // FormDestroy
    delete SaveDialog_;
    SaveDialog_ = nullptr;
    delete Preview_;
}

void TfrmMain::Register(QWidget* Container, QWidget* Control)
{
    Children_[Container].push_back(Control);
}

template <class T, class... Args>
T* TfrmMain::Add(QWidget* Container, const char* Name, Args&&... Arguments)
{
    T* control = new T(Container, std::forward<Args>(Arguments)...);
    control->setObjectName(QString::fromLatin1(Name));
    Register(Container, control);
    return control;
}

namespace {

QLabel* NewLabel(QLabel* Label, const QString& Caption, QWidget* Buddy)
{
    Label->setText(Caption);
    if (Buddy)
        Label->setBuddy(Buddy);
    return Label;
}

template <class TButton>
TButton* WithCaption(TButton* Button, const QString& Caption, bool Checked)
{
    Button->setText(Caption);
    Button->setChecked(Checked);
    return Button;
}

void FillList(QComboBox* Box, const QStringList& Items, int Tag)
{
    Box->addItems(Items);
    Box->setCurrentIndex(-1);
    Box->setProperty("Tag", Tag);
}

QGridLayout* GridOf(QWidget* Container)
{
    auto* grid = new QGridLayout(Container);
    return grid;
}

} // namespace

void TfrmMain::CreateControls()
{
    // Creation order matters: within each container the settings walk visits
    // the controls in creation order, so the keyed controls are created in
    // the order the settings file lists them. Where they stand on screen is
    // the layouts' business (LayOut), the keyboard order SetKeyboardOrder's.
    PageControl1 = Add<QTabWidget>(this, "PageControl1");
    const auto addPage = [this](const char* Name, const QString& Caption) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(Name));
        PageControl1->addTab(page, Caption);
        Register(PageControl1, page);
        return page;
    };
    TabSheet1 = addPage("TabSheet1", tr("全般"));
    TabSheet2 = addPage("TabSheet2", tr("詳細"));
    TabSheet4 = addPage("TabSheet4", tr("環境"));
    // Page setup came later: its keys follow the others in the file, its
    // page follows the general one on screen.
    TabSheet5 = new QWidget;
    TabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    Register(PageControl1, TabSheet5);
    PageControl1->insertTab(1, TabSheet5, tr("ページ設定"));

    CreateGeneralPage();
    CreateDetailPage();
    CreateEnvironmentPage();
    CreatePageSetupPage();
    CreateButtons();
    PageControl1->setCurrentWidget(TabSheet1);
    UpdateGlyphs();
    LayOut();
    SetKeyboardOrder();
    NameForScreenReaders();
    // Every control that takes the focus: a list, a number field or an
    // edit field would take Ctrl+PageDown for itself.
    for (QWidget* control : findChildren<QWidget*>())
        if (control->focusPolicy() != Qt::NoFocus)
            control->installEventFilter(this);
}

void TfrmMain::CreateGeneralPage()
{
    const auto image = [this](QWidget* Container, const char* Name, const QPixmap& Picture,
                              bool Visible) {
        auto* i = Add<TImage>(Container, Name);
        i->SetPicture(Picture);
        i->setVisible(Visible);
        return i;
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
    Image1 = image(GroupBox1, "Image1", PortraitPagePicture(), true);
    Image2 = image(GroupBox1, "Image2", LandscapePagePicture(), false);
    Image4 = image(GroupBox1, "Image4", PaperSheetPicture(), false);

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
    for (TSpeedButton* b : {FntBold, FntItalic})
        b->setFocusPolicy(Qt::StrongFocus);
    NewLabel(Label3, tr("装飾(&K) :"), FntBold);
    FntNameConbo = Add<TOwnerDrawComboBox>(GroupBox2, "FntNameConbo", 18);
    FillList(FntNameConbo,
             {tr("MS ゴシック"), tr("MS 明朝"), QStringLiteral("Courier"),
              QStringLiteral("Helvetica (P)"), QStringLiteral("Times Roman (P)")},
             1);
    FntNameConbo->OnDrawItem = [this](QPainter& P, const QRect& R, int I) { DrawFontItem(P, R, I); };
    NewLabel(Label2, tr("フォント(&F) :"), FntNameConbo);
    Label4 = Add<QLabel>(GroupBox2, "Label4");
    FntSizeConbo = Add<QComboBox>(GroupBox2, "FntSizeConbo");
    {
        QStringList sizes;
        for (int size = 3; size <= 26; ++size)
            sizes << QString::number(size);
        sizes << QStringLiteral("28") << QStringLiteral("36") << QStringLiteral("48")
              << QStringLiteral("72");
        FillList(FntSizeConbo, sizes, 2);
    }
    NewLabel(Label4, tr("サイズ(&I) :"), FntSizeConbo);
    EmbedFonts = WithCaption(Add<QCheckBox>(GroupBox2, "EmbedFonts"), tr("フォントを埋め込む(&J)"), false);
    EmbedFonts->setToolTip(tr("フォントのサブセットを PDF に埋め込みます。どの環境でも同じ字形で表示されます。"));
    IM_JPN = image(GroupBox2, "IM_JPN", JapaneseFlagPicture(), false);
    Im_USA = image(GroupBox2, "Im_USA", UnitedStatesFlagPicture(), false);

    // 全般: decorations
    GroupBox3 = Add<QGroupBox>(TabSheet1, "GroupBox3");
    GroupBox3->setTitle(tr("付加情報の追加"));
    SpeedButton5 = Add<TSpeedButton>(GroupBox3, "SpeedButton5");
    SpeedButton5->setAutoRaise(true);
    SpeedButton5->setFocusPolicy(Qt::StrongFocus);
    SpeedButton5->setIcon(QIcon(ReadmeGlyph()));
    SpeedButton5->setToolTip(tr("readme.txt を開く"));
    const auto checkBox = [this](QWidget* Container, const char* Name, const QString& Caption,
                                 bool Checked) {
        return WithCaption(Add<QCheckBox>(Container, Name), Caption, Checked);
    };
    CheckBox2 = checkBox(GroupBox3, "CheckBox2", tr("しおりを作成する(&B)"), true);
    CheckBox3 = checkBox(GroupBox3, "CheckBox3", tr("ヘッダー(&H)"), true);
    CheckBox4 = checkBox(GroupBox3, "CheckBox4", tr("ページ番号(&G)"), true);
    CheckBox5 = checkBox(GroupBox3, "CheckBox5", tr("作成日(&D)"), true);
    CheckBox6 = checkBox(GroupBox3, "CheckBox6", tr("文字をボックスで囲む(&X)"), true);
    CheckBox7 = checkBox(GroupBox3, "CheckBox7", tr("ラインを描画する(&E)"), false);
    Edit1 = Add<QLineEdit>(GroupBox3, "Edit1");
    Edit1->setMaxLength(500);
    Edit1->setToolTip(tr("空欄にするとファイル名が適用されます"));
    Edit1->setEnabled(false);
    CheckBox1 = checkBox(GroupBox3, "CheckBox1", tr("文書ファイルを圧縮する(&C)"), true);
    CheckBox8 = checkBox(GroupBox3, "CheckBox8", tr("行番号(&M)"), false);
    CheckBox22 = checkBox(GroupBox3, "CheckBox22", tr("目次ページ(&T)"), false);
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
    // The header field follows the header box; the design state is disabled
    // with the button-face colour until the loaded state says otherwise.
    QPalette pal = Edit1->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    Edit1->setPalette(pal);
}

void TfrmMain::CreatePageSetupPage()
{
    // Every group box of this page is named after the section its controls
    // are stored in.
    const auto group = [this](const char* Name, const QString& Title) {
        auto* box = Add<QGroupBox>(TabSheet5, "PageSetup");
        box->setProperty("Role", QString::fromLatin1(Name));
        box->setTitle(Title);
        return box;
    };
    const auto lengthField = [this](QGroupBox* Box, const char* Name, QLabel*& Label,
                                    const char* LabelName, const QString& Caption) {
        Label = Add<QLabel>(Box, LabelName);
        auto* field = Add<QLineEdit>(Box, Name);
        field->setMaxLength(63);
        field->setPlaceholderText(tr("既定"));
        field->setToolTip(tr("長さ: 単位なしは mm。mm、cm、in、pt を付けられます (例: 15、0.5in)。空欄は既定値です。"));
        NewLabel(Label, Caption, field);
        return field;
    };
    PaperSetup = group("PaperSetup", tr("用紙"));
    CustomPaper = lengthField(PaperSetup, "CustomPaper", LabelCustomPaper, "LabelCustomPaper",
                              tr("ユーザー定義のサイズ(&U) :"));
    CustomPaper->setPlaceholderText(tr("幅x高さ (例: 100x150mm)"));
    CustomPaper->setToolTip(tr("用紙のサイズで「ユーザー定義」を選んだときの大きさです (例: 100x150mm、8.5x11in)。"));

    MarginSetup = group("MarginSetup", tr("余白"));
    MarginTop = lengthField(MarginSetup, "MarginTop", LabelMarginTop, "LabelMarginTop", tr("上(&T) :"));
    MarginBottom = lengthField(MarginSetup, "MarginBottom", LabelMarginBottom, "LabelMarginBottom",
                               tr("下(&B) :"));
    MarginInside = lengthField(MarginSetup, "MarginInside", LabelMarginInside, "LabelMarginInside",
                               tr("内側(&I) :"));
    MarginOutside = lengthField(MarginSetup, "MarginOutside", LabelMarginOutside,
                                "LabelMarginOutside", tr("外側(&E) :"));

    ColumnSetup = group("ColumnSetup", tr("段組み"));
    LabelColumns = Add<QLabel>(ColumnSetup, "LabelColumns");
    Columns = Add<QSpinBox>(ColumnSetup, "Columns");
    Columns->setRange(1, 4);
    Columns->setValue(1);
    NewLabel(LabelColumns, tr("段数(&C) :"), Columns);
    ColumnGap = lengthField(ColumnSetup, "ColumnGap", LabelColumnGap, "LabelColumnGap",
                            tr("段の間隔(&G) :"));

    WrapSetup = group("WrapSetup", tr("折り返し"));
    LabelWrap = Add<QLabel>(WrapSetup, "LabelWrap");
    Wrap = Add<QComboBox>(WrapSetup, "Wrap");
    FillList(Wrap, {tr("文字単位"), tr("単語単位"), tr("切り捨て")}, 6);
    NewLabel(LabelWrap, tr("長い行(&W) :"), Wrap);
    WrapMark = WithCaption(Add<QCheckBox>(WrapSetup, "WrapMark"), tr("折り返しに印を付ける(&K)"), false);

    FieldSetup = group("FieldSetup", tr("ヘッダーとフッター"));
    const auto field = [this](const char* Name) {
        auto* e = Add<QLineEdit>(FieldSetup, Name);
        e->setMaxLength(499);
        e->setPlaceholderText(tr("既定"));
        return e;
    };
    HeaderLeft = field("HeaderLeft");
    HeaderCenter = field("HeaderCenter");
    HeaderRight = field("HeaderRight");
    FooterLeft = field("FooterLeft");
    FooterCenter = field("FooterCenter");
    FooterRight = field("FooterRight");
    LabelFields = Add<QLabel>(FieldSetup, "LabelFields");
    // Two lines of their own: a wrapped label in a scrolled page can be
    // given one line's height and cut.
    LabelFields->setText(tr("{file} {path} {folder} {page} {pages} {docpage}\n"
                            "{docpages} {header} {title} {date} {date:%Y-%m-%d}"));
    LabelFields->setToolTip(tr("空欄の欄には、ヘッダーのファイル名、作成日、ページ番号が従来どおり入ります。"));

    // Its own section: the box bears the section's name.
    HighlightSetup = Add<QGroupBox>(TabSheet5, kHighlightSection);
    HighlightSetup->setTitle(tr("構文の強調"));
    LabelLanguage = Add<QLabel>(HighlightSetup, "LabelLanguage");
    Language = Add<QComboBox>(HighlightSetup, "Language");
    Language->setEditable(true);
    Language->setInsertPolicy(QComboBox::NoInsert);
    {
        QStringList values = {QStringLiteral("off"), QStringLiteral("auto")};
        Language->addItems({tr("なし"), tr("自動")});
        for (const std::string& name : HighlightLanguageNames())
            values << QString::fromStdString(name);
        Language->addItems(values.mid(2));
        Language->setProperty("Values", values);
        Language->lineEdit()->setMaxLength(63);
    }
    Language->setToolTip(tr("「自動」はファイル名と先頭の行から言語を選びます。言語の名前 (c、python、sh など) を選ぶと、どのファイルもその言語として強調します。"));
    NewLabel(LabelLanguage, tr("言語(&S) :"), Language);
    LabelStyle = Add<QLabel>(HighlightSetup, "LabelStyle");
    Style = Add<QComboBox>(HighlightSetup, "Style");
    Style->addItems({tr("白黒 (太字のキーワード、斜体のコメント)"), tr("カラー")});
    Style->setProperty("Values", QStringList{QStringLiteral("0"), QStringLiteral("1")});
    NewLabel(LabelStyle, tr("スタイル(&Y) :"), Style);

    Label16 = NewLabel(Add<QLabel>(TabSheet5, "Label16"), tr("プレビュー"), nullptr);
    Image5 = Add<TImage>(TabSheet5, "Image5");
    Image5->setAlignment(Qt::AlignCenter);
    Image5->setWordWrap(true);
    Image5->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The page tab has room for a page large enough to read its layout.
    Image5->setMinimumSize(170, 240);
}

void TfrmMain::CreateDetailPage()
{
    const auto radio = [this](QWidget* Container, const char* Name, const QString& Caption, bool Checked) {
        return WithCaption(Add<QRadioButton>(Container, Name), Caption, Checked);
    };
    const auto checkBox = [this](QWidget* Container, const char* Name, const QString& Caption) {
        return WithCaption(Add<QCheckBox>(Container, Name), Caption, false);
    };
    const auto edit = [this](QWidget* Container, const char* Name) {
        auto* e = Add<QLineEdit>(Container, Name);
        e->setMaxLength(250);
        return e;
    };
    // 詳細: initial view
    GroupBox5 = Add<QGroupBox>(TabSheet2, "GroupBox5");
    GroupBox5->setTitle(tr("初期表示"));
    RadioButton3 = radio(GroupBox5, "RadioButton3", tr("ページのみ(&P)"), false);
    RadioButton4 = radio(GroupBox5, "RadioButton4", tr("しおりとページ(&B)"), true);
    Label6 = Add<QLabel>(GroupBox5, "Label6");
    ComboBox4 = Add<QComboBox>(GroupBox5, "ComboBox4");
    FillList(ComboBox4, {tr("デフォルト"), tr("全体表示"), tr("幅に合わせる"), tr("実際の大きさ")}, 3);
    NewLabel(Label6, tr("倍率(&M) :"), ComboBox4);
    Label7 = Add<QLabel>(GroupBox5, "Label7");
    ComboBox5 = Add<QComboBox>(GroupBox5, "ComboBox5");
    FillList(ComboBox5, {tr("デフォルト"), tr("単一ページ"), tr("連続"), tr("見開きページ")}, 4);
    NewLabel(Label7, tr("ページレイアウト(&L) :"), ComboBox5);

    GroupBox6 = Add<QGroupBox>(TabSheet2, "GroupBox6");
    GroupBox6->setTitle(tr("ウインドウオプション"));
    CheckBox9 = checkBox(GroupBox6, "CheckBox9", tr("ページにウインドウサイズを合わせる(&R)"));
    CheckBox10 = checkBox(GroupBox6, "CheckBox10", tr("ウインドウを画面中央に配置(&C)"));
    CheckBox11 = checkBox(GroupBox6, "CheckBox11", tr("全画面表示で開く(&F)"));

    GroupBox7 = Add<QGroupBox>(TabSheet2, "GroupBox7");
    GroupBox7->setTitle(tr("ユーザーインターフェイスオプション"));
    CheckBox12 = checkBox(GroupBox7, "CheckBox12", tr("メニューバーを非表示(&U)"));
    CheckBox13 = checkBox(GroupBox7, "CheckBox13", tr("ツールバーを非表示(&H)"));
    CheckBox14 = checkBox(GroupBox7, "CheckBox14", tr("ウインドウコントロールを非表示(&W)"));

    // 詳細: document information
    GroupBox8 = Add<QGroupBox>(TabSheet2, "GroupBox8");
    GroupBox8->setTitle(tr("書類の情報"));
    Label10 = Add<QLabel>(GroupBox8, "Label10");
    Edit2 = edit(GroupBox8, "Edit2");
    Label11 = Add<QLabel>(GroupBox8, "Label11");
    Edit3 = edit(GroupBox8, "Edit3");
    Label12 = Add<QLabel>(GroupBox8, "Label12");
    Edit4 = edit(GroupBox8, "Edit4");
    Label13 = Add<QLabel>(GroupBox8, "Label13");
    Edit5 = edit(GroupBox8, "Edit5");
    Label14 = Add<QLabel>(GroupBox8, "Label14");
    ComboBox6 = Add<QComboBox>(GroupBox8, "ComboBox6");
    FillList(ComboBox6, {tr("左"), tr("右")}, 5);
    // Apply keeps Alt+A: the author takes E, the binding I (B is the outline's).
    NewLabel(Label10, tr("タイトル(&T) :"), Edit2);
    NewLabel(Label11, tr("サブタイトル(&S) :"), Edit3);
    NewLabel(Label12, tr("作成者(&E) :"), Edit4);
    NewLabel(Label13, tr("キーワード(&K) :"), Edit5);
    NewLabel(Label14, tr("綴じ方(&I) :"), ComboBox6);
}

void TfrmMain::CreateEnvironmentPage()
{
    const auto checkBox = [this](const char* Name, const QString& Caption, bool Checked) {
        return WithCaption(Add<QCheckBox>(TabSheet4, Name), Caption, Checked);
    };
    CheckBox20 = checkBox("CheckBox20", tr("Acrobat / Acrobat Readerで表示する(&S)"), true);
    CheckBox15 = checkBox("CheckBox15", tr("PDFファイルの保存先を確認する(&P)"), false);
    CheckBox16 = checkBox("CheckBox16", tr("既存のPDFファイルの上書きを確認する(&R)"), true);
    CheckBox17 = checkBox("CheckBox17", tr("ページの順番を選択する(&C)"), true);
    CheckBox21 = checkBox("CheckBox21", tr("ドロップしたフォルダーはサブフォルダーも変換する(&F)"), false);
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
                       QStringLiteral("PDF Vellumark - Text Edition v1.00"), nullptr);
    Label8 = NewLabel(Add<QLabel>(TabSheet4, "Label8"),
                      tr("テキストファイルをPDF文書に変換するフリーソフトウェアです。"), nullptr);
    Label8->setWordWrap(true);
}

void TfrmMain::CreateButtons()
{
    // OK is pressed by Enter anywhere but in a list that is open; Escape is
    // Cancel (keyPressEvent).
    Button1 = Add<QPushButton>(this, "Button1");
    Button1->setText(tr("OK(&O)"));
    Button2 = Add<QPushButton>(this, "Button2");
    Button2->setText(tr("キャンセル(&N)"));
    Button3 = Add<QPushButton>(this, "Button3");
    Button3->setText(tr("適用(&A)"));
    Button3->setEnabled(false);
    for (QPushButton* button : {Button1, Button2, Button3})
        button->setAutoDefault(false);
    Button1->setDefault(true);
}

void TfrmMain::LayOut()
{
    // 全般: paper and font side by side, the decorations below them.
    auto* paper = GridOf(GroupBox1);
    paper->addWidget(Label1, 0, 0);
    paper->addWidget(ComboBox1, 0, 1, 1, 3);
    paper->addWidget(RadioButton1, 1, 0);
    paper->addWidget(RadioButton2, 1, 1);
    paper->addWidget(Image1, 1, 3, Qt::AlignRight);
    paper->addWidget(Image2, 1, 3, Qt::AlignRight);
    paper->setColumnStretch(2, 1);
    paper->setRowStretch(2, 1);

    auto* font = GridOf(GroupBox2);
    font->addWidget(Label2, 0, 0, Qt::AlignRight);
    font->addWidget(FntNameConbo, 0, 1, 1, 3);
    font->addWidget(Label3, 1, 0, Qt::AlignRight);
    auto* decoration = new QHBoxLayout;
    decoration->addWidget(FntBold);
    decoration->addWidget(FntItalic);
    decoration->addStretch(1);
    font->addLayout(decoration, 1, 1, 1, 3);
    font->addWidget(Label4, 2, 0, Qt::AlignRight);
    font->addWidget(FntSizeConbo, 2, 1);
    font->addWidget(EmbedFonts, 3, 0, 1, 4);
    font->setColumnStretch(2, 1);
    font->setRowStretch(4, 1);

    auto* tabs = new QHBoxLayout(GroupBox4);
    for (QRadioButton* r : {TabRadio1, TabRadio2, TabRadio3})
        tabs->addWidget(r);
    tabs->addStretch(1);

    auto* choices = new QGridLayout;
    choices->addWidget(CheckBox2, 0, 0);
    choices->addWidget(CheckBox22, 0, 1);
    choices->addWidget(CheckBox1, 1, 0, 1, 2);
    choices->addWidget(Bevel1, 2, 0, 1, 2);
    choices->addWidget(CheckBox6, 3, 0);
    choices->addWidget(CheckBox7, 3, 1);
    choices->addWidget(CheckBox5, 4, 0);
    choices->addWidget(CheckBox4, 4, 1);
    choices->addWidget(CheckBox8, 5, 0, Qt::AlignTop);
    choices->addWidget(GroupBox4, 5, 1);
    choices->addWidget(CheckBox3, 6, 0, 1, 2);
    choices->addWidget(Edit1, 7, 0, 1, 2);
    choices->setRowStretch(8, 1);
    choices->addWidget(SpeedButton5, 9, 1, Qt::AlignRight);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->addWidget(Image3);
    auto* preview = new QVBoxLayout;
    preview->addWidget(Label5);
    preview->addWidget(Panel1, 1);
    auto* decorations = new QHBoxLayout(GroupBox3);
    decorations->addLayout(choices, 2);
    decorations->addLayout(preview, 1);

    auto* general = GridOf(TabSheet1);
    general->addWidget(GroupBox1, 0, 0);
    general->addWidget(GroupBox2, 0, 1);
    general->addWidget(GroupBox3, 1, 0, 1, 2);
    general->setColumnStretch(0, 1);
    general->setColumnStretch(1, 1);
    general->setRowStretch(1, 1);

    // ページ設定: the settings on the left, the preview on the right.
    auto* paperSetup = GridOf(PaperSetup);
    paperSetup->addWidget(LabelCustomPaper, 0, 0);
    paperSetup->addWidget(CustomPaper, 0, 1);
    auto* margins = GridOf(MarginSetup);
    margins->addWidget(LabelMarginTop, 0, 0);
    margins->addWidget(MarginTop, 0, 1);
    margins->addWidget(LabelMarginBottom, 0, 2);
    margins->addWidget(MarginBottom, 0, 3);
    margins->addWidget(LabelMarginInside, 1, 0);
    margins->addWidget(MarginInside, 1, 1);
    margins->addWidget(LabelMarginOutside, 1, 2);
    margins->addWidget(MarginOutside, 1, 3);
    auto* columns = GridOf(ColumnSetup);
    columns->addWidget(LabelColumns, 0, 0);
    columns->addWidget(Columns, 0, 1);
    columns->addWidget(LabelColumnGap, 0, 2);
    columns->addWidget(ColumnGap, 0, 3);
    auto* wrap = GridOf(WrapSetup);
    wrap->addWidget(LabelWrap, 0, 0);
    wrap->addWidget(Wrap, 0, 1);
    wrap->addWidget(WrapMark, 0, 2);
    wrap->setColumnStretch(3, 1);
    auto* fields = GridOf(FieldSetup);
    fields->addWidget(new QLabel(tr("左"), FieldSetup), 0, 1, Qt::AlignHCenter);
    fields->addWidget(new QLabel(tr("中央"), FieldSetup), 0, 2, Qt::AlignHCenter);
    fields->addWidget(new QLabel(tr("右"), FieldSetup), 0, 3, Qt::AlignHCenter);
    auto* headerLabel = new QLabel(tr("ヘッダー(&D) :"), FieldSetup);
    headerLabel->setBuddy(HeaderLeft);
    auto* footerLabel = new QLabel(tr("フッター(&F) :"), FieldSetup);
    footerLabel->setBuddy(FooterLeft);
    fields->addWidget(headerLabel, 1, 0);
    fields->addWidget(HeaderLeft, 1, 1);
    fields->addWidget(HeaderCenter, 1, 2);
    fields->addWidget(HeaderRight, 1, 3);
    fields->addWidget(footerLabel, 2, 0);
    fields->addWidget(FooterLeft, 2, 1);
    fields->addWidget(FooterCenter, 2, 2);
    fields->addWidget(FooterRight, 2, 3);
    fields->addWidget(LabelFields, 3, 0, 1, 4);
    auto* highlight = GridOf(HighlightSetup);
    highlight->addWidget(LabelLanguage, 0, 0);
    highlight->addWidget(Language, 0, 1);
    highlight->addWidget(LabelStyle, 0, 2);
    highlight->addWidget(Style, 0, 3);
    highlight->setColumnStretch(4, 1);
    auto* setupColumn = new QVBoxLayout;
    for (QGroupBox* box : {PaperSetup, MarginSetup, ColumnSetup, WrapSetup, FieldSetup, HighlightSetup})
        setupColumn->addWidget(box);
    setupColumn->addStretch(1);
    auto* setupPreview = new QVBoxLayout;
    setupPreview->addWidget(Label16);
    setupPreview->addWidget(Image5, 1);
    auto* pageSetup = new QHBoxLayout(TabSheet5);
    pageSetup->addLayout(setupColumn, 3);
    pageSetup->addLayout(setupPreview, 1);

    // 詳細
    auto* view = GridOf(GroupBox5);
    view->addWidget(RadioButton3, 0, 0);
    view->addWidget(RadioButton4, 1, 0);
    view->addWidget(Label6, 0, 1, Qt::AlignRight);
    view->addWidget(ComboBox4, 0, 2);
    view->addWidget(Label7, 1, 1, Qt::AlignRight);
    view->addWidget(ComboBox5, 1, 2);
    view->setColumnStretch(0, 1);
    for (QGroupBox* box : {GroupBox6, GroupBox7}) {
        auto* list = new QVBoxLayout(box);
        for (QWidget* control : Controls(box))
            list->addWidget(control);
        list->addStretch(1);
    }
    auto* info = GridOf(GroupBox8);
    const std::pair<QLabel*, QWidget*> rows[] = {
        {Label10, Edit2}, {Label11, Edit3}, {Label12, Edit4}, {Label13, Edit5}, {Label14, ComboBox6}};
    int row = 0;
    for (const auto& [label, field] : rows) {
        info->addWidget(label, row, 0, Qt::AlignRight);
        info->addWidget(field, row++, 1, 1, field == ComboBox6 ? 1 : 2);
    }
    info->setColumnStretch(2, 1);
    auto* detail = GridOf(TabSheet2);
    detail->addWidget(GroupBox5, 0, 0, 1, 2);
    detail->addWidget(GroupBox6, 1, 0);
    detail->addWidget(GroupBox7, 1, 1);
    detail->addWidget(GroupBox8, 2, 0, 1, 2);
    detail->setRowStretch(3, 1);

    // 環境
    auto* environment = new QVBoxLayout(TabSheet4);
    for (QCheckBox* box : {CheckBox20, CheckBox15, CheckBox16, CheckBox17, CheckBox21})
        environment->addWidget(box);
    environment->addStretch(1);
    environment->addWidget(Bevel2);
    auto* about = new QGridLayout;
    about->addWidget(SpeedButton3, 0, 0, 2, 1, Qt::AlignTop);
    about->addWidget(Label15, 0, 1);
    about->addWidget(Label8, 1, 1);
    about->setColumnStretch(1, 1);
    environment->addLayout(about);

    // The window: the tabs (scrolled on a screen too small for them), the
    // buttons at the bottom right.
    Scroll_ = new TPageScroll(this);
    Scroll_->setFrameShape(QFrame::NoFrame);
    Scroll_->setWidgetResizable(true);
    Scroll_->setFocusPolicy(Qt::NoFocus); // the pages' controls take the focus
    Scroll_->setWidget(PageControl1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {Button1, Button2, Button3})
        buttons->addWidget(button);
    auto* window = new QVBoxLayout(this);
    window->addWidget(Scroll_, 1);
    window->addLayout(buttons);
}

void TfrmMain::SetKeyboardOrder()
{
    // Reading order on each page, then the buttons.
    const std::vector<QWidget*> order = {
        PageControl1,
        ComboBox1, RadioButton1, RadioButton2, FntNameConbo, FntBold, FntItalic, FntSizeConbo,
        EmbedFonts,
        CheckBox2, CheckBox22, CheckBox1, CheckBox6, CheckBox7, CheckBox5, CheckBox4, CheckBox8, TabRadio1,
        TabRadio2, TabRadio3, CheckBox3, Edit1, SpeedButton5,
        CustomPaper, MarginTop, MarginBottom, MarginInside, MarginOutside, Columns, ColumnGap,
        Wrap, WrapMark, HeaderLeft, HeaderCenter, HeaderRight, FooterLeft, FooterCenter,
        FooterRight, Language, Style,
        RadioButton3, RadioButton4, ComboBox4, ComboBox5, CheckBox9, CheckBox10, CheckBox11,
        CheckBox12, CheckBox13, CheckBox14, Edit2, Edit3, Edit4, Edit5, ComboBox6,
        CheckBox20, CheckBox15, CheckBox16, CheckBox17, CheckBox21, SpeedButton3,
        Button1, Button2, Button3};
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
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

void TfrmMain::UpdateGlyphs()
{
    // The letters take the colour of button texts: black on light buttons,
    // light on the dark buttons of a dark theme.
    const QColor ink = palette().color(QPalette::ButtonText);
    FntBold->setIcon(QIcon(BoldGlyph(ink)));
    FntItalic->setIcon(QIcon(ItalicGlyph(ink)));
}

void TfrmMain::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    SchedulePreview(); // the previews' pictures fit their new size
}

void TfrmMain::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::PaletteChange)
        UpdateGlyphs();
}

void TfrmMain::BindHandlers()
{
    // Check boxes and speed buttons run their click handler whenever their
    // state changes, also when the settings load sets it; radio buttons when
    // they become checked. Lists and the document fields react to the user's
    // changes only (lists) or to every change of the text (edit fields).
    const auto onToggle = [this](QAbstractButton* Button, void (TfrmMain::*Handler)()) {
        connect(Button, &QAbstractButton::toggled, this, [this, Handler](bool) { (this->*Handler)(); });
    };
    const auto onCheck = [this](QRadioButton* Button, void (TfrmMain::*Handler)()) {
        connect(Button, &QAbstractButton::toggled, this, [this, Handler](bool Checked) {
            if (Checked)
                (this->*Handler)();
        });
    };
    for (QComboBox* box : {static_cast<QComboBox*>(ComboBox1), static_cast<QComboBox*>(FntNameConbo),
                           FntSizeConbo, ComboBox4, ComboBox5, ComboBox6})
        connect(box, &QComboBox::activated, this, [this](int) { CheckBox1Click(); });
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5})
        connect(e, &QLineEdit::textChanged, this, [this](const QString&) { CheckBox1Click(); });
    // What the page looks like: every change makes a new preview.
    for (QComboBox* box : {static_cast<QComboBox*>(ComboBox1), static_cast<QComboBox*>(FntNameConbo),
                           FntSizeConbo, ComboBox6, Wrap, Style})
        connect(box, &QComboBox::currentIndexChanged, this, [this](int) { SchedulePreview(); });
    connect(Wrap, &QComboBox::activated, this, [this](int) { CheckBox1Click(); });
    connect(Style, &QComboBox::activated, this, [this](int) { CheckBox1Click(); });
    connect(Language, &QComboBox::editTextChanged, this, [this](const QString&) {
        CheckBox1Click();
        SchedulePreview();
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int) { CustomPaperChange(); });
    for (QLineEdit* e : {CustomPaper, MarginTop, MarginBottom, MarginInside, MarginOutside, ColumnGap,
                         HeaderLeft, HeaderCenter, HeaderRight, FooterLeft, FooterCenter, FooterRight,
                         Edit2})
        connect(e, &QLineEdit::textChanged, this, [this](const QString&) {
            CheckBox1Click();
            SchedulePreview();
        });
    connect(Columns, &QSpinBox::valueChanged, this, [this](int) {
        CheckBox1Click();
        SchedulePreview();
    });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{FntBold, FntItalic, WrapMark,
                                                                       TabRadio1, TabRadio2, TabRadio3})
        connect(b, &QAbstractButton::toggled, this, [this](bool) { SchedulePreview(); });
    connect(WrapMark, &QAbstractButton::toggled, this, [this](bool) { CheckBox1Click(); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             FntBold, FntItalic, EmbedFonts, CheckBox1, CheckBox2, CheckBox9, CheckBox10, CheckBox11, CheckBox12,
             CheckBox13, CheckBox14, CheckBox15, CheckBox16, CheckBox17, CheckBox20, CheckBox21,
             CheckBox22})
        onToggle(b, &TfrmMain::CheckBox1Click);
    for (QRadioButton* r : {TabRadio1, TabRadio2, TabRadio3, RadioButton3, RadioButton4})
        onCheck(r, &TfrmMain::CheckBox1Click);
    for (QCheckBox* c : {CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8})
        onToggle(c, &TfrmMain::CheckBox6Click);
    onToggle(CheckBox3, &TfrmMain::CheckBox3Click);
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString&) { Edit1Change(); });
    onCheck(RadioButton1, &TfrmMain::RadioButton1Click);
    onCheck(RadioButton2, &TfrmMain::RadioButton1Click);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

void TfrmMain::FormCreate()
{
    try {
        const ProfileFile profile(SettingsFile_);
        move(profile.ReadInteger(SectionOfWindow, "Left", 50),
             profile.ReadInteger(SectionOfWindow, "Top", 50));
        // A position stored before a monitor was unplugged or the screen
        // made smaller opens on the screen that is left.
        KeepOnScreen(this);
    } catch (...) {
        QApplication::beep();
    }
    LoadSettings(this);
    CheckBox3Click();
    CheckBox6Click();
    CustomPaperChange();
    Button3->setEnabled(false);
    setAcceptDrops(true);

    SaveDialog_ = new TSaveDialogEx(this);
    SetUpPdfSaveDialog(*SaveDialog_);
}

void TfrmMain::FormShow()
{
    if (PageControl1->currentWidget() == TabSheet1)
        RadioButton1->setFocus();
}

void TfrmMain::FormClose()
{
    ProfileFile profile(SettingsFile_);
    profile.WriteString(SectionOfWindow, "Left", std::to_string(x()));
    profile.WriteString(SectionOfWindow, "Top", std::to_string(y()));
}

void TfrmMain::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

void TfrmMain::closeEvent(QCloseEvent* Event)
{
    // A disabled window (a drop being converted) takes no input, closing included.
    if (!isEnabled()) {
        Event->ignore();
        return;
    }
    FormClose();
    Event->accept();
}

std::vector<QWidget*> TfrmMain::Controls(QWidget* Container) const
{
    std::vector<QWidget*> ordered;
    const auto found = Children_.find(Container);
    if (found == Children_.end())
        return ordered;
    for (QWidget* control : found->second)
        if (IsGraphicControl(control))
            ordered.push_back(control);
    for (QWidget* control : found->second)
        if (!IsGraphicControl(control))
            ordered.push_back(control);
    return ordered;
}

void TfrmMain::LoadSettings(QWidget* Container)
{
    const ProfileFile profile(SettingsFile_);
    const std::string section = Ansi(Container->objectName());
    for (QWidget* control : Controls(Container)) {
        const std::string key = Ansi(control->objectName());
        if (auto* radio = qobject_cast<QRadioButton*>(control)) {
            const int value = profile.ReadInteger(section, key, -1);
            if (value == 0 || value == 1)
                SetRadioChecked(radio, value == 1);
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            const int value = profile.ReadInteger(section, key, -1);
            if (value == 0 || value == 1)
                check->setChecked(value == 1);
        } else if (auto* speed = qobject_cast<TSpeedButton*>(control)) {
            const int value = profile.ReadInteger(section, key, -1);
            if (value == 0 || value == 1)
                speed->SetDown(value == 1);
        } else if (auto* box = qobject_cast<QComboBox*>(control); box && HasStoredValues(box)) {
            ShowStoredValue(box, profile.HasKey(section, key)
                                     ? std::optional(profile.ReadString(section, key, "", EditBufferSize))
                                     : std::nullopt);
        } else if (auto* box = qobject_cast<QComboBox*>(control)) {
            const int value = profile.ReadInteger(section, key, ListDefault(box->property("Tag").toInt()));
            if (value >= 0 && value < box->count())
                box->setCurrentIndex(value);
        } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            const int value = profile.ReadInteger(section, key, spin->value());
            if (value >= spin->minimum() && value <= spin->maximum())
                spin->setValue(value);
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            field->setText(Native(profile.ReadString(section, key, "", EditBufferSize)));
        }
        if (!IsGraphicControl(control) && Children_.count(control) && !Children_.at(control).empty())
            LoadSettings(control);
    }
}

bool TfrmMain::SaveSettings(QWidget* Container, QString* Failure)
{
    ProfileFile profile(SettingsFile_);
    return SaveSettingsTo(profile, Container, Failure);
}

bool TfrmMain::SaveSettingsTo(ProfileFile& Profile, QWidget* Container, QString* Failure)
{
    const std::string section = Ansi(Container->objectName());
    bool written = true;
    // Every control is tried; the first failure is the one told.
    const auto told = [&](bool Done) {
        if (Done || !written)
            return;
        const int error = errno;
        written = false;
        if (Failure)
            *Failure = QString::fromStdString(SystemErrorText(error ? error : EIO));
    };
    const auto write = [&](const std::string& key, const std::string& value) {
        told(Profile.WriteString(section, key, value));
    };
    for (QWidget* control : Controls(Container)) {
        const std::string key = Ansi(control->objectName());
        if (auto* radio = qobject_cast<QRadioButton*>(control)) {
            write(key, radio->isChecked() ? "1" : "0");
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            write(key, check->isChecked() ? "1" : "0");
        } else if (auto* box = qobject_cast<QComboBox*>(control); box && HasStoredValues(box)) {
            write(key, StoredValueOf(box));
        } else if (auto* box = qobject_cast<QComboBox*>(control)) {
            write(key, std::to_string(box->currentIndex()));
        } else if (auto* speed = qobject_cast<TSpeedButton*>(control)) {
            write(key, speed->Down() ? "1" : "0");
        } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            write(key, std::to_string(spin->value()));
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            // A header or footer field left empty keeps today's text: its key
            // is absent (a stored empty field, which blanks it, stays as it
            // was unless the user emptied the field).
            if (!IsTemplateField(field) || !field->text().isEmpty())
                write(key, Ansi(field->text()));
            else if (field->isModified())
                told(Profile.DeleteKey(section, key));
        }
        if (!IsGraphicControl(control) && Children_.count(control) && !Children_.at(control).empty()) {
            QString inner;
            if (!SaveSettingsTo(Profile, control, &inner) && written) {
                written = false;
                if (Failure)
                    *Failure = inner;
            }
        }
    }
    return written;
}

void TfrmMain::CheckBox1Click()
{
    Button3->setEnabled(true);
}

void TfrmMain::CheckBox3Click()
{
    const bool header = CheckBox3->isChecked();
    Edit1->setEnabled(header);
    QPalette pal = Edit1->palette();
    const QColor colour = palette().color(header ? QPalette::Base : QPalette::Button);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, colour);
    Edit1->setPalette(pal);
    CheckBox6Click();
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
    const bool custom = ComboBox1->currentIndex() == kCustomPaperIndex;
    LabelCustomPaper->setEnabled(custom);
    CustomPaper->setEnabled(custom);
}

void TfrmMain::SchedulePreview()
{
    PreviewTimer_->start();
}

void TfrmMain::RefreshPreview()
{
    PreviewTimer_->stop();
    ShowPreview();
}

void TfrmMain::ShowPreview()
{
    // The stored settings with the choices on screen over them, in memory:
    // nothing is written.
    ProfileFile Settings = ProfileFile::FromText(ReadRegularFile(SettingsFile_).value_or(""), SettingsFile_);
    QString Failure;
    SaveSettingsTo(Settings, this, &Failure);
    // The picture fits the larger of the two places that show it.
    const QSize Box = Image3->size().expandedTo(Image5->size()).expandedTo(QSize(102, 145)) *
                      devicePixelRatio();
    const bool Made = Preview_->Render(Settings, Box);
    // Each place shows it scaled to its own size, also after the window or
    // a hidden tab's page is resized: the picture never asks for more room
    // than the layout gave the place.
    for (TImage* Image : {Image3, Image5}) {
        Image->SetPage(Made ? Preview_->Page() : QImage());
        if (!Made)
            Image->setText(Preview_->Problem());
    }
}

QImage TfrmMain::PreviewImage() const
{
    return Preview_->Page();
}

QString TfrmMain::PreviewProblem() const
{
    return Preview_->Problem();
}

std::vector<double> TfrmMain::PreviewLineStarts() const
{
    return Preview_->LineStarts();
}

bool TfrmMain::eventFilter(QObject* Watched, QEvent* Event)
{
    // Tab enters a set of radio buttons at its checked one (the arrow keys
    // move within the set): an unchecked one passes the focus on.
    if (Event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(Event)->reason();
        auto* radio = qobject_cast<QRadioButton*>(Watched);
        if (radio && !radio->isChecked() &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            const auto siblings = radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
            if (std::any_of(siblings.begin(), siblings.end(), [](QRadioButton* r) { return r->isChecked(); }))
                focusNextPrevChild(reason == Qt::TabFocusReason);
        }
        return QWidget::eventFilter(Watched, Event);
    }
    // Ctrl+PageDown and Ctrl+PageUp switch the page also from a list or a
    // number field, which would take them as a change of their value.
    if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        const bool next = key->key() == Qt::Key_PageDown, previous = key->key() == Qt::Key_PageUp;
        if ((next || previous) && key->modifiers() == Qt::ControlModifier) {
            if (Event->type() == QEvent::KeyPress) {
                const int count = PageControl1->count();
                PageControl1->setCurrentIndex((PageControl1->currentIndex() + (next ? 1 : count - 1)) % count);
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
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        Button2->click();
        return;
    }
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        !(Event->modifiers() & ~Qt::KeypadModifier)) {
        Button1->click();
        return;
    }
    QWidget::keyPressEvent(Event);
}

void TfrmMain::FillPaperList(bool Portrait)
{
    const QStringList names = PaperNames(Portrait);
    for (int i = 0; i < ComboBox1->count() && i < names.size(); ++i)
        ComboBox1->setItemText(i, names[i]);
}

void TfrmMain::RadioButton1Click()
{
    Button3->setEnabled(true);
    const int selected = ComboBox1->currentIndex();
    const bool portrait = RadioButton1->isChecked();
    Image1->setVisible(portrait);
    Image2->setVisible(!portrait);
    FillPaperList(portrait);
    ComboBox1->setCurrentIndex(selected);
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
    const QPixmap& Flag = Index <= 1 ? IM_JPN->Picture() : Im_USA->Picture();
    const int FlagHeight = qRound(Flag.deviceIndependentSize().height());
    Painter.drawPixmap(Rect.left() + 8, Rect.top() + (Rect.height() - FlagHeight) / 2, Flag);
    Painter.drawText(QRect(Rect.left() + 29, Rect.top(), Rect.width() - 29, Rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, FntNameConbo->itemText(Index));
}

bool TfrmMain::Button3Click()
{
    QString failure;
    {
        setEnabled(false);
        const TEnableAgain enableAgain{this};
        if (SaveSettings(this, &failure)) {
            for (QLineEdit* field : findChildren<QLineEdit*>())
                field->setModified(false);
            Button3->setEnabled(false);
            return true;
        }
    }
    // Nothing is lost: the window stays open with the changes, Apply stays
    // available for another try.
    Button3->setEnabled(true);
    ShowMessageBox(this,
                   tr("設定ファイル %1 に書き込めません。\n%2\n変更はまだ保存されていません。")
                       .arg(QString::fromStdString(SettingsFile_), failure),
                   QMessageBox::Critical, QMessageBox::Ok);
    return false;
}

void TfrmMain::Button1Click()
{
    if (Button3Click())
        close();
}

void TfrmMain::Button2Click()
{
    close();
}

void TfrmMain::SpeedButton5Click()
{
    QDesktopServices::openUrl(ReadmeUrl());
}

void TfrmMain::SpeedButton3Click()
{
    QDesktopServices::openUrl(WebPageUrl());
}

QUrl TfrmMain::ReadmeUrl()
{
    return QUrl::fromLocalFile(ProgramDocument(QStringLiteral("readme.txt")));
}

QUrl TfrmMain::WebPageUrl()
{
    // The project has no web page of its own yet: its README stands in, and
    // the installed documentation folder where the README is not found.
    const QString readme = ProgramDocument(QStringLiteral("README.md"));
    if (QFileInfo::exists(readme))
        return QUrl::fromLocalFile(readme);
    return QUrl::fromLocalFile(QFileInfo(readme).absolutePath() + '/');
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* Event)
{
    if (!LocalFiles(Event->mimeData()).empty())
        Event->acceptProposedAction();
}

void TfrmMain::dragMoveEvent(QDragMoveEvent* Event)
{
    if (!LocalFiles(Event->mimeData()).empty())
        Event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* Event)
{
    const std::vector<std::string> paths = LocalFiles(Event->mimeData());
    if (paths.empty())
        return;
    Event->acceptProposedAction();
    DropFiles(paths);
}

namespace {

// A batch run of files dropped on the settings window: the window owns the
// questions, comes to the front once the files are collected and is disabled
// while the output name is settled and the conversion runs. A failure shows
// the exception's own message.
class TDropWindows : public TBatchWindows {
public:
    TDropWindows(TfrmMain* Window, TSaveDialogEx& SaveDialog)
        : TBatchWindows(Window, SaveDialog), Window_(Window)
    {
    }
    void Collected() override
    {
        // Also when nothing usable was dropped.
        Window_->raise();
        Window_->activateWindow();
    }
    bool MayReplace(const std::string& OutputName) override
    {
        Window_->setEnabled(false);
        return TBatchWindows::MayReplace(OutputName);
    }
    bool ConversionStarts(const std::string&) override
    {
        Window_->setEnabled(false);
        return true;
    }
    // The settings window's own progress window is used.
    std::unique_ptr<TProgressView> CreateProgressView() override { return nullptr; }
    void ReportError(const std::exception& Error) override
    {
        ShowMessageBox(Window_, QString::fromUtf8(Error.what()), QMessageBox::Critical,
                       QMessageBox::Ok);
    }

private:
    TfrmMain* Window_;
};

} // namespace

void TfrmMain::DropFiles(const std::vector<std::string>& Paths)
{
    // The conversion reads the stored settings: changes not applied yet are
    // applied first, or knowingly left out.
    if (Button3->isEnabled()) {
        const QMessageBox::StandardButton answer = ShowMessageBox(
            this, tr("設定の変更がまだ適用されていません。変換の前に適用しますか？\n"
                     "「いいえ」を選ぶと、保存されている設定で変換します。"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !Button3Click()))
            return;
    }
    // Whatever happens, the window is usable again afterwards.
    const TEnableAgain enableAgain{this};
    TDropWindows windows(this, *SaveDialog_);
    TBatchOptions options;
    options.SettingsFile = SettingsFile_;
    windows.ReportOutcome(RunBatchOnWorker(Paths, options, windows));
}
