/*
 * Shows the files of a conversion as rows of a two-column list, where the user reorders them with
 * the side buttons or F2, F3 and Del, sorts them by clicking a header, and adds files through an
 * open dialog or by dropping them. The caller fills FileList before showing the dialog, and
 * FormShow turns it into rows, each row keeping its path bytes under PathRole. Every close goes
 * through done, which writes the rows back into FileList in their current order, for OK and for
 * cancel alike. The count label follows the list model's row insertions and removals, so every way
 * of adding or removing rows updates it.
 */
#include "ui/OrderDialog.h"

#include "platform/Collation.h"

#include "batch/Batch.h"
#include "ui/DialogEx.h"
#include "ui/FormFont.h"
#include "ui/WindowPlacement.h"
#include "platform/FileSystem.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace {

// The row's identity: its full path, kept as the exact bytes it came with.
constexpr int PathRole = Qt::UserRole;

// Reads back the bytes AppendRow stored, so FileList gets each path exactly as it came in,
// whatever the displayed text made of it.
std::string RowPath(const QTreeWidgetItem* Item)
{
    return Item->data(0, PathRole).toByteArray().toStdString();
}

// Everything after the last '/': "/home/u/a.txt" gives "a.txt", a path without '/' is returned
// whole, and a path ending in '/' gives an empty name.
std::string FileNamePart(const std::string& Path)
{
    size_t slash = Path.rfind('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// The small pictures of the dialog, drawn here rather than shipped.
QPixmap Canvas16()
{
    // Transparent, at the 16 x 16 size that both the list and the tool buttons use for icons, so
    // only the painted shape shows.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon ArrowIcon(bool Up)
{
    QPixmap pixmap = Canvas16();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The up arrow has its tip at (8, 2) and a head 12 pixels wide down to y 9, then a 5-pixel
    // shaft down to y 14; the down arrow is the same shape mirrored about y 8.
    if (Up) {
        path.moveTo(8, 2);
        path.lineTo(14, 9);
        path.lineTo(10.5, 9);
        path.lineTo(10.5, 14);
        path.lineTo(5.5, 14);
        path.lineTo(5.5, 9);
        path.lineTo(2, 9);
    } else {
        path.moveTo(8, 14);
        path.lineTo(14, 7);
        path.lineTo(10.5, 7);
        path.lineTo(10.5, 2);
        path.lineTo(5.5, 2);
        path.lineTo(5.5, 7);
        path.lineTo(2, 7);
    }
    path.closeSubpath();
    p.setPen(QPen(QColor(0x1f, 0x3f, 0x8f), 1));
    p.setBrush(QColor(0x4a, 0x7b, 0xd9));
    p.drawPath(path);
    return QIcon(pixmap);
}

QIcon RemoveIcon()
{
    QPixmap pixmap = Canvas16();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc8, 0x20, 0x20), 2.6, Qt::SolidLine, Qt::RoundCap));
    // Two round-capped diagonals make a cross inset 3.5 pixels from each edge.
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return QIcon(pixmap);
}

QIcon DocumentIcon()
{
    QPixmap pixmap = Canvas16();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    // Half-pixel coordinates put the 1-pixel outline on pixel centres, which keeps it sharp with
    // antialiasing on; the top right corner is cut from (9.5, 0.5) to (13.5, 4.5), and the two
    // lines after the path draw the fold.
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(9.5, 0.5);
    sheet.lineTo(13.5, 4.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawLine(QPointF(9.5, 0.5), QPointF(9.5, 4.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(13.5, 4.5));
    p.setPen(QPen(QColor(0x5a, 0x80, 0xc0), 1));
    // Four text-like strokes, at y 7, 9, 11 and 13.
    for (int y = 7; y <= 13; y += 2)
        p.drawLine(4, y, 12, y);
    return QIcon(pixmap);
}

QToolButton* SpeedButton(QWidget* Parent, const char* Name, int Y, const QIcon& Icon,
                         const QString& Hint)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setGeometry(4, Y, 23, 22);
    button->setAutoRaise(true);
    // Reached with Tab like every control (F2, F3 and Del act in the list).
    button->setFocusPolicy(Qt::StrongFocus);
    button->setIcon(Icon);
    button->setIconSize(QSize(16, 16));
    button->setToolTip(Hint);
    button->setAccessibleDescription(Hint);
    return button;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Caption, int X)
{
    auto* button = new QPushButton(Caption, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    (void)X;
    // Enter presses the button that has the focus.
    button->setAutoDefault(true);
    return button;
}

} // namespace

TfrmSort::TfrmSort(QWidget* Owner)
    : QDialog(Owner)
{
    setObjectName(QStringLiteral("frmSort"));
    setWindowTitle(tr("変換するファイルの順番"));
    setFont(FormFont());
    // Drops are taken on the whole dialog, not only on the list; dragEnterEvent, dragMoveEvent and
    // dropEvent handle them.
    setAcceptDrops(true);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));

    SpeedButton1 = SpeedButton(Panel2, "SpeedButton1", 11, ArrowIcon(true),
                               tr("アイテムを上に移動　( F2 キー)"));
    SpeedButton2 = SpeedButton(Panel2, "SpeedButton2", 35, ArrowIcon(false),
                               tr("アイテムを下に移動  ( F3 キー)"));
    SpeedButton3 = SpeedButton(Panel2, "SpeedButton3", 67, RemoveIcon(),
                               tr("アイテムを削除　( Del キー)"));
    SpeedButton1->setAccessibleName(tr("上に移動"));
    SpeedButton2->setAccessibleName(tr("下に移動"));
    SpeedButton3->setAccessibleName(tr("削除"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });

    ListView1 = new QTreeWidget(Panel1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({tr("ファイル名"), tr("パス名")});
    ListView1->setAccessibleName(tr("変換するファイル"));
    ListView1->setColumnWidth(0, 150);
    ListView1->setColumnWidth(1, 350);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time: SelectedIndex takes the first selected row, and the move and remove
    // actions work on that single row.
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setIconSize(QSize(16, 16));
    // Qt's own sorting stays off; a header click goes to ListView1ColumnClick, which reorders the
    // rows itself using the collated comparison.
    ListView1->setSortingEnabled(false);
    ListView1->header()->setSectionsClickable(true);
    // The path column takes the rest of the list's width; a path too long
    // for it loses its middle, not the file name at its end, and shows
    // whole as the row's tooltip.
    ListView1->header()->setStretchLastSection(true);
    ListView1->setTextElideMode(Qt::ElideMiddle);
    // The filter sees F2, F3 and Del before the list's own key handling does.
    ListView1->installEventFilter(this);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListView1ColumnClick(column); });

    OKBtn = Button(this, "OKBtn", tr("OK(&O)"), 405);
    // OK is the dialog's default button, pressed by Enter while the focus is not on another push
    // button.
    OKBtn->setDefault(true);
    Button1 = Button(this, "Button1", tr("キャンセル(&C)"), 493);
    Button2 = Button(this, "Button2", tr("追加(&A)..."), 13);
    // Screen readers say the caption without its mnemonic: "OK", not "OK(O)".
    for (QPushButton* button : {OKBtn, Button1, Button2})
        button->setAccessibleName(
            button->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$"))));
    Count = new QLabel(this);
    Count->setObjectName(QStringLiteral("Count"));
    auto* model = ListView1->model();
    // Any change in the number of rows refreshes the label, including the take-and-insert of a
    // move or a sort; the call after the loop sets it for the list while it is still empty.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, [this] { ShowCount(); });
    ShowCount();
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    // The buttons beside the list, the list, then the buttons below it in
    // reading order.
    auto* tools = new QVBoxLayout(Panel2);
    tools->setContentsMargins(4, 8, 4, 0);
    for (QToolButton* button : {SpeedButton1, SpeedButton2, SpeedButton3})
        tools->addWidget(button);
    tools->addStretch(1);
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    panel->addWidget(Panel2);
    panel->addWidget(ListView1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(13, 0, 13, 0);
    buttons->addWidget(Button2);
    buttons->addWidget(Count);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(Button1);
    auto* dialog = new QVBoxLayout(this);
    dialog->setContentsMargins(0, 0, 0, 10);
    dialog->addWidget(Panel1, 1);
    dialog->addLayout(buttons);
    // At least 584 x 295, and larger when the layouts need more room.
    resize(QSize(584, 295).expandedTo(sizeHint()));

    // Tab visits the controls in the order the layouts show them, starting with the move buttons.
    setTabOrder(SpeedButton1, SpeedButton2);
    setTabOrder(SpeedButton2, SpeedButton3);
    setTabOrder(SpeedButton3, ListView1);
    setTabOrder(ListView1, Button2);
    setTabOrder(Button2, OKBtn);
    setTabOrder(OKBtn, Button1);
    // In the middle of the screen, not over the owner: the owner's screen.
    CentreOnScreen(this, Owner);

    // The open dialog is a child of this dialog and lets the user pick several files of any type
    // at once.
    OpenDialog = new TOpenDialogEx(this);
    OpenDialog->Filter = {tr("すべてのファイル (*)")};
    OpenDialog->Options |= ofAllowMultiSelect;
}

TfrmSort::~TfrmSort() = default;

void TfrmSort::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Only a show the program asks for fills the list; a spontaneous show from the window system,
    // such as restoring a minimised window, would otherwise append every file of FileList again.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmSort::FormShow()
{
    // Rows are appended after any the list already holds; FileList itself stays unchanged until
    // the dialog closes.
    for (const std::string& path : FileList)
        AppendRow(path);
    // The first row selected: the move buttons act at once.
    if (QTreeWidgetItem* First = ListView1->topLevelItem(0))
        ListView1->setCurrentItem(First);
    // With the focus on OK, Enter accepts the order as it stands.
    OKBtn->setFocus();
}

void TfrmSort::AppendRow(const std::string& Path)
{
    // Built at the first row added and shared by every row after it.
    static const QIcon icon = DocumentIcon();
    auto* item = new QTreeWidgetItem(ListView1);
    item->setText(0, QString::fromStdString(FileNamePart(Path)));
    item->setText(1, QString::fromStdString(Path));
    // The text columns show the path decoded as UTF-8, while the data role keeps the original
    // bytes, which RowPath later hands back to FileList.
    item->setData(0, PathRole, QByteArray::fromStdString(Path));
    item->setIcon(0, icon);
    const QString shown = QString::fromStdString(Path);
    item->setToolTip(0, shown);
    item->setToolTip(1, shown);
}

int TfrmSort::SelectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    // Returns -1 when nothing is selected; otherwise the row number of the first selected row,
    // which under single selection is the only one.
    return selected.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(selected.first());
}

void TfrmSort::MoveSelected(int NewIndex, int OldIndex)
{
    // The same item object is taken out and reinserted, so its data and icon go with it; it is
    // made current and selected again, so the next F2 or F3 continues from it.
    QTreeWidgetItem* item = ListView1->takeTopLevelItem(OldIndex);
    ListView1->insertTopLevelItem(NewIndex, item);
    ListView1->clearSelection();
    ListView1->setCurrentItem(item);
    item->setSelected(true);
}

void TfrmSort::ListView1ColumnClick(int Column)
{
    // The rows are taken out, stable-sorted with ListView1Compare and added back, so rows that
    // compare equal keep their relative order, and the selected row is selected again wherever it
    // lands. SortDescending flips after each sort, so clicks alternate between ascending and
    // descending. The flag is shared by both columns: after one ascending sort by name, the first
    // click on the path header sorts descending.
    SortColumn = Column;
    QTreeWidgetItem* selected = nullptr;
    if (int index = SelectedIndex(); index >= 0)
        selected = ListView1->topLevelItem(index);
    std::vector<QTreeWidgetItem*> rows;
    while (ListView1->topLevelItemCount() > 0)
        rows.push_back(ListView1->takeTopLevelItem(0));
    std::stable_sort(rows.begin(), rows.end(), [this](auto* a, auto* b) {
        return ListView1Compare(a, b) < 0;
    });
    for (QTreeWidgetItem* row : rows)
        ListView1->addTopLevelItem(row);
    if (selected) {
        ListView1->setCurrentItem(selected);
        selected->setSelected(true);
    }
    SortDescending = !SortDescending;
}

int TfrmSort::ListView1Compare(const QTreeWidgetItem* A, const QTreeWidgetItem* B) const
{
    // As the files were first put in order: the user's collation, where
    // "a.txt" and "B.txt" sort by their letters, not by case.
    std::string a = RowPath(A), b = RowPath(B);
    if (SortColumn == 0) {
        // Column 0 compares only the file names, so "/b/a.txt" comes before "/a/b.txt"; column 1
        // compares the whole paths.
        a = FileNamePart(a);
        b = FileNamePart(b);
    }
    int result = CompareCollated(a, b);
    // Clamped to -1, 0 or 1, so the descending flip is a plain sign change of a small value
    // whatever range CompareCollated returns.
    result = result < 0 ? -1 : (result > 0 ? 1 : 0);
    return SortDescending ? -result : result;
}

void TfrmSort::SpeedButton1Click()
{
    int i = SelectedIndex();
    // Nothing to do when no row is selected or when the selected row is already first.
    if (i < 0 || ListView1->topLevelItemCount() < 2 || i == 0)
        return;
    MoveSelected(i - 1, i);
}

void TfrmSort::SpeedButton2Click()
{
    int i = SelectedIndex();
    int count = ListView1->topLevelItemCount();
    if (i < 0 || count < 2)
        return;
    // One place down; the last row stays last.
    MoveSelected(std::min(i + 1, count - 1), i);
}

void TfrmSort::SpeedButton3Click()
{
    int i = SelectedIndex();
    if (i < 0)
        return;
    // The row after the deleted one moves up to index i and is selected next; after removing the
    // last row, topLevelItem(i) is null and no row stays selected.
    delete ListView1->takeTopLevelItem(i);
    ListView1->clearSelection();
    if (QTreeWidgetItem* next = ListView1->topLevelItem(i)) {
        ListView1->setCurrentItem(next);
        next->setSelected(true);
    }
    // An empty list cannot be confirmed; adding or dropping files enables OK again.
    if (ListView1->topLevelItemCount() == 0)
        OKBtn->setEnabled(false);
}

void TfrmSort::Button2Click()
{
    if (!OpenDialog->Execute())
        return;
    for (const QString& file : OpenDialog->Files) {
        // Names from the open dialog are turned into file-system bytes, the form the rows store.
        // Names FileExists rejects are skipped, and a file that is already listed is added as
        // another row.
        std::string path = QFile::encodeName(file).toStdString();
        if (FileExists(path))
            AppendRow(path);
    }
    if (ListView1->topLevelItemCount() > 0)
        OKBtn->setEnabled(true);
}

void TfrmSort::WMDropFiles(const QStringList& Paths)
{
    try {
        TStringList dropped;
        for (const QString& p : Paths)
            dropped.push_back(QFile::encodeName(p).toStdString());
        TStringList files;
        // The rows come from the list that CollectDroppedFiles fills from the dropped paths, not
        // from the drop itself.
        CollectDroppedFiles(dropped, files);
        for (const std::string& path : files)
            AppendRow(path);
        // Brought to the front and activated after the drop, so that keys reach it.
        raise();
        activateWindow();
        if (ListView1->topLevelItemCount() > 0)
            OKBtn->setEnabled(true);
    } catch (...) {
        // The dialog is enabled again on both paths, and an exception is passed on to the caller
        // only after that.
        setEnabled(true);
        throw;
    }
    setEnabled(true);
}

void TfrmSort::OKBtnClick()
{
    // done stores the rows in FileList before the dialog closes.
    done(mrOk);
}

void TfrmSort::Button1Click()
{
    done(mrCancel);
}

void TfrmSort::reject()
{
    // Reached by the title bar's close button: the cancel result.
    done(mrCancel);
}

void TfrmSort::FormClose()
{
    // Rebuilt from scratch in row order, so removed rows vanish, added rows appear and the user's
    // order becomes FileList's order.
    FileList.clear();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        FileList.push_back(RowPath(ListView1->topLevelItem(i)));
}

void TfrmSort::done(int Result)
{
    FormClose();
    QDialog::done(Result);
}

void TfrmSort::keyPressEvent(QKeyEvent* Event)
{
    // Escape is the cancel button (QDialog's own would close through reject too).
    if (Event->key() == Qt::Key_Escape) {
        Event->accept();
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TfrmSort::ShowCount()
{
    const int files = ListView1->topLevelItemCount();
    // Passing the count as %n lets a translation choose the plural form that fits the number.
    Count->setText(tr("%n 個のファイル", nullptr, files));
}

bool TfrmSort::eventFilter(QObject* Watched, QEvent* Event)
{
    // Only key presses on the list are handled here; returning true keeps the list from also
    // acting on these three keys.
    if (Watched == ListView1 && Event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(Event)->key()) {
        case Qt::Key_F2:
            SpeedButton1Click();
            return true;
        case Qt::Key_F3:
            SpeedButton2Click();
            return true;
        case Qt::Key_Delete:
            SpeedButton3Click();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfrmSort::dragEnterEvent(QDragEnterEvent* Event)
{
    // Only drags that carry URLs are accepted; any other drag is left unaccepted.
    if (Event->mimeData()->hasUrls())
        Event->acceptProposedAction();
}

void TfrmSort::dragMoveEvent(QDragMoveEvent* Event)
{
    if (Event->mimeData()->hasUrls())
        Event->acceptProposedAction();
}

void TfrmSort::dropEvent(QDropEvent* Event)
{
    QStringList paths;
    // Only local files are passed on and any other URLs in the drop are ignored; a drop with no
    // local file still reaches WMDropFiles, which then adds nothing.
    for (const QUrl& url : Event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    Event->acceptProposedAction();
    WMDropFiles(paths);
}
