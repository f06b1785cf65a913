/*
 * Makes separate tool windows stick to one another's edges while the user drags them, and tells a
 * host object which of them is active. During a drag, moveEvent passes the frame position and the
 * mouse through UserMoveTo to SnapPosition, which works on plain rectangles, and then moves the
 * window to the result. Opening runs from showEvent to settleFrame, once the window manager has
 * added the frame. The flags adjusting_ and framing_ keep moves made in those steps from being
 * taken for a drag.
 */
#include "formChild.h"

#include "uScreenPlacement.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cstdlib>

namespace {
IChildHost *childHost = nullptr;
// Not owning: the constructor adds the window and the destructor removes it, so the list holds no
// pointer to a destroyed window.
QList<TformChild *> allChildren;

// How long after the last move event a drag counts as finished: the window
// manager does not tell us when the user lets go of the title bar.
constexpr int MoveSettleMs = 300;

// The comparison is strict: edges 14 pixels apart snap, edges 15 apart do not.
bool Near(int a, int b) { return std::abs(a - b) < SnapDistance; }
}  // namespace

void SetChildHost(IChildHost *host) { childHost = host; }
IChildHost *ChildHost() { return childHost; }

QPoint SnapPosition(TSnapState &state, QPoint proposed, QSize size, QPoint mouse, const QList<QRect> &partners)
{
    int left = proposed.x();
    int top = proposed.y();
    const int width = size.width();
    const int height = size.height();

    // Pulling away from a snapped edge moves the window a whole snap distance
    // so that it leaves the edge's reach at once.
    if ((state.Top || state.Bottom) && state.Anchor.y() != -1) {
        // With the anchor at y 100, a mouse at 116 is 16 away, more than 15, so the window is
        // pushed 15 further down. The flags tested here are those of the previous call, which is
        // why they are cleared only afterwards.
        if (mouse.y() - state.Anchor.y() > SnapDistance)
            top += SnapDistance;
        else if (state.Anchor.y() - mouse.y() > SnapDistance)
            top -= SnapDistance;
    }
    if ((state.Left || state.Right) && state.Anchor.x() != -1) {
        if (mouse.x() - state.Anchor.x() > SnapDistance)
            left += SnapDistance;
        else if (state.Anchor.x() - mouse.x() > SnapDistance)
            left -= SnapDistance;
    }
    state.Top = state.Bottom = state.Left = state.Right = false;

    // The overlap tests use this starting position for every partner, while left and top change as
    // snaps are applied. A snap to one partner therefore does not alter which others count as
    // overlapping.
    const int startLeft = left;
    const int startTop = top;
    bool overlapped = false;
    for (const QRect &f : partners) {
        const int right = f.left() + f.width();
        const int bottom = f.top() + f.height();
        // Two ranges overlap or touch when their lengths add up to at least the span covering
        // both. A window 100 wide at 50 and a partner 200 wide at 0 give 300 >= 200, true; with
        // the window at 210 the span is 310, false.
        const bool overlapH = width + f.width() >= std::max(right, startLeft + width) - std::min(f.left(), startLeft);
        const bool overlapV = height + f.height() >= std::max(bottom, startTop + height) - std::min(f.top(), startTop);
        if (overlapH) {
            overlapped = true;
            bool snapped = true;
            if (Near(bottom, top)) {
                top = bottom;
                state.Top = true;
            } else if (Near(top + height, f.top())) {
                top = f.top() - height;
                state.Bottom = true;
            } else {
                snapped = false;
            }
            if (snapped) {
                // Once the windows are stacked, nearly aligned sides are lined up too, so that
                // corners meet. The second test compares the right edges, since right - left
                // equals width exactly when they coincide.
                if (Near(left, f.left())) {
                    left = f.left();
                    state.Left = true;
                } else if (Near(right - left, width)) {
                    left = right - width;
                    state.Right = true;
                }
            }
        }
        if (overlapV) {
            overlapped = true;
            bool snapped = true;
            if (Near(right, left)) {
                left = right;
                state.Left = true;
            } else if (Near(left + width, f.left())) {
                left = f.left() - width;
                state.Right = true;
            } else {
                snapped = false;
            }
            if (snapped) {
                if (Near(top, f.top())) {
                    top = f.top();
                    state.Top = true;
                } else if (Near(bottom - top, height)) {
                    top = bottom - height;
                    state.Bottom = true;
                }
            }
        }
    }

    // The anchor is renewed only when the window really changed place. While it rests on an edge
    // the anchor stays put, so the mouse's distance from it can grow until the pull-away step at
    // the top applies.
    if (top != state.Last.y())
        state.Anchor.setY(mouse.y() + (top - state.Last.y()));
    if (left != state.Last.x())
        state.Anchor.setX(mouse.x() + (left - state.Last.x()));
    state.Last = QPoint(left, top);
    return overlapped ? QPoint(left, top) : proposed;
}

QRect MaximisedChildArea(const QRect &workArea, const QRect &mainWindow)
{
    QRect area = workArea;
    // With a work area 1000 high and a main window 120 high, the limit is (1000 - 120) / 2 = 440.
    // A main window at 0 lies above it, so the area starts at 120. An invalid rectangle, as when
    // there is no host, leaves the work area whole.
    if (mainWindow.isValid() && mainWindow.top() < (workArea.height() - mainWindow.height()) / 2)
        area.setTop(mainWindow.top() + mainWindow.height());
    return area;
}

TformChild::TformChild(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    allChildren.append(this);
    WatchScreens();
}

TformChild::~TformChild()
{
    allChildren.removeAll(this);
    leaveActive();
}

QList<TformChild *> TformChild::AllChildren() { return allChildren; }

void TformChild::Maximise()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QWidget *host = childHost ? childHost->HostWindow() : nullptr;
    const QRect mainRect = host ? host->frameGeometry() : QRect();
    const QRect area = MaximisedChildArea(screen->availableGeometry(), mainRect);
    // The frame's decoration is part of the area the window fills.
    const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    setGeometry(area.marginsRemoved(frame));
}

QList<QRect> TformChild::snapPartners() const
{
    QList<QRect> partners;
    for (TformChild *child : allChildren)
        if (child != this && child->isVisible())
            partners.append(child->frameGeometry());
    if (childHost && childHost->HostWindow() && childHost->HostWindow()->isVisible())
        partners.append(childHost->HostWindow()->frameGeometry());
    return partners;
}

void TformChild::BeginUserMove(QPoint mouse)
{
    snap_.Last = frameGeometry().topLeft();
    snap_.Anchor = mouse;
    snap_.Moving = true;
}

QPoint TformChild::UserMoveTo(QPoint proposed, QPoint mouse)
{
    return SnapPosition(snap_, proposed, frameGeometry().size(), mouse, snapPartners());
}

void TformChild::EndUserMove() { snap_.Moving = false; }

bool TformChild::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (childHost)
            childHost->SetActiveChild(this);
        break;
    case QEvent::WindowStateChange:
        // Maximising fills the space the main window leaves, not the screen.
        if (windowState() & Qt::WindowMaximized) {
            // Clearing the flag causes another state change, which finds it unset and does nothing
            // more. Maximise waits for the event loop so that it runs after this change has been
            // handled.
            setWindowState(windowState() & ~Qt::WindowMaximized);
            QTimer::singleShot(0, this, &TformChild::Maximise);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TformChild::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Qt sets WA_Moved once the program has positioned a window, so an explicit position wins over
    // the host's suggestion.
    if (!testAttribute(Qt::WA_Moved) && childHost)
        if (const std::optional<IChildHost::TNewPlace> place = childHost->NewWindowPlace(this)) {
            const QMargins frame = WindowFrameMargins(this);
            const int mostWidth = place->MostWidth - frame.left() - frame.right();
            if (width() > mostWidth && mostWidth >= minimumWidth())
                resize(mostWidth, height());
            PlaceFrameAt(place->TopLeft);
        }
    KeepWindowOnScreen(this);
    framing_ = true;
    WhenFramed(this, [this] { settleFrame(); });
}

void TformChild::settleFrame()
{
    // The frame is known now: it goes where it was put, wholly on the screen.
    framing_ = false;
    if (placedFrame_ && frameGeometry().topLeft() != *placedFrame_) {
        adjusting_ = true;
        move(*placedFrame_);
        adjusting_ = false;
    }
    // Forgotten after use, or a later show would pull the window back to this old place.
    placedFrame_.reset();
    KeepWindowOnScreen(this);
}

void TformChild::PlaceFrameAt(QPoint topLeft)
{
    move(topLeft);
    // Until the window manager has framed the window, the position may be
    // taken for the client area's: it is put right once the frame is known.
    if (!testAttribute(Qt::WA_Mapped) || framing_)
        placedFrame_ = topLeft;
}

void TformChild::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Only moves made by the user (through the window manager) snap, not
    // those of the window manager framing a window.
    if (adjusting_ || framing_ || !event->spontaneous() || !isVisible())
        return;
    const QPoint mouse = QCursor::pos();
    if (!snap_.Moving)
        BeginUserMove(mouse);
    const QPoint proposed = frameGeometry().topLeft();
    const QPoint target = UserMoveTo(proposed, mouse);
    if (target != proposed) {
        adjusting_ = true;
        move(target);
        adjusting_ = false;
    }
    // Each move event starts its own check. While a button is still down the drag stays open,
    // keeping its anchor for the moves that follow.
    QTimer::singleShot(MoveSettleMs, this, [this] {
        if (snap_.Moving && QGuiApplication::mouseButtons() == Qt::NoButton)
            EndUserMove();
    });
}

void TformChild::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    leaveActive();
}

void TformChild::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        leaveActive();
}

void TformChild::leaveActive()
{
    // The test matters when another window has already become active: this one, hiding later, must
    // not clear that entry. It also makes repeated calls from close, hide and the destructor
    // harmless.
    if (childHost && childHost->ActiveChild() == this)
        childHost->SetActiveChild(nullptr);
}
