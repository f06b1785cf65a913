// Blocks shown as the resources the game numbers them, and named so.
#include "cliRoadGame.h"
#include "cliRunner.h"
#include "fixtureBuilders.h"
#include "gameFixtures.h"
#include "scratchFolder.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uResourceIndex.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Runs the command-line program and checks that blocks can be shown and addressed as numbered
// resources such as "object:21" or "local-script:2/200". Most tests use the road game of the
// fixture: one reads the listing of the tree, others turn an address into an offset, a dump or an
// export and compare it with known numbers. The last test builds its own game without an index
// file, to show which numbers then remain known. has() and count() search the output of the
// program.
bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa". Counting "\n" gives the number of lines.
size_t count(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

using CliResources = CliRoadGameTest;

} // namespace

TEST_F(CliResources, TreeShowsWhatEachBlockIs)
{
    CliResult text = RunCliProgram({"tree", road});
    ASSERT_EQ(0, text.Status) << text.Err;
    // The newline at both ends makes each text match one whole line, with its indentation of two
    // spaces for each level. The columns are parted by tabs; a block that is no resource keeps its
    // empty column, so CDHD has two tabs in a row after its size.
    for (const char *line : {"\n  LFLF\tLFLF\t27\t82997\troom 2\tLucasArts File Format\n",
                             "\n      OBCD\tOBCD\t77802\t61\tobject 21 the window\tObject Code\n",
                             "\n      LSCR\tLSCR\t80516\t19\troom 2 local script 200\tLocal Script\n",
                             "\n    SCRP\tSCRP\t85568\t284\tscript 24\tScript\n",
                             "\n        CDHD\tCDHD\t77810\t25\t\tCode Header\n"})
        EXPECT_TRUE(has(text.Out, line)) << line;
    EXPECT_TRUE(text.Err.empty()) << text.Err;

    CliResult json = RunCliProgram({"tree", road, "--json"});
    ASSERT_EQ(0, json.Status) << json.Err;
    EXPECT_TRUE(has(json.Out, "\"offset\": 27, \"size\": 82997, \"description\": \"LucasArts File Format\", "
                              "\"resource\": {\"kind\": \"room\", \"number\": 2}, \"children\""));
    EXPECT_TRUE(has(json.Out, "\"resource\": {\"kind\": \"object\", \"number\": 21, \"name\": \"the window\", \"room\": 2}"));
    EXPECT_TRUE(has(json.Out, "\"resource\": {\"kind\": \"local-script\", \"number\": 200, \"room\": 2}"));
    // A block that is no resource has no "resource" member.
    EXPECT_TRUE(has(json.Out, "\"offset\": 77810, \"size\": 25, \"description\": \"Code Header\", \"children\""));
}

// A room saved on its own: its entry and exit scripts are known as such, their
// room's number is not.
TEST_F(CliResources, ScriptsOfARoomOfNoKnownNumberHaveNoNumber)
{
    // The first parent_path() drops the file name and the second its folder, which leads from the
    // road game to the folder beside it.
    const std::string room =
        (std::filesystem::path(road).parent_path().parent_path() / "scumm5-blocks" / "someroom.dump").string();
    CliResult json = RunCliProgram({"tree", room, "--json"});
    ASSERT_EQ(0, json.Status) << json.Err;
    EXPECT_TRUE(has(json.Out, "\"description\": \"Exit Script\", \"resource\": {\"kind\": \"exit-script\"}"));
    EXPECT_TRUE(has(json.Out, "\"description\": \"Entry Script\", \"resource\": {\"kind\": \"entry-script\"}"));
    // The brace right after 200 shows that no "room" member follows when the number of the room is
    // unknown.
    EXPECT_TRUE(has(json.Out, "{\"kind\": \"local-script\", \"number\": 200}"));
    // An unknown number has to be left out, not printed as -1.
    EXPECT_FALSE(has(json.Out, "\"number\": -1")) << json.Out;
}

TEST_F(CliResources, EveryCommandTakesAResource)
{
    // The offsets are those the tree shows: object 21 at 77802 and local script 200 of room 2 at
    // 80516, for example.
    struct Case {
        const char *Address;
        const char *Offset;
    } cases[] = {{"room:1", "83032"},          {"script:24", "85568"},      {"local-script:2/200", "80516"},
                 {"object:21", "77802"},       {"object-image:21", "77046"}, {"costume:2", "82532"},
                 {"charset:3", "109104"},      {"entry-script:2", "80091"}, {"exit-script:1", "84474"}};
    for (const Case &c : cases) {
        CliResult find = RunCliProgram({"find", road, c.Address});
        EXPECT_EQ(0, find.Status) << c.Address << find.Err;
        // The whole output is compared, so find may print nothing but the offset and a newline.
        EXPECT_EQ(std::string(c.Offset) + "\n", find.Out) << c.Address;
    }
    // A room, a local script and an object image stand for the rest: dumping by address and by
    // offset has to give the same bytes.
    for (const Case &c : {cases[0], cases[2], cases[4]}) {
        const std::string byName = scratch.File("by-name.dvb"), byOffset = scratch.File("by-offset.dvb");
        ASSERT_EQ(0, RunCliProgram({"dump", road, c.Address, "-o", byName}).Status) << c.Address;
        ASSERT_EQ(0, RunCliProgram({"dump", road, c.Offset, "-o", byOffset}).Status) << c.Address;
        EXPECT_EQ(ReadFile(byOffset), ReadFile(byName)) << c.Address;
    }
    CliResult info = RunCliProgram({"info", road, "object:21"});
    ASSERT_EQ(0, info.Status) << info.Err;
    EXPECT_TRUE(has(info.Out, "\nResource: object 21 the window\nAddress: object:21\n")) << info.Out;
    // Rooms 1 and 2 both have a local script 200, at 84502 and 80516, so the address needs the
    // room to tell them apart.
    CliResult json = RunCliProgram({"info", road, "local-script:1/200", "--json"});
    ASSERT_EQ(0, json.Status) << json.Err;
    EXPECT_TRUE(has(json.Out, "\"offset\": 84502, \"size\": 17, \"resource\": {\"kind\": \"local-script\", "
                              "\"number\": 200, \"room\": 1}"))
        << json.Out;
    CliResult inspect = RunCliProgram({"inspect", road, "costume:1", "--decoder", "Costume"});
    EXPECT_EQ(0, inspect.Status) << inspect.Err;
}

TEST_F(CliResources, UnknownNumbersAreUsageErrorsNamingWhatExists)
{
    // The cases go from numbers out of range (99, 0) over a script its room lacks (2/201) and a
    // room the game lacks (5/200) to a kind without numbers, a local script without its room and a
    // word in place of a number. Each message has to help the user on, mostly by listing what
    // exists.
    struct Case {
        const char *Address;
        const char *Says;
    } cases[] = {
        {"script:99", "no script 99 in "},
        {"script:0", "its scripts: 1 to 24"},
        {"costume:9", "its costumes: 1 and 2"},
        {"room:7", "its rooms: 1 and 2"},
        {"local-script:2/201", "the local scripts of room 2: 200"},
        {"local-script:5/200", "no local script 200 of room 5"},
        {"sound:1", "its tables number no sounds"},
        {"local-script:200", "a local script is named by its room and number"},
        {"object:door", "is named by a whole number"},
    };
    for (const Case &c : cases) {
        CliResult r = RunCliProgram({"find", road, c.Address});
        EXPECT_EQ(1, r.Status) << c.Address;
        EXPECT_TRUE(has(r.Err, c.Says)) << c.Address << ": " << r.Err;
        EXPECT_TRUE(has(r.Err, "usage: delvorin-cli find")) << r.Err;
    }
    // Every command names blocks the same way.
    const std::string never = scratch.File("never");
    // The address is refused before the output is opened, so the file must not appear.
    CliResult dump = RunCliProgram({"dump", road, "costume:9", "-o", never});
    EXPECT_EQ(1, dump.Status);
    EXPECT_TRUE(has(dump.Err, "its costumes: 1 and 2")) << dump.Err;
    EXPECT_FALSE(std::filesystem::exists(never));
}

TEST_F(CliResources, EveryCostumeTheIndexListsExports)
{
    TLogger log;
    TSCUMMFileHandler files;
    TAnalyzer analyzer(files, log);
    ASSERT_TRUE(files.OpenFile(road));
    // The numbers come from the index as the library reads it, not from a list in the test, so the
    // exports below cover each costume the index names.
    const std::vector<int32_t> costumes = ResourceIndexOf(analyzer, road).Numbers(TResourceKind::Costume);
    // With an empty list the loop would check nothing and the test would still pass.
    ASSERT_FALSE(costumes.empty());
    for (int32_t costume : costumes) {
        const std::string folder = scratch.File("costume" + std::to_string(costume));
        CliResult r = RunCliProgram(
            {"export", road, "costume:" + std::to_string(costume), "--decoder", "Costume", "--all", "-o", folder});
        ASSERT_EQ(0, r.Status) << costume << ": " << r.Err;
        // With --all the output is a folder and its pictures are numbered from 0000.
        EXPECT_TRUE(std::filesystem::exists(folder + "/0000.png")) << costume;
    }
}

TEST(CliResourcesDamaged, AMissingIndexIsSaidOnceWhateverTheCommandWalks)
{
    ScratchFolder scratch;
    // Only the resource part of the built game is written, so game.000 is absent. The At table
    // gives the offsets of its blocks for comparison.
    const Game game = ChunkedGame(6);
    const std::string file = scratch.File("game.001");
    WriteFile(file, game.Resource);
    CliResult tree = RunCliProgram({"tree", file});
    ASSERT_EQ(0, tree.Status) << tree.Err;
    // One newline means one line: the warning may not be repeated for each block the tree visits.
    EXPECT_EQ(1u, count(tree.Err, "\n")) << tree.Err;
    EXPECT_TRUE(has(tree.Err, "warning: No index file \"game.000\" beside \"game.001\"")) << tree.Err;
    EXPECT_TRUE(has(tree.Out, "\tobject 86 door\t")) << tree.Out;
    // Objects and local scripts are still found by their numbers.
    CliResult find = RunCliProgram({"find", file, "local-script:3/200"});
    EXPECT_EQ(0, find.Status) << find.Err;
    EXPECT_EQ(std::to_string(game.At.at("local200")) + "\n", find.Out);
    // Scripts get their numbers from the index, so without it script:42 cannot be found, and the
    // message says that no scripts are numbered at all.
    CliResult script = RunCliProgram({"find", file, "script:42"});
    EXPECT_EQ(1, script.Status);
    EXPECT_TRUE(has(script.Err, "its tables number no scripts")) << script.Err;
}
