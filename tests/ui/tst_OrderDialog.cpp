// The order dialog: rows, moves, removes, column sorts, adds and drops, and
// what FileList and the modal result say when it closes.
#include "ui/DialogEx.h"
#include "ui/MessageBoxes.h"
#include "ui/OrderDialog.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

namespace {

// Encodes the name with Qt's file-name encoding into the std::string form that FileList entries
// take.
std::string Native(const QString& s)
{
    return QFile::encodeName(s).toStdString();
}

// Reads one column of the top-level rows in display order: 0 is the file name, 1 the full path.
QStringList Rows(const TfrmSort& form, int column)
{
    QStringList rows;
    for (int i = 0; i < form.ListView1->topLevelItemCount(); ++i)
        rows << form.ListView1->topLevelItem(i)->text(column);
    return rows;
}

// Clears first so only one row ends up selected. A row number past the end selects nothing,
// because topLevelItem returns null.
void Select(TfrmSort& form, int row)
{
    form.ListView1->clearSelection();
    if (QTreeWidgetItem* item = form.ListView1->topLevelItem(row)) {
        form.ListView1->setCurrentItem(item);
        item->setSelected(true);
    }
}

// -1 means no selection; otherwise it gives the index of the first selected row.
int Selected(const TfrmSort& form)
{
    const auto items = form.ListView1->selectedItems();
    return items.isEmpty() ? -1 : form.ListView1->indexOfTopLevelItem(items.first());
}

} // namespace

class TestFrmSort : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;

    // The temporary directory lives as long as the test object, so files touched by one test
    // remain for later ones.
    QString Path(const QString& name) const { return Dir.filePath(name); }
    // Creates missing parent folders, then an empty file; the current test fails if it cannot be
    // opened.
    void Touch(const QString& name)
    {
        QDir().mkpath(QFileInfo(Path(name)).path());
        QFile f(Path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    // A dialog opened on the given paths (shown, as the caller's exec would).
    void Open(TfrmSort& form, const TStringList& paths)
    {
        form.FileList = paths;
        form.show();
    }

private slots:
    void cleanup() { SetDialogResponder({}); }

    void formAndControls()
    {
        TfrmSort form;
        QCOMPARE(form.windowTitle(), QStringLiteral("変換するファイルの順番"));
        // Laid out by Qt, at least as large as before, and resizable.
        QVERIFY(form.width() >= 584 && form.height() >= 295);
        QVERIFY(form.minimumSize() != form.maximumSize());
        QCOMPARE(form.ListView1->headerItem()->text(0), QStringLiteral("ファイル名"));
        QCOMPARE(form.ListView1->headerItem()->text(1), QStringLiteral("パス名"));
        QCOMPARE(form.ListView1->columnWidth(0), 150);
        QVERIFY(form.ListView1->columnWidth(1) >= 350);
        QCOMPARE(form.ListView1->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(form.SpeedButton1->toolTip(), QStringLiteral("アイテムを上に移動　( F2 キー)"));
        QCOMPARE(form.SpeedButton2->toolTip(), QStringLiteral("アイテムを下に移動  ( F3 キー)"));
        QCOMPARE(form.SpeedButton3->toolTip(), QStringLiteral("アイテムを削除　( Del キー)"));
        QCOMPARE(form.OKBtn->text(), QStringLiteral("OK(&O)"));
        QCOMPARE(form.Button1->text(), QStringLiteral("キャンセル(&C)"));
        QCOMPARE(form.Button2->text(), QStringLiteral("追加(&A)..."));
        // Every control is reached with Tab and has a name.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.SpeedButton1, form.SpeedButton2, form.SpeedButton3, form.ListView1,
                 form.Button2, form.OKBtn, form.Button1}) {
            QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
            // Falls back to a button's text when no accessible name is set. ListView1 is expected
            // to carry an accessible name.
            const QString name = control->accessibleName().isEmpty()
                                     ? qobject_cast<QAbstractButton*>(control)->text()
                                     : control->accessibleName();
            QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
        }
        QVERIFY(form.OKBtn->isDefault());
        QVERIFY(form.OpenDialog->Options & ofAllowMultiSelect);
    }

    void showsRowsInGivenOrderWithOkFocused()
    {
        TfrmSort form;
        Open(form, {"/t/c.txt", "/t/a.txt", "/u/b"});
        // Waits for activation rather than exposure, since the focus widget is checked next.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(Rows(form, 0), (QStringList{"c.txt", "a.txt", "b"}));
        QCOMPARE(Rows(form, 1), (QStringList{"/t/c.txt", "/t/a.txt", "/u/b"}));
        QCOMPARE(Selected(form), 0); // the first row, ready to be moved
        QCOMPARE(QApplication::focusWidget(), form.OKBtn);
        QVERIFY(!form.ListView1->topLevelItem(0)->icon(0).isNull());
    }

    void longPathsStayReadable()
    {
        TfrmSort form;
        // Builds a path of about 170 characters, two 60-character folders and a long file name,
        // longer than the path column can show.
        const std::string longPath = "/home/user/" + std::string(60, 'd') + "/" +
                                     std::string(60, 'e') + "/the-file-name-that-tells-rows-apart.txt";
        Open(form, {"/t/a.txt", longPath});
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The path column takes what the name column leaves of the list.
        QCOMPARE(form.ListView1->columnWidth(0), 150);
        QVERIFY(form.ListView1->columnWidth(1) >= 350);
        // The two widths add up to the viewport width, so the path column fills the rest after the
        // fixed 150.
        QCOMPARE(form.ListView1->columnWidth(0) + form.ListView1->columnWidth(1),
                 form.ListView1->viewport()->width());
        // A path cut for the column keeps its end (the file name) and shows
        // whole as the tooltip of both cells.
        QCOMPARE(form.ListView1->textElideMode(), Qt::ElideMiddle);
        QTreeWidgetItem* row = form.ListView1->topLevelItem(1);
        QCOMPARE(row->toolTip(0), QString::fromStdString(longPath));
        QCOMPARE(row->toolTip(1), QString::fromStdString(longPath));
    }

    void centredOnTheScreenNotOverTheOwner()
    {
        QWidget owner;
        owner.setGeometry(10, 10, 200, 100);
        owner.show();
        TfrmSort form(&owner);
        Open(form, {"/t/a.txt"});
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // (Up to the frame the window manager adds, unknown before it is shown.)
        const QRect area = owner.screen()->availableGeometry();
        // The owner is small and near the top-left corner, so a dialog centred on the owner would
        // be far from the screen's centre. A difference of up to 2 pixels is allowed.
        const QPoint offset = form.frameGeometry().center() - area.center();
        QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
                 qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    }

    // Worked example: "0dd" selects a and moves it down twice, giving b, a, c, then b, c, a, with
    // the selection following to row 2.
    void movesAndRemoves_data()
    {
        // Operations: u up, d down, x remove, each on the row selected then;
        // a digit selects that row first, "-" clears the selection.
        QTest::addColumn<QString>("ops");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selected");
        QTest::newRow("up") << "1u" << QStringList{"b", "a", "c"} << 0;
        QTest::newRow("up on first row") << "0u" << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("down") << "0d" << QStringList{"b", "a", "c"} << 1;
        QTest::newRow("down twice") << "0dd" << QStringList{"b", "c", "a"} << 2;
        QTest::newRow("down on last row") << "2d" << QStringList{"a", "b", "c"} << 2;
        QTest::newRow("nothing selected") << "-udx" << QStringList{"a", "b", "c"} << -1;
        // Removing b leaves a, c with c, now at index 1, selected. Removing the last row leaves
        // nothing selected.
        QTest::newRow("remove middle selects next") << "1x" << QStringList{"a", "c"} << 1;
        QTest::newRow("remove last selects none") << "2x" << QStringList{"a", "b"} << -1;
    }
    void movesAndRemoves()
    {
        QFETCH(QString, ops);
        QFETCH(QStringList, rows);
        QFETCH(int, selected);
        // Each row runs twice, once through the buttons and once through F2, F3 and Delete on the
        // list; both must give the same rows and selection.
        for (bool keys : {false, true}) {
            TfrmSort form;
            Open(form, {"/p/a", "/p/b", "/p/c"});
            for (QChar op : ops) {
                if (op.isDigit())
                    Select(form, op.digitValue());
                else if (op == '-')
                    form.ListView1->clearSelection();
                else if (keys)
                    QTest::keyClick(form.ListView1, op == 'u' ? Qt::Key_F2
                                                    : op == 'd' ? Qt::Key_F3 : Qt::Key_Delete);
                else if (op == 'u')
                    form.SpeedButton1->click();
                else if (op == 'd')
                    form.SpeedButton2->click();
                else
                    form.SpeedButton3->click();
            }
            QCOMPARE(Rows(form, 0), rows);
            QCOMPARE(Selected(form), selected);
            // At least two rows remain in every case, so OK stays enabled.
            QVERIFY(form.OKBtn->isEnabled());
        }
    }

    void removingLastRowDisablesOkAndTitleBarCancels()
    {
        TfrmSort form;
        Open(form, {"/p/only.txt"});
        Select(form, 0);
        // Deleting the only row is what disables OK.
        QTest::keyClick(form.ListView1, Qt::Key_Delete);
        QVERIFY(!form.OKBtn->isEnabled());
        // Enter cannot press the disabled OK button.
        QTest::keyClick(form.ListView1, Qt::Key_Return);
        QVERIFY(form.isVisible());
        // Escape cancels, as the title bar's close button does.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), mrCancel);
        // FileList holds the rows left at closing, here none, rather than the paths given.
        QVERIFY(form.FileList.empty());
    }

    void closeReturnsCurrentRows()
    {
        // 0 closes with OK, 1 with Cancel, 2 with Enter in the list. Each time, b is first moved
        // above a by calling SpeedButton1Click directly.
        for (int how : {0, 1, 2}) {
            TfrmSort form;
            Open(form, {"/p/a", "/p/b"});
            Select(form, 1);
            form.SpeedButton1Click();
            if (how == 0)
                form.OKBtn->click();
            else if (how == 1)
                form.Button1->click();
            else
                QTest::keyClick(form.ListView1, Qt::Key_Return); // Enter in the list: OK
            // Only the result differs. Even on Cancel, FileList holds the reordered rows.
            QCOMPARE(form.result(), how == 1 ? mrCancel : mrOk);
            QCOMPARE(form.FileList, (TStringList{"/p/b", "/p/a"}));
            QVERIFY(!form.isVisible());
        }
    }

    void columnSortAlternates()
    {
        TfrmSort form;
        Open(form, {"/z/a.txt", "/y/B.txt", "/x/c.txt"});
        // c.txt is selected so the check after sorting shows the selection follows the item, not
        // the row number.
        Select(form, 2);
        // Name column: ascending without regard to case, as the first order
        // is (a before B), then descending.
        form.ListView1->header()->sectionClicked(0);
        QCOMPARE(Rows(form, 0), (QStringList{"a.txt", "B.txt", "c.txt"}));
        QCOMPARE(form.ListView1->selectedItems().value(0)->text(0), QStringLiteral("c.txt"));
        QCOMPARE(form.Count->text(), QStringLiteral("3 個のファイル"));
        form.ListView1->header()->sectionClicked(0);
        QCOMPARE(Rows(form, 0), (QStringList{"c.txt", "B.txt", "a.txt"}));
        // Third click, on the path column: ascending again, by path.
        form.ListView1->header()->sectionClicked(1);
        QCOMPARE(Rows(form, 1), (QStringList{"/x/c.txt", "/y/B.txt", "/z/a.txt"}));
        QCOMPARE(form.SortColumn, 1);
        QVERIFY(form.SortDescending);
    }

    void addFromOpenDialog()
    {
        Touch(QStringLiteral("add/one.txt"));
        Touch(QStringLiteral("add/two.txt"));
        TfrmSort form;
        // Starts with one file and removes it, so OK is disabled and the test can show that adding
        // enables it again.
        Open(form, {Native(Path("add/one.txt"))});
        Select(form, 0);
        form.SpeedButton3Click();
        QVERIFY(!form.OKBtn->isEnabled());
        // Answers only the TOpenDialogEx; any other dialog that appears is rejected.
        SetDialogResponder([this](QDialog* dialog) {
            auto* open = qobject_cast<TOpenDialogEx*>(dialog);
            if (!open)
                return int(QDialog::Rejected);
            // Existing files (one twice over) and one that is gone.
            open->setDirectory(Path("add"));
            // gone.txt does not exist, so each Add adds only one.txt and two.txt. Two clicks give
            // four rows, with the duplicates kept.
            open->selectFile(QStringLiteral("\"one.txt\" \"two.txt\" \"gone.txt\""));
            return int(QDialog::Accepted);
        });
        form.Button2->click();
        form.Button2->click();
        QCOMPARE(Rows(form, 0), (QStringList{"one.txt", "two.txt", "one.txt", "two.txt"}));
        QVERIFY(form.OKBtn->isEnabled());
        // Cancelled: nothing changes.
        SetDialogResponder([](QDialog*) { return int(QDialog::Rejected); });
        form.Button2->click();
        QCOMPARE(form.ListView1->topLevelItemCount(), 4);
    }

    void dropAppendsSortedFiles()
    {
        Touch(QStringLiteral("drop/dir/b.txt"));
        Touch(QStringLiteral("drop/dir/A.txt"));
        Touch(QStringLiteral("drop/dir/.hidden"));
        QDir().mkpath(Path(QStringLiteral("drop/dir/sub")));
        Touch(QStringLiteral("drop/single.txt"));
        // broken.lnk is an ordinary empty file here. Of the dropped items, only A.txt, b.txt and
        // single.txt are expected to become rows; .hidden, sub, broken.lnk and missing.txt give
        // none.
        Touch(QStringLiteral("drop/broken.lnk"));
        TfrmSort form;
        Open(form, {"/p/first"});
        Select(form, 0);
        form.SpeedButton3Click();
        QVERIFY(!form.OKBtn->isEnabled());

        // Through a real drop event on the dialog.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Path("drop/single.txt")),
                      QUrl::fromLocalFile(Path("drop/dir")),
                      QUrl::fromLocalFile(Path("drop/broken.lnk")),
                      QUrl::fromLocalFile(Path("drop/missing.txt"))});
        // The drag-enter must be accepted before the drop. Both events carry the same mime data.
        QDragEnterEvent enter(QPoint(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);

        // Collated without regard to case: A.txt, b.txt, then single.txt.
        QCOMPARE(Rows(form, 1), (QStringList{Path("drop/dir/A.txt"), Path("drop/dir/b.txt"),
                                             Path("drop/single.txt")}));
        QVERIFY(form.OKBtn->isEnabled());
        // The dialog must be enabled again once the drop has been handled.
        QVERIFY(form.isEnabled());
        // A second drop goes after the existing rows.
        form.WMDropFiles({Path("drop/dir/A.txt")});
        QCOMPARE(Rows(form, 0).last(), QStringLiteral("A.txt"));
    }
};

QTEST_MAIN(TestFrmSort)
#include "tst_OrderDialog.moc"
