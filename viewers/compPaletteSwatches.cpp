/*
 * Shows a palette as a grid of squares over a text line and turns mouse positions into colour
 * numbers. The inner squares widget paints the bitmap and the frame and passes mouse events on,
 * while the outer widget holds the state: bitmap, colour count, pointed colour and chosen colour.
 * Each change of that state ends in showReadout, which rebuilds the line from it.
 */
#include "compPaletteSwatches.h"

#include "uFormat.h"
#include "uViewerBitmaps.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

// The squares themselves, a fixed 320 x 320 area.
class TPaletteSwatches::TSquares : public QWidget {
public:
    explicit TSquares(TPaletteSwatches &owner) : QWidget(&owner), owner_(owner)
    {
        setObjectName(QStringLiteral("imgPalette"));
        setFixedSize(kPaletteWidth, kPaletteWidth);
        // Without tracking, move events would arrive only while a button is held.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, owner_.bitmap_);
        const int chosen = owner_.chosen_;
        if (chosen < 0)
            return;
        // With 16 columns, colour 17 lies in column 1 of row 1. A one pixel pen draws a rectangle
        // one pixel larger than its size, hence the - 1 to stay inside the square.
        const QRect cell(kPaletteCell * (chosen % kPaletteColumns), kPaletteCell * (chosen / kPaletteColumns),
                         kPaletteCell - 1, kPaletteCell - 1);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(cell);
    }
    void mouseMoveEvent(QMouseEvent *event) override { owner_.PointAt(owner_.ColourAt(event->position().toPoint())); }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            owner_.Choose(owner_.ColourAt(event->position().toPoint()));
    }
    void leaveEvent(QEvent *) override { owner_.PointAt(-1); }

private:
    TPaletteSwatches &owner_;
};

TPaletteSwatches::TPaletteSwatches(QWidget *parent) : QWidget(parent)
{
    squares_ = new TSquares(*this);
    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("lbColour"));
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(squares_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(readout_);
    showReadout();
}

void TPaletteSwatches::SetPalette(const TPaletteBuffer &palette, int colourCount)
{
    palette_ = palette;
    // The count is limited before use, because ColourAt, PointAt and Choose rely on it to keep
    // indices inside palette_.
    colourCount_ = std::clamp(colourCount, 0, int(kPaletteEntries));
    bitmap_ = PaletteBitmap(palette_, colourCount_);
    pointed_ = chosen_ = -1;
    squares_->update();
    showReadout();
}

void TPaletteSwatches::SetBitmap(const QImage &bitmap)
{
    bitmap_ = bitmap;
    // With a count of 0 every point and colour number maps to -1, so the old palette_ is not read
    // for the readout.
    colourCount_ = 0;
    pointed_ = chosen_ = -1;
    squares_->update();
    showReadout();
}

int TPaletteSwatches::ColourAt(QPoint point) const
{
    // Negative values would round towards 0 and hit the first squares, and an x past the right
    // edge would land in the next row. A y that is too large needs no test, as its index fails the
    // count below.
    if (point.x() < 0 || point.y() < 0 || point.x() >= kPaletteWidth)
        return -1;
    const int index = (point.y() / kPaletteCell) * kPaletteColumns + point.x() / kPaletteCell;
    return index < colourCount_ ? index : -1;
}

void TPaletteSwatches::PointAt(int colour)
{
    pointed_ = colour >= 0 && colour < colourCount_ ? colour : -1;
    showReadout();
}

void TPaletteSwatches::Choose(int colour)
{
    // A click outside the colours gives -1 and so removes the frame.
    chosen_ = colour >= 0 && colour < colourCount_ ? colour : -1;
    squares_->update();
    showReadout();
}

QWidget *TPaletteSwatches::SquaresArea() const { return squares_; }

QString TPaletteSwatches::ReadoutText() const { return readout_->text(); }

QString TPaletteSwatches::DescribeColour(int index, const TPaletteBuffer &palette)
{
    // Three bytes per colour: colour 17 takes bytes 51 to 53. The index is not checked here.
    const int r = palette[3 * index], g = palette[3 * index + 1], b = palette[3 * index + 2];
    return QString::fromStdString(
        Format("Colour %d (0x%.2x): %d, %d, %d (0x%.2x, 0x%.2x, 0x%.2x)", {index, index, r, g, b, r, g, b}));
}

void TPaletteSwatches::showReadout()
{
    // The pointed colour goes first; once the mouse leaves, the chosen one shows again.
    const int shown = pointed_ >= 0 ? pointed_ : chosen_;
    if (shown >= 0)
        readout_->setText(DescribeColour(shown, palette_));
    else if (colourCount_ > 0)
        readout_->setText(QString::fromStdString(Format("%d colours; point at one to see it", {colourCount_})));
    else
        readout_->clear();
}
