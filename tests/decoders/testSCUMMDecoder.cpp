// The "Undumped Script" decoder on script blocks of built files: header
// sizes, the script version from the name, by hand or inferred from the
// contents, blocks too short to hold a script, and the scripts and object
// code of the first generations.
#include "decoderSCUMM.h"
#include "decoderTestSupport.h"
#include "decompilerSCUMM.h"
#include "gameFixtures.h"
#include "uJson.h"
#include "uSCUMMFile.h"

#include <gtest/gtest.h>

using namespace dectest;
using fixtures::Bytes;
using fixtures::Chunk;
using fixtures::Concat;
using fixtures::Filled;
using fixtures::U32LE;

namespace {

// A resource file of one room with a room header of roomHeaderSize bytes,
// one local script numbered 200 and one global script.
Bytes gameFile(size_t roomHeaderSize, const Bytes &localNumber, const Bytes &code)
{
    // The local script lies inside ROOM, after the room header, while the global script is a
    // sibling of ROOM within LFLF. Callers choose the width of localNumber to suit the version:
    // four bytes for 8, two for 7 and one for 6. Both scripts share the same code, so their
    // listings differ only in offsets.
    return Chunk("LECF", Chunk("LFLF", Concat({Chunk("ROOM", Concat({Chunk("RMHD", Filled(roomHeaderSize, 1)),
                                                                       Chunk("LSCR", Concat({localNumber, code}))})),
                                               Chunk("SCRP", code)})));
}

// The push takes a 32-bit operand here and a 16-bit one in the version 6 code below, and the
// end-script opcodes differ too. Decoding with the wrong version therefore gives different
// instructions.
const Bytes kVersion8Code = {0x01, 0x05, 0x00, 0x00, 0x00, 0x7B};
const Bytes kVersion6Code = {0x01, 0x05, 0x00, 0x66};

std::vector<std::string> decode(TOpenFile &file, const std::string &tag)
{
    // A new decoder is made for each call, so whatever one decoder remembers does not reach the
    // next; warnings gather in the file's context. The tag must exist in the file, because the
    // result of Find is dereferenced unchecked.
    TSCUMMDecoder decoder(file.Context());
    std::vector<std::string> lines;
    decoder.Decode(file.Path(), *file.Find(tag), lines);
    return lines;
}

// Counts lines, not occurrences: a line holding the part twice adds one.
int countContaining(const std::vector<std::string> &lines, const std::string &part)
{
    int n = 0;
    for (const std::string &line : lines)
        n += line.find(part) != std::string::npos;
    return n;
}

} // namespace

TEST(SCUMMDecoder, VersionFromTheNameAndLocalScriptHeaders)
{
    TOpenFile comi("comi.la1", gameFile(24, U32LE(200), kVersion8Code));
    // The local script's code starts at 12, after the 8-byte block header and the 4-byte number.
    // The push fills 12 to 16, which puts end-script at 17.
    EXPECT_EQ(decode(comi, "LSCR"), (std::vector<std::string>{
                                         "000012  01 05 00 00 00              push-number 5",
                                         "000017  7B                          end-script"}));
    EXPECT_EQ(decode(comi, "SCRP")[0], "000008  01 05 00 00 00              push-number 5");
    // A version known from the name is used silently; an inferred one is logged, as the next test
    // shows.
    EXPECT_TRUE(comi.Warnings().empty());

    // Only the start offset matters in these two: 8 + 2 bytes of number gives 10, and 8 + 1 gives
    // 9.
    TOpenFile dig("dig.001", gameFile(10, {200, 0}, kVersion6Code));
    EXPECT_EQ(decode(dig, "LSCR")[0].substr(0, 6), "000010");
    TOpenFile tentacle("tentacle.001", gameFile(6, {200}, kVersion6Code));
    EXPECT_EQ(decode(tentacle, "LSCR")[0].substr(0, 6), "000009");
}

TEST(SCUMMDecoder, VersionInferredFromTheRoomHeaderOnceAFile)
{
    TOpenFile file("renamed.001", gameFile(24, U32LE(200), kVersion8Code));
    TSCUMMDecoder decoder(file.Context());
    std::vector<std::string> lines;
    decoder.Decode(file.Path(), *file.Find("LSCR"), lines);
    EXPECT_EQ(lines.size(), 2u);
    // Decoding again with the same decoder must leave two lines, not four, since Decode replaces
    // what the vector held. It must not log the inference a second time either.
    decoder.Decode(file.Path(), *file.Find("SCRP"), lines);
    EXPECT_EQ(lines.size(), 2u);
    ASSERT_EQ(file.Warnings().size(), 1u);
    EXPECT_EQ(file.Warnings()[0], "Game version 8 inferred for \"renamed.001\" (its name is not in the game "
                                  "version table): its room header holds 24 bytes");
}

TEST(SCUMMDecoder, VersionFiveOrSixTakenFromTheIndexFileBeside)
{
    const Bytes arrays = Chunk("AARY", {0, 0});
    // The index has to be on disk before decoding asks for the version, because the 6-byte room
    // header does not settle it. Its contents are XORed with 0x69, so finding the AARY block also
    // means undoing that.
    fixtures::WriteFile(ScratchFolder() + "/six.000",
                        fixtures::Xored(Concat({Chunk("RNAM", {0}), Chunk("MAXS", Filled(30, 0)), arrays}), 0x69));
    TOpenFile six("six.001", gameFile(6, {200}, kVersion6Code));
    EXPECT_EQ(countContaining(decode(six, "SCRP"), "push-number 5"), 1);
    ASSERT_EQ(six.Warnings().size(), 1u);
    EXPECT_NE(six.Warnings()[0].find("Game version 6 inferred"), std::string::npos);
    EXPECT_NE(six.Warnings()[0].find("\"six.000\" has an AARY block"), std::string::npos);
}

TEST(SCUMMDecoder, UnknownVersionIsAnErrorUnlessGivenByHand)
{
    TOpenFile file("mystery.001", gameFile(6, {200}, kVersion6Code));
    TSCUMMDecoder decoder(file.Context());
    std::vector<std::string> lines;
    // Neither name, room header nor index file helps here, so Decode has to fail instead of
    // guessing.
    ExpectError([&] { decoder.Decode(file.Path(), *file.Find("SCRP"), lines); },
                "The game version of \"mystery.001\" is not known: its name is not in the game version table and "
                "its room header of 6 bytes does not tell and there is no index file beside it; give it with "
                "--game-version (in the window: Game Version... of a block's menu)");
    EXPECT_TRUE(lines.empty());

    // The version is set on the file, not the decoder. The same decoder then succeeds, so the
    // earlier failure must not have been remembered.
    file.Context().Files.GetFile(file.Path())->SetGameVersion(6);
    decoder.Decode(file.Path(), *file.Find("SCRP"), lines);
    EXPECT_EQ(lines.size(), 2u);
}

TEST(SCUMMDecoder, BlocksWithoutInstructions)
{
    // The local script has 8 + 2 = 10 bytes where version 8 needs a 12-byte header; the global one
    // is just its 8-byte header.
    TOpenFile file("comi.la1", Chunk("LECF", Chunk("LFLF", Concat({Chunk("ROOM", Chunk("LSCR", {1, 0})),
                                                                     Chunk("SCRP", {})}))));
    EXPECT_EQ(decode(file, "SCRP"),
              (std::vector<std::string>{"000008                              // Invalid opcode \"no instructions after "
                                        "the header\""}));
    // The error line stands at the block's end, 10, because the header's own end at 12 lies beyond
    // it.
    EXPECT_EQ(decode(file, "LSCR"),
              (std::vector<std::string>{"000010                              // Invalid opcode \"block of 10 bytes, "
                                        "shorter than its 12-byte header\""}));
    EXPECT_EQ(file.Warnings().size(), 2u);
}

TEST(SCUMMDecoder, DescribeGivesVersionInstructionsAndLength)
{
    TOpenFile file("comi.la1", gameFile(24, U32LE(200), {0xAC, 0x7A, 0x01, 0x05, 0x00, 0x00, 0x00, 0x7B}));
    TSCUMMDecoder decoder(file.Context());
    TJson out = TJson::Object();
    decoder.Describe(file.Path(), *file.Find("LSCR"), out);
    // The length covers the code alone, 2 + 5 + 1 = 8 bytes, without the 12 bytes of header and
    // script number.
    EXPECT_EQ(out.Dump(), "{\"decoder\":\"Undumped Script\",\"version\":8,\"instructions\":3,\"length\":8}");
}

TEST(SCUMMDecoder, VerbScriptsStartAfterTheirTableOfEntryPoints)
{
    // version 8: 32-bit verbs and offsets; verb 1 and the default verb share the code
    const Bytes version8Verbs = Concat({U32LE(1), U32LE(28), U32LE(0xFFFFFFFF), U32LE(28), U32LE(0), {0x7B}});
    TOpenFile comi("comi.la1",
                   Chunk("LECF", Chunk("LFLF", Chunk("ROOM", Chunk("OBCD", Chunk("VERB", version8Verbs))))));
    // Entry points count from the block's start: 8 bytes of header, two 8-byte rows and the 4-byte
    // end marker put the code at 28.
    EXPECT_EQ(decode(comi, "VERB"), (std::vector<std::string>{
                                        "000008  01 00 00 00 1C 00 00 00     verb 1 at 28",
                                        "000016  FF FF FF FF 1C 00 00 00     verb 4294967295 (default) at 28",
                                        "000024  00 00 00 00                 end of the verb table",
                                        "000028  7B                          end-script"}));

    TOpenFile tentacle("tentacle.001",
                       Chunk("LECF", Chunk("LFLF", Concat({Chunk("ROOM", Chunk("OBCD", Chunk("VERB", {0x0A, 0x0C, 0x00, 0x00, 0x66}))),
                                                           Chunk("OBCD", Chunk("VERB", {0x0A, 0x0C}))}))));
    // Version 6 rows have one byte for the verb and two for the offset, with a single zero byte as
    // the end: 8 + 3 + 1 = 12.
    EXPECT_EQ(decode(tentacle, "VERB"), (std::vector<std::string>{
                                            "000008  0A 0C 00                    verb 10 at 12",
                                            "000011  00                          end of the verb table",
                                            "000012  66                          end-script"}));
    TSCUMMDecoder decoder(tentacle.Context());
    std::vector<std::string> lines;
    // Find gives the first VERB block, so the second is reached by its child indexes: LECF, LFLF,
    // its second child OBCD, then VERB. The tag check below catches a path that no longer fits the
    // layout.
    TBlock &tableWithoutEnd = tentacle.At({0, 0, 1, 0});
    ASSERT_EQ(tableWithoutEnd.Spec->Tag, "VERB");
    decoder.Decode(tentacle.Path(), tableWithoutEnd, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "000010                              // Invalid opcode \"block of 10 bytes, shorter than "
                         "its 12-byte header\""}));
}

// The decompiled text of a verb block: its table, then the code with a line
// naming the verbs before each entry point. Entry points outside the code or
// inside an instruction are marked in the table and warned of once a block.
TEST(SCUMMDecoder, DecompiledVerbsNameTheVerbOfEachEntryPoint)
{
    // rows at 8, 11, 14, 17, 20 and the end at 23; the code from 24:
    // 24 end-script, then push-number 5 at 25, pop at 28 and end-script at
    // 29, one statement at 25 (the pushed value is never used)
    const Bytes verbs = {0x0A, 24, 0x00, 0xFF, 25, 0x00, 0x03, 0xC8, 0x00, 0x04, 24, 0x00, 0x05, 26, 0x00, 0x00,
                         0x66, 0x01, 0x05, 0x00, 0x1A, 0x66};
    TOpenFile tentacle("tentacle.001",
                       Chunk("LECF", Chunk("LFLF", Chunk("ROOM", Chunk("OBCD", Chunk("VERB", verbs))))));
    TSCUMMDecompiler decompiler(tentacle.Context());
    std::vector<std::string> lines;
    // The second pass must neither append to the lines nor repeat the warnings.
    for (int twice = 0; twice < 2; ++twice)
        decompiler.Decode(tentacle.Path(), *tentacle.Find("VERB"), lines);
    // The lines are not in strict offset order. Verb 5 enters at 26, within the push at 25 to 27,
    // so its label precedes the statement that covers it, which is numbered 25. Verbs 10 and 4
    // share one label at 24, and verb 3 gets none because 200 lies past the 30-byte block.
    EXPECT_EQ(lines, (std::vector<std::string>{"00000008 verb 10 at 24",
                                               "00000011 verb 255 (default) at 25",
                                               "00000014 verb 3 at 200 (outside the code)",
                                               "00000017 verb 4 at 24",
                                               "00000020 verb 5 at 26 (inside an instruction)",
                                               "00000024 verb 10, verb 4:",
                                               "00000024 ; end-script",
                                               "00000025 verb 255 (default):",
                                               "00000026 verb 5:",
                                               "00000025 ; end-script"}));
    ASSERT_EQ(tentacle.Warnings().size(), 2u);
    EXPECT_NE(tentacle.Warnings()[0].find("entry point of verb 3 at 200 (outside the code)"), std::string::npos);
    EXPECT_NE(tentacle.Warnings()[1].find("entry point of verb 5 at 26 (inside an instruction)"), std::string::npos);

    TJson out = TJson::Object();
    decompiler.Describe(tentacle.Path(), *tentacle.Find("VERB"), out);
    // Describe reports the offsets as stored and in table order; the bad entry points of verbs 3
    // and 5 stay in, without their marks.
    EXPECT_EQ(out["verbs"].Dump(), "[{\"verb\":10,\"offset\":24},{\"verb\":255,\"offset\":25},"
                                   "{\"verb\":3,\"offset\":200},{\"verb\":4,\"offset\":24},"
                                   "{\"verb\":5,\"offset\":26}]");
}

TEST(SCUMMDecoder, AnObjectWithoutVerbsSaysSoInBothTexts)
{
    TOpenFile tentacle("tentacle.001", Chunk("LECF", Chunk("LFLF", Chunk("ROOM", Chunk("OBCD", Chunk("VERB", {0x00}))))));
    // Nothing follows the table, yet this is no error, unlike the empty global script above: the
    // end row is the whole listing.
    EXPECT_EQ(decode(tentacle, "VERB"),
              (std::vector<std::string>{"000008  00                          end of the verb table"}));
    TSCUMMDecompiler decompiler(tentacle.Context());
    std::vector<std::string> lines;
    decompiler.Decode(tentacle.Path(), *tentacle.Find("VERB"), lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"00000008 ; no verbs"}));
    EXPECT_TRUE(tentacle.Warnings().empty());
}

// The two-character blocks of versions 3 and 4 list as the later ones do,
// their version taken from the file's blocks: the scripts after their
// header, an object's code after its verb table and its name; and so does
// the object code of the first games.
TEST(SCUMMDecoder, ScriptsAndObjectCodeOfTheFirstGenerations)
{
    struct TCase {
        const char *What;
        fixtures::Game Game;
        const char *File;
        const char *Index;
        const char *Tag;
        int Version;
        std::vector<std::string> Statements;
    } cases[] = {
        {"version 4", fixtures::LecGame(fixtures::Scripts::Talking), "DISK01.LEC", "000.LFL", "OC", 4,
         {"verb 1 at 28", "end of the verb table", "say-line-default",
          "print-string \"object90 waits\\3then ends\" []", "end-script"}},
        {"version 4 local script", fixtures::LecGame(fixtures::Scripts::Talking), "DISK01.LEC", "000.LFL", "LS", 4,
         {"say-line-default", "print-string \"local201 waits\\3then ends\" []", "end-script"}},
        {"version 3", fixtures::OldRoomGame(fixtures::Scripts::Talking), "03.LFL", "00.LFL", "EX", 3,
         {"say-line-default", "print-string \"exit3 waits\\3then ends\" []", "end-script"}},
        {"version 1", fixtures::EarlyGame(fixtures::Scripts::Talking), "03.LFL", "00.LFL", "v1_OBCD", 1,
         {"verb 1 at 23", "end of the verb table", "say-line-simple-default \"object86 waits\\3then ends\" []",
          "end-script"}},
    };
    // Each case gets a folder named after it, since file names repeat between cases and an index
    // must sit beside its own resource file.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        TOpenFile file(std::string(c.What) + "/" + c.File, c.Game.Resource);
        fixtures::WriteFile(ScratchFolder() + "/" + c.What + "/" + c.Index, c.Game.Index);
        // Stops before decode would dereference a null block.
        ASSERT_NE(file.Find(c.Tag), nullptr);
        std::vector<std::string> statements;
        // Statements start at column 36: six digits, two spaces and a 28-character field for the
        // bytes. A line shorter than that would make substr throw.
        for (const std::string &line : decode(file, c.Tag))
            statements.push_back(line.substr(36));
        EXPECT_EQ(statements, c.Statements);
        // The version 1 case must log nothing, while versions 3 and 4 each log their inference
        // once.
        if (c.Version == 1) {
            EXPECT_TRUE(file.Warnings().empty());
        } else {
            ASSERT_EQ(file.Warnings().size(), 1u);
            EXPECT_NE(file.Warnings()[0].find("Game version " + std::to_string(c.Version) + " inferred"),
                      std::string::npos)
                << file.Warnings()[0];
        }
    }
}
