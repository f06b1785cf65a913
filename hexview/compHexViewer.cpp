/*
 * Shows a byte buffer as a grid and moves a caret over it. The caret is kept as a cell, column and
 * row, and its byte index is worked out from that when needed. Caret moves by key, mouse or
 * SetPosition go through SelectCell, which corrects the target cell, scrolls to it, repaints and
 * queues StateChanged. Changes to the geometry go through rebuildLayout, whose column edges serve
 * painting, hit testing and scrolling alike. XOR value, nibble order and translation are applied
 * in CellText while drawing, so the buffer itself stays as it was.
 */
#include "compHexViewer.h"

#include "uErrors.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <climits>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

// Counts by dividing until one digit is left: 992 takes two divisions and gives 3, and 0 gives 1,
// so an offset column has room for at least one digit.
int decimalDigits(qint64 value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Same count in base 16: 992 is 0x3E0 and gives 3.
int hexDigitCount(qint64 value)
{
    int digits = 1;
    while (value >= 16) {
        value /= 16;
        ++digits;
    }
    return digits;
}

} // namespace

TDVHexViewer::TDVHexViewer(QWidget *parent) : QAbstractScrollArea(parent)
{
    QFont font(QStringLiteral("Courier"), 12);
    // Cells are placed at multiples of one character width, so if the named family is missing the
    // substitute must be fixed-pitch too.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    colors_.Background = palette().color(QPalette::Button);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Fills colLeft_ for the first time; painting, hit testing and ensureCaretVisible index it
    // without testing for an empty vector.
    updateMetrics();
}

// ---- data and caret ----

void TDVHexViewer::SetData(const uint8_t *data, qint64 length)
{
    // Afterwards data_ is non-null exactly when size_ is above 0: a length of 0 or less drops the
    // pointer, and a null pointer forces the size to 0.
    data_ = length > 0 ? data : nullptr;
    size_ = data_ ? length : 0;
    // Caret and selection are reset first, since the old ones may lie beyond the new data. The
    // display properties are kept from one buffer to the next.
    caretCol_ = 2;
    caretRow_ = 0;
    selStart_ = selLength_ = 0;
    rebuildLayout();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // Posted even if the caret was already on the first cell, because the byte beneath it is now
    // another one.
    postStateChanged();
}

void TDVHexViewer::ClearData()
{
    SetData(nullptr, 0);
}

qint64 TDVHexViewer::Position() const
{
    if (size_ <= 0)
        return 0;
    // With 16 bytes per line, column 5 in row 2 is byte 2 * 16 + (5 - 2) / 2 = 33. A cell without
    // a byte gives -1, which the clamp turns into 0.
    const qint64 index = CellByte(caretCol_, caretRow_);
    return std::clamp<qint64>(index, 0, size_ - 1);
}

void TDVHexViewer::SetPosition(qint64 index)
{
    index = size_ > 0 ? std::clamp<qint64>(index, 0, size_ - 1) : 0;
    // In the hex area the caret lands on the byte's first nibble cell, even if it stood on a
    // second one before.
    SelectCell(byteColumn(index, CaretInCharArea()), index / bytesPerLine_);
}

// Column of a byte's character, or of its first nibble cell. With 16 bytes per line, byte 20 is
// the fifth of its row: hex column 2 + 2 * 4 = 10, character column 35 + 4 = 39.
int TDVHexViewer::byteColumn(qint64 index, bool charArea) const
{
    const int inRow = static_cast<int>(index % bytesPerLine_);
    return charArea ? 2 * bytesPerLine_ + 3 + inRow : 2 + 2 * inRow;
}

qint64 TDVHexViewer::RowCount() const
{
    // Rounds up so that a partly filled last row counts: 33 bytes at 16 per line give 48 / 16 = 3
    // rows. No data gives 15 / 16 = 0 rows.
    return (size_ + bytesPerLine_ - 1) / bytesPerLine_;
}

// Inverse of byteColumn, with both nibble cells leading to the same byte: at 16 per line, columns
// 10, 11 and 39 of row 1 all give 20. The offset, the marker, the gap and cells past the data give
// -1.
qint64 TDVHexViewer::CellByte(int col, qint64 row) const
{
    const int B = bytesPerLine_;
    if (row < 0 || col < 2 || col == 2 * B + 2 || col >= ColumnCount())
        return -1;
    const qint64 index = col > 2 * B + 2 ? row * B + (col - 2 * B - 3) : row * B + (col - 2) / 2;
    return index < size_ ? index : -1;
}

// Refuses columns outside the byte cells and negative rows. A row or cell past the data is
// accepted and moved to the last byte, so callers needn't work out how long the last row is.
bool TDVHexViewer::SelectCell(int col, qint64 row)
{
    const int B = bytesPerLine_;
    if (col < 2 || col >= ColumnCount() || row < 0)
        return false;
    if (col == 2 * B + 2) {
        // The gap: refused; a pressed left button lands left of it.
        if (!leftButtonDown_)
            return false;
        // Column 2B+1 is the second nibble cell of the row's last byte: at 16 per line, 34 becomes
        // 33.
        col = 2 * B + 1;
    }
    // Without data, the first hex cell is the one place the caret can be, whichever area was asked
    // for.
    if (size_ <= 0) {
        col = 2;
        row = 0;
    } else if (CellByte(col, row) < 0) {
        // Beyond the data: the last byte, in the same area.
        const bool charArea = col > 2 * B + 2;
        // With 20 bytes at 16 per line, going down from column 20 asks for byte 25; the caret goes
        // to byte 19 instead, column 8 in row 1.
        col = byteColumn(size_ - 1, charArea);
        row = (size_ - 1) / B;
    }
    caretCol_ = col;
    caretRow_ = row;
    ensureCaretVisible();
    viewport()->update();
    postStateChanged();
    return true;
}

void TDVHexViewer::SetSelection(qint64 start, qint64 length)
{
    // The start is clamped first, so size_ - start can't be negative, and start + length is never
    // formed, so it can't overflow. In 100 bytes, start 90 with length 20 becomes length 10.
    start = std::clamp<qint64>(start, 0, size_);
    length = std::clamp<qint64>(length, 0, size_ - start);
    if (start == selStart_ && length == selLength_)
        return;
    selStart_ = start;
    selLength_ = length;
    viewport()->update();
}

void TDVHexViewer::postStateChanged()
{
    // Posted so that it fires once the move, and any scrolling, has completed;
    // several moves before the event loop runs give one notification.
    if (stateChangePosted_)
        return;
    stateChangePosted_ = true;
    // Passing this as the context drops the queued call if the control is destroyed before the
    // event loop reaches it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal goes out, so that a handler which moves the caret again
            // gets a further notification queued.
            stateChangePosted_ = false;
            emit StateChanged();
        },
        Qt::QueuedConnection);
}

// Cell of the caret's byte in the other area. At 16 per line, hex columns 10 and 11 both pair with
// 39, but 39 pairs with 10, so going there and back ends on the first nibble.
void TDVHexViewer::pairedCell(int &col, qint64 &row) const
{
    const int B = bytesPerLine_;
    row = caretRow_;
    if (CaretInCharArea())
        col = 2 + 2 * (caretCol_ - 2 * B - 3);
    else
        col = 2 * B + 3 + (caretCol_ - 2) / 2;
}

void TDVHexViewer::selectPaired()
{
    int col;
    qint64 row;
    pairedCell(col, row);
    // With no data SelectCell sends the caret back to the first hex cell, so it can't enter the
    // character area.
    SelectCell(col, row);
}

// ---- properties ----

void TDVHexViewer::SetBytesPerLine(int value)
{
    // Tested before anything is changed, so a caller that catches the error finds the control as
    // it was.
    if (value < 1 || value > 256)
        throw EViewerError("Invalid BytesPerLine argument");
    if (value == bytesPerLine_)
        return;
    // Byte and area must be read before bytesPerLine_ changes, as both are decoded from caretCol_
    // with the old width. Going from 16 to 8 per line, byte 20 moves from row 1 to row 2.
    const qint64 index = Position();
    const bool charArea = CaretInCharArea();
    setUpdatesEnabled(false);
    bytesPerLine_ = value;
    caretCol_ = byteColumn(index, charArea);
    caretRow_ = index / value;
    // Must come before ensureCaretVisible, which looks up colLeft_ by the new caret column; going
    // from 8 to 16 per line, that column can lie past the end of the old vector.
    rebuildLayout();
    ensureCaretVisible();
    setUpdatesEnabled(true);
    viewport()->update();
    postStateChanged();
}

void TDVHexViewer::SetBytesPerColumn(int value)
{
    // At least 1, because twice this value is a divisor in ColumnWidth and paintRow. A group
    // longer than the line simply never breaks it.
    bytesPerColumn_ = std::max(1, value);
    rebuildLayout();
    viewport()->update();
}

void TDVHexViewer::SetOffsetDisplay(TOffsetDisplayStyle value)
{
    offsetDisplay_ = value;
    rebuildLayout();
    viewport()->update();
}

void TDVHexViewer::SetOffsetSeparator(QChar value)
{
    offsetSeparator_ = value;
    // No new layout is needed: the offset width reserves one character for the separator,
    // whichever it is.
    viewport()->update();
}

void TDVHexViewer::SetShowMarkerCol(bool value)
{
    showMarkerCol_ = value;
    // A hidden marker column keeps its number and gets width 0, so the columns of the bytes don't
    // shift.
    rebuildLayout();
    viewport()->update();
}

void TDVHexViewer::SetTranslation(TTranslationType value)
{
    translation_ = value;
    viewport()->update();
}

void TDVHexViewer::SetMaskChar(QChar value)
{
    maskChar_ = value;
    viewport()->update();
}

void TDVHexViewer::SetMaskWhiteSpaces(bool value)
{
    maskWhiteSpaces_ = value;
    viewport()->update();
}

void TDVHexViewer::SetSwapNibbles(bool value)
{
    swapNibbles_ = value;
    viewport()->update();
}

void TDVHexViewer::SetFocusFrame(bool value)
{
    focusFrame_ = value;
    viewport()->update();
}

void TDVHexViewer::SetCaretStyle(TCaretStyle value)
{
    caretStyle_ = value;
    viewport()->update();
}

void TDVHexViewer::SetXORVal(uint8_t value)
{
    xorVal_ = value;
    viewport()->update();
}

void TDVHexViewer::SetColors(const TColors &value)
{
    colors_ = value;
    viewport()->update();
}

// ---- layout ----

void TDVHexViewer::updateMetrics()
{
    const QFontMetrics fm(font());
    // One width serves the whole grid, measured on a single letter; this is why the font must be
    // fixed-pitch.
    charWidth_ = std::max(1, fm.horizontalAdvance(QLatin1Char('w')));
    rowHeight_ = fm.boundingRect(QStringLiteral("yY")).height() + 2;
    // The taller of two measures, with a pixel to spare above and below; paintRow counts on the
    // upper one when it places the baseline at y + 1 + ascent_.
    rowHeight_ = std::max(rowHeight_, fm.height() + 2);
    ascent_ = fm.ascent();
    rebuildLayout();
}

// Needed after each change of data size, bytes per line, grouping, offset style, marker column or
// font. Entry c of colLeft_ is the left edge of column c, and one extra entry holds the total
// width.
void TDVHexViewer::rebuildLayout()
{
    // The last row has the largest offset, so its digits set the width for all rows.
    const qint64 lastRowStart = lastRow() * bytesPerLine_;
    switch (offsetDisplay_) {
    // Three more characters for "0x" and the separator. With 1000 bytes at 16 per line the last
    // row starts at 992, 0x3E0: 6 characters in hex, 4 in decimal.
    case odHex: offsetWidth_ = hexDigitCount(lastRowStart) + 3; break;
    case odDec: offsetWidth_ = decimalDigits(lastRowStart) + 1; break;
    case odNone: offsetWidth_ = 0; break;
    }
    const int count = ColumnCount();
    colLeft_.resize(count + 1);
    int x = 0;
    for (int col = 0; col < count; ++col) {
        colLeft_[col] = x;
        x += ColumnWidth(col);
    }
    colLeft_[count] = x;
    updateScrollBars();
}

// The last nibble cell of a group is two characters wide, the second one blank; that makes the
// space between groups. With 2 bytes per group, columns 5, 9, 13 and so on are wide.
int TDVHexViewer::ColumnWidth(int col) const
{
    const int B = bytesPerLine_;
    if (col == 0)
        return offsetWidth_ * charWidth_;
    if (col == 1)
        return showMarkerCol_ ? charWidth_ : 0;
    if (col >= 2 && col <= 2 * B + 1) {
        const int cellsPerGroup = 2 * bytesPerColumn_;
        const bool lastOfGroup = (col - 2) % cellsPerGroup == cellsPerGroup - 1;
        return lastOfGroup ? 2 * charWidth_ : charWidth_;
    }
    if (col >= 0 && col < ColumnCount())
        return charWidth_;
    return 0;
}

QRect TDVHexViewer::CellRect(int col, qint64 row) const
{
    if (col < 0 || col >= ColumnCount())
        return {};
    int x = colLeft_[col];
    if (col >= 2)  // the first two columns stay put when scrolling sideways
        x -= horizontalScrollBar()->value();
    // Worked out in 64 bits, since a row far from the view can exceed an int. Such a row gets an
    // empty rectangle, and the limit of half the int range leaves room to add the height.
    const qint64 y = (row - TopRow()) * rowHeight_;
    if (y < INT_MIN / 2 || y > INT_MAX / 2)
        return {};
    return QRect(x, static_cast<int>(y), ColumnWidth(col), rowHeight_);
}

qint64 TDVHexViewer::TopRow() const
{
    return verticalScrollBar()->value();
}

int TDVHexViewer::VisibleRowCount() const
{
    return std::max(1, viewport()->height() / rowHeight_);
}

void TDVHexViewer::updateScrollBars()
{
    // The last row can scroll up to the bottom of the view but no further: 100 rows with 30
    // visible give a maximum of 70. Scroll bars hold an int, hence the cap.
    const qint64 maxTop = std::max<qint64>(0, RowCount() - VisibleRowCount());
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<qint64>(maxTop, INT_MAX)));
    verticalScrollBar()->setPageStep(VisibleRowCount());
    verticalScrollBar()->setSingleStep(1);
    // Column 2 starts where offset and marker end. These stay in place, so the horizontal range
    // covers just what lies to the right of them.
    const int fixedWidth = colLeft_.isEmpty() ? 0 : colLeft_[2];
    const int scrollable = colLeft_.isEmpty() ? 0 : colLeft_.last() - fixedWidth;
    const int visible = std::max(0, viewport()->width() - fixedWidth);
    horizontalScrollBar()->setRange(0, std::max(0, scrollable - visible));
    horizontalScrollBar()->setPageStep(std::max(1, visible));
    horizontalScrollBar()->setSingleStep(charWidth_);
}

// Scrolls no further than needed. A row above the view becomes the top one and a row below it the
// last full one: row 50 with 30 visible rows gives top row 21.
void TDVHexViewer::ensureCaretVisible()
{
    const qint64 top = TopRow();
    const int rows = VisibleRowCount();
    if (caretRow_ < top)
        verticalScrollBar()->setValue(static_cast<int>(std::min<qint64>(caretRow_, INT_MAX)));
    else if (caretRow_ >= top + rows)
        verticalScrollBar()->setValue(static_cast<int>(std::min<qint64>(caretRow_ - rows + 1, INT_MAX)));
    // Measured from the first scrolling column, which puts the caret's edges in the same units as
    // the scroll bar's value.
    const int fixedWidth = colLeft_[2];
    const int left = colLeft_[caretCol_] - fixedWidth;
    const int right = left + ColumnWidth(caretCol_);
    const int visible = std::max(0, viewport()->width() - fixedWidth);
    QScrollBar *h = horizontalScrollBar();
    if (left < h->value())
        h->setValue(left);
    else if (right > h->value() + visible)
        h->setValue(right - visible);
}

void TDVHexViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TDVHexViewer::scrollContentsBy(int, int)
{
    // Repaints everything instead of shifting pixels, because the offset column must stay put when
    // the rest moves sideways.
    viewport()->update();
}

// ---- painting ----

QString TDVHexViewer::CellText(int col, qint64 row) const
{
    const int B = bytesPerLine_;
    // With no data RowCount is 0, so even the offset of row 0 is blank.
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount())
        return QStringLiteral(" ");
    if (col == 0) {
        const qint64 start = row * B;
        switch (offsetDisplay_) {
        case odHex:
            // Padded with zeros to the width of the largest offset: with an offsetWidth_ of 6, row
            // 1 at 16 per line reads "0x010:" when the separator is a colon.
            return QStringLiteral("0x") + QString::number(start, 16).toUpper().rightJustified(offsetWidth_ - 3, '0') +
                   offsetSeparator_;
        case odDec:
            return QString::number(start).rightJustified(offsetWidth_ - 1, '0') + offsetSeparator_;
        case odNone:
            return QStringLiteral(" ");
        }
    }
    const qint64 index = CellByte(col, row);
    if (index < 0)
        return QStringLiteral(" ");
    const uint8_t v = data_[index] ^ xorVal_;
    if (col > 2 * B + 2) {
        const char32_t c = HexTranslate(v, translation_, maskChar_.unicode(), maskWhiteSpaces_);
        return QString::fromUcs4(&c, 1);
    }
    // Byte 0x4F shows as "4F", or as "F4" with the nibbles swapped. The index is the same for both
    // cells, so caret and selection aren't affected.
    const bool highNibble = (col - 2) % 2 == (swapNibbles_ ? 1 : 0);
    return QString(QLatin1Char(HexDigits[highNibble ? v >> 4 : v & 15]));
}

void TDVHexViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), colors_.Background);
    painter.setFont(font());
    const qint64 top = TopRow();
    // One row more than fits completely, to fill the partly visible strip at the bottom.
    const qint64 last = std::min(RowCount(), top + VisibleRowCount() + 1);
    for (qint64 row = top; row < last; ++row)
        paintRow(painter, row, static_cast<int>((row - top) * rowHeight_));
    // Painted last, since the caret inverts the pixels already drawn.
    if (hasFocus())
        paintCaret(painter);
}

void TDVHexViewer::paintRow(QPainter &painter, qint64 row, int y)
{
    const int B = bytesPerLine_;
    const int baseline = y + 1 + ascent_;
    const int scroll = horizontalScrollBar()->value();
    const int fixedWidth = colLeft_[2];
    const QColor textColor = palette().color(QPalette::WindowText);

    // Scrollable columns first, clipped off the fixed ones.
    painter.save();
    painter.setClipRect(QRect(fixedWidth, y, std::max(0, viewport()->width() - fixedWidth), rowHeight_));
    const int cellsPerGroup = 2 * bytesPerColumn_;
    for (int col = 2; col < ColumnCount(); ++col) {
        const int x = colLeft_[col] - scroll;
        // Columns run from left to right, so the first one past the right edge ends the row.
        if (x >= viewport()->width())
            break;
        if (x + ColumnWidth(col) <= fixedWidth || col == 2 * B + 2)
            continue;
        const qint64 index = CellByte(col, row);
        if (index < 0)
            continue;
        // Both areas are tested by byte index, so a selected byte lights up as digits and as
        // character. The fill takes the full cell width, which closes the spaces between groups.
        if (IsSelected(index)) {
            painter.fillRect(QRect(x, y, ColumnWidth(col), rowHeight_), palette().color(QPalette::Highlight));
            painter.setPen(palette().color(QPalette::HighlightedText));
        } else if (col <= 2 * B + 1) {
            // Groups count from 0 here: with 2 bytes per group, columns 2 to 5 take OddColumn and
            // 6 to 9 EvenColumn.
            painter.setPen(((col - 2) / cellsPerGroup) % 2 == 0 ? colors_.OddColumn : colors_.EvenColumn);
        } else {
            painter.setPen(textColor);
        }
        painter.drawText(QPoint(x, baseline), CellText(col, row));
    }
    painter.restore();

    // Drawn after restore, because the clip above shuts out the fixed columns.
    if (offsetDisplay_ != odNone) {
        painter.setPen(colors_.Offset);
        painter.drawText(QPoint(0, baseline), CellText(0, row));
    }
}

void TDVHexViewer::paintCaret(QPainter &painter)
{
    const QRect cell = CellRect(caretCol_, caretRow_);
    // The second test catches a cell scrolled beneath the fixed columns: it still lies within the
    // viewport, but the caret would be painted over the offset.
    if (!cell.intersects(viewport()->rect()) || cell.right() < colLeft_[2])
        return;  // scrolled off the view
    // The paired cell's frame.
    int pairCol;
    qint64 pairRow;
    pairedCell(pairCol, pairRow);
    const QRect pair = CellRect(pairCol, pairRow);
    // One character wide rather than the cell's width, as the last cell of a group also holds the
    // blank after it.
    const QRect frame(pair.left(), pair.top(), charWidth_, rowHeight_);
    if (focusFrame_) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = frame;
        option.backgroundColor = colors_.Background;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    } else {
        painter.setPen(colors_.CursorFrame);
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height, hence the cut.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    // The caret, inverted over the cell like a system caret.
    QRect caret(cell.left(), cell.top() + 1, charWidth_, rowHeight_ - 2);
    if (caretStyle_ == csLeftLine)
        caret.setWidth(2);
    else if (caretStyle_ == csBottomLine)
        caret = QRect(cell.left(), cell.bottom() - 1, charWidth_, 2);
    // A channel XORed with its complement gives 255, so pixels in the CursorFrame colour turn
    // white: 128 XOR 127 = 255. Black pixels take the complement itself.
    const QColor complement(255 - colors_.CursorFrame.red(), 255 - colors_.CursorFrame.green(),
                            255 - colors_.CursorFrame.blue());
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(caret, complement);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TDVHexViewer::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TDVHexViewer::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// ---- mouse ----

void TDVHexViewer::cellAt(const QPoint &pos, int &col, qint64 &row) const
{
    col = -1;
    // A point above the viewport gives the row before the top one. The division alone would round
    // -5 / 18 to 0 and stay on the top row, and a drag upwards couldn't scroll.
    row = TopRow() + (pos.y() >= 0 ? pos.y() / rowHeight_ : -1);
    const int fixedWidth = colLeft_[2];
    const int x = pos.x() < fixedWidth ? pos.x() : pos.x() + horizontalScrollBar()->value();
    // Finds the first left edge beyond x and steps back one. A hidden marker column shares its
    // edge with column 2, and the search passes over it: with edges 0, 48, 48, an x of 48 gives
    // column 2.
    const auto it = std::upper_bound(colLeft_.begin(), colLeft_.end() - 1, x);
    const int candidate = static_cast<int>(it - colLeft_.begin()) - 1;
    if (candidate >= 0 && candidate < ColumnCount() && x < colLeft_.last())
        col = candidate;
}

void TDVHexViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        ClearSelection();
        int col;
        qint64 row;
        cellAt(event->position().toPoint(), col, row);
        // Set before SelectCell, which accepts a click on the gap only while the button counts as
        // down.
        leftButtonDown_ = true;
        if (col >= 2 && row >= 0 && row <= lastRow())
            SelectCell(col, row);
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void TDVHexViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        int col;
        qint64 row;
        cellAt(event->position().toPoint(), col, row);
        // Keeps a drag above or below the data on its first or last row; SelectCell then scrolls
        // that row into view.
        row = std::clamp<qint64>(row, 0, lastRow());
        // Small movements within one cell are dropped, which saves a repaint and a notification
        // for each.
        if (col >= 2 && (col != caretCol_ || row != caretRow_))
            SelectCell(col, row);
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TDVHexViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        leftButtonDown_ = false;
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// ---- keys ----

bool TDVHexViewer::focusNextPrevChild(bool)
{
    return false;  // Tab switches areas instead
}

bool TDVHexViewer::event(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateMetrics();
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Tab arrives as Backtab. With two areas, both directions lead to the same place.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            selectPaired();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TDVHexViewer::keyPressEvent(QKeyEvent *event)
{
    // Kept so that the selection can be put back if handleKey turns the key down.
    const qint64 start = selStart_, length = selLength_;
    ClearSelection();
    if (handleKey(event->key(), event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    // A key that moves nothing leaves the selection.
    SetSelection(start, length);
    QAbstractScrollArea::keyPressEvent(event);
}

// Returns true for a key it owns even when the caret can't go further, such as Up in row 0, so
// that the base class doesn't act on it as well.
bool TDVHexViewer::handleKey(int key, bool ctrl)
{
    const int B = bytesPerLine_;
    const bool charArea = CaretInCharArea();
    const int rowFirstCol = charArea ? 2 * B + 3 : 2;
    // One row less than is visible, so that a row of the old page stays in sight: 30 visible rows
    // move by 29.
    const qint64 page = std::max(1, VisibleRowCount() - 1);
    QScrollBar *v = verticalScrollBar();
    switch (key) {
    case Qt::Key_PageUp:
        if (ctrl) {
            SelectCell(caretCol_, TopRow());
            return true;
        }
        // The view moves before the caret, by the same number of rows, so the caret keeps its
        // place on the screen. Moving the caret first would make ensureCaretVisible scroll on its
        // own.
        v->setValue(static_cast<int>(std::max<qint64>(TopRow() - page, 0)));
        SelectCell(caretCol_, std::max<qint64>(caretRow_ - page, 0));
        return true;
    case Qt::Key_PageDown:
        if (ctrl) {
            SelectCell(caretCol_, std::min(TopRow() + VisibleRowCount() - 1, lastRow()));
            return true;
        }
        v->setValue(static_cast<int>(std::min<qint64>(TopRow() + page, INT_MAX)));
        SelectCell(caretCol_, std::min(caretRow_ + page, lastRow()));
        return true;
    case Qt::Key_Home:
        SelectCell(rowFirstCol, ctrl ? 0 : caretRow_);
        return true;
    case Qt::Key_End: {
        // The last row may be short: with 20 bytes at 16 per line, End in row 1 goes to min(31,
        // 19) = 19. With no data the target is -1 and the caret stays.
        const qint64 rowLast = std::min<qint64>(caretRow_ * B + B - 1, size_ - 1);
        const qint64 target = ctrl ? size_ - 1 : rowLast;
        if (target >= 0)
            SelectCell(byteColumn(target, charArea), target / B);
        return true;
    }
    case Qt::Key_Left:
        if (ctrl) {
            SelectCell(rowFirstCol, caretRow_);
        } else if (!charArea && (caretCol_ - 2) % 2 == 1) {
            SelectCell(caretCol_ - 1, caretRow_);
        } else if (Position() > 0) {
            // Stepping back enters the previous byte at its second nibble, so each digit is
            // visited: from byte 16 at column 2 of row 1 to byte 15 at column 33 of row 0.
            const qint64 previous = Position() - 1;
            SelectCell(byteColumn(previous, charArea) + (charArea ? 0 : 1), previous / B);
        }
        return true;
    case Qt::Key_Right:
        if (ctrl) {
            SelectCell(ColumnCount() - 1, caretRow_);
        } else if (!charArea && (caretCol_ - 2) % 2 == 0) {
            SelectCell(caretCol_ + 1, caretRow_);
        } else if (Position() < size_ - 1) {
            // Stepping forward enters the next byte at its first cell, which may be in the next
            // row.
            const qint64 next = Position() + 1;
            SelectCell(byteColumn(next, charArea), next / B);
        }
        return true;
    case Qt::Key_Up:
        if (ctrl) {
            // Scrolls the view alone; the caret may leave the visible part.
            v->setValue(v->value() - 1);
            return true;
        }
        if (caretRow_ > 0)
            SelectCell(caretCol_, caretRow_ - 1);
        return true;
    case Qt::Key_Down:
        if (ctrl) {
            v->setValue(v->value() + 1);
            return true;
        }
        if (caretRow_ < lastRow())
            SelectCell(caretCol_, caretRow_ + 1);
        return true;
    case Qt::Key_T:
        if (ctrl) {
            selectPaired();
            return true;
        }
        return false;
    default:
        return false;
    }
}
