/*
 * A separate window showing the preview page at a chosen zoom, where Source_ supplies the page
 * size, the problem text and the page drawn at a given resolution. The first two zoom entries fit
 * the page to the window and are redrawn on every resize; the other entries are fixed percentages
 * of the paper's real size. Refresh gets the resolution from Dpi and shows the drawn page, or
 * shows the problem text when no page exists.
 */
#include "ui/PreviewZoom.h"

#include "ui/FormFont.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

TPreviewZoom::TPreviewZoom(QWidget* Owner, TSource Source)
    : QWidget(Owner, Qt::Window), Source_(std::move(Source))
{
    setObjectName(QStringLiteral("PreviewZoom"));
    setWindowTitle(tr("プレビュー"));
    setFont(FormFont());

    ZoomList = new QComboBox(this);
    ZoomList->setObjectName(QStringLiteral("ZoomList"));
    ZoomList->addItems({tr("ページの幅"), tr("ページ全体"), QStringLiteral("100%"),
                        QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("300%")});
    auto* ZoomLabel = new QLabel(tr("倍率(&Z) :"), this);
    ZoomLabel->setBuddy(ZoomList);
    ZoomList->setAccessibleName(tr("倍率"));

    Page = new QLabel;
    Page->setObjectName(QStringLiteral("ZoomPage"));
    Page->setAlignment(Qt::AlignCenter);
    // Word wrap lets a long problem text break into lines instead of widening the label.
    Page->setWordWrap(true);
    Page->setAccessibleName(tr("ページのプレビュー"));
    Scroll = new QScrollArea(this);
    Scroll->setObjectName(QStringLiteral("ZoomScroll"));
    Scroll->setWidget(Page);
    Scroll->setWidgetResizable(true);
    Scroll->setAlignment(Qt::AlignCenter);
    Scroll->setBackgroundRole(QPalette::Dark);

    auto* Top = new QHBoxLayout;
    Top->addWidget(ZoomLabel);
    Top->addWidget(ZoomList);
    Top->addStretch(1);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Top);
    Column->addWidget(Scroll, 1);

    connect(ZoomList, &QComboBox::currentIndexChanged, this, [this](int) { Refresh(); });
    // Half the screen's width, most of its height: a page large enough to read.
    const QSize Area =
        (Owner && Owner->screen() ? Owner->screen() : screen())->availableGeometry().size();
    // Never smaller than 400 x 400 pixels, even on a small screen.
    resize(std::max(400, Area.width() / 2), std::max(400, Area.height() * 4 / 5));
}

double TPreviewZoom::Dpi(const QSizeF& Points) const
{
    const double Ratio = devicePixelRatioF();
    const int Index = ZoomList->currentIndex();
    // Fixed zooms multiply the logical DPI by the device pixel ratio to get device pixels: at 96
    // dpi, ratio 2 and 150%, the page is drawn at 288 dpi and shows at 1.5 times its paper size.
    if (Index >= zm100) {
        // 100 %: the paper's own size, at the screen's resolution.
        static constexpr double Percent[] = {0, 0, 1.0, 1.5, 2.0, 3.0};
        return logicalDpiX() * Ratio * Percent[Index];
    }
    // Fitted: the room inside the scrolled area, less a vertical scroll bar
    // for the page width (a page taller than the window scrolls).
    const int Margin = 8;
    QSize Room = Scroll->size() -
                 QSize(2 * Scroll->frameWidth() + Margin, 2 * Scroll->frameWidth() + Margin);
    if (Index == zmPageWidth)
        Room.rwidth() -= Scroll->verticalScrollBar()->sizeHint().width();
    double Scale = Room.width() / Points.width();
    if (Index == zmWholePage)
        Scale = std::min(Scale, Room.height() / Points.height());
    // The 8 dpi floor means a window squeezed almost to nothing still draws a small page rather
    // than none.
    return std::max(8.0, 72.0 * Scale * Ratio);
}

void TPreviewZoom::Refresh()
{
    const QSizeF Points = Source_.PageSize();
    if (Points.isEmpty()) {
        Page->setPixmap(QPixmap());
        Page->setText(Source_.Problem());
        return;
    }
    QImage Drawn = Source_.Draw(Dpi(Points));
    // The pixel ratio makes the label show the device-pixel image at its logical size.
    Drawn.setDevicePixelRatio(devicePixelRatioF());
    Page->setPixmap(QPixmap::fromImage(Drawn));
}

void TPreviewZoom::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    if (ZoomList->currentIndex() <= zmWholePage)
        Refresh(); // a fitted page follows the window's size
}

void TPreviewZoom::keyPressEvent(QKeyEvent* Event)
{
    // As a plain window rather than a dialog, it gets no Escape handling of its own, so Escape
    // without modifiers closes it here.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(Event);
}
