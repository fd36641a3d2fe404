// The order dialog: the user sees the files of a conversion, moves rows up
// and down, removes rows, sorts by a column and adds files (open dialog or
// drop). The order of the rows becomes the order of the files in the PDF.
#pragma once

#include "convert/ConvertFiles.h"

#include <QDialog>

class QHeaderView;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TOpenDialogEx;

// Modal results of the program's dialogs.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

class TfrmSort : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSort(QWidget* Owner = nullptr);
    ~TfrmSort() override;

    // Full native paths. Filled by the caller before the dialog is shown;
    // rebuilt from the rows whenever the dialog closes.
    TStringList FileList;
    int SortColumn = 0;          // 0 file name, 1 path
    bool SortDescending = false; // toggled after every column sort
    TOpenDialogEx* OpenDialog;

    QWidget* Panel1;
    QWidget* Panel2;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QTreeWidget* ListView1;
    QPushButton* OKBtn;
    QPushButton* Button1;
    QPushButton* Button2;
    QLabel* Count; // how many files the list holds

    void ListView1ColumnClick(int Column);
    // Negative when A sorts first, 0 when equal, positive otherwise.
    int ListView1Compare(const QTreeWidgetItem* A, const QTreeWidgetItem* B) const;
    void SpeedButton1Click(); // up
    void SpeedButton2Click(); // down
    void SpeedButton3Click(); // remove
    void Button2Click();      // add
    void OKBtnClick();
    void Button1Click();      // cancel
    // Files, folders and shortcuts dropped on the dialog.
    void WMDropFiles(const QStringList& Paths);

    // Every close (OK, cancel, title bar) passes here.
    void done(int Result) override;

protected:
    void FormShow();
    void FormClose();
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void reject() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void AppendRow(const std::string& Path);
    void MoveSelected(int NewIndex, int OldIndex);
    int SelectedIndex() const;
    void ShowCount();
};
