// The explorer tree as a user meets it: lazy levels, columns, sorting by a
// header click, typing to search, the header menu and focus on collapse.
#include "explorerTestSupport.h"

#include "fixtureBuilders.h"
#include "gameFixtures.h"
#include "scratchFolder.h"
#include "uFormat.h"
#include "uPathTails.h"

#include <QMenu>
#include <QTabWidget>
#include <QSignalSpy>

#include <algorithm>

namespace {

// Drives the explorer's tree with expansions, header clicks and typed letters, then checks the
// rows, columns and focus that result. ExpandPath opens the tree down to a block, which makes the
// model list the levels on the way, and ColumnTexts reads one column of a level in its current
// order. The number of "Analyzing" states shows how often a level was listed, which is how the
// tests tell lazy listing from eager. The sorting tests share a fixture that keeps the file's own
// order to compare with. Some tests read shared game files, others write their own into a scratch
// folder.
constexpr int colName = TBlockTreeModel::colName;
constexpr int colAnnotation = TBlockTreeModel::colAnnotation;
constexpr int colType = TBlockTreeModel::colType;
constexpr int colOffset = TBlockTreeModel::colOffset;
constexpr int colSize = TBlockTreeModel::colSize;

// Names compare with the letters a-z taken as A-Z and every other
// character by its code ("_" after the letters).
QString upperAscii(QString text)
{
    // Raising the letters instead of lowering them decides where "_" (95) goes: after "Z" (90),
    // but it would come before "a" (97). So "dlg_g" sorts after "dlgs".
    for (QChar &c : text)
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - ('a' - 'A'));
    return text;
}
bool lessNoCase(const QString &a, const QString &b) { return upperAscii(a) < upperAscii(b); }

QStringList sortedNoCase(QStringList names)
{
    // Stable, so names that differ only in letter case are equal keys and keep the order they came
    // in.
    std::stable_sort(names.begin(), names.end(), lessNoCase);
    return names;
}

// Offsets and sizes are compared as numbers, since as text "1000" would come before "90". A text
// that is no number gives 0.
QList<int> numbers(const QStringList &texts)
{
    QList<int> values;
    for (const QString &text : texts)
        values << text.toInt();
    return values;
}

// Adds nothing to its base; it gives the tests their suite name and the sorting fixture something
// to build on.
class ExplorerTreeTest : public ExplorerGuiTest {};

// Follows the count of listings: 1 after opening, 2 after expanding LECF, and no change when ROOM
// is collapsed and expanded again.
TEST_F(ExplorerTreeTest, ListsOneLevelPerExpansionWithTheFiveColumns)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    QTreeView *tree = env.Tree();
    QAbstractItemModel *model = tree->model();

    QStringList captions;
    for (int column = 0; column < model->columnCount(); ++column)
        captions << model->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions, QStringList({"Name", "Annotation", "Type", "Offset", "Size"}));

    // The file is stored XORed with 0x69 and still reads as a chunk tree.
    ASSERT_EQ(ColumnTexts(tree, {}, colName), QStringList({"LECF"}));
    const QModelIndex lecf = model->index(0, 0);
    EXPECT_EQ(model->index(0, colType).data().toString(), "LECF");
    EXPECT_EQ(model->index(0, colOffset).data().toString(), "0");
    // The one top chunk spans the whole file, so its size is the file's size.
    EXPECT_EQ(model->index(0, colSize).data().toString(),
              QString::number(std::filesystem::file_size(path)));
    EXPECT_EQ(model->index(0, colAnnotation).data().toString(), "");
    // The view draws the expand mark from hasChildren(), so this has to be true while rowCount()
    // is still 0.
    EXPECT_TRUE(model->hasChildren(lecf)) << "expand mark without listing";
    EXPECT_EQ(model->rowCount(lecf), 0) << "nothing below the top is listed before expanding";
    EXPECT_EQ(env.Status.Count("Analyzing"), 1) << "only the top level was listed";

    tree->expand(lecf);
    EXPECT_EQ(env.Status.Count("Analyzing"), 2);
    EXPECT_FALSE(env.Status.Busy) << "idle again after listing";
    const QStringList level1 = ColumnTexts(tree, lecf, colName);
    // Stops here on a short list, because the next check indexes into it.
    ASSERT_GE(level1.size(), 2);
    EXPECT_EQ(level1[0], "LOFF");
    EXPECT_TRUE(level1.contains("LFLF"));
    // The first child starts right after the 8-byte chunk header.
    EXPECT_EQ(model->index(0, colOffset, lecf).data().toString(), "8");
    // Offsets and sizes are right-aligned.
    EXPECT_EQ(model->index(0, colOffset, lecf).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);

    const QModelIndex room = ExpandPath(tree, {"LECF", "LFLF", "ROOM"});
    ASSERT_TRUE(room.isValid());
    EXPECT_EQ(ColumnTexts(tree, room, colName).value(0), "RMHD");
    // Expanding again lists nothing new; collapsing keeps the listing.
    const int analyses = env.Status.Count("Analyzing");
    tree->collapse(room);
    tree->expand(room);
    EXPECT_EQ(env.Status.Count("Analyzing"), analyses);
}

TEST_F(ExplorerTreeTest, AnnotationColumnSaysWhatEachBlockIsToTheGame)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    QTreeView *tree = env.Tree();
    const QModelIndex lecf = tree->model()->index(0, 0);
    tree->expand(lecf);
    // The numbers are the game's, not the positions in the file: room 2 stands before room 1. The
    // first row, LOFF, has no annotation.
    EXPECT_EQ(ColumnTexts(tree, lecf, colAnnotation), QStringList({"", "room 2", "room 1"}));
    const QModelIndex room = ExpandPath(tree, {"LECF", "LFLF", "ROOM"});
    ASSERT_TRUE(room.isValid());
    const QStringList names = ColumnTexts(tree, room, colName);
    const QStringList annotations = ColumnTexts(tree, room, colAnnotation);
    EXPECT_EQ(annotations.value(int(names.indexOf("RMHD"))), "");
    // indexOf gives the first row of that name. A missing name gives -1, for which value() returns
    // an empty text, so the comparison fails instead of reading outside the list.
    EXPECT_EQ(annotations.value(int(names.indexOf("OBCD"))), "object 20 the door");
    EXPECT_EQ(annotations.value(int(names.indexOf("LSCR"))), "room 2 local script 200");
    // The index file lies beside this one, so nothing is missing to warn about.
    EXPECT_TRUE(env.Warnings.empty());
}

TEST_F(ExplorerTreeTest, AMissingIndexIsSaidOnceAndTheRoomTableStillNumbers)
{
    fixtures::ScratchFolder scratch;
    const std::string path = scratch.File("game.001");
    // Only the resource half of the made-up game is written, which leaves game.001 without its
    // game.000.
    fixtures::WriteFile(path, fixtures::ChunkedGame(6).Resource);
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    QTreeView *tree = env.Tree();
    // Opens the levels together: however many blocks then ask for an annotation, one warning is
    // allowed.
    tree->expandAll();
    const QModelIndex lecf = tree->model()->index(0, 0);
    EXPECT_EQ(ColumnTexts(tree, lecf, colAnnotation), QStringList({"", "room 7", "room 3"}));
    ASSERT_EQ(env.Warnings.size(), 1u);
    EXPECT_NE(env.Warnings[0].find("No index file \"game.000\""), std::string::npos) << env.Warnings[0];
}

TEST_F(ExplorerTreeTest, BundleEntriesAreListedWithTheirNames)
{
    REQUIRE_SHARED_FILE(path, "grim/grim-patch.lab");
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    const QModelIndex labn = ExpandPath(env.Tree(), {"LABN"});
    ASSERT_TRUE(labn.isValid());
    const QStringList names = ColumnTexts(env.Tree(), labn, colName);
    // The exact count comes first, as the loop below would pass on an empty list.
    ASSERT_EQ(names.size(), 30);
    for (const QString &name : names)
        EXPECT_TRUE(name.endsWith(".patchr")) << name.toStdString();
}

// Starts each test with the entries of LABN expanded and not yet sorted.
class SortingTest : public ExplorerTreeTest {
protected:
    void SetUp() override
    {
        ExplorerTreeTest::SetUp();
        path_ = SharedDataFile("grim/grim-patch.lab");
        if (path_.empty())
            GTEST_SKIP() << "shared game data missing: grim/grim-patch.lab";
        env_ = std::make_unique<TExplorerEnv>();
        ASSERT_TRUE(env_->Open(path_));
        labn_ = ExpandPath(env_->Tree(), {"LABN"});
        ASSERT_TRUE(labn_.isValid());
        // Has to come last: it needs the expanded level, and no header click may have happened
        // yet, or it would not be the file's order.
        fileOrder_ = Rows(colName);
    }
    // Reads the model anew on every call, so it shows the order after the latest click.
    QStringList Rows(int column) const { return ColumnTexts(env_->Tree(), labn_, column); }

    std::string path_;
    std::unique_ptr<TExplorerEnv> env_;
    // A persistent index, because it is used across sorts and collapses; Qt keeps it up to date,
    // while a plain index is good only until the model changes.
    QPersistentModelIndex labn_;
    QStringList fileOrder_;
};

TEST_F(SortingTest, OffsetHeaderCyclesAscendingDescendingFileOrder)
{
    QTreeView *tree = env_->Tree();
    // The offsets may already rise in the file's order, and then the ascending check below would
    // pass without any sorting.
    ClickHeader(tree, colName);  // start from another order

    ClickHeader(tree, colOffset);
    QList<int> offsets = numbers(Rows(colOffset));
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));
    EXPECT_TRUE(tree->header()->isSortIndicatorShown());
    EXPECT_EQ(tree->header()->sortIndicatorSection(), colOffset);
    EXPECT_EQ(tree->header()->sortIndicatorOrder(), Qt::AscendingOrder);

    ClickHeader(tree, colOffset);
    offsets = numbers(Rows(colOffset));
    // Reading from the back turns the check round: ascending from the end is descending from the
    // start.
    EXPECT_TRUE(std::is_sorted(offsets.rbegin(), offsets.rend()));
    EXPECT_EQ(tree->header()->sortIndicatorOrder(), Qt::DescendingOrder);

    // Third click: no sort column, the file's own order again.
    ClickHeader(tree, colOffset);
    EXPECT_EQ(Rows(colName), fileOrder_);
    EXPECT_FALSE(tree->header()->isSortIndicatorShown());
}

TEST_F(SortingTest, AnotherColumnSortsAscendingAtOnce)
{
    QTreeView *tree = env_->Tree();
    ClickHeader(tree, colSize);
    const QList<int> sizes = numbers(Rows(colSize));
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    // A click on another column starts its own cycle. If it went on with that of the size column,
    // this second click would sort descending.
    ClickHeader(tree, colOffset);
    const QList<int> offsets = numbers(Rows(colOffset));
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));
}

TEST_F(SortingTest, NameSortsIgnoringCaseAndEqualKeysKeepTheirOrder)
{
    QTreeView *tree = env_->Tree();
    ClickHeader(tree, colName);
    const QStringList names = Rows(colName);
    // The file must not be in name order already, or the next check would prove nothing.
    ASSERT_NE(names, fileOrder_);
    EXPECT_EQ(names, sortedNoCase(fileOrder_));
    ClickHeader(tree, colName);
    // Descending is the exact mirror of ascending, so the sorted list is turned round and not
    // sorted again the other way, which could leave equal names in their old order.
    QStringList reversed = sortedNoCase(fileOrder_);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Rows(colName), reversed);
    // Two clicks on from descending: the first returns to the file's order, the second sorts
    // ascending again, so the rows match names once more.
    ClickHeader(tree, colName);
    ClickHeader(tree, colName);

    // Every entry has the same type: sorting by type keeps the current order
    // (merge sort), as does sorting by the empty Annotation column.
    ClickHeader(tree, colType);
    EXPECT_EQ(Rows(colName), names);
    ClickHeader(tree, colAnnotation);
    EXPECT_EQ(Rows(colName), names);
}

TEST_F(SortingTest, CollapsedLevelFollowsTheHeaderWhenExpandedAgain)
{
    QTreeView *tree = env_->Tree();
    tree->collapse(labn_);
    ClickHeader(tree, colName);
    // The rows can be read from the model although the view has the level closed.
    EXPECT_EQ(Rows(colName), fileOrder_) << "a collapsed level is left alone";
    tree->expand(labn_);
    // The click made while the level was closed takes effect now, with no further click.
    EXPECT_EQ(Rows(colName), sortedNoCase(fileOrder_));
}

TEST_F(SortingTest, RightClickOnTheHeaderDoesNotSort)
{
    QTreeView *tree = env_->Tree();
    QHeaderView *header = tree->header();
    // Ten pixels into the Name section and halfway down, clear of the section's left edge. The
    // click goes to the viewport, which is the widget that receives the header's mouse events.
    const QPoint where(header->sectionViewportPosition(colName) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::RightButton, Qt::NoModifier, where);
    EXPECT_EQ(Rows(colName), fileOrder_);
}

TEST_F(SortingTest, TypingFindsVisibleNamesIgnoringCase)
{
    QTreeView *tree = env_->Tree();
    tree->setCurrentIndex(labn_);
    // The first visible name that starts with the typed text, below the
    // current row, whatever column is current.
    tree->setCurrentIndex(labn_.sibling(labn_.row(), colSize));
    TypeSearch(tree, "DLG_G");
    // Goes to column 0 for the name, as the current index may be in another column.
    EXPECT_EQ(tree->currentIndex().siblingAtColumn(0).data().toString(), "dlg_glottis.lua.patchr");
    EXPECT_EQ(env_->Explorer.FocusedBlock()->Name, "dlg_glottis.lua.patchr");

    // Pressing one letter again and again steps through its names.
    QStringList startingWithD;
    const qsizetype from = fileOrder_.indexOf("dlg_glottis.lua.patchr");
    // Collects the names in the order a search going round meets them. It starts one past the
    // found row and takes that row last: from row 5 of 30, i = 1 looks at row 6 and i = 30 at row
    // 5 again.
    for (qsizetype i = 1; i <= fileOrder_.size(); ++i) {
        const QString &name = fileOrder_[(from + i) % fileOrder_.size()];
        if (name.startsWith('d', Qt::CaseInsensitive))
            startingWithD << name;
    }
    ASSERT_GE(startingWithD.size(), 2);
    TypeSearch(tree, "d");
    EXPECT_EQ(tree->currentIndex().siblingAtColumn(0).data().toString(), startingWithD[0]);
    TypeSearch(tree, "dd");
    // Each press moves one name on, so two presses lead from entry 0 to entry 2. With only two
    // such names, 2 % 2 = 0 is the entry it started from.
    EXPECT_EQ(tree->currentIndex().siblingAtColumn(0).data().toString(), startingWithD[2 % startingWithD.size()]);

    // No visible name starts with this: the focus stays.
    const QModelIndex before = tree->currentIndex();
    TypeSearch(tree, "zz-not-there");
    EXPECT_EQ(tree->currentIndex(), before);
}

TEST_F(ExplorerTreeTest, TypingDoesNotFindBlocksOfUnexpandedLevels)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    QTreeView *tree = env.Tree();
    const QModelIndex lecf = ExpandPath(tree, {"LECF"});
    ASSERT_TRUE(lecf.isValid());
    tree->setCurrentIndex(lecf);
    // Taken after LECF was expanded, so a later difference can come only from the typing.
    const int analyses = env.Status.Count("Analyzing");
    TypeSearch(tree, "RMHD");  // lies below ROOM, which is not expanded
    EXPECT_EQ(tree->currentIndex(), lecf);
    EXPECT_EQ(env.Status.Count("Analyzing"), analyses) << "searching lists nothing";
    // Shows that a visible name is still found after the miss. "lf" passes over LOFF, which comes
    // first but starts with "LO".
    TypeSearch(tree, "lf");
    EXPECT_EQ(tree->currentIndex().data().toString(), "LFLF");
}

TEST_F(ExplorerTreeTest, HeaderMenuHidesAndShowsColumnsButKeepsOne)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    QHeaderView *header = env.Tree()->header();
    TframeExplorerPage *page = env.Explorer.CurrentPage();

    // Looks the entry up again on each call and keeps no pointer, so it does not matter whether
    // HeaderMenu() builds its menu anew. A caption that is not there gives null.
    auto entry = [&](const QString &caption) -> QAction * {
        for (QAction *action : page->HeaderMenu()->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    };
    ASSERT_NE(entry("Annotation"), nullptr);
    entry("Annotation")->trigger();
    EXPECT_TRUE(header->isSectionHidden(colAnnotation));
    entry("Annotation")->trigger();
    EXPECT_FALSE(header->isSectionHidden(colAnnotation));

    // Each trigger toggles its column, so this relies on Annotation having been shown again above.
    // Four of the five columns go, and Name is left.
    for (const char *caption : {"Annotation", "Type", "Offset", "Size"})
        entry(caption)->trigger();
    EXPECT_FALSE(entry("Name")->isEnabled()) << "the last visible column stays";
    EXPECT_FALSE(header->isSectionHidden(colName));
}

TEST_F(ExplorerTreeTest, CollapsingFocusesTheCollapsingBlock)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    QTreeView *tree = env.Tree();
    const QModelIndex lflf = ExpandPath(tree, {"LECF", "LFLF"});
    ASSERT_TRUE(lflf.isValid());
    // Puts the focus two levels below LECF, on a row that the collapse will hide.
    tree->setCurrentIndex(tree->model()->index(0, 0, lflf));
    // Made after the focus was set, so it records only what the collapse causes.
    QSignalSpy focused(&env.Explorer, &TframeExplorer::BlockFocused);
    tree->collapse(lflf.parent());
    ASSERT_NE(env.Explorer.FocusedBlock(), nullptr);
    EXPECT_EQ(env.Explorer.FocusedBlock()->Spec->Tag, "LECF");
    ASSERT_FALSE(focused.isEmpty());
    // The last signal must carry the very block the explorer now reports as focused, not just one
    // with the same tag.
    EXPECT_EQ(focused.last().at(1).value<TBlock *>(), env.Explorer.FocusedBlock());
}

TEST_F(ExplorerTreeTest, LevelOfFiftyThousandBlocksIsListedWhole)
{
    // A level as big as those of real resource files, listed in one go.
    constexpr int kCount = 50000;
    fixtures::Bytes children;
    // Every child takes 12 bytes: a header of 8 and a number of 4.
    children.reserve(kCount * 12);
    for (int i = 0; i < kCount; ++i) {
        const fixtures::Bytes chunk = fixtures::Chunk("SCRP", fixtures::U32BE(uint32_t(i)));
        children.insert(children.end(), chunk.begin(), chunk.end());
    }
    fixtures::ScratchFolder scratch;
    const std::string path = scratch.File("big.001");
    fixtures::WriteFile(path, fixtures::Chunk("LECF", children));

    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    QTreeView *tree = env.Tree();
    const QModelIndex lecf = ExpandPath(tree, {"LECF"});
    ASSERT_TRUE(lecf.isValid());
    QAbstractItemModel *model = tree->model();
    ASSERT_EQ(model->rowCount(lecf), kCount);
    // The parent's header, then 49999 children before the last one: 8 + 49999 * 12 = 599996.
    EXPECT_EQ(model->index(kCount - 1, colOffset, lecf).data().toString(),
              QString::number(8 + (kCount - 1) * 12));
    // With uniform heights the view can work out where a row is without measuring each one, which
    // matters at this size.
    EXPECT_TRUE(tree->uniformRowHeights());
    // The last block is reachable by the view like any other.
    tree->scrollTo(model->index(kCount - 1, 0, lecf));
    EXPECT_TRUE(tree->visualRect(model->index(kCount - 1, 0, lecf)).isValid());
}

TEST_F(ExplorerTreeTest, FilesOfOneNameAreToldApartOnTheirTabs)
{
    // A path gets as many folders as it takes to differ. The first two are still equal at
    // "disk1/game.001" and need a third part; "other.001" is unique by itself, and "/game.001" has
    // no folder left to add.
    EXPECT_EQ(DistinctPathTails({"/g/monkey/disk1/game.001", "/g/tentacle/disk1/game.001", "/g/other.001",
                                 "/game.001"}),
              (QStringList{"monkey/disk1/game.001", "tentacle/disk1/game.001", "other.001", "game.001"}));

    fixtures::ScratchFolder scratch;
    std::filesystem::create_directories(scratch.Path() / "a");
    std::filesystem::create_directories(scratch.Path() / "b");
    const std::string first = scratch.File("a/game.001"), second = scratch.File("b/game.001");
    // Both files have the same content, so only their folders tell them apart.
    for (const std::string &path : {first, second})
        fixtures::WriteFile(path, fixtures::ResourceFile());
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(first));
    QTabWidget *tabs = env.Explorer.findChild<QTabWidget *>(QStringLiteral("PageControl"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), "game.001");
    ASSERT_TRUE(env.Open(second));
    // Opening the second file changes the title of the first tab too, since that name is no longer
    // unique.
    EXPECT_EQ(tabs->tabText(0), "a/game.001");
    EXPECT_EQ(tabs->tabText(1), "b/game.001");
    EXPECT_EQ(tabs->tabToolTip(1), QString::fromStdString(second));
    env.Explorer.RemoveFile(QString::fromStdString(first));
    // The remaining file moves to tab 0 and, being the only one of its name again, loses its
    // folder.
    EXPECT_EQ(tabs->tabText(0), "game.001");
}

}  // namespace
