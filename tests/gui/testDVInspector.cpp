// The property inspector: rows split at the first "=", height that follows
// the rows, the divider and its drag limits.
#include "explorerTestSupport.h"  // first: the logger it includes comes before Qt's keywords
#include "compDVInspector.h"

#include <QTest>

namespace {

class DVInspectorTest : public ExplorerGuiTest {
protected:
    // The width of 300 sets the right-hand drag limit the tests expect, 300 - 30 = 270. The height
    // of 10 doesn't last: the inspector sets its own from its rows, which is 0 while there are
    // none.
    void SetUp() override
    {
        ExplorerGuiTest::SetUp();
        inspector.resize(300, 10);
        inspector.show();
    }
    // Presses on the divider, drags to x and lets go.
    void dragDivider(int toX)
    {
        // Half a row down is inside the first row. The divider can be grabbed only over a row, so
        // a test adds one before it drags.
        const int y = inspector.RowHeight() / 2;
        QTest::mousePress(&inspector, Qt::LeftButton, Qt::NoModifier, QPoint(inspector.Divider(), y));
        // The move is built by hand to say that the left button is held during it; the button that
        // caused the event is none, as for any move.
        QMouseEvent move(QEvent::MouseMove, QPointF(toX, y), inspector.mapToGlobal(QPointF(toX, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the move has been handled before the release below.
        QApplication::sendEvent(&inspector, &move);
        QTest::mouseRelease(&inspector, Qt::LeftButton, Qt::NoModifier, QPoint(toX, y));
    }
    TDVInspector inspector;
};

TEST_F(DVInspectorTest, RowsSplitAtTheFirstEqualsSign)
{
    struct Case {
        QString Name, Value;
    };
    // The later "=" signs of "a=b=c" must stay in the value. The last case is stored as "=no
    // name", whose first "=" stands at the very start and leaves an empty name.
    const Case cases[] = {{"Width", "488"}, {"Formula", "a=b=c"}, {"Empty", ""}, {"", "no name"}};
    for (const Case &c : cases) {
        const int index = inspector.AddRow(c.Name, c.Value);
        EXPECT_EQ(inspector.Rows()[index], c.Name + "=" + c.Value);
        EXPECT_EQ(inspector.RowName(index), c.Name);
        EXPECT_EQ(inspector.RowValue(index), c.Value);
    }
    EXPECT_EQ(inspector.RowCount(), 4);
    // Four rows have the indexes 0 to 3, so 4 is just past the end and gives an empty name.
    EXPECT_EQ(inspector.RowName(4), QString());
}

TEST_F(DVInspectorTest, HeightFollowsTheRows)
{
    EXPECT_EQ(inspector.RowHeight(), 16);
    EXPECT_EQ(inspector.height(), 0);
    for (int i = 0; i < 3; ++i)
        inspector.AddRow(QString::number(i), QStringLiteral("x"));
    EXPECT_EQ(inspector.height(), 3 * 16);
    // The middle row goes and the row named "2" moves up from index 2 to 1.
    inspector.RemoveRow(1);
    EXPECT_EQ(inspector.height(), 2 * 16);
    EXPECT_EQ(inspector.RowName(1), "2");
    inspector.RemoveRow(7);  // no such row
    EXPECT_EQ(inspector.RowCount(), 2);
    inspector.Clear();
    EXPECT_EQ(inspector.height(), 0);
}

TEST_F(DVInspectorTest, UpdateSuspendsResizingUntilTheLastEnd)
{
    // The calls nest: after two of them the first EndUpdate must leave both resizing and
    // repainting suspended.
    inspector.BeginUpdate();
    inspector.BeginUpdate();
    inspector.AddRow("a", "1");
    inspector.AddRow("b", "2");
    EXPECT_EQ(inspector.height(), 0);
    EXPECT_FALSE(inspector.updatesEnabled());
    inspector.EndUpdate();
    EXPECT_EQ(inspector.height(), 0);
    inspector.EndUpdate();
    EXPECT_TRUE(inspector.updatesEnabled());
    // Both rows are counted at once when the last bracket closes: 2 * 16.
    EXPECT_EQ(inspector.height(), 32);
    inspector.EndUpdate();  // one too many does no harm
    // A surplus EndUpdate leaves the inspector in the state of not updating.
    EXPECT_FALSE(inspector.Updating());
}

TEST_F(DVInspectorTest, DividerIsFoundOnlyWithinTheRows)
{
    inspector.AddRow("a", "1");
    EXPECT_EQ(inspector.Divider(), 100);
    // The divider can be grabbed at its own x and one pixel to the right, here 100 and 101; 99 and
    // 102 already miss. One row covers y 0 to 15.
    EXPECT_TRUE(inspector.IsOnDivider({100, 3}));
    EXPECT_TRUE(inspector.IsOnDivider({101, 15}));
    EXPECT_FALSE(inspector.IsOnDivider({102, 3}));
    EXPECT_FALSE(inspector.IsOnDivider({99, 3}));
    EXPECT_FALSE(inspector.IsOnDivider({100, 16}));  // below the last row
}

TEST_F(DVInspectorTest, DraggingTheDividerKeepsThirtyPixelsFromEitherEdge)
{
    inspector.AddRow("a", "1");
    inspector.AddRow("b", "2");
    // With a width of 300 the divider stays within 30 and 270: 5 is raised to 30 and 299 lowered
    // to 270, while 31 and 269 lie just inside and are kept.
    const struct {
        int To, Expected;
    } drags[] = {{150, 150}, {5, 30}, {31, 31}, {299, 270}, {269, 269}};
    for (const auto &d : drags) {
        // The drags build on each other: each one starts at the place where the last one left the
        // divider.
        dragDivider(d.To);
        EXPECT_EQ(inspector.Divider(), d.Expected) << "dragged to " << d.To;
    }
}

TEST_F(DVInspectorTest, PressingBesideTheDividerDoesNotDrag)
{
    inspector.AddRow("a", "1");
    // The press at x 60 is 40 pixels left of the divider, so the move that follows with the button
    // held must not be taken for a drag.
    QTest::mousePress(&inspector, Qt::LeftButton, Qt::NoModifier, QPoint(60, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 5), inspector.mapToGlobal(QPointF(200, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&inspector, &move);
    QTest::mouseRelease(&inspector, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
    EXPECT_EQ(inspector.Divider(), 100);
}

TEST_F(DVInspectorTest, CursorSplitsOverTheDivider)
{
    inspector.AddRow("a", "1");
    // No button is held in this move: hovering is enough to change the cursor, and moving away
    // must change it back.
    QMouseEvent over(QEvent::MouseMove, QPointF(100, 5), inspector.mapToGlobal(QPointF(100, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&inspector, &over);
    EXPECT_EQ(inspector.cursor().shape(), Qt::SplitHCursor);
    QMouseEvent away(QEvent::MouseMove, QPointF(50, 5), inspector.mapToGlobal(QPointF(50, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&inspector, &away);
    EXPECT_NE(inspector.cursor().shape(), Qt::SplitHCursor);
}

TEST_F(DVInspectorTest, DividerMakesRoomForTheLongestNameUntilTheUserDragsIt)
{
    inspector.Clear();
    inspector.AddRow(QStringLiteral("Width"), QStringLiteral("488"));
    EXPECT_EQ(inspector.Divider(), 100) << "short names keep the divider where it was set";
    inspector.AddRow(QStringLiteral("Mirrored west facing"), QStringLiteral("yes"));
    // Measured with the inspector's own font and with the inset on both sides of the text, so the
    // check holds whatever font is in use.
    const int needed = inspector.fontMetrics().horizontalAdvance(QStringLiteral("Mirrored west facing")) +
                       2 * TDVInspector::TextInset;
    EXPECT_GE(inspector.Divider(), needed) << "the longest name shows whole";
    inspector.Clear();
    // Widening for a long name is not a choice of the user's, so the starting place returns when
    // the rows are gone.
    EXPECT_EQ(inspector.Divider(), 100);

    // Once dragged, the user's place stands.
    inspector.AddRow(QStringLiteral("Animation count"), QStringLiteral("12"));
    dragDivider(60);
    EXPECT_EQ(inspector.Divider(), 60);
    inspector.AddRow(QStringLiteral("Transparent colour"), QStringLiteral("5"));
    // A longer name would widen an untouched divider; after a drag it may be cut off instead.
    EXPECT_EQ(inspector.Divider(), 60);
}

}  // namespace
