/*
 * Draws a table of names and values on one widget and lets the user drag the divider between them.
 * Each change to the rows ends in rowsChanged, which sets the height, places the divider and
 * repaints; under BeginUpdate it does nothing, and the last EndUpdate makes up for it. The divider
 * has two values: baseDivider_ is the place asked for, divider_ the place in use, worked out again
 * by placeDivider when rows, width or font change.
 */
#include "compDVInspector.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// The view points into the row's own text, so the row must outlive it. Without "=" the whole row
// is the name.
QStringView namePart(const QString &row)
{
    const qsizetype at = row.indexOf(u'=');
    return at < 0 ? QStringView(row) : QStringView(row).left(at);
}

// Only the first "=" splits: "a=b=c" gives the value "b=c".
QStringView valuePart(const QString &row)
{
    const qsizetype at = row.indexOf(u'=');
    return at < 0 ? QStringView() : QStringView(row).mid(at + 1);
}
}  // namespace

TDVInspector::TDVInspector(QWidget *parent) : QWidget(parent)
{
    // Moves must arrive with no button down too, for the cursor to change over the divider.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    rowsChanged();
}

int TDVInspector::AddRow(const QString &name, const QString &value)
{
    rows_.append(name + u'=' + value);
    rowsChanged();
    return RowCount() - 1;
}

void TDVInspector::RemoveRow(int index)
{
    if (index < 0 || index >= RowCount())
        return;
    rows_.removeAt(index);
    rowsChanged();
}

void TDVInspector::Clear()
{
    rows_.clear();
    rowsChanged();
}

void TDVInspector::BeginUpdate()
{
    if (updateLock_++ == 0)
        setUpdatesEnabled(false);
}

void TDVInspector::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored, so the count stays at zero or above; an
    // inner one only counts down.
    if (updateLock_ == 0 || --updateLock_ > 0)
        return;
    setUpdatesEnabled(true);
    rowsChanged();
}

QString TDVInspector::RowName(int index) const
{
    return index >= 0 && index < RowCount() ? namePart(rows_[index]).toString() : QString();
}

QString TDVInspector::RowValue(int index) const
{
    return index >= 0 && index < RowCount() ? valuePart(rows_[index]).toString() : QString();
}

void TDVInspector::SetRowHeight(int height)
{
    rowHeight_ = std::max(1, height);
    rowsChanged();
}

int TDVInspector::clampDivider(int position) const
{
    // A control narrower than both margins keeps the left one.
    return std::max(DividerMargin, std::min(position, width() - DividerMargin));
}

void TDVInspector::SetDivider(int position)
{
    // The wish is kept unclamped: 300 in a control 200 wide shows at 170, and at 300 once the
    // width is 400.
    baseDivider_ = position;
    placeDivider();
}

int TDVInspector::NamesWidth() const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (const QString &row : rows_)
        widest = std::max(widest, metrics.horizontalAdvance(namePart(row).toString()));
    // The name's cell is inset on both sides.
    return rows_.isEmpty() ? 0 : widest + 2 * TextInset;
}

int TDVInspector::IdealWidth() const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (const QString &row : rows_)
        widest = std::max(widest, metrics.horizontalAdvance(valuePart(row).toString()));
    // With the divider at 100, names needing 80 and a widest value of 150 this gives 100 + 2 + 150
    // + 10 = 262.
    return std::max(divider_, NamesWidth()) + 2 + widest + 2 * TextInset;
}

void TDVInspector::placeDivider()
{
    // With a base of 100 and names needing 130, a control 300 wide gets 130, and one 140 wide gets
    // 110, its right limit.
    const int wanted = dividerDragged_ ? baseDivider_ : std::max(baseDivider_, NamesWidth());
    const int clamped = clampDivider(wanted);
    if (clamped == divider_)
        return;
    divider_ = clamped;
    update();
}

void TDVInspector::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeDivider();
}

void TDVInspector::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        placeDivider();
}

bool TDVInspector::IsOnDivider(QPoint point) const
{
    return point.y() >= 0 && point.y() < rowsHeight() && (point.x() == divider_ || point.x() == divider_ + 1);
}

void TDVInspector::rowsChanged()
{
    if (Updating())
        return;
    // The control is exactly as high as its rows.
    setFixedHeight(rowsHeight());
    // Needed even after the height is set: a changed name with the same row count causes no
    // resize.
    placeDivider();
    updateGeometry();
    update();
}

QSize TDVInspector::sizeHint() const { return {2 * DividerMargin + 2, rowsHeight()}; }

QSize TDVInspector::minimumSizeHint() const { return sizeHint(); }

void TDVInspector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor grid = palette().color(QPalette::Mid);
    const int valueLeft = divider_ + 2;
    for (int i = 0; i < RowCount(); ++i) {
        const int top = i * rowHeight_;
        // The row's last pixel line is left to the grid: at height 16, row 2 has its text in 32 to
        // 46 and its line at 47.
        const QRect nameCell(TextInset, top, std::max(0, divider_ - 2 * TextInset), rowHeight_ - 1);
        const QRect valueCell(valueLeft + TextInset, top, std::max(0, width() - valueLeft - 2 * TextInset),
                              rowHeight_ - 1);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(nameCell, Qt::AlignLeft | Qt::AlignVCenter, namePart(rows_[i]).toString());
        painter.drawText(valueCell, Qt::AlignLeft | Qt::AlignVCenter, valuePart(rows_[i]).toString());
        painter.setPen(grid);
        painter.drawLine(0, top + rowHeight_ - 1, width() - 1, top + rowHeight_ - 1);
    }
    if (RowCount() > 0) {
        painter.setPen(grid);
        painter.drawLine(divider_, 0, divider_, rowsHeight() - 1);
        painter.drawLine(divider_ + 1, 0, divider_ + 1, rowsHeight() - 1);
    }
}

void TDVInspector::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && IsOnDivider(event->position().toPoint())) {
        dragging_ = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TDVInspector::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (dragging_) {
        // Set before SetDivider, since placeDivider reads it: from now on the divider may go left
        // of the longest name. A click without a move does not count as a drag.
        dividerDragged_ = true;
        SetDivider(point.x());
    }
    // During a drag the pointer can leave the clamped divider, and the cursor must still keep its
    // shape.
    if (dragging_ || IsOnDivider(point))
        setCursor(Qt::SplitHCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void TDVInspector::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}
