// delvorin-cli strings: every text of a game with its place, as TSV and as a
// PO file that gettext's own checker accepts.
#include "cliRunner.h"
#include "fixtureBuilders.h"
#include "gameFixtures.h"
#include "scratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The string is built from both ends of the byte range, so a zero byte in the file does not end
// the text early.
std::string readText(const std::string &path)
{
    const Bytes bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Counts line breaks, so a last line without one is not counted and an empty text gives 0. The
// heading counts too: 13 texts make 14.
size_t lineCount(const std::string &text)
{
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

const char *const kMsgfmt = "/usr/bin/msgfmt";

// gettext's checker on a PO file: its exit status and what it said.
CliResult msgfmtCheck(const std::string &po)
{
    CliResult result;
    // The messages go to standard error, which popen does not read, so 2>&1 joins them to the
    // pipe. The compiled catalogue is thrown away, and the single quotes keep a path with blanks
    // in one argument.
    const std::string command = std::string(kMsgfmt) + " --check -o /dev/null '" + po + "' 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    char buffer[512];
    // fgets hands over at most 511 characters at a time; appending the pieces puts longer lines
    // together again. Without a pipe the loop is skipped.
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        result.Err += buffer;
    // pclose waits for the command and returns its wait status, from which WEXITSTATUS takes the
    // exit code. A pipe that could not be opened gives -1, which no test can mistake for success.
    result.Status = pipe ? WEXITSTATUS(pclose(pipe)) : -1;
    return result;
}

class CliStrings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Index and resource file go side by side under the same stem. The tests pass only
        // game.001, yet expect rows of game.000, so the program has to find the index by itself.
        game = ChunkedGame(6, Scripts::Talking);
        WriteFile(scratch.File("game.000"), game.Index);
        file = scratch.File("game.001");
        WriteFile(file, game.Resource);
    }
    // Places come from the fixture builder rather than from fixed numbers, so the expected rows
    // stay right when the layout of the fixture changes.
    std::string at(const std::string &block) const { return std::to_string(game.At.at(block)); }

    ScratchFolder scratch;
    Game game;
    std::string file;
};

} // namespace

TEST_F(CliStrings, TsvHasAHeadingAndALinePerTextWithItsPlace)
{
    const CliResult result = RunCliProgram({"strings", file});
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out.substr(0, result.Out.find('\n')), "file\troom\tresource\tblock\toffset\tkind\ttext");
    // The heading and 13 texts, the same 13 that inspect reports for the LECF block.
    EXPECT_EQ(lineCount(result.Out), 14u);
    // Each expected row begins and ends with a line break, so it matches only a whole row and not
    // a part of a longer one. Bytes that are not text appear as a backslash and three decimal
    // digits: 0xFF is \255.
    for (const std::string &line : std::vector<std::string>{
             "\ngame.000\t7\troom 7\t0\t19\troom-name\thall\n",
          "\ngame.001\t3\tscript 42\t" + at("script42") + "\t9\tsay-line-simple-default\tscript42 waits\\255\\003then ends\n",
          "\ngame.001\t3\tobject 86 verb 1\t" + at("verbs86") + "\t13\tsay-line-simple-default\tobject86 waits\\255\\003then ends\n",
          "\ngame.001\t3\tobject 86\t" + at("name86") + "\t8\tobject-name\tdoor\n",
          "\ngame.001\t7\tlocal script 201\t" + at("local201") + "\t10\tsay-line-simple-default\tlocal201 waits\\255\\003then ends\n"})
        EXPECT_TRUE(has(result.Out, line)) << line << result.Out;

    // The index holds no texts of its own: its room names come with the
    // resource file.
    const CliResult index = RunCliProgram({"strings", scratch.File("game.000")});
    // A file without texts is no failure: the status stays 0, the heading is still printed, and
    // the warning goes to standard error, out of the way of the TSV.
    EXPECT_EQ(index.Status, 0);
    EXPECT_EQ(lineCount(index.Out), 1u);
    EXPECT_TRUE(has(index.Err, "warning: no texts in ")) << index.Err;
}

// The same texts through the "Texts" decoder of a block: export writes its
// lines, inspect counts them.
TEST_F(CliStrings, TheTextsDecoderOfTheFileGivesTheSameLines)
{
    const CliResult strings = RunCliProgram({"strings", file});
    const std::string out = scratch.File("texts.tsv");
    const CliResult exported = RunCliProgram({"export", file, "LECF", "--decoder", "Texts", "-o", out});
    ASSERT_EQ(exported.Status, 0) << exported.Err;
    // Compared whole, heading and row order included, so the two ways to the texts cannot drift
    // apart unseen.
    EXPECT_EQ(readText(out), strings.Out);
    const CliResult inspected = RunCliProgram({"inspect", file, "LECF", "--decoder", "Texts", "--json"});
    ASSERT_EQ(inspected.Status, 0) << inspected.Err;
    // The count leaves out the heading: 13 here against 14 lines in the TSV.
    EXPECT_TRUE(has(inspected.Out, "\"texts\":13")) << inspected.Out;
}

TEST_F(CliStrings, PoEntriesCarryThePlaceAndPassGettextsCheck)
{
    const std::string po = scratch.File("game.po");
    const CliResult result = RunCliProgram({"strings", file, "--format", "po", "-o", po});
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_TRUE(result.Out.empty());
    const std::string text = readText(po);
    EXPECT_TRUE(has(text, "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"));
    // The byte escape \255 has one backslash in the TSV; PO escaping doubles it, and the C++
    // literal doubles it again, hence four. The context holds file, room, resource, block and
    // offset, so equal texts at two places stay separate entries; msgfmt rejects a msgid repeated
    // under one context.
    EXPECT_TRUE(has(text, "\n#. say-line-simple-default\n#: game.001:" + at("script42") +
                              "\nmsgctxt \"game.001 room 3 script 42 block " + at("script42") +
                              " offset 9\"\nmsgid \"script42 waits\\\\255\\\\003then ends\"\nmsgstr \"\"\n"))
        << text;
    // "room 3" stands twice because the first is the room of the text and the second the name of
    // its resource, as in the TSV row with 7 and then "room 7".
    EXPECT_TRUE(has(text, "\nmsgctxt \"game.000 room 3 room 3 block 0 offset 9\"\nmsgid \"lab\"\n"));
    // The skip comes after the checks of the text itself, so those still run on a machine without
    // msgfmt.
    if (!std::filesystem::exists(kMsgfmt))
        GTEST_SKIP() << "gettext's msgfmt not found at " << kMsgfmt;
    const CliResult check = msgfmtCheck(po);
    EXPECT_EQ(check.Status, 0) << check.Err;
    EXPECT_FALSE(has(check.Err, "error")) << check.Err;
}

// Text in the upper half of the 8-bit set comes out as UTF-8; quotes and
// backslashes are escaped as PO strings are; an empty text has no entry.
TEST_F(CliStrings, EightBitTextAsUtf8)
{
    const std::string script = scratch.File("cafe.dump");
    // Two texts, each ended by a zero byte: the first has 0xE9, an e with an acute accent that is
    // C3 A9 in UTF-8, and a backslash between two quotes; the second is empty.
    WriteFile(script, Chunk("SCRP", {0xD8, 0x0F, 'c', 'a', 'f', 0xE9, ' ', '"', '\\', '"', 0, 0xD8, 0x0F, 0, 0xA0}));
    const CliResult tsv = RunCliProgram({"strings", script, "--game-version", "5"});
    ASSERT_EQ(tsv.Status, 0) << tsv.Err;
    EXPECT_TRUE(has(tsv.Out, "\tprint-string\tcaf\xC3\xA9 \"\\\\\"\n")) << tsv.Out;
    // The heading, the accented text and the empty one, which keeps its row in the TSV although
    // the PO file leaves it out.
    EXPECT_EQ(lineCount(tsv.Out), 3u);
    const CliResult po = RunCliProgram({"strings", script, "--game-version", "5", "--format", "po"});
    ASSERT_EQ(po.Status, 0) << po.Err;
    // The one backslash of the script is doubled by the byte escaping and doubled again by the PO
    // escaping, which makes four in the file; each quote gets one backslash.
    EXPECT_TRUE(has(po.Out, "\nmsgid \"caf\xC3\xA9 \\\"\\\\\\\\\\\"\"\n")) << po.Out;
    // An entry has a "#." line and a "#:" line, and neither text holds a '#', so two marks mean
    // one entry.
    EXPECT_EQ(std::count(po.Out.begin(), po.Out.end(), '#'), 2);  // one entry
}

TEST_F(CliStrings, BadWordsAndBadFilesWriteNothing)
{
    const std::string out = scratch.File("out.tsv");
    // Wrong words end with status 1, a file that cannot be read with 2. The last case names a good
    // file before the missing one, so it also shows that the texts of the first are not left
    // behind in a half-written output.
    const struct {
        std::vector<std::string> Words;
        int Status;
        const char *Says;
    } cases[] = {
        {{"strings"}, 1, "missing FILE"},
        {{"strings", file, "--format", "xml"}, 1, "--format takes tsv or po"},
        {{"strings", file, scratch.File("missing.001"), "-o", out}, 2, "no such file"},
    };
    for (const auto &c : cases) {
        const CliResult result = RunCliProgram(c.Words);
        EXPECT_EQ(result.Status, c.Status) << result.Err;
        EXPECT_TRUE(has(result.Err, c.Says)) << result.Err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// A whole real game and a bundle of compiled Lua in one run: one heading,
// every text of both, and a PO file of the game that gettext accepts.
TEST(CliStringsRealGames, WholeGameAndLuaBundle)
{
    const std::string data = SharedDataFolder(DELVORIN_SHARED_DATA);
    if (data.empty())
        GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    const std::string road = data + "/scumm6-road/tentacle.001", bundle = data + "/grim/scripts.lab";
    const CliResult both = RunCliProgram({"strings", road, bundle});
    ASSERT_EQ(both.Status, 0) << both.Err;
    // 239 lines in all; a heading for each file would make it 240.
    EXPECT_EQ(lineCount(both.Out), 1u + 126u + 112u);
    EXPECT_TRUE(has(both.Out, "\ntentacle.001\t2\tobject 23 verb 8\t78301\t864\tsay-line-simple\tNot really.\\255\\003I "
                              "just tend to prefer Gs.\n"));
    // Lua strings belong to no room, so that column is empty and two tabs meet.
    EXPECT_TRUE(has(both.Out, "\nscripts.lab\t\tstrings.lua main\t2981\t"));
    // Line break, tab and zero byte are written as \010, \009 and \000. A raw line break or tab
    // would split the row, and a string cut at the zero byte would lose its "end".
    EXPECT_TRUE(has(both.Out, "\tlua-string\tline one\\010line two\\009tabbed\\000end\n"));

    ScratchFolder scratch;
    const std::string po = scratch.File("road.po");
    const CliResult written = RunCliProgram({"strings", road, "--format", "po", "-o", po});
    ASSERT_EQ(written.Status, 0) << written.Err;
    if (!std::filesystem::exists(kMsgfmt))
        GTEST_SKIP() << "gettext's msgfmt not found at " << kMsgfmt;
    const CliResult check = msgfmtCheck(po);
    EXPECT_EQ(check.Status, 0) << check.Err;
    EXPECT_FALSE(has(check.Err, "error")) << check.Err;
}
