#include "uScreenPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>


#include <algorithm>

namespace {

// A title bar and a thin border, until a real frame has been seen.
constexpr QMargins GuessedFrame(4, 28, 4, 4);

QMargins seenFrame;

QMargins realFrame(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

void keepAllOnScreen()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->isMinimized() && !(window->windowType() == Qt::Popup))
            KeepWindowOnScreen(window);
}

} // namespace

QRect KeepInsideArea(const QRect &frame, const QRect &area)
{
    if (!area.isValid())
        return frame;
    QRect placed = frame;
    placed.setWidth(std::min(frame.width(), area.width()));
    placed.setHeight(std::min(frame.height(), area.height()));
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    if (placed.bottom() > area.bottom())
        placed.moveBottom(area.bottom());
    if (placed.left() < area.left())
        placed.moveLeft(area.left());
    if (placed.top() < area.top())
        placed.moveTop(area.top());
    return placed;
}

QMargins WindowFrameMargins(const QWidget *window)
{
    const QMargins real = realFrame(window);
    if (!real.isNull()) {
        seenFrame = real;
        return real;
    }
    const bool undecorated = window->windowFlags() & Qt::FramelessWindowHint;
    if (undecorated || window->testAttribute(Qt::WA_Mapped))
        return real;
    return seenFrame.isNull() ? GuessedFrame : seenFrame;
}

QRect AvailableAreaOf(const QWidget *window)
{
    const QRect frame(window->pos(), window->size().grownBy(WindowFrameMargins(window)));
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool KeepWindowOnScreen(QWidget *window)
{
    if (!window || !window->isWindow())
        return false;
    const QMargins margins = WindowFrameMargins(window);
    // A window's position is its frame's, also before the frame exists.
    const QRect frame(window->pos(), window->size().grownBy(margins));
    const QRect placed = KeepInsideArea(frame, AvailableAreaOf(window));
    if (placed == frame)
        return false;
    const QRect client = placed.marginsRemoved(margins);
    if (client.size() != window->size())
        window->resize(client.size());
    window->move(placed.topLeft());
    return true;
}

namespace {

// Looks for a window's frame a few times, then calls its function once and
// goes. It belongs to the window, so it goes with the window too.
class TFrameWatch : public QObject {
public:
    TFrameWatch(QWidget *window, std::function<void()> then) : QObject(window), window_(window), then_(std::move(then))
    {
        connect(&timer_, &QTimer::timeout, this, &TFrameWatch::look);
        timer_.start(IntervalMs);
        look();
    }

private:
    static constexpr int IntervalMs = 40;
    static constexpr int Tries = 40;

    void look()
    {
        if (done_)
            return;
        const bool framed = !realFrame(window_).isNull() || (window_->windowFlags() & Qt::FramelessWindowHint);
        if (!framed && ++tries_ < Tries)
            return;
        done_ = true;
        timer_.stop();
        then_();
        deleteLater();
    }

    QWidget *window_;
    std::function<void()> then_;
    QTimer timer_;
    int tries_ = 0;
    bool done_ = false;
};

} // namespace

void WhenFramed(QWidget *window, std::function<void()> then)
{
    // The window manager tells of the frame it adds by no event a widget
    // gets: it is looked for a few times.
    new TFrameWatch(window, std::move(then));
}

void WatchScreens()
{
    static bool watching = false;
    if (watching || !qApp)
        return;
    watching = true;
    auto watch = [](QScreen *screen) {
        QObject::connect(screen, &QScreen::availableGeometryChanged, qApp, [] { keepAllOnScreen(); });
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, watch);
    // Windows of a screen that went are moved to another one by Qt first.
    QObject::connect(qApp, &QGuiApplication::screenRemoved, qApp, [] { keepAllOnScreen(); });
}
