#include "ui/FormLayout.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QAbstractButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// Left edge of an owner-drawn list's item text inside the list's text field.
// (The lists of the settings window draw a picture first and their text 27
// pixels into the field.)
int ItemTextOffset(const QComboBox* Box)
{
    return Box->property("ItemTextOffset").toInt();
}

void Widen(QWidget* Control, int Extra)
{
    if (Extra > 0)
        Control->resize(Control->width() + Extra, Control->height());
}

// The controls of Form itself, not those of the windows it owns (dialogs,
// the lists' drop-down parts).
template <class T>
QList<T*> Controls(QWidget* Form)
{
    QList<T*> controls;
    for (T* control : Form->findChildren<T*>())
        if (control->window() == Form)
            controls << control;
    return controls;
}

void FitToGroupFrame(QGroupBox* Box)
{
    const int top = Box->contentsRect().top();
    for (QObject* child : Box->children())
        if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow())
            if (control->y() < top)
                control->move(control->x(), top);
}

void FitButton(QAbstractButton* Button)
{
    if (Button->text().isEmpty())
        return;
    if (qobject_cast<QPushButton*>(Button)) {
        QStyleOptionButton option;
        option.initFrom(Button);
        option.text = Button->text();
        const QRect contents = Button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, Button);
        const int margin = Button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, Button);
        Widen(Button, CaptionWidth(Button->fontMetrics(), Button->text()) + margin - contents.width());
    } else {
        Widen(Button, Button->sizeHint().width() - Button->width());
    }
}

void FitList(QComboBox* Box)
{
    int widest = 0;
    for (int i = 0; i < Box->count(); ++i)
        widest = std::max(widest, Box->fontMetrics().horizontalAdvance(Box->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(Box);
    option.editable = Box->isEditable();
    const QRect field = Box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, Box);
    // A little air between the text and the arrow.
    constexpr int Air = 4;
    Widen(Box, ItemTextOffset(Box) + widest + Air - field.width());
}

// Controls widened past their parent's right edge move left, together with
// the controls above and below them that line up with them, as far as the
// parent's inner margin allows.
void KeepInside(QGroupBox* Parent)
{
    const int leftmost = Parent->contentsRect().left();
    QList<QWidget*> children;
    for (QObject* child : Parent->children())
        if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow())
            children << control;
    for (const QWidget* control : children) {
        const int overflow = control->geometry().right() + 1 - Parent->width();
        const int column = control->x();
        const int shift = std::min(overflow, column - leftmost);
        if (shift <= 0)
            continue;
        for (QWidget* other : children)
            if (other->x() == column)
                other->move(column - shift, other->y());
    }
}

// A label sized to a taller font's line moves up off a control just below
// it (a caption over a panel); one sized to a wider font moves left off the
// control it names.
void FitLabel(QLabel* Label)
{
    QWidget* parent = Label->parentWidget();
    const QWidget* buddy = Label->buddy();
    const auto* box = qobject_cast<const QGroupBox*>(parent);
    const int highest = box ? box->contentsRect().top() : 0;
    for (QObject* child : parent->children()) {
        const auto* below = qobject_cast<const QWidget*>(child);
        if (!below || below == Label || below == buddy || below->isWindow() || below->isHidden() ||
            below->y() <= Label->y() || !below->geometry().intersects(Label->geometry()))
            continue;
        const int overlap = Label->geometry().bottom() - below->y() + 1;
        Label->move(Label->x(), std::max(highest, Label->y() - overlap));
        // Where it cannot go up far enough, the line's spare leading goes:
        // the label keeps the height of its letters' ink.
        const int room = below->y() - Label->y();
        const int ink = Label->fontMetrics().tightBoundingRect(Label->text()).height();
        if (room < Label->height() && room > ink)
            Label->resize(Label->width(), room);
    }
    if (!buddy || buddy->parentWidget() != parent || buddy->x() <= Label->x())
        return;
    const int overlap = Label->geometry().right() + 1 - buddy->x();
    if (overlap > 0)
        Label->move(std::max(0, Label->x() - overlap), Label->y());
}

} // namespace

int CaptionWidth(const QFontMetrics& Metrics, const QString& Caption)
{
    QString shown;
    shown.reserve(Caption.size());
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == u'&' && i + 1 < Caption.size())
            ++i; // "&&" draws one "&", "&X" draws X underlined
        shown += Caption[i];
    }
    return Metrics.horizontalAdvance(shown);
}

void FitControlsToFont(QWidget* Form)
{
    for (QGroupBox* box : Controls<QGroupBox>(Form))
        FitToGroupFrame(box);
    for (QAbstractButton* button : Controls<QAbstractButton>(Form))
        FitButton(button);
    for (QComboBox* box : Controls<QComboBox>(Form))
        FitList(box);
    // (Group boxes only: a tab page has its size only once the window is laid out.)
    for (QGroupBox* box : Controls<QGroupBox>(Form))
        KeepInside(box);
    for (QLabel* label : Controls<QLabel>(Form))
        FitLabel(label);
}
