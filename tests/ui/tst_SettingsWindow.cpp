// The settings window: what it reads from and writes to the settings file,
// its paper list and preview, and files dropped on it.
#include "ui/BatchWindows.h"
#include "ui/DialogEx.h"
#include "ui/MessageBoxes.h"
#include "ui/SettingsWindow.h"
#include "ui/SettingsWindowControls.h"
#include "ui/OrderDialog.h"
#include "ui/PreviewZoom.h"
#include "platform/Messages.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>
#include <QUrl>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The windows' language for one test: Japanese (the source texts) when
// Language is empty, else the translation of that code, taken away again
// at the end of the scope.
class TWindowLanguage {
public:
    explicit TWindowLanguage(const QString& Language)
    {
        Loaded_ = Language.isEmpty() || Translator_.load(QStringLiteral(":/i18n/qorva_") + Language);
        if (!Language.isEmpty() && Loaded_)
            Installed_ = QCoreApplication::installTranslator(&Translator_);
    }
    ~TWindowLanguage()
    {
        if (Installed_)
            QCoreApplication::removeTranslator(&Translator_);
    }
    TWindowLanguage(const TWindowLanguage&) = delete;
    TWindowLanguage& operator=(const TWindowLanguage&) = delete;
    bool Loaded() const { return Loaded_; }

private:
    QTranslator Translator_;
    bool Loaded_ = false;
    bool Installed_ = false;
};

struct TEntry {
    QString Section, Key, Value;
    bool operator==(const TEntry& Other) const
    {
        return Section == Other.Section && Key == Other.Key && Value == Other.Value;
    }
};

// The settings file as written: every key in file order with its raw value.
std::vector<TEntry> ReadEntries(const QString& Path)
{
    std::vector<TEntry> entries;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
        QString line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
        } else if (const int eq = line.indexOf('='); eq > 0) {
            entries.push_back({section, line.left(eq), line.mid(eq + 1)});
        }
    }
    return entries;
}

QString Value(const std::vector<TEntry>& Entries, const QString& Section, const QString& Key)
{
    for (const TEntry& e : Entries)
        if (e.Section == Section && e.Key == Key)
            return e.Value;
    return QStringLiteral("<absent>");
}

void WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Bytes);
}

QByteArray ReadFile(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Every key of the settings file, in the order the window writes them, with
// the value a window in its design state writes.
const std::vector<TEntry>& DesignEntries()
{
    static const std::vector<TEntry> entries = {
        {"GroupBox1", "ComboBox1", "1"},    {"GroupBox1", "RadioButton1", "1"},
        {"GroupBox1", "RadioButton2", "0"}, {"GroupBox2", "FntBold", "0"},
        {"GroupBox2", "FntItalic", "0"},    {"GroupBox2", "FntNameConbo", "0"},
        {"GroupBox2", "FntSizeConbo", "6"}, {"GroupBox2", "EmbedFonts", "1"},
        {"GroupBox3", "SpeedButton5", "0"},
        {"GroupBox3", "CheckBox2", "1"},    {"GroupBox3", "CheckBox3", "1"},
        {"GroupBox3", "CheckBox4", "1"},    {"GroupBox3", "CheckBox5", "1"},
        {"GroupBox3", "CheckBox6", "1"},    {"GroupBox3", "CheckBox7", "0"},
        {"GroupBox3", "Edit1", ""},         {"GroupBox3", "CheckBox1", "1"},
        {"GroupBox3", "CheckBox8", "0"},    {"GroupBox3", "CheckBox22", "0"},
        {"GroupBox4", "TabRadio1", "0"},
        {"GroupBox4", "TabRadio2", "0"},    {"GroupBox4", "TabRadio3", "1"},
        {"GroupBox5", "RadioButton3", "0"}, {"GroupBox5", "RadioButton4", "1"},
        {"GroupBox5", "ComboBox4", "2"},    {"GroupBox5", "ComboBox5", "2"},
        {"GroupBox6", "CheckBox9", "0"},    {"GroupBox6", "CheckBox10", "0"},
        {"GroupBox6", "CheckBox11", "0"},   {"GroupBox7", "CheckBox12", "0"},
        {"GroupBox7", "CheckBox13", "0"},   {"GroupBox7", "CheckBox14", "0"},
        {"GroupBox8", "Edit2", ""},         {"GroupBox8", "Edit3", ""},
        {"GroupBox8", "Edit4", ""},         {"GroupBox8", "Edit5", ""},
        {"GroupBox8", "ComboBox6", "0"},    {"TabSheet4", "SpeedButton3", "0"},
        {"TabSheet4", "CheckBox20", "1"},   {"TabSheet4", "CheckBox15", "0"},
        {"TabSheet4", "CheckBox16", "1"},   {"TabSheet4", "CheckBox17", "1"},
        {"TabSheet4", "CheckBox21", "0"},
        // The page setup: empty lengths are the defaults; a header or footer
        // field is written only when it holds a template.
        {"PageSetup", "CustomPaper", ""},   {"PageSetup", "MarginTop", ""},
        {"PageSetup", "MarginBottom", ""},  {"PageSetup", "MarginInside", ""},
        {"PageSetup", "MarginOutside", ""}, {"PageSetup", "Columns", "1"},
        {"PageSetup", "ColumnGap", ""},     {"PageSetup", "Wrap", "0"},
        {"PageSetup", "WrapMark", "0"},
        // Printing: one page a sheet, no booklet, no watermark, the printer's
        // own sides, one copy.
        {"PageSetup", "NUp", "1"},          {"PageSetup", "NUpOrder", "0"},
        {"PageSetup", "NUpBorder", "0"},    {"PageSetup", "Booklet", "0"},
        {"PageSetup", "Watermark", ""},     {"PageSetup", "Duplex", "0"},
        {"PageSetup", "Copies", "1"},
        // Highlighting: off, black and white.
        {"Highlight", "Language", "off"},   {"Highlight", "Style", "0"},
        {"frmMain", "Left", "50"},          {"frmMain", "Top", "50"},
    };
    return entries;
}

QString Describe(const std::vector<TEntry>& Entries)
{
    QStringList lines;
    for (const TEntry& e : Entries)
        lines << e.Section + "/" + e.Key + "=" + e.Value;
    return lines.join('\n');
}

// How many text columns the preview's page has: clusters of line starts
// that at least ten lines share.
int PreviewColumns(const TfrmMain& Window)
{
    std::map<int, int> lines;
    for (double left : Window.PreviewLineStarts())
        ++lines[static_cast<int>(left / 4)];
    int columns = 0;
    for (const auto& [place, count] : lines)
        columns += count >= 10;
    return columns;
}

void Drop(TfrmMain& Window, const QStringList& Paths)
{
    QList<QUrl> urls;
    for (const QString& path : Paths)
        urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    // A drop goes to the widget that accepted the drag when it entered.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window, &drop);
    // The drop fills the list of files to convert; Convert converts them.
    Window.ConvertButton->click();
}

// Records the addresses the window asks the desktop to open.
class TUrlRecorder : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& Url) { Urls << Url; }

public:
    QList<QUrl> Urls;
};

struct TQuestion {
    QWidget* Owner;
    QString Text;
    QMessageBox::Icon Icon;
    bool OwnerEnabled;
};

} // namespace

class TestFrmMain : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> Dir;
    QString Ini;
    std::vector<TQuestion> Questions;
    QMessageBox::StandardButton Answer = QMessageBox::No;
    std::vector<std::string> Opened;
    bool ViewerFound = true;
    QString OldCurrent;

    std::unique_ptr<TfrmMain> NewWindow()
    {
        return std::make_unique<TfrmMain>(Ini.toStdString());
    }

private slots:
    void init()
    {
        Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(Dir->isValid());
        Ini = Dir->filePath("qorva.ini");
        qputenv("XDG_STATE_HOME", Dir->filePath("state").toUtf8());
        Questions.clear();
        Opened.clear();
        Answer = QMessageBox::No;
        SetMessageBoxResponder([this](QWidget* Owner, const QString& Text, QMessageBox::Icon Icon,
                                      QMessageBox::StandardButtons) {
            Questions.push_back({Owner, Text, Icon, Owner && Owner->isEnabled()});
            return Answer;
        });
        SetViewerOpener([this](const std::string& Name) {
            Opened.push_back(Name);
            return ViewerFound;
        });
        ViewerFound = true;
        // The conversion's temporary file goes to the current folder.
        OldCurrent = QDir::currentPath();
        QDir::setCurrent(Dir->path());
    }

    void cleanup()
    {
        QDir::setCurrent(OldCurrent);
        SetMessageBoxResponder({});
        SetDialogResponder({});
        SetViewerOpener({});
        Dir.reset();
    }

    void firstStartShowsDesignState()
    {
        auto w = NewWindow();
        QCOMPARE(w->pos(), QPoint(50, 50));
        // Laid out by Qt: as large as the captions need, and resizable.
        QVERIFY(w->width() >= 546);
        QVERIFY(w->minimumSize() != w->maximumSize());
        QCOMPARE(w->windowTitle(), QStringLiteral("PDF Vellumark - Text Edition " QORVA_VERSION));
        QCOMPARE(w->ComboBox1->currentIndex(), 1);
        QCOMPARE(w->ComboBox1->currentText(), QStringLiteral("A4 ( 210x297ミリ )"));
        QVERIFY(w->RadioButton1->isChecked());
        QVERIFY(w->Image1->isVisibleTo(w.get()) && !w->Image2->isVisibleTo(w.get()));
        QCOMPARE(w->FntNameConbo->currentIndex(), 0);
        QCOMPARE(w->FntSizeConbo->currentText(), QStringLiteral("9"));
        QVERIFY(!w->FntBold->Down() && !w->FntItalic->Down());
        for (QCheckBox* on : {w->CheckBox1, w->CheckBox2, w->CheckBox3, w->CheckBox4, w->CheckBox5,
                              w->CheckBox6, w->CheckBox20, w->CheckBox16, w->CheckBox17})
            QVERIFY2(on->isChecked(), qPrintable(on->objectName()));
        for (QCheckBox* off : {w->CheckBox7, w->CheckBox8, w->CheckBox9, w->CheckBox10,
                               w->CheckBox11, w->CheckBox12, w->CheckBox13, w->CheckBox14,
                               w->CheckBox15})
            QVERIFY2(!off->isChecked(), qPrintable(off->objectName()));
        QVERIFY(w->TabRadio3->isChecked() && !w->TabRadio1->isChecked() && !w->TabRadio2->isChecked());
        QVERIFY(w->RadioButton4->isChecked() && !w->RadioButton3->isChecked());
        QCOMPARE(w->ComboBox4->currentText(), QStringLiteral("幅に合わせる"));
        QCOMPARE(w->ComboBox5->currentText(), QStringLiteral("連続"));
        QCOMPARE(w->ComboBox6->currentText(), QStringLiteral("左"));
        QVERIFY(w->Edit1->isEnabled()); // the header is on
        QVERIFY(!w->Button3->isEnabled());
        QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
        QVERIFY(!QFile::exists(Ini)); // reading never creates the file
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->RadioButton1));
    }

    void okWithNothingChangedWritesEveryKey()
    {
        auto w = NewWindow();
        w->show();
        w->Button1->click();
        QVERIFY(!w->isVisible());
        const std::vector<TEntry> written = ReadEntries(Ini);
        QVERIFY2(written == DesignEntries(), qPrintable(Describe(written)));
        // Section = the name of the control's direct parent in the window's tree.
        for (const TEntry& e : DesignEntries()) {
            if (e.Section == "frmMain")
                continue;
            auto* control = w->findChild<QWidget*>(e.Key);
            QVERIFY2(control, qPrintable(e.Key));
            QCOMPARE(control->parentWidget()->objectName(), e.Section);
        }
    }

    // Values the window reads differently from the conversion, and values a
    // stored state switches on through the controls' handlers.
    void storedValues_data()
    {
        QTest::addColumn<QByteArray>("File");
        QTest::addColumn<QString>("Key");     // checked after loading
        QTest::addColumn<QString>("Shown");   // what the window shows
        QTest::addColumn<QString>("Saved");   // what the next save writes

        QTest::newRow("check box 2 keeps design (on)")
            << QByteArray("[GroupBox3]\nCheckBox2=2\n") << "CheckBox2" << "1" << "1";
        QTest::newRow("check box 2 keeps design (off)")
            << QByteArray("[GroupBox3]\nCheckBox7=2\n") << "CheckBox7" << "0" << "0";
        QTest::newRow("check box not a number reads 0")
            << QByteArray("[GroupBox3]\nCheckBox2=yes\n") << "CheckBox2" << "0" << "0";
        QTest::newRow("paper 12 selects nothing")
            << QByteArray("[GroupBox1]\nComboBox1=12\n") << "ComboBox1" << "-1" << "-1";
        QTest::newRow("paper 7 (tabloid) is kept")
            << QByteArray("[GroupBox1]\nComboBox1=7\n") << "ComboBox1" << "7" << "7";
        QTest::newRow("paper 10 (custom) is kept")
            << QByteArray("[GroupBox1]\nComboBox1=10\n") << "ComboBox1" << "10" << "10";
        QTest::newRow("paper 11 (the system's) is kept")
            << QByteArray("[GroupBox1]\nComboBox1=11\n") << "ComboBox1" << "11" << "11";
        QTest::newRow("custom paper size")
            << QByteArray("[PageSetup]\nCustomPaper=100x150mm\n") << "CustomPaper" << "100x150mm"
            << "100x150mm";
        QTest::newRow("columns 3")
            << QByteArray("[PageSetup]\nColumns=3\n") << "Columns" << "3" << "3";
        QTest::newRow("columns 9 keeps one")
            << QByteArray("[PageSetup]\nColumns=9\n") << "Columns" << "1" << "1";
        QTest::newRow("wrap at words")
            << QByteArray("[PageSetup]\nWrap=1\n") << "Wrap" << "1" << "1";
        QTest::newRow("a stored empty footer field stays")
            << QByteArray("[PageSetup]\nFooterCenter=\n") << "FooterCenter" << "" << "";
        QTest::newRow("embedded fonts")
            << QByteArray("[GroupBox2]\nEmbedFonts=1\n") << "EmbedFonts" << "1" << "1";
        QTest::newRow("fonts not embedded stays so")
            << QByteArray("[GroupBox2]\nEmbedFonts=0\n") << "EmbedFonts" << "0" << "0";
        QTest::newRow("paper -1 selects nothing")
            << QByteArray("[GroupBox1]\nComboBox1=-1\n") << "ComboBox1" << "-1" << "-1";
        QTest::newRow("font size 27 is the last item")
            << QByteArray("[GroupBox2]\nFntSizeConbo=27\n") << "FntSizeConbo" << "72" << "27";
        QTest::newRow("a size in points wins and keeps the index")
            << QByteArray("[GroupBox2]\nFntSizeConbo=7\nFontSizePoints=10.5\n") << "FntSizeConbo"
            << "10.5" << "7";
        QTest::newRow("header of one blank reads empty")
            << QByteArray("[GroupBox3]\nEdit1= \n") << "Edit1" << "" << "";
        QTest::newRow("header of 500 characters reads 499")
            << QByteArray("[GroupBox3]\nEdit1=") + QByteArray(500, 'h') + "\n" << "Edit1"
            << QString(499, 'h') << QString(499, 'h');
        QTest::newRow("header of 250 double-byte characters reads 249")
            << QByteArray("[GroupBox3]\nEdit1=") + QString(250, QChar(0x3042)).toUtf8() + "\n"
            << "Edit1" << QString(249, QChar(0x3042)) << QString(249, QChar(0x3042));
        QTest::newRow("title of 250 characters reads whole")
            << QByteArray("[GroupBox8]\nEdit2=") + QByteArray(250, 't') + "\n" << "Edit2"
            << QString(250, 't') << QString(250, 't');
        QTest::newRow("all tab radios 0 check none")
            << QByteArray("[GroupBox4]\nTabRadio1=0\nTabRadio2=0\nTabRadio3=0\n") << "TabRadio3"
            << "0" << "0";
        QTest::newRow("tab radios applied in order: the last 1 wins")
            << QByteArray("[GroupBox4]\nTabRadio1=1\nTabRadio2=1\nTabRadio3=0\n") << "TabRadio2"
            << "1" << "1";
        QTest::newRow("portrait 0 and landscape absent: neither")
            << QByteArray("[GroupBox1]\nRadioButton1=0\n") << "RadioButton1" << "0" << "0";
        QTest::newRow("bold down")
            << QByteArray("[GroupBox2]\nFntBold=1\n") << "FntBold" << "1" << "1";
        QTest::newRow("contents page")
            << QByteArray("[GroupBox3]\nCheckBox22=1\n") << "CheckBox22" << "1" << "1";
        QTest::newRow("dropped folders with their subfolders")
            << QByteArray("[TabSheet4]\nCheckBox21=1\n") << "CheckBox21" << "1" << "1";
        // The highlighting language shows as its list's text; whatever is
        // stored is written back as it was while the list is left alone.
        QTest::newRow("highlight a language")
            << QByteArray("[Highlight]\nLanguage=python\n") << "Language" << "python" << "python";
        QTest::newRow("highlight a language in capitals")
            << QByteArray("[Highlight]\nLanguage=Python\n") << "Language" << "python" << "Python";
        QTest::newRow("highlight auto")
            << QByteArray("[Highlight]\nLanguage=AUTO\n") << "Language" << "自動" << "AUTO";
        QTest::newRow("highlight empty is off and stays empty")
            << QByteArray("[Highlight]\nLanguage=\n") << "Language" << "なし" << "";
        QTest::newRow("highlight an unknown language is shown and kept")
            << QByteArray("[Highlight]\nLanguage=klingon\n") << "Language" << "klingon" << "klingon";
        QTest::newRow("highlight in colour")
            << QByteArray("[Highlight]\nStyle=1\n") << "Style" << "1" << "1";
        QTest::newRow("highlight style 7 shows black and white, kept")
            << QByteArray("[Highlight]\nStyle=7\n") << "Style" << "0" << "7";
        // Printing: the lists show the item of the stored value; a value no
        // item stands for shows the first item and is kept.
        QTest::newRow("four pages a sheet")
            << QByteArray("[PageSetup]\nNUp=4\n") << "NUp" << "2" << "4";
        QTest::newRow("three pages a sheet shows one, kept")
            << QByteArray("[PageSetup]\nNUp=3\n") << "NUp" << "0" << "3";
        QTest::newRow("pages down the columns")
            << QByteArray("[PageSetup]\nNUpOrder=1\n") << "NUpOrder" << "1" << "1";
        QTest::newRow("border round each page")
            << QByteArray("[PageSetup]\nNUpBorder=1\n") << "NUpBorder" << "1" << "1";
        QTest::newRow("booklet")
            << QByteArray("[PageSetup]\nBooklet=1\n") << "Booklet" << "1" << "1";
        QTest::newRow("watermark")
            << QByteArray("[PageSetup]\nWatermark=DRAFT\n") << "Watermark" << "DRAFT" << "DRAFT";
        QTest::newRow("duplex on the short edge")
            << QByteArray("[PageSetup]\nDuplex=3\n") << "Duplex" << "3" << "3";
        QTest::newRow("duplex 9 shows the printer's, kept")
            << QByteArray("[PageSetup]\nDuplex=9\n") << "Duplex" << "0" << "9";
        QTest::newRow("copies 3")
            << QByteArray("[PageSetup]\nCopies=3\n") << "Copies" << "3" << "3";
        QTest::newRow("readme button cannot be held down")
            << QByteArray("[GroupBox3]\nSpeedButton5=1\n") << "SpeedButton5" << "0" << "0";
    }

    void storedValues()
    {
        QFETCH(QByteArray, File);
        QFETCH(QString, Key);
        QFETCH(QString, Shown);
        QFETCH(QString, Saved);
        WriteFile(Ini, File);
        auto w = NewWindow();
        QWidget* control = w->findChild<QWidget*>(Key);
        QVERIFY(control);
        QString shown;
        if (auto* b = qobject_cast<TSpeedButton*>(control))
            shown = b->Down() ? "1" : "0";
        else if (auto* b = qobject_cast<QAbstractButton*>(control))
            shown = b->isChecked() ? "1" : "0";
        else if (auto* c = qobject_cast<QComboBox*>(control))
            shown = c->isEditable() ? c->currentText() : QString::number(c->currentIndex());
        else if (auto* e = qobject_cast<QLineEdit*>(control))
            shown = e->text();
        else if (auto* n = qobject_cast<QSpinBox*>(control))
            shown = QString::number(n->value());
        QCOMPARE(shown, Shown);
        QVERIFY(!w->Button3->isEnabled());
        w->Button3Click();
        // (a value written over an old one may keep the old line's blanks, which
        // every reader drops)
        QCOMPARE(Value(ReadEntries(Ini), control->parentWidget()->objectName(), Key).trimmed(), Saved);
    }

    // Any size of half points is typed in the size list and a family chosen
    // after the five faces; a size or face of the old lists goes back to
    // their index and drops the key that would win over it; a size off the
    // half points is refused.
    void fontSizeAndFamilyBesideTheOldLists()
    {
        WriteFile(Ini, "[GroupBox2]\nFntNameConbo=2\nFntSizeConbo=7\nFontSizePoints=10.5\n"
                       "FontFamily=DejaVu Sans Mono\n");
        auto w = NewWindow();
        QCOMPARE(w->FntSizeConbo->currentText(), QStringLiteral("10.5"));
        QCOMPARE(w->FntNameConbo->currentText(), QStringLiteral("DejaVu Sans Mono"));
        w->FntSizeConbo->setEditText(QStringLiteral("13.5"));
        QVERIFY(w->Button3Click());
        std::vector<TEntry> Written = ReadEntries(Ini);
        QCOMPARE(Value(Written, "GroupBox2", "FontSizePoints"), QStringLiteral("13.5"));
        QCOMPARE(Value(Written, "GroupBox2", "FontFamily"), QStringLiteral("DejaVu Sans Mono"));
        w->FntSizeConbo->setEditText(QStringLiteral("12"));
        w->FntNameConbo->setCurrentIndex(3);
        QVERIFY(w->Button3Click());
        Written = ReadEntries(Ini);
        QCOMPARE(Value(Written, "GroupBox2", "FntSizeConbo"), QStringLiteral("9"));
        QCOMPARE(Value(Written, "GroupBox2", "FontSizePoints"), QStringLiteral("<absent>"));
        QCOMPARE(Value(Written, "GroupBox2", "FntNameConbo"), QStringLiteral("3"));
        QCOMPARE(Value(Written, "GroupBox2", "FontFamily"), QStringLiteral("<absent>"));
        QVERIFY(w->FntNameConbo->count() > 5); // the installed families are offered
        for (const char* Wrong : {"10.3", "2.5", "145", "ten"}) {
            w->FntSizeConbo->setEditText(QString::fromLatin1(Wrong));
            QVERIFY2(!w->Button3Click(), Wrong);
        }
    }

    // A choice of the user is written as the setting's readable value.
    void highlightChoicesAreWrittenAsValues()
    {
        WriteFile(Ini, "[Highlight]\nLanguage=klingon\nStyle=7\n");
        auto w = NewWindow();
        w->Language->setCurrentIndex(1);
        w->Style->setCurrentIndex(1);
        QVERIFY(w->Button3->isEnabled());
        QVERIFY(w->Button3Click());
        QCOMPARE(Value(ReadEntries(Ini), "Highlight", "Language"), QStringLiteral("auto"));
        QCOMPARE(Value(ReadEntries(Ini), "Highlight", "Style"), QStringLiteral("1"));
        w->Language->setEditText(QStringLiteral("sh"));
        QVERIFY(w->Button3Click());
        QCOMPARE(Value(ReadEntries(Ini), "Highlight", "Language"), QStringLiteral("sh"));
        w->Language->setCurrentIndex(0);
        QVERIFY(w->Button3Click());
        QCOMPARE(Value(ReadEntries(Ini), "Highlight", "Language"), QStringLiteral("off"));
        QVERIFY(w->Language->findText(QStringLiteral("cpp")) >= 2); // the languages are offered
    }

    // A dropped folder brings its subfolders' files when the setting says so
    // (the order dialog shows what was collected).
    void droppedFolderFollowsTheRecursiveSetting_data()
    {
        QTest::addColumn<QByteArray>("Recursive");
        QTest::addColumn<QStringList>("Offered");
        QTest::newRow("off") << QByteArray("0") << QStringList{"texts/a.txt"};
        QTest::newRow("on") << QByteArray("1") << QStringList{"texts/a.txt", "texts/sub/b.txt"};
    }

    void droppedFolderFollowsTheRecursiveSetting()
    {
        QFETCH(QByteArray, Recursive);
        QFETCH(QStringList, Offered);
        QDir(Dir->path()).mkpath("texts/sub");
        WriteFile(Dir->filePath("texts/a.txt"), "a\n");
        WriteFile(Dir->filePath("texts/sub/b.txt"), "b\n");
        WriteFile(Ini, "[TabSheet4]\nCheckBox17=1\nCheckBox21=" + Recursive + "\n");
        auto w = NewWindow();
        std::vector<std::string> offered;
        SetDialogResponder([&](QDialog* Dialog) {
            if (auto* sort = qobject_cast<TfrmSort*>(Dialog))
                offered = sort->FileList;
            return int(mrCancel);
        });
        Drop(*w, {Dir->filePath("texts")});
        std::vector<std::string> expected;
        for (const QString& file : Offered)
            expected.push_back(Dir->filePath(file).toStdString());
        QCOMPARE(offered, expected);
    }

    void allTabRadiosZeroStayUnchecked()
    {
        WriteFile(Ini, "[GroupBox4]\nTabRadio1=0\nTabRadio2=0\nTabRadio3=0\n");
        auto w = NewWindow();
        QVERIFY(!w->TabRadio1->isChecked() && !w->TabRadio2->isChecked() && !w->TabRadio3->isChecked());
    }

    void storedLandscapeShowsLandscapeTexts()
    {
        WriteFile(Ini, "[GroupBox1]\nComboBox1=4\nRadioButton1=0\nRadioButton2=1\n");
        auto w = NewWindow();
        QVERIFY(w->RadioButton2->isChecked() && !w->RadioButton1->isChecked());
        QCOMPARE(w->ComboBox1->currentIndex(), 4);
        QCOMPARE(w->ComboBox1->currentText(), QStringLiteral("B5 ( 257x182ミリ )"));
        QVERIFY(!w->Image1->isVisibleTo(w.get()) && w->Image2->isVisibleTo(w.get()));
        QVERIFY(!w->Button3->isEnabled());
    }

    void landscapeKeepsPaperSelection()
    {
        auto w = NewWindow();
        w->show();
        w->ComboBox1->setCurrentIndex(4);
        QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
        QVERIFY(w->RadioButton2->isChecked());
        QCOMPARE(w->ComboBox1->currentIndex(), 4);
        QCOMPARE(w->ComboBox1->currentText(), QStringLiteral("B5 ( 257x182ミリ )"));
        QCOMPARE(w->ComboBox1->itemText(0), QStringLiteral("A3 ( 420x297ミリ )"));
        QCOMPARE(w->ComboBox1->count(), 12);
        QVERIFY(w->Button3->isEnabled());
        QTest::mouseClick(w->RadioButton1, Qt::LeftButton);
        QCOMPARE(w->ComboBox1->currentText(), QStringLiteral("B5 ( 182x257ミリ )"));
        w->Button3Click();
        const auto written = ReadEntries(Ini);
        QCOMPARE(Value(written, "GroupBox1", "ComboBox1"), QStringLiteral("4"));
        QVERIFY(!w->Button3->isEnabled());
    }

    void changeHandlersEnableApply()
    {
        auto w = NewWindow();
        w->show();
        const auto enablesApply = [&](const char* What, const std::function<void()>& Change) {
            w->Button3Click();
            QVERIFY(!w->Button3->isEnabled());
            Change();
            QVERIFY2(w->Button3->isEnabled(), What);
        };
        enablesApply("paper list", [&] {
            w->ComboBox1->setCurrentIndex(0);
            emit w->ComboBox1->activated(0);
        });
        enablesApply("bold", [&] { w->FntBold->click(); });
        enablesApply("tab width", [&] { QTest::mouseClick(w->TabRadio1, Qt::LeftButton); });
        enablesApply("title", [&] { QTest::keyClicks(w->Edit2, "x"); });
        enablesApply("header", [&] { QTest::keyClicks(w->Edit1, "x"); });
        enablesApply("frame", [&] { w->CheckBox6->click(); });
        enablesApply("viewer", [&] { w->CheckBox20->click(); });
        // The header box switches the header field.
        w->CheckBox3->click();
        QVERIFY(!w->Edit1->isEnabled());
        QCOMPARE(w->Edit1->palette().color(QPalette::Base), w->palette().color(QPalette::Button));
        w->CheckBox3->click();
        QVERIFY(w->Edit1->isEnabled());
        QCOMPARE(w->Edit1->palette().color(QPalette::Base), w->palette().color(QPalette::Base));
    }

    // Cancel, Escape and closing the window write nothing: no file is made,
    // an existing one stays byte for byte; the place is kept on OK.
    void cancelWritesNothing()
    {
        {
            auto w = NewWindow();
            w->CheckBox7->click();
            QVERIFY(w->Button3->isEnabled());
            w->move(120, 130);
            w->Button2Click();
        }
        QVERIFY(!QFile::exists(Ini));
        QVERIFY(QDir(Dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
                QStringList());

        const QByteArray before = "; kept\n[GroupBox3]\nCheckBox7=0\n[Other]\nKey=value\n"
                                  "[frmMain]\nLeft=50\nTop=50\n";
        WriteFile(Ini, before);
        {
            auto w = NewWindow();
            w->CheckBox7->click();
            w->move(120, 130);
            w->close();
        }
        QCOMPARE(ReadFile(Ini), before);
        {
            auto w = NewWindow();
            w->move(120, 130);
            w->resize(640, 500);
            w->Button1Click();
        }
        QCOMPARE(Value(ReadEntries(Ini), "frmMain", "Left"), QStringLiteral("120"));
        QCOMPARE(Value(ReadEntries(Ini), "frmMain", "Top"), QStringLiteral("130"));
        // The size as it was left, kept apart from the settings.
        QCOMPARE(NewWindow()->size(), QSize(640, 500));
    }

    // A stored position is kept while the window fits on the screen there;
    // one the screen no longer has (a monitor unplugged, a smaller screen)
    // opens the window wholly on the screen, and that is what is stored next.
    void storedPosition_data()
    {
        QTest::addColumn<QPoint>("Stored");
        QTest::addColumn<bool>("Kept");
        QTest::newRow("on screen") << QPoint(20, 30) << true;
        QTest::newRow("far right and down") << QPoint(3000, 2000) << false;
        QTest::newRow("left of the screen") << QPoint(-20, 300) << false;
        QTest::newRow("above the screen") << QPoint(100, -5000) << false;
    }

    void storedPosition()
    {
        QFETCH(QPoint, Stored);
        QFETCH(bool, Kept);
        WriteFile(Ini, QStringLiteral("[frmMain]\nLeft=%1\nTop=%2\n").arg(Stored.x()).arg(Stored.y()).toUtf8());
        auto w = NewWindow();
        QCOMPARE(w->pos() == Stored, Kept);
        const QRect area = w->screen()->availableGeometry();
        QVERIFY2(area.contains(w->frameGeometry()), qPrintable(QStringLiteral("%1,%2").arg(w->x()).arg(w->y())));
        const QPoint opened = w->pos();
        w->Button1Click();
        QCOMPARE(Value(ReadEntries(Ini), "frmMain", "Left"), QString::number(opened.x()));
        QCOMPARE(Value(ReadEntries(Ini), "frmMain", "Top"), QString::number(opened.y()));
    }

    // The preview is the first page the conversion makes from the choices
    // on screen: it turns with the orientation and has the columns asked for.
    void previewFollowsLandscapeAndColumns()
    {
        auto w = NewWindow();
        w->RefreshPreview();
        QVERIFY2(!w->PreviewImage().isNull(), qPrintable(w->PreviewProblem()));
        QVERIFY(w->PreviewImage().height() > w->PreviewImage().width());
        QCOMPARE(PreviewColumns(*w), 1);
        QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
        w->Columns->setValue(2);
        w->RefreshPreview();
        QVERIFY2(!w->PreviewImage().isNull(), qPrintable(w->PreviewProblem()));
        QVERIFY(w->PreviewImage().width() > w->PreviewImage().height());
        QCOMPARE(PreviewColumns(*w), 2);
        w->Columns->setValue(3);
        w->RefreshPreview();
        QCOMPARE(PreviewColumns(*w), 3);
        // Nothing was written: the preview uses the choices in memory.
        QVERIFY(!QFile::exists(Ini));
    }

    // The printing choices on screen reach the preview: two pages side by
    // side on a landscape sheet; a watermark changes the picture.
    void previewFollowsPrinting()
    {
        auto w = NewWindow();
        w->RefreshPreview();
        QVERIFY(w->PreviewImage().height() > w->PreviewImage().width());
        w->NUp->setCurrentIndex(1);
        QCOMPARE(w->NUp->currentText(), QStringLiteral("2"));
        w->RefreshPreview();
        QVERIFY2(!w->PreviewImage().isNull(), qPrintable(w->PreviewProblem()));
        QVERIFY(w->PreviewImage().width() > w->PreviewImage().height());
        QCOMPARE(PreviewColumns(*w), 2);
        const QImage plain = w->PreviewImage();
        w->Watermark->setText(QStringLiteral("DRAFT"));
        w->RefreshPreview();
        QVERIFY(w->PreviewImage() != plain);
        QVERIFY(!QFile::exists(Ini));
    }

    void previewTellsWhyThereIsNone()
    {
        auto w = NewWindow();
        w->MarginTop->setText("400mm");
        w->RefreshPreview();
        QVERIFY(w->PreviewImage().isNull());
        QVERIFY(!w->PreviewProblem().isEmpty());
        QCOMPARE(w->Image3->text(), w->PreviewProblem());
    }

    void previewFollowsEveryDecorationBox()
    {
        auto w = NewWindow();
        w->RefreshPreview();
        for (QCheckBox* box : {w->CheckBox3, w->CheckBox4, w->CheckBox5, w->CheckBox6, w->CheckBox7,
                               w->CheckBox8}) {
            const QImage before = w->PreviewImage();
            box->click();
            w->RefreshPreview();
            QVERIFY2(w->PreviewImage() != before, qPrintable(box->objectName()));
        }
    }

    // A header or footer field left empty keeps today's text, so its key is
    // never written empty; a field the user empties loses its key.
    void templateFieldsAreWrittenOnlyWithATemplate()
    {
        WriteFile(Ini, "[PageSetup]\nHeaderLeft={file}\n");
        auto w = NewWindow();
        QCOMPARE(w->HeaderLeft->text(), QStringLiteral("{file}"));
        QTest::keyClicks(w->FooterCenter, "{page} / {pages}");
        w->Button3Click();
        QCOMPARE(Value(ReadEntries(Ini), "PageSetup", "FooterCenter"), QStringLiteral("{page} / {pages}"));
        w->HeaderLeft->selectAll();
        QTest::keyClick(w->HeaderLeft, Qt::Key_Delete);
        w->Button3Click();
        for (const TEntry& e : ReadEntries(Ini))
            QVERIFY2(e.Key != "HeaderLeft" && e.Key != "HeaderRight", qPrintable(e.Key));
    }

    // The header switch and the header's templates are one control: off,
    // the templates are greyed, the preview shows the page a header that is
    // off without templates shows, and Apply keeps no template the
    // conversion would print; on again, the templates come back. A wrong
    // template in a header that is off is not refused.
    void headerSwitchRulesTheHeaderTemplates()
    {
        qputenv("SOURCE_DATE_EPOCH", "1700000000"); // the same date in every preview
        const auto restore = qScopeGuard([] { qunsetenv("SOURCE_DATE_EPOCH"); });
        WriteFile(Ini, "[GroupBox3]\nCheckBox3=0\n");
        QImage noHeader;
        {
            auto plain = NewWindow();
            plain->RefreshPreview();
            noHeader = plain->PreviewImage();
        }
        WriteFile(Ini, "[PageSetup]\nHeaderLeft=LEFT {file}\nHeaderRight={pgae}\nFooterLeft=FOOT\n");
        auto w = NewWindow();
        QVERIFY(w->CheckFields()); // the unknown variable, while the header is on
        w->RefreshPreview();
        QVERIFY(w->PreviewImage() != noHeader);
        w->CheckBox3->click();
        for (QWidget* greyed : std::initializer_list<QWidget*>{w->HeaderLeft, w->HeaderCenter, w->HeaderRight,
                                                                 w->Edit1, w->LabelHeaderText, w->LabelHeaderFields})
            QVERIFY2(!greyed->isEnabled(), qPrintable(greyed->objectName()));
        QVERIFY(w->FooterLeft->isEnabled());
        QCOMPARE(w->HeaderLeft->text(), QStringLiteral("LEFT {file}"));
        QVERIFY(!w->CheckFields());
        w->FooterLeft->clear(); // the same footer as the plain window's
        w->RefreshPreview();
        QCOMPARE(w->PreviewImage(), noHeader);
        QVERIFY(w->Button3Click());
        {
            // Stored so, the window has that change to apply.
            auto again = NewWindow();
            QVERIFY(!again->Button3->isEnabled());
            WriteFile(Ini, "[GroupBox3]\nCheckBox3=0\n[PageSetup]\nHeaderCenter=C\n");
            again = NewWindow();
            QVERIFY(again->Button3->isEnabled());
            QVERIFY(again->Button3Click());
        }
        const auto stored = ReadEntries(Ini);
        QCOMPARE(Value(stored, "GroupBox3", "CheckBox3"), QStringLiteral("0"));
        QCOMPARE(Value(stored, "PageSetup", "HeaderLeft"), QStringLiteral("<absent>"));
        QCOMPARE(Value(stored, "PageSetup", "HeaderRight"), QStringLiteral("<absent>"));
        QCOMPARE(Value(stored, "PageSetup", "HeaderCenter"), QStringLiteral("<absent>"));
        w->CheckBox3->click();
        QVERIFY(w->HeaderLeft->isEnabled() && w->LabelHeaderText->isEnabled());
        w->HeaderRight->clear();
        w->RefreshPreview();
        QVERIFY(w->PreviewImage() != noHeader);
        QVERIFY(w->Button3Click());
        QCOMPARE(Value(ReadEntries(Ini), "PageSetup", "HeaderLeft"), QStringLiteral("LEFT {file}"));
    }

    // Every field has a label beside it that names it (its buddy); the
    // header and footer fields after the first of their row are named by
    // their row's label and their column's heading.
    void everyFieldHasAVisibleLabel()
    {
        auto w = NewWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QSet<QWidget*> byRowAndColumn = {w->HeaderCenter, w->HeaderRight, w->FooterCenter,
                                               w->FooterRight};
        for (int page = 0; page < w->PageControl1->count(); ++page) {
            w->PageControl1->setCurrentIndex(page);
            QApplication::processEvents();
            QWidget* shown = w->PageControl1->currentWidget();
            for (QWidget* field : shown->findChildren<QWidget*>()) {
                const bool isField = qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
                                     qobject_cast<QSpinBox*>(field);
                if (!isField || !field->isVisibleTo(shown) || byRowAndColumn.contains(field) ||
                    qobject_cast<QComboBox*>(field->parentWidget()) ||
                    qobject_cast<QSpinBox*>(field->parentWidget()))
                    continue;
                bool labelled = false;
                for (QLabel* label : w->findChildren<QLabel*>())
                    labelled = labelled || (label->buddy() == field && label->isVisibleTo(shown) &&
                                            !label->text().trimmed().isEmpty());
                QVERIFY2(labelled, qPrintable(field->objectName()));
            }
        }
    }

    // The preview's header names the first file to convert, else the
    // sample's own name: never the temporary folder it is made in.
    void previewNamesTheFileToConvert()
    {
        auto w = NewWindow();
        QCOMPARE(w->PreviewFileName(), std::string("sample.txt"));
        WriteFile(Dir->filePath("notes.txt"), "x\n");
        w->AddFilesToConvert({Dir->path(), Dir->filePath("notes.txt")});
        QCOMPARE(QString::fromStdString(w->PreviewFileName()), Dir->filePath("notes.txt"));
    }

    // The zoom window shows the preview fitted to its width, growing with
    // the window, or at a fixed zoom; it follows the choices on screen.
    void zoomedPreviewGrowsWithItsWindow()
    {
        auto w = NewWindow();
        w->ZoomButton->click();
        TPreviewZoom* zoom = w->PreviewZoom();
        QVERIFY(zoom && zoom->isVisible());
        QCOMPARE(zoom->ZoomList->currentIndex(), int(TPreviewZoom::zmPageWidth));
        const auto shownWidth = [&] {
            const QPixmap page = zoom->Page->pixmap();
            return page.width() / page.devicePixelRatio();
        };
        zoom->resize(500, 400);
        QApplication::processEvents();
        const double narrow = shownWidth();
        QVERIFY2(narrow > 400 && narrow <= 500, qPrintable(QString::number(narrow)));
        zoom->resize(1000, 400);
        QApplication::processEvents();
        QVERIFY2(shownWidth() > narrow * 1.8, qPrintable(QString::number(shownWidth())));
        zoom->ZoomList->setCurrentIndex(TPreviewZoom::zmWholePage);
        QVERIFY(zoom->Page->pixmap().height() / zoom->Page->pixmap().devicePixelRatio() <= 400);
        zoom->ZoomList->setCurrentIndex(TPreviewZoom::zm100);
        const double actual = shownWidth();
        zoom->ZoomList->setCurrentIndex(TPreviewZoom::zm200);
        QVERIFY(qAbs(shownWidth() - 2 * actual) <= 2);
        QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
        w->RefreshPreview();
        QVERIFY(zoom->Page->pixmap().width() > zoom->Page->pixmap().height());
        QTest::keyClick(zoom, Qt::Key_Escape);
        QVERIFY(!zoom->isVisible());
        // A double click on a preview opens it again.
        zoom->close();
        QTest::mouseDClick(w->Image5, Qt::LeftButton);
        QVERIFY(zoom->isVisible());
    }

    // In a wider window the previews' places take as much of the width
    // gained as the choices beside them.
    void previewsGrowWithTheWindow()
    {
        auto w = NewWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        for (TImage* preview : {w->Image3, w->Image5}) {
            w->PageControl1->setCurrentWidget(preview == w->Image3 ? w->TabSheet1 : w->TabSheet5);
            w->resize(w->sizeHint());
            QTest::qWait(50);
            const int before = preview->width(), windowBefore = w->width();
            w->resize(windowBefore + 400, w->height());
            QTest::qWait(50);
            QVERIFY2(preview->width() - before >= (w->width() - windowBefore) * 2 / 5,
                     qPrintable(QStringLiteral("%1: %2 -> %3").arg(preview->objectName()).arg(before).arg(preview->width())));
        }
    }

    void dropWithOverwriteAnsweredNo()
    {
        QDir(Dir->path()).mkdir("texts");
        WriteFile(Dir->filePath("texts/a.txt"), "line\n");
        WriteFile(Dir->filePath("texts.pdf"), "old");
        WriteFile(Ini, "[TabSheet4]\nCheckBox17=0\nCheckBox16=1\nCheckBox15=0\n");
        auto w = NewWindow();
        Answer = QMessageBox::No;
        Drop(*w, {Dir->filePath("texts")});
        QCOMPARE(Questions.size(), size_t(1));
        QCOMPARE(Questions[0].Owner, static_cast<QWidget*>(w.get()));
        QVERIFY(!Questions[0].OwnerEnabled); // disabled while the question is shown
        QCOMPARE(Questions[0].Icon, QMessageBox::Warning);
        QCOMPARE(Questions[0].Text, Dir->filePath("texts.pdf") +
                                        QStringLiteral("\n指定されたファイルは既に存在します。上書きしますか？"));
        QCOMPARE(ReadFile(Dir->filePath("texts.pdf")), QByteArray("old"));
        QVERIFY(w->isEnabled());
        QVERIFY(Opened.empty());

        // Yes replaces it, with the stored settings.
        Answer = QMessageBox::Yes;
        Drop(*w, {Dir->filePath("texts")});
        QCOMPARE(Questions.size(), size_t(2));
        QVERIFY(ReadFile(Dir->filePath("texts.pdf")).startsWith("%PDF-1.3"));
        QCOMPARE(Opened, std::vector<std::string>{Dir->filePath("texts.pdf").toStdString()});
        QVERIFY(w->isEnabled());
    }

    // A settings file that cannot be written is told, naming the file and
    // the reason; the window stays open with the changes for another try.
    // (A file in place of its folder: permission bits would not stop root.)
    void unwritableSettingsFileIsTold()
    {
        WriteFile(Dir->filePath("blocker"), "a file, not a folder");
        Ini = Dir->filePath("blocker/qorva.ini");
        auto w = NewWindow();
        w->show();
        w->CheckBox2->click();
        w->Button1->click();
        QCOMPARE(Questions.size(), size_t(1));
        QCOMPARE(Questions[0].Icon, QMessageBox::Critical);
        QVERIFY(Questions[0].Text.contains(Ini));
        QVERIFY(Questions[0].Text.contains(QStringLiteral("Not a directory")));
        QVERIFY(w->isVisible());
        QVERIFY(w->Button3->isEnabled());
        QVERIFY(!w->CheckBox2->isChecked());
        w->Button3->click();
        QCOMPARE(Questions.size(), size_t(2));
        QVERIFY(w->Button3->isEnabled());
    }

    // A folder where the settings file should be: told when the window
    // opens (it shows the defaults), and the reason told on Apply is that one.
    void settingsFileThatIsAFolderIsTold()
    {
        QDir(Dir->path()).mkdir("qorva.ini");
        auto w = NewWindow();
        QCOMPARE(Questions.size(), size_t(1));
        QCOMPARE(Questions[0].Icon, QMessageBox::Warning);
        QVERIFY2(Questions[0].Text.contains(QStringLiteral("qorva.ini")), qPrintable(Questions[0].Text));
        w->CheckBox2->click();
        QVERIFY(!w->Button3Click());
        QCOMPARE(Questions.size(), size_t(2));
        QVERIFY2(Questions[1].Text.contains(QStringLiteral("Is a directory")), qPrintable(Questions[1].Text));
    }

    // Unapplied changes: the drop asks first. "No" converts with the stored
    // settings and leaves the window and the file as they were.
    void unappliedChangesDoNotReachADrop()
    {
        WriteFile(Dir->filePath("a.txt"), "line\n");
        // Stored: outline on, no viewer, no order dialog.
        WriteFile(Ini, "[GroupBox3]\nCheckBox2=1\nCheckBox1=0\n[TabSheet4]\nCheckBox17=0\nCheckBox20=0\n");
        auto w = NewWindow();
        w->CheckBox2->click();  // outline off, not applied
        w->CheckBox20->click(); // viewer on, not applied
        QVERIFY(!w->CheckBox2->isChecked() && w->CheckBox20->isChecked());
        Drop(*w, {Dir->filePath("a.txt")});
        const QByteArray pdf = ReadFile(Dir->filePath("a.pdf"));
        QVERIFY(pdf.startsWith("%PDF-1.3"));
        QVERIFY(pdf.contains("/Outlines"));
        QVERIFY(Opened.empty());
        QCOMPARE(Questions.size(), size_t(2));
        QCOMPARE(Questions[0].Icon, QMessageBox::Question);
        QCOMPARE(Questions[1].Icon, QMessageBox::Information); // the PDF written
        // The drop did not touch the window's controls or the file.
        QVERIFY(!w->CheckBox2->isChecked() && w->CheckBox20->isChecked());
        QCOMPARE(Value(ReadEntries(Ini), "GroupBox3", "CheckBox2"), QStringLiteral("1"));
    }

    void dropShowsTheConversionsOwnError()
    {
        WriteFile(Dir->filePath("a.txt"), "line\n");
        QDir(Dir->path()).mkdir("a.pdf"); // the output name is taken by a folder
        WriteFile(Ini, "[TabSheet4]\nCheckBox17=0\nCheckBox20=0\n");
        auto w = NewWindow();
        Drop(*w, {Dir->filePath("a.txt")});
        QCOMPARE(Questions.size(), size_t(1));
        QCOMPARE(Questions[0].Icon, QMessageBox::Critical);
        QVERIFY(!Questions[0].Text.isEmpty());
        QVERIFY(Questions[0].Text != QStringLiteral("ファイルを作成中にエラーが発生しました。"));
        QVERIFY(w->isEnabled());
        QVERIFY(w->isEnabled() && w->Button1->isEnabled());
    }

    void dropOfNothingUsable()
    {
        auto w = NewWindow();
        Drop(*w, {Dir->filePath("missing.txt")});
        // Said in words, with the item and why it was skipped.
        QCOMPARE(Questions.size(), size_t(1));
        QCOMPARE(Questions[0].Icon, QMessageBox::Warning);
        QVERIFY(Questions[0].Text.contains(Dir->filePath("missing.txt")));
        QVERIFY(w->isEnabled());
    }

    void orderDialogCancelledEndsTheDrop()
    {
        WriteFile(Dir->filePath("b.txt"), "b\n");
        WriteFile(Dir->filePath("a.txt"), "a\n");
        auto w = NewWindow(); // defaults: order dialog on
        std::vector<std::string> offered;
        QWidget* owner = nullptr;
        QPoint middle;
        SetDialogResponder([&](QDialog* Dialog) {
            owner = Dialog->parentWidget();
            middle = Dialog->geometry().center();
            if (auto* sort = qobject_cast<TfrmSort*>(Dialog))
                offered = sort->FileList;
            return int(mrCancel);
        });
        Drop(*w, {Dir->filePath("b.txt"), Dir->filePath("a.txt")});
        QCOMPARE(owner, static_cast<QWidget*>(w.get()));
        // In the middle of the screen, not over the settings window (at 50, 50).
        const QPoint screenMiddle = w->screen()->availableGeometry().center();
        QVERIFY(qAbs(middle.x() - screenMiddle.x()) <= 1 && qAbs(middle.y() - screenMiddle.y()) <= 1);
        QCOMPARE(offered, (std::vector<std::string>{Dir->filePath("a.txt").toStdString(),
                                                    Dir->filePath("b.txt").toStdString()}));
        QVERIFY(!QFile::exists(Dir->filePath("a.pdf")));
        QVERIFY(Questions.empty());
    }

    void saveDialogNames_data()
    {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Written");
        QTest::newRow("no extension") << "report" << "report.pdf";
        QTest::newRow("upper-case pdf") << "report.PDF" << "report.PDF";
        QTest::newRow("other extension") << "report.txt" << "report.txt.pdf";
    }

    void saveDialogNames()
    {
        QFETCH(QString, Typed);
        QFETCH(QString, Written);
        WriteFile(Dir->filePath("a.txt"), "line\n");
        WriteFile(Ini, "[TabSheet4]\nCheckBox17=0\nCheckBox20=0\nCheckBox15=1\n");
        auto w = NewWindow();
        QString offered;
        SetDialogResponder([&](QDialog* Dialog) {
            auto* dialog = qobject_cast<QFileDialog*>(Dialog);
            offered = dialog->selectedFiles().value(0);
            dialog->setDirectory(Dir->path());
            dialog->selectFile(Dir->filePath(Typed));
            return int(QDialog::Accepted);
        });
        Drop(*w, {Dir->filePath("a.txt")});
        QVERIFY(ReadFile(Dir->filePath(Written)).startsWith("%PDF-1.3"));
        // Only the word that the PDF was written (no viewer opens it).
        QCOMPARE(Questions.size(), size_t(1));
        QCOMPARE(Questions[0].Icon, QMessageBox::Information);
        // The window's own dialog offers the previous choice next time.
        const QString chosen = w->SaveDialog()->FileName;
        Drop(*w, {Dir->filePath("a.txt")});
        QCOMPARE(offered, chosen);
    }

    void saveDialogCompletedNameIsNotReplacedUnasked()
    {
        WriteFile(Dir->filePath("a.txt"), "line\n");
        WriteFile(Dir->filePath("report.txt.pdf"), "old");
        WriteFile(Ini, "[TabSheet4]\nCheckBox17=0\nCheckBox20=0\nCheckBox15=1\n");
        auto w = NewWindow();
        SetDialogResponder([&](QDialog* Dialog) {
            qobject_cast<QFileDialog*>(Dialog)->selectFile(Dir->filePath("report.txt"));
            return int(QDialog::Accepted);
        });
        Answer = QMessageBox::No;
        Drop(*w, {Dir->filePath("a.txt")});
        QCOMPARE(Questions.size(), size_t(1));
        QCOMPARE(ReadFile(Dir->filePath("report.txt.pdf")), QByteArray("old"));
    }

    // Tab visits every control of the page shown and the buttons once each,
    // in reading order, never an unchecked radio button; every control has
    // a name for screen readers; the mnemonics of a page and the buttons
    // differ.
    void keyboardReachesEveryControlOnce_data()
    {
        QTest::addColumn<QString>("Language");
        QTest::newRow("Japanese") << QString();
        QTest::newRow("English") << QStringLiteral("en");
    }

    void keyboardReachesEveryControlOnce()
    {
        QFETCH(QString, Language);
        const TWindowLanguage Translation(Language);
        QVERIFY(Translation.Loaded());
        auto w = NewWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        for (int page = 0; page < w->PageControl1->count(); ++page) {
            w->PageControl1->setCurrentIndex(page);
            QWidget* shown = w->PageControl1->currentWidget();
            w->PageControl1->setFocus();
            QApplication::processEvents();
            std::vector<QWidget*> visited;
            for (int step = 0; step < 200; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* now = QApplication::focusWidget();
                if (now == w->PageControl1 || now == w->PageControl1->focusProxy())
                    break;
                QVERIFY2(std::find(visited.begin(), visited.end(), now) == visited.end(),
                         qPrintable(now->objectName()));
                visited.push_back(now);
            }
            std::vector<QWidget*> expected;
            for (QWidget* control : shown->findChildren<QWidget*>())
                if (control->isVisibleTo(shown) && control->isEnabled() &&
                    (control->focusPolicy() & Qt::TabFocus) && !control->focusProxy() &&
                    !qobject_cast<QRadioButton*>(control) && control->objectName() != "qt_spinbox_lineedit")
                    expected.push_back(control);
            for (QWidget* button : {static_cast<QWidget*>(w->Button1), static_cast<QWidget*>(w->Button2)})
                expected.push_back(button);
            // Each set of radio buttons once, at its checked one; also on a
            // second round, when the focus has been in the set before.
            for (QRadioButton* radio : shown->findChildren<QRadioButton*>())
                if (radio->isChecked() && radio->isVisibleTo(shown))
                    expected.push_back(radio);
            for (QWidget* control : expected)
                QVERIFY2(std::find(visited.begin(), visited.end(), control) != visited.end(),
                         qPrintable(w->PageControl1->tabText(page) + ": " + control->objectName()));
            std::vector<QWidget*> again;
            for (size_t step = 0; step < visited.size() + 1; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                again.push_back(QApplication::focusWidget());
            }
            for (QWidget* control : expected)
                QVERIFY2(std::find(again.begin(), again.end(), control) != again.end(),
                         qPrintable("second round: " + w->PageControl1->tabText(page) + ": " + control->objectName()));
            for (QWidget* control : visited) {
                auto* radio = qobject_cast<QRadioButton*>(control);
                QVERIFY2(!radio || radio->isChecked(), qPrintable(control->objectName()));
                QVERIFY2(!control->accessibleName().isEmpty(),
                         qPrintable(control->objectName() + " " + control->metaObject()->className()));
            }
            // Reading order: each visited control lies below or right of the one before
            // within its group box (checked by the order being the window's tab order).
            QStringList mnemonics;
            for (QWidget* control : shown->findChildren<QWidget*>()) {
                QString text;
                if (auto* b = qobject_cast<QAbstractButton*>(control))
                    text = b->text();
                else if (auto* l = qobject_cast<QLabel*>(control); l && l->buddy())
                    text = l->text();
                if (const int amp = text.indexOf('&'); amp >= 0 && amp + 1 < text.size())
                    mnemonics << text.mid(amp + 1, 1).toUpper();
            }
            for (QPushButton* b : {w->Button1, w->Button2, w->Button3})
                mnemonics << b->text().mid(b->text().indexOf('&') + 1, 1).toUpper();
            QVERIFY2(QSet<QString>(mnemonics.begin(), mnemonics.end()).size() == mnemonics.size(),
                     qPrintable(w->PageControl1->tabText(page) + ": " + mnemonics.join(' ')));
        }
    }

    // The window converts by itself: two files added through "Add files…"
    // (one of them twice), Convert, one PDF with both; the PDF is then among
    // the last outputs, kept for the next window.
    void addFilesAndConvert()
    {
        WriteFile(Dir->filePath("one.txt"), "first file\n");
        WriteFile(Dir->filePath("two.txt"), "second file\n");
        WriteFile(Ini, "[TabSheet4]\nCheckBox17=0\nCheckBox20=0\nCheckBox15=1\n");
        auto w = NewWindow();
        w->show();
        QVERIFY(w->DropHint->isVisibleTo(w.get()));
        QVERIFY(!w->OpenRecentButton->isEnabled());
        QStringList answers = {"one.txt", "two.txt\" \"one.txt", "both.pdf"};
        SetDialogResponder([&](QDialog* Dialog) {
            auto* dialog = qobject_cast<QFileDialog*>(Dialog);
            dialog->setDirectory(Dir->path());
            dialog->selectFile(answers.takeFirst().prepend('"').append('"'));
            if (dialog->acceptMode() == QFileDialog::AcceptSave)
                dialog->selectFile(Dir->filePath("both.pdf"));
            return int(QDialog::Accepted);
        });
        w->AddFilesButton->click();
        w->AddFilesButton->click();
        QCOMPARE(w->FilesToConvert(), (QStringList{Dir->filePath("one.txt"), Dir->filePath("two.txt")}));
        w->ConvertButton->click();
        QVERIFY(answers.isEmpty()); // the save dialog asked for the output
        const QByteArray pdf = ReadFile(Dir->filePath("both.pdf"));
        QVERIFY(pdf.startsWith("%PDF-1.3"));
        QProcess text;
        text.start("pdftotext", {Dir->filePath("both.pdf"), "-"});
        QVERIFY(text.waitForFinished());
        const QByteArray words = text.readAllStandardOutput();
        QVERIFY2(words.contains("first file") && words.contains("second file"), words.constData());
        QCOMPARE(Questions.size(), size_t(1));
        QCOMPARE(Questions[0].Icon, QMessageBox::Information);
        QCOMPARE(w->FileList->count(), 0);
        QCOMPARE(w->RecentOutputs->count(), 1);
        QCOMPARE(w->RecentOutputs->itemData(0).toString(), Dir->filePath("both.pdf"));
        auto again = NewWindow();
        QCOMPARE(again->RecentOutputs->itemData(0).toString(), Dir->filePath("both.pdf"));
        again->OpenRecentButton->click();
        QCOMPARE(Opened, std::vector<std::string>{Dir->filePath("both.pdf").toStdString()});
    }

    // The About box tells the version the title and --version tell.
    void aboutTellsTheVersion()
    {
        auto w = NewWindow();
        w->AboutButton->click();
        QCOMPARE(Questions.size(), size_t(1));
        QVERIFY(Questions[0].Text.contains(QStringLiteral(QORVA_VERSION)));
        QVERIFY(w->windowTitle().endsWith(QStringLiteral(QORVA_VERSION)));
        QVERIFY(Questions[0].Text.contains(Ini));
    }

    // Honest endings: no viewer is told in the outcome box; an output that
    // cannot be written offers the save dialog again, and "Save as…" in the
    // overwrite question does too; the run is then made with the new name.
    void noViewerIsTold()
    {
        WriteFile(Dir->filePath("a.txt"), "line\n");
        WriteFile(Ini, "[TabSheet4]\nCheckBox17=0\nCheckBox20=1\nCheckBox15=0\n");
        ViewerFound = false;
        auto w = NewWindow();
        Drop(*w, {Dir->filePath("a.txt")});
        QCOMPARE(Opened.size(), size_t(1));
        QCOMPARE(Questions.size(), size_t(1));
        QCOMPARE(Questions[0].Icon, QMessageBox::Warning);
        QVERIFY2(Questions[0].Text.contains(QStringLiteral("PDF を表示するプログラムが見つかりません。")),
                 qPrintable(Questions[0].Text));
    }

    void unwritableOutputOffersTheSaveDialogAgain()
    {
        WriteFile(Dir->filePath("a.txt"), "line\n");
        QDir(Dir->path()).mkdir("a.pdf"); // the output name is taken by a folder
        WriteFile(Ini, "[TabSheet4]\nCheckBox17=0\nCheckBox20=0\nCheckBox15=0\n");
        auto w = NewWindow();
        Answer = QMessageBox::Save;
        QStringList offered;
        SetDialogResponder([&](QDialog* Dialog) {
            auto* dialog = qobject_cast<QFileDialog*>(Dialog);
            offered << dialog->selectedFiles().value(0);
            dialog->selectFile(Dir->filePath("elsewhere.pdf"));
            return int(QDialog::Accepted);
        });
        Drop(*w, {Dir->filePath("a.txt")});
        QCOMPARE(offered, QStringList{Dir->filePath("a.pdf")});
        QVERIFY(ReadFile(Dir->filePath("elsewhere.pdf")).startsWith("%PDF-1.3"));
        QCOMPARE(Questions.size(), size_t(2));
        QCOMPARE(Questions[0].Icon, QMessageBox::Critical);
        QCOMPARE(Questions[1].Icon, QMessageBox::Information); // written
        QCOMPARE(w->RecentOutputs->itemData(0).toString(), Dir->filePath("elsewhere.pdf"));

        // "Save as…" instead of replacing an existing PDF.
        Questions.clear();
        WriteFile(Dir->filePath("b.txt"), "line\n");
        WriteFile(Dir->filePath("b.pdf"), "old");
        SetDialogResponder([&](QDialog* Dialog) {
            qobject_cast<QFileDialog*>(Dialog)->selectFile(Dir->filePath("new.pdf"));
            return int(QDialog::Accepted);
        });
        Drop(*w, {Dir->filePath("b.txt")});
        QCOMPARE(ReadFile(Dir->filePath("b.pdf")), QByteArray("old"));
        QVERIFY(ReadFile(Dir->filePath("new.pdf")).startsWith("%PDF-1.3"));
        QCOMPARE(Questions.size(), size_t(2)); // replace?, written
    }

    // A margin that is no length is marked at its field as it is typed, with
    // the reason in the interface's language naming the field; OK and Apply
    // refuse it and nothing is saved. The same for the custom size (only
    // while the paper is custom) and a template's unknown variable.
    void badFieldIsRefusedInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("Language");
        QTest::addColumn<QString>("Says");
        QTest::newRow("Japanese") << "ja" << QStringLiteral("ページ設定 › 余白 › 上");
        QTest::newRow("English") << "en" << QStringLiteral("Page setup › Margins › Top");
    }

    void badFieldIsRefusedInTheInterfaceLanguage()
    {
        QFETCH(QString, Language);
        QFETCH(QString, Says);
        const TWindowLanguage Translation(Language);
        QVERIFY(Translation.Loaded());
        SetUiLanguage(Language == "en" ? TUiLanguage::ulEnglish : TUiLanguage::ulJapanese, QORVA_CATALOGUES);
        const auto restore = qScopeGuard([] { ClearUiLanguage(); });
        auto w = NewWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(!w->FieldProblemLabel->isVisibleTo(w.get()));
        w->PageControl1->setCurrentWidget(w->TabSheet5);
        QTest::keyClicks(w->MarginTop, "-5");
        QVERIFY2(w->MarginTop->toolTip().contains(Says), qPrintable(w->MarginTop->toolTip()));
        QVERIFY(w->FieldProblemLabel->isVisibleTo(w.get()));
        QCOMPARE(w->FieldProblemLabel->text(), w->MarginTop->toolTip());
        w->PageControl1->setCurrentWidget(w->TabSheet1);
        w->Button1->click();
        QCOMPARE(Questions.size(), size_t(1));
        QCOMPARE(Questions[0].Icon, QMessageBox::Warning);
        QVERIFY2(Questions[0].Text.contains(Says), qPrintable(Questions[0].Text));
        QVERIFY(w->isVisible());
        QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet5); // the field is shown
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->MarginTop));
        QVERIFY(!w->Button3Click());
        QVERIFY(!QFile::exists(Ini));

        // Put right, the mark goes and OK saves.
        w->MarginTop->setText("15");
        QVERIFY(!w->FieldProblemLabel->isVisibleTo(w.get()));
        QVERIFY(w->MarginTop->toolTip() != w->FieldProblemLabel->text());
        w->CustomPaper->setText("abc"); // waits unused while the paper is A4
        QVERIFY(w->FieldProblem(w->CustomPaper).isEmpty());
        w->ComboBox1->setCurrentIndex(10);
        QVERIFY(!w->FieldProblem(w->CustomPaper).isEmpty());
        w->CustomPaper->setText("100x150mm");
        w->FooterCenter->setText("{pgae} / {pages}");
        QVERIFY(w->FieldProblem(w->FooterCenter).contains("{pgae}"));
        w->FooterCenter->setText("{page} / {pages} {{x}}");
        QVERIFY(!w->CheckFields());
        QVERIFY(w->Button3Click());
        QCOMPARE(Value(ReadEntries(Ini), "PageSetup", "MarginTop"), QStringLiteral("15"));
    }

    // Every control that holds a setting tells a screen reader what it does.
    void everySettingHasADescription()
    {
        auto w = NewWindow();
        for (const TEntry& e : DesignEntries()) {
            if (e.Section == "frmMain")
                continue;
            auto* control = w->findChild<QWidget*>(e.Key);
            QVERIFY2(control && !control->accessibleDescription().isEmpty(), qPrintable(e.Key));
        }
        QVERIFY(!w->RadioButton1->accessibleDescription().isEmpty()); // its set's setting
    }

    void ctrlPageDownInAListSwitchesThePage()
    {
        auto w = NewWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->ComboBox1->setFocus();
        const int paper = w->ComboBox1->currentIndex();
        QTest::keyClick(w->ComboBox1, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w->PageControl1->currentIndex(), 1);
        QCOMPARE(w->ComboBox1->currentIndex(), paper);
        QTest::keyClick(w->Columns, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(w->PageControl1->currentIndex(), 0);
        // Also from an edit field, which would otherwise keep the keys.
        QTest::keyClick(w->MarginTop, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w->PageControl1->currentIndex(), 1);
        QTest::keyClick(w->Edit2, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w->PageControl1->currentIndex(), 2);
    }

    // F1 opens the readme, as the readme button does, and the window stays.
    void f1OpensTheReadme()
    {
        TUrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
        const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
        auto w = NewWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::keyClick(w->CheckBox7, Qt::Key_F1);
        QCOMPARE(recorder.Urls, QList<QUrl>{TfrmMain::ReadmeUrl()});
        QVERIFY(w->isVisible());
    }

    void escapeCancelsAndEnterAccepts()
    {
        {
            auto w = NewWindow();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            w->CheckBox7->click();
            QTest::keyClick(w->CheckBox7, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
            QCOMPARE(Value(ReadEntries(Ini), "GroupBox3", "CheckBox7"), QStringLiteral("<absent>"));
        }
        {
            auto w = NewWindow();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            w->CheckBox7->click();
            QTest::keyClick(w->CheckBox7, Qt::Key_Q, Qt::ControlModifier); // as Cancel
            QVERIFY(!w->isVisible());
            QVERIFY(!QFile::exists(Ini));
        }
        auto w = NewWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->CheckBox7->click();
        QTest::keyClick(w->CheckBox7, Qt::Key_Return);
        QVERIFY(!w->isVisible());
        QCOMPARE(Value(ReadEntries(Ini), "GroupBox3", "CheckBox7"), QStringLiteral("1"));
    }

    // At 1024 x 600 with a scale of 1.5 (683 x 400 device-independent
    // pixels) the window fits: its pages scroll where they must.
    void fitsASmallScaledScreen()
    {
        auto w = NewWindow();
        QVERIFY(w->minimumSizeHint().width() <= 683);
        QVERIFY(w->minimumSizeHint().height() <= 400 - 40);
        w->resize(683, 360);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        for (QPushButton* b : {w->Button1, w->Button2, w->Button3})
            QVERIFY(w->rect().contains(b->geometry()));
    }

    // At the size it opens with, in either language, no page of the window
    // scrolls (the printing box of the page setup is not cut), also after a
    // field's problem has been shown and mended.
    void pagesFitAtTheOpeningSize_data() { keyboardReachesEveryControlOnce_data(); }

    void pagesFitAtTheOpeningSize()
    {
        QFETCH(QString, Language);
        const TWindowLanguage Translation(Language);
        QVERIFY(Translation.Loaded());
        auto w = NewWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* scroll = w->findChild<QScrollArea*>();
        QVERIFY(scroll);
        const bool openedAtItsSize = w->size() == w->sizeHint();
        for (const bool mended : {false, true}) {
            if (mended) {
                // The mended field is in the window's font again, as tall as before.
                w->PageControl1->setCurrentWidget(w->TabSheet5);
                QTest::keyClicks(w->MarginTop, "-5");
                QApplication::processEvents();
                w->MarginTop->clear();
                QApplication::processEvents();
                QCOMPARE(w->MarginTop->font(), w->MarginBottom->font());
                QCOMPARE(w->MarginTop->sizeHint(), w->MarginBottom->sizeHint());
            }
            if (!openedAtItsSize)
                QSKIP("the screen is smaller than the window (xvfb-run -s '-screen 0 1280x1024x24')");
            for (int page = 0; page < w->PageControl1->count(); ++page) {
                w->PageControl1->setCurrentIndex(page);
                QApplication::processEvents();
                const QString where = w->PageControl1->tabText(page) + (mended ? " (mended)" : "");
                QVERIFY2(scroll->horizontalScrollBar()->maximum() == 0, qPrintable(where));
                QVERIFY2(scroll->verticalScrollBar()->maximum() == 0, qPrintable(where));
                const QRect shown(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
                const QRect print(w->PrintSetup->mapToGlobal(QPoint(0, 0)), w->PrintSetup->size());
                QVERIFY2(page != w->PageControl1->indexOf(w->TabSheet5) || shown.contains(print),
                         qPrintable(where));
            }
        }
    }

    // Not a check: pictures of the window for a person to look at.
    void grabForLooking()
    {
        const QByteArray folder = qgetenv("QORVA_GRAB_DIR");
        if (folder.isEmpty())
            QSKIP("set QORVA_GRAB_DIR to write pictures of the window");
        // In English with QORVA_GRAB_LANG=en.
        QTranslator translator;
        if (qgetenv("QORVA_GRAB_LANG") == "en" && translator.load(QStringLiteral(":/i18n/qorva_en"))) {
            QCoreApplication::installTranslator(&translator);
            SetUiLanguage(TUiLanguage::ulEnglish, QORVA_CATALOGUES);
        } else {
            SetUiLanguage(TUiLanguage::ulJapanese, QORVA_CATALOGUES);
        }
        const auto restore = qScopeGuard([&] {
            QCoreApplication::removeTranslator(&translator);
            ClearUiLanguage();
        });
        auto w = NewWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        for (int page = 0; page < w->PageControl1->count(); ++page) {
            w->PageControl1->setCurrentIndex(page);
            QTest::qWait(100); // laid out and painted
            w->RefreshPreview(); // drawn for the page's own size
            w->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/frmMain_tab%1.png").arg(page + 1));
        }
        w->PageControl1->setCurrentIndex(0);
        w->ComboBox1->showPopup();
        QTest::qWait(100); // laid out and painted
        if (QWidget* popup = w->ComboBox1->view()->window())
            popup->grab().save(QString::fromLocal8Bit(folder) + "/frmMain_paperlist.png");
        w->ComboBox1->hidePopup();
        w->FntNameConbo->showPopup();
        QTest::qWait(100); // laid out and painted
        if (QWidget* popup = w->FntNameConbo->view()->window())
            popup->grab().save(QString::fromLocal8Bit(folder) + "/frmMain_fontlist.png");
        w->FntNameConbo->hidePopup();
        w->RadioButton2->setChecked(true);
        w->CheckBox3->setChecked(false);
        w->FntBold->setChecked(true);
        QTest::qWait(100); // laid out and painted
        w->grab().save(QString::fromLocal8Bit(folder) + "/frmMain_tab1_landscape.png");
        w->RefreshPreview();
        w->PreviewImage().save(QString::fromLocal8Bit(folder) + "/frmMain_preview.png");
        // A field that cannot be used, marked with its reason.
        w->PageControl1->setCurrentWidget(w->TabSheet5);
        w->MarginTop->setText("-5");
        QTest::qWait(100); // laid out and painted
        w->grab().save(QString::fromLocal8Bit(folder) + "/frmMain_badfield.png");
        w->MarginTop->clear();
        // The header off: its text and templates greyed.
        w->HeaderLeft->setText(QStringLiteral("{file}"));
        QTest::qWait(100); // laid out and painted
        w->RefreshPreview();
        w->grab().save(QString::fromLocal8Bit(folder) + "/frmMain_tab5_headeroff.png");
        w->PageControl1->setCurrentWidget(w->TabSheet1);
        QTest::qWait(100); // laid out and painted
        w->RefreshPreview();
        w->grab().save(QString::fromLocal8Bit(folder) + "/frmMain_tab1_headeroff.png");
        // The zoom window, fitted to its width.
        w->CheckBox3->setChecked(true);
        w->RadioButton1->setChecked(true);
        w->ZoomButton->click();
        QVERIFY(QTest::qWaitForWindowExposed(w->PreviewZoom()));
        w->PreviewZoom()->resize(700, 600);
        QTest::qWait(200);
        w->RefreshPreview();
        w->PreviewZoom()->grab().save(QString::fromLocal8Bit(folder) + "/frmMain_zoom.png");
    }
};

QTEST_MAIN(TestFrmMain)
#include "tst_SettingsWindow.moc"
