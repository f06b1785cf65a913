// The context menu of a block, copying its offset and path, and Enter or a
// double-click opening a block's first viewer.
#include "explorerTestSupport.h"

#include "cliSession.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <sstream>

namespace {

// The events of a double-click as a window system sends them: press,
// release, double-click, release.
void doubleClick(QWidget *widget, const QPoint &at)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// Opens the game once per test and offers made-up commands for its blocks, which note their calls
// in ran instead of doing anything. Tests focus a block by offset, then read or trigger its menu.
class BlockMenuTest : public RoadGameGuiTest {
protected:
    void SetUp() override
    {
        RoadGameGuiTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to stop by
        // itself before it uses the game file.
        if (IsSkipped())
            return;
        ASSERT_TRUE(env.Open(road));
        // Scripts get a saver and a viewer, costumes a saver only, in that
        // order; what runs is recorded with the block it ran on.
        env.Explorer.SetBlockCommands([this](const QString &, TBlock &block) {
            std::vector<TframeExplorer::TBlockCommand> commands;
            auto add = [&](const char *caption, bool saver) {
                // The command holds a reference to the block, so it may run only while that block
                // exists. The caption is a string literal, so keeping the pointer is enough.
                commands.push_back({caption, saver, [this, caption, &block] {
                                        ran.push_back(QStringLiteral("%1@%2").arg(caption).arg(block.Offset));
                                    }});
            };
            const std::string tag = block.Spec->Tag;
            // ROOM has children and still gets a viewer, so that the last test can show that Enter
            // opens and closes such a block rather than running its viewer.
            if (tag == "SCRP" || tag == "LSCR" || tag == "ROOM")
                add("Save Script", true);
            if (tag == "SCRP" || tag == "LSCR" || tag == "ROOM")
                add("View Script", false);
            if (tag == "COST")
                add("Save Costume", true);
            return commands;
        });
    }
    // The file name and the tag are left empty, so the offset alone picks the block.
    bool focus(int offset) { return env.Explorer.GotoBlock(QString(), offset, QString()); }
    // Separators are listed as "-", so a comparison covers the grouping as well as the entries.
    // Without a menu the list is empty.
    QStringList menuTexts()
    {
        QStringList texts;
        if (QMenu *menu = env.Explorer.BlockMenu())
            for (QAction *action : menu->actions())
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    // The text has to match exactly, with the "&" that marks the shortcut letter. The result is
    // null when there is no such entry.
    QAction *menuAction(const QString &text)
    {
        QMenu *menu = env.Explorer.BlockMenu();
        for (QAction *action : menu ? menu->actions() : QList<QAction *>())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    TExplorerEnv env;
    QStringList ran;
};

TEST_F(BlockMenuTest, OffersTheBlocksViewersThenTheExplorersOwnCommands)
{
    EXPECT_EQ(env.Explorer.BlockMenu(), nullptr) << "no block focused";
    ASSERT_TRUE(focus(85335));
    // Two separators stand side by side because the bookmark and note entries between them appear
    // only once their hooks are set.
    EXPECT_EQ(menuTexts(), QStringList({"Save Script", "View Script", "-", "File &Dump...", "Game &Version...", "-",
                                        "-", "Copy &Offset", "Copy &Path"}));
    bool hexShown = false, bookmarkAdded = false, noteEdited = false;
    env.Explorer.SetHexViewerHook([&](const QString &, TBlock *) { hexShown = true; });
    env.Explorer.SetAddBookmarkHook([&] { bookmarkAdded = true; });
    env.Explorer.SetEditNoteHook([&] { noteEdited = true; });
    // The block is still the same one, so the menu has to follow the hooks that are set when it is
    // asked for.
    EXPECT_EQ(menuTexts(), QStringList({"Save Script", "View Script", "-", "&Hex Viewer...", "File &Dump...",
                                        "Game &Version...", "-", "Add &Bookmark...", "Edit &Note...", "-",
                                        "Copy &Offset", "Copy &Path"}));
    // The first viewer is what Enter would do.
    EXPECT_EQ(env.Explorer.BlockMenu()->defaultAction()->text(), "View Script");

    // Triggered in the opposite order to the menu, so ran shows that each entry runs its own
    // command.
    menuAction("View Script")->trigger();
    menuAction("Save Script")->trigger();
    EXPECT_EQ(ran, QStringList({"View Script@85335", "Save Script@85335"}));
    for (const char *entry : {"&Hex Viewer...", "Add &Bookmark...", "Edit &Note..."})
        menuAction(entry)->trigger();
    EXPECT_TRUE(hexShown && bookmarkAdded && noteEdited);
}

TEST_F(BlockMenuTest, RightClickFocusesTheBlockAndShowsItsMenu)
{
    QTreeView *tree = env.Tree();
    const QModelIndex room = ExpandPath(tree, {"LECF", "LFLF", "ROOM"});
    ASSERT_TRUE(room.isValid());
    const QModelIndex lscr = FindRow(tree, room, "LSCR");
    // The row has to be scrolled into view first, or its rectangle below could be empty or lie
    // outside the viewport.
    tree->scrollTo(lscr);
    // What the window system sends for a click of the right button.
    const QPoint at = tree->visualRect(lscr).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &event);
    ASSERT_NE(env.Explorer.FocusedBlock(), nullptr);
    EXPECT_EQ(env.Explorer.FocusedBlock()->Offset, 80516);
    // Looked up by object name, to get the very menu that the click opened.
    auto *menu = env.Explorer.findChild<QMenu *>("pmBlock");
    ASSERT_NE(menu, nullptr);
    // sendEvent has returned while the menu is still open, so showing it must not wait for a
    // choice.
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->actions().value(0)->text(), "Save Script");
    // An open popup would keep taking the mouse and keyboard input.
    menu->close();
}

TEST_F(BlockMenuTest, CopiedPathNamesTheBlockForTheCommandLine)
{
    struct TCase {
        int32_t Offset;
        const char *Path;
    };
    // A number in brackets counts blocks of the same tag under one parent from 0, and 0 itself is
    // left out: LFLF is the first and LFLF[1] the second.
    const TCase cases[] = {
        {27, "LECF/LFLF"},
        {84416, "LECF/LFLF[1]/ROOM/OBCD[1]"},
        {85335, "LECF/LFLF[1]/SCRP[1]"},
        {906, "LECF/LFLF/ROOM/RMIM/IM00/SMAP"},
    };
    std::ostringstream cliLog;
    // The session reads the game file on its own, so it resolves a path without help from the
    // explorer's tree.
    TCliSession cli(road, cliLog);
    for (const TCase &c : cases) {
        ASSERT_TRUE(focus(c.Offset)) << c.Offset;
        menuAction("Copy &Path")->trigger();
        const QString path = QGuiApplication::clipboard()->text();
        EXPECT_EQ(path, c.Path);
        // The way back: the copied text has to lead the command line to the block it was copied
        // from.
        EXPECT_EQ(cli.ResolveBlock(path.toStdString()).Offset, c.Offset) << c.Path;
        menuAction("Copy &Offset")->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::number(c.Offset));
    }
}

TEST_F(BlockMenuTest, BundleEntriesAreNamedByTheirNames)
{
    REQUIRE_SHARED_FILE(bundle, "grim/mouse.lab");
    ASSERT_TRUE(env.Open(bundle));
    // Fetched after the bundle is opened, so that it is the tree of the bundle and not that of the
    // game opened in SetUp.
    QTreeView *tree = env.Tree();
    const QModelIndex lab = tree->model()->index(0, 0);
    tree->expand(lab);
    std::ostringstream cliLog;
    TCliSession cli(bundle, cliLog);
    // The first entry, one further in and the last.
    for (int row : {0, 40, tree->model()->rowCount(lab) - 1}) {
        const QModelIndex entry = tree->model()->index(row, 0, lab);
        // Making the row current focuses its block, which is what the menu and FocusedBlock go by.
        tree->setCurrentIndex(entry);
        menuAction("Copy &Path")->trigger();
        const QString path = QGuiApplication::clipboard()->text();
        EXPECT_EQ(cli.ResolveBlock(path.toStdString()).Offset, env.Explorer.FocusedBlock()->Offset) << path.toStdString();
    }
}

TEST_F(BlockMenuTest, EnterAndDoubleClickOpenTheFirstViewerOfABlockWithoutChildren)
{
    QTreeView *tree = env.Tree();
    const QModelIndex room = ExpandPath(tree, {"LECF", "LFLF", "ROOM"});
    ASSERT_TRUE(room.isValid());
    const QModelIndex lscr = FindRow(tree, room, "LSCR");
    // Costumes lie beside the room, not in it, so the search starts from the room's parent.
    const QModelIndex cost = FindRow(tree, room.parent(), "COST");
    tree->collapse(room);
    ASSERT_TRUE(lscr.isValid() && cost.isValid());

    struct TCase {
        const char *What;
        bool DoubleClick;
    };
    // Both ways of opening go through the same steps. Each round ends with the room open again, so
    // the second starts like the first.
    for (const TCase &c : {TCase{"Enter", false}, TCase{"double-click", true}}) {
        ran.clear();
        auto press = [&](const QModelIndex &index) {
            tree->setCurrentIndex(index);
            tree->scrollTo(index);
            if (c.DoubleClick)
                doubleClick(tree->viewport(), tree->visualRect(index).center());
            else
                QTest::keyClick(tree, Qt::Key_Return);
        };
        // The script lies inside the room, so the room must be open before its row can be clicked.
        tree->expand(room);
        press(lscr);  // its viewer, passing over the saver before it
        press(cost);  // a saver only: nothing
        EXPECT_EQ(ran, QStringList({"View Script@80516"})) << c.What;
        // A block with children opens and closes, whatever it offers.
        press(room);
        EXPECT_FALSE(tree->isExpanded(room)) << c.What;
        press(room);
        EXPECT_TRUE(tree->isExpanded(room)) << c.What;
        // The room offers "View Script" too, yet the count is still the one run from the script.
        EXPECT_EQ(ran.size(), 1) << c.What;
    }
}

}  // namespace
