// The windows on any desktop: where a stored position opens them on the
// screens there are, and that every caption fits its control with the fonts
// installed (the IPA fonts, Noto Sans CJK or Droid Sans Fallback: run the
// test under each).
#include "ui/FormLayout.h"
#include "ui/ProgramIcon.h"
#include "ui/WindowPlacement.h"
#include "ui/frm_Prog.h"
#include "ui/frm_Main.h"
#include "ui/frm_Sort.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TRects = QList<QRect>;

QString Describe(const QRect& R)
{
    // Formats a rectangle for failure messages, e.g. QRect(0, 28, 1280, 872) gives "0,28
    // 1280x872".
    return QStringLiteral("%1,%2 %3x%4").arg(R.x()).arg(R.y()).arg(R.width()).arg(R.height());
}

// What a control shows cut, as "name: why", or nothing when it all shows.
QString CutCaption(QWidget* Control)
{
    // Measures with the control's own font metrics, so a font set on one control is taken into
    // account.
    const QFontMetrics fm = Control->fontMetrics();
    QStyle* style = Control->style();
    // Returns nothing when Needed <= Room. Otherwise it returns a message such as `OKBtn "OK(&O)":
    // needs 120, has 110`.
    const auto cut = [&](const QString& Text, int Needed, int Room) {
        return Needed <= Room ? QString()
                              : QStringLiteral("%1 \"%2\": needs %3, has %4")
                                    .arg(Control->objectName(), Text).arg(Needed).arg(Room);
    };
    // Buttons are measured against the style's contents rectangle for their kind. Push buttons and
    // radio buttons have their own; any other button kind is measured as a check box.
    if (auto* button = qobject_cast<QAbstractButton*>(Control); button && !button->text().isEmpty()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement contents =
            qobject_cast<QPushButton*>(button) ? QStyle::SE_PushButtonContents
            : button->inherits("QRadioButton") ? QStyle::SE_RadioButtonContents
                                               : QStyle::SE_CheckBoxContents;
        return cut(button->text(), CaptionWidth(fm, button->text()),
                   style->subElementRect(contents, &option, button).width());
    }
    // A label's room is its whole contents rectangle.
    if (auto* label = qobject_cast<QLabel*>(Control); label && !label->text().isEmpty())
        return cut(label->text(), CaptionWidth(fm, label->text()), label->contentsRect().width());
    // The title's left offset from the style is added to the text width, and the room is the box's
    // full width. A title starting at 8 with text 200 wide needs 208.
    if (auto* box = qobject_cast<QGroupBox*>(Control)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        return cut(box->title(), title.left() + CaptionWidth(fm, box->title()), box->width());
    }
    if (auto* list = qobject_cast<QComboBox*>(Control)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, list);
        // Each item's width is the ItemTextOffset property plus its text advance. The first item
        // wider than the edit field is reported; a combo box with none falls through to the empty
        // result.
        const int offset = list->property("ItemTextOffset").toInt();
        for (int i = 0; i < list->count(); ++i)
            if (QString why = cut(list->itemText(i), offset + fm.horizontalAdvance(list->itemText(i)),
                                  field.width());
                !why.isEmpty())
                return why;
    }
    return {};
}

// The controls of a window that a person sees: each visible widget whose
// parent is the window or another such control, without Qt's own parts of
// tab widgets, lists and edit fields.
QList<QWidget*> SeenControls(QWidget* Window)
{
    QList<QWidget*> controls;
    for (QWidget* w : Window->findChildren<QWidget*>()) {
        // Skips widgets of other top-level windows (findChildren also returns those), hidden
        // widgets, unnamed widgets and Qt's internal "qt_" parts.
        if (w->window() != Window || !w->isVisible() || w->objectName().isEmpty() ||
            w->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        controls << w;
    }
    return controls;
}

// Problems of one window as it is shown: cut captions, controls that stick
// out of their parent or sit on a group box's title, and controls of one
// parent that run into each other.
QStringList LayoutProblems(QWidget* Window)
{
    QStringList problems;
    const QList<QWidget*> controls = SeenControls(Window);
    for (QWidget* c : controls) {
        if (QString why = CutCaption(c); !why.isEmpty())
            problems << why;
        const QWidget* parent = c->parentWidget();
        // Controls placed directly on the window are not checked against it. Any other control's
        // geometry, which is in parent coordinates, must lie inside its parent's rect.
        if (parent != Window && !parent->rect().contains(c->geometry()))
            problems << QStringLiteral("%1 (%2) sticks out of %3 (%4)")
                            .arg(c->objectName(), Describe(c->geometry()), parent->objectName(),
                                 Describe(parent->rect()));
        // A child of a group box whose top lies above the box's contents rectangle overlaps the
        // title.
        if (auto* box = qobject_cast<const QGroupBox*>(parent); box && c->y() < box->contentsRect().top())
            problems << QStringLiteral("%1 sits on the title of %2").arg(c->objectName(), box->objectName());
    }
    // The pointer test a < b checks each pair once and never a control against itself. Only
    // siblings are compared, and the message gives the overlapping rectangle.
    for (QWidget* a : controls)
        for (QWidget* b : controls)
            if (a < b && a->parentWidget() == b->parentWidget() && a->geometry().intersects(b->geometry()))
                problems << QStringLiteral("%1 runs into %2 (%3)")
                                .arg(a->objectName(), b->objectName(), Describe(a->geometry() & b->geometry()));
    return problems;
}

} // namespace

class TestFormLayout : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a stored frame, the screens' available areas and the expected top-left
    // corner. Every frame is 562x504.
    void fitOnScreen_data()
    {
        QTest::addColumn<QRect>("Frame");
        QTest::addColumn<TRects>("Screens");
        QTest::addColumn<QPoint>("Opens");
        const QRect one(0, 0, 1280, 900);
        const QRect right(1280, 0, 1920, 1080);
        const QRect above(0, -1080, 1920, 1080);
        const QSize size(562, 504); // the settings window with a frame
        QTest::newRow("fits: kept") << QRect({50, 50}, size) << TRects{one} << QPoint(50, 50);
        // Right and bottom edges land exactly on 1280 and 900, which still counts as fitting.
        QTest::newRow("touching the far corner: kept")
            << QRect({718, 396}, size) << TRects{one} << QPoint(718, 396);
        // Pushed back to the last position where it fits whole: 1280 - 562 = 718 and 900 - 504 =
        // 396.
        QTest::newRow("far off to the lower right")
            << QRect({3000, 2000}, size) << TRects{one} << QPoint(718, 396);
        // x is clamped to 0. The bottom edge at 300 + 504 = 804 stays within 900, so y is kept.
        QTest::newRow("partly off to the left") << QRect({-20, 300}, size) << TRects{one} << QPoint(0, 300);
        // 800 + 504 = 1304 passes 900, so y becomes 900 - 504 = 396, while x is kept.
        QTest::newRow("partly off at the bottom") << QRect({100, 800}, size) << TRects{one} << QPoint(100, 396);
        QTest::newRow("above the screen") << QRect({100, -5000}, size) << TRects{one} << QPoint(100, 0);
        QTest::newRow("second monitor: kept")
            << QRect({1500, 100}, size) << TRects{one, right} << QPoint(1500, 100);
        // x of 1500 is past the only screen, so it becomes 718; y = 100 still fits.
        QTest::newRow("second monitor unplugged")
            << QRect({1500, 100}, size) << TRects{one} << QPoint(718, 100);
        // The frame spans 1000..1562: 280 pixels lie on the first screen and 282 on the right one.
        // It moves to the right screen's left edge, 1280.
        QTest::newRow("across two monitors: onto the one showing more")
            << QRect({1000, 100}, size) << TRects{one, right} << QPoint(1280, 100);
        QTest::newRow("monitor above: kept")
            << QRect({100, -600}, size) << TRects{one, above} << QPoint(100, -600);
        // Off both screens: the right one is nearest, and its last fitting x is 1280 + 1920 - 562
        // = 2638.
        QTest::newRow("off every monitor: the nearest")
            << QRect({5000, 200}, size) << TRects{one, right} << QPoint(2638, 200);
        // The available area starts at y = 28, so a frame at y = 0 moves down to 28.
        QTest::newRow("below a top panel")
            << QRect({100, 0}, size) << TRects{QRect(0, 28, 1280, 872)} << QPoint(100, 28);
        // A 500x400 area cannot hold 562x504, so the corner goes to the area's origin.
        QTest::newRow("larger than the screen: top-left corner on it")
            << QRect({100, 100}, size) << TRects{QRect(0, 0, 500, 400)} << QPoint(0, 0);
        // With no screens the stored position comes back unchanged.
        QTest::newRow("no screens: kept") << QRect({3000, 2000}, size) << TRects{} << QPoint(3000, 2000);
    }

    void fitOnScreen()
    {
        QFETCH(QRect, Frame);
        QFETCH(TRects, Screens);
        QFETCH(QPoint, Opens);
        QCOMPARE(FitOnScreen(Frame, Screens), Opens);
    }

    void settingsWindowCaptionsFit()
    {
        QTemporaryDir dir;
        // The settings window is given an ini path inside a temporary directory that is removed
        // when the test ends.
        TfrmMain window(dir.filePath(QStringLiteral("qorva.ini")).toStdString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Each page is made current and events are processed before checking. SeenControls only
        // takes visible widgets, so each page is measured while it is the one shown.
        for (int page = 0; page < window.PageControl1->count(); ++page) {
            window.PageControl1->setCurrentIndex(page);
            QApplication::processEvents();
            const QStringList problems = LayoutProblems(&window);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        }
        // Where the font allows, the places are those of the design: the
        // window, the tab radios just under their group's title.
        QCOMPARE(window.size(), QSize(546, 464));
        // Exact x, but y only has a lower bound, since the title height depends on the font.
        QCOMPARE(window.TabRadio1->x(), 16);
        QVERIFY(window.TabRadio1->y() >= 16);
    }

    void orderDialogCaptionsFit()
    {
        TfrmSort form;
        form.FileList = {"/t/a.txt"};
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList problems = LayoutProblems(&form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void progressWindowCaptionsFit()
    {
        TfrmProg form;
        form.ShowProgress();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.UpdateProgress(0, 100, 100);
        const QStringList problems = LayoutProblems(&form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        form.HideProgress();
    }

    void programIconHasTheUsualSizes()
    {
        const QIcon icon = ProgramIcon();
        QVERIFY(!icon.isNull());
        // Each size is checked on its own, and a failure names the missing size.
        for (int size : {16, 32, 48, 256})
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
};

QTEST_MAIN(TestFormLayout)
#include "tst_FormLayout.moc"
