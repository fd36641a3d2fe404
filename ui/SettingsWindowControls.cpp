// The settings window's own control kinds: pictures, bevels, speed buttons, panels, drawn lists.
#include "ui/SettingsWindowControls.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>

TImage::TImage(QWidget* Parent) : QLabel(Parent)
{
    // Top-left alignment keeps a picture that is smaller than the label at the label's corner
    // rather than centred, which is where FitPage's aspect-kept result ends up.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetPicture(const QPixmap& Picture)
{
    // The pixmap is kept as well as shown, so Picture() returns exactly what was last set,
    // including the scaled pages that FitPage passes in.
    Picture_ = Picture;
    setPixmap(Picture);
}

void TImage::SetPage(const QImage& Page)
{
    Page_ = Page;
    // A null page clears the shown picture; any other page is scaled at once and again on every
    // resize.
    if (Page_.isNull())
        SetPicture(QPixmap());
    else
        FitPage();
}

void TImage::resizeEvent(QResizeEvent* Event)
{
    QLabel::resizeEvent(Event);
    // Only a page given through SetPage is refitted; a picture given directly to SetPicture keeps
    // its own size.
    if (!Page_.isNull())
        FitPage();
}

void TImage::FitPage()
{
    // Scales within the label's size in device pixels, at least 1×1 so an unsized label still
    // gives an image; a 200×100 label at ratio 2 fits the page within 400×200 pixels, keeping its
    // aspect ratio.
    QPixmap Fitted = QPixmap::fromImage(Page_.scaled(size().expandedTo(QSize(1, 1)) * devicePixelRatio(),
                                                     Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // With the ratio set, that 400×200 pixmap is drawn at 200×100 logical pixels, sharp on dense
    // screens.
    Fitted.setDevicePixelRatio(devicePixelRatio());
    SetPicture(Fitted);
}

TBevel::TBevel(QWidget* Parent) : QWidget(Parent) {}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    Painter.setPen(palette().color(QPalette::Dark));
    // A dark line on the top row and a light one below it make the groove, so the widget needs a
    // height of at least 2 pixels.
    Painter.drawLine(0, 0, width() - 1, 0);
    Painter.setPen(palette().color(QPalette::Light));
    Painter.drawLine(0, 1, width() - 1, 1);
}

TSpeedButton::TSpeedButton(QWidget* Parent) : QToolButton(Parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

TPanel::TPanel(QWidget* Parent) : QFrame(Parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette Palette = palette();
    // The Window role takes the Button colour, so the auto-filled background is the button face.
    Palette.setColor(QPalette::Window, Palette.color(QPalette::Button));
    setPalette(Palette);
}

namespace {

// Draws the items of the drop-down part through the list's OnDrawItem.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit TOwnerDrawDelegate(TOwnerDrawComboBox* Box) : QStyledItemDelegate(Box), Box_(Box) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override
    {
        // The delegate fills the background and sets the pen and font itself, so OnDrawItem only
        // has to draw the item's content.
        const bool Selected = Option.state & QStyle::State_Selected;
        Painter->save();
        Painter->fillRect(Option.rect, Option.palette.brush(
            Selected ? QPalette::Highlight : QPalette::Base));
        Painter->setPen(Option.palette.color(Selected ? QPalette::HighlightedText : QPalette::Text));
        Painter->setFont(Box_->font());
        if (Box_->OnDrawItem)
            Box_->OnDrawItem(*Painter, Option.rect, Index.row());
        // Restoring undoes any pen, font or clip change OnDrawItem made before the next row is
        // drawn.
        Painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QSize Size = QStyledItemDelegate::sizeHint(Option, Index);
        // Every row gets ItemHeight, the same height the closed box centres its item in.
        Size.setHeight(Box_->ItemHeight());
        return Size;
    }

private:
    TOwnerDrawComboBox* Box_;
};

} // namespace

TOwnerDrawComboBox::TOwnerDrawComboBox(QWidget* Parent, int ItemHeight)
    : QComboBox(Parent), ItemHeight_(ItemHeight)
{
    setItemDelegate(new TOwnerDrawDelegate(this));
}

int TOwnerDrawComboBox::ItemHeight() const
{
    // A given height of 18 with a font line of 17 gives max(18, 17 + 4) = 21.
    return std::max(ItemHeight_, fontMetrics().height() + 4);
}

QSize TOwnerDrawComboBox::sizeHint() const
{
    // The width grows by TextOffset, so item text that starts after the picture room still fits.
    return QComboBox::sizeHint() + QSize(TextOffset, 0);
}

QSize TOwnerDrawComboBox::minimumSizeHint() const
{
    return QComboBox::minimumSizeHint() + QSize(TextOffset, 0);
}

void TOwnerDrawComboBox::showPopup()
{
    QComboBox::showPopup();
    const int Rows = std::min(count(), maxVisibleItems());
    // With 12 items, 10 of them visible and rows of 21, the rows need 210 pixels; a viewport of
    // 204 leaves 6 missing.
    const int Missing = Rows * ItemHeight() - view()->viewport()->height();
    // The popup grows only when rows would be cut and the view sits in a window of its own rather
    // than in this box's window.
    if (QWidget* Popup = view()->window(); Missing > 0 && Popup != window())
        Popup->resize(Popup->width(), Popup->height() + Missing);
}

void TOwnerDrawComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter Painter(this);
    QStyleOptionComboBox Option;
    initStyleOption(&Option);
    // With text and icon cleared, the style draws just the frame and arrow; OnDrawItem then draws
    // the item over the edit field.
    Option.currentText.clear();
    Option.currentIcon = QIcon();
    Painter.drawComplexControl(QStyle::CC_ComboBox, Option);
    // With no current item or no drawer set, the closed box stays empty.
    if (currentIndex() < 0 || !OnDrawItem)
        return;
    const QRect Field = style()->subControlRect(QStyle::CC_ComboBox, &Option,
                                                QStyle::SC_ComboBoxEditField, this);
    Painter.save();
    Painter.setClipRect(Field);
    Painter.setPen(palette().color(QPalette::Text));
    Painter.setFont(font());
    // The closed box shows the item like the list does, centred on the field.
    QRect Item(Field.left() - 2, Field.top() + (Field.height() - ItemHeight()) / 2,
               Field.width() + 2, ItemHeight());
    OnDrawItem(Painter, Item, currentIndex());
    Painter.restore();
}
