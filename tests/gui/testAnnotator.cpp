// The informer's Annotator panel: the user's note on the focused block,
// saved as it is typed and shown in the explorer's Annotation column.
#include "informerTestSupport.h"  // first, see there
#include "compCollPanel.h"
#include "uAnnotations.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {

constexpr int kDoor = 77513;    // OBCD of object 20 "the door"
constexpr int kScript = 80516;  // LSCR 200 of room 2

// The informer window and the explorer's Annotation column share one annotation store over a
// scratch folder. The tests move the explorer's focus, which the window follows, type into the
// note editor, and then read the folder back through a second store, so a check sees what reached
// the disk and not what the first store holds in memory.
class AnnotatorTest : public RoadGameGuiTest {
protected:
    void SetUp() override
    {
        RoadGameGuiTest::SetUp();
        // GTEST_SKIP in the base set-up only returns from that function, so this one has to stop
        // by itself; otherwise it would go on to open an empty path.
        if (IsSkipped())
            return;
        env = std::make_unique<TInformerEnv>();
        notesFolder = env->Scratch.File("Annot");
        store = std::make_unique<TAnnotationStore>(notesFolder, env->Env.Log);
        env->Window->SetAnnotations(store.get());
        env->Env.Explorer.SetAnnotations(store.get());
        ASSERT_TRUE(env->Env.Open(road));
    }
    void TearDown() override
    {
        // Runs for a skipped test too, where both pointers are still null and the resets do
        // nothing.
        env.reset();  // the window goes before the notes it edits
        store.reset();
    }
    bool focus(int offset) { return env->Env.Explorer.GotoBlock(QString(), offset, QString()); }
    QPlainTextEdit *editor() const { return env->Window->NoteEditor(); }
    // The note as a fresh start of the program reads it from the folder.
    std::string savedNote(int offset, const std::string &tag) const
    {
        // A new store for each call: one kept between calls could answer with notes it read
        // earlier.
        TAnnotationStore fresh(notesFolder, env->Env.Log);
        return fresh.ForFile(road)->Note(offset, tag);
    }
    QString annotationColumn() const
    {
        return env->Env.Tree()->currentIndex().siblingAtColumn(TBlockTreeModel::colAnnotation).data().toString();
    }

    std::string notesFolder;
    std::unique_ptr<TInformerEnv> env;
    // Declared after env, the store would be destroyed first if left to the members' own order;
    // TearDown resets both by hand to turn that round.
    std::unique_ptr<TAnnotationStore> store;
};

TEST_F(AnnotatorTest, TypedNoteIsSavedAndShownAfterTheIdentification)
{
    ASSERT_TRUE(focus(kDoor));
    EXPECT_FALSE(editor()->isReadOnly());
    EXPECT_TRUE(editor()->toPlainText().isEmpty());
    QSignalSpy changed(env->Window.get(), &TfrmInformer::NoteChanged);
    QTest::keyClicks(editor(), "opens with the lever");
    editor()->appendPlainText("second line");
    env->Window->CommitNote();

    // Twenty typed characters and an appended line give one signal: it reports a save, not a
    // keystroke.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(savedNote(kDoor, "OBCD"), "opens with the lever\nsecond line");
    // The column shows the identification, " - " and the note's first line only; "second line"
    // stays out.
    EXPECT_EQ(annotationColumn(), "object 20 the door - opens with the lever");
    env->Window->CommitNote();
    EXPECT_EQ(changed.count(), 1) << "nothing new typed, nothing saved";
}

TEST_F(AnnotatorTest, AnotherBlockSavesWhatWasTypedAndShowsItsOwnNote)
{
    ASSERT_TRUE(focus(kDoor));
    QTest::keyClicks(editor(), "the door");
    // No CommitNote here: moving the focus must itself save the text, under the offset and tag of
    // the block being left.
    ASSERT_TRUE(focus(kScript));
    EXPECT_EQ(savedNote(kDoor, "OBCD"), "the door");
    EXPECT_TRUE(editor()->toPlainText().isEmpty());
    QTest::keyClicks(editor(), "local script");
    ASSERT_TRUE(focus(kDoor));
    EXPECT_EQ(editor()->toPlainText(), "the door");
    EXPECT_EQ(savedNote(kScript, "LSCR"), "local script");

    // Emptied, the note goes.
    editor()->clear();
    ASSERT_TRUE(focus(kScript));
    EXPECT_EQ(savedNote(kDoor, "OBCD"), "");
    // An empty text alone could also be a stored empty note; the count shows that the door's entry
    // is gone and only the script's is left.
    EXPECT_EQ(store->ForFile(road)->Notes().size(), 1u);
}

TEST_F(AnnotatorTest, ClosingTheFileSavesWhatWasTyped)
{
    ASSERT_TRUE(focus(kScript));
    QTest::keyClicks(editor(), "typed just before closing");
    env->Env.Explorer.RemoveFile(QString::fromStdString(road));
    EXPECT_EQ(savedNote(kScript, "LSCR"), "typed just before closing");
    EXPECT_TRUE(editor()->isReadOnly());
    EXPECT_TRUE(editor()->toPlainText().isEmpty());
}

TEST_F(AnnotatorTest, WithoutABlockOrNotesThePanelIsReadOnly)
{
    EXPECT_TRUE(editor()->isReadOnly()) << "no block focused";
    ASSERT_TRUE(focus(kDoor));
    EXPECT_FALSE(editor()->isReadOnly());
    env->Window->SetAnnotations(nullptr);
    EXPECT_TRUE(editor()->isReadOnly());
}

TEST_F(AnnotatorTest, EditNoteOpensThePanelReadyForTyping)
{
    ASSERT_TRUE(focus(kDoor));
    // The panel has to start collapsed, or the check after EditNote would prove nothing.
    ASSERT_TRUE(env->Window->AnnotatorPanel()->Collapsed());
    env->Window->EditNote();
    EXPECT_FALSE(env->Window->AnnotatorPanel()->Collapsed());
    // Asks for the window's own focus widget, which does not depend on the window being the active
    // one.
    EXPECT_EQ(env->Window->focusWidget(), editor());
}

TEST_F(AnnotatorTest, EditCommandsWorkInTheNote)
{
    ASSERT_TRUE(focus(kDoor));
    TfrmInformer &window = *env->Window;
    EXPECT_FALSE(window.IsActionEnabled(ActionID::EditSelectAll)) << "the note does not have the focus";
    window.EditNote();
    QTest::keyClicks(editor(), "lever");
    ASSERT_TRUE(window.IsActionEnabled(ActionID::EditSelectAll));
    EXPECT_FALSE(window.IsActionEnabled(ActionID::EditCopy)) << "nothing selected";
    window.ExecuteAction(ActionID::EditSelectAll);
    window.ExecuteAction(ActionID::EditCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "lever");
    window.ExecuteAction(ActionID::EditCut);
    EXPECT_TRUE(editor()->toPlainText().isEmpty());
    // The cut is an undo step apart from the typing, so a single undo brings back the whole word.
    ASSERT_TRUE(window.IsActionEnabled(ActionID::EditUndo));
    window.ExecuteAction(ActionID::EditUndo);
    EXPECT_EQ(editor()->toPlainText(), "lever");
    EXPECT_FALSE(window.IsActionEnabled(ActionID::SearchFind));
}

}  // namespace
