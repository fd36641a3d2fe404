// A closer look at the settings window's preview: the same page in a window
// of its own that the user can make as large as the screen, fitted to its
// width (the default) or to the whole window, or at a fixed zoom, scrolled
// where it is larger than the window. It follows the preview as the
// choices change.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;

class TPreviewZoom : public QWidget {
    Q_OBJECT
public:
    // Draw: the preview's page at a resolution (dots per inch), null while
    // there is none; PageSize: its size in points; Problem: why there is none.
    struct TSource {
        std::function<QImage(double Dpi)> Draw;
        std::function<QSizeF()> PageSize;
        std::function<QString()> Problem;
    };
    TPreviewZoom(QWidget* Owner, TSource Source);

    // The zooms offered, in the list's order.
    enum TZoom { zmPageWidth, zmWholePage, zm100, zm150, zm200, zm300 };
    QComboBox* ZoomList;
    QScrollArea* Scroll;
    QLabel* Page;

    // Draws the page again (the preview changed, or the zoom or the size).
    void Refresh();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // The resolution that gives the chosen zoom in the window's present size.
    double Dpi(const QSizeF& Points) const;

    TSource Source_;
};
