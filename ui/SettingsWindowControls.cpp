#include "ui/SettingsWindowControls.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>

TImage::TImage(QWidget* Parent) : QLabel(Parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetPicture(const QPixmap& Picture)
{
    Picture_ = Picture;
    setPixmap(Picture);
}

void TImage::SetPage(const QImage& Page)
{
    Page_ = Page;
    if (Page_.isNull())
        SetPicture(QPixmap());
    else
        FitPage();
}

void TImage::resizeEvent(QResizeEvent* Event)
{
    QLabel::resizeEvent(Event);
    if (!Page_.isNull())
        FitPage();
}

void TImage::FitPage()
{
    QPixmap Fitted = QPixmap::fromImage(Page_.scaled(size().expandedTo(QSize(1, 1)) * devicePixelRatio(),
                                                     Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Fitted.setDevicePixelRatio(devicePixelRatio());
    SetPicture(Fitted);
}

TBevel::TBevel(QWidget* Parent) : QWidget(Parent) {}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 1, width() - 1, 1);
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
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
}

namespace {

// Draws the items of the drop-down part through the list's OnDrawItem.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit TOwnerDrawDelegate(TOwnerDrawComboBox* Box) : QStyledItemDelegate(Box), Box_(Box) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override
    {
        const bool selected = Option.state & QStyle::State_Selected;
        Painter->save();
        Painter->fillRect(Option.rect, Option.palette.brush(
            selected ? QPalette::Highlight : QPalette::Base));
        Painter->setPen(Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        Painter->setFont(Box_->font());
        if (Box_->OnDrawItem)
            Box_->OnDrawItem(*Painter, Option.rect, Index.row());
        Painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(Option, Index);
        size.setHeight(Box_->ItemHeight());
        return size;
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
    return std::max(ItemHeight_, fontMetrics().height() + 4);
}

QSize TOwnerDrawComboBox::sizeHint() const
{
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
    const int Missing = Rows * ItemHeight() - view()->viewport()->height();
    if (QWidget* Popup = view()->window(); Missing > 0 && Popup != window())
        Popup->resize(Popup->width(), Popup->height() + Missing);
}

void TOwnerDrawComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 || !OnDrawItem)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                QStyle::SC_ComboBoxEditField, this);
    painter.save();
    painter.setClipRect(field);
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font());
    // The closed box shows the item like the list does, centred on the field.
    QRect item(field.left() - 2, field.top() + (field.height() - ItemHeight()) / 2,
               field.width() + 2, ItemHeight());
    OnDrawItem(painter, item, currentIndex());
    painter.restore();
}
