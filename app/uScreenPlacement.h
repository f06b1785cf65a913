#pragma once
// Keeping windows on the screen: every window opens wholly inside the
// available area of its screen (the screen less panels and docks), and goes
// back inside when that area shrinks or its screen goes away.
//
// A window manager adds its title bar and border only once a window is
// shown, so until then the frame a window will have is estimated from the
// frames seen so far.
#include <QMargins>
#include <QRect>

#include <functional>

class QWidget;

// Where a window of that frame goes inside area: moved the least that puts
// it inside, and made smaller first when it is larger than the area.
QRect KeepInsideArea(const QRect &frame, const QRect &area);

// The title bar and border around the window's client area: the window
// manager's real ones once it has framed the window, an estimate before.
QMargins WindowFrameMargins(const QWidget *window);

// The available area of the screen the window is (or will be) on.
QRect AvailableAreaOf(const QWidget *window);

// Moves, and shrinks when it must, a top-level window so that its frame
// lies inside the available area of its screen. True when it changed.
bool KeepWindowOnScreen(QWidget *window);

// Calls then once the window manager has framed the shown window (the
// frame's size is known), or after a while when no frame comes.
void WhenFramed(QWidget *window, std::function<void()> then);

// From now on, whenever a screen's available area changes or a screen goes,
// every visible top-level window is put back inside. Once is enough.
void WatchScreens();
