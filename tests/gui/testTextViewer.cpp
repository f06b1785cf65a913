// The text viewer with a real text entry of a bundle: showing it, the status
// bar, find and search again in both directions, the find and replace
// dialogs, replacing, and the highlighter of decompiled scripts.
#include "viewerTestSupport.h"

#include "compSearchTextDialog.h"
#include "decoderPlainText.h"
#include "decompilerSCUMM.h"
#include "formFindTextDialog.h"
#include "formReplaceTextDialog.h"
#include "formTextViewer.h"
#include "frameTextViewer.h"
#include "gameFixtures.h"
#include "scratchFolder.h"
#include "uEditorSearch.h"
#include "uLuaUndump.h"
#include "uDecoderTable.h"
#include "uHandlerTable.h"
#include "uSCUMMHighlighter.h"
#include "uViewerMan.h"
#include "uViewerTable.h"

#include <Qsci/qscilexerlua.h>
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>

using namespace viewertest;

namespace {

// Checks the text viewer through a real bundle entry, then the search dialogs, the replacing and
// the highlighters on their own. For the entry, the analyzer finds the block, a decoder gives its
// lines, and the viewer manager puts them in a window with an editor pane. TSearchInfo ties the
// searching together: dialogs fill it, the viewer keeps it for searching again, and
// ReplaceInEditor follows it. Expected positions count from 0 in this text, where "text" spans 6
// to 10 on the first line and "line" 7 to 11 on the second.
const std::string kReadmeText = "Plain text entry\nsecond line";

// Runs work on the next modal dialog that opens (once the event loop runs).
template <class Dialog, class Work>
void onNextDialog(Work work)
{
    // Call this before the command that opens the dialog: the command blocks, and the dialog's own
    // event loop runs the work. The work must close the dialog, or the command does not return.
    // Variables it captures by reference have to live until then.
    QTimer::singleShot(0, [work] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog came up";
        work(*dialog);
    });
}

// The text entry "readme.txt" of the plain bundle, shown in the text viewer.
class TextViewer : public TGuiTest {
protected:
    void SetUp() override
    {
        path = std::string(DELVORIN_SHARED_DATA) + "/grim/scripts.lab";
        // Skipping in SetUp also keeps the test body from running, so tests can rely on the
        // pointers set below.
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "real game files missing: " << path;
        ASSERT_TRUE(files.OpenFile(path));
        analyzer.SetFile(path);
        ASSERT_TRUE(analyzer.FindBlock("readme.txt", path, nullptr, 0, readme, true));
        handler = man.RegisterViewer(ViewerClassOf<TfrmTextViewer>());
        // Shows the entry with the fixture's own decoder, without going through the program's
        // decoder table.
        man.ShowBlockWith(handler, &decoder, readme, QString::fromStdString(path));
        window = static_cast<TfrmTextViewer *>(man.GetViewerWindow(handler));
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->ActiveFrame(), nullptr);
        editor = window->ActiveFrame()->Editor();
        // Messages are collected in place of being shown, so a test can compare their exact text.
        window->ShowMessage = [this](const QString &text) { messages.push_back(text.toStdString()); };
    }

    // Searches again with these options from the caret at (line, index).
    bool searchFrom(int line, int index, const QString &text, bool backward = false, bool caseSensitive = false,
                    bool wholeWords = false, bool entireScope = false)
    {
        // Setting the caret also drops any selection, so a match left from an earlier search
        // cannot shift the starting point.
        editor->setCursorPosition(line, index);
        // A reference to the window's stored options: what is set here stays for later calls of
        // SearchAgain().
        TSearchInfo &info = window->SearchInfo();
        info.TextToFind = text;
        info.Backward = backward;
        info.CaseSensitive = caseSensitive;
        info.WholeWordsOnly = wholeWords;
        info.EntireScope = entireScope;
        info.SelectedOnly = false;
        return window->SearchAgain();
    }
    struct TSelection {
        int LineFrom, IndexFrom, LineTo, IndexTo;
        bool operator==(const TSelection &) const = default;
    };
    // The end index lies just behind the last selected character, so a single letter at 6 gives 6
    // and 7.
    TSelection selection() const
    {
        TSelection s{};
        editor->getSelection(&s.LineFrom, &s.IndexFrom, &s.LineTo, &s.IndexTo);
        return s;
    }
    std::pair<int, int> caret() const
    {
        int line = 0, index = 0;
        editor->getCursorPosition(&line, &index);
        return {line, index};
    }

    // The order matters: the analyzer uses files and log, the context uses the analyzer, and the
    // decoder uses the context. The viewer manager comes later and is therefore destroyed before
    // them.
    std::string path;
    TKeptLog log;
    TSCUMMFileHandler files;
    TAnalyzer analyzer{files, log.Log};
    TDecoderContext context{files, analyzer, log.Log};
    TPlainTextDecoder decoder{context};
    TBlock readme;
    TViewerMan man{Environment(log.Log)};
    int handler = -1;
    // Window and editor are borrowed from the viewer manager and its pane; the fixture does not
    // delete them.
    TfrmTextViewer *window = nullptr;
    QsciScintilla *editor = nullptr;
    std::vector<std::string> messages;
};

TEST_F(TextViewer, ShowsTheEntrysLinesReadOnlyWithTheCaretInTheStatusBar)
{
    EXPECT_EQ(editor->text().toStdString(), kReadmeText);
    EXPECT_TRUE(editor->isReadOnly());
    // The title names the entry, its bundle and the entry's place in it.
    EXPECT_EQ(window->windowTitle().toStdString(), "Text Viewer - readme.txt in scripts.lab at 594");
    EXPECT_EQ(window->StatusText(0).toStdString(), "    1 :     1");
    editor->setCursorPosition(1, 3);
    EXPECT_EQ(window->StatusText(0).toStdString(), "    2 :     4");
    EXPECT_TRUE(window->StatusText(1).isEmpty());
    EXPECT_EQ(editor->lexer(), nullptr) << "plain text has no highlighter";
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_DEFAULT), 10)
        << "13 pixels are 10 points";
}

TEST_F(TextViewer, ActionsNeedAPaneAndFollowTheSelectionAndSearchText)
{
    // Copying needs a selection and searching again needs a search text, and neither exists yet.
    EXPECT_FALSE(window->IsActionEnabled(ActionID::EditCopy));
    EXPECT_TRUE(window->IsActionEnabled(ActionID::EditSelectAll));
    EXPECT_TRUE(window->IsActionEnabled(ActionID::SearchFind));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::SearchAgain));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::SearchReplace)) << "the viewer does not edit";
    EXPECT_FALSE(window->IsActionEnabled(ActionID::ViewZoomIn));

    window->ExecuteAction(ActionID::EditSelectAll);
    EXPECT_EQ(editor->selectedText().toStdString(), kReadmeText);
    EXPECT_TRUE(window->IsActionEnabled(ActionID::EditCopy));
    // Storing a text is enough to enable searching again; no search has to run first.
    window->SearchInfo().TextToFind = "line";
    EXPECT_TRUE(window->IsActionEnabled(ActionID::SearchAgain));

    // Closing the file takes the pane away while the window remains. The stored search text is
    // still "line", yet without a pane the action must be off.
    man.FileClosed(path);
    for (int id : {ActionID::EditCopy, ActionID::EditSelectAll, ActionID::SearchFind, ActionID::SearchAgain})
        EXPECT_FALSE(window->IsActionEnabled(id)) << id;
}

TEST_F(TextViewer, SearchesForwardFromTheCaretAndGoesOn)
{
    // Without case sensitivity "T" finds the small t, which stands at 6, 9 and 13 of the first
    // line and nowhere in the second.
    ASSERT_TRUE(searchFrom(0, 0, "T"));
    EXPECT_EQ(selection(), (TSelection{0, 6, 0, 7})) << "the t of text";
    EXPECT_EQ(caret(), std::make_pair(0, 7));
    EXPECT_TRUE(window->SearchAgain());
    EXPECT_EQ(selection(), (TSelection{0, 9, 0, 10}));
    EXPECT_TRUE(window->SearchAgain());
    EXPECT_EQ(selection(), (TSelection{0, 13, 0, 14})) << "the t of entry";
    // There is no fourth t, and the search does not wrap round to the first.
    EXPECT_FALSE(window->SearchAgain());
    EXPECT_EQ(messages, std::vector<std::string>{"\"T\" not found"});
    EXPECT_EQ(caret(), std::make_pair(0, 14)) << "a forward miss leaves the caret at the selection's end";
    EXPECT_FALSE(editor->hasSelectedText());
}

TEST_F(TextViewer, SearchesBackwardFromTheCaret)
{
    // (1, 11) is the end of the text, so the search goes back through the whole of it.
    ASSERT_TRUE(searchFrom(1, 11, "n", true));
    EXPECT_EQ(selection(), (TSelection{1, 9, 1, 10})) << "the n of line";
    // Were the caret at the match's end, the next backward search would find the same letter
    // again.
    EXPECT_EQ(caret(), std::make_pair(1, 9)) << "the caret at the match's start";
    EXPECT_TRUE(window->SearchAgain());
    EXPECT_EQ(selection(), (TSelection{1, 4, 1, 5})) << "the n of second";
    EXPECT_TRUE(window->SearchAgain());
    EXPECT_EQ(selection(), (TSelection{0, 12, 0, 13})) << "over the line break, the n of entry";
}

TEST_F(TextViewer, ABackwardMissLeavesTheCaretAtTheStartOfTheFormerSelection)
{
    ASSERT_TRUE(searchFrom(1, 0, "line"));
    EXPECT_EQ(selection(), (TSelection{1, 7, 1, 11}));
    window->SearchInfo().TextToFind = "missing";
    // The direction changes while "line" is selected. A backward miss ends at the selection's
    // start, 7, where a forward one ends at its end.
    window->SearchInfo().Backward = true;
    EXPECT_FALSE(window->SearchAgain());
    EXPECT_EQ(messages, std::vector<std::string>{"\"missing\" not found"});
    EXPECT_FALSE(editor->hasSelectedText());
    EXPECT_EQ(caret(), std::make_pair(1, 7));
}

TEST_F(TextViewer, CaseWholeWordsAndScopeDecideWhatMatches)
{
    // Each row gives a text, its options, the caret and the expected result. "tex" as a whole word
    // fails because a t follows it. Backward from (0, 3) just "Pla" lies ahead, so "line" needs
    // the entire scope, which starts such a search from the end of the text.
    const struct {
        const char *Text;
        bool CaseSensitive, WholeWords, EntireScope, Backward;
        int FromLine, FromIndex;
        bool Found;
        TSelection Match;
    } cases[] = {
        {"plain", false, false, false, false, 0, 0, true, {0, 0, 0, 5}},
        {"plain", true, false, false, false, 0, 0, false, {}},
        {"Plain", true, false, false, false, 0, 0, true, {0, 0, 0, 5}},
        {"tex", false, false, false, false, 0, 0, true, {0, 6, 0, 9}},
        {"tex", false, true, false, false, 0, 0, false, {}},
        {"text", false, true, false, false, 0, 0, true, {0, 6, 0, 10}},
        // From the caret only what lies after it, unless the entire scope is asked for.
        {"Plain", false, false, false, false, 1, 0, false, {}},
        {"Plain", false, false, true, false, 1, 0, true, {0, 0, 0, 5}},
        {"line", false, false, false, true, 0, 3, false, {}},
        {"line", false, false, true, true, 0, 3, true, {1, 7, 1, 11}},
    };
    for (const auto &c : cases) {
        // Cleared for each row, so a miss must produce exactly one message of its own.
        messages.clear();
        const bool found =
            searchFrom(c.FromLine, c.FromIndex, c.Text, c.Backward, c.CaseSensitive, c.WholeWords, c.EntireScope);
        EXPECT_EQ(found, c.Found) << c.Text;
        if (c.Found)
            EXPECT_EQ(selection(), c.Match) << c.Text;
        else
            EXPECT_EQ(messages.size(), 1u) << c.Text;
    }
}

TEST_F(TextViewer, SelectedOnlySearchesInsideTheSelection)
{
    editor->setSelection(1, 0, 1, 6);  // "second"
    TSearchInfo &info = window->SearchInfo();
    // Assigns through the reference, so the window's own options are reset to their defaults.
    info = TSearchInfo{};
    info.SelectedOnly = true;
    info.TextToFind = "e";
    ASSERT_TRUE(window->SearchAgain());
    EXPECT_EQ(selection(), (TSelection{1, 1, 1, 2}));
    // The first search left just the found "e" selected, so "second" has to be selected again.
    editor->setSelection(1, 0, 1, 6);
    // "line" is in the text but starts at 7, behind the selection's end at 6.
    info.TextToFind = "line";
    EXPECT_FALSE(window->SearchAgain());
}

TEST_F(TextViewer, FindAsksWithTheWordAtTheCaretAndSearchesWithTheAnswer)
{
    editor->setSelection(0, 6, 0, 10);  // "text", caret at its end
    TSearchInfo offered;
    // Capturing by reference works because the command below returns only after the dialog has
    // closed.
    onNextDialog<TfrmFindTextDialog>([&](TfrmFindTextDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Find Text");
        dialog.GetSearchInfo(offered);
        dialog.cbSearchText->setEditText("LINE");
        // The selection had made the dialog offer "selected only"; without this choice the search
        // would stay inside "text".
        dialog.rbGlobal->setChecked(true);
        dialog.btnOK->click();
    });
    window->ExecuteAction(ActionID::SearchFind);
    EXPECT_EQ(offered.TextToFind, "text");
    EXPECT_TRUE(offered.SelectedOnly) << "something was selected";
    EXPECT_EQ(window->SearchInfo().TextToFind, "LINE");
    // "LINE" matches the small letters, since case sensitivity was left off.
    EXPECT_EQ(selection(), (TSelection{1, 7, 1, 11}));

    // Cancelling changes nothing.
    onNextDialog<TfrmFindTextDialog>([](TfrmFindTextDialog &dialog) {
        // Typed and then cancelled: neither the stored search text nor the selection may take it
        // over.
        dialog.cbSearchText->setEditText("entry");
        dialog.btnCancel->click();
    });
    window->ExecuteAction(ActionID::SearchFind);
    EXPECT_EQ(window->SearchInfo().TextToFind, "LINE");
    EXPECT_EQ(selection(), (TSelection{1, 7, 1, 11}));

    // Search Again goes on with the stored options: nothing after "line".
    window->ExecuteAction(ActionID::SearchAgain);
    EXPECT_EQ(messages, std::vector<std::string>{"\"LINE\" not found"});
}

// The informer's way: its button for the entry, pressed, shows the entry in
// the program's text viewer.
TEST_F(TextViewer, TheInformersButtonOpensTheEntryInTheProgramsTextViewer)
{
    TDecoderSet decoders(context);
    TViewerSet viewers(Environment(log.Log));
    // ShowBlock gets nothing but numbers from the button, so the viewer manager needs the decoders
    // to look one up.
    viewers.Manager().SetDecoders(&decoders.Manager());
    const std::vector<TInformerButton> buttons = InformerButtons(decoders.Manager(), path, readme);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].Caption, "View Text");
    EXPECT_EQ(buttons[1].Caption, "Save Text File") << "and it saves as itself";
    viewers.Manager().ShowBlock(buttons[0].HandlerNumber, buttons[0].DecoderNumber, readme,
                                QString::fromStdString(path));
    // The cast checks the window's type as well: null here would mean that the button led to
    // another viewer.
    auto *shown = dynamic_cast<TfrmTextViewer *>(viewers.Manager().GetViewerWindow(buttons[0].HandlerNumber));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->ActiveFrame(), nullptr);
    EXPECT_EQ(shown->ActiveFrame()->Editor()->text().toStdString(), kReadmeText);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(TextViewer, ClosingThePaneClosesTheWindow)
{
    window->ClosePane(window->ActivePaneNumber());
    // The last pane takes the window off the screen, but the object remains and can still be asked
    // for its title.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Text Viewer");
}

// A room's texts, through its button in the informer, in the text viewer:
// the heading line, then a line per text with its place.
TEST(GameTextsView, TheRoomsButtonListsItsTextsInTheTextViewer)
{
    // This test has no GUI fixture, so it sets up the application itself before any widget exists.
    App();
    fixtures::ScratchFolder scratch;
    const fixtures::Game game = fixtures::ChunkedGame(6, fixtures::Scripts::Talking);
    // Only game.001 is opened below, but the room's name in the list comes from this index file
    // beside it.
    fixtures::WriteFile(scratch.File("game.000"), game.Index);
    const std::string path = scratch.File("game.001");
    fixtures::WriteFile(path, game.Resource);
    TKeptLog log;
    TSCUMMFileHandler files;
    TAnalyzer analyzer(files, log.Log);
    ASSERT_TRUE(files.OpenFile(path));
    // Set by hand to match the version the game was built with, before the analyzer starts on the
    // file.
    files.GetFile(path)->SetGameVersion(6);
    analyzer.SetFile(path);
    TBlock room;
    // Finds the room by its offset, which the built game records under a name, so the test keeps
    // working if the layout moves.
    ASSERT_TRUE(analyzer.FindBlock("LFLF", path, nullptr, int32_t(game.At.at("room3.container")), room, true));
    ASSERT_EQ(room.Spec->Tag, "LFLF");

    TDecoderSet decoders(TDecoderContext{files, analyzer, log.Log});
    TViewerSet viewers(Environment(log.Log));
    viewers.Manager().SetDecoders(&decoders.Manager());
    const std::vector<TInformerButton> buttons = InformerButtons(decoders.Manager(), path, room);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].Caption, "View Texts");
    viewers.Manager().ShowBlock(buttons[0].HandlerNumber, buttons[0].DecoderNumber, room, QString::fromStdString(path));
    auto *shown = dynamic_cast<TfrmTextViewer *>(viewers.Manager().GetViewerWindow(buttons[0].HandlerNumber));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->ActiveFrame(), nullptr);
    const QStringList lines = shown->ActiveFrame()->Editor()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 8);  // the heading, the room's name, its object's name and verb, four scripts
    // Seven columns separated by tabs; the lines below must keep this order.
    EXPECT_EQ(lines[0], "file\troom\tresource\tblock\toffset\tkind\ttext");
    EXPECT_EQ(lines[1], "game.000\t3\troom 3\t0\t9\troom-name\tlab");
    // The script's offset is taken from the built game, not written as a number. Bytes that cannot
    // be shown in the text appear as a backslash and three decimal digits.
    EXPECT_EQ(lines[7], QString::fromStdString("game.001\t3\tscript 42\t" + std::to_string(game.At.at("script42")) +
                                               "\t9\tsay-line-simple-default\tscript42 waits\\255\\003then ends"));
    EXPECT_TRUE(log.Errors().empty());
    viewers.Manager().FileClosed(QString::fromStdString(path));
}

// ---- the dialogs -------------------------------------------------------------

class SearchDialogs : public TGuiTest {
protected:
};

TEST_F(SearchDialogs, TheFindDialogShowsAndReturnsEveryOption)
{
    TfrmFindTextDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Find Text");
    // Runs with the options off and then on, so one that is stuck at either value is noticed.
    for (bool on : {false, true}) {
        TSearchInfo in;
        in.CaseSensitive = in.WholeWordsOnly = in.RegularExpressions = on;
        in.Backward = in.SelectedOnly = in.EntireScope = on;
        in.TextToFind = on ? "abc" : "";
        in.ReplaceWith = "kept";
        in.PromptOnReplace = !on;
        dialog.SetSearchInfo(in);
        EXPECT_EQ(dialog.rbBackward->isChecked(), on);
        EXPECT_EQ(dialog.rbForward->isChecked(), !on);
        EXPECT_EQ(dialog.rbSelectedOnly->isChecked(), on);
        EXPECT_EQ(dialog.rbEntireScope->isChecked(), on);
        TSearchInfo out;
        // The find dialog has no fields for the replacement and the prompt and must leave both
        // untouched. They are given the same values beforehand so that the comparison of whole
        // records can succeed.
        out.ReplaceWith = "kept";
        out.PromptOnReplace = !on;
        dialog.GetSearchInfo(out);
        EXPECT_EQ(out, in) << on;
    }
    EXPECT_EQ(dialog.xbSearchCaseSensitive->text(), "&Case sensitive");
    EXPECT_EQ(dialog.rbFromCursor->text(), "Fr&om cursor");
    EXPECT_EQ(dialog.cbSearchText->count(), 0) << "no history";
}

TEST_F(SearchDialogs, ReplaceAllIsSetExactlyWhenReplaceAllClosedTheDialog)
{
    TSearchTextDialog dialog(nullptr);
    dialog.SearchInfo.TextToFind = "old";
    // Starts as true so that closing with OK has to clear it, which the first part checks.
    dialog.SearchInfo.ReplaceAll = true;

    onNextDialog<TfrmReplaceTextDialog>([](TfrmReplaceTextDialog &form) {
        EXPECT_EQ(form.windowTitle(), "Replace Text");
        EXPECT_EQ(form.cbSearchText->currentText(), "old");
        EXPECT_TRUE(form.xbPrompt->isChecked());
        form.cbReplaceText->setEditText("new");
        form.btnOK->click();
    });
    // The argument asks for the replace form, and the result says whether it was accepted.
    ASSERT_TRUE(dialog.Execute(true));
    EXPECT_EQ(dialog.SearchInfo.ReplaceWith, "new");
    EXPECT_FALSE(dialog.SearchInfo.ReplaceAll);

    onNextDialog<TfrmReplaceTextDialog>([](TfrmReplaceTextDialog &form) {
        form.xbPrompt->setChecked(false);
        form.btnReplaceAll->click();
    });
    ASSERT_TRUE(dialog.Execute(true));
    // The same dialog object is used throughout, so the earlier OK had left this false and the
    // button must have set it.
    EXPECT_TRUE(dialog.SearchInfo.ReplaceAll);
    EXPECT_FALSE(dialog.SearchInfo.PromptOnReplace);

    // A copy of all options, to show that a cancelled dialog changes none of them, not even the
    // typed search text.
    const TSearchInfo before = dialog.SearchInfo;
    onNextDialog<TfrmReplaceTextDialog>([](TfrmReplaceTextDialog &form) {
        form.cbSearchText->setEditText("other");
        form.btnCancel->click();
    });
    EXPECT_FALSE(dialog.Execute(true));
    EXPECT_EQ(dialog.SearchInfo, before);
}

// ---- replacing (the editable editors' side of the search) ------------------

class Replacing : public TGuiTest {
protected:
    void SetUp() override
    {
        editor.setUtf8(false);
        editor.setText(QString::fromStdString(kReadmeText));
        // From the start of the text a forward search reaches everything, even without the entire
        // scope.
        editor.setCursorPosition(0, 0);
        info.TextToFind = "e";
        info.ReplaceWith = "E";
        // Prompting is off because some tests call ReplaceInEditor without a function to answer
        // questions.
        info.PromptOnReplace = false;
    }
    QsciScintilla editor;
    TSearchInfo info;
};

TEST_F(Replacing, ReplacesTheNextMatchOrAllOfThem)
{
    EXPECT_EQ(ReplaceInEditor(editor, info), 1);
    EXPECT_EQ(editor.text().toStdString(), "Plain tExt entry\nsecond line");

    info.ReplaceAll = true;
    info.EntireScope = true;
    // Four, although three letters change: without case sensitivity the E replaced above matches
    // again and counts, besides those in "entry", "second" and "line".
    EXPECT_EQ(ReplaceInEditor(editor, info), 4);
    EXPECT_EQ(editor.text().toStdString(), "Plain tExt Entry\nsEcond linE");
    // A single undo takes back the whole run but not the replacement made before it.
    editor.undo();
    EXPECT_EQ(editor.text().toStdString(), "Plain tExt entry\nsecond line") << "one undoable step";
}

TEST_F(Replacing, AReplacementHoldingTheTextIsNotSearchedAgain)
{
    info.TextToFind = "line";
    info.ReplaceWith = "line line";
    info.ReplaceAll = true;
    // The result holds "line" twice. A search that went on inside the inserted text would find it
    // again without end.
    EXPECT_EQ(ReplaceInEditor(editor, info), 1);
    EXPECT_EQ(editor.text().toStdString(), "Plain text entry\nsecond line line");

    info.Backward = true;
    info.EntireScope = true;
    info.TextToFind = "n";
    info.ReplaceWith = "nn";
    // Going backward, the search must continue in front of the inserted "nn". The five matches are
    // in "Plain", "entry", "second" and the two words "line".
    EXPECT_EQ(ReplaceInEditor(editor, info), 5);
    EXPECT_EQ(editor.text().toStdString(), "Plainn text enntry\nseconnd linne linne");
}

TEST_F(Replacing, ThePromptSkipsStopsOrReplacesTheRest)
{
    info.ReplaceAll = true;
    info.PromptOnReplace = true;
    info.EntireScope = true;
    // No keeps the e of "text", Yes replaces the one in "entry", All the one in "second" and,
    // without asking, the one in "line". That makes three replacements.
    std::vector<TReplaceAnswer> answers{TReplaceAnswer::No, TReplaceAnswer::Yes, TReplaceAnswer::All};
    std::vector<std::string> shown;
    size_t asked = 0;
    const int replaced = ReplaceInEditor(editor, info, [&] {
        // The match is selected while the question is open, so the user can see what it is about.
        shown.push_back(editor.selectedText().toStdString());
        return answers[asked++];
    });
    EXPECT_EQ(asked, 3u) << "no questions after All";
    EXPECT_EQ(shown, (std::vector<std::string>{"e", "e", "e"}));
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(editor.text().toStdString(), "Plain text Entry\nsEcond linE");

    editor.setText(QString::fromStdString(kReadmeText));
    asked = 0;
    // The replacement made before Cancel stays and is counted.
    answers = {TReplaceAnswer::Yes, TReplaceAnswer::Cancel};
    EXPECT_EQ(ReplaceInEditor(editor, info, [&] { return answers[asked++]; }), 1);
    EXPECT_EQ(editor.text().toStdString(), "Plain tExt entry\nsecond line");
}

TEST_F(Replacing, AReadOnlyEditorIsLeftAlone)
{
    editor.setReadOnly(true);
    info.ReplaceAll = true;
    // The result is 0 even though the text has matches.
    EXPECT_EQ(ReplaceInEditor(editor, info), 0);
    EXPECT_EQ(editor.text().toStdString(), kReadmeText);
}

// ---- the highlighter of decompiled scripts ---------------------------------

TEST(SCUMMHighlighter, StylesKeywordsNumbersStringsAndComments)
{
    using H = TSCUMMHighlighter;
    // Keywords ignore case but must be whole words, so "ifs" is an identifier. Hyphens,
    // underscores and digits can belong to one, as in "a-b_2". An apostrophe starts a comment that
    // runs to the end of the line, except inside a string.
    const struct {
        const char *Line;
        std::vector<H::TStyle> Styles;  // one per character
    } cases[] = {
        {"if x", {H::Keyword, H::Keyword, H::Default, H::Identifier}},
        {"While", std::vector<H::TStyle>(5, H::Keyword)},
        {"ifs", std::vector<H::TStyle>(3, H::Identifier)},
        {"a-b_2", std::vector<H::TStyle>(5, H::Identifier)},
        {"12 'x", {H::Number, H::Number, H::Default, H::Comment, H::Comment}},
        {"\"a'\"b", {H::String, H::String, H::String, H::String, H::Identifier}},
    };
    for (const auto &c : cases) {
        const QByteArray styles = H::StyleLine(QByteArray(c.Line));
        std::vector<H::TStyle> got;
        for (char s : styles)
            got.push_back(H::TStyle(s));
        EXPECT_EQ(got, c.Styles) << c.Line;
    }
    for (const char *keyword : {"ELSE", "IF", "JUMP", "LOOP", "REPEAT", "UNTIL", "WHILE", "until"})
        EXPECT_TRUE(H::IsKeyword(keyword)) << keyword;
    EXPECT_FALSE(H::IsKeyword("GOTO"));
}

TEST(SCUMMHighlighter, TheViewerPicksTheHighlighterByTheDecodersCode)
{
    App();
    TDecoderWorld world;
    TKeptLog log;
    TViewerMan man(Environment(log.Log));
    const int handler = man.RegisterViewer(ViewerClassOf<TfrmTextViewer>());
    // Pairs each highlighting code with the highlighter expected. Plain text and the script
    // listing expect neither.
    const struct {
        uint8_t Code;
        bool SCUMM;
        bool Lua;
    } cases[] = {{thPlain, false, false}, {thLua, false, true}, {thSCUMMListing, false, false}, {thSCUMMDecompiled, true, false}};
    for (const auto &c : cases) {
        TFakeTextDecoder decoder(world.Context());
        decoder.Highlighting = c.Code;
        decoder.Lines = {"if x == 10 'test", "  jump 5"};
        // The offset depends on the code, so each round shows a block at a different place.
        auto block = MakeBlock("SCRP", 10 * c.Code);
        man.ShowBlockWith(handler, &decoder, *block, "/g/game.001");
        auto *window = static_cast<TfrmTextViewer *>(man.GetViewerWindow(handler));
        TfrmeTextViewer *frame = window->ActiveFrame();
        QsciScintilla *editor = frame->Editor();
        // Compares with the pane's own highlighters, so a wrong one is noticed as well as a
        // missing one.
        EXPECT_EQ(editor->lexer() == frame->Highlighter(), c.SCUMM) << int(c.Code);
        EXPECT_EQ(editor->lexer() == static_cast<QsciLexer *>(frame->LuaHighlighter()), c.Lua) << int(c.Code);
        // The editor has no highlighter in some rounds, so its language is asked for only here.
        if (c.Lua) {
            EXPECT_STREQ(editor->lexer()->language(), "Lua");
        }
        if (c.SCUMM) {
            // Styles the whole text at once, since the styles are read before anything has been
            // painted.
            editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
            EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0UL), long(TSCUMMHighlighter::Keyword));
            // Position 11 is the apostrophe in the first line, after the eleven characters of "if
            // x == 10 ".
            EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 11UL), long(TSCUMMHighlighter::Comment));
            EXPECT_EQ(editor->lexer()->color(TSCUMMHighlighter::Comment), QColor(0, 0, 128));
            EXPECT_EQ(editor->lexer()->color(TSCUMMHighlighter::String), QColor(0, 128, 0));
        }
        // Decoder and block belong to this round, so their pane is closed before they go out of
        // scope.
        man.FileClosed(QString("/g/game.001"));
    }
}

// A compiled Lua script that cannot be read says why, in the pane and the log.
TEST(LuaViewer, ADamagedChunkShowsTheReasonInThePaneAndTheLog)
{
    App();
    TDecoderWorld world;
    TKeptLog log;
    TViewerMan man(Environment(log.Log));
    const int handler = man.RegisterViewer(ViewerClassOf<TfrmTextViewer>());
    // A decoder that fails in Decode but still names Lua as its highlighting, as a damaged file
    // would.
    struct TBrokenLua : TTextDecoder {
        using TTextDecoder::TTextDecoder;
        void Decode(const std::string &, TBlock &, std::vector<std::string> &) override
        {
            throw ELuaError("Bad signature in Lua file.");
        }
        uint8_t GetHighlighting(const std::string &, TBlock &) override { return thLua; }
    } decoder(world.Context());
    auto block = MakeBlock(".LUA", 0);
    // The exception must not get out of here: its message takes the place of the text, and the log
    // gets one error.
    man.ShowBlockWith(handler, &decoder, *block, "/g/scripts.lab");
    auto *window = static_cast<TfrmTextViewer *>(man.GetViewerWindow(handler));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->ActiveFrame(), nullptr);
    EXPECT_EQ(window->ActiveFrame()->Editor()->text(), "Bad signature in Lua file.");
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // Looks for the reason inside the entry, so the log may put more words around it.
    EXPECT_NE(errors[0].find("Bad signature in Lua file."), std::string::npos);
    man.FileClosed(QString("/g/scripts.lab"));
}

TEST(StructuredSource, TheContextItemRewritesDecompiledScriptsAsBlocks)
{
    App();
    const std::string path = std::string(DELVORIN_SHARED_DATA) + "/scumm6-road/tentacle.001";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "real game files missing: " << path;
    TDecoderWorld world;
    ASSERT_TRUE(world.Context().Files.OpenFile(path));
    world.Context().Analyzer.SetFile(path);
    // the global script that loops over the inventory
    TBlock script;
    ASSERT_TRUE(world.Context().Analyzer.FindBlockAt(86520, path, nullptr, script, true));
    // Declared before the pane, so it outlives it; the pane needs it again whenever the menu item
    // is switched.
    TSCUMMDecompiler decompiler(world.Context());
    TfrmeTextViewer frame;
    // Loads the pane directly, without a viewer manager or a window.
    ASSERT_TRUE(frame.Load(QString::fromStdString(path), script, &decompiler));
    EXPECT_TRUE(frame.OffersStructuredSource());
    EXPECT_FALSE(frame.StructuredSourceItem()->isChecked());
    EXPECT_FALSE(frame.Editor()->text().contains("while ("));

    // Switching the item rewrites the text at once, with no new Load. Switching it back must bring
    // the jumps back.
    frame.StructuredSourceItem()->setChecked(true);
    EXPECT_TRUE(frame.Editor()->text().contains("while (locvar1 < 8) {"));
    frame.StructuredSourceItem()->setChecked(false);
    EXPECT_FALSE(frame.Editor()->text().contains("while ("));
    EXPECT_TRUE(frame.Editor()->text().contains("jump 38"));

    TFakeTextDecoder other(world.Context());
    TBlock plain;
    // The same pane with another decoder: the offer depends on the decoder and must go away again.
    frame.Load(QString::fromStdString(path), plain, &other);
    EXPECT_FALSE(frame.OffersStructuredSource());
}

} // namespace
