// The control kinds of the settings window that Qt lacks as such: pictures,
// bevel lines, speed buttons, lowered panels and the owner-drawn lists. They
// are ordinary widgets; the classes only give them the look and the kind that
// the settings walk and the window's drawing rely on.
#pragma once

#include <QComboBox>
#include <QImage>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <functional>

// A picture (a label showing a pixmap). Counts as a graphic control.
class TImage : public QLabel {
    Q_OBJECT
public:
    explicit TImage(QWidget* Parent);
    void SetPicture(const QPixmap& Picture);
    const QPixmap& Picture() const { return Picture_; }
    // Shows Page scaled to fit the label, again whenever the label is
    // resized (a null image shows nothing).
    void SetPage(const QImage& Page);

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FitPage();

    QPixmap Picture_;
    QImage Page_;
};

// A lowered line along the top edge of its rectangle. Counts as a graphic control.
class TBevel : public QWidget {
    Q_OBJECT
public:
    explicit TBevel(QWidget* Parent);

protected:
    void paintEvent(QPaintEvent* Event) override;
};

// A speed button: flat, takes focus only where the window allows it; "down"
// is the checked state of a toggle button. Counts as a graphic control.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* Parent);
    bool Down() const { return isCheckable() && isChecked(); }
    // A button that is not a toggle button cannot be held down.
    void SetDown(bool Value) { if (isCheckable()) setChecked(Value); }
};

// A panel with a lowered bevel and the button-face background.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* Parent);
};

// A drop-down list whose items (in the list and in the closed box) are drawn
// by OnDrawItem(painter, item rectangle, item index, selected); the painter's
// font is the list's and the rectangle has already been filled with the
// selection or normal background.
class TOwnerDrawComboBox : public QComboBox {
    Q_OBJECT
public:
    using TDrawItem = std::function<void(QPainter& Painter, const QRect& Rect, int Index)>;
    TOwnerDrawComboBox(QWidget* Parent, int ItemHeight);
    TDrawItem OnDrawItem;
    // At least the given height, and room for the font's line whatever the
    // font (Noto CJK draws taller than the IPA fonts).
    int ItemHeight() const;
    // Where the drawn items begin their text: room for a picture before it.
    static constexpr int TextOffset = 29;
    QSize sizeHint() const override;
    // Qt sizes the open list from the style's row and frame, a few pixels
    // short of the taller rows of a large font: the list is made as tall
    // as its rows, so that the last one is never cut.
    void showPopup() override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    int ItemHeight_;
};
