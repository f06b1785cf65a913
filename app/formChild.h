#pragma once
// Base of every tool and viewer window: a separate window beside the thin
// main window that snaps to the edges of the others while it is dragged,
// maximises into the screen area the main window leaves free, reports its
// activation to the main window (which forwards delegated commands to it),
// is listed in the Window menu while it is visible, and opens wholly on the
// screen.
#include "compDelegatingAction.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

class TformChild;

// The main window's side of the child windows.
class IChildHost {
public:
    virtual ~IChildHost() = default;
    // A child calls this with itself when it is activated, and with null when
    // it is hidden, closed or destroyed while it is the active child.
    virtual void SetActiveChild(TformChild *child) = 0;
    virtual TformChild *ActiveChild() const = 0;
    // The main window: a snapping partner and the base of the maximised area.
    virtual QWidget *HostWindow() const = 0;
    // Where a child window that opens without a place of its own goes: its
    // frame's top left and the width it may take at the most; none leaves
    // it to the window manager.
    struct TNewPlace {
        QPoint TopLeft;
        int MostWidth;
    };
    virtual std::optional<TNewPlace> NewWindowPlace(const QWidget *) const { return std::nullopt; }
};

// The host the child windows report to (none in tests without a main window).
void SetChildHost(IChildHost *host);
IChildHost *ChildHost();

// Snapping state of a window being dragged.
struct TSnapState {
    bool Top = false, Bottom = false, Left = false, Right = false;
    QPoint Anchor{-1, -1};  // mouse position the current snap started from
    QPoint Last;            // the window's last position
    bool Moving = false;
};

// Where a window proposed at (left, top) lands: breaks away from the last
// snap when the mouse left it by more than the snap distance, then snaps to
// the edges of the partner rectangles that come within that distance.
// Updates state; returns the adjusted position.
QPoint SnapPosition(TSnapState &state, QPoint proposed, QSize size, QPoint mouse, const QList<QRect> &partners);
constexpr int SnapDistance = 15;

// The area a maximised child window fills: the work area, or the part of it
// below the main window when the main window sits in its upper part.
QRect MaximisedChildArea(const QRect &workArea, const QRect &mainWindow);

class TformChild : public QWidget, public IDelegateTarget {
    Q_OBJECT
public:
    explicit TformChild(QWidget *parent = nullptr);
    ~TformChild() override;

    // Fills the maximised area (see MaximisedChildArea).
    void Maximise();
    // Puts the window's frame (title bar included) there, also when the
    // window manager adds the frame only after the move.
    void PlaceFrameAt(QPoint topLeft);
    const TSnapState &SnapState() const { return snap_; }

    // Every child window that exists, in creation order.
    static QList<TformChild *> AllChildren();

    // Starts, moves and ends a drag in the way a window manager's move
    // reports it: the proposed top-left and the mouse position.
    void BeginUserMove(QPoint mouse);
    QPoint UserMoveTo(QPoint proposed, QPoint mouse);
    void EndUserMove();

protected:
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void leaveActive();
    void settleFrame();
    QList<QRect> snapPartners() const;

    TSnapState snap_;
    bool adjusting_ = false;
    // Shown, and the window manager has not framed it yet: its first move
    // is the frame's, not the user's.
    bool framing_ = false;
    // Where the program put the frame before its size was known.
    std::optional<QPoint> placedFrame_;
};
