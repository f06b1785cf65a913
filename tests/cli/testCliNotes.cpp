// The user's notes from the command line: set with `note`, shown by `info`,
// found again for a renamed copy of the game file.
#include "cliRoadGame.h"
#include "cliRunner.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Runs the command-line program on the road game and checks that a note is stored with a block,
// shown, carried over to a renamed copy and removed. The tests call run(), which gives each call
// of one test the same notes file, so what one call stores the next one finds. Their verdict rests
// on the exit status and on parts of the printed text, looked up with has().
bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

class CliNotes : public CliRoadGameTest {
protected:
    void SetUp() override
    {
        CliRoadGameTest::SetUp();
        notes = scratch.File("Annot");
    }
    // The list is taken by value, so the option is added to a copy and the words of the caller
    // stay as they were.
    CliResult run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.end(), {"--notes", notes});
        return RunCliProgram(arguments);
    }
    std::string notes;
};

} // namespace

TEST_F(CliNotes, NoteIsSetShownByInfoAndFoundForARenamedCopy)
{
    CliResult set = run({"note", road, "object:20", "the door\nopens with the lever"});
    ASSERT_EQ(0, set.Status) << set.Err;
    EXPECT_TRUE(set.Out.empty());

    // 77513 is the offset of the block that object:20 names, so the note belongs to the block and
    // not to the words used to reach it.
    CliResult info = run({"info", road, "77513"});
    ASSERT_EQ(0, info.Status) << info.Err;
    EXPECT_TRUE(has(info.Out, "\nNote:\n  the door\n  opens with the lever\nRows:\n")) << info.Out;
    CliResult json = run({"info", road, "77513", "--json"});
    EXPECT_TRUE(has(json.Out, "\"note\": \"the door\\nopens with the lever\"")) << json.Out;

    const std::string copy = scratch.File("renamed.001");
    std::filesystem::copy_file(road, copy);
    // Without a text the command prints the note and adds a newline.
    EXPECT_EQ(run({"note", copy, "object:20"}).Out, "the door\nopens with the lever\n");
    // Another block of the file has none.
    EXPECT_FALSE(has(run({"info", copy, "object:21"}).Out, "Note:"));
}

TEST_F(CliNotes, EmptyTextRemovesTheNote)
{
    ASSERT_EQ(0, run({"note", road, "script:1", "the first script"}).Status);
    // An empty text still counts as given, so this call removes the note, while the next one,
    // without a text, only reads.
    ASSERT_EQ(0, run({"note", road, "script:1", ""}).Status);
    EXPECT_TRUE(run({"note", road, "script:1"}).Out.empty());
    EXPECT_FALSE(has(run({"info", road, "script:1", "--json"}).Out, "\"note\""));
}

TEST_F(CliNotes, BadWordsAreUsageErrors)
{
    // The first case lacks the address of the block, the second has one word too many after the
    // text.
    for (const std::vector<std::string> &words :
         {std::vector<std::string>{"note", road}, {"note", road, "script:1", "text", "more"}}) {
        CliResult result = run(words);
        EXPECT_EQ(1, result.Status) << words.size();
        EXPECT_TRUE(has(result.Err, "usage: delvorin-cli note")) << result.Err;
    }
    CliResult missing = run({"note", road, "script:99", "text"});
    EXPECT_EQ(1, missing.Status) << "an unknown number: " << missing.Err;
    EXPECT_FALSE(std::filesystem::exists(notes)) << "nothing written for a block that is not there";
}
