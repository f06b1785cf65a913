/*
 * Shows a picture that can be zoomed and scrolled, with a status line for its size, the zoom and
 * the pixel under the mouse. The inner canvas turns paint, wheel, key, mouse and menu events into
 * calls on the view, which holds the state. User zooms end in setFactor, which keeps one point of
 * the picture in place while it updates the factor, scroll ranges and status. Painting and PixelAt
 * share the same offset, scroll values and shown size, so these must change together. While
 * fitting_ is set, a resize or a new picture computes the factor afresh.
 */
#include "compPictureView.h"

#include "uFormat.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCheckerCell = 8;
// One notch of a mouse wheel.
constexpr int kWheelStep = 120;
// Zooms that differ by less are the same zoom.
constexpr double kSameZoom = 1e-9;

// The tile is two cells wide and high, with two opposite cells darker, so that it repeats without
// a seam. It is built at the first call and not at program start, because a QPixmap needs the
// application to exist.
const QBrush &checkerboard()
{
    static const QBrush brush = [] {
        QPixmap tile(2 * kCheckerCell, 2 * kCheckerCell);
        tile.fill(QColor(204, 204, 204));
        QPainter painter(&tile);
        painter.fillRect(0, 0, kCheckerCell, kCheckerCell, QColor(153, 153, 153));
        painter.fillRect(kCheckerCell, kCheckerCell, kCheckerCell, kCheckerCell, QColor(153, 153, 153));
        return QBrush(tile);
    }();
    return brush;
}

// Rounds down to whole pixels: a length of 3 at factor 0.5 gives 1. The small addition keeps a
// product that falls just short of a whole number from losing a pixel.
int scaled(int length, double factor) { return int(std::floor(length * factor + kSameZoom)); }

} // namespace

// The scrolling area itself; the view keeps the state.
class TPictureView::TCanvas : public QAbstractScrollArea {
public:
    explicit TCanvas(TPictureView &view) : QAbstractScrollArea(&view), view_(view)
    {
        setObjectName(QStringLiteral("sbPicture"));
        viewport()->setMouseTracking(true);
        viewport()->setBackgroundRole(QPalette::Dark);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The paint event of a scroll area is meant for its viewport, so the painter has to open
        // on that and not on this widget.
        QPainter painter(viewport());
        const QImage &shown = view_.shown_;
        if (shown.isNull())
            return;
        const QRect target(view_.pictureOffset() - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                           view_.ShownSize());
        const QRect exposed = target.intersected(event->rect());
        if (exposed.isEmpty())
            return;
        painter.setClipRect(exposed);
        if (shown.hasAlphaChannel()) {
            // The pattern starts at the picture's corner and therefore moves with it when
            // scrolled.
            painter.setBrushOrigin(target.topLeft());
            painter.fillRect(exposed, checkerboard());
        }
        // Whole pixels, as the picture has them: no smoothing.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.translate(target.topLeft());
        // The scale comes from the rounded size, not from factor_, so that the picture fills the
        // target exactly.
        painter.scale(double(target.width()) / shown.width(), double(target.height()) / shown.height());
        painter.drawImage(0, 0, shown);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        if (view_.fitting_)
            view_.setFactor(view_.fitFactor(), viewport()->rect().center());
        // Also needed when not fitting, since the ranges depend on the viewport's size.
        view_.updateScrollRanges();
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier)) {
            QAbstractScrollArea::wheelEvent(event);
            return;
        }
        // Fine wheels send parts of a notch, so the angle is collected: three events of 40 make
        // one step. Division rounds towards 0 and the rest keeps its sign, so -150 gives one step
        // out and leaves -30.
        view_.wheelAngle_ += event->angleDelta().y();
        const int steps = view_.wheelAngle_ / kWheelStep;
        view_.wheelAngle_ -= steps * kWheelStep;
        if (steps != 0)
            view_.ZoomAround(steps, event->position().toPoint());
        event->accept();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->modifiers() & Qt::ControlModifier) {
            switch (event->key()) {
            case Qt::Key_Plus:
            // Key_Equal lets Ctrl and the plus key work without Shift on keyboards where both
            // signs share a key.
            case Qt::Key_Equal: view_.ZoomIn(); return;
            case Qt::Key_Minus: view_.ZoomOut(); return;
            case Qt::Key_0: view_.ActualSize(); return;
            default: break;
            }
        }
        QAbstractScrollArea::keyPressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        view_.pointerAt(event->position().toPoint());
        QAbstractScrollArea::mouseMoveEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu menu(this);
        // The zoom commands keep the point where the menu was opened in place; by the time one is
        // picked, the mouse has moved on to the menu.
        const QPoint at = event->pos();
        menu.addAction(QStringLiteral("Zoom &In"), this, [this, at] { view_.ZoomAround(1, at); })
            ->setEnabled(view_.CanZoomIn());
        menu.addAction(QStringLiteral("Zoom &Out"), this, [this, at] { view_.ZoomAround(-1, at); })
            ->setEnabled(view_.CanZoomOut());
        menu.addAction(QStringLiteral("&Actual Size"), this, [this] { view_.ActualSize(); });
        menu.addAction(QStringLiteral("&Fit to Window"), this, [this] { view_.FitToWindow(); });
        menu.exec(event->globalPos());
    }

    bool viewportEvent(QEvent *event) override
    {
        // Leaving is reported to the viewport, not to the scroll area, so it is caught here. The
        // negative point makes pointerAt forget the pixel.
        if (event->type() == QEvent::Leave)
            view_.pointerAt(QPoint(-1, -1));
        return QAbstractScrollArea::viewportEvent(event);
    }

    // The picture is painted from the scroll bars' values, so a scroll moves no child widgets and
    // only needs a repaint.
    void scrollContentsBy(int, int) override { viewport()->update(); }

private:
    TPictureView &view_;
};

TPictureView::TPictureView(QWidget *parent) : QWidget(parent)
{
    canvas_ = new TCanvas(*this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lbPictureStatus"));
    status_->setContentsMargins(4, 1, 4, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(canvas_, 1);
    layout->addWidget(status_);
    updateStatus();
}

TPictureView::~TPictureView() = default;

QAbstractScrollArea *TPictureView::Area() const { return canvas_; }

// Keeps the picture as given for its size and colour indices, and a converted copy for painting. A
// null picture empties both and leaves the factor as it is.
void TPictureView::SetPicture(const QImage &picture)
{
    picture_ = picture;
    // A picture without see-through pixels (an indexed one has them when a
    // colour of its table has) needs no checkerboard.
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    shown_ = picture.isNull() ? QImage() : picture.convertToFormat(format);
    if (fitting_)
        factor_ = fitFactor();
    updateScrollRanges();
    canvas_->viewport()->update();
    updateStatus();
}

void TPictureView::SetZoomLevels(int minLevel, int maxLevel)
{
    // The limits are exponents of two and may come in either order: -1 and 3 allow factors from
    // 0.5 to 8. The current factor is then pulled into the new range.
    minLevel_ = std::min(minLevel, maxLevel);
    maxLevel_ = std::max(minLevel, maxLevel);
    setFactor(clampFactor(factor_), canvas_->viewport()->rect().center());
}

// Rounds down between two powers, so factor 1.5 is level 0 and 0.75 is level -1. The small
// addition guards against a logarithm just below a whole number.
int TPictureView::ZoomLevel() const { return int(std::floor(std::log2(factor_) + kSameZoom)); }

double TPictureView::clampFactor(double factor) const
{
    return std::clamp(factor, std::ldexp(1.0, minLevel_), std::ldexp(1.0, maxLevel_));
}

void TPictureView::SetZoomLevel(int level)
{
    // Fitting ends before setFactor runs, because that writes the status line, which mentions
    // fitting.
    fitting_ = false;
    setFactor(clampFactor(std::ldexp(1.0, level)), canvas_->viewport()->rect().center());
}

bool TPictureView::CanZoomIn() const { return factor_ < std::ldexp(1.0, maxLevel_) - kSameZoom; }

bool TPictureView::CanZoomOut() const { return factor_ > std::ldexp(1.0, minLevel_) + kSameZoom; }

// The mouse position if it is over the picture area, otherwise the centre, as for a key pressed
// while the mouse is elsewhere.
QPoint TPictureView::anchorPoint() const
{
    const QPoint pointer = canvas_->viewport()->mapFromGlobal(QCursor::pos());
    return canvas_->viewport()->rect().contains(pointer) ? pointer : canvas_->viewport()->rect().center();
}

void TPictureView::ZoomIn() { ZoomAround(1, anchorPoint()); }

void TPictureView::ZoomOut() { ZoomAround(-1, anchorPoint()); }

void TPictureView::ZoomAround(int steps, QPoint areaPoint)
{
    if (steps == 0)
        return;
    // From a zoom between two steps, the first step goes to the nearer
    // power of two in that direction.
    double level = std::log2(factor_);
    // From factor 1.5, whose logarithm is about 0.58, one step in gives 0 + 1 and so factor 2, and
    // one step out gives 1 - 1 and so factor 1. From exactly 2 a step in gives 4; kSameZoom keeps
    // rounding errors from adding or losing a step there.
    level = steps > 0 ? std::floor(level + kSameZoom) + steps : std::ceil(level - kSameZoom) + steps;
    fitting_ = false;
    setFactor(clampFactor(std::ldexp(1.0, int(level))), areaPoint);
}

void TPictureView::ActualSize()
{
    fitting_ = false;
    setFactor(clampFactor(1.0), anchorPoint());
}

void TPictureView::FitToWindow()
{
    // The mode stays on until a zoom command clears it.
    fitting_ = true;
    setFactor(fitFactor(), canvas_->viewport()->rect().center());
}

double TPictureView::fitFactor() const
{
    if (picture_.isNull())
        return factor_;
    const QSize area = canvas_->viewport()->size();
    // The tighter direction decides: 320 x 200 in an area of 640 x 300 gives the smaller of 2 and
    // 1.5. An area without size falls back to 1, and the limits still apply, so a huge picture may
    // stay larger than the area.
    const double fit = std::min(double(area.width()) / picture_.width(), double(area.height()) / picture_.height());
    return clampFactor(fit > 0 ? fit : 1.0);
}

void TPictureView::SetCentred(bool centred)
{
    centred_ = centred;
    updateScrollRanges();
    canvas_->viewport()->update();
}

QSize TPictureView::ShownSize() const
{
    if (picture_.isNull())
        return QSize(0, 0);
    return QSize(scaled(picture_.width(), factor_), scaled(picture_.height(), factor_));
}

QPoint TPictureView::pictureOffset() const
{
    if (!centred_)
        return QPoint(0, 0);
    const QSize area = canvas_->viewport()->size();
    const QSize shown = ShownSize();
    // In an area 500 wide, a picture shown 320 wide starts at 90. The offset is 0 where the
    // picture is larger than the area, so offset and scrolling never act in the same direction at
    // once.
    return QPoint(std::max(0, (area.width() - shown.width()) / 2), std::max(0, (area.height() - shown.height()) / 2));
}

void TPictureView::updateScrollRanges()
{
    const QSize area = canvas_->viewport()->size();
    const QSize shown = ShownSize();
    // A picture shown 800 wide in an area of 500 scrolls from 0 to 300; one that fits gets an
    // empty range.
    canvas_->horizontalScrollBar()->setRange(0, std::max(0, shown.width() - area.width()));
    canvas_->horizontalScrollBar()->setPageStep(area.width());
    canvas_->verticalScrollBar()->setRange(0, std::max(0, shown.height() - area.height()));
    canvas_->verticalScrollBar()->setPageStep(area.height());
}

// Callers pass a factor that has been through clampFactor, which keeps it above 0; the next call
// divides by it.
void TPictureView::setFactor(double factor, QPoint areaPoint)
{
    QScrollBar *h = canvas_->horizontalScrollBar();
    QScrollBar *v = canvas_->verticalScrollBar();
    // The picture's point under areaPoint stays there.
    const QPointF under = QPointF(areaPoint + QPoint(h->value(), v->value()) - pictureOffset()) / factor_;
    const bool changed = std::abs(factor - factor_) > kSameZoom;
    factor_ = factor;
    // The ranges go first, because a scroll bar cuts setValue to its current range.
    updateScrollRanges();
    const QPointF scroll = under * factor_ + QPointF(pictureOffset()) - QPointF(areaPoint);
    h->setValue(int(std::lround(scroll.x())));
    v->setValue(int(std::lround(scroll.y())));
    canvas_->viewport()->update();
    updateStatus();
    // Sent last, so that receivers find the new factor, scroll position and status in place.
    if (changed)
        emit ZoomChanged();
}

QPoint TPictureView::PixelAt(QPoint areaPoint) const
{
    if (picture_.isNull())
        return QPoint(-1, -1);
    const QPoint inShown = areaPoint + QPoint(canvas_->horizontalScrollBar()->value(),
                                              canvas_->verticalScrollBar()->value()) - pictureOffset();
    const QSize shown = ShownSize();
    if (inShown.x() < 0 || inShown.y() < 0 || inShown.x() >= shown.width() || inShown.y() >= shown.height())
        return QPoint(-1, -1);
    // At factor 4 the shown pixels 4 to 7 all belong to picture pixel 1. The upper bound keeps
    // rounding from naming a pixel past the edge.
    return QPoint(std::min(picture_.width() - 1, int(inShown.x() / factor_)),
                  std::min(picture_.height() - 1, int(inShown.y() / factor_)));
}

void TPictureView::pointerAt(QPoint areaPoint)
{
    const QPoint pixel = areaPoint.x() < 0 ? QPoint(-1, -1) : PixelAt(areaPoint);
    // Moves within one enlarged pixel leave the status line alone.
    if (pixel == pointer_)
        return;
    pointer_ = pixel;
    updateStatus();
}

QString TPictureView::StatusText() const { return status_->text(); }

void TPictureView::updateStatus()
{
    if (picture_.isNull()) {
        status_->setText(QStringLiteral("No picture"));
        return;
    }
    std::string text = Format("%d x %d pixels, zoom %d%%%s",
                              {picture_.width(), picture_.height(), int(std::lround(factor_ * 100)),
                               fitting_ ? " (fit to window)" : ""});
    // The pixel was found for an earlier state, and the picture may since have been replaced by a
    // smaller one, so it is checked again before pixelIndex reads it. The index comes from
    // picture_, as shown_ has been converted to plain colours.
    if (pointer_.x() >= 0 && pointer_.x() < picture_.width() && pointer_.y() < picture_.height()) {
        text += Format("; at %d, %d", {pointer_.x(), pointer_.y()});
        if (picture_.format() == QImage::Format_Indexed8)
            text += Format(": colour %d", {int(picture_.pixelIndex(pointer_))});
    }
    status_->setText(QString::fromStdString(text));
}

// Fills the pane with a new view, which the pane owns as its parent; the caller must not delete
// it. The pane must not have a layout yet, since one is installed here.
TPictureView *AddPictureView(QWidget *pane, int minLevel, int maxLevel)
{
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new TPictureView(pane);
    view->setObjectName(QStringLiteral("imgPicture"));
    view->SetZoomLevels(minLevel, maxLevel);
    layout->addWidget(view);
    return view;
}
