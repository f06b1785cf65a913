// The manager: compiling the script file, recompiling when it changed or
// the editor holds changes, and running a block's declaration on an open file.
#include "uSpecScript.h"
#include "uSpecScriptErrors.h"

#include "uBlockTypes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TRows = std::vector<std::pair<std::string, std::string>>;

// Runs the script manager against a real script file and a 14-byte game file, both made anew for
// each test. A test writes the script, lets the manager compile it, then runs it on block_ and
// compares the label and text pairs that come back. Compile errors arrive through the log sink in
// errors_, while faults during a run arrive as exceptions. The manager is built inside the tests,
// after SetUp has filled in the paths it needs.
class SpecScriptManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name is part of the path, so tests of this fixture do not share files,
        // and remove_all clears what an earlier run left behind. Without that, the test for a
        // missing script could find an old one.
        folder_ = fs::path(DELVORIN_TEST_SCRATCH) / "manager" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        scriptPath_ = (folder_ / "specs.sss").string();
        gamePath_ = (folder_ / "game.001").string();
        // A room header chunk: width 488, height 144, 8 objects.
        writeFile(gamePath_, std::string("RMHD\0\0\0\x0E\xE8\x01\x90\x00\x08\x00", 14));
        // A fatal failure in SetUp keeps the test body from running, so no test works on a file
        // that did not open.
        ASSERT_TRUE(files_.OpenFile(gamePath_));
        log_.SetSink([this](TLogLevel level, const std::string &message) {
            if (level == TLogLevel::Error)
                errors_.push_back(message);
        });
        // The block is set up by hand instead of being found by an analyzer. It covers the whole
        // file: 4 bytes of tag, 4 of size and three 16-bit words make 14.
        block_.Spec = BlockTypes().FindSpec("RMHD");
        block_.Offset = 0;
        block_.Size = 14;
    }

    static void writeFile(const std::string &path, const std::string &text)
    {
        // Binary mode keeps zero bytes and line ends as given. The stream closes when the function
        // returns, so the content is on disk before writeScript sets the file time.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Writes the script and moves its age on, so a change is always seen.
    void writeScript(const std::string &text)
    {
        writeFile(scriptPath_, text);
        // The growing step keeps two quick writes apart: the first is dated one second ahead of
        // the clock, the second two, so their times differ even if the clock has not moved between
        // them.
        fs::last_write_time(scriptPath_, fs::file_time_type::clock::now() + std::chrono::seconds(++ageStep_));
    }

    // Collects the rows through the handler argument. If the run throws, the rows gathered so far
    // are lost with the local list, so the test for script faults calls RunBlockScript itself.
    TRows run(TSpecScriptManager &manager)
    {
        TRows rows;
        manager.RunBlockScript(gamePath_, block_, [&](const std::string &label, const std::string &text) {
            rows.emplace_back(label, text);
        });
        return rows;
    }

    fs::path folder_;
    std::string scriptPath_;
    std::string gamePath_;
    TSCUMMFileHandler files_;
    TLogger log_;
    std::vector<std::string> errors_;
    TBlock block_;
    int ageStep_ = 0;
};

// OFFSET 8 steps over tag and size. The two words are then read low byte first: E8 01 gives 488
// and 90 00 gives 144. The object count behind them is left unread.
const char *const kRoomScript = "RMHD { OFFSET 8; WORD \"Width\"; WORD \"Height\"; }";

TEST_F(SpecScriptManager, RunsTheDeclarationOfTheBlockType)
{
    writeScript(kRoomScript);
    TSpecScriptManager manager(files_, log_, scriptPath_);
    manager.Recompile();
    EXPECT_EQ(run(manager), (TRows{{"Width", "488"}, {"Height", "144"}}));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SpecScriptManager, OutputEventGetsTheRowsWithoutAHandler)
{
    writeScript(kRoomScript);
    TSpecScriptManager manager(files_, log_, scriptPath_);
    manager.Recompile();
    TRows rows;
    manager.OnOutput = [&](const std::string &label, const std::string &text) { rows.emplace_back(label, text); };
    manager.RunBlockScript(gamePath_, block_);
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(SpecScriptManager, FileNotOpenIsAnError)
{
    writeScript(kRoomScript);
    TSpecScriptManager manager(files_, log_, scriptPath_);
    manager.Recompile();
    try {
        // The name in the message is the path as passed in. FAIL below makes a run that raises
        // nothing count as a failure.
        manager.RunBlockScript("/no/such/file.001", block_, {});
        FAIL() << "no error";
    } catch (const EDelvorinError &e) {
        EXPECT_STREQ(e.what(), "File \"/no/such/file.001\" is not open");
    }
}

TEST_F(SpecScriptManager, CompileErrorIsLoggedAndEarlierDeclarationsWork)
{
    writeScript(std::string(kRoomScript) + "\nTRNS { OFFSET ; }");
    TSpecScriptManager manager(files_, log_, scriptPath_);
    manager.Recompile();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "[Specification script compiler] Line 2: Expected factor but ; found");
    ASSERT_TRUE(manager.LastCompileError().has_value());
    EXPECT_EQ(manager.LastCompileError()->Line, 2);
    EXPECT_EQ(run(manager).size(), 2u);
}

TEST_F(SpecScriptManager, ScriptFaultsComeBackAsSpecScriptError)
{
    // BlockSize is 14, so the divisor is 14 - 14 = 0 and the second OUTPUT fails while running,
    // not while compiling. The row of the first OUTPUT has already been handed over by then, which
    // leaves one row.
    writeScript("RMHD { OUTPUT \"a\" 1; OUTPUT \"b\" BlockSize / (BlockSize - 14); }");
    TSpecScriptManager manager(files_, log_, scriptPath_);
    manager.Recompile();
    TRows rows;
    EXPECT_THROW(manager.RunBlockScript(gamePath_, block_,
                                        [&](const std::string &l, const std::string &t) { rows.emplace_back(l, t); }),
                 ESpecScriptError);
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(SpecScriptManager, ChangedFileAsksBeforeRecompiling)
{
    writeScript(kRoomScript);
    TSpecScriptManager manager(files_, log_, scriptPath_);
    manager.Recompile();
    std::vector<std::string> questions;
    bool answer = false;
    // The answer is captured by reference, so the test can switch from no to yes later without
    // setting a new handler.
    manager.OnAskRecompile = [&](const std::string &question) {
        questions.push_back(question);
        return answer;
    };
    EXPECT_EQ(run(manager).size(), 2u);
    EXPECT_TRUE(questions.empty());

    writeScript("RMHD OUTPUT \"Changed\" 1;");
    // No keeps the old code and asks again at the next block.
    EXPECT_EQ(run(manager).size(), 2u);
    EXPECT_EQ(run(manager).size(), 2u);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], "Specification script has been modified since last compile. Recompile?");

    answer = true;
    // The third question is answered with yes and the new code runs for this same block. The run
    // after it asks nothing, because the compile has taken note of the file's new state.
    EXPECT_EQ(run(manager), (TRows{{"Changed", "1"}}));
    EXPECT_EQ(run(manager).size(), 1u);
    EXPECT_EQ(questions.size(), 3u);
}

TEST_F(SpecScriptManager, MissingFileStaysUnchanged)
{
    TSpecScriptManager manager(files_, log_, scriptPath_);
    manager.Recompile();
    int questions = 0;
    // The comma expression counts the question and then answers yes.
    manager.OnAskRecompile = [&](const std::string &) { return ++questions, true; };
    EXPECT_TRUE(run(manager).empty());
    EXPECT_EQ(questions, 0);
    // A file that appears is a change.
    writeScript(kRoomScript);
    EXPECT_EQ(run(manager).size(), 2u);
    EXPECT_EQ(questions, 1);
}

TEST_F(SpecScriptManager, WithoutAQuestionHandlerAChangeRecompiles)
{
    writeScript(kRoomScript);
    TSpecScriptManager manager(files_, log_, scriptPath_);
    manager.Recompile();
    writeScript("RMHD OUTPUT \"Changed\" 1;");
    // With OnAskRecompile unset there is nobody to say no, so the change is taken over as if the
    // answer were yes.
    EXPECT_EQ(run(manager), (TRows{{"Changed", "1"}}));
}

TEST_F(SpecScriptManager, TypeWithoutDeclarationOutputsNothing)
{
    writeScript(kRoomScript);
    TSpecScriptManager manager(files_, log_, scriptPath_);
    manager.Recompile();
    // The bytes in the file are still a room header. No rows come back because the declaration is
    // chosen by the block's Spec, and the script declares nothing for TRNS.
    block_.Spec = BlockTypes().FindSpec("TRNS");
    EXPECT_TRUE(run(manager).empty());
}

// Stands in for the editor window.
class TFakeEditor : public TSpecScriptEditorLink {
public:
    TFakeEditor(std::string path, std::string text) : path_(std::move(path)), text_(std::move(text)) {}
    bool IsModified() const override { return modified; }
    void Save() override
    {
        // The temporary stream is closed at the end of this statement, so the manager can compile
        // the complete file as soon as Save returns.
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text_;
        modified = false;
        ++saves;
    }
    void Show() override { ++shows; }

    bool modified = false;
    int saves = 0;
    int shows = 0;

private:
    std::string path_;
    std::string text_;
};

TEST_F(SpecScriptManager, ModifiedEditorIsSavedAndRecompiledOnYes)
{
    writeScript(kRoomScript);
    TSpecScriptManager manager(files_, log_, scriptPath_);
    manager.Recompile();
    TFakeEditor editor(scriptPath_, "RMHD OUTPUT \"From editor\" 1;");
    int created = 0;
    // The factory hands out a pointer to an editor on the test's stack, so the manager does not
    // own it and has to be told when it goes away. The counter shows that a second OpenEditor
    // shows the existing editor again instead of making another.
    manager.SetEditorFactory([&](TSpecScriptManager &) { return ++created, &editor; });
    manager.OpenEditor();
    manager.OpenEditor();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(editor.shows, 2);

    int questions = 0;
    bool answer = false;
    manager.OnAskRecompile = [&](const std::string &) { return ++questions, answer; };
    editor.modified = true;
    EXPECT_EQ(run(manager).size(), 2u);  // No: the old code runs
    EXPECT_EQ(editor.saves, 0);
    answer = true;
    EXPECT_EQ(run(manager), (TRows{{"From editor", "1"}}));
    EXPECT_EQ(editor.saves, 1);
    EXPECT_EQ(questions, 2);

    // After this call the manager has forgotten the editor, and the next OpenEditor goes back to
    // the factory.
    manager.EditorDestroyed(&editor);
    EXPECT_EQ(manager.Editor(), nullptr);
    manager.OpenEditor();
    EXPECT_EQ(created, 2);
    // The editor is destroyed before the manager, being declared after it, so the manager must let
    // go of the pointer first.
    manager.EditorDestroyed(&editor);
}

} // namespace
