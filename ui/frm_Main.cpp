/*
 * The settings window of the conversion: it builds its controls by hand at fixed positions, keeps
 * a per-container list of them in creation order, and reads and writes their values in a profile
 * settings file, where the section is a container's object name and the key a control's object
 * name. Construction runs CreateControls, BindHandlers and then FormCreate. FormCreate loads the
 * window position and every control and then turns Apply (Button3) off again. After that, any
 * change the user makes turns Apply on through the click handlers. Apply writes the whole tree
 * back, and OK applies and then closes. Files dropped on the window are converted by a batch run
 * on a worker thread, with the window disabled and any unapplied changes offered for applying
 * first.
 */
#include "ui/frm_Main.h"

#include "ui/BatchWindows.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "ui/DialogEx.h"
#include "platform/FileSystem.h"
#include "ui/FormFont.h"
#include "ui/FormLayout.h"
#include "ui/MessageBoxes.h"
#include "ui/WindowThread.h"
#include "platform/Messages.h"
#include "convert/PDF_Unit.h"
#include "ui/Preview.h"
#include "platform/ProfileFile.h"
#include "ui/frm_MainControls.h"
#include "ui/frm_MainPictures.h"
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
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <exception>

namespace {

// Holds the window's Left and Top and is also the window's object name, so the settings walk keeps
// the window's own direct controls (the tab control) in this same section.
const char* const SectionOfWindow = "frmMain";
// The documents of the program: beside it in a build folder, in the
// installed documentation otherwise.
const char* const InstalledDocFolder = "../share/doc/qorva";

// No existence check is made on the installed path, so a path is returned in every case; ReadmeUrl
// opens it as it is, and WebPageUrl checks it itself.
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
    // The text goes through UTF-8 (toStdString) and is then converted by AnsiFromNative; Native
    // takes the reverse path. Both serve section names, keys and edit-field texts.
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
    // The destructor runs on a normal return and while an exception unwinds, so the early return
    // in Button3Click and an exception out of the batch run in DropFiles both leave the window
    // enabled.
    ~TEnableAgain() { Window->setEnabled(true); }
};

// Checks or unchecks a radio button. Qt refuses to uncheck the checked
// button of an exclusive set, so exclusivity is lifted for that moment.
void SetRadioChecked(QRadioButton* Button, bool Checked)
{
    // Checking a button, or unchecking one that is already unchecked, needs no help. Example:
    // LoadSettings reads RadioButton1=0 while it is checked, so it takes the path below, and
    // RadioButton2=1 then checks the other button.
    if (Checked || !Button->isChecked()) {
        Button->setChecked(Checked);
        return;
    }
    // With exclusivity off, the checked button can be unchecked, which leaves its group with no
    // button checked. Exclusivity is turned back on so that later clicks by the user stay
    // exclusive.
    Button->setAutoExclusive(false);
    Button->setChecked(false);
    Button->setAutoExclusive(true);
}

// The default of a list's stored index, chosen by the list's Tag.
int ListDefault(int Tag)
{
    // Tags come from the list helper in CreateControls: 0 paper, 1 font, 2 size, 3 open action, 4
    // page layout, 5 binding. The result is an item index; for example, Tag 2 gives 6, the seventh
    // size, which is "9" because the sizes start at 3. An unknown tag gives -1, which the range
    // check in LoadSettings rejects.
    switch (Tag) {
    case 0: return 1;  // paper size: A4
    case 1: return 0;  // font: MS Gothic
    case 2: return 6;  // font size: 9
    case 3: return 2;  // open action: fit width
    case 4: return 2;  // page layout: continuous
    case 5: return 0;  // binding: left
    default: return -1;
    }
}

// Labels, bevels and speed buttons: Controls visits these first in each container, and the
// settings walk never descends into them.
bool IsGraphicControl(const QWidget* Control)
{
    return qobject_cast<const QLabel*>(Control) || qobject_cast<const TBevel*>(Control) ||
           qobject_cast<const TSpeedButton*>(Control);
}

// Only local-file URLs are kept, converted to the file system's 8-bit encoding by encodeName. Null
// data, data without URLs and remote URLs all give an empty list, and the drag handlers refuse
// such drops.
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

// Both lists hold the same five sizes in the same order with width and height swapped, so an index
// names the same paper in either orientation. RadioButton1Click relies on this when it refills the
// list. Index 1 is the A4 entry that ListDefault picks for Tag 0.
const QStringList PortraitPapers = {
    QStringLiteral("A3 ( 297x420ミリ )"), QStringLiteral("A4 ( 210x297ミリ )"),
    QStringLiteral("A5 ( 148x210ミリ )"), QStringLiteral("B4 ( 257x364ミリ )"),
    QStringLiteral("B5 ( 182x257ミリ )")};
const QStringList LandscapePapers = {
    QStringLiteral("A3 ( 420x297ミリ )"), QStringLiteral("A4 ( 297x210ミリ )"),
    QStringLiteral("A5 ( 210x148ミリ )"), QStringLiteral("B4 ( 364x257ミリ )"),
    QStringLiteral("B5 ( 257x182ミリ )")};

} // namespace

// CustomizeWindowHint with only the title, system-menu and close hints gives a frame without
// minimise or maximise buttons.
TfrmMain::TfrmMain(const std::string& SettingsFile, QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      SettingsFile_(SettingsFile)
{
    setObjectName(QString::fromLatin1(SectionOfWindow));
    setWindowTitle(QStringLiteral("PDF Vellumark - Text Edition v1.00"));
    // With delete-on-close off, closing only hides the window and the object stays alive.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(FormFont());
    // A dialog border: the window cannot be resized.
    setFixedSize(546, 464);

    // The controls must exist before they are connected. Connecting before FormCreate means that
    // loading fires the handlers, which is why FormCreate turns Apply off afterwards.
    CreateControls();
    BindHandlers();
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // FormDestroy
    delete SaveDialog_;
    // This pairs with the dialog that FormCreate creates.
    SaveDialog_ = nullptr;
}

void TfrmMain::Register(QWidget* Container, QWidget* Control)
{
    // The order of registration is the order in which the settings walk visits a container's
    // controls, independent of Qt's own child order.
    Children_[Container].push_back(Control);
}

// Arguments after the geometry go to T's constructor after the parent, as the item height does for
// TOwnerDrawComboBox. A zero width or height only moves the control and leaves its size to the
// control; the label helper sizes its labels afterwards.
template <class T, class... Args>
T* TfrmMain::Add(QWidget* Container, const char* Name, int X, int Y, int W, int H,
                 Args&&... Arguments)
{
    T* control = new T(Container, std::forward<Args>(Arguments)...);
    control->setObjectName(QString::fromLatin1(Name));
    if (W > 0 && H > 0)
        control->setGeometry(X, Y, W, H);
    else
        control->move(X, Y);
    Register(Container, control);
    return control;
}

void TfrmMain::CreateControls()
{
    // Creation order matters: within each container the settings walk visits
    // the controls in creation order, so the keyed controls are created in
    // the order the settings file lists them.
    PageControl1 = Add<QTabWidget>(this, "PageControl1", 8, 8, 529, 417);
    // The page is created without a parent, and addTab takes it over. Registering it under
    // PageControl1 makes each tab page its own section in the settings file, named TabSheet1,
    // TabSheet2 and TabSheet4.
    const auto addPage = [this](const char* Name, const QString& Caption) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(Name));
        PageControl1->addTab(page, Caption);
        Register(PageControl1, page);
        return page;
    };
    TabSheet1 = addPage("TabSheet1", QStringLiteral("全般"));
    TabSheet2 = addPage("TabSheet2", QStringLiteral("詳細"));
    TabSheet4 = addPage("TabSheet4", QStringLiteral("環境"));

    const auto label = [this](QWidget* Container, const char* Name, int X, int Y,
                              const QString& Caption) {
        // Size 0 makes Add only move the label; adjustSize then fits it to its caption.
        auto* l = Add<QLabel>(Container, Name, X, Y, 0, 0);
        l->setText(Caption);
        l->adjustSize();
        return l;
    };
    const auto checkBox = [this](QWidget* Container, const char* Name, int X, int Y, int W, int H,
                                 const QString& Caption, bool Checked) {
        auto* box = Add<QCheckBox>(Container, Name, X, Y, W, H);
        box->setText(Caption);
        box->setChecked(Checked);
        return box;
    };
    const auto radioButton = [this](QWidget* Container, const char* Name, int X, int Y, int W,
                                    int H, const QString& Caption, bool Checked) {
        auto* button = Add<QRadioButton>(Container, Name, X, Y, W, H);
        button->setText(Caption);
        button->setChecked(Checked);
        return button;
    };
    const auto list = [](QComboBox* Box, const QStringList& Items, int Tag) {
        Box->addItems(Items);
        // No item is chosen until LoadSettings sets the stored index, or the default from
        // ListDefault when the key is missing.
        Box->setCurrentIndex(-1);
        // The dynamic "Tag" property is what LoadSettings passes to ListDefault.
        Box->setProperty("Tag", Tag);
    };
    const auto image = [this](QWidget* Container, const char* Name, int X, int Y, int W, int H,
                              const QPixmap& Picture, bool Visible) {
        auto* i = Add<TImage>(Container, Name, X, Y, W, H);
        i->SetPicture(Picture);
        i->setVisible(Visible);
        return i;
    };
    const auto edit = [this](QWidget* Container, const char* Name, int X, int Y, int W, int H,
                             int MaxLength) {
        auto* e = Add<QLineEdit>(Container, Name, X, Y, W, H);
        // This limits what can be typed; Edit1's 500 equals the read buffer EditBufferSize.
        e->setMaxLength(MaxLength);
        return e;
    };

    // 全般: paper
    GroupBox1 = Add<QGroupBox>(TabSheet1, "GroupBox1", 8, 8, 249, 129);
    GroupBox1->setTitle(QStringLiteral("用紙のサイズ"));
    Label1 = label(GroupBox1, "Label1", 16, 32, QStringLiteral("標準(&S) :"));
    ComboBox1 = Add<TOwnerDrawComboBox>(GroupBox1, "ComboBox1", 72, 28, 161, 24, 18);
    list(ComboBox1, PortraitPapers, 0);
    ComboBox1->OnDrawItem = [this](QPainter& P, const QRect& R, int I) { DrawPaperItem(P, R, I); };
    Label1->setBuddy(ComboBox1);
    RadioButton1 = radioButton(GroupBox1, "RadioButton1", 16, 88, 57, 17, QStringLiteral("縦(&R)"), true);
    RadioButton2 = radioButton(GroupBox1, "RadioButton2", 88, 88, 57, 17, QStringLiteral("横(&L)"), false);
    // Image1 and Image2 sit almost on top of each other, and RadioButton1Click shows one of them
    // by orientation. Image4 stays hidden and only supplies the picture that DrawPaperItem paints.
    Image1 = image(GroupBox1, "Image1", 185, 76, 32, 32, PortraitPagePicture(), true);
    Image2 = image(GroupBox1, "Image2", 185, 78, 32, 32, LandscapePagePicture(), false);
    Image4 = image(GroupBox1, "Image4", 152, 104, 16, 16, PaperSheetPicture(), false);

    // 全般: font
    GroupBox2 = Add<QGroupBox>(TabSheet1, "GroupBox2", 264, 8, 249, 129);
    GroupBox2->setTitle(QStringLiteral("フォントの種類"));
    Label2 = label(GroupBox2, "Label2", 16, 32, QStringLiteral("フォント(&F) :"));
    Label3 = label(GroupBox2, "Label3", 32, 66, QStringLiteral("装飾(&K) :"));
    FntBold = Add<TSpeedButton>(GroupBox2, "FntBold", 90, 64, 23, 22);
    FntBold->setCheckable(true);
    FntBold->setToolTip(QStringLiteral("太字"));
    FntItalic = Add<TSpeedButton>(GroupBox2, "FntItalic", 117, 64, 23, 22);
    FntItalic->setCheckable(true);
    FntItalic->setToolTip(QStringLiteral("斜体"));
    Label3->setBuddy(FntBold);
    FntNameConbo = Add<TOwnerDrawComboBox>(GroupBox2, "FntNameConbo", 88, 28, 145, 24, 18);
    list(FntNameConbo,
         {QStringLiteral("MS ゴシック"), QStringLiteral("MS 明朝"), QStringLiteral("Courier"),
          QStringLiteral("Helvetica (P)"), QStringLiteral("Times Roman (P)")},
         1);
    FntNameConbo->OnDrawItem = [this](QPainter& P, const QRect& R, int I) { DrawFontItem(P, R, I); };
    Label2->setBuddy(FntNameConbo);
    Label4 = label(GroupBox2, "Label4", 26, 98, QStringLiteral("サイズ(&I) :"));
    FntSizeConbo = Add<QComboBox>(GroupBox2, "FntSizeConbo", 90, 96, 54, 20);
    {
        QStringList sizes;
        // Sizes 3 to 26 make 24 items, and four larger sizes follow, 28 items in all.
        for (int size = 3; size <= 26; ++size)
            sizes << QString::number(size);
        sizes << QStringLiteral("28") << QStringLiteral("36") << QStringLiteral("48")
              << QStringLiteral("72");
        list(FntSizeConbo, sizes, 2);
    }
    Label4->setBuddy(FntSizeConbo);
    // Both flag images stay hidden; DrawFontItem takes its pictures from them.
    IM_JPN = image(GroupBox2, "IM_JPN", 193, 103, 16, 11, JapaneseFlagPicture(), false);
    Im_USA = image(GroupBox2, "Im_USA", 217, 103, 16, 11, UnitedStatesFlagPicture(), false);

    // 全般: decorations
    GroupBox3 = Add<QGroupBox>(TabSheet1, "GroupBox3", 8, 144, 505, 233);
    GroupBox3->setTitle(QStringLiteral("付加情報の追加"));
    SpeedButton5 = Add<TSpeedButton>(GroupBox3, "SpeedButton5", 472, 204, 23, 21);
    SpeedButton5->setAutoRaise(true);
    SpeedButton5->setIcon(QIcon(ReadmeGlyph()));
    SpeedButton5->setToolTip(QStringLiteral("readme.txt を開く"));
    CheckBox2 = checkBox(GroupBox3, "CheckBox2", 16, 24, 113, 17, QStringLiteral("しおりを作成する"), true);
    CheckBox3 = checkBox(GroupBox3, "CheckBox3", 16, 160, 97, 17, QStringLiteral("ヘッダー"), true);
    CheckBox4 = checkBox(GroupBox3, "CheckBox4", 168, 112, 97, 17, QStringLiteral("ページ番号"), true);
    CheckBox5 = checkBox(GroupBox3, "CheckBox5", 16, 112, 81, 17, QStringLiteral("作成日"), true);
    CheckBox6 = checkBox(GroupBox3, "CheckBox6", 16, 88, 137, 17, QStringLiteral("文字をボックスで囲む"), true);
    CheckBox7 = checkBox(GroupBox3, "CheckBox7", 168, 88, 113, 17, QStringLiteral("ラインを描画する"), false);
    Edit1 = edit(GroupBox3, "Edit1", 32, 192, 273, 20, 500);
    Edit1->setToolTip(QStringLiteral("空欄にするとファイル名が適用されます"));
    Edit1->setEnabled(false);
    CheckBox1 = checkBox(GroupBox3, "CheckBox1", 16, 50, 233, 17, QStringLiteral("文書ファイルを圧縮する(&C)"), true);
    CheckBox8 = checkBox(GroupBox3, "CheckBox8", 16, 136, 81, 17, QStringLiteral("行番号"), false);
    Bevel1 = Add<TBevel>(GroupBox3, "Bevel1", 15, 75, 298, 7);
    GroupBox4 = Add<QGroupBox>(GroupBox3, "GroupBox4", 168, 142, 137, 41);
    GroupBox4->setTitle(QStringLiteral("タブの文字数"));
    TabRadio1 = radioButton(GroupBox4, "TabRadio1", 16, 16, 33, 17, QStringLiteral("2"), false);
    TabRadio2 = radioButton(GroupBox4, "TabRadio2", 56, 16, 33, 17, QStringLiteral("4"), false);
    TabRadio3 = radioButton(GroupBox4, "TabRadio3", 96, 16, 33, 17, QStringLiteral("8"), true);
    Label5 = label(GroupBox3, "Label5", 336, 16, QStringLiteral("プレビュー"));
    Panel1 = Add<TPanel>(GroupBox3, "Panel1", 336, 32, 153, 163);
    Image3 = Add<TImage>(Panel1, "Image3", 26, 9, PreviewWidth, PreviewHeight);
    // The header field follows the header box; the design state is disabled
    // with the button-face colour until the loaded state says otherwise.
    {
        // The disabled look is set for the current colour group only; CheckBox3Click later sets
        // all three groups from the window's palette.
        QPalette pal = Edit1->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        Edit1->setPalette(pal);
    }
    // Keyboard order follows the page's layout, not the creation order.
    setTabOrder(CheckBox2, CheckBox1);
    setTabOrder(CheckBox1, CheckBox6);
    setTabOrder(CheckBox6, CheckBox7);
    setTabOrder(CheckBox7, CheckBox5);
    setTabOrder(CheckBox5, CheckBox4);
    setTabOrder(CheckBox4, CheckBox8);
    setTabOrder(CheckBox8, TabRadio1);
    setTabOrder(TabRadio1, TabRadio2);
    setTabOrder(TabRadio2, TabRadio3);
    setTabOrder(TabRadio3, CheckBox3);
    setTabOrder(CheckBox3, Edit1);

    // 詳細: initial view
    GroupBox5 = Add<QGroupBox>(TabSheet2, "GroupBox5", 7, 8, 506, 89);
    GroupBox5->setTitle(QStringLiteral("初期表示"));
    RadioButton3 = radioButton(GroupBox5, "RadioButton3", 16, 24, 113, 17, QStringLiteral("ページのみ(&P)"), false);
    RadioButton4 = radioButton(GroupBox5, "RadioButton4", 16, 56, 137, 17, QStringLiteral("しおりとページ(&B)"), true);
    Label6 = label(GroupBox5, "Label6", 232, 24, QStringLiteral("倍率(&M) :"));
    ComboBox4 = Add<QComboBox>(GroupBox5, "ComboBox4", 296, 20, 145, 20);
    list(ComboBox4,
         {QStringLiteral("デフォルト"), QStringLiteral("全体表示"), QStringLiteral("幅に合わせる"),
          QStringLiteral("実際の大きさ")},
         3);
    Label6->setBuddy(ComboBox4);
    Label7 = label(GroupBox5, "Label7", 176, 61, QStringLiteral("ページレイアウト(&L) :"));
    ComboBox5 = Add<QComboBox>(GroupBox5, "ComboBox5", 296, 57, 145, 20);
    list(ComboBox5,
         {QStringLiteral("デフォルト"), QStringLiteral("単一ページ"), QStringLiteral("連続"),
          QStringLiteral("見開きページ")},
         4);
    Label7->setBuddy(ComboBox5);

    GroupBox6 = Add<QGroupBox>(TabSheet2, "GroupBox6", 8, 104, 257, 105);
    GroupBox6->setTitle(QStringLiteral("ウインドウオプション"));
    CheckBox9 = checkBox(GroupBox6, "CheckBox9", 16, 24, 233, 17, QStringLiteral("ページにウインドウサイズを合わせる(&R)"), false);
    CheckBox10 = checkBox(GroupBox6, "CheckBox10", 16, 48, 233, 17, QStringLiteral("ウインドウを画面中央に配置(&C)"), false);
    CheckBox11 = checkBox(GroupBox6, "CheckBox11", 16, 72, 233, 17, QStringLiteral("全画面表示で開く(&F)"), false);

    GroupBox7 = Add<QGroupBox>(TabSheet2, "GroupBox7", 272, 104, 241, 105);
    GroupBox7->setTitle(QStringLiteral("ユーザーインターフェイスオプション"));
    CheckBox12 = checkBox(GroupBox7, "CheckBox12", 16, 24, 217, 17, QStringLiteral("メニューバーを非表示(&U)"), false);
    CheckBox13 = checkBox(GroupBox7, "CheckBox13", 16, 48, 217, 17, QStringLiteral("ツールバーを非表示(&H)"), false);
    CheckBox14 = checkBox(GroupBox7, "CheckBox14", 16, 72, 217, 17, QStringLiteral("ウインドウコントロールを非表示(&W)"), false);

    // 詳細: document information
    GroupBox8 = Add<QGroupBox>(TabSheet2, "GroupBox8", 8, 216, 505, 161);
    GroupBox8->setTitle(QStringLiteral("書類の情報"));
    Label10 = label(GroupBox8, "Label10", 34, 24, QStringLiteral("タイトル(&T) :"));
    Edit2 = edit(GroupBox8, "Edit2", 112, 20, 325, 20, 250);
    Label11 = label(GroupBox8, "Label11", 10, 50, QStringLiteral("サブタイトル(&S) :"));
    Edit3 = edit(GroupBox8, "Edit3", 112, 46, 325, 20, 250);
    Label12 = label(GroupBox8, "Label12", 34, 76, QStringLiteral("作成者(&A) :"));
    Edit4 = edit(GroupBox8, "Edit4", 112, 72, 325, 20, 250);
    Label13 = label(GroupBox8, "Label13", 16, 102, QStringLiteral("キーワード(&K) :"));
    Edit5 = edit(GroupBox8, "Edit5", 112, 98, 325, 20, 250);
    Label14 = label(GroupBox8, "Label14", 36, 124, QStringLiteral("綴じ方(&B) :"));
    ComboBox6 = Add<QComboBox>(GroupBox8, "ComboBox6", 112, 125, 57, 20);
    list(ComboBox6, {QStringLiteral("左"), QStringLiteral("右")}, 5);
    Label10->setBuddy(Edit2);
    Label11->setBuddy(Edit3);
    Label12->setBuddy(Edit4);
    Label13->setBuddy(Edit5);
    Label14->setBuddy(ComboBox6);

    // 環境
    CheckBox20 = checkBox(TabSheet4, "CheckBox20", 16, 22, 265, 17, QStringLiteral("Acrobat / Acrobat Readerで表示する(&S)"), true);
    CheckBox15 = checkBox(TabSheet4, "CheckBox15", 16, 48, 265, 17, QStringLiteral("PDFファイルの保存先を確認する(&P)"), false);
    CheckBox16 = checkBox(TabSheet4, "CheckBox16", 16, 75, 265, 17, QStringLiteral("既存のPDFファイルの上書きを確認する(&R)"), true);
    CheckBox17 = checkBox(TabSheet4, "CheckBox17", 16, 99, 265, 17, QStringLiteral("ページの順番を選択する(&C)"), true);
    Bevel2 = Add<TBevel>(TabSheet4, "Bevel2", 16, 320, 489, 9);
    SpeedButton3 = Add<TSpeedButton>(TabSheet4, "SpeedButton3", 16, 341, 30, 30);
    SpeedButton3->setAutoRaise(true);
    SpeedButton3->setCursor(Qt::PointingHandCursor);
    SpeedButton3->setIcon(QIcon(WebPageGlyph()));
    SpeedButton3->setIconSize(QSize(24, 24));
    SpeedButton3->setToolTip(QStringLiteral("作者のホームページへ"));
    Label15 = label(TabSheet4, "Label15", 56, 344, QStringLiteral("PDF Vellumark - Text Edition v1.00"));
    Label8 = label(TabSheet4, "Label8", 56, 360,
                   QStringLiteral("テキストファイルをPDF文書に変換するフリーソフトウェアです。"));

    // The buttons: none of them is pressed by Enter or Escape.
    Button1 = Add<QPushButton>(this, "Button1", 270, 434, 80, 23);
    Button1->setText(QStringLiteral("OK"));
    Button2 = Add<QPushButton>(this, "Button2", 360, 434, 80, 23);
    Button2->setText(QStringLiteral("キャンセル"));
    Button3 = Add<QPushButton>(this, "Button3", 448, 434, 80, 23);
    Button3->setText(QStringLiteral("適用(&A)"));
    Button3->setEnabled(false);
    for (QPushButton* button : {Button1, Button2, Button3}) {
        // The window is a plain widget, so autoDefault is also switched off, so that no button
        // takes Enter when it has focus.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    PageControl1->setCurrentWidget(TabSheet1);
    // This uses the palette as it stands now; later theme changes reach UpdateGlyphs through
    // changeEvent.
    UpdateGlyphs();

    // The owner-drawn lists write their text 27 pixels into the text field
    // (see DrawPaperItem): room the layout keeps for the pictures.
    for (QComboBox* box : {static_cast<QComboBox*>(ComboBox1), static_cast<QComboBox*>(FntNameConbo)})
        box->setProperty("ItemTextOffset", 27);
    FitControlsToFont(this);
    // The preview's caption sits between the group's frame and the panel; a
    // font too tall for that room takes it from the panel's margins (the
    // miniature stays whole, in the middle of the panel).
    if (const int shortfall = Label5->geometry().bottom() + 1 - Panel1->y(); shortfall > 0) {
        // Example: Label5 at y 16 and 25 high ends at 40, while the panel starts at 32; the
        // shortfall is 40 + 1 − 32 = 9, so the panel moves to 41 and shrinks from 163 to 154.
        Panel1->setGeometry(Panel1->x(), Panel1->y() + shortfall, Panel1->width(),
                            Panel1->height() - shortfall);
        // The image is centred again in the shorter panel. The max with the frame width keeps it
        // off the border when the panel has become shorter than the image.
        Image3->move(Image3->x(), std::max(Panel1->frameWidth(), (Panel1->height() - Image3->height()) / 2));
    }
}

void TfrmMain::UpdateGlyphs()
{
    // The letters take the colour of button texts: black on light buttons,
    // light on the dark buttons of a dark theme.
    const QColor ink = palette().color(QPalette::ButtonText);
    // The glyphs are redrawn in the ink colour rather than tinted, so a palette change needs new
    // icons.
    FntBold->setIcon(QIcon(BoldGlyph(ink)));
    FntItalic->setIcon(QIcon(ItalicGlyph(ink)));
}

void TfrmMain::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    // A palette change arrives when the theme changes; the glyphs are redrawn to match.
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
        // toggled fires in both directions and also on programmatic changes, so LoadSettings runs
        // these handlers as well.
        connect(Button, &QAbstractButton::toggled, this, [this, Handler](bool) { (this->*Handler)(); });
    };
    const auto onCheck = [this](QRadioButton* Button, void (TfrmMain::*Handler)()) {
        // The button that loses the check also emits toggled(false), which is ignored here, so
        // switching radio buttons runs the handler once.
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
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             FntBold, FntItalic, CheckBox1, CheckBox2, CheckBox9, CheckBox10, CheckBox11, CheckBox12,
             CheckBox13, CheckBox14, CheckBox15, CheckBox16, CheckBox17, CheckBox20})
        onToggle(b, &TfrmMain::CheckBox1Click);
    for (QRadioButton* r : {TabRadio1, TabRadio2, TabRadio3, RadioButton3, RadioButton4})
        onCheck(r, &TfrmMain::CheckBox1Click);
    for (QCheckBox* c : {CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8})
        onToggle(c, &TfrmMain::CheckBox6Click);
    onToggle(CheckBox3, &TfrmMain::CheckBox3Click);
    // Edit1's text is not part of the preview, but a change to it still redraws the preview and
    // turns Apply on.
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
        // Only reading and applying the position is guarded here; on a failure the window beeps
        // and stays where Qt put it. Missing keys give 50,50.
        const ProfileFile profile(SettingsFile_);
        move(profile.ReadInteger(SectionOfWindow, "Left", 50),
             profile.ReadInteger(SectionOfWindow, "Top", 50));
        // A position stored before a monitor was unplugged or the screen
        // made smaller opens on the screen that is left.
        KeepOnScreen(this);
    } catch (...) {
        QApplication::beep();
    }
    // The walk starts in the window's own section and descends through the tab control, each page
    // and each group box.
    LoadSettings(this);
    // This brings Edit1's state and the preview into line with the loaded values even when no
    // toggle fired because a value matched the design state. CheckBox3Click also runs
    // CheckBox6Click.
    CheckBox3Click();
    CheckBox6Click();
    // The handlers fired by loading turned Apply on, but what was just loaded is the stored state,
    // so there is nothing to apply.
    Button3->setEnabled(false);
    setAcceptDrops(true);

    // The dialog is created once and reused by every drop; the destructor deletes it.
    SaveDialog_ = new TSaveDialogEx(this);
    SetUpPdfSaveDialog(*SaveDialog_);
}

void TfrmMain::FormShow()
{
    // On the first page the focus starts on the portrait radio button; other pages keep Qt's
    // choice.
    if (PageControl1->currentWidget() == TabSheet1)
        RadioButton1->setFocus();
}

void TfrmMain::FormClose()
{
    // The write results are not checked, so a failure to store the position does not stop the
    // window from closing.
    ProfileFile profile(SettingsFile_);
    profile.WriteString(SectionOfWindow, "Left", std::to_string(x()));
    profile.WriteString(SectionOfWindow, "Top", std::to_string(y()));
}

void TfrmMain::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Only the program's own show() runs FormShow.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmMain::closeEvent(QCloseEvent* Event)
{
    // A disabled window (a drop being converted) takes no input, closing included.
    if (!isEnabled()) {
        // Ignoring the event keeps the window open until the batch run has finished and
        // TEnableAgain enables it again.
        Event->ignore();
        return;
    }
    FormClose();
    Event->accept();
}

std::vector<QWidget*> TfrmMain::Controls(QWidget* Container) const
{
    // Graphic controls come first, then the rest, each group in creation order. Example: GroupBox2
    // is visited as Label2, Label3, FntBold, FntItalic, Label4, then FntNameConbo, FntSizeConbo,
    // IM_JPN, Im_USA. An unregistered container gives an empty list.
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
            // A missing key gives -1. Only 0 and 1 change a button; any other number leaves its
            // current state.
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
        } else if (auto* box = qobject_cast<QComboBox*>(control)) {
            // The list's default applies only when the key is missing. A stored index outside
            // 0..count−1, including a stored -1, leaves the current index, which on the first load
            // is -1 from the list helper.
            const int value = profile.ReadInteger(section, key, ListDefault(box->property("Tag").toInt()));
            if (value >= 0 && value < box->count())
                box->setCurrentIndex(value);
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            // A missing key gives an empty text, which also clears the field.
            field->setText(Native(profile.ReadString(section, key, "", EditBufferSize)));
        }
        // The walk descends only into controls that have registered children, so each group box or
        // panel is read from its own section.
        if (!IsGraphicControl(control) && Children_.count(control) && !Children_.at(control).empty())
            LoadSettings(control);
    }
}

bool TfrmMain::SaveSettings(QWidget* Container, QString* Failure)
{
    ProfileFile profile(SettingsFile_);
    const std::string section = Ansi(Container->objectName());
    bool written = true;
    // Every control is tried; the first failure is the one told.
    const auto write = [&](const std::string& key, const std::string& value) {
        // A successful write returns at once, and after a failure later failures return as well,
        // so only the first failure records errno. The walk itself goes on with every control.
        if (profile.WriteString(section, key, value) || !written)
            return;
        // errno is read straight after the failed write. A zero errno is replaced by EIO, so the
        // reported text always names some error.
        const int error = errno;
        written = false;
        if (Failure)
            *Failure = QString::fromStdString(SystemErrorText(error ? error : EIO));
    };
    for (QWidget* control : Controls(Container)) {
        const std::string key = Ansi(control->objectName());
        if (auto* radio = qobject_cast<QRadioButton*>(control)) {
            write(key, radio->isChecked() ? "1" : "0");
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            write(key, check->isChecked() ? "1" : "0");
        } else if (auto* box = qobject_cast<QComboBox*>(control)) {
            // A list with no choice writes -1, which LoadSettings later rejects as out of range.
            write(key, std::to_string(box->currentIndex()));
        } else if (auto* speed = qobject_cast<TSpeedButton*>(control)) {
            write(key, speed->Down() ? "1" : "0");
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            write(key, Ansi(field->text()));
        }
        if (!IsGraphicControl(control) && Children_.count(control) && !Children_.at(control).empty()) {
            QString inner;
            // A failure inside a child section is reported only if this level has not already
            // failed; after that, this level's write records nothing further.
            if (!SaveSettings(control, &inner) && written) {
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
    // This is the shared handler for changes that affect no other control: it only turns Apply on.
    Button3->setEnabled(true);
}

void TfrmMain::CheckBox3Click()
{
    const bool header = CheckBox3->isChecked();
    Edit1->setEnabled(header);
    QPalette pal = Edit1->palette();
    // The colour comes from the window's palette, and all three colour groups are set, so the
    // field looks enabled or shows the button face whatever the window's activation state.
    const QColor colour = palette().color(header ? QPalette::Base : QPalette::Button);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, colour);
    Edit1->setPalette(pal);
    CheckBox6Click();
}

void TfrmMain::CheckBox6Click()
{
    Button3->setEnabled(true);
    // The preview is drawn from the six decoration boxes alone; the header text is not passed to
    // it.
    TPreviewDecorations decorations;
    decorations.Frame = CheckBox6->isChecked();
    decorations.Rule = CheckBox7->isChecked();
    decorations.Date = CheckBox5->isChecked();
    decorations.PageNumber = CheckBox4->isChecked();
    decorations.Header = CheckBox3->isChecked();
    decorations.LineNumbers = CheckBox8->isChecked();
    Image3->SetPicture(QPixmap::fromImage(DrawPagePreview(decorations)));
}

void TfrmMain::Edit1Change()
{
    CheckBox6Click();
}

void TfrmMain::FillPaperList(bool Portrait)
{
    ComboBox1->clear();
    ComboBox1->addItems(Portrait ? PortraitPapers : LandscapePapers);
}

void TfrmMain::RadioButton1Click()
{
    Button3->setEnabled(true);
    // clear() drops the choice, so the index is saved and restored afterwards. Example: A4
    // portrait at index 1 becomes A4 landscape at index 1, and -1 stays -1.
    const int selected = ComboBox1->currentIndex();
    const bool portrait = RadioButton1->isChecked();
    Image1->setVisible(portrait);
    Image2->setVisible(!portrait);
    FillPaperList(portrait);
    ComboBox1->setCurrentIndex(selected);
}

void TfrmMain::DrawPaperItem(QPainter& Painter, const QRect& Rect, int Index)
{
    // The picture sits 8 pixels in and the text 29 pixels in and 4 down.
    Painter.drawPixmap(Rect.left() + 8, Rect.top(), Image4->Picture());
    Painter.drawText(QRect(Rect.left() + 29, Rect.top() + 4, Rect.width() - 29, Rect.height()),
                     Qt::AlignLeft | Qt::AlignTop, ComboBox1->itemText(Index));
}

void TfrmMain::DrawFontItem(QPainter& Painter, const QRect& Rect, int Index)
{
    // Indexes 0 and 1 draw IM_JPN's picture and every later index draws Im_USA's.
    const QPixmap& flag = Index <= 1 ? IM_JPN->Picture() : Im_USA->Picture();
    Painter.drawPixmap(Rect.left() + 8, Rect.top() + 4, flag);
    Painter.drawText(QRect(Rect.left() + 29, Rect.top() + 4, Rect.width() - 29, Rect.height()),
                     Qt::AlignLeft | Qt::AlignTop, FntNameConbo->itemText(Index));
}

bool TfrmMain::Button3Click()
{
    QString failure;
    {
        // The window takes no input during the write. Leaving the block enables it again, before
        // any message box appears.
        setEnabled(false);
        const TEnableAgain enableAgain{this};
        if (SaveSettings(this, &failure)) {
            // Apply goes off only once every section has been written.
            Button3->setEnabled(false);
            return true;
        }
    }
    // Nothing is lost: the window stays open with the changes, Apply stays
    // available for another try.
    Button3->setEnabled(true);
    // The message names the settings file and the first failure recorded by SaveSettings.
    ShowMessageBox(this,
                   tr("設定ファイル %1 に書き込めません。\n%2\n変更はまだ保存されていません。")
                       .arg(QString::fromStdString(SettingsFile_), failure),
                   QMessageBox::Critical, QMessageBox::Ok);
    return false;
}

void TfrmMain::Button1Click()
{
    // OK closes only after a successful apply. close() passes through closeEvent, which also
    // stores the position.
    if (Button3Click())
        close();
}

void TfrmMain::Button2Click()
{
    // Closing writes the position but no control values, so changes that were not applied are
    // lost.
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
    // ProgramDocument always returns a path, so the URL is built even when the file is missing.
    return QUrl::fromLocalFile(ProgramDocument(QStringLiteral("readme.txt")));
}

QUrl TfrmMain::WebPageUrl()
{
    // The project has no web page of its own yet: its README stands in, and
    // the installed documentation folder where the README is not found.
    const QString readme = ProgramDocument(QStringLiteral("README.md"));
    // When README.md is missing, its folder is opened instead; a trailing slash marks the URL as a
    // folder.
    if (QFileInfo::exists(readme))
        return QUrl::fromLocalFile(readme);
    return QUrl::fromLocalFile(QFileInfo(readme).absolutePath() + '/');
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* Event)
{
    // The drop is refused unless it carries at least one local file.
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
    // The files are taken before the conversion starts; DropFiles runs the whole batch before this
    // handler returns.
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
    // Window_ is the same window that is given to TBatchWindows, kept here for raising and
    // disabling it.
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
        // The window is disabled before the question about replacing a file. TEnableAgain in
        // DropFiles enables it again however the run ends.
        Window_->setEnabled(false);
        return TBatchWindows::MayReplace(OutputName);
    }
    bool ConversionStarts(const std::string&) override
    {
        // Returning true lets the conversion go ahead once the window is disabled.
        Window_->setEnabled(false);
        return true;
    }
    // The settings window's own progress window is used.
    std::unique_ptr<TProgressView> CreateProgressView() override { return nullptr; }
    void ReportError(const std::exception& Error) override
    {
        // The exception's text is read as UTF-8.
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
        // An enabled Apply means there are unapplied changes. Cancel stops the drop. Yes applies
        // first, and a failed apply, whose message has already been shown, also stops the drop. No
        // converts with the stored settings.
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
    // RunBatchOnWorker keeps serving events on this thread while the worker runs, so the questions
    // the windows ask appear here. ReportOutcome then reports the batch result.
    windows.ReportOutcome(RunBatchOnWorker(Paths, options, windows));
}
