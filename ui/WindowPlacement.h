// Where the program's windows open on the desktop: a stored position is kept
// only as far as it leaves the window wholly on one screen (monitors get
// unplugged and resolutions change between runs), and the dialogs that open
// "in the middle of the screen" do so on the screen their owner is on.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

// The top-left corner that puts Frame wholly inside one of the Screens'
// available areas, moved as little as possible: the screen is the one that
// shows most of Frame, or the nearest when none shows any of it. A frame
// larger than that screen keeps its top-left corner on it. No screens: the
// corner is kept.
QPoint FitOnScreen(const QRect& Frame, const QList<QRect>& Screens);

// The available areas of the screens the windows can be on.
QList<QRect> AvailableScreenAreas();

// Moves a top-level window that has not been shown yet so that it, with the
// window manager's frame round it, lies wholly on a screen.
void KeepOnScreen(QWidget* Window);

// Moves a top-level window so that its middle is the middle of the available
// area of Near's screen (the primary screen when Near is nullptr).
void CentreOnScreen(QWidget* Window, const QWidget* Near);
