// Damaged scripts: the listing keeps what it could read, ends or goes on
// with an error line, and the log says why; nothing is read outside the
// block.
#include "scummScriptSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace scripttest;
using fixtures::Bytes;

namespace {

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Every byte after the header belongs to exactly one entry, in order.
void expectEntriesCoverTheCode(const TListing &listing, uint32_t header, uint32_t size)
{
    // The walk relies on Commands being iterated in rising offset order. Each entry has to start
    // where the one before ended, so a gap, an overlap or a repeated offset fails at the first
    // wrong entry. With no entries the check passes only when header equals size, as for an empty
    // script.
    uint32_t position = header;
    for (const auto &[offset, entry] : listing.Commands) {
        // ASSERT here leaves only this helper, since it is a void function; the calling test goes
        // on to its next statement.
        ASSERT_EQ(offset, position);
        position += entry.Length;
    }
    EXPECT_EQ(position, size);
}

} // namespace

TEST(SCUMMBadScripts, ErrorLinesAndWarnings)
{
    struct TCase {
        const char *Name;
        uint8_t Version;
        Bytes Code;
        std::vector<std::string> Statements;  // what the listing shows
        const char *Warning;                  // part of the one warning
    };
    const std::string error = "// Invalid opcode ";
    // Offsets count from the block's start and the code begins at 8. In "jump past the end" the
    // three-byte jump ends at 11, and 11 + 4096 gives 4107; in "jump into the header" F0 FF is
    // -16, and 11 - 16 gives -5. Version 8 operands are 32-bit, so its wait jump ends at 14 and 14
    // + 256 gives 270.
    const std::vector<TCase> cases = {
        {"cut push", 6, {0x00, 0x01, 0x01, 0x05},
         {"push-number 1", error + "\"instruction cut by the end of the block at 12\""}, "cut by the end"},
        {"cut after the compound's lead entry", 6, {0x9D},
         {"actor-stuff", error + "\"instruction cut by the end of the block at 9\""}, "cut by the end"},
        {"cut variable index", 6, {0x03, 0x07, 0x20, 0x02},
         {error + "\"instruction cut by the end of the block at 12\""}, "cut by the end"},
        {"cut 32-bit constant", 8, {0x01, 0x05, 0x00, 0x00},
         {error + "\"instruction cut by the end of the block at 12\""}, "cut by the end"},
        {"jump past the end", 6, {0x73, 0x00, 0x10, 0x66},
         {"jump 4096", error + "\"jump to 4107, outside the script (8 to 12)\"", "end-script"}, "jump to 4107"},
        {"jump into the header", 6, {0x5C, 0xF0, 0xFF},
         {"if -16", error + "\"jump to -5, outside the script (8 to 11)\""}, "jump to -5"},
        {"wait jump outside", 8, {0x69, 0x1E, 0x00, 0x01, 0x00, 0x00},
         {"wait-for-actor 256", error + "\"jump to 270, outside the script (8 to 14)\""}, "jump to 270"},
        {"unknown opcode", 6, {0x04, 0x66}, {"// Invalid opcode", "end-script"}, "unknown opcode 04"},
        {"message without its end", 6, {0xBA, 'a', 'b'},
         {"say-line-simple \"ab\" []", error + "\"message without its end\""}, "message without its end"},
        {"cut message escape", 7, {0xBA, 'a', 0xFF, 0x04, 0x07},
         {error + "\"instruction cut by the end of the block at 13\""}, "cut by the end"},
        {"room operation of no effect last", 2, {0x33, 0x01, 0x02, 0x13},
         {error + "\"an instruction of no effect ends the block (4 bytes)\""}, "no effect ends the block"},
        {"version 8 string without its end", 8, {0x88, 'x'},
         {error + "\"instruction cut by the end of the block at 10\""}, "cut by the end"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TListing listing = List(c.Version, c.Code);
        EXPECT_EQ(Statements(listing), c.Statements);
        // Exactly one warning is required, and the ASSERT also protects the index into Warnings
        // below; a failure ends the test with the remaining cases unrun.
        ASSERT_EQ(listing.Warnings.size(), 1u);
        EXPECT_TRUE(contains(listing.Warnings[0], c.Warning)) << listing.Warnings[0];
        expectEntriesCoverTheCode(listing, 8, uint32_t(8 + c.Code.size()));
    }
}

TEST(SCUMMBadScripts, ManyUnknownOpcodesGiveOneWarningAndACount)
{
    const TListing listing = List(6, {0x04, 0x05, 0x08, 0x66});
    EXPECT_EQ(listing.Lines.size(), 4u);
    // Three unknown opcodes yield two warnings, not three: one for an opcode and one with the
    // total. The closing 0x66 is valid and so is not counted.
    ASSERT_EQ(listing.Warnings.size(), 2u);
    EXPECT_TRUE(contains(listing.Warnings[1], "3 unknown opcodes in all"));
}

TEST(SCUMMBadScripts, RandomBytesNeverLeaveTheBlock)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(12);
    for (uint8_t version = 1; version <= 8; ++version) {
        // The cast makes the trace print a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(int(version));
        for (int round = 0; round < 300; ++round) {
            // Lengths run from 0 to 63, so scripts with no code at all are covered too.
            Bytes code(size_t(random() % 64), 0);
            for (uint8_t &b : code)
                b = uint8_t(random());
            const TListing listing = List(version, code);
            expectEntriesCoverTheCode(listing, 8, uint32_t(8 + code.size()));
            // Damaged entries count as well: an error line must have its own command.
            EXPECT_EQ(listing.Lines.size(), listing.Commands.Count());
        }
    }
}
