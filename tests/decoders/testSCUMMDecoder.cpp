// The "Undumped Script" decoder on script blocks of built files: header
// sizes, the script version from the name, by hand or inferred from the
// contents, and blocks too short to hold a script.
#include "decoderSCUMM.h"
#include "decoderTestSupport.h"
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
    // The number bytes go in front of the code inside LSCR, while SCRP holds the code alone. Their
    // width therefore decides where the local script's first instruction lies.
    return Chunk("LECF", Chunk("LFLF", Concat({Chunk("ROOM", Concat({Chunk("RMHD", Filled(roomHeaderSize, 1)),
                                                                       Chunk("LSCR", Concat({localNumber, code}))})),
                                               Chunk("SCRP", code)})));
}

// Both scripts push 5 and end. Version 8 stores the constant in four bytes and ends with 7B,
// version 6 stores it in two and ends with 66, so decoding with the wrong version gives other
// lines.
const Bytes kVersion8Code = {0x01, 0x05, 0x00, 0x00, 0x00, 0x7B};
const Bytes kVersion6Code = {0x01, 0x05, 0x00, 0x66};

std::vector<std::string> decode(TOpenFile &file, const std::string &tag)
{
    // Each call makes a new decoder, while warnings gather in the file and can be counted over
    // several calls. The tag must exist in the file, since the result of Find is dereferenced
    // unchecked.
    TSCUMMDecoder decoder(file.Context());
    std::vector<std::string> lines;
    decoder.Decode(file.Path(), *file.Find(tag), lines);
    return lines;
}

int countContaining(const std::vector<std::string> &lines, const std::string &part)
{
    int n = 0;
    // Adds one for a line that contains the part, however often it occurs in that line.
    for (const std::string &line : lines)
        n += line.find(part) != std::string::npos;
    return n;
}

} // namespace

TEST(SCUMMDecoder, VersionFromTheNameAndLocalScriptHeaders)
{
    // The 8-byte block header and a 4-byte script number put the first instruction at 12. The push
    // takes five bytes, so end-script lies at 17.
    TOpenFile comi("comi.la1", gameFile(24, U32LE(200), kVersion8Code));
    EXPECT_EQ(decode(comi, "LSCR"), (std::vector<std::string>{
                                         "000012  01 05 00 00 00              push-number 5",
                                         "000017  7B                          end-script"}));
    // A global script has no number, so its code follows the 8-byte header directly.
    EXPECT_EQ(decode(comi, "SCRP")[0], "000008  01 05 00 00 00              push-number 5");
    EXPECT_TRUE(comi.Warnings().empty());

    // The number takes two bytes here, giving 8 + 2 = 10, and one byte in the tentacle file below,
    // giving 9.
    TOpenFile dig("dig.001", gameFile(10, {200, 0}, kVersion6Code));
    EXPECT_EQ(decode(dig, "LSCR")[0].substr(0, 6), "000010");
    TOpenFile tentacle("tentacle.001", gameFile(6, {200}, kVersion6Code));
    EXPECT_EQ(decode(tentacle, "LSCR")[0].substr(0, 6), "000009");
}

TEST(SCUMMDecoder, VersionInferredFromTheRoomHeaderOnceAFile)
{
    // This name is not in the version table, so the 24-byte room header has to tell the version.
    TOpenFile file("renamed.001", gameFile(24, U32LE(200), kVersion8Code));
    TSCUMMDecoder decoder(file.Context());
    std::vector<std::string> lines;
    decoder.Decode(file.Path(), *file.Find("LSCR"), lines);
    EXPECT_EQ(lines.size(), 2u);
    decoder.Decode(file.Path(), *file.Find("SCRP"), lines);
    // Still two lines after a second call with the same vector: Decode replaces the earlier
    // contents instead of adding to them.
    EXPECT_EQ(lines.size(), 2u);
    // Two scripts were decoded but the inference is logged once.
    ASSERT_EQ(file.Warnings().size(), 1u);
    EXPECT_EQ(file.Warnings()[0], "Game version 8 inferred for \"renamed.001\" (its name is not in the game "
                                  "version table): its room header holds 24 bytes");
}

TEST(SCUMMDecoder, VersionFiveOrSixTakenFromTheIndexFileBeside)
{
    const Bytes arrays = Chunk("AARY", {0, 0});
    // The index file shares the base name of the resource file, ends in .000 and is stored
    // XOR-encoded. It must be written before the decoding below, which looks for it. Its AARY
    // block is what the warning names as the ground for version 6.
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
    // The decoder raises the error without adding a line, which the check after it confirms.
    ExpectError([&] { decoder.Decode(file.Path(), *file.Find("SCRP"), lines); },
                "The game version of \"mystery.001\" is not known: its name is not in the game version table and "
                "its room header of 6 bytes does not tell and there is no index file beside it; give it with "
                "--game-version");
    EXPECT_TRUE(lines.empty());

    // Setting the version on the open file is enough: the same decoder, which failed just before,
    // now succeeds.
    file.Context().Files.GetFile(file.Path())->SetGameVersion(6);
    decoder.Decode(file.Path(), *file.Find("SCRP"), lines);
    EXPECT_EQ(lines.size(), 2u);
}

TEST(SCUMMDecoder, BlocksWithoutInstructions)
{
    // The LSCR block has 8 + 2 = 10 bytes, less than the 12 that a version 8 local script needs
    // before its code. The SCRP block is exactly its 8-byte header, so it is complete but has no
    // instructions.
    TOpenFile file("comi.la1", Chunk("LECF", Chunk("LFLF", Concat({Chunk("ROOM", Chunk("LSCR", {1, 0})),
                                                                     Chunk("SCRP", {})}))));
    EXPECT_EQ(decode(file, "SCRP"),
              (std::vector<std::string>{"000008                              // Invalid opcode \"no instructions after "
                                        "the header\""}));
    EXPECT_EQ(decode(file, "LSCR"),
              (std::vector<std::string>{"000010                              // Invalid opcode \"block of 10 bytes, "
                                        "shorter than its 12-byte header\""}));
    // Each of the two blocks gives one warning besides its error line.
    EXPECT_EQ(file.Warnings().size(), 2u);
}

TEST(SCUMMDecoder, DescribeGivesVersionInstructionsAndLength)
{
    // AC 7A is one instruction of two bytes, the push takes five and end-script one. That makes
    // three instructions and a length of 8, which leaves out the 12 bytes before the code.
    TOpenFile file("comi.la1", gameFile(24, U32LE(200), {0xAC, 0x7A, 0x01, 0x05, 0x00, 0x00, 0x00, 0x7B}));
    TSCUMMDecoder decoder(file.Context());
    TJson out = TJson::Object();
    decoder.Describe(file.Path(), *file.Find("LSCR"), out);
    EXPECT_EQ(out.Dump(), "{\"decoder\":\"Undumped Script\",\"version\":8,\"instructions\":3,\"length\":8}");
}

TEST(SCUMMDecoder, VerbScriptsStartAfterTheirTableOfEntryPoints)
{
    // The table is one pair of 32-bit values and a closing zero, 12 bytes in all. With the 8-byte
    // header the code starts at 20, the same offset that the pair gives as entry point.
    const Bytes version8Verbs = Concat({U32LE(1), U32LE(20), U32LE(0), {0x7B}});
    TOpenFile comi("comi.la1", Chunk("LECF", Chunk("LFLF", Chunk("ROOM", Chunk("OBCD", Chunk("VERB", version8Verbs))))));
    EXPECT_EQ(decode(comi, "VERB"), (std::vector<std::string>{"000020  7B                          end-script"}));

    // In version 6 an entry is one byte and a 16-bit offset, and a zero byte closes the table: 8 +
    // 3 + 1 = 12, again the offset stored in the entry. The second VERB block stops in the middle
    // of its entry.
    TOpenFile tentacle("tentacle.001",
                       Chunk("LECF", Chunk("LFLF", Concat({Chunk("ROOM", Chunk("OBCD", Chunk("VERB", {0x0A, 0x0C, 0x00, 0x00, 0x66}))),
                                                           Chunk("OBCD", Chunk("VERB", {0x0A, 0x0C}))}))));
    EXPECT_EQ(decode(tentacle, "VERB"), (std::vector<std::string>{"000012  66                          end-script"}));
    TSCUMMDecoder decoder(tentacle.Context());
    std::vector<std::string> lines;
    // Find returned the first VERB block above, so the second is reached by child positions from
    // the root: LECF, LFLF, its second child OBCD, then VERB. The ASSERT guards against a path
    // that no longer fits the layout.
    TBlock &tableWithoutEnd = tentacle.At({0, 0, 1, 0});
    ASSERT_EQ(tableWithoutEnd.Spec->Tag, "VERB");
    decoder.Decode(tentacle.Path(), tableWithoutEnd, lines);
    // The cut table leaves no place for code, so the block gets a single error line at its end,
    // offset 10.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "000010                              // Invalid opcode \"block of 10 bytes, shorter than "
                         "its 12-byte header\""}));
}
