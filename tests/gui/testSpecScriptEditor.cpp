// The specification script editor: loading, saving with CR LF, the
// recompile and save questions, search and replace, the status bar, the
// delegated commands and the colouring.
#include "informerTestSupport.h"  // first, see there
#include "fixtureBuilders.h"
#include "formSpecScriptEditor.h"
#include "uDVSLHighlight.h"
#include "uSynDVSLSyn.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QPointer>
#include <QTest>

namespace {

using namespace fixtures;

// Runs the script editor against an informer whose script lies in a scratch file, and checks the
// inspector's rows, the file on disk and the questions asked. The fixture's start() builds that
// environment and opens a small room file made here; open() then brings up the editor and replaces
// its dialogs with functions that record each call and answer from the fixture's fields. A test
// therefore sets its answers first, runs the command and looks at the records afterwards. Edits
// reach the rows only through a compile, either after the recompile question or by
// CompileAndApply.
Bytes RoomHeaderFile()
{
    return Chunk("LECF", Concat({Chunk("RMHD", Concat({U16LE(320), U16LE(200), U16LE(3)}))}));
}

// OFFSET 8 passes the chunk's tag and size, so the two words read 320 and 200; the third number in
// the header gets no row. The text is also compared with the file byte for byte, so its line ends
// matter.
constexpr const char *Script = "RMHD\r\n{\r\n  OFFSET 8;\r\n  WORD \"Width\";\r\n  WORD \"Height\";\r\n}\r\n";

class SpecScriptEditorTest : public ExplorerGuiTest {
protected:
    void SetUp() override
    {
        ExplorerGuiTest::SetUp();
        start(Script);
    }
    void TearDown() override
    {
        // A test may have closed the window already, which leaves this pointer null once the
        // deletion has run. One still alive goes here, while the environment and the fields its
        // functions use still exist.
        if (editor)
            delete editor.data();
    }
    // Replaces any environment made before, so a test can call it again to work with another
    // script.
    void start(std::optional<std::string> script)
    {
        env = std::make_unique<TInformerEnv>(script);
        InstallSpecScriptEditor(env->Informer->Scripts());
        // Installing brings the message box question; the tests answer.
        env->Informer->Scripts().OnAskRecompile = [this](const std::string &question) {
            env->Questions.push_back(question);
            // Read when the question comes, so a test can change the answer between two displays.
            return env->RecompileAnswer;
        };
        file = env->Scratch.File("room.001");
        WriteFile(file, RoomHeaderFile());
        // A failed assertion ends start() and marks the test as failed, which is possible because
        // start() returns nothing.
        ASSERT_TRUE(env->Env.Open(file));
    }
    // Opens the editor as the Tools command does and answers its dialogs.
    TfrmSpecScriptEditor &open()
    {
        env->Informer->OpenScriptEditor();
        editor = dynamic_cast<TfrmSpecScriptEditor *>(env->Informer->Scripts().Editor());
        // An expectation rather than an assertion, since a function that returns a reference
        // cannot use the latter.
        EXPECT_NE(editor, nullptr);
        editor->AskSaveChanges = [this](const QString &question) {
            saveQuestions << question;
            return saveAnswer;
        };
        editor->ShowMessage = [this](const QString &text) { messages << text; };
        editor->RunSearchDialog = [this](bool replace, TSearchInfo &info) {
            dialogs << replace;
            // Keeps what the editor offered before the lines below overwrite it, so tests can
            // check the prefilled values.
            dialogStart = info;
            info.TextToFind = findText;
            info.ReplaceWith = replaceText;
            info.ReplaceAll = replaceAll;
            info.PromptOnReplace = prompt;
            // The whole text is searched, so a match does not depend on where the caret stands.
            info.EntireScope = true;
            info.SelectedOnly = false;
            // Stands for the OK button.
            return true;
        };
        editor->AskReplace = [this](const QString &question) {
            replaceQuestions << question;
            // The question is recorded first, so the first one takes answers[0]. With no answers
            // prepared the reply is Cancel; otherwise a test must supply one for each question it
            // causes.
            return answers.empty() ? TReplaceAnswer::Cancel : answers[replaceQuestions.size() - 1];
        };
        return *editor;
    }
    bool focusRoomHeader()
    {
        // RMHD starts at 8, right after the tag and size of the LECF chunk around it.
        return env->Env.Explorer.GotoBlock(QString::fromStdString(file), 8, QStringLiteral("RMHD"));
    }
    // Rebuilds the informer for the focused block, as focusing it again does.
    void redisplay() { env->Window->DisplayBlock(file, env->Env.Explorer.FocusedBlock()); }
    QStringList rows() const { return InspectorRows(*env->Window); }

    std::unique_ptr<TInformerEnv> env;
    std::string file;
    // Turns null by itself when the window is deleted, which lets tests see when that happens.
    QPointer<TfrmSpecScriptEditor> editor;
    QStringList saveQuestions, messages, replaceQuestions;
    bool saveAnswer = false;
    // One entry per search dialog: true for replace, false for find.
    QList<bool> dialogs;
    TSearchInfo dialogStart;
    QString findText, replaceText;
    bool replaceAll = false, prompt = false;
    std::vector<TReplaceAnswer> answers;
};

TEST_F(SpecScriptEditorTest, OpensWithTheScriptFileUnmodified)
{
    TfrmSpecScriptEditor &e = open();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.windowTitle(), "Specification Script Editor");
    EXPECT_EQ(e.Editor()->text().toStdString(), Script);
    EXPECT_FALSE(e.IsModified());
    // The bar counts line and column from 1, each padded to five places.
    EXPECT_EQ(e.StatusText(0), "    1 :     1");
    EXPECT_EQ(e.StatusText(1), "");
    EXPECT_EQ(e.StatusText(2), "Insert");
    EXPECT_EQ(e.StatusText(3), "");
    // The same window each time.
    env->Informer->OpenScriptEditor();
    // The cast makes both sides the same interface type before the addresses are compared.
    EXPECT_EQ(env->Informer->Scripts().Editor(), static_cast<TSpecScriptEditorLink *>(&e));
}

TEST_F(SpecScriptEditorTest, StatusBarFollowsCaretModificationAndInsertMode)
{
    TfrmSpecScriptEditor &e = open();
    // The editor counts from 0 and the bar from 1, so (3, 7) shows as 4 and 8.
    e.Editor()->setCursorPosition(3, 7);
    QApplication::processEvents();  // the editor reports caret moves once it has painted
    EXPECT_EQ(e.StatusText(0), "    4 :     8");
    e.Editor()->insert(QStringLiteral("X"));
    EXPECT_EQ(e.StatusText(1), "Modified");
    e.Editor()->setOverwriteMode(true);
    // The mode is read after a caret move and a round of events, so the test does not demand that
    // switching alone refreshes the bar.
    e.Editor()->setCursorPosition(0, 1);
    QApplication::processEvents();
    EXPECT_EQ(e.StatusText(2), "Overwrite");
}

TEST_F(SpecScriptEditorTest, EditedLabelReachesTheInformerAfterTheRecompileQuestion)
{
    ASSERT_TRUE(focusRoomHeader());
    ASSERT_EQ(rows(), QStringList({"Width=320", "Height=200"}));
    TfrmSpecScriptEditor &e = open();
    // The quotes belong to the search text, so just the label in the script is matched.
    findText = "\"Width\"";
    replaceText = "\"Breadth\"";
    replaceAll = true;
    e.ExecuteAction(ActionID::SearchReplace);
    ASSERT_TRUE(e.IsModified());
    EXPECT_TRUE(env->Questions.empty());  // editing alone does not recompile

    // No: the old rows, and the question again next time.
    env->RecompileAnswer = false;
    // Declining leaves the question open: this display asks once and the next one asks again,
    // which makes the two questions counted below.
    redisplay();
    EXPECT_EQ(rows(), QStringList({"Width=320", "Height=200"}));
    env->RecompileAnswer = true;
    redisplay();
    ASSERT_EQ(env->Questions.size(), 2u);
    EXPECT_EQ(env->Questions[0], "Specification script has been modified since last compile. Recompile?");
    EXPECT_EQ(rows(), QStringList({"Breadth=320", "Height=200"}));
    // Yes saved the text, every line ending with CR LF.
    EXPECT_FALSE(e.IsModified());
    EXPECT_EQ(ReadWholeFile(env->ScriptPath),
              "RMHD\r\n{\r\n  OFFSET 8;\r\n  WORD \"Breadth\";\r\n  WORD \"Height\";\r\n}\r\n");
    redisplay();
    // After a successful compile the script counts as current, so a third display adds no
    // question.
    EXPECT_EQ(env->Questions.size(), 2u);
}

TEST_F(SpecScriptEditorTest, ControlSSavesAtOnce)
{
    TfrmSpecScriptEditor &e = open();
    EXPECT_EQ(e.SaveAction()->shortcut(), QKeySequence(QKeySequence::Save));
    e.Editor()->setCursorPosition(0, 0);
    // Inserted with a bare LF on purpose; the saved file must hold CR LF there as well.
    e.Editor()->insert(QStringLiteral("// a note\n"));
    ASSERT_TRUE(e.IsModified());
    // The shortcut belongs to the window and works only while that window is active.
    QApplication::setActiveWindow(&e);
    QTest::keyClick(e.Editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(e.IsModified());
    // Searching backwards from position 0 finds the text only at the very start, so this tests for
    // a prefix.
    EXPECT_EQ(ReadWholeFile(env->ScriptPath).rfind("// a note\r\nRMHD\r\n", 0), 0u);
    EXPECT_EQ(e.StatusText(1), "");
    EXPECT_TRUE(e.LastMessage().startsWith("Saved "));
    EXPECT_TRUE(env->Questions.empty()) << "saving does not compile";
}

TEST_F(SpecScriptEditorTest, CompileAndApplyShowsTheEditOnTheFocusedBlockAtOnce)
{
    ASSERT_TRUE(focusRoomHeader());
    TfrmSpecScriptEditor &e = open();
    findText = "\"Width\"";
    replaceText = "\"Breadth\"";
    replaceAll = true;
    e.ExecuteAction(ActionID::SearchReplace);
    // The replacement sits in the editor, but the rows still come from the script compiled before.
    EXPECT_EQ(rows(), QStringList({"Width=320", "Height=200"}));
    EXPECT_TRUE(e.CompileAndApply());
    // No redisplay() comes before this: applying has to refresh the focused block itself.
    EXPECT_EQ(rows(), QStringList({"Breadth=320", "Height=200"}));
    EXPECT_TRUE(env->Questions.empty()) << "applied without asking";
    EXPECT_FALSE(e.IsModified());
    EXPECT_NE(ReadWholeFile(env->ScriptPath).find("Breadth"), std::string::npos);
    EXPECT_EQ(e.LastMessage(), "Compiled and applied");
}

TEST_F(SpecScriptEditorTest, ACompileErrorPutsTheCaretOnItsLine)
{
    ASSERT_TRUE(focusRoomHeader());
    TfrmSpecScriptEditor &e = open();
    // The semicolon after "Width" is left out to make the compile fail.
    e.Editor()->setText(QStringLiteral("RMHD\r\n{\r\n  OFFSET 8;\r\n  WORD \"Width\"\r\n}\r\n"));
    EXPECT_FALSE(e.CompileAndApply());
    const std::optional<TSpecScriptCompileError> &error = env->Informer->Scripts().LastCompileError();
    ASSERT_TRUE(error.has_value());
    int line = 0, column = 0;
    e.Editor()->getCursorPosition(&line, &column);
    // The caret line counts from 0 and the error's line from 1.
    EXPECT_EQ(line + 1, error->Line);
    EXPECT_EQ(e.LastMessage().toStdString(), error->Message);
    EXPECT_EQ(env->Env.Errors.size(), 1u) << "and the log has it";
}

TEST_F(SpecScriptEditorTest, ClosingWithChangesAndNoKeepsFileAndCompiledScript)
{
    ASSERT_TRUE(focusRoomHeader());
    TfrmSpecScriptEditor &e = open();
    e.Editor()->setText(QStringLiteral("RMHD { OFFSET 8; WORD \"Other\"; }\r\n"));
    saveAnswer = false;
    e.close();
    ASSERT_EQ(saveQuestions, QStringList({"Specification script has been modified. Save changes?"}));
    // The link is dropped as soon as the window closes, although the window object still exists.
    EXPECT_EQ(env->Informer->Scripts().Editor(), nullptr);
    // Closing only schedules the deletion. No event loop runs here, so the pending deletion is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(ReadWholeFile(env->ScriptPath), Script);
    redisplay();
    // The edit went away with the window, so the file and the compiled script agree again and
    // there is nothing to ask.
    EXPECT_TRUE(env->Questions.empty());
    EXPECT_EQ(rows(), QStringList({"Width=320", "Height=200"}));

    // The next command makes a new window with the file's text.
    TfrmSpecScriptEditor &again = open();
    EXPECT_EQ(again.Editor()->text().toStdString(), Script);
}

TEST_F(SpecScriptEditorTest, ClosingWithChangesAndYesSaves)
{
    TfrmSpecScriptEditor &e = open();
    // Has a bare LF and no line end at the bottom; saving turns the first into CR LF and adds the
    // second.
    e.Editor()->setText(QStringLiteral("// changed\nRMHD { }"));
    saveAnswer = true;
    e.close();
    EXPECT_EQ(saveQuestions.size(), 1);
    EXPECT_EQ(ReadWholeFile(env->ScriptPath), "// changed\r\nRMHD { }\r\n");
}

TEST_F(SpecScriptEditorTest, ClosingUnchangedAsksNothing)
{
    open().close();
    EXPECT_TRUE(saveQuestions.isEmpty());
    EXPECT_EQ(env->Informer->Scripts().Editor(), nullptr);
}

TEST_F(SpecScriptEditorTest, EditorGoesWithTheInformer)
{
    open();
    QPointer<TfrmSpecScriptEditor> closed = editor;
    // No deferred deletions are delivered afterwards, so the open window must be deleted during
    // the reset itself.
    env.reset();
    EXPECT_TRUE(closed.isNull());
}

TEST_F(SpecScriptEditorTest, ClosedEditorOutlivingTheInformerDoesNotReachIt)
{
    open().close();
    // The reverse order of the test above: the informer goes while the closed window still waits
    // for its deletion, so the window's destructor runs without an informer.
    env.reset();
    ASSERT_FALSE(editor.isNull());  // its deletion is still pending
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}

TEST_F(SpecScriptEditorTest, ReopeningDiscardsUnsavedEdits)
{
    TfrmSpecScriptEditor &e = open();
    e.Editor()->setText(QStringLiteral("lost"));
    // The command reuses the open window but loads the file again, so the unsaved text is
    // replaced.
    env->Informer->OpenScriptEditor();
    EXPECT_EQ(e.Editor()->text().toStdString(), Script);
    EXPECT_FALSE(e.IsModified());
}

TEST_F(SpecScriptEditorTest, WithoutAScriptFileTheEditorOpensEmptyAndSavingCreatesIt)
{
    // Removed after the environment was set up and before the editor reads it.
    std::filesystem::remove(env->ScriptPath);
    TfrmSpecScriptEditor &e = open();
    EXPECT_TRUE(e.Editor()->text().isEmpty());
    e.Editor()->setText(QStringLiteral("RMHD { OFFSET 8; WORD \"W\"; }"));
    e.Save();
    EXPECT_EQ(ReadWholeFile(env->ScriptPath), "RMHD { OFFSET 8; WORD \"W\"; }\r\n");
    EXPECT_FALSE(e.IsModified());
}

TEST_F(SpecScriptEditorTest, FindStartsFromTheWordAtTheCaretAndSelectsTheMatch)
{
    TfrmSpecScriptEditor &e = open();
    e.Editor()->setCursorPosition(2, 4);  // in OFFSET
    findText = "Height";
    e.ExecuteAction(ActionID::SearchFind);
    ASSERT_EQ(dialogs, QList<bool>({false}));
    EXPECT_EQ(dialogStart.TextToFind, "OFFSET");
    EXPECT_FALSE(dialogStart.SelectedOnly);
    EXPECT_TRUE(dialogStart.PromptOnReplace);
    EXPECT_EQ(e.Editor()->selectedText(), "Height");
    EXPECT_TRUE(messages.isEmpty());
    // A search text is now stored; in a fresh editor this command is disabled.
    EXPECT_TRUE(e.IsActionEnabled(ActionID::SearchAgain));
}

TEST_F(SpecScriptEditorTest, NothingFoundSaysSoAndCollapsesTheSelection)
{
    TfrmSpecScriptEditor &e = open();
    findText = "Depth";
    e.ExecuteAction(ActionID::SearchFind);
    EXPECT_EQ(messages, QStringList({"\"Depth\" not found"}));
    // The search begins with no selection and a miss must not leave one behind.
    EXPECT_FALSE(e.Editor()->hasSelectedText());
}

TEST_F(SpecScriptEditorTest, PromptedReplaceAllStopsAtCancelAndKeepsEarlierReplacements)
{
    TfrmSpecScriptEditor &e = open();
    e.Editor()->setText(QStringLiteral("WORD WORD WORD WORD"));
    findText = "WORD";
    replaceText = "BYTE";
    replaceAll = true;
    prompt = true;
    // The first WORD is replaced, the second skipped, and the third ends the run, so the fourth is
    // not asked about.
    answers = {TReplaceAnswer::Yes, TReplaceAnswer::No, TReplaceAnswer::Cancel};
    e.ExecuteAction(ActionID::SearchReplace);
    EXPECT_EQ(e.Editor()->text(), "BYTE WORD WORD WORD");
    ASSERT_EQ(replaceQuestions.size(), 3);
    EXPECT_EQ(replaceQuestions[0], "Replace this occurence of \"WORD\"?");
    // Stopping at Cancel is not reported as "not found".
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SpecScriptEditorTest, AllAnswerReplacesTheRestWithoutAsking)
{
    TfrmSpecScriptEditor &e = open();
    e.Editor()->setText(QStringLiteral("WORD WORD WORD"));
    findText = "WORD";
    replaceText = "DWORD";
    replaceAll = true;
    prompt = true;
    // No keeps the first match, All takes the second and third without further questions. The
    // replacement DWORD contains WORD, so the search has to go on behind the inserted text.
    answers = {TReplaceAnswer::No, TReplaceAnswer::All};
    e.ExecuteAction(ActionID::SearchReplace);
    EXPECT_EQ(e.Editor()->text(), "WORD DWORD DWORD");
    EXPECT_EQ(replaceQuestions.size(), 2);
}

TEST_F(SpecScriptEditorTest, DelegatedCommandsFollowTheEditorState)
{
    TfrmSpecScriptEditor &e = open();
    for (int id : {ActionID::EditSelectAll, ActionID::SearchFind, ActionID::SearchReplace, ActionID::SearchGoTo})
        EXPECT_TRUE(e.IsActionEnabled(id)) << id;
    // Nothing is edited, selected or searched for yet, which rules out undo, the clipboard
    // commands and searching again.
    for (int id : {ActionID::EditUndo, ActionID::EditRedo, ActionID::EditCut, ActionID::EditCopy,
                   ActionID::EditDelete, ActionID::SearchAgain, ActionID::ViewZoomIn, ActionID::ToolsHexViewer})
        EXPECT_FALSE(e.IsActionEnabled(id)) << id;

    e.ExecuteAction(ActionID::EditSelectAll);
    for (int id : {ActionID::EditCut, ActionID::EditCopy, ActionID::EditDelete})
        EXPECT_TRUE(e.IsActionEnabled(id)) << id;
    e.ExecuteAction(ActionID::EditDelete);
    EXPECT_TRUE(e.Editor()->text().isEmpty());
    EXPECT_TRUE(e.IsActionEnabled(ActionID::EditUndo));
    e.ExecuteAction(ActionID::EditUndo);
    EXPECT_EQ(e.Editor()->text().toStdString(), Script);
    EXPECT_TRUE(e.IsActionEnabled(ActionID::EditRedo));
    e.ExecuteAction(ActionID::SearchGoTo);  // does nothing
    EXPECT_EQ(e.Editor()->text().toStdString(), Script);
}

TEST_F(SpecScriptEditorTest, HighlighterColoursTheScript)
{
    TfrmSpecScriptEditor &e = open();
    EXPECT_STREQ(e.Highlighter()->language(), "Delvorin Spec Language");
    // Comments nest: the first closing mark ends the inner one, so the c on the second line still
    // belongs to the outer one until the third line.
    e.Editor()->setText(QStringLiteral("/* a\n/* b */ c\n*/ WORD \"x\" 0x1F; // end"));
    // Styles the whole text now; otherwise the editor does so when it paints, and the styles read
    // below might not be set.
    e.Editor()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const QString text = e.Editor()->text();
    auto styleAt = [&e, &text](const QString &piece) {
        // A character index serves as a byte position here because the text is plain ASCII.
        const qsizetype at = text.indexOf(piece);
        return int(e.Editor()->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
    };
    EXPECT_EQ(styleAt("c\n"), dsComment);  // still inside the outer comment
    EXPECT_EQ(styleAt("WORD"), dsReservedWord);
    EXPECT_EQ(styleAt("\"x\""), dsString);
    EXPECT_EQ(styleAt("0x1F"), dsHexadecimal);
    EXPECT_EQ(styleAt(";"), dsSymbol);
    EXPECT_EQ(styleAt("// end"), dsComment);

    // Closing the outer comment early recolours the lines after it.
    e.Editor()->setText(QStringLiteral("/* a */\nc WORD"));
    e.Editor()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    // Position 8 is the c: seven characters of comment and one line break come before it.
    EXPECT_EQ(int(e.Editor()->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 8ul)), dsIdentifier);
}

TEST_F(SpecScriptEditorTest, EditingTheShippedScriptRenamesTheRoadRoomWidth)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/scummc6.001");
    start(std::nullopt);  // a copy of the shipped script
    ASSERT_TRUE(env->Env.Open(path));
    ASSERT_TRUE(env->Env.Explorer.GotoBlock(QString::fromStdString(path), 43, QStringLiteral("RMHD")));
    ASSERT_TRUE(rows().contains("Width=488"));
    TfrmSpecScriptEditor &e = open();
    findText = "\"Width\"";
    replaceText = "\"Room width\"";
    replaceAll = true;
    e.ExecuteAction(ActionID::SearchReplace);
    // redisplay() would pass the small room file that start() wrote, while the focused block
    // belongs to the shipped game.
    env->Window->DisplayBlock(path, env->Env.Explorer.FocusedBlock());
    // The answer was not set here; the environment's own one lets the compile go ahead, as the new
    // row shows.
    EXPECT_EQ(env->Questions.size(), 1u);
    EXPECT_TRUE(rows().contains("Room width=488")) << rows().join(", ").toStdString();
    EXPECT_TRUE(rows().contains("Height=144"));
    EXPECT_NE(ReadWholeFile(env->ScriptPath).find("WORD \"Room width\";\r\n"), std::string::npos);
}

}  // namespace
