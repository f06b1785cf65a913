// The hex viewer's pane and window: value lines, XOR list, panes, status
// bar, delegated commands, go-to and search.
#include "uLogger.h"  // before Qt: the logger has a member named like Qt's emit macro

#include "compDelegatingAction.h"
#include "formHexGoto.h"
#include "formHexSearch.h"
#include "formHexViewer.h"
#include "frameHexViewer.h"
#include "hexTestSupport.h"
#include "uDVTypes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// Runs action on the dialog of type D once it runs modally; a dialog that
// does not turn up fails the test instead of blocking it.
template <class D>
void WhenModal(std::function<void(D *)> action)
{
    // The zero timer fires in the event loop that the dialog's `exec` starts. `WhenModal`
    // therefore has to be called before the command that opens the dialog, because that command
    // does not return until the dialog closes. The action is captured by value since this function
    // has returned by then, but locals the action itself refers to must outlive the dialog.
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog";
            // A modal dialog of another type would keep its event loop running and hang the test,
            // so it is closed.
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        action(dialog);
    });
}

// ---- the pane ----

class HexPane : public HexGuiTest {
protected:
    // Caret to a block index; the result lines follow the posted caret move.
    void MoveTo(qint64 index)
    {
        frame_.HexViewer()->SetPosition(index);
        QCoreApplication::processEvents();
    }

    TfrmeHexViewer frame_;
};

TEST_F(HexPane, XorListHasEveryValue)
{
    QComboBox *list = frame_.XorList();
    ASSERT_EQ(list->count(), 256);
    // The index of an entry equals its XOR value, written in decimal with three digits and in hex.
    // Other tests rely on this when they select a key by index.
    EXPECT_EQ(list->itemText(0), "000 (0x00)");
    EXPECT_EQ(list->itemText(105), "105 (0x69)");
    EXPECT_EQ(list->itemText(255), "255 (0xFF)");
    // Before anything is loaded the whole line is a single "n/a", not one per value width.
    EXPECT_EQ(frame_.HexLine(), "n/a");
}

TEST_F(HexPane, ValuesThatReachPastTheBlockAreNotAvailable)
{
    // Bytes after the block are there in the file but must not be read.
    const QString path = WriteFile("block.bin", Ramp(64));
    // The block is file bytes 16 to 31. The file goes on to 64 bytes, so a read past the block
    // would find real data and show a number where "n/a" is due.
    ASSERT_TRUE(frame_.Load(path, 16, 16, 0));
    EXPECT_EQ(frame_.BlockSize(), 16);
    struct {
        // The caret's index within the block, not within the file.
        qint64 Pos;
        int Available;  // 1, 2, 4 or 8: the widest value that fits
    } cases[] = {{15, 1}, {14, 2}, {13, 2}, {12, 4}, {9, 4}, {8, 8}, {0, 8}};
    // What counts is the number of bytes left, 16 - Pos. At 13 there are 3 left, so a 2-byte value
    // fits and a 4-byte one does not; at 8 exactly 8 are left, just enough for the widest float.
    for (const auto &c : cases) {
        MoveTo(c.Pos);
        const QStringList hex = Fields(frame_.HexLine());
        const QStringList decimal = Fields(frame_.DecimalLine());
        const QStringList floats = Fields(frame_.FloatLine());
        ASSERT_EQ(hex.size(), 3);
        ASSERT_EQ(floats.size(), 2);
        // Each file byte equals its own offset, so index 15 of the block reads 16 + 15 = 31, shown
        // as "1F".
        EXPECT_EQ(hex[0], QString::number(16 + c.Pos, 16).toUpper()) << c.Pos;
        EXPECT_EQ(hex[1] == "n/a", c.Available < 2) << c.Pos;
        EXPECT_EQ(hex[2] == "n/a", c.Available < 4) << c.Pos;
        EXPECT_EQ(decimal[2] == "n/a", c.Available < 4) << c.Pos;
        EXPECT_EQ(floats[0] == "n/a", c.Available < 4) << c.Pos;
        EXPECT_EQ(floats[1] == "n/a", c.Available < 8) << c.Pos;
    }
    // Block index 14 is file offset 30, where the bytes 1E 1F lie. They are the last two of the
    // block, so the 16-bit value just fits.
    MoveTo(14);
    EXPECT_EQ(Fields(frame_.HexLine())[1], "1F1E");  // little-endian
    // Changing the byte order rewrites the lines at once, with no events to process in between.
    frame_.SetBigEndian(true);
    EXPECT_EQ(Fields(frame_.HexLine())[1], "1E1F");
}

TEST_F(HexPane, BlockAtTheEndOfTheFile)
{
    const QString path = WriteFile("tail.bin", Ramp(10));
    ASSERT_TRUE(frame_.Load(path, 6, 4, 0));
    MoveTo(3);
    // Index 3 is file byte 9, the last one. The hex value carries no leading zero, while the
    // binary value is padded to eight digits.
    EXPECT_EQ(Fields(frame_.HexLine()), (QStringList{"9", "n/a", "n/a"}));
    EXPECT_EQ(Fields(frame_.BinaryLine()), (QStringList{"00001001", "n/a", "n/a"}));
}

TEST_F(HexPane, BlocksOutsideTheFile)
{
    const QString path = WriteFile("short.bin", Ramp(64));
    QString error, warning;
    // Running past the end: what is there is shown.
    ASSERT_TRUE(frame_.Load(path, 60, 16, 0, &error, &warning));
    // 60 + 16 reaches 76 in a file of 64 bytes, so the block is cut to the 4 bytes that exist.
    // `Load` still succeeds and reports the cut through the warning, not the error.
    EXPECT_EQ(frame_.BlockSize(), 4);
    EXPECT_FALSE(warning.isEmpty());
    MoveTo(3);
    EXPECT_EQ(Fields(frame_.HexLine()), (QStringList{"3F", "n/a", "n/a"}));
    // Starting beyond the end, or a file that is not there: nothing.
    EXPECT_FALSE(frame_.Load(path, 65, 1, 0, &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed load also drops the block shown before, so the 4 bytes of the previous load are
    // gone.
    EXPECT_EQ(frame_.HexViewer()->DataSize(), 0);
    // Emptied so that the check after the next load cannot pass on the old message.
    error.clear();
    EXPECT_FALSE(frame_.Load(dir_.filePath("missing.bin"), 0, 1, 0, &error));
    EXPECT_FALSE(error.isEmpty());
    // An empty block of an empty file shows nothing and reads nothing.
    ASSERT_TRUE(frame_.Load(WriteFile("empty.bin", {}), 0, 0, 0));
    MoveTo(0);
    // With a block loaded, even an empty one, there is a field per width, unlike the single "n/a"
    // of a pane that has loaded nothing.
    EXPECT_EQ(Fields(frame_.HexLine()), (QStringList{"n/a", "n/a", "n/a"}));
}

TEST_F(HexPane, XorKeyOfTheFileIsPreselected)
{
    // A tag followed by a size of 8, stored with every byte XORed. 'L' is 4C, and 4C ^ 69 = 25 is
    // what the file holds.
    std::vector<uint8_t> stored = {'L', 'E', 'C', 'F', 0, 0, 0, 8};
    for (uint8_t &b : stored)
        b ^= 0x69;
    const QString path = WriteFile("encoded.001", stored);
    ASSERT_TRUE(frame_.Load(path, 0, 8, 0x69));
    TDVHexViewer *hex = frame_.HexViewer();
    EXPECT_EQ(frame_.XorList()->currentIndex(), 105);
    EXPECT_EQ(hex->XORVal(), 0x69);
    // Cells of a row are numbered by column: two hex digits per byte starting at column 2, one
    // column between, then the characters. With 16 bytes a line the first character is at 2 * 16 +
    // 3 = 35.
    const int firstChar = 2 * hex->BytesPerLine() + 3;
    EXPECT_EQ(hex->CellText(firstChar, 0), "L");
    EXPECT_EQ(Fields(frame_.HexLine())[0], "4C");
    // Key 0 leaves the bytes as stored, so both the grid and the value lines go back to 25.
    frame_.XorList()->setCurrentIndex(0);
    EXPECT_EQ(hex->XORVal(), 0);
    EXPECT_EQ(hex->CellText(2, 0) + hex->CellText(3, 0), "25");
    EXPECT_EQ(Fields(frame_.HexLine())[0], "25");
}

TEST_F(HexPane, SignedAndUnsigned)
{
    ASSERT_TRUE(frame_.Load(WriteFile("ff.bin", {0xFF, 0xFF}), 0, 2, 0));
    // The block has two bytes, so the third field, the 32-bit value, is left out of the
    // comparison.
    EXPECT_EQ(Fields(frame_.DecimalLine()).mid(0, 2), (QStringList{"-1", "-1"}));
    frame_.SetSigned(false);
    EXPECT_EQ(Fields(frame_.DecimalLine()).mid(0, 2), (QStringList{"255", "65535"}));
}

// ---- the window ----

class HexWindow : public HexGuiTest {
protected:
    void SetUp() override
    {
        HexGuiTest::SetUp();
        window_ = std::make_unique<TfrmHexViewer>();
        // Entries are kept with a one-letter mark. Every level other than Error gets "W", so a "W"
        // entry alone does not prove the level was a warning.
        logger_.SetSink([this](TLogLevel level, const std::string &message) {
            log_.push_back((level == TLogLevel::Error ? "E " : "W ") + message);
        });
        window_->SetLogger(&logger_);
        // Messages are collected here, so a test can count them and no message box waits for an
        // answer.
        window_->ShowMessage = [this](const QString &message) { messages_.push_back(message); };
    }
    // Looks up the active pane at each call, so the result changes when another pane is activated.
    // A pane has to be open.
    TDVHexViewer *Hex() const { return window_->ActiveFrame()->HexViewer(); }
    void Settle() { QCoreApplication::processEvents(); }

    // The window holds a pointer to the logger, and its callbacks write to the lists. It is
    // declared last so that it is destroyed first, while these still exist.
    TLogger logger_;
    std::vector<std::string> log_;
    QStringList messages_;
    std::unique_ptr<TfrmHexViewer> window_;
};

TEST_F(HexWindow, PanesPerBlock)
{
    // The two names differ in case alone, which the later closing by file name depends on.
    const QString a = WriteFile("game.001", Ramp(256));
    const QString b = WriteFile("GAME.001", Ramp(256));
    ASSERT_TRUE(window_->View(a, 16, 32, 0, "RMHD"));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->windowTitle(), "Hex Viewer - RMHD in game.001 at 16");
    EXPECT_EQ(window_->Pages()->tabText(0), "RMHD");
    EXPECT_EQ(window_->ActiveFrame()->objectName(), "TfrmeHexViewer0");
    // The same block again: the same pane.
    ASSERT_TRUE(window_->View(a, 16, 32, 0, "RMHD"));
    EXPECT_EQ(window_->PaneCount(), 1);
    ASSERT_TRUE(window_->View(a, 48, 8, 0, "CYCL"));
    ASSERT_TRUE(window_->View(b, 0, 8, 0, "LECF"));
    EXPECT_EQ(window_->PaneCount(), 3);
    EXPECT_EQ(window_->ActiveFrame()->objectName(), "TfrmeHexViewer2");
    // Closing a file closes its panes only, names compared exactly.
    window_->CloseFilePanes(a);
    // Two of the three panes showed blocks of `a`; the one left belongs to the file whose name
    // differs in case.
    EXPECT_EQ(window_->PaneCount(), 1);
    EXPECT_EQ(window_->ActiveFrame()->FileName(), b);
    EXPECT_EQ(window_->windowTitle(), "Hex Viewer - LECF in GAME.001 at 0");
    // One block at a time when multiple blocks are not allowed; numbers grow.
    window_->SetMultipleBlocks(false);
    ASSERT_TRUE(window_->View(a, 0, 4, 0, "X"));
    EXPECT_EQ(window_->PaneCount(), 1);
    // The object name takes the next number, 3, although a single pane is open: numbers of closed
    // panes are not used again.
    EXPECT_EQ(window_->ActiveFrame()->objectName(), "TfrmeHexViewer3");
    // Closing the last pane also hides the window and takes the block out of its title.
    window_->ClosePane(window_->ActivePaneNumber());
    EXPECT_EQ(window_->PaneCount(), 0);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->windowTitle(), "Hex Viewer");
    EXPECT_TRUE(log_.empty());
}

TEST_F(HexWindow, ClosingAPaneActivatesItsNeighbour)
{
    const QString f = WriteFile("n.bin", Ramp(64));
    // Panes 0, 1 and 2 show one byte each, at offsets 0, 1 and 2, so they count as different
    // blocks.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(window_->View(f, i, 1, 0, QString("B%1").arg(i)));
    window_->ActivatePane(0);
    window_->ClosePane(0);  // the first tab: the one to its right
    EXPECT_EQ(window_->ActivePaneNumber(), 1);
    // Panes are addressed by their number, not their tab position: two tabs are left here, yet the
    // right one is still pane 2.
    window_->ActivatePane(2);
    window_->ClosePane(2);  // otherwise the one to its left
    EXPECT_EQ(window_->ActivePaneNumber(), 1);
}

TEST_F(HexWindow, UnshowableBlockIsLoggedAndLeavesNoPane)
{
    const QString f = WriteFile("small.bin", Ramp(8));
    EXPECT_FALSE(window_->View(f, 100, 4, 0, "FAR"));
    EXPECT_EQ(window_->PaneCount(), 0);
    EXPECT_FALSE(window_->isVisible());
    ASSERT_EQ(log_.size(), 1u);
    // `rfind` with start position 0 can match only at the beginning, so this tests for a prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(log_[0].rfind("E [Hex Viewer] ", 0), 0u) << log_[0];
    // Partly outside: shown, with a warning.
    EXPECT_TRUE(window_->View(f, 4, 100, 0, "TAIL"));
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[1].rfind("W [Hex Viewer] ", 0), 0u) << log_[1];
}

TEST_F(HexWindow, StatusBarShowsOffsetsAndTogglesOnClick)
{
    ASSERT_TRUE(window_->View(WriteFile("s.bin", Ramp(64)), 16, 32, 0, "BLK"));
    // Index 15 of a block that starts at 16 is file offset 31, or 1F.
    Hex()->SetPosition(15);
    Settle();
    EXPECT_EQ(window_->StatusText(0), " Block Offset: 15  (0x0000000F)");
    EXPECT_EQ(window_->StatusText(1), " File Offset: 31  (0x0000001F)");
    EXPECT_EQ(window_->StatusText(2), "LE");
    EXPECT_EQ(window_->StatusText(3), "S");
    // The panels are picked by their order among the labels: block offset, file offset, byte
    // order, sign.
    const QList<QLabel *> panels = window_->StatusBar()->findChildren<QLabel *>();
    ASSERT_GE(panels.size(), 4);
    // The offsets panels hold their longest texts whole.
    Hex()->SetPosition(31);
    Settle();
    for (int i = 0; i < 2; ++i)
        EXPECT_GE(panels[i]->width(), panels[i]->fontMetrics().horizontalAdvance(panels[i]->text())) << i;
    // The largest signed 32-bit decimal together with eight wide hex digits. The panel has to be
    // wide enough for it in advance, even while it shows a short offset.
    const QString longest = QStringLiteral(" Block Offset: 2147483647  (0xFFFFFFFF)");
    EXPECT_GE(panels[0]->width(), panels[0]->fontMetrics().horizontalAdvance(longest));
    // Back to file offset 31, where the bytes 1F 20 give "1F20" once the order is big-endian.
    Hex()->SetPosition(15);
    Settle();
    QTest::mouseClick(panels[2], Qt::LeftButton);
    EXPECT_EQ(window_->StatusText(2), "BE");
    EXPECT_TRUE(window_->ActiveFrame()->BigEndian());
    EXPECT_EQ(Fields(window_->ActiveFrame()->HexLine())[1], "1F20");
    QTest::mouseClick(panels[3], Qt::LeftButton);
    // Unsigned has no letter of its own: the panel shows a blank, not a "U".
    EXPECT_EQ(window_->StatusText(3), " ");
    EXPECT_FALSE(window_->ActiveFrame()->Signed());
}

TEST_F(HexWindow, DelegatedCommands)
{
    EXPECT_FALSE(window_->IsActionEnabled(ActionID::SearchFind));  // no pane yet
    ASSERT_TRUE(window_->View(WriteFile("d.bin", Ramp(64)), 0, 64, 0, "D"));
    for (int id : {300, 310, 420, 421, 425, 430, 433, 440, 444, 450, 451, 452})
        EXPECT_TRUE(window_->IsActionEnabled(id)) << id;
    for (int id : {200, 206, 305, 307, 400, 401, 600, 601})
        EXPECT_FALSE(window_->IsActionEnabled(id)) << id;
    // Whether a command raises the window differs within the charset group: `ViewCharset` itself
    // does not, choosing a charset does.
    EXPECT_FALSE(window_->BringToFrontAfterAction(ActionID::ViewCharset));
    EXPECT_TRUE(window_->BringToFrontAfterAction(ActionID::ViewCharsetANSI));

    struct {
        int Id, BytesPerColumn;
    } divisions[] = {{421, 1}, {422, 2}, {423, 4}, {424, 8}, {425, 16}};
    // The widths exclude one another. After each command all five are checked, and exactly the one
    // just run may be ticked.
    for (const auto &d : divisions) {
        window_->ExecuteAction(d.Id);
        EXPECT_EQ(Hex()->BytesPerColumn(), d.BytesPerColumn);
        for (const auto &other : divisions)
            EXPECT_EQ(window_->IsActionChecked(other.Id), other.Id == d.Id);
    }
    window_->ExecuteAction(ActionID::ViewOffsetDisplayDecimal);
    EXPECT_EQ(Hex()->OffsetDisplay(), odDec);
    EXPECT_TRUE(window_->IsActionChecked(ActionID::ViewOffsetDisplayDecimal));
    EXPECT_FALSE(window_->IsActionChecked(ActionID::ViewOffsetDisplayHex));
    window_->ExecuteAction(ActionID::ViewCharsetASCII7);
    EXPECT_EQ(Hex()->Translation(), ttASCII);
    EXPECT_TRUE(window_->IsActionChecked(ActionID::ViewCharsetASCII7));
    EXPECT_FALSE(window_->IsActionChecked(ActionID::ViewCharsetANSI));
    // Masking is a separate switch that stays on when the charset changes; running its command
    // below turns it off.
    window_->ExecuteAction(ActionID::ViewCharsetASCII8);
    EXPECT_EQ(Hex()->Translation(), ttDOS8);
    EXPECT_TRUE(window_->IsActionChecked(ActionID::ViewCharsetMask));
    window_->ExecuteAction(ActionID::ViewCharsetMask);
    EXPECT_FALSE(Hex()->MaskWhiteSpaces());
    EXPECT_FALSE(window_->IsActionChecked(ActionID::ViewCharsetMask));
    // Both commands are toggles. The pane starts out signed and little-endian, so one run of each
    // gives unsigned and big-endian.
    window_->ExecuteAction(ActionID::ViewConversionsSigned);
    window_->ExecuteAction(ActionID::ViewConversionsEndian);
    EXPECT_FALSE(window_->ActiveFrame()->Signed());
    EXPECT_TRUE(window_->ActiveFrame()->BigEndian());
    EXPECT_TRUE(window_->IsActionChecked(ActionID::ViewConversionsEndian));
    EXPECT_EQ(window_->StatusText(2), "BE");
}

TEST_F(HexWindow, GoToByRelation)
{
    // A 16-byte block at file offset 100.
    ASSERT_TRUE(window_->View(WriteFile("g.bin", Ramp(200)), 100, 16, 0, "G"));
    // File offsets have the block's start subtracted and the result is held within 0 to 15: 105 -
    // 100 = 5, 95 gives -5 and ends at 0, 116 gives 16 and ends at 15.
    struct {
        qint64 Value;
        THexGotoRelation Relation;
        qint64 Expected;
    } cases[] = {
        {7, THexGotoRelation::Block, 7},
        {100, THexGotoRelation::File, 0},    // the block's own offset: its first byte
        {95, THexGotoRelation::File, 0},     // before the block: first byte
        {116, THexGotoRelation::File, 15},   // one beyond the block: last byte
        {105, THexGotoRelation::File, 5},
        {3, THexGotoRelation::CurrentPosition, 8},
        {-2, THexGotoRelation::CurrentPosition, 6},
        {-50, THexGotoRelation::CurrentPosition, 0},
        {1000, THexGotoRelation::Block, 15},
    };
    // The rows depend on their order, since a relative jump starts where the previous row ended: 5
    // + 3 = 8, 8 - 2 = 6, and 6 - 50 stops at 0.
    for (const auto &c : cases) {
        window_->GotoOffset(c.Value, c.Relation);
        EXPECT_EQ(Hex()->Position(), c.Expected) << c.Value << " " << int(c.Relation);
    }
}

TEST_F(HexWindow, GoToDialogCommand)
{
    ASSERT_TRUE(window_->View(WriteFile("gd.bin", Ramp(200)), 100, 16, 0, "G"));
    Hex()->SetPosition(4);
    QString shownError;
    // Set up before the command below, which blocks until the dialog is accepted. The references
    // to locals stay valid because the dialog closes within this test.
    WhenModal<TfrmHexGoto>([&](TfrmHexGoto *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Go to Offset");
        EXPECT_EQ(dialog->Value(), 4);  // opens on the caret, relative to the block
        EXPECT_EQ(dialog->Relation(), THexGotoRelation::Block);
        // Takes the error text in place of a message box, so the refused `accept` returns at once
        // and the test can go on.
        dialog->ShowError = [&](const QString &message) { shownError = message; };
        dialog->SetValue(-3);
        dialog->accept();  // refused: negative and not relative to the caret
        EXPECT_TRUE(dialog->isVisible());
        // The same -3 is valid now: from the caret at 4 it leads to index 1, which is file offset
        // 101.
        dialog->SetRelation(THexGotoRelation::CurrentPosition);
        dialog->accept();
    });
    window_->ExecuteAction(ActionID::SearchGoTo);
    EXPECT_EQ(shownError, "Offset can only be negative when jumping relative to current position");
    EXPECT_EQ(Hex()->Position(), 1);
    // The status bar follows the caret through a posted event, so the text is read after the
    // events have run.
    Settle();
    EXPECT_EQ(window_->StatusText(1), " File Offset: 101  (0x00000065)");
}

// "xAB.AB..AB" with a byte pattern around it.
std::vector<uint8_t> searchSample()
{
    // "AB" lies at offsets 1, 4 and 8, and the word 1234h, low byte first, at 10. The tests below
    // expect these positions.
    std::vector<uint8_t> bytes = {'x', 'A', 'B', '.', 'A', 'B', '.', '.', 'A', 'B', 0x34, 0x12, 0x00};
    return bytes;
}

TEST_F(HexWindow, SearchForwardBackwardAndAgain)
{
    ASSERT_TRUE(window_->View(WriteFile("find.bin", searchSample()), 0, 13, 0, "F"));
    // There is nothing to repeat until search bytes have been set.
    EXPECT_FALSE(window_->IsActionEnabled(ActionID::SearchAgain));
    THexSearchInfo info;
    info.Kind = THexSearchKind::Text;
    info.Bytes = {'A', 'B'};
    window_->SetSearchInfo(info);
    EXPECT_TRUE(window_->IsActionEnabled(ActionID::SearchAgain));

    std::vector<qint64> found;
    // A new search may match at the caret itself, while a repeated one, `Search(true)`, has to
    // move past the current match. Without that the loop below would find offset 1 forever.
    ASSERT_TRUE(window_->Search(false));
    found.push_back(Hex()->Position());
    // The loop also relies on the search not wrapping: after 8 it reports failure instead of
    // starting again at 1.
    while (window_->Search(true))
        found.push_back(Hex()->Position());
    EXPECT_EQ(found, (std::vector<qint64>{1, 4, 8}));
    EXPECT_EQ(Hex()->Position(), 8);  // a failed search leaves the caret
    // The match is selected: both of its bytes, nothing else.
    EXPECT_EQ(Hex()->SelectionStart(), 8);
    EXPECT_EQ(Hex()->SelectionLength(), 2);
    EXPECT_TRUE(Hex()->IsSelected(9));
    EXPECT_FALSE(Hex()->IsSelected(10));
    // Moving the caret ends the selection.
    QTest::keyClick(Hex(), Qt::Key_Left);
    EXPECT_EQ(Hex()->SelectionLength(), 0);
    // The key press moved the caret off the match. It goes back to 8 so that the backward search
    // starts on that match and finds 4 next.
    Hex()->SetPosition(8);

    info.Backward = true;
    window_->SetSearchInfo(info);
    found.clear();
    while (window_->Search(true))
        found.push_back(Hex()->Position());
    EXPECT_EQ(found, (std::vector<qint64>{4, 1}));

    // Entire scope backwards starts from the block's end.
    info.EntireScope = true;
    window_->SetSearchInfo(info);
    // The caret is at 1 after the backward loop, yet the match is 8: the entire scope ignores the
    // caret for a new search.
    ASSERT_TRUE(window_->Search(false));
    EXPECT_EQ(Hex()->Position(), 8);

    // A typed value: the word 1234h, little-endian.
    info = {};
    info.Kind = THexSearchKind::Value;
    // The conversion yields the bytes 34 12 for little-endian. They stand at offsets 10 and 11 of
    // the sample.
    info.Bytes = ConvertValueInput("0x1234", THexValueType::Word, false).Bytes;
    info.EntireScope = true;
    window_->SetSearchInfo(info);
    ASSERT_TRUE(window_->Search(false));
    EXPECT_EQ(Hex()->Position(), 10);
}

TEST_F(HexWindow, SearchMatchesTheBytesAsShown)
{
    ASSERT_TRUE(window_->View(WriteFile("xor.bin", searchSample()), 0, 13, 0, "X"));
    THexSearchInfo info;
    info.Bytes = {'a', 'b'};  // 'A' ^ 20h is 'a'
    info.EntireScope = true;
    window_->SetSearchInfo(info);
    // With key 0 the pane shows capital letters, and the search tells the cases apart.
    EXPECT_FALSE(window_->Search(false));
    // Index 20h selects key 20h, which turns 41 42 into 61 62. The same search settings now match
    // at 1, so the search goes by the decoded bytes and not those in the file.
    window_->ActiveFrame()->XorList()->setCurrentIndex(0x20);
    ASSERT_TRUE(window_->Search(false));
    EXPECT_EQ(Hex()->Position(), 1);
    EXPECT_EQ(Fields(window_->ActiveFrame()->HexLine())[0], "61");
}

TEST_F(HexWindow, FindDialogThenSearchAgain)
{
    ASSERT_TRUE(window_->View(WriteFile("fd.bin", searchSample()), 0, 13, 0, "F"));
    Hex()->SetPosition(2);
    WhenModal<TfrmHexSearch>([](TfrmHexSearch *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Find Hex");
        // With no bytes entered there is nothing to search for, so OK stays disabled until the
        // text is typed.
        EXPECT_FALSE(dialog->OkButton()->isEnabled());
        QTest::keyClicks(dialog->TextEdit(), "AB");
        EXPECT_EQ(dialog->Kind(), THexSearchKind::Text);
        // The hex field follows the typed text, two digits and a space for each byte.
        EXPECT_EQ(dialog->HexEdit()->text(), "41 42 ");
        EXPECT_TRUE(dialog->OkButton()->isEnabled());
        dialog->accept();
    });
    // Returns after the dialog has been accepted and the first search has run, so the position can
    // be checked directly.
    window_->ExecuteAction(ActionID::SearchFind);
    EXPECT_EQ(Hex()->Position(), 4);  // from the cursor at 2
    EXPECT_EQ(window_->SearchInfo().Bytes, (THexString{'A', 'B'}));
    window_->ExecuteAction(ActionID::SearchAgain);
    EXPECT_EQ(Hex()->Position(), 8);
    EXPECT_TRUE(messages_.isEmpty());
    // No match is left after 8. The caret stays, and the one message comes through the
    // `ShowMessage` callback.
    window_->ExecuteAction(ActionID::SearchAgain);
    EXPECT_EQ(Hex()->Position(), 8);
    EXPECT_EQ(messages_.size(), 1);

    // The dialog offers the last settings again.
    WhenModal<TfrmHexSearch>([](TfrmHexSearch *dialog) {
        EXPECT_EQ(dialog->Kind(), THexSearchKind::Text);
        EXPECT_EQ(dialog->TextEdit()->text(), "AB");
        // Only the direction changes; the text is carried over from the last search.
        dialog->BackwardButton()->setChecked(true);
        dialog->accept();
    });
    window_->ExecuteAction(ActionID::SearchFind);
    EXPECT_EQ(Hex()->Position(), 8);  // from the cursor, which is on a match
    // The repeated search skips the match under the caret and goes back from 8 to 4.
    window_->ExecuteAction(ActionID::SearchAgain);
    EXPECT_EQ(Hex()->Position(), 4);
}

TEST_F(HexWindow, BlockOfTheTreeIsCaptionedByNameOrTag)
{
    const QString f = WriteFile("t.001", Ramp(64));
    // The block refers to its spec by pointer, so the spec has to outlive the calls that use the
    // block.
    TBlockSpec spec;
    spec.Tag = "RMHD";
    TBlock block;
    block.Spec = &spec;
    block.Offset = 8;
    block.Size = 14;
    ASSERT_TRUE(window_->View(f, block, 0));
    EXPECT_EQ(window_->windowTitle(), "Hex Viewer - RMHD in t.001 at 8");
    // The tab gives the offset in hex while the window title gives it in decimal, here 8 in both.
    EXPECT_EQ(window_->Pages()->tabText(0), "RMHD at 0x8");
    EXPECT_EQ(window_->Pages()->tabToolTip(0), QStringLiteral("File: %1\nOffset: 8 (0x8)\nSize: 14 (0xE)").arg(f));
    EXPECT_EQ(window_->ActiveFrame()->BlockSize(), 14);
    // A name takes precedence over the tag, which is still set. The offset changes too, so this is
    // a different block and does not lead back to the pane already open.
    block.Name = "intro.lua";
    block.Offset = 20;
    ASSERT_TRUE(window_->View(f, block, 0));
    EXPECT_EQ(window_->windowTitle(), "Hex Viewer - intro.lua in t.001 at 20");
}

TEST_F(HexWindow, EntryPointReusesTheWindowOfItsOwner)
{
    QWidget owner;
    const QString f = WriteFile("e.bin", Ramp(32));
    // Both calls pass the same owner, so the second adds a pane to the window of the first. The
    // XOR key belongs to the pane: 0x69 is that of the second block.
    TfrmHexViewer *first = ShowInHexViewer(&owner, f, 0, 16, 0, "A");
    TfrmHexViewer *second = ShowInHexViewer(&owner, f, 16, 16, 0x69, "B");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->PaneCount(), 2);
    EXPECT_EQ(first->ActiveFrame()->XorValue(), 0x69);
}

TEST_F(HexWindow, RealEncodedGameFile)
{
    const QString path = QStringLiteral(DELVORIN_SHARED_DATA "/scumm6-road/tentacle.001");
    QFile file(path);
    // The game file is optional. Without it the test is skipped and does not fail.
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no real game file at " << path.toStdString();
    // The file is decoded here independently of the viewer, and this copy supplies the expected
    // values for the rest of the test.
    QByteArray decoded = file.readAll();
    for (char &c : decoded)
        c = static_cast<char>(c ^ 0x69);
    const qint64 size = decoded.size();
    ASSERT_GT(size, 16);

    ASSERT_TRUE(window_->View(path, 0, size, 0x69, "tentacle.001"));
    TDVHexViewer *hex = Hex();
    EXPECT_EQ(window_->ActiveFrame()->XorList()->currentIndex(), 105);
    // The same column arithmetic as for a small block: the characters begin after two digits per
    // byte and three more columns.
    const int firstChar = 2 * hex->BytesPerLine() + 3;
    QString tag;
    for (int i = 0; i < 4; ++i)
        tag += hex->CellText(firstChar + i, 0);
    EXPECT_EQ(tag, QString::fromLatin1(decoded.left(4)));

    // The 32-bit size after the first tag, big-endian and unsigned.
    window_->ExecuteAction(ActionID::ViewConversionsEndian);
    window_->ExecuteAction(ActionID::ViewConversionsSigned);
    window_->GotoOffset(4, THexGotoRelation::File);
    Settle();
    const auto *u = reinterpret_cast<const uint8_t *>(decoded.constData()) + 4;
    // Put together byte by byte, so the result does not depend on the machine's byte order. Bytes
    // 00 01 02 03 would give 66051. The casts come before the shifts because a top byte of 80h or
    // more would not fit a signed int after a shift by 24.
    const quint32 expected = (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | u[3];
    EXPECT_EQ(Fields(window_->ActiveFrame()->DecimalLine())[2], QString::number(expected));

    // Every "ROOM" tag, forwards through the file and backwards again.
    std::vector<qint64> expectedRooms;
    // Stepping on by one byte after each hit lists every occurrence in the decoded data, in rising
    // order.
    for (qint64 at = decoded.indexOf("ROOM"); at >= 0; at = decoded.indexOf("ROOM", at + 1))
        expectedRooms.push_back(at);
    ASSERT_FALSE(expectedRooms.empty());
    THexSearchInfo info;
    info.Kind = THexSearchKind::Text;
    info.Bytes = {'R', 'O', 'O', 'M'};
    // Needed because the caret is at offset 4 from the jump above; the first search should not
    // depend on it.
    info.EntireScope = true;
    window_->SetSearchInfo(info);
    std::vector<qint64> forward;
    // The entire scope may count for the first search only. If the repeated ones started over as
    // well, they would find the first tag again and the loop would not end.
    for (bool ok = window_->Search(false); ok; ok = window_->Search(true))
        forward.push_back(hex->Position());
    EXPECT_EQ(forward, expectedRooms);
    info.Backward = true;
    window_->SetSearchInfo(info);
    std::vector<qint64> backward;
    for (bool ok = window_->Search(false); ok; ok = window_->Search(true))
        backward.push_back(hex->Position());
    // The backward run finds the tags from last to first, so it is turned round before the
    // comparison.
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, expectedRooms);
    // The last byte of the file: only the 8-bit values.
    window_->GotoOffset(size - 1, THexGotoRelation::File);
    Settle();
    // One byte is left, so the 16 and 32 bit fields are "n/a"; `mid(1)` leaves out the 8-bit
    // field.
    EXPECT_EQ(Fields(window_->ActiveFrame()->HexLine()).mid(1), (QStringList{"n/a", "n/a"}));
}

} // namespace
