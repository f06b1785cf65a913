/*
 * Runs the command-line program through its tree, find, dump, export, inspect and info commands
 * and compares status, output, error text and written files with exact expectations. The fixture
 * gives a test its own scratch folder with one XOR-encoded resource file; a test that needs a
 * bundle, a video or a damaged file writes it there first. Status 0 stands for success, 1 for a
 * command line that cannot be used and 2 for a usable command whose work failed. Tests on real
 * game data skip when the shared folder is absent, so a run without it covers only the built
 * fixtures.
 */
#include "cliRunner.h"
#include "fixtureBuilders.h"
#include "scratchFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace fixtures;

namespace {

// GoogleTest builds a new object of this class for each test.
// FailedDumpLeavesNoFileAndKeepsAnOldOne counts the files in the folder, so a further file written
// in SetUp would change the number it expects.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resource = scratch.File("sample.001");
        // The file on disk is XORed with 0x69 while ResourceFile() returns the plain bytes, so a
        // test can compare decoded output directly with the plain version.
        WriteFile(resource, Xored(ResourceFile(), 0x69));
    }
    // Counts newline characters, not pieces of text: "a\nb" gives 1. A check for one error line
    // therefore also requires that the line is ended.
    static size_t lines(const std::string &text) { return size_t(std::count(text.begin(), text.end(), '\n')); }
    // Binary mode keeps carriage returns and line feeds as they were written, which the text
    // export test depends on. A file that cannot be opened gives empty bytes, not an error.
    static Bytes readFile(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // File() only makes a path inside this folder; the file itself appears when something writes
    // it. Several tests rely on that when they check that an output path does not exist.
    ScratchFolder scratch;
    std::string resource;
};

} // namespace

TEST_F(CliTest, TreeListsEveryLevelWithTheKey)
{
    CliResult r = RunCliProgram({"tree", resource});
    ASSERT_EQ(0, r.Status) << r.Err;
    // A match at position 0 means the output begins with the key line, followed at once by the
    // root block without indent.
    EXPECT_EQ(0u, r.Out.find("xor: 0x69\nLECF\tLECF\t0\t"));
    // Name, type, offset, size, the resource the block is, description.
    EXPECT_NE(std::string::npos, r.Out.find("\n  LFLF\tLFLF\t27\t1440\troom 1\tLucasArts File Format\n"));
    // Each level adds two spaces, so six spaces put this block three levels below the root. Its
    // offset 43 is the LFLF offset 27 plus two headers of 8 bytes, those of LFLF and ROOM. The two
    // tabs in a row are the empty resource column.
    EXPECT_NE(std::string::npos, r.Out.find("\n      RMHD\tRMHD\t43\t14\t\tRoom Header\n"));

    // Depth counts the root as level 1, so 2 shows the root and its direct children.
    CliResult shallow = RunCliProgram({"tree", resource, "--depth", "2"});
    ASSERT_EQ(0, shallow.Status);
    EXPECT_EQ(1u + 1 + 3, lines(shallow.Out));  // key line, LECF, its three children
}

TEST_F(CliTest, TreeAsJson)
{
    std::string bundle = scratch.File("b.lab");
    WriteFile(bundle, LongNameBundle({{"na\"me.txt", Text("hi")}}, false));
    CliResult r = RunCliProgram({"tree", bundle, "--json"});
    ASSERT_EQ(0, r.Status) << r.Err;
    // JSON gives the key as a plain number, where the text form prints it in hexadecimal. The
    // entry's 2 bytes start at 42 and end at 44, which is the size of the bundle. The quote in the
    // name must come out escaped or the document could not be parsed.
    EXPECT_EQ("{\"file\": \"" + bundle + "\", \"xor\": 0, \"blocks\": [{\"tag\": \"LABN\", \"name\": \"\", "
              "\"offset\": 0, \"size\": 44, \"description\": \"LucasArts Bundle\", \"children\": [{\"tag\": \".TXT\", "
              "\"name\": \"na\\\"me.txt\", \"offset\": 42, \"size\": 2, \"description\": \"Plain Text\", "
              "\"children\": []}]}]}\n",
              r.Out);
}

TEST_F(CliTest, TreeEscapesNamesThatWouldBreakALineOrAColumn)
{
    // One entry name with the two forms it must be printed in: Text in the tab-separated tree,
    // Json between the quotes of a JSON string.
    struct TCase {
        std::string Name, Text, Json;
    };
    // The text form escapes control characters and the backslash, but leaves the quote and the
    // byte 0xE9 as they are. JSON escapes those two as well. Escaping the backslash keeps a real
    // tab apart from a name that holds a backslash followed by "t".
    const TCase cases[] = {
        {"plain.txt", "plain.txt", "plain.txt"},
        {"tab\there", "tab\\there", "tab\\there"},
        {"new\nline\r", "new\\nline\\r", "new\\nline\\r"},
        {"back\\slash", "back\\\\slash", "back\\\\slash"},
        {"quote\"d", "quote\"d", "quote\\\"d"},
        {"esc\x1b del\x7f", "esc\\x1b del\\x7f", "esc\\u001b del\\u007f"},
        {"caf\xe9", "caf\xe9", "caf\\u00e9"},
    };
    std::vector<BundleEntry> entries;
    for (const TCase &c : cases)
        entries.push_back({c.Name, Text("hi")});
    const std::string bundle = scratch.File("names.lab");
    WriteFile(bundle, LongNameBundle(entries, false));
    const CliResult text = RunCliProgram({"tree", bundle});
    ASSERT_EQ(0, text.Status) << text.Err;
    const CliResult json = RunCliProgram({"tree", bundle, "--json"});
    ASSERT_EQ(0, json.Status) << json.Err;
    for (const TCase &c : cases) {
        // The line break and indent before the name and the tab after it pin the whole column, so
        // a name that broke its line or column would not match.
        EXPECT_NE(std::string::npos, text.Out.find("\n  " + c.Text + "\t")) << text.Out;
        // Matching on to the offset key proves that the name's string ends where expected.
        EXPECT_NE(std::string::npos, json.Out.find("\"name\": \"" + c.Json + "\", \"offset\"")) << json.Out;
    }
}

TEST_F(CliTest, FindPrintsOffsets)
{
    // Without --all only the first match is printed, although the file holds four.
    CliResult first = RunCliProgram({"find", resource, "SMAP"});
    ASSERT_EQ(0, first.Status) << first.Err;
    EXPECT_EQ("906\n", first.Out);
    CliResult all = RunCliProgram({"find", resource, "SMAP", "--all"});
    EXPECT_EQ("906\n1099\n2346\n2475\n", all.Out);
    // A search without a match counts as failed work, so it gives status 2 and one line of error
    // text rather than an empty success.
    CliResult none = RunCliProgram({"find", resource, "NOPE"});
    EXPECT_EQ(2, none.Status);
    EXPECT_EQ(1u, lines(none.Err));
}

TEST_F(CliTest, DumpWritesTheDecodedBlockByOffsetOrPath)
{
    Bytes plain = ResourceFile();
    // Three spellings of one block: a decimal offset, the same offset in hexadecimal (0x2B is 43)
    // and a path of tags. A path step without an index takes the first block of that tag.
    for (const std::string &block : {std::string("43"), std::string("0x2B"), std::string("LECF/LFLF/ROOM/RMHD")}) {
        // The same output path is used in each round, so from the second round on the dump must
        // replace an existing file.
        std::string out = scratch.File("rmhd.dvb");
        CliResult r = RunCliProgram({"dump", resource, block, "-o", out});
        ASSERT_EQ(0, r.Status) << block << ": " << r.Err;
        // The dump holds the whole block, header included: 14 bytes from offset 43, compared with
        // the plain bytes to prove that the key was removed.
        EXPECT_EQ(Bytes(plain.begin() + 43, plain.begin() + 43 + 14), readFile(out)) << block;
    }
    std::string second = scratch.File("second.dvb");
    // Indexes count from 0, so LFLF[1] is the second one. It starts at 27 + 1440 = 1467, and its
    // RMHD lies 16 bytes further, at 1483.
    ASSERT_EQ(0, RunCliProgram({"dump", resource, "LECF/LFLF[1]/ROOM/RMHD", "-o", second}).Status);
    EXPECT_EQ(Bytes(plain.begin() + 1483, plain.begin() + 1483 + 14), readFile(second));
}

TEST_F(CliTest, ErrorsGiveOneLineAndTheirStatus)
{
    std::string out = scratch.File("never.dvb");
    // The first five cases are faults in the command line itself: no command, an unknown one, a
    // missing file, a depth that is no number and a dump without -o. The others are well formed
    // but name a file, a folder or a block that cannot be read, so they expect 2.
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{}, 1},
        {{"frobnicate"}, 1},
        {{"tree"}, 1},
        {{"tree", resource, "--depth", "zero"}, 1},
        {{"dump", resource, "43"}, 1},
        {{"tree", scratch.File("missing.001")}, 2},
        {{"tree", scratch.Path().string()}, 2},
        {{"dump", resource, "LECF/NOPE", "-o", out}, 2},
        {{"dump", resource, "LECF/LFLF[7]", "-o", out}, 2},
        {{"dump", resource, "12345678", "-o", out}, 2},
    };
    for (const Case &c : cases) {
        CliResult r = RunCliProgram(c.args);
        // The arguments are joined only to label a failure, since the cases share one loop.
        std::string words;
        for (const std::string &a : c.args)
            words += a + " ";
        EXPECT_EQ(c.status, r.Status) << words;
        EXPECT_FALSE(r.Err.empty()) << words;
        // Only failures with status 2 are held to a single line; for status 1 the text just has to
        // be there.
        if (c.status == 2) {
            EXPECT_EQ(1u, lines(r.Err)) << words << r.Err;
        }
    }
    // Checked after the loop because the failing dumps share this path: none of them may have
    // created it.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CliTest, FailedDumpLeavesNoFileAndKeepsAnOldOne)
{
    // The block claims more bytes than the file holds.
    std::string damaged = scratch.File("damaged.001");
    // The header claims 4000 bytes, but only a small LOFF block follows it, so the dump has to
    // fail while reading the data.
    WriteFile(damaged, Concat({Text("LECF"), U32BE(4000), Chunk("LOFF", Filled(4, 0))}));
    std::string out = scratch.File("out.dvb");
    CliResult r = RunCliProgram({"dump", damaged, "0", "-o", out});
    EXPECT_EQ(2, r.Status);
    EXPECT_FALSE(std::filesystem::exists(out));
    // The second half repeats the failure with a file already at the output path. Its old content
    // must survive, so the program may not empty the target before it knows that the block can be
    // read.
    WriteFile(out, Text("keep me"));
    EXPECT_EQ(2, RunCliProgram({"dump", damaged, "LECF", "-o", out}).Status);
    EXPECT_EQ(Text("keep me"), readFile(out));
    // Three files are expected: the fixture's resource, the damaged file and the old output. A
    // temporary file left behind by a failed dump would make it four.
    EXPECT_EQ(2u + 1, size_t(std::distance(std::filesystem::directory_iterator(scratch.Path()), {})));
}

TEST_F(CliTest, ListsEveryRealFile)
{
    std::string data = SharedDataFolder(DELVORIN_SHARED_DATA);
    // An empty path means that the real data is not there. The test is then skipped, not failed,
    // so the suite also runs without the game files.
    if (data.empty())
        GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    int listed = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README.md")
            continue;
        // Each file runs as its own command, so one that fails is reported by path and the loop
        // goes on to the next.
        CliResult r = RunCliProgram({"tree", entry.path().string()});
        ++listed;
        // The truth pictures are plain bitmaps, which the program does not read.
        if (entry.path().extension() == ".bmp") {
            EXPECT_EQ(2, r.Status) << entry.path();
            EXPECT_EQ(1u, lines(r.Err)) << r.Err;
            EXPECT_NE(std::string::npos, r.Err.find("format not recognised")) << r.Err;
            continue;
        }
        EXPECT_EQ(0, r.Status) << entry.path() << r.Err;
        EXPECT_EQ(0u, r.Out.find("xor: 0x")) << entry.path();
    }
    // Guards against an empty or nearly empty folder, where the loop would pass without having
    // checked much. The bitmaps count too, as the counter is raised before they are told apart.
    EXPECT_GT(listed, 10);
    CliResult road = RunCliProgram({"tree", data + "/scumm6-road/tentacle.001", "--depth", "1"});
    // Depth 1 leaves just the root, so the whole output can be compared.
    EXPECT_EQ("xor: 0x69\nLECF\tLECF\t0\t125241\t\tLucasArts Entertainment Company File\n", road.Out);
}

namespace {

// The fields of a PNG's header chunk that the tests look at. The colour type starts at -1 because
// 0 is a valid type (greyscale), so a header that was not read cannot pass for one.
struct PngHeader {
    uint32_t Width = 0, Height = 0;
    int BitDepth = 0, ColourType = -1;
};

PngHeader readPngHeader(const Bytes &png)
{
    PngHeader h;
    // 33 bytes are the 8-byte signature plus the complete IHDR chunk: 4 for its length, 4 for its
    // type, 13 of data and 4 of checksum. The two letters are a brief test for the signature and
    // the chunk type; when it fails, the defaults are returned.
    if (png.size() < 33 || png[1] != 'P' || png[12] != 'I')
        return h;
    // PNG stores numbers with the highest byte first: 00 00 01 40 gives 256 + 64 = 320. The first
    // byte is made unsigned before the shift, as a value of 128 or more would not fit a signed int
    // when moved up by 24 bits.
    auto u32 = [&](size_t at) { return uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    h.Width = u32(16);
    h.Height = u32(20);
    h.BitDepth = png[24];
    h.ColourType = png[25];
    return h;
}

} // namespace

TEST_F(CliTest, ExportWritesTextAndPictures)
{
    std::string bundle = scratch.File("b.lab");
    WriteFile(bundle, LongNameBundle({{"notes.txt", Text("caf\xE9\r\nline two\n")}}, false));
    std::string text = scratch.File("notes.txt");
    CliResult r = RunCliProgram({"export", bundle, "LABN/notes.txt", "-o", text});
    ASSERT_EQ(0, r.Status) << r.Err;
    // The export converts the text: the single byte 0xE9 becomes its two-byte UTF-8 form C3 A9,
    // and the carriage return before the line feed is dropped.
    EXPECT_EQ(Text("caf\xC3\xA9\nline two\n"), readFile(text));

    std::string palette = scratch.File("apal.png");
    r = RunCliProgram({"export", resource, "LECF/LFLF/ROOM/PALS/WRAP/APAL", "-o", palette});
    ASSERT_EQ(0, r.Status) << r.Err;
    PngHeader h = readPngHeader(readFile(palette));
    EXPECT_EQ(320u, h.Width);
    EXPECT_EQ(320u, h.Height);  // 256 colours: 16 rows of 20 pixels
    // Colour type 2 is plain RGB, so the palette picture carries its colours in the pixels.
    EXPECT_EQ(2, h.ColourType);
}

TEST_F(CliTest, ExportRefusesBlocksWithoutSuchDecoder)
{
    std::string out = scratch.File("x.png");
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"export", resource, "LECF/LOFF", "-o", out}, 2},
        {{"export", resource, "LECF/LFLF/ROOM/PALS/WRAP/APAL", "--decoder", "Nonsense", "-o", out}, 2},
        {{"export", resource, "LECF/LFLF/ROOM/PALS/WRAP/APAL", "--image", "3", "-o", out}, 2},
        {{"export", resource, "LECF/LFLF/ROOM/PALS/WRAP/APAL", "--image", "-1", "-o", out}, 1},
    };
    for (const Case &c : cases) {
        CliResult r = RunCliProgram(c.args);
        EXPECT_EQ(c.status, r.Status) << c.args[2] << r.Err;
        EXPECT_FALSE(r.Err.empty());
    }
    // The four cases share one output path, so a single check at the end covers them.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CliTest, ExportsRealZPlanesAsBlackAndWhite)
{
    std::string data = SharedDataFolder(DELVORIN_SHARED_DATA);
    if (data.empty())
        GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    std::string out = scratch.File("zplane.png");
    CliResult r = RunCliProgram({"export", data + "/scumm6-road/scummc6.001", "LECF/LFLF/ROOM/RMIM", "--decoder",
                                 "ZPlane", "-o", out});
    ASSERT_EQ(0, r.Status) << r.Err;
    PngHeader h = readPngHeader(readFile(out));
    EXPECT_EQ(488u, h.Width);
    EXPECT_EQ(144u, h.Height);
    // One bit per pixel with colour type 0 is greyscale PNG, which leaves just black and white.
    EXPECT_EQ(1, h.BitDepth);
    EXPECT_EQ(0, h.ColourType);
}

TEST_F(CliTest, InfoShowsTheInformersContent)
{
    CliResult r = RunCliProgram({"info", resource, "LECF/LFLF/ROOM/RMHD"});
    ASSERT_EQ(0, r.Status) << r.Err;
    // The whole text is compared, so the order of the lines counts too. Offset and size appear in
    // decimal and as eight hexadecimal digits; an empty list of buttons still prints its heading.
    EXPECT_EQ("Type: RMHD\nDescription: Room Header\nOffset: 43 (0x0000002B)\nSize: 14 (0x0000000E)\nRows:\n"
              "  Width: 64\n  Height: 16\n  Object count: 1\nButtons:\n",
              r.Out);

    r = RunCliProgram({"info", resource, "LECF/LFLF/ROOM/PALS/WRAP/APAL", "--json"});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_NE(std::string::npos, r.Out.find("\"buttons\": [\"View Palette\"]"));
    // Each decoder behind the buttons once, with its kind.
    const std::string video = scratch.File("v.san");
    WriteFile(video, SmushAnimation());
    r = RunCliProgram({"info", video, "ANIM", "--json"});
    ASSERT_EQ(0, r.Status) << r.Err;
    // The closing brackets belong to the match: they show that the list ends after these two
    // decoders, with no repeats when several buttons lead to the same one.
    EXPECT_NE(std::string::npos, r.Out.find("\"decoders\": [{\"name\": \"SMUSH Video\", \"kind\": \"video\"}, "
                                            "{\"name\": \"SMUSH Sound\", \"kind\": \"sound\"}]}"))
        << r.Out;

    std::string bundle = scratch.File("b.lab");
    WriteFile(bundle, LongNameBundle({{"a.txt", Text("x")}, {"b.bin", Text("y")}}, false));
    r = RunCliProgram({"info", bundle, "LABN/a.txt"});
    EXPECT_NE(std::string::npos, r.Out.find("Name: a.txt\n"));
    EXPECT_NE(std::string::npos, r.Out.find("Buttons:\n  View Text\n"));
    r = RunCliProgram({"info", bundle, "LABN/b.bin"});
    EXPECT_NE(std::string::npos, r.Out.find("Rows:\nButtons:\n"));  // no script, no decoder

    // A missing description script is a warning and not a failure: the text goes to the error
    // output and the status stays 0.
    r = RunCliProgram({"info", resource, "LECF", "--specs", scratch.File("none.sss")});
    EXPECT_EQ(0, r.Status);
    EXPECT_NE(std::string::npos, r.Err.find("No block description script"));
}

TEST_F(CliTest, InfoDescribesTheRealRoadRoom)
{
    std::string data = SharedDataFolder(DELVORIN_SHARED_DATA);
    if (data.empty())
        GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    CliResult r = RunCliProgram({"info", data + "/scumm6-road/keyff.001", "LECF/LFLF/ROOM/RMHD"});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_NE(std::string::npos, r.Out.find("  Width: 488\n  Height: 144\n"));
}

namespace {

// A compiled Lua chunk of "x = 1": PUSHNUMBER1, SETGLOBAL0.
Bytes luaChunk(uint8_t version = 0x31)
{
    // The header takes 10 bytes, the main function's first fields 6 and the code length 4, so the
    // code starts at offset 20. ADamagedLuaChunkFailsWithItsReason cuts the chunk there, so a
    // changed layout also changes that test's size and message.
    return {0x1B, 'L', 'u', 'a', version, 4, 0x46, 0x0A, 0xBF, 0x17,  // header
            0, 0, 0, 2, 0x8B, 0xFF,                                    // main, source "t"
            0, 0, 0, 5, 1, 0, 0x05, 0x4B, 0x00,                        // code
            0, 1, 'S', 0, 2, 0x87, 0xFF,                               // constant "x"
            0, 0, '$'};                                                // no locals
}

} // namespace

TEST_F(CliTest, ExportsCompiledLuaAsSourceOrListing)
{
    std::string bundle = scratch.File("scripts.lab");
    WriteFile(bundle, LongNameBundle({{"intro.lua", luaChunk()}}, false));
    std::string out = scratch.File("intro.lua");
    // The decoder is named because a compiled script can be exported in two forms, as source and
    // as a listing. Both exports write to the same path, the second replacing the first.
    CliResult r = RunCliProgram({"export", bundle, "LABN/intro.lua", "--decoder", "Decompiled Lua script", "-o", out});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ(Text("x = 1\n"), readFile(out));

    r = RunCliProgram({"export", bundle, "LABN/intro.lua", "--decoder", "Undumped Lua Script", "-o", out});
    ASSERT_EQ(0, r.Status) << r.Err;
    const Bytes listing = readFile(out);
    EXPECT_NE(std::string(listing.begin(), listing.end()).find("SETGLOBAL0   \t\t; \"x\""), std::string::npos);

    // STACK, ARGS, PUSHNUMBER1, SETGLOBAL0, ENDCODE in one function.
    r = RunCliProgram({"inspect", bundle, "LABN/intro.lua", "--json"});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_NE(r.Out.find("\"decoder\":\"Decompiled Lua script\",\"lines\":1,"), std::string::npos) << r.Out;
    // The five code bytes are five instructions of one byte each, which is why both counts are 5.
    EXPECT_NE(r.Out.find("\"instructions\":5,\"constants\":1,\"codeBytes\":5,"), std::string::npos) << r.Out;

    // A compiled script saved on its own is one block.
    std::string single = scratch.File("single.lua");
    WriteFile(single, luaChunk());
    // With no bundle around it the script is the root block, reached by offset 0, and here the
    // source form comes out without a decoder being named.
    r = RunCliProgram({"export", single, "0", "-o", out});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ(Text("x = 1\n"), readFile(out));
}

TEST_F(CliTest, ADamagedLuaChunkFailsWithItsReason)
{
    std::string bundle = scratch.File("scripts.lab");
    Bytes cut = luaChunk();
    // Keeps the stated code length of 5 but none of the code, hence "needs 5 bytes, 0 remain" in
    // the expected message.
    cut.resize(20);
    WriteFile(bundle, LongNameBundle({{"new.lua", luaChunk(0x32)}, {"cut.lua", cut}}, false));
    std::string out = scratch.File("x.lua");
    const struct {
        std::string Entry;
        std::string Reason;
    } cases[] = {
        {"LABN/new.lua", "Lua file too new: version=0x32; expected at most 0x31."},
        {"LABN/cut.lua", "Lua chunk is truncated: the code at 20 needs 5 bytes, 0 remain."},
    };
    // Both decoders must give the same reason, so a damaged chunk reads alike whichever form was
    // asked for.
    for (const auto &c : cases)
        for (const char *decoder : {"Decompiled Lua script", "Undumped Lua Script"}) {
            CliResult r = RunCliProgram({"export", bundle, c.Entry, "--decoder", decoder, "-o", out});
            EXPECT_EQ(2, r.Status);
            EXPECT_EQ("delvorin-cli export: " + c.Reason + "\n", r.Err);
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    // The reason stays the same under another command; only the command name in front of it
    // changes.
    CliResult r = RunCliProgram({"inspect", bundle, "LABN/new.lua"});
    EXPECT_EQ(2, r.Status);
    EXPECT_EQ("delvorin-cli inspect: Lua file too new: version=0x32; expected at most 0x31.\n", r.Err);
}

TEST_F(CliTest, InspectDescribesWhatTheDecoderReads)
{
    const std::string apal = "LECF/LFLF/ROOM/PALS/WRAP/APAL";
    CliResult r = RunCliProgram({"inspect", resource, apal, "--json"});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ("{\"decoder\":\"Palette\",\"palettes\":[{\"name\":\"Palette 0\",\"colours\":256}]}\n", r.Out);

    r = RunCliProgram({"inspect", resource, apal});
    ASSERT_EQ(0, r.Status) << r.Err;
    // The text form shows the same data as the JSON above, with list items numbered from 0.
    EXPECT_EQ("decoder: Palette\npalettes:\n  [0]\n    name: Palette 0\n    colours: 256\n", r.Out);

    // An unknown decoder and a block that has none are failed work, so 2; leaving out the block is
    // a fault of the command line, so 1.
    EXPECT_EQ(2, RunCliProgram({"inspect", resource, apal, "--decoder", "Nonsense"}).Status);
    EXPECT_EQ(2, RunCliProgram({"inspect", resource, "LECF/LOFF"}).Status);
    EXPECT_EQ(1, RunCliProgram({"inspect", resource}).Status);
}

TEST_F(CliTest, ExportAllWritesEveryPictureIntoAFolder)
{
    std::string data = SharedDataFolder(DELVORIN_SHARED_DATA);
    if (data.empty())
        GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    const std::string file = data + "/scumm6-road/scummc6.001", rmim = "LECF/LFLF/ROOM/RMIM";
    CliResult inspect = RunCliProgram({"inspect", file, rmim, "--decoder", "ZPlane", "--json"});
    ASSERT_EQ(0, inspect.Status) << inspect.Err;
    // The road room has two z-planes (truth/road_mask1.bmp and road_mask2.bmp), 488 x 144 each.
    const std::string plane = "{\"width\":488,\"height\":144,\"x\":0,\"y\":0,\"bits\":1}";
    EXPECT_NE(std::string::npos, inspect.Out.find("\"images\":[" + plane + "," + plane)) << inspect.Out;

    const std::string folder = scratch.File("planes");
    CliResult r = RunCliProgram({"export", file, rmim, "--decoder", "ZPlane", "--all", "-o", folder});
    ASSERT_EQ(0, r.Status) << r.Err;
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order. The names are padded with zeros, so
    // sorting them as text also puts them in number order.
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ("0000.png", names[0]);
    EXPECT_EQ("0001.png", names[1]);
    // Each picture is one JSON object and the outermost object adds one more brace, hence the
    // minus 1: two planes give three braces.
    const size_t imageCount = size_t(std::count(inspect.Out.begin(), inspect.Out.end(), '{')) - 1;
    EXPECT_EQ(imageCount, names.size());

    const std::string single = scratch.File("one.png");
    ASSERT_EQ(0, RunCliProgram({"export", file, rmim, "--decoder", "ZPlane", "--image", "1", "-o", single}).Status);
    // --image 1 and the file 0001.png mean the same picture, so both ways of exporting count from
    // 0 and write identical bytes.
    EXPECT_EQ(readFile(single), readFile(folder + "/0001.png"));

    // The last three refusals: --all together with --image is a command line fault; a palette,
    // though it exports as a single picture, is refused with --all; and the output folder cannot
    // be made where a file has that name.
    EXPECT_EQ(1, RunCliProgram({"export", file, rmim, "--all", "--image", "1", "-o", folder}).Status);
    EXPECT_EQ(2, RunCliProgram({"export", file, "LECF/LFLF/ROOM/PALS/WRAP/APAL", "--all", "-o", folder}).Status);
    WriteFile(scratch.File("taken"), Text("a file"));
    EXPECT_EQ(2, RunCliProgram({"export", file, rmim, "--decoder", "ZPlane", "--all", "-o", scratch.File("taken")}).Status);
}

TEST_F(CliTest, ScriptListingNeedsAGameVersionWhenNothingTellsIt)
{
    const std::string listing = scratch.File("listing.txt");
    // The fixture's resource gives no hint of its game version, and without one the script's bytes
    // cannot be read as instructions. The error must name the option that helps.
    CliResult r = RunCliProgram({"export", resource, "LECF/LFLF[1]/SCRP", "--decoder", "Undumped Script", "-o", listing});
    EXPECT_EQ(2, r.Status);
    EXPECT_NE(std::string::npos, r.Err.find("give it with --game-version")) << r.Err;
    EXPECT_FALSE(std::filesystem::exists(listing));

    r = RunCliProgram({"export", resource, "LECF/LFLF[1]/SCRP", "--decoder", "Undumped Script", "--game-version", "6",
                       "-o", listing});
    ASSERT_EQ(0, r.Status) << r.Err;
    // Offsets count from the start of the block, so the first instruction is at 8, right behind
    // the header. Both byte values print as end-script.
    EXPECT_EQ(Text("000008  66                          end-script\n"
                   "000009  65                          end-script\n"),
              readFile(listing));

    r = RunCliProgram({"inspect", resource, "LECF/LFLF/ROOM/LSCR", "--decoder", "Undumped Script", "--game-version", "6",
                        "--json"});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ("{\"decoder\":\"Undumped Script\",\"version\":6,\"instructions\":1,\"length\":1}\n", r.Out);
    r = RunCliProgram({"info", resource, "LECF/LFLF/ROOM/LSCR", "--game-version", "7", "--json"});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_NE(std::string::npos, r.Out.find("View Undumped Script")) << r.Out;
    // A version outside the accepted range is refused as a command line fault, before any question
    // of what the block holds.
    EXPECT_EQ(1, RunCliProgram({"inspect", resource, "LECF/LFLF/ROOM/LSCR", "--game-version", "12"}).Status);
}

TEST_F(CliTest, ExportsADecompiledRealScript)
{
    std::string data = SharedDataFolder(DELVORIN_SHARED_DATA);
    if (data.empty())
        GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    std::string out = scratch.File("script.txt");
    // The road game's first global script opens by setting the main-menu key
    // (variable 50) to 319, as the peer tool descumm reads it too.
    CliResult r = RunCliProgram({"export", data + "/scumm6-road/tentacle.001", "LECF/LFLF[1]/SCRP", "--decoder",
                                 "Decompiled Script (SCUMM)", "-o", out});
    ASSERT_EQ(0, r.Status) << r.Err;
    const Bytes text = readFile(out);
    const std::string source(text.begin(), text.end());
    EXPECT_EQ(0u, source.find("00000008 var50 = 319\n"));
    EXPECT_EQ(std::string::npos, source.find("ERROR"));
}

TEST_F(CliTest, BundledPicturesExportAsThemselvesOrAsPng)
{
    const Bytes tga = TrueColourTga(3, 2);
    const std::string bundle = scratch.File("pictures.lab");
    WriteFile(bundle, LongNameBundle({{"arrow.tga", tga}, {"readme", Text("words\n")}}, false));
    // Without a decoder named, the entry is written as it is.
    const std::string same = scratch.File("arrow.tga");
    CliResult r = RunCliProgram({"export", bundle, "LABN/arrow.tga", "-o", same});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ(readFile(same), tga);
    // As a picture: a PNG with its opacity.
    const std::string png = scratch.File("arrow.png");
    r = RunCliProgram({"export", bundle, "LABN/arrow.tga", "--decoder", "TGA Image", "-o", png});
    ASSERT_EQ(0, r.Status) << r.Err;
    const Bytes written = readFile(png);
    // Makes sure that byte 25, the colour type in the PNG header, exists before it is read.
    ASSERT_GT(written.size(), 26u);
    EXPECT_EQ(written[25], 6) << "colour type RGBA";
    r = RunCliProgram({"inspect", bundle, "LABN/arrow.tga", "--decoder", "TGA Image", "--json"});
    EXPECT_NE(r.Out.find("\"width\":3,\"height\":2"), std::string::npos) << r.Out;
    // This name has no extension, yet the entry is still offered as text.
    r = RunCliProgram({"info", bundle, "LABN/readme"});
    EXPECT_NE(r.Out.find("View Text"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("Save Text File"), std::string::npos) << r.Out;
}
