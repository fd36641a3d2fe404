#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

long long Area(const QRect& Rect)
{
    return Rect.isEmpty() ? 0 : static_cast<long long>(Rect.width()) * Rect.height();
}

// Squared distance between two rectangles (0 when they touch or overlap).
long long Distance(const QRect& A, const QRect& B)
{
    const long long dx = std::max({0, A.left() - B.right(), B.left() - A.right()});
    const long long dy = std::max({0, A.top() - B.bottom(), B.top() - A.bottom()});
    return dx * dx + dy * dy;
}

int Clamp(int Start, int Length, int AreaStart, int AreaLength)
{
    return std::max(AreaStart, std::min(Start, AreaStart + AreaLength - Length));
}

// Before a window is mapped its frame is unknown: a title bar and borders of
// common window managers, somewhat generously.
const QMargins FrameAllowance(8, 32, 8, 8);

} // namespace

QPoint FitOnScreen(const QRect& Frame, const QList<QRect>& Screens)
{
    if (Screens.isEmpty())
        return Frame.topLeft();
    const QRect* best = nullptr;
    long long bestArea = 0;
    for (const QRect& screen : Screens)
        if (const long long area = Area(Frame & screen); area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    if (!best) {
        long long nearest = std::numeric_limits<long long>::max();
        for (const QRect& screen : Screens)
            if (const long long d = Distance(Frame, screen); d < nearest) {
                best = &screen;
                nearest = d;
            }
    }
    return {Clamp(Frame.left(), Frame.width(), best->left(), best->width()),
            Clamp(Frame.top(), Frame.height(), best->top(), best->height())};
}

QList<QRect> AvailableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

void KeepOnScreen(QWidget* Window)
{
    // A top-level window's position is that of its frame; the client area
    // lies inside it, offset by the frame's left and top.
    const QRect frame(Window->pos(), Window->size().grownBy(FrameAllowance));
    Window->move(FitOnScreen(frame, AvailableScreenAreas()));
}

void CentreOnScreen(QWidget* Window, const QWidget* Near)
{
    const QScreen* screen = Near ? Near->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    Window->move(area.center() - QPoint(Window->width() / 2, Window->height() / 2));
}
