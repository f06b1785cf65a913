// Finding blocks in the explorer: by tag, name, what a block is to the game,
// the user's note or offset; next and previous going round; the tree listed
// and opened only as far as the block found; a bounded walk that goes on.
#include "explorerTestSupport.h"

#include "compExplorerFindBar.h"
#include "fixtureBuilders.h"
#include "scratchFolder.h"
#include "uAnnotations.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace {

constexpr int colAnnotation = TBlockTreeModel::colAnnotation;

class ExplorerFindTest : public RoadGameGuiTest {
protected:
    void SetUp() override
    {
        RoadGameGuiTest::SetUp();
        if (IsSkipped())
            return;
        env = std::make_unique<TExplorerEnv>();
        env->Explorer.SetAnnotations(&notes);
    }
    bool open() { return env->Open(road); }
    int32_t focusedOffset() const
    {
        const TBlock *block = env->Explorer.FocusedBlock();
        return block ? block->Offset : -1;
    }
    // The offsets that finding the text again and again reaches.
    std::vector<int32_t> offsetsFound(const QString &text, bool backward, int times)
    {
        std::vector<int32_t> offsets;
        for (int i = 0; i < times; ++i)
            offsets.push_back(env->Explorer.Find(text, backward) ? focusedOffset() : -1);
        return offsets;
    }
    QString result() const { return env->Explorer.FindBar()->Result(); }

    fixtures::ScratchFolder scratch;
    TLogger notesLog;
    TAnnotationStore notes{scratch.File("Annot"), notesLog};
    std::unique_ptr<TExplorerEnv> env;
};

TEST_F(ExplorerFindTest, NextAndPreviousStepThroughEveryMatchGoingRound)
{
    ASSERT_TRUE(open());
    // The two images and the two codes of the axes of rooms 2 and 1, in the
    // order of the tree, then round to the first.
    EXPECT_EQ(offsetsFound("the axe", false, 5), std::vector<int32_t>({77122, 78090, 84063, 84416, 77122}));
    EXPECT_EQ(result(), "Passed the end, went on from the top");
    EXPECT_EQ(offsetsFound("the axe", true, 1), std::vector<int32_t>({84416}));
    EXPECT_EQ(result(), "Passed the top, went on from the bottom");
    EXPECT_EQ(offsetsFound("the axe", true, 2), std::vector<int32_t>({84063, 78090}));
    EXPECT_EQ(result(), "");
}

TEST_F(ExplorerFindTest, FindsByTagNameIdentificationAndOffset)
{
    struct TCase {
        const char *Text;
        std::vector<int32_t> Offsets;  // the first finds from the top, in turn
    };
    const TCase cases[] = {
        {"lscr", {80516, 84502}},             // a tag, letter case ignored
        {"script 1", {84613, 84613}},          // not "script 10" to "script 19": the only one
        {"local script 200", {80516, 84502}},  // what the tables make of a block
        {"DOOR", {76168, 77513}},              // an object's name
        {"35", {35, 35}},                      // the room starting there, not its container at 27
        {"0x1B", {27, 27}},                    // the outermost block starting at 27
        {"911", {906, 906}},                   // inside the room picture: the innermost block there
        {"script:24", {85568, 85568}},         // a resource by its number
        {"local-script:1/200", {84502, 84502}},
    };
    for (const TCase &c : cases) {
        env = std::make_unique<TExplorerEnv>();
        ASSERT_TRUE(open());
        EXPECT_EQ(offsetsFound(c.Text, false, int(c.Offsets.size())), c.Offsets) << c.Text;
    }
}

TEST_F(ExplorerFindTest, SameOffsetStepsFromTheEntryIntoWhatItHolds)
{
    // A bundle entry and the animation it holds start at one offset.
    const std::string path = scratch.File("movies.lab");
    fixtures::WriteFile(path, fixtures::LongNameBundle({{"intro.snm", fixtures::SmushAnimation()}}, false));
    ASSERT_TRUE(env->Open(path));
    TBlock anim;
    ASSERT_TRUE(env->Analyzer.FindBlock("ANIM", path, nullptr, 0, anim, true));
    const QString offset = QString::number(anim.Offset);
    std::vector<std::string> tags;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(env->Explorer.Find(offset));
        tags.push_back(env->Explorer.FocusedBlock()->Spec->Tag);
    }
    EXPECT_EQ(tags, std::vector<std::string>({".SNM", "ANIM", ".SNM"}));
}

TEST_F(ExplorerFindTest, WhatIsNotThereIsSaidAndTheFocusStays)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(env->Explorer.Find("charset 2"));
    const int32_t before = focusedOffset();
    struct TCase {
        const char *Text;
        const char *Result;
    };
    const TCase cases[] = {
        {"no such thing", "\"no such thing\" not found"},
        {"script:42", "No script 42 in this file"},
        {"local-script:200", "\"local-script:200\": a local script is named by its room and number, as in "
                             "local-script:12/200"},
    };
    for (const TCase &c : cases) {
        EXPECT_FALSE(env->Explorer.Find(c.Text)) << c.Text;
        EXPECT_EQ(result(), c.Result);
        EXPECT_EQ(focusedOffset(), before) << c.Text;
    }
    EXPECT_FALSE(env->Status.Busy);
}

TEST_F(ExplorerFindTest, ListsWhatItNeedsAndOpensOnlyThePathToTheBlock)
{
    ASSERT_TRUE(open());
    QTreeView *tree = env->Tree();
    const QModelIndex lecf = tree->model()->index(0, 0);
    EXPECT_FALSE(tree->isExpanded(lecf));

    ASSERT_TRUE(env->Explorer.Find("charset 1"));
    EXPECT_EQ(focusedOffset(), 120135);
    const QModelIndex found = tree->currentIndex();
    for (QModelIndex up = found.parent(); up.isValid(); up = up.parent())
        EXPECT_TRUE(tree->isExpanded(up)) << up.data().toString().toStdString();
    EXPECT_TRUE(tree->visualRect(found).isValid());
    // The walk listed room 2 on its way; the view leaves it closed.
    const QModelIndex room2 = FindRow(tree, lecf, "LFLF");
    EXPECT_TRUE(static_cast<TBlockTreeModel *>(tree->model())->IsFetched(room2));
    EXPECT_FALSE(tree->isExpanded(room2));
    // One busy state of the search's own, no listing's.
    EXPECT_EQ(env->Status.Count("Searching"), 1);
    EXPECT_EQ(env->Status.Count("Analyzing"), 1) << "only the top level, when the file was opened";
    EXPECT_FALSE(env->Status.Busy);
}

TEST_F(ExplorerFindTest, BoundedWalkGoesOnWhereItStopped)
{
    ASSERT_TRUE(open());
    env->Explorer.SetSearchBudget(20);
    int searches = 1;
    bool found = env->Explorer.Find("charset 1");
    EXPECT_FALSE(found);
    EXPECT_EQ(result(), "Not found in the next 20 blocks; Search Again goes on");
    EXPECT_EQ(env->Explorer.FocusedBlock(), nullptr);
    while (!found && searches < 50) {
        found = env->Explorer.FindAgain(false);
        ++searches;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(focusedOffset(), 120135);
    // About 160 blocks stand before it: every search took the next twenty.
    EXPECT_GE(searches, 7);
    EXPECT_LE(searches, 10);
}

TEST_F(ExplorerFindTest, NotesAreSearchedAndShownAfterTheIdentification)
{
    TAnnotations *fileNotes = notes.ForFile(road);
    ASSERT_NE(fileNotes, nullptr);
    fileNotes->SetNote(82532, "COST", "walks like a devil\nsecond line");
    fileNotes->SetNote(906, "SMAP", "the road");
    ASSERT_TRUE(open());

    ASSERT_TRUE(env->Explorer.Find("LIKE A DEVIL"));
    EXPECT_EQ(focusedOffset(), 82532);
    QTreeView *tree = env->Tree();
    const QModelIndex cost = tree->currentIndex();
    EXPECT_EQ(cost.siblingAtColumn(colAnnotation).data().toString(), "costume 2 - walks like a devil");
    EXPECT_EQ(cost.siblingAtColumn(colAnnotation).data(Qt::ToolTipRole).toString(), "walks like a devil\nsecond line");
    ASSERT_TRUE(env->Explorer.Find("the road"));
    EXPECT_EQ(focusedOffset(), 906);
    EXPECT_EQ(tree->currentIndex().siblingAtColumn(colAnnotation).data().toString(), "the road");
}

TEST_F(ExplorerFindTest, SearchCommandsAndTheFindBar)
{
    EXPECT_FALSE(env->Explorer.IsActionEnabled(ActionID::SearchFind)) << "no file shown";
    ASSERT_TRUE(open());
    EXPECT_TRUE(env->Explorer.IsActionEnabled(ActionID::SearchFind));
    EXPECT_FALSE(env->Explorer.IsActionEnabled(ActionID::SearchAgain)) << "nothing to find yet";

    TExplorerFindBar *bar = env->Explorer.FindBar();
    EXPECT_FALSE(bar->isVisible());
    env->Explorer.ExecuteAction(ActionID::SearchFind);
    ASSERT_TRUE(bar->isVisible());
    // Typed, then Enter: the next; Shift+Enter: the previous.
    QTest::keyClicks(bar->Edit(), "door");
    QTest::keyClick(bar->Edit(), Qt::Key_Return);
    EXPECT_EQ(focusedOffset(), 76168);
    EXPECT_TRUE(env->Explorer.IsActionEnabled(ActionID::SearchAgain));
    env->Explorer.ExecuteAction(ActionID::SearchAgain);
    EXPECT_EQ(focusedOffset(), 77513);
    QTest::keyClick(bar->Edit(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(focusedOffset(), 76168);
    bar->NextButton()->click();
    EXPECT_EQ(focusedOffset(), 77513);
    bar->PreviousButton()->click();
    EXPECT_EQ(focusedOffset(), 76168);
    // Shift+F3 belongs to the explorer.
    QAction *previous = env->Explorer.findChild<QAction *>("actnFindPrevious");
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    previous->trigger();
    EXPECT_EQ(focusedOffset(), 77513) << "round past the top";
    QTest::keyClick(bar->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
}

TEST(BlockQueryText, NumbersAtEitherEndStandAlone)
{
    struct TCase {
        const char *Text, *Part;
        bool Holds;
    };
    const TCase cases[] = {
        {"script 42", "script 4", false}, {"script 42", "script 42", true}, {"script 420", "script 42", false},
        {"script 142", "42", false},      {"room 12 lab", "12", true},      {"local script 200", "SCRIPT", true},
        {"doorway", "door", true},        {"x", "", false},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(TBlockQuery::HoldsText(c.Text, c.Part), c.Holds) << c.Text << " / " << c.Part;
}

}  // namespace
