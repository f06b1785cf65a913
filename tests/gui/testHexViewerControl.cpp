// The hex display control: layout, texts, caret and keys.
#include "compHexViewer.h"
#include "hexTestSupport.h"
#include "uErrors.h"

#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

class HexControl : public HexGuiTest {
protected:
    // The control gets a pointer into data_, so the bytes are kept in the fixture rather than in
    // the caller's temporary. Calling Show again may move the buffer, which is why SetData follows
    // each assignment.
    void Show(const std::vector<uint8_t> &bytes)
    {
        data_ = bytes;
        hex_.SetData(data_.data(), static_cast<qint64>(data_.size()));
    }
    // Column 0 holds the offset and column 1 the marker; then come two cells per byte, a gap and
    // one character cell per byte. With 16 bytes per line the gap is column 34 and the characters
    // start at 35.
    int CharCol(int inRow) const { return 2 * hex_.BytesPerLine() + 3 + inRow; }

    // Declared before hex_ and therefore destroyed after it, so the control never outlives the
    // bytes it was given.
    std::vector<uint8_t> data_;
    TDVHexViewer hex_;
};

TEST_F(HexControl, PartialLastRowIsBlankAfterTheData)
{
    Show(Ramp(20));
    EXPECT_EQ(hex_.RowCount(), 2);
    // Three cells per byte plus offset, marker and gap: 3 * 16 + 3 = 51.
    EXPECT_EQ(hex_.ColumnCount(), 51);
    // Row 1 holds bytes 16..19: the cells of byte 20 and on are blank.
    EXPECT_EQ(hex_.CellText(2 + 2 * 3, 1), "1");
    EXPECT_EQ(hex_.CellText(2 + 2 * 3 + 1, 1), "3");
    for (int inRow = 4; inRow < 16; ++inRow) {
        EXPECT_EQ(hex_.CellText(2 + 2 * inRow, 1), " ");
        EXPECT_EQ(hex_.CellText(2 + 2 * inRow + 1, 1), " ");
        EXPECT_EQ(hex_.CellText(CharCol(inRow), 1), " ");
        // A cell without a byte reports -1, which no byte value can be mistaken for.
        EXPECT_EQ(hex_.CellByte(CharCol(inRow), 1), -1);
    }
    EXPECT_EQ(hex_.CellText(1, 0), " ");   // marker column
    EXPECT_EQ(hex_.CellText(34, 0), " ");  // gap
}

TEST_F(HexControl, OffsetColumnWidthFollowsTheLastRow)
{
    Show(Ramp(300));
    EXPECT_EQ(hex_.CellText(0, 0), "0x000:");
    EXPECT_EQ(hex_.CellText(0, 1), "0x010:");
    // 300 bytes fill 19 rows, and the last one starts at 288 = 120h. Its three digits set the
    // width for every row, so row 0 is padded to 000.
    EXPECT_EQ(hex_.CellText(0, 18), "0x120:");
    EXPECT_EQ(hex_.OffsetWidth(), 6);
    EXPECT_EQ(hex_.ColumnWidth(0), 6 * hex_.CharWidth());
    hex_.SetOffsetDisplay(odDec);
    EXPECT_EQ(hex_.CellText(0, 0), "000:");
    EXPECT_EQ(hex_.CellText(0, 18), "288:");
    hex_.SetOffsetSeparator(QLatin1Char('|'));
    EXPECT_EQ(hex_.CellText(0, 1), "016|");
    hex_.SetOffsetDisplay(odNone);
    EXPECT_EQ(hex_.CellText(0, 0), " ");
    // Without offsets the column is still there but has no width, so the numbers of the other
    // columns do not shift.
    EXPECT_EQ(hex_.ColumnWidth(0), 0);
}

TEST_F(HexControl, BytesShowXoredWithTheXorValue)
{
    Show({0x25});
    EXPECT_EQ(hex_.CellText(2, 0) + hex_.CellText(3, 0), "25");
    EXPECT_EQ(hex_.CellText(CharCol(0), 0), "%");
    hex_.SetXORVal(0x69);
    // 25h XOR 69h is 4Ch, the letter L, so the hex and the character cells both follow the XOR
    // value.
    EXPECT_EQ(hex_.CellText(2, 0) + hex_.CellText(3, 0), "4C");
    EXPECT_EQ(hex_.CellText(CharCol(0), 0), "L");
    // Swapping exchanges the two digits of the byte that is already XORed: 4C becomes C4.
    hex_.SetSwapNibbles(true);
    EXPECT_EQ(hex_.CellText(2, 0) + hex_.CellText(3, 0), "C4");
}

TEST_F(HexControl, ColumnGroupsEndWithAWideCell)
{
    Show(Ramp(32));
    const int w = hex_.CharWidth();
    for (int bytesPerColumn : {1, 2, 4, 8, 16}) {
        hex_.SetBytesPerColumn(bytesPerColumn);
        for (int cell = 0; cell < 32; ++cell) {
            // Cells count nibbles, so a group of n bytes ends every 2 * n cells. With 4 bytes per
            // group the wide cells are 7, 15, 23 and 31; with 16 only cell 31 is wide.
            const bool last = (cell + 1) % (2 * bytesPerColumn) == 0;
            EXPECT_EQ(hex_.ColumnWidth(2 + cell), last ? 2 * w : w) << bytesPerColumn << " " << cell;
        }
        EXPECT_EQ(hex_.ColumnWidth(34), w);
    }
}

TEST_F(HexControl, CharacterSets)
{
    Show({0xE9, 0x07, 0x41});
    hex_.SetTranslation(ttAnsi);
    EXPECT_EQ(hex_.CellText(CharCol(0), 0), QString(QChar(0xE9)));
    hex_.SetTranslation(ttASCII);
    EXPECT_EQ(hex_.CellText(CharCol(0), 0), ".");
    EXPECT_EQ(hex_.CellText(CharCol(2), 0), "A");
    // The mask character stands in both for E9h, which ASCII lacks, and for the control character
    // 07h.
    hex_.SetMaskChar(QLatin1Char('_'));
    EXPECT_EQ(hex_.CellText(CharCol(0), 0), "_");
    EXPECT_EQ(hex_.CellText(CharCol(1), 0), "_");
    // Turns the replacement off for control characters, so 07h appears as itself.
    hex_.SetMaskWhiteSpaces(false);
    EXPECT_EQ(hex_.CellText(CharCol(1), 0), QString(QChar(7)));
}

TEST_F(HexControl, BytesPerLineOutsideItsRangeIsRefused)
{
    for (int bad : {0, 257, -1}) {
        // Caught by hand instead of with EXPECT_THROW, because the message is checked as well as
        // the type.
        try {
            hex_.SetBytesPerLine(bad);
            ADD_FAILURE() << bad << " accepted";
        } catch (const EViewerError &e) {
            EXPECT_STREQ(e.what(), "Invalid BytesPerLine argument");
        }
    }
    // A refused value must leave the old setting in place. The accepted range is 1 to 256, and
    // both ends are tried next.
    EXPECT_EQ(hex_.BytesPerLine(), 16);
    hex_.SetBytesPerLine(256);
    EXPECT_EQ(hex_.ColumnCount(), 3 * 256 + 3);
    hex_.SetBytesPerLine(1);
    EXPECT_EQ(hex_.ColumnCount(), 6);
}

TEST_F(HexControl, ChangingBytesPerLineKeepsTheCaretByte)
{
    Show(Ramp(100));
    hex_.SetPosition(37);
    // Tab moves the caret to the character area, so the test can see that both the byte and the
    // area survive the new layout.
    QTest::keyClick(&hex_, Qt::Key_Tab);
    ASSERT_TRUE(hex_.CaretInCharArea());
    hex_.SetBytesPerLine(8);
    EXPECT_EQ(hex_.Position(), 37);
    EXPECT_TRUE(hex_.CaretInCharArea());
    // Byte 37 was in row 2 at 16 bytes per line. At 8 per line it is 4 * 8 + 5, so row 4, and its
    // character cell is column 24.
    EXPECT_EQ(hex_.CaretRow(), 4);
    EXPECT_EQ(hex_.CaretColumn(), 2 * 8 + 3 + 5);
}

TEST_F(HexControl, SetPositionClampsAndKeepsTheArea)
{
    Show(Ramp(40));
    struct {
        qint64 Asked, Expected;
    } cases[] = {{-5, 0}, {0, 0}, {17, 17}, {39, 39}, {40, 39}, {1000000, 39}};
    for (bool charArea : {false, true}) {
        // The caret area carries over from one pass to the next, and Tab toggles it, so the key is
        // pressed only when the area differs from the one wanted.
        if (charArea != hex_.CaretInCharArea())
            QTest::keyClick(&hex_, Qt::Key_Tab);
        for (const auto &c : cases) {
            hex_.SetPosition(c.Asked);
            EXPECT_EQ(hex_.Position(), c.Expected) << c.Asked;
            // Clamping must not move the caret to the other area, not even when the position asked
            // for lies far outside the data.
            EXPECT_EQ(hex_.CaretInCharArea(), charArea);
        }
    }
    // Without data the caret stays on the first cell.
    hex_.ClearData();
    hex_.SetPosition(5);
    EXPECT_EQ(hex_.Position(), 0);
    EXPECT_EQ(hex_.CaretColumn(), 2);
    // With no data a cell selection still reports success, but the caret goes to the first hex
    // cell instead of the cell asked for.
    EXPECT_TRUE(hex_.SelectCell(3, 4));
    EXPECT_EQ(hex_.CaretColumn(), 2);
    EXPECT_EQ(hex_.CaretRow(), 0);
}

TEST_F(HexControl, SelectingBeyondTheDataLandsOnTheLastByte)
{
    Show(Ramp(40));  // rows 0..2, row 2 holds bytes 32..39
    // This is the low nibble of byte 44, beyond the last byte 39. The caret lands on the high
    // nibble of 39, which is byte 7 of row 2, so column 16.
    EXPECT_TRUE(hex_.SelectCell(2 + 2 * 12 + 1, 2));
    EXPECT_EQ(hex_.Position(), 39);
    EXPECT_FALSE(hex_.CaretInCharArea());
    EXPECT_EQ(hex_.CaretColumn(), 2 + 2 * 7);
    // A character cell beyond the data is moved back inside the character area, not over to the
    // hex digits.
    EXPECT_TRUE(hex_.SelectCell(CharCol(15), 2));
    EXPECT_EQ(hex_.Position(), 39);
    EXPECT_TRUE(hex_.CaretInCharArea());
    // The gap and the fixed columns are refused.
    EXPECT_FALSE(hex_.SelectCell(34, 0));
    EXPECT_FALSE(hex_.SelectCell(0, 0));
    // The refused selections have left the caret where it was.
    EXPECT_EQ(hex_.Position(), 39);
}

TEST_F(HexControl, ArrowKeysWalkNibblesAndBytes)
{
    Show(Ramp(40));
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&hex_, key, mods); };
    press(Qt::Key_Right);
    EXPECT_EQ(hex_.CaretColumn(), 3);  // low nibble of byte 0
    press(Qt::Key_Right);
    EXPECT_EQ(hex_.CaretColumn(), 4);  // high nibble of byte 1
    press(Qt::Key_Left);
    EXPECT_EQ(hex_.CaretColumn(), 3);
    press(Qt::Key_Left);
    press(Qt::Key_Left);  // nothing before byte 0
    EXPECT_EQ(hex_.CaretColumn(), 2);
    EXPECT_EQ(hex_.Position(), 0);

    press(Qt::Key_End);
    // End moves within the row, Ctrl+End below to the last byte of the data; Home and Ctrl+Home
    // differ in the same way.
    EXPECT_EQ(hex_.Position(), 15);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(hex_.Position(), 39);  // column 15 of row 2 lies beyond the data
    press(Qt::Key_Down);
    EXPECT_EQ(hex_.Position(), 39);
    press(Qt::Key_Home);
    // Byte 39 is in row 2, which starts at 32. From there Up keeps the column and gives 16.
    EXPECT_EQ(hex_.Position(), 32);
    press(Qt::Key_Up);
    EXPECT_EQ(hex_.Position(), 16);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(hex_.Position(), 39);
    press(Qt::Key_Right);
    press(Qt::Key_Right);  // never beyond the last byte
    EXPECT_EQ(hex_.Position(), 39);
    // The low nibble of byte 39 is the last hex cell the caret can reach; further Right keys must
    // not take it into the blank cells or the character area.
    EXPECT_EQ(hex_.CaretColumn(), 2 + 2 * 7 + 1);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(hex_.Position(), 0);

    // Tab and Ctrl+T switch to the paired cell; arrows then move by bytes.
    press(Qt::Key_Tab);
    EXPECT_TRUE(hex_.CaretInCharArea());
    press(Qt::Key_Right);
    EXPECT_EQ(hex_.Position(), 1);
    press(Qt::Key_Left);
    EXPECT_EQ(hex_.Position(), 0);
    press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(hex_.CaretInCharArea());
    // Switching back from the character area lands on the high nibble of the same byte.
    EXPECT_EQ(hex_.CaretColumn(), 2);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(hex_.CaretInCharArea());
    press(Qt::Key_Right, Qt::ControlModifier);  // last column of the row
    EXPECT_EQ(hex_.Position(), 15);
}

TEST_F(HexControl, PageKeysMoveByTheVisibleRows)
{
    // The size has to be set before the visible rows are counted, since the page length depends on
    // it.
    hex_.resize(600, 10 * 40);
    hex_.show();
    Show(Ramp(16 * 100));
    // A page is one row less than the view shows, so with 20 visible rows the caret moves by 19.
    const int page = hex_.VisibleRowCount() - 1;
    ASSERT_GT(page, 0);
    QTest::keyClick(&hex_, Qt::Key_PageDown);
    EXPECT_EQ(hex_.CaretRow(), page);
    QTest::keyClick(&hex_, Qt::Key_PageDown, Qt::ControlModifier);
    // With Ctrl the keys go to the last or first row in view instead of moving by a page.
    EXPECT_EQ(hex_.CaretRow(), hex_.TopRow() + hex_.VisibleRowCount() - 1);
    QTest::keyClick(&hex_, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(hex_.CaretRow(), hex_.TopRow());
    // The data has 100 rows and a page is at least one row, so 200 presses reach the end whatever
    // the size of the view.
    for (int i = 0; i < 200; ++i)
        QTest::keyClick(&hex_, Qt::Key_PageDown);
    EXPECT_EQ(hex_.CaretRow(), 99);
    // Together with the next check this requires the last row to be inside the view, not just the
    // caret to be on it.
    EXPECT_GE(99, hex_.TopRow());
    EXPECT_LT(99, hex_.TopRow() + hex_.VisibleRowCount());
    for (int i = 0; i < 200; ++i)
        QTest::keyClick(&hex_, Qt::Key_PageUp);
    EXPECT_EQ(hex_.CaretRow(), 0);
    EXPECT_EQ(hex_.TopRow(), 0);
}

TEST_F(HexControl, StateChangedFiresOnceAfterTheMoves)
{
    Show(Ramp(40));
    QSignalSpy spy(&hex_, &TDVHexViewer::StateChanged);
    // Delivers what Show has posted, and the spy is then cleared, so that only the two moves below
    // are counted.
    QCoreApplication::processEvents();
    spy.clear();
    hex_.SetPosition(3);
    hex_.SetPosition(5);
    EXPECT_EQ(spy.count(), 0);  // posted, not sent
    QCoreApplication::processEvents();
    // Both moves share one posted notification, so listeners see a single signal once the event
    // loop runs.
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(HexControl, ClickingACellMovesTheCaret)
{
    hex_.resize(800, 300);
    hex_.show();
    Show(Ramp(40));
    // Row 1 starts at byte 16, so the character cell 5 belongs to byte 21.
    QTest::mouseClick(hex_.viewport(), Qt::LeftButton, {}, hex_.CellRect(CharCol(5), 1).center());
    EXPECT_EQ(hex_.Position(), 21);
    EXPECT_TRUE(hex_.CaretInCharArea());
    // A click on a low nibble puts the caret on exactly that nibble: byte 32 + 2 = 34, column 7.
    QTest::mouseClick(hex_.viewport(), Qt::LeftButton, {}, hex_.CellRect(2 + 2 * 2 + 1, 2).center());
    EXPECT_EQ(hex_.Position(), 34);
    EXPECT_EQ(hex_.CaretColumn(), 2 + 2 * 2 + 1);
    // A click on the gap lands on the cell left of it.
    QTest::mouseClick(hex_.viewport(), Qt::LeftButton, {}, hex_.CellRect(34, 1).center());
    // Column 33 is the low nibble of byte 31, the last of row 1. SelectCell refuses the gap, so
    // the click has to be moved to a neighbour first.
    EXPECT_EQ(hex_.Position(), 31);
    EXPECT_EQ(hex_.CaretColumn(), 33);
    // Dragging across the grid takes the caret along.
    QTest::mousePress(hex_.viewport(), Qt::LeftButton, {}, hex_.CellRect(2, 0).center());
    // Built by hand so that the left button counts as held: for a move the changed button is
    // NoButton, while the pressed buttons go in the argument after it.
    QMouseEvent move(QEvent::MouseMove, hex_.CellRect(CharCol(3), 2).center(),
                     hex_.viewport()->mapToGlobal(hex_.CellRect(CharCol(3), 2).center()), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(hex_.viewport(), &move);
    EXPECT_EQ(hex_.Position(), 35);
    EXPECT_TRUE(hex_.CaretInCharArea());
    QTest::mouseRelease(hex_.viewport(), Qt::LeftButton, {}, hex_.CellRect(CharCol(3), 2).center());
}

TEST_F(HexControl, PaintsLargeDataAtBothEnds)
{
    // 16 MB of bytes: painting touches only the rows in view.
    std::vector<uint8_t> big(16u << 20, 0xAB);
    // Makes the last byte differ from the rest, so the text check at the end can tell it from the
    // others.
    big.back() = 0xCD;
    hex_.resize(700, 400);
    hex_.show();
    hex_.setFocus();
    Show(big);
    const QColor background = hex_.Colors().Background;
    // Samples every second pixel in both directions and stops at the first one that is not
    // background, enough to tell a painted view from an empty one.
    auto paintsSomething = [&] {
        const QImage image = hex_.viewport()->grab().toImage();
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (QColor(image.pixel(x, y)) != background)
                    return true;
        return false;
    };
    EXPECT_TRUE(paintsSomething());
    hex_.SetPosition(static_cast<qint64>(big.size()) - 1);
    // Jumping to the last byte scrolls just far enough for the last row to be the bottom row in
    // view.
    EXPECT_EQ(hex_.TopRow() + hex_.VisibleRowCount() - 1, hex_.RowCount() - 1);
    // The size is a multiple of 16, so the last row is full. Its first byte ABh gives the A and
    // its last byte CDh the C.
    EXPECT_EQ(hex_.CellText(2, hex_.RowCount() - 1) + hex_.CellText(2 + 2 * 15, hex_.RowCount() - 1), "AC");
    EXPECT_TRUE(paintsSomething());
}

} // namespace
