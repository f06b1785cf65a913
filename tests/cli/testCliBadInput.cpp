// What a new user or a hostile file does to delvorin-cli: special files,
// damaged headers, odd block references and names. Every case ends promptly
// with a clear line and the right status.
#include "cliRunner.h"
#include "fixtureBuilders.h"
#include "scratchFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/stat.h>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Each test starts with sample.001, a small resource file XORed with 0x69, in a scratch folder of
// its own. Tests that need other input build it there, usually by patching bytes before they are
// written.
class CliBadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        resource = scratch.File("sample.001");
        WriteFile(resource, Xored(ResourceFile(), 0x69));
    }
    // Counts newline characters, so a last line without one is not counted.
    static size_t lines(const std::string &text) { return size_t(std::count(text.begin(), text.end(), '\n')); }
    static bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }
    // Yields no bytes when the file cannot be opened; compare with expected contents or a size to
    // notice that.
    static Bytes readFile(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // EXPECT is used because ASSERT needs a function that returns void; a failed mkfifo is
    // reported but the path is still returned.
    std::string fifo(const std::string &name)
    {
        std::string path = scratch.File(name);
        EXPECT_EQ(0, ::mkfifo(path.c_str(), 0644));
        return path;
    }

    ScratchFolder scratch;
    std::string resource;
};

} // namespace

// Opening a pipe for reading normally blocks until somebody writes to it. Nobody does here, so a
// program that opened it that way would hang the test instead of failing it.
TEST_F(CliBadInput, SpecialFilesAreRefusedNotWaitedOn)
{
    std::string pipe = fifo("pipe.001");
    CliResult r = RunCliProgram({"tree", pipe});
    EXPECT_EQ(2, r.Status);
    EXPECT_EQ("delvorin-cli tree: cannot open " + pipe + ": not a regular file\n", r.Err);

    // The link's target is its own name, relative to its folder, so following it goes round until
    // the system gives up with the error text expected below.
    fs::create_symlink("loop", scratch.File("loop"));
    r = RunCliProgram({"tree", scratch.File("loop")});
    EXPECT_EQ(2, r.Status);
    EXPECT_TRUE(has(r.Err, "Too many levels of symbolic links")) << r.Err;
}

// A script that cannot be read does not fail the command: info still ends with status 0 and prints
// empty Rows and Buttons sections, and the reason goes to standard error.
TEST_F(CliBadInput, ScriptsThatAreNoScriptsAreNamedAsSuch)
{
    const std::string binary = scratch.File("binary.sss");
    // Begins like a script, so it is the zero bytes after BLOCK that give it away.
    WriteFile(binary, Concat({Text("BLOCK"), Filled(100, 0)}));
    struct Case {
        std::string script, reason;
    } cases[] = {
        {"/dev/zero", "not a regular file"},
        {fifo("pipe.sss"), "not a regular file"},
        {scratch.Path().string(), "not a regular file"},
        {binary, "binary data"},
    };
    // /dev/zero has no end and the pipe has no writer, so both must be turned down before any
    // reading starts.
    for (const Case &c : cases) {
        CliResult r = RunCliProgram({"info", resource, "LECF", "--specs", c.script});
        EXPECT_EQ(0, r.Status) << c.script;
        EXPECT_TRUE(has(r.Out, "Rows:\nButtons:\n")) << c.script;
        EXPECT_TRUE(has(r.Err, "Cannot read \"" + c.script + "\": ") && has(r.Err, c.reason)) << r.Err;
    }
}

// An output path that is a symbolic link or a pipe is refused, and both must still be there
// afterwards. The link's target is checked too, since writing through the link would change a file
// the user did not name.
TEST_F(CliBadInput, OutputsReplaceOnlyRegularFiles)
{
    const std::string kept = scratch.File("kept.txt");
    WriteFile(kept, Text("keep me"));
    const std::string link = scratch.File("link.dvb");
    fs::create_symlink(kept, link);
    const std::string pipe = fifo("pipe.dvb");
    for (const std::string &out : {link, pipe}) {
        CliResult r = RunCliProgram({"dump", resource, "43", "-o", out});
        EXPECT_EQ(2, r.Status) << out;
        EXPECT_EQ(1u, lines(r.Err)) << r.Err;
        EXPECT_TRUE(has(r.Err, "Cannot create file \"" + out + "\"")) << r.Err;
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(Text("keep me"), readFile(kept));
    // A regular file is still replaced.
    EXPECT_EQ(0, RunCliProgram({"dump", resource, "43", "-o", kept}).Status);
    // The block at offset 43 is the room header: 8 bytes of chunk header and 6 of data make 14, in
    // place of the 7 bytes of "keep me".
    EXPECT_EQ(14u, readFile(kept).size());
}

// A path step needs a tag: a trailing or doubled slash leaves one blank, and "[0]" is an index
// with nothing in front. The two long numbers exceed what a signed 64-bit offset can hold and must
// be reported, not wrapped round. These are usage errors, hence status 1 rather than 2.
TEST_F(CliBadInput, BadBlockReferencesAreUsageErrors)
{
    const std::string out = scratch.File("never.dvb");
    struct Case {
        std::string reference, message;
    } cases[] = {
        {"/", "empty step"},
        {"LECF/", "empty step"},
        {"[0]", "empty step"},
        {"LECF//LOFF", "empty step"},
        {"99999999999999999999", "offset 99999999999999999999 is out of range"},
        {"0xFFFFFFFFFFFFFFFFFF", "out of range"},
    };
    for (const Case &c : cases) {
        CliResult r = RunCliProgram({"dump", resource, c.reference, "-o", out});
        EXPECT_EQ(1, r.Status) << c.reference;
        EXPECT_TRUE(has(r.Err, c.message)) << c.reference << ": " << r.Err;
    }
    // The cases share one output path, so a single check after the loop covers them.
    EXPECT_FALSE(fs::exists(out));
}

// Both commands must fail alike on a file of unknown format. The single line names the file and
// says what was tried, including the XOR keys.
TEST_F(CliBadInput, UnrecognisedFileIsOneClearLine)
{
    const std::string junk = scratch.File("notes.xyz");
    WriteFile(junk, Text("just some text, no game file\n"));
    for (const char *command : {"tree", "find"}) {
        std::vector<std::string> args = {command, junk};
        // Unlike tree, find also gets something to search for, so that it fails on the file and
        // not on its arguments.
        if (std::string(command) == "find")
            args.push_back("LECF");
        CliResult r = RunCliProgram(args);
        EXPECT_EQ(2, r.Status) << command;
        EXPECT_EQ(1u, lines(r.Err)) << r.Err;
        EXPECT_TRUE(has(r.Err, junk + ": format not recognised (tried ")) << r.Err;
        EXPECT_TRUE(has(r.Err, "XOR keys")) << r.Err;
    }
}

// The listing puts one block on a line with tabs between columns, so a raw newline or tab in a
// name would add lines or shift columns. They are printed as a backslash and a letter instead, in
// the plain listing and in JSON.
TEST_F(CliBadInput, NamesWithControlCharactersKeepTheTreeLayout)
{
    const std::string bundle = scratch.File("names.lab");
    WriteFile(bundle, LongNameBundle({{"two\nlines\tand tab.txt", Text("x")}, {"plain.txt", Text("y")}}, false));
    CliResult r = RunCliProgram({"tree", bundle});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ(4u, lines(r.Out)) << r.Out;  // key line, bundle, two entries
    EXPECT_TRUE(has(r.Out, "\n  two\\nlines\\tand tab.txt\t.TXT\t")) << r.Out;

    r = RunCliProgram({"tree", bundle, "--json"});
    EXPECT_TRUE(has(r.Out, "\"name\": \"two\\nlines\\tand tab.txt\"")) << r.Out;
}

// The tag of a named block is its extension in capitals, so ".LUA" finds a.lua and c.lua. The
// second search gives the whole name and must find that block too.
TEST_F(CliBadInput, FindByTagMatchesNamedBlocksToo)
{
    const std::string bundle = scratch.File("scripts.lab");
    WriteFile(bundle, LongNameBundle({{"a.lua", Text("x")}, {"b.txt", Text("y")}, {"c.lua", Text("z")}}, false));
    CliResult r = RunCliProgram({"find", bundle, ".LUA", "--all"});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ(2u, lines(r.Out)) << r.Out;
    r = RunCliProgram({"find", bundle, "b.txt"});
    EXPECT_EQ(0, r.Status) << r.Err;
}

// Guards the speed of the search as well as its result: restarting for each match makes the work
// grow with the square of the block count, which 10,000 rooms make plain.
TEST_F(CliBadInput, FindAllListsTenThousandBlocksInOneWalk)
{
    // 10,000 small blocks in a row, each a container holding one more: the
    // search used to restart from the top for every match.
    const int count = 10000;
    Bytes rooms;
    for (int i = 0; i < count; ++i) {
        // One room takes 22 bytes: 8 for the ROOM header, 8 for the RMHD header and 6 of data.
        // That is the step between the offsets expected below.
        Bytes room = Chunk("ROOM", Chunk("RMHD", Filled(6, 0)));
        rooms.insert(rooms.end(), room.begin(), room.end());
    }
    const std::string many = scratch.File("many.001");
    WriteFile(many, Chunk("LECF", Chunk("LFLF", rooms)));
    CliResult r = RunCliProgram({"find", many, "RMHD", "--all"});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ(size_t(count), lines(r.Out));
    // A result of 0 means the output starts with these three lines.
    EXPECT_EQ(0u, r.Out.find("24\n46\n68\n"));  // LECF 8 + LFLF 8 + ROOM 8, then every 22 bytes
}

TEST_F(CliBadInput, HugeRoomHeaderGivesABoundedPictureAndFewWarnings)
{
    // The room header claims a picture far larger than its data of a few
    // hundred bytes: cut to what the data can describe, or refused when not
    // even one row fits; either way at once and with one warning.
    struct Case {
        uint16_t width, height;
        int status;
        const char *says;
    } cases[] = {
        {64, 4096, 0, "says 64 x 4096 pixels"},
        {65535, 4096, 2, "says 65535 x 4096 pixels"},
    };
    for (const Case &c : cases) {
        Bytes file = ResourceFile();
        const size_t rmhd = 43;
        // Width and height are stored low byte first right after the chunk header, so 4096
        // (0x1000) becomes 00 10. The patch has to come before the XOR, or the decoded header
        // would hold other numbers.
        file[rmhd + 8] = uint8_t(c.width), file[rmhd + 9] = uint8_t(c.width >> 8);
        file[rmhd + 10] = uint8_t(c.height), file[rmhd + 11] = uint8_t(c.height >> 8);
        const std::string damaged = scratch.File("huge.001");
        WriteFile(damaged, Xored(file, 0x69));
        const std::string png = scratch.File("room.png");
        CliResult r = RunCliProgram({"export", damaged, "LECF/LFLF/ROOM/RMIM", "-o", png});
        EXPECT_EQ(c.status, r.Status) << c.says << r.Err;
        // Allows the size warning and a little more, but not one message per missing row or strip.
        EXPECT_LE(lines(r.Err), 3u) << r.Err;
        EXPECT_TRUE(has(r.Err, c.says)) << r.Err;
        if (c.status == 0) {
            // Bounds the picture at 1 MiB, so the claimed height cannot blow up the output.
            EXPECT_LT(fs::file_size(png), 1u << 20);
        }
    }
}

// A block is reached either by naming each step or by its offset. The two ways must stop at the
// same depth, or a block refused by one could still be opened by the other.
TEST_F(CliBadInput, NestingBeyondTheLimitIsReachedNeitherByPathNorByOffset)
{
    // 70 LFLF chunks each inside the last; the walks stop at 64 levels.
    Bytes nested = Chunk("RMHD", Filled(6, 0));
    // Built from the inside out: each pass puts another 8-byte header in front, so level n starts
    // at 8 * (n - 1). Level 64 is at offset 504 and still found; level 65, at 512, is not.
    for (int i = 0; i < 70; ++i)
        nested = Chunk("LFLF", nested);
    const std::string deep = scratch.File("deep.001");
    WriteFile(deep, nested);
    // Joins one LFLF per level, so 3 gives "LFLF/LFLF/LFLF"; the first is in place before the
    // loop, which therefore starts at 1.
    auto pathOf = [](int levels) {
        std::string path = "LFLF";
        for (int i = 1; i < levels; ++i)
            path += "/LFLF";
        return path;
    };
    const std::string out = scratch.File("x.dvb");
    for (int levels : {10, 64, 65, 70}) {
        CliResult byPath = RunCliProgram({"dump", deep, pathOf(levels), "-o", out});
        CliResult byOffset = RunCliProgram({"dump", deep, std::to_string(8 * (levels - 1)), "-o", out});
        EXPECT_EQ(byPath.Status, byOffset.Status) << levels << " levels: " << byPath.Err << " / " << byOffset.Err;
        EXPECT_EQ(levels <= 64 ? 0 : 2, byPath.Status) << levels;
    }
}

// A script's size worked out from the position of the next one goes negative when the two are in
// the wrong order. Both scripts must still get a size above zero and end inside the room.
TEST_F(CliBadInput, EntryScriptBeforeExitScriptGivesNoNegativeSize)
{
    fs::create_directory(scratch.File("early"));
    WriteFile(scratch.File("early/00.LFL"), EarlyDirectoryFile(EarlyLayout::FirstReleaseA));
    Bytes room = EarlyRoomFile();
    // Swap the exit and entry script positions of the room header.
    std::swap(room[24], room[26]);
    // The positions are 16-bit numbers at 24 and 26, so both bytes of each have to change places.
    std::swap(room[25], room[27]);
    const std::string file = scratch.File("early/01.LFL");
    WriteFile(file, room);
    CliResult tree = RunCliProgram({"tree", file});
    ASSERT_EQ(0, tree.Status) << tree.Err;
    // Columns are separated by tabs, so a tab followed by a minus sign would be a negative number.
    EXPECT_FALSE(has(tree.Out, "\t-")) << tree.Out;
    const EarlyRoomLayout layout = EarlyRoomFileLayout();
    for (const char *script : {"v1_EXCD", "v1_ENCD"}) {
        CliResult info = RunCliProgram({"info", file, std::string("v1_ROOM/") + script, "--json"});
        ASSERT_EQ(0, info.Status) << script << info.Err;
        const size_t at = info.Out.find("\"size\": ");
        ASSERT_NE(std::string::npos, at);
        // Skips the 8 characters of the key, quotes, colon and space included; stoi then stops at
        // the first character that is no digit. The offset below is read the same way, with a key
        // of 10 characters.
        const int size = std::stoi(info.Out.substr(at + 8));
        EXPECT_GT(size, 0) << script;
        const size_t offsetAt = info.Out.find("\"offset\": ");
        EXPECT_LE(std::stoi(info.Out.substr(offsetAt + 10)) + size, layout.RoomSize) << script;
    }
}

// The entry stays in the listing with a mark, and info can describe it from the directory alone.
// Copying it needs the missing data, so dump fails and must leave no output file.
TEST_F(CliBadInput, BundleEntryPastTheEndIsListedMarkedAndReachable)
{
    Bytes bundle = LongNameBundle({{"fine.txt", Text("ok")}, {"lost.txt", Text("gone")}}, false);
    // The second entry's data offset (entries at 16, 16 bytes each, offset at +4).
    const uint32_t past = 100000;
    // Written low byte first: 100000 is 0x186A0, giving A0 86 01 00 at bytes 36 to 39.
    for (int i = 0; i < 4; ++i)
        bundle[size_t(16 + 16 + 4 + i)] = uint8_t(past >> (8 * i));
    const std::string file = scratch.File("past.lab");
    WriteFile(file, bundle);

    CliResult tree = RunCliProgram({"tree", file});
    ASSERT_EQ(0, tree.Status) << tree.Err;
    EXPECT_TRUE(has(tree.Out, "lost.txt\t.TXT\t100000\t4\t\tPlain Text\tpast the end of the file\n")) << tree.Out;
    // The mark belongs to the single entry; its intact neighbour must not carry it.
    EXPECT_FALSE(has(tree.Out, "fine.txt\t.TXT\t48\t2\t\tPlain Text\tpast")) << tree.Out;
    EXPECT_EQ(1u, lines(tree.Err)) << tree.Err;
    EXPECT_TRUE(has(tree.Err, "1 of its entries lie past the end of the file")) << tree.Err;
    CliResult json = RunCliProgram({"tree", file, "--json"});
    EXPECT_TRUE(has(json.Out, "\"offset\": 100000, \"size\": 4, \"description\": \"Plain Text\", \"past_end\": true"))
        << json.Out;

    CliResult info = RunCliProgram({"info", file, "100000"});
    EXPECT_EQ(0, info.Status) << info.Err;
    EXPECT_TRUE(has(info.Out, "Name: lost.txt\n")) << info.Out;
    const std::string out = scratch.File("lost.txt");
    CliResult dump = RunCliProgram({"dump", file, "100000", "-o", out});
    EXPECT_EQ(2, dump.Status);
    EXPECT_TRUE(has(dump.Err, "Stream read error")) << dump.Err;
    EXPECT_FALSE(fs::exists(out));
}

// A damaged bundle: one entry's data lies past the end of the file, and
// another's directory size is smaller than the animation stored there, whose
// chunks the tree lists past the entry's end. Every offset the tree lists
// names a block that info finds.
TEST_F(CliBadInput, EveryOffsetOfADamagedBundleTreeResolves)
{
    // 52 bytes in total: 8 for the ANIM header, 14 for AHDR and 30 for FRME with the FOBJ inside
    // it.
    const Bytes animation =
        Chunk("ANIM", Concat({Chunk("AHDR", Filled(6, 0)), Chunk("FRME", Chunk("FOBJ", Filled(14, 1)))}));
    Bytes bundle = LongNameBundle({{"short.snm", animation}, {"lost.txt", Text("gone")}}, false);
    // The entries at 16, 16 bytes each: offset at +4, size at +8.
    for (int i = 0; i < 4; ++i) {
        // The first entry's size becomes 12, which ends in the middle of the AHDR header, so the
        // chunks reach beyond their entry. The next line moves the second entry's data past the
        // end of the file.
        bundle[size_t(16 + 8 + i)] = uint8_t(12 >> (8 * i));
        bundle[size_t(32 + 4 + i)] = uint8_t(100000 >> (8 * i));
    }
    const std::string file = scratch.File("damaged.lab");
    WriteFile(file, bundle);

    CliResult tree = RunCliProgram({"tree", file});
    ASSERT_EQ(0, tree.Status) << tree.Err;
    // A set, because an entry and the chunk stored at its start may share an offset.
    std::set<std::string> offsets;
    std::istringstream listing(tree.Out);
    std::string line;
    std::getline(listing, line);  // "xor: 0x00"
    // Name, tag and offset are the first three tab-separated columns; the rest of the line is
    // ignored.
    while (std::getline(listing, line)) {
        std::istringstream columns(line);
        std::string name, tag, offset;
        std::getline(columns, name, '\t');
        std::getline(columns, tag, '\t');
        std::getline(columns, offset, '\t');
        offsets.insert(offset);
    }
    ASSERT_EQ(offsets.size(), 5u) << tree.Out;  // the bundle, its entries, chunks of the animation
    for (const std::string &offset : offsets) {
        CliResult info = RunCliProgram({"info", file, offset});
        EXPECT_EQ(0, info.Status) << offset << ": " << info.Err;
        // The blank after the number keeps an offset such as 16 from matching 160.
        EXPECT_TRUE(has(info.Out, "Offset: " + offset + " ")) << info.Out;
    }
}

// Needs the real game files and is skipped without them. A block listed at two places would mean
// that the walk went into the same data twice.
TEST_F(CliBadInput, RealMonsterSoundListsEachBlockOnce)
{
    const std::string data = SharedDataFolder(DELVORIN_SHARED_DATA);
    if (data.empty())
        GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    CliResult r = RunCliProgram({"tree", data + "/scumm6-road/monster.sou"});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_FALSE(has(r.Err, "contains itself")) << r.Err;
    // No offset is listed twice.
    std::vector<std::string> offsets;
    // This stream hides the fixture's lines() for the rest of the test.
    std::istringstream lines(r.Out);
    std::string line;
    std::getline(lines, line);  // the key
    while (std::getline(lines, line)) {
        // The offset is what stands between the second and the third tab.
        size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
        offsets.push_back(line.substr(b + 1, c - b - 1));
    }
    // adjacent_find compares neighbours only, so equal offsets must be brought together first.
    std::sort(offsets.begin(), offsets.end());
    EXPECT_EQ(offsets.end(), std::adjacent_find(offsets.begin(), offsets.end()));
    // An empty or nearly empty listing would pass the check for duplicates without proving
    // anything.
    EXPECT_GT(offsets.size(), 2u);
}
