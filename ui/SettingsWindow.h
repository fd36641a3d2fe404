// The settings window: every choice of the conversion on four tab pages laid
// out by Qt's layouts, kept in the settings file when the user applies or
// confirms, a preview of the first page as the conversion makes it from the
// choices on screen, and conversion of files and folders dropped onto the
// window with the stored settings.
#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class ProfileFile;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTimer;
class TPagePreview;
class TPreviewZoom;
class TBevel;
class TImage;
class TOwnerDrawComboBox;
class TPanel;
class TSaveDialogEx;
class TSpeedButton;

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // SettingsFile: the native path of the settings file; every read and
    // write of the window goes there.
    explicit TfrmMain(const std::string& SettingsFile, QWidget* Parent = nullptr);
    ~TfrmMain() override;

    const std::string& SettingsFile() const { return SettingsFile_; }

    // Sets every control inside Container (at any depth) from the settings
    // file: section = the direct container's name, key = the control's name.
    void LoadSettings(QWidget* Container);
    // Writes every control inside Container (at any depth) to the settings
    // file. False when a write failed; Failure then says why (the system's
    // text, in the user's language).
    bool SaveSettings(QWidget* Container, QString* Failure = nullptr);

    // The controls of Container in the order the settings walk visits them:
    // its graphic controls (labels, pictures, bevels, speed buttons) in
    // creation order, then its other controls in creation order. Qt's own
    // helper widgets (a tab widget's stack and tab bar, a list's popup) are
    // not controls of the window and never appear here; a tab page's
    // container is its page control.
    std::vector<QWidget*> Controls(QWidget* Container) const;

    // Converts files and folders (native paths, in list order) with the
    // stored settings, asking what those ask for; true when the PDF was
    // written. Exceptions of the conversion pass through, after the window
    // has been enabled again.
    bool DropFiles(const std::vector<std::string>& Paths);

    // The converter: the files to convert (a drop adds to them), the
    // buttons that add to them and convert them, the last PDFs written.
    QGroupBox* ConvertBox;
    QListWidget* FileList;
    QLabel* DropHint;
    QPushButton* AddFilesButton;
    QPushButton* AddFolderButton;
    QPushButton* RemoveButton;
    QPushButton* ConvertButton;
    QComboBox* RecentOutputs;
    QPushButton* OpenRecentButton;
    // Full paths, in list order.
    QStringList FilesToConvert() const;
    void AddFilesToConvert(const QStringList& Paths);
    void AddFilesClick();
    void AddFolderClick();
    void ConvertClick();
    // Puts a PDF written at the top of the last outputs (kept between runs).
    void RememberOutput(const QString& Name);
    static QString RecentOutputsFile();

    // The window's own save dialog, kept so that it offers the previous choice.
    TSaveDialogEx* SaveDialog() const { return SaveDialog_; }

    // Makes the preview from the choices on screen now (it is otherwise made
    // a moment after the last change).
    void RefreshPreview();
    // The page the preview shows (null while none could be made) and, when
    // none, why.
    QImage PreviewImage() const;
    // The file the preview's header names (ANSI): the first file to convert,
    // else the sample's own name.
    std::string PreviewFileName() const;
    QString PreviewProblem() const;
    // The left edges, in points from the page's left side, of the lines of
    // text of the preview's page: one cluster per text column.
    std::vector<double> PreviewLineStarts() const;
    // The preview in a window of its own, larger and zoomed (opened by the
    // zoom buttons and by a double click on either preview).
    QPushButton* GeneralZoomButton;
    QPushButton* ZoomButton;
    TPreviewZoom* PreviewZoom() const { return Zoom_; }
    void ShowZoom();

    // The window's controls, named as in the settings file.
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet4;
    QWidget* TabSheet5; // page setup
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    // TabSheet1
    QGroupBox* GroupBox1;
    QLabel* Label1;
    TOwnerDrawComboBox* ComboBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    TImage* Image1;
    TImage* Image2;
    TImage* Image4;
    QGroupBox* GroupBox2;
    QLabel* Label2;
    TOwnerDrawComboBox* FntNameConbo;
    QLabel* Label3;
    TSpeedButton* FntBold;
    TSpeedButton* FntItalic;
    QLabel* Label4;
    QComboBox* FntSizeConbo;
    QCheckBox* EmbedFonts;
    TImage* IM_JPN;
    TImage* Im_USA;
    QGroupBox* GroupBox3;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    QCheckBox* CheckBox7;
    QLineEdit* Edit1;
    QLabel* LabelHeaderText; // Edit1's label (not a stored control)
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox8;
    QCheckBox* CheckBox22; // a contents page first
    TBevel* Bevel1;
    QGroupBox* GroupBox4;
    QRadioButton* TabRadio1;
    QRadioButton* TabRadio2;
    QRadioButton* TabRadio3;
    QLabel* Label5;
    TPanel* Panel1;
    TImage* Image3;
    TSpeedButton* SpeedButton5;
    // TabSheet5: page setup, stored in section "PageSetup" (each of its group
    // boxes bears that name, so that the settings walk finds the section).
    QGroupBox* PaperSetup;
    QLabel* LabelCustomPaper;
    QLineEdit* CustomPaper;
    QGroupBox* MarginSetup;
    QLabel* LabelMarginTop;
    QLineEdit* MarginTop;
    QLabel* LabelMarginBottom;
    QLineEdit* MarginBottom;
    QLabel* LabelMarginInside;
    QLineEdit* MarginInside;
    QLabel* LabelMarginOutside;
    QLineEdit* MarginOutside;
    QGroupBox* ColumnSetup;
    QLabel* LabelColumns;
    QSpinBox* Columns;
    QLabel* LabelColumnGap;
    QLineEdit* ColumnGap;
    QGroupBox* WrapSetup;
    QLabel* LabelWrap;
    QComboBox* Wrap;
    QCheckBox* WrapMark;
    QGroupBox* FieldSetup;
    QLineEdit* HeaderLeft;
    QLineEdit* HeaderCenter;
    QLineEdit* HeaderRight;
    QLineEdit* FooterLeft;
    QLineEdit* FooterCenter;
    QLineEdit* FooterRight;
    QLabel* LabelFields;
    QLabel* LabelHeaderFields; // the header fields' label (not a stored control)
    // The header's fields and their label, greyed while the header is off.
    std::vector<QWidget*> HeaderControls() const;
    // Printing: pages per sheet, booklet, watermark, the printer's sides.
    QGroupBox* PrintSetup;
    QLabel* LabelNUp;
    QComboBox* NUp;
    QLabel* LabelNUpOrder;
    QComboBox* NUpOrder;
    QCheckBox* NUpBorder;
    QCheckBox* Booklet;
    QLabel* LabelWatermark;
    QLineEdit* Watermark;
    QLabel* LabelDuplex;
    QComboBox* Duplex;
    QLabel* LabelCopies;
    QSpinBox* Copies;
    // Syntax highlighting, stored in section "Highlight" (its box's name).
    QGroupBox* HighlightSetup;
    QLabel* LabelLanguage;
    QComboBox* Language; // editable: off, auto or a language name
    QLabel* LabelStyle;
    QComboBox* Style;
    QLabel* FieldProblemLabel; // why a field of this page cannot be used
    QLabel* Label16; // the preview's caption on this page
    TImage* Image5;  // the preview on this page
    // TabSheet2
    QGroupBox* GroupBox5;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QLabel* Label6;
    QComboBox* ComboBox4;
    QLabel* Label7;
    QComboBox* ComboBox5;
    QGroupBox* GroupBox6;
    QCheckBox* CheckBox9;
    QCheckBox* CheckBox10;
    QCheckBox* CheckBox11;
    QGroupBox* GroupBox7;
    QCheckBox* CheckBox12;
    QCheckBox* CheckBox13;
    QCheckBox* CheckBox14;
    QGroupBox* GroupBox8;
    QLabel* Label10;
    QLineEdit* Edit2;
    QLabel* Label11;
    QLineEdit* Edit3;
    QLabel* Label12;
    QLineEdit* Edit4;
    QLabel* Label13;
    QLineEdit* Edit5;
    QLabel* Label14;
    QComboBox* ComboBox6;
    // TabSheet4
    QCheckBox* CheckBox20;
    QCheckBox* CheckBox15;
    QCheckBox* CheckBox16;
    QCheckBox* CheckBox17;
    QCheckBox* CheckBox21; // dropped folders with their subfolders
    TBevel* Bevel2;
    TSpeedButton* SpeedButton3;
    QLabel* Label15;
    QLabel* Label8;
    QPushButton* AboutButton; // the About box: version, licence, settings file
    QString AboutText();
    void ShowAbout();

    // Handlers, named as the system names them.
    void CheckBox1Click();
    void CheckBox3Click();
    void CheckBox6Click();
    void Edit1Change();
    void RadioButton1Click();
    void Button1Click();
    void Button2Click();
    // False when the settings could not be written: the window said so and
    // keeps the changes for another try.
    bool Button3Click();
    void SpeedButton3Click();
    void SpeedButton5Click();

    // Marks every checked field (custom size, margins, gap, templates)
    // whose value cannot be used with its reason; the first such field, or
    // nullptr.
    QLineEdit* CheckFields();
    // Why a checked field's value cannot be used, in the interface's
    // language; empty when it can.
    QString FieldProblem(const QLineEdit* Field) const;

    // What the readme and web-page buttons open.
    static QUrl ReadmeUrl();
    static QUrl WebPageUrl();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    template <class T, class... Args>
    T* Add(QWidget* Container, const char* Name, Args&&... Arguments);
    void Register(QWidget* Container, QWidget* Control);
    void CreateControls();
    void CreateGeneralPage();
    void CreatePageSetupPage();
    void CreateDetailPage();
    void CreateEnvironmentPage();
    void CreateButtons();
    void CreateConverter();
    void UpdateConverter();
    void LoadRecentOutputs();
    void LayOut();
    void SetKeyboardOrder();
    void NameForScreenReaders();
    bool SaveSettingsTo(ProfileFile& Profile, QWidget* Container, QString* Failure);
    std::vector<QLineEdit*> CheckedFields() const;
    // True (and the field shown, the reason told) when a field cannot be used.
    bool RefuseFieldProblems();
    void SchedulePreview();
    void ShowPreview();
    void CustomPaperChange();
    void UpdateGlyphs();
    void BindHandlers();
    void FormCreate();
    void FormShow();
    void FormClose();
    // Stores the window's place (with the settings: Apply and OK).
    bool SavePlacement(QString* Failure);
    // The window's size as last applied (kept in the state folder), or invalid.
    static QSize StoredSize();
    static QString WindowSizeFile();
    void FillPaperList(bool Portrait);
    void DrawPaperItem(QPainter& Painter, const QRect& Rect, int Index);
    void DrawFontItem(QPainter& Painter, const QRect& Rect, int Index);

    std::string SettingsFile_;
    // The controls of each container, in creation order.
    std::map<QWidget*, std::vector<QWidget*>> Children_;
    TSaveDialogEx* SaveDialog_ = nullptr;
    QScrollArea* Scroll_ = nullptr;
    QTimer* PreviewTimer_ = nullptr;
    TPagePreview* Preview_ = nullptr;
    TPreviewZoom* Zoom_ = nullptr;
};
