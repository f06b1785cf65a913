#pragma once
// A read-only hex display: rows of offsets, hex digits and characters over
// bytes it does not own, with a caret on one byte in either the hex or the
// character area. Bytes show XORed with the control's own XOR value.
//
// Layout, with B bytes per line, in columns: 0 the offset, 1 a marker
// column, 2 .. 2B+1 two cells per byte (the nibbles), 2B+2 a gap and
// 2B+3 .. 3B+2 one character per byte. Only the visible rows are painted.
#include "uHexCharsets.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QVector>

#include <cstdint>

enum TOffsetDisplayStyle { odHex, odDec, odNone };
enum TCaretStyle { csFull, csLeftLine, csBottomLine };

struct TColors {
    QColor Background;                    // the control's colour
    QColor Offset = Qt::black;            // the offset text
    QColor OddColumn = QColor(0, 0, 255); // digits of the 1st, 3rd, ... column groups
    QColor EvenColumn = QColor(0, 0, 128);// digits of the 2nd, 4th, ... groups
    QColor CursorFrame = QColor(0, 0, 128);
};

class TDVHexViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TDVHexViewer(QWidget *parent = nullptr);

    // Shows length bytes at data (not copied: they must outlive the control's
    // use of them); the caret goes to the first byte's first hex cell.
    void SetData(const uint8_t *data, qint64 length);
    void ClearData();
    const uint8_t *Data() const { return data_; }
    qint64 DataSize() const { return size_; }

    // The caret's byte, 0 .. size - 1 (0 when empty).
    qint64 Position() const;
    // Clamps index to the data and moves the caret there, in its current area.
    void SetPosition(qint64 index);
    bool CaretInCharArea() const { return caretCol_ > 2 * bytesPerLine_ + 2; }
    int CaretColumn() const { return caretCol_; }
    qint64 CaretRow() const { return caretRow_; }
    // Moves the caret to a cell as a key would; false when refused.
    bool SelectCell(int col, qint64 row);

    // A run of bytes shown highlighted (a search's match), cut to the data;
    // a length of 0 selects nothing. The user's next move of the caret, or
    // new data, ends it.
    void SetSelection(qint64 start, qint64 length);
    void ClearSelection() { SetSelection(0, 0); }
    qint64 SelectionStart() const { return selStart_; }
    qint64 SelectionLength() const { return selLength_; }
    bool IsSelected(qint64 index) const { return index >= selStart_ && index < selStart_ + selLength_; }

    // Properties. Every change repaints.
    int BytesPerLine() const { return bytesPerLine_; }
    // Raises EViewerError "Invalid BytesPerLine argument" outside 1..256.
    void SetBytesPerLine(int value);
    int BytesPerColumn() const { return bytesPerColumn_; }
    void SetBytesPerColumn(int value);
    TOffsetDisplayStyle OffsetDisplay() const { return offsetDisplay_; }
    void SetOffsetDisplay(TOffsetDisplayStyle value);
    QChar OffsetSeparator() const { return offsetSeparator_; }
    void SetOffsetSeparator(QChar value);
    bool ShowMarkerCol() const { return showMarkerCol_; }
    void SetShowMarkerCol(bool value);
    TTranslationType Translation() const { return translation_; }
    void SetTranslation(TTranslationType value);
    QChar MaskChar() const { return maskChar_; }
    void SetMaskChar(QChar value);
    bool MaskWhiteSpaces() const { return maskWhiteSpaces_; }
    void SetMaskWhiteSpaces(bool value);
    bool SwapNibbles() const { return swapNibbles_; }
    void SetSwapNibbles(bool value);
    bool FocusFrame() const { return focusFrame_; }
    void SetFocusFrame(bool value);
    TCaretStyle CaretStyle() const { return caretStyle_; }
    void SetCaretStyle(TCaretStyle value);
    uint8_t XORVal() const { return xorVal_; }
    void SetXORVal(uint8_t value);
    const TColors &Colors() const { return colors_; }
    void SetColors(const TColors &value);

    // The grid, as it is painted.
    int ColumnCount() const { return 3 * bytesPerLine_ + 3; }
    qint64 RowCount() const;
    // Offset column width in characters.
    int OffsetWidth() const { return offsetWidth_; }
    // Byte index shown in a cell, or -1 for a cell that shows no byte.
    qint64 CellByte(int col, qint64 row) const;
    // The text of a cell: the offset, one hex digit, one character, or blank.
    QString CellText(int col, qint64 row) const;
    int CharWidth() const { return charWidth_; }
    int RowHeight() const { return rowHeight_; }
    int ColumnWidth(int col) const;
    // The cell's rectangle in viewport coordinates (after scrolling).
    QRect CellRect(int col, qint64 row) const;
    qint64 TopRow() const;
    // Rows that fit the viewport completely (at least 1).
    int VisibleRowCount() const;

signals:
    // Fired (posted) after the caret has moved.
    void StateChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    void updateMetrics();
    void rebuildLayout();
    void updateScrollBars();
    void ensureCaretVisible();
    void postStateChanged();
    bool handleKey(int key, bool ctrl);
    void selectPaired();
    // Cell under a viewport point; col -1 when none.
    void cellAt(const QPoint &pos, int &col, qint64 &row) const;
    int byteColumn(qint64 index, bool charArea) const;
    qint64 lastRow() const { return qMax<qint64>(RowCount() - 1, 0); }
    void pairedCell(int &col, qint64 &row) const;
    void paintRow(class QPainter &painter, qint64 row, int y);
    void paintCaret(QPainter &painter);

    const uint8_t *data_ = nullptr;
    qint64 size_ = 0;
    int caretCol_ = 2;
    qint64 caretRow_ = 0;
    qint64 selStart_ = 0;
    qint64 selLength_ = 0;
    bool stateChangePosted_ = false;
    bool leftButtonDown_ = false;  // the gap is refused to keys, not to a drag

    int bytesPerLine_ = 16;
    int bytesPerColumn_ = 2;
    TOffsetDisplayStyle offsetDisplay_ = odHex;
    QChar offsetSeparator_ = QLatin1Char(':');
    bool showMarkerCol_ = true;
    TTranslationType translation_ = ttAnsi;
    QChar maskChar_ = QLatin1Char('.');
    bool maskWhiteSpaces_ = true;
    bool swapNibbles_ = false;
    bool focusFrame_ = true;
    TCaretStyle caretStyle_ = csFull;
    uint8_t xorVal_ = 0;
    TColors colors_;

    int charWidth_ = 8;
    int rowHeight_ = 16;
    int ascent_ = 12;
    int offsetWidth_ = 0;
    QVector<int> colLeft_;  // left edge of every column, plus the end
};
