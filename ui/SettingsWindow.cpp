// The settings window itself: creation, handlers bound, OK and Cancel, opening and closing.
#include "ui/SettingsWindowPrivate.h"

#include "ui/BatchWindows.h"
#include "ui/DialogEx.h"
#include "ui/FormFont.h"
#include "ui/PagePreview.h"
#include "ui/SettingsWindowControls.h"
#include "ui/WindowPlacement.h"
#include "platform/Messages.h"
#include "platform/ProfileFile.h"
#include "platform/SettingsLocation.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <cerrno>
#include <initializer_list>

using namespace SettingsWindowShared;

namespace {

const char* const SectionOfWindow = "frmMain";

} // namespace

TfrmMain::TfrmMain(const std::string& SettingsFile, QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      SettingsFile_(SettingsFile)
{
    setObjectName(QString::fromLatin1(SectionOfWindow));
    // The version is the build's (the project's in CMake), as --version says.
    setWindowTitle(QStringLiteral("PDF Vellumark - Text Edition " QORVA_VERSION));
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
    // The size the user left it at, where one was kept.
    QSize Size = StoredSize().isValid() ? StoredSize() : sizeHint().expandedTo(QSize(546, 464));
    if (const QScreen* Shown = screen())
        Size = Size.boundedTo(Shown->availableGeometry().size() - QSize(8, 32));
    resize(Size);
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

void TfrmMain::CreateControls()
{
    // Creation order matters: within each container the settings walk visits
    // the controls in creation order, so the keyed controls are created in
    // the order the settings file lists them. Where they stand on screen is
    // the layouts' business (LayOut), the keyboard order SetKeyboardOrder's.
    PageControl1 = Add<QTabWidget>(this, "PageControl1");
    const auto AddPage = [this](const char* Name, const QString& Caption) {
        auto* Page = new QWidget;
        Page->setObjectName(QString::fromLatin1(Name));
        PageControl1->addTab(Page, Caption);
        Register(PageControl1, Page);
        return Page;
    };
    TabSheet1 = AddPage("TabSheet1", tr("全般"));
    TabSheet2 = AddPage("TabSheet2", tr("詳細"));
    TabSheet4 = AddPage("TabSheet4", tr("環境"));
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
    CreateConverter();
    PageControl1->setCurrentWidget(TabSheet1);
    UpdateGlyphs();
    LayOut();
    SetKeyboardOrder();
    NameForScreenReaders();
    // Every control that takes the focus: a list, a number field or an
    // edit field would take Ctrl+PageDown for itself.
    for (QWidget* Control : findChildren<QWidget*>())
        if (Control->focusPolicy() != Qt::NoFocus)
            Control->installEventFilter(this);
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
    for (QPushButton* Button : {Button1, Button2, Button3})
        Button->setAutoDefault(false);
    Button1->setDefault(true);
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
    const auto OnToggle = [this](QAbstractButton* Button, void (TfrmMain::*Handler)()) {
        connect(Button, &QAbstractButton::toggled, this, [this, Handler](bool) { (this->*Handler)(); });
    };
    const auto OnCheck = [this](QRadioButton* Button, void (TfrmMain::*Handler)()) {
        connect(Button, &QAbstractButton::toggled, this, [this, Handler](bool Checked) {
            if (Checked)
                (this->*Handler)();
        });
    };
    for (QComboBox* Box : {static_cast<QComboBox*>(ComboBox1), static_cast<QComboBox*>(FntNameConbo),
                           FntSizeConbo, ComboBox4, ComboBox5, ComboBox6})
        connect(Box, &QComboBox::activated, this, [this](int) { CheckBox1Click(); });
    for (QLineEdit* Field : {Edit2, Edit3, Edit4, Edit5})
        connect(Field, &QLineEdit::textChanged, this, [this](const QString&) { CheckBox1Click(); });
    // What the page looks like: every change makes a new preview.
    for (QComboBox* Box : {static_cast<QComboBox*>(ComboBox1), static_cast<QComboBox*>(FntNameConbo),
                           FntSizeConbo, ComboBox6, Wrap, Style, NUp, NUpOrder, Duplex})
        connect(Box, &QComboBox::currentIndexChanged, this, [this](int) { SchedulePreview(); });
    for (QComboBox* Box : {NUp, NUpOrder, Duplex})
        connect(Box, &QComboBox::activated, this, [this](int) { CheckBox1Click(); });
    connect(Wrap, &QComboBox::activated, this, [this](int) { CheckBox1Click(); });
    connect(Style, &QComboBox::activated, this, [this](int) { CheckBox1Click(); });
    connect(Language, &QComboBox::editTextChanged, this, [this](const QString&) {
        CheckBox1Click();
        SchedulePreview();
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int) {
        CustomPaperChange();
        CheckFields();
    });
    for (QLineEdit* Field : {CustomPaper, MarginTop, MarginBottom, MarginInside, MarginOutside,
                             ColumnGap, HeaderLeft, HeaderCenter, HeaderRight, FooterLeft,
                             FooterCenter, FooterRight, Edit2, Watermark, FntSizeConbo->lineEdit()})
        connect(Field, &QLineEdit::textChanged, this, [this](const QString&) {
            CheckBox1Click();
            CheckFields();
            SchedulePreview();
        });
    connect(Columns, &QSpinBox::valueChanged, this, [this](int) {
        CheckBox1Click();
        SchedulePreview();
    });
    connect(Copies, &QSpinBox::valueChanged, this, [this](int) { CheckBox1Click(); });
    for (QAbstractButton* Button : std::initializer_list<QAbstractButton*>{
             FntBold, FntItalic, WrapMark, NUpBorder, Booklet, TabRadio1, TabRadio2, TabRadio3})
        connect(Button, &QAbstractButton::toggled, this, [this](bool) { SchedulePreview(); });
    for (QCheckBox* Check : {WrapMark, NUpBorder, Booklet})
        connect(Check, &QAbstractButton::toggled, this, [this](bool) { CheckBox1Click(); });
    for (QAbstractButton* Button : std::initializer_list<QAbstractButton*>{
             FntBold, FntItalic, EmbedFonts, CheckBox1, CheckBox2, CheckBox9, CheckBox10, CheckBox11, CheckBox12,
             CheckBox13, CheckBox14, CheckBox15, CheckBox16, CheckBox17, CheckBox20, CheckBox21,
             CheckBox22})
        OnToggle(Button, &TfrmMain::CheckBox1Click);
    for (QRadioButton* Radio : {TabRadio1, TabRadio2, TabRadio3, RadioButton3, RadioButton4})
        OnCheck(Radio, &TfrmMain::CheckBox1Click);
    for (QCheckBox* Check : {CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8})
        OnToggle(Check, &TfrmMain::CheckBox6Click);
    OnToggle(CheckBox3, &TfrmMain::CheckBox3Click);
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString&) { Edit1Change(); });
    OnCheck(RadioButton1, &TfrmMain::RadioButton1Click);
    OnCheck(RadioButton2, &TfrmMain::RadioButton1Click);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    for (QPushButton* Button : {GeneralZoomButton, ZoomButton})
        connect(Button, &QPushButton::clicked, this, [this] { ShowZoom(); });
    for (TImage* Image : {Image3, Image5})
        Image->installEventFilter(this); // a double click zooms
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

void TfrmMain::FormCreate()
{
    try {
        const ProfileFile Profile(SettingsFile_);
        move(Profile.ReadInteger(SectionOfWindow, "Left", 50),
             Profile.ReadInteger(SectionOfWindow, "Top", 50));
        // A position stored before a monitor was unplugged or the screen
        // made smaller opens on the screen that is left.
        KeepOnScreen(this);
    } catch (...) {
        QApplication::beep();
    }
    // A settings file that is there but cannot be read is told: the window
    // shows the defaults, and Apply would replace the file.
    try {
        (void)ProfileFile::Snapshot(SettingsFile_);
    } catch (const std::exception& Error) {
        ShowMessageBox(this,
                       tr("設定ファイルを読めません。既定の設定を表示します。\n%1")
                           .arg(QString::fromUtf8(Error.what())),
                       QMessageBox::Warning, QMessageBox::Ok);
    }
    LoadSettings(this);
    CheckBox3Click();
    CheckBox6Click();
    CustomPaperChange();
    CheckFields();
    // A stored header template with the header off is printed by the
    // conversion but neither shown nor kept by the window: Apply has that
    // to store.
    const auto Template = [](const QLineEdit* Field) { return !Field->text().isEmpty(); };
    Button3->setEnabled(!CheckBox3->isChecked() &&
                        (Template(HeaderLeft) || Template(HeaderCenter) || Template(HeaderRight)));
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
    // Closing (Cancel, Escape, the title bar's button) writes nothing: the
    // window's place is kept with the settings, on Apply and OK.
}

QString TfrmMain::WindowSizeFile()
{
    return QFile::decodeName(StateFolder().c_str()) + QStringLiteral("/window-size");
}

QSize TfrmMain::StoredSize()
{
    // "WIDTH HEIGHT": what the program remembers, not a setting.
    QFile Stored(WindowSizeFile());
    if (!Stored.open(QIODevice::ReadOnly))
        return QSize();
    const QList<QByteArray> Numbers = Stored.readAll().simplified().split(' ');
    const QSize Size(Numbers.value(0).toInt(), Numbers.value(1).toInt());
    return Size.width() >= 200 && Size.height() >= 150 ? Size : QSize();
}

bool TfrmMain::SavePlacement(QString* Failure)
{
    // The size beside the settings' folder, in the state folder; a size
    // that cannot be kept is only not remembered.
    QDir().mkpath(QFileInfo(WindowSizeFile()).absolutePath());
    QSaveFile Size(WindowSizeFile());
    if (Size.open(QIODevice::WriteOnly)) {
        Size.write(QByteArray::number(width()) + ' ' + QByteArray::number(height()) + '\n');
        Size.commit();
    }
    ProfileFile Profile(SettingsFile_);
    errno = 0;
    if (Profile.WriteString(SectionOfWindow, "Left", std::to_string(x())) &&
        Profile.WriteString(SectionOfWindow, "Top", std::to_string(y())))
        return true;
    if (Failure)
        *Failure = QString::fromStdString(SystemErrorText(errno ? errno : EIO));
    return false;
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

void TfrmMain::Button1Click()
{
    if (Button3Click())
        close();
}

void TfrmMain::Button2Click()
{
    close();
}
