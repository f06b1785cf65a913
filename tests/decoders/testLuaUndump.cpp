// Compiled Lua chunks: the header checks, strings and numbers, damaged and
// hostile chunks, and the instruction listing, compared with the peer
// compiler's own listing of the real chunks.
#include "luaTestSupport.h"

#include "decoderLua.h"
#include "uBlockTypeIndex.h"
#include "uDecoderTable.h"
#include "uJson.h"
#include "uFormat.h"

#include <regex>
#include <set>

using namespace dectest;
using namespace luatest;

namespace {

// main: STACK 1, ARGS 0, then the given code and ENDCODE.
TChunkFunction mainWith(Bytes code)
{
    TChunkFunction f;
    // These two bytes put the given code at offset 2, which is why the messages below speak of
    // instructions "at 2".
    f.Code = {1, 0};
    f.Code.insert(f.Code.end(), code.begin(), code.end());
    f.Code.push_back(0);
    return f;
}

// Starts at offset 0, so the positions in headings and messages count from the first byte of the
// chunk.
std::vector<std::string> listing(const Bytes &chunk)
{
    return TLuaDecoder::ListChunk(chunk, 0);
}

// Runs the complete listing and drops its lines, so an error counts the same whether it comes from
// loading the chunk or from writing it out.
void expectLuaError(const Bytes &chunk, const std::string &message)
{
    ExpectError<ELuaError>([&] { listing(chunk); }, message);
}

} // namespace

TEST(LuaUndumper, RejectsBadHeadersWithTheirMessages)
{
    const Bytes good = LuaChunk(mainWith({}));
    // Patches a copy, so a patched case differs from a good chunk in a single header field: the
    // first byte, the signature from 1, the version at 4, the float size at 5 or the test number
    // at 6 to 9. Damage to two fields would leave it open which check produced the message.
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
        return b;
    };
    const struct {
        Bytes Chunk;
        std::string Message;
    } cases[] = {
        {with(0, {'L'}), "Not a valid Lua binary file."},
        {{}, "Not a valid Lua binary file."},
        {with(1, {'L', 'u', 'b'}), "Bad signature in Lua file."},
        {with(4, {0x32}), "Lua file too new: version=0x32; expected at most 0x31."},
        {with(4, {0x30}), "Lua file too old: version=0x30; expected at least 0x31."},
        {with(5, {8}), "Floats in Lua file have 8 bytes; expected 4."},
        {with(6, {1, 2, 3, 4}), "Unknown float representation in Lua file."},
    };
    for (const auto &c : cases)
        expectLuaError(c.Chunk, c.Message);
}

TEST(LuaUndumper, TheTestNumberChoosesTheByteOrderOfNumbers)
{
    // 2.5 is exact in binary, so the loaded number can be compared with ==, and its four bytes
    // read in the wrong order would give a different value.
    TChunkFunction f = mainWith({0x08, 0x00, 0x7F});  // PUSHCONSTANT 0, POP0
    f.Constants = {{'N', 2.5f, ""}};
    for (bool big : {false, true}) {
        const Bytes chunk = LuaChunk(f, big);
        // Offset 6 is the first byte of the test number: 0x17 when the high byte is stored first,
        // 0x46 when the low byte is.
        EXPECT_EQ(chunk[6], big ? 0x17 : 0x46);
        TLuaUndumper undumper;
        undumper.LoadChunk(chunk, 0);
        EXPECT_EQ(undumper.FloatsLittleEndian(), !big);
        EXPECT_EQ(undumper.Main().Constants[0].Number, 2.5f);
    }
}

TEST(LuaUndumper, StringsAreStoredInvertedWithTheirTerminator)
{
    TChunkFunction f = mainWith({});
    // Inverting turns 'a' (0x61) into 0x9E, 'b' (0x62) into 0x9D and the closing zero into 0xFF;
    // loading has to undo the first two and drop the third.
    f.Source = "ab";
    TLuaUndumper undumper;
    undumper.LoadChunk(LuaChunk(f), 0);
    EXPECT_EQ(undumper.Main().SourceName, "ab");  // 9E 9D FF read as "ab"

    // In listings a string is written the way a script would write it.
    const struct {
        // A control character takes the shortest decimal escape unless a digit follows: byte 1
        // before "x" is \1, but before "2" it is \001, since \12 would read back as character 12.
        // The split literal "\x01" "2" keeps C++ from reading one longer hex escape, and the
        // explicit length 3 keeps the text after the embedded zero.
        std::string Raw;
        std::string Listed;
    } cases[] = {
        {"a\nb", "\"a\\nb\""},       {"t\tx", "\"t\\tx\""},           {std::string("z\0y", 3), "\"z\\0y\""},
        {"\x01x", "\"\\1x\""},       {"\x01" "2", "\"\\0012\""},      {"q\"\\", "\"q\\\"\\\\\""},
        {"\xE9t\xE9", "\"\\233t\\233\""},
    };
    for (const auto &c : cases) {
        TChunkFunction g = mainWith({0x09, 0x7F});  // PUSHCONSTANT0, POP0
        g.Constants = {{'S', 0, c.Raw}};
        const std::vector<std::string> lines = listing(LuaChunk(g));
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines[4], "     2  09        PUSHCONSTANT0\t\t; " + c.Listed) << c.Listed;
    }
}

TEST(LuaUndumper, DamagedChunksFailWithAClearMessage)
{
    // A constant count far beyond the chunk.
    Bytes counted = LuaChunk(mainWith({}));
    // The sum is 27, the first byte of the two-byte constant count, so the constants themselves
    // start at 29 as the message says. With both bytes 0xFF the count is 65535 in either byte
    // order.
    const size_t constants = 10 + 2 + 2 + 6 + 4 + 3;
    counted[constants] = 0xFF;
    counted[constants + 1] = 0xFF;
    expectLuaError(counted, "Lua chunk is truncated: the constants at 29 needs 65535 bytes, 3 remain.");

    // Forward jumps count from the end of the instruction: JMP at 2 is two bytes long, so operand
    // 0x40 leads to 4 + 64 = 68.
    expectLuaError(LuaChunk(mainWith({0x6D, 0x40})),
                   "Lua jump JMP at 2 of the function at 18 does not land on an instruction of the function (to 68).");
    // IFTUPJMP goes backwards from the same point: 4 - 16 = -12, before the start of the code.
    expectLuaError(LuaChunk(mainWith({0x71, 0x10})),
                   "Lua jump IFTUPJMP at 2 of the function at 18 does not land on an instruction of the function (to -12).");
    expectLuaError(LuaChunk(mainWith({0x90})), "Unknown Lua opcode 144 at 2 of the function at 18.");
    // Built by hand, because mainWith would append the ENDCODE that has to be absent here.
    TChunkFunction noEnd;
    noEnd.Code = {1, 0, 0x05};
    expectLuaError(LuaChunk(noEnd), "Lua code of the function at 18 ends at 3 without ENDCODE.");
    // The wide form takes a two-byte operand and only one byte is left; the code must end there,
    // so mainWith is no use here either.
    TChunkFunction cut;
    cut.Code = {1, 0, 0x07, 0x01};
    expectLuaError(LuaChunk(cut), "Lua instruction PUSHNUMBERW at 2 runs past the end of the function at 18.");
}

TEST(LuaUndumper, EveryCutOfARealChunkFailsCleanly)
{
    if (!HaveSharedData("lua/logic_debug.lua"))
        GTEST_SKIP() << "shared data missing: lua/logic_debug.lua";
    const Bytes whole = ReadAll(SharedData("lua/logic_debug.lua"));
    // The whole chunk has to list without an error first; otherwise the throws below would not
    // show that the cut caused them.
    listing(whole);
    // Sizes run from 0 to one byte short of the whole, so even the loss of the last byte must be
    // noticed.
    for (size_t size = 0; size < whole.size(); ++size) {
        const Bytes part(whole.begin(), whole.begin() + std::ptrdiff_t(size));
        EXPECT_THROW(listing(part), ELuaError) << "cut at " << size;
    }
}

TEST(LuaListing, WritesOneLinePerInstructionWithBytesOperandsAndComments)
{
    // PUSHNUMBER 0 and POP0 (padding), PUSHCONSTANT 3 at 5, JMPW 3 at 7,
    // IFTUPJMP 5 at 13.
    TChunkFunction f;
    // Offsets to check the jumps by: JMPW at 7 is three bytes long and leads to 10 + 3 = 13;
    // IFTUPJMP at 13 is two bytes long and leads back to 15 - 5 = 10. The second byte, 0x41, is
    // listed as VARARGS 1, where a plain 0 is listed as ARGS 0.
    f.Code = {2, 0x41, 0x03, 0x00, 0x7F, 0x08, 0x03, 0x6E, 0x03, 0x00, 0x05, 0x7F, 0x05, 0x71, 0x05, 0x7C, 0x09, 0x00};
    f.Line = 3;
    f.Constants = {{'N', 1, ""}, {'N', 2, ""}, {'N', 3, ""}, {'S', 0, "hello"}};
    TChunkFunction main = mainWith({0x0A, 0x4B});  // PUSHCONSTANT1, SETGLOBAL0
    main.Constants = {{'S', 0, "f"}, {'F', 0, ""}};
    // The 1 ties the function to constant 1 of main, the 'F' entry that PUSHCONSTANT1 at offset 2
    // loads; hence "used at main+2" in the heading.
    main.Nested = {{1, f}};
    const std::vector<std::string> lines = listing(LuaChunk(main));
    const std::vector<std::string> want = {
        "",
        "main of \"t.lua\" (5 bytes at 18)",
        "     0  01        STACK        \t1 ",
        "     1  00        ARGS         \t0 ",
        "     2  0A        PUSHCONSTANT1\t\t; function at 38",
        "     3  4B        SETGLOBAL0   \t\t; \"f\"",
        "     4  00        ENDCODE      \t",
        "",
        "function defined at \"t.lua\":3 (18 bytes at 38); used at main+2",
        "     0  02        STACK        \t2 ",
        "     1  41        VARARGS      \t1 ",
        "     2  0300      PUSHNUMBER   \t0 ",
        "     4  7F        POP0         \t",
        "     5  0803      PUSHCONSTANT \t3 \t; \"hello\"",
        "     7  6E0300    JMPW         \t3 \t; to 13",
        "    10  05        PUSHNUMBER1  \t",
        "    11  7F        POP0         \t",
        "    12  05        PUSHNUMBER1  \t",
        "    13  7105      IFTUPJMP     \t5 \t; to 10",
        "    15  7C09      SETLINE      \t9 \t; \"t.lua\":9",
        "    17  00        ENDCODE      \t",
    };
    EXPECT_EQ(lines, want);
}

// The peer compiler's listing of the same chunk names the same instructions
// at the same places with the same operands.
TEST(LuaListing, AgreesWithThePeerCompilersListingOfTheRealChunks)
{
    SKIP_WITHOUT_GRIM_LUAC();
    if (!HaveSharedData("lua"))
        GTEST_SKIP() << "shared data missing: lua/";
    // The groups are offset, bytes, mnemonic and operands. The last one stops at the ";", so
    // comments are not compared, and headings do not match at all.
    const std::regex instruction(R"(^ +(\d+)  ([0-9A-F]+) +([A-Z0-9]+)[ \t]*([-0-9 \t]*))");
    auto instructions = [&](const std::string &text) {
        // A multiset, because offsets restart in every function: the same STACK line at 0 can
        // occur many times, and a plain set would hide a missing one.
        std::multiset<std::string> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, instruction))
                continue;
            std::string operands = m[4];
            // Tabs and trailing blanks are only layout: "3 \t" before a comment becomes "3".
            std::replace(operands.begin(), operands.end(), '\t', ' ');
            while (!operands.empty() && operands.back() == ' ')
                operands.pop_back();
            found.insert(std::string(m[1]) + " " + std::string(m[2]) + " " + std::string(m[3]) + " " + operands);
        }
        return found;
    };
    for (const auto &entry : std::filesystem::directory_iterator(SharedData("lua"))) {
        if (entry.path().extension() != ".lua")
            continue;
        const std::string out = ScratchFolder() + "/" + entry.path().filename().string() + ".listing";
        const std::string command = GrimLuac() + " -u -l '" + entry.path().string() + "' > '" + out + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream peer(out);
        std::stringstream peerText;
        peerText << peer.rdbuf();
        const std::multiset<std::string> want = instructions(peerText.str());
        // Without this, two listings in which the pattern found nothing would count as equal.
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(instructions(JoinLines(listing(ReadAll(entry.path().string())))), want) << entry.path();
    }
}

// What inspect reports: as many functions and instructions as the peer
// compiler's listing shows.
TEST(LuaListing, DescribesTheChunkAsThePeerListingCountsIt)
{
    SKIP_WITHOUT_GRIM_LUAC();
    const std::regex instruction(R"(^ +\d+  [0-9A-F]+ +[A-Z])");
    const bool found = ForEachBundledScript([&](TOpenFile &file, TDecoderSet &decoders, TBlock &entry) {
        const std::string out = ScratchFolder() + "/" + entry.Name + ".listing";
        // The peer reads the separate copy of the script under lua/, while Describe below reads
        // the entry inside the bundle, so the two must hold the same chunk.
        const std::string command = GrimLuac() + " -u -l '" + SharedData("lua/" + entry.Name) + "' > '" + out + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream peer(out);
        int64_t functions = 0, instructions = 0;
        for (std::string line; std::getline(peer, line);) {
            // Each comparison adds 0 or 1, so a line is counted once at most.
            functions += line.starts_with("main of ") || line.starts_with("function defined at ");
            instructions += std::regex_search(line, instruction);
        }
        // Both decoders must give the same figures for an entry, whichever of them is asked.
        for (const char *decoder : {"TLuaDecoder", "TLuaDecompiler"}) {
            TJson description = TJson::Object();
            decoders.FindDecoder(decoder)->Describe(file.Path(), entry, description);
            EXPECT_EQ(description["instructions"].Text(), std::to_string(instructions)) << entry.Name;
            EXPECT_EQ(int64_t(description["functions"].Elements().size()), functions) << entry.Name;
            // The expected value comes from the entry's name: only names with "_debug" in them
            // stand for chunks with line records.
            EXPECT_EQ(description["lineRecords"].Text(), entry.Name.find("_debug") != std::string::npos ? "true" : "false");
        }
    });
    if (!found)
        GTEST_SKIP() << "shared data missing: grim/scripts.lab";
}
