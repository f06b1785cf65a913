// The listing of version 6-7 scripts: the line layout, variable names,
// messages and the compound instructions' entries.
#include "scummScriptSupport.h"
#include "uSCUMMTokens.h"

#include <gtest/gtest.h>

using namespace scripttest;
using fixtures::Bytes;

namespace {

// The tokens come out in the order the command container walks its entries: by offset, and in
// insertion order within one offset. Comparing them catches what the text can't show, since
// different tokens may share one mnemonic.
std::vector<uint16_t> tokensOf(const TListing &listing)
{
    std::vector<uint16_t> tokens;
    for (const auto &[offset, entry] : listing.Commands)
        tokens.push_back(entry.Token);
    return tokens;
}

} // namespace

TEST(SCUMMTokens, TableRowsAndTheirBounds)
{
    // Row 0 doubles as the answer for any bad index: 526, one past the last row checked here, must
    // give the same text instead of reading beyond the table.
    EXPECT_STREQ(SCUMMTokenMnemonic(0), "// Invalid opcode");
    EXPECT_STREQ(SCUMMTokenMnemonic(46), "push-number");
    EXPECT_STREQ(SCUMMTokenFormat(24), "%s || %s");
    EXPECT_STREQ(SCUMMTokenMnemonic(525), "im-unknown-4099");
    EXPECT_STREQ(SCUMMTokenFormat(301), "");
    EXPECT_EQ(SCUMMTokenArgTypes(467).size(), 8u);
    EXPECT_EQ(SCUMMTokenArgTypes(83).size(), 0u);
    // Neighbouring rows with different result types, so a table shifted by one row fails here.
    EXPECT_EQ(SCUMMToken(45).Result, satUnk);
    EXPECT_EQ(SCUMMToken(46).Result, satVar);
    EXPECT_STREQ(SCUMMTypeName(satInt), "number or variable");
    EXPECT_STREQ(SCUMMTokenMnemonic(526), "// Invalid opcode");  // past the table
}

TEST(SCUMMListing, LineLayoutOffsetBytesMnemonicArguments)
{
    const TListing listing = List(6, {0x01, 0x05, 0x00, 0x66});
    ASSERT_EQ(listing.Lines.size(), 2u);
    // Offsets are decimal while the bytes are hexadecimal: code starts at 8 and the first
    // instruction takes 3 bytes, so the next line says 000011, not 00000B.
    EXPECT_EQ(listing.Lines[0], "000008  01 05 00                    push-number 5");
    EXPECT_EQ(listing.Lines[1], "000011  66                          end-script");
}

TEST(SCUMMListing, LongInstructionsShowEightBytesAndAnEllipsis)
{
    // The instruction is 11 bytes long: the opcode, nine characters and the closing zero. The byte
    // column stops after eight, but the text still shows the whole message; the empty brackets are
    // its list of variables.
    const TListing listing = List(6, {0xBA, 'H', 'e', 'l', 'l', 'o', ' ', 'y', 'o', 'u', 0});
    ASSERT_EQ(listing.Lines.size(), 1u);
    EXPECT_EQ(listing.Lines[0], "000008  BA 48 65 6C 6C 6F 20 79...  say-line-simple \"Hello you\" []");
}

TEST(SCUMMListing, VariableReferences)
{
    // Opcode 0x02 carries a byte reference, 0x03 a little-endian word whose high bits choose the
    // kind: 0x4003 is locvar3, 0x8009 is bitvar9. Bit 0x2000 makes a second word follow as the
    // index. In that index word the same bit doesn't ask for a third: 0x6002 is simply locvar2.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{0x02, 0x07}, "push-variable var7"},
        {{0x03, 0x03, 0x40}, "push-variable locvar3"},
        {{0x03, 0x09, 0x80}, "push-variable bitvar9"},
        {{0x03, 0x07, 0x20, 0x02, 0x60}, "push-variable array7[locvar2]"},
        {{0x03, 0x07, 0x60, 0x02, 0x20}, "push-variable localarray7[var2]"},
        {{0x43, 0x03, 0x40}, "locvar3 ="},
        {{0x4E, 0x10}, "var16++"},
        {{0x5B, 0x02, 0x40}, "locvar2[]--"},
    };
    for (const auto &[code, expected] : cases) {
        const TListing listing = List(6, code);
        ASSERT_EQ(listing.Lines.size(), 1u) << expected;
        EXPECT_EQ(Statement(listing.Lines[0]), expected);
    }
}

TEST(SCUMMListing, NamedVariableReplacesThePlaceholderAndLaterArgumentsFollow)
{
    TSCUMMCommands commands;
    // The entry is built by hand, so only the writer is exercised. The variable's name uses up the
    // first argument, and the number must fill the next place rather than the name appearing
    // twice.
    commands.Add(8, {36, 0, {TSCUMMArg::Variable(kSCUMMVarLocal | 3), TSCUMMArg::Number(5)}});
    std::vector<std::string> lines;
    TLogger log;
    TSCUMMUndumper writer(TScriptWriterInput{commands, lines, log, nullptr, 8, 8});
    writer.Run(5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Statement(lines[0]), "locvar3 = 5");
}

TEST(SCUMMListing, MessageEscapes)
{
    // Both 0xFF and 0xFE introduce an escape. Operands are little-endian words, so 0x34 0x12
    // prints as 0x1234, and the zero bytes inside 0x07 0x00 and 0x0F 0x00 must not end the
    // message. Only the last zero does.
    const Bytes code = {0xBA, 'a', 0xFF, 0x01, 'b', 0xFF, 0x02, 0xFF, 0x04, 0x07, 0x00,
                        0xFE, 0x09, 0x34, 0x12, 0xFF, 0x0C, 0x0F, 0x00, 0};
    const TListing listing = List(6, code);
    ASSERT_EQ(listing.Lines.size(), 1u);
    EXPECT_EQ(Statement(listing.Lines[0]), "say-line-simple \"a\\nb\\02%d\\f(0x1234)\\c(15)\" [var7]");
}

TEST(SCUMMListing, PrintGivesOneEntryForTheOpcodeAndOneForItsSubOperation)
{
    const TListing listing = List(6, {0xB4, 0x4B, 'H', 'i', 0, 0xB8, 0xFE, 0xB4, 0xFE, 0xB4, 0xFF, 0xB4, 0x44});
    EXPECT_EQ(Statements(listing),
              (std::vector<std::string>{"print-line", "print-string \"Hi\" []", "say-line", "print-baseop",
                                        "print-line", "print-baseop", "print-line", "print-end", "print-line",
                                        "// Invalid SO_PRINT_?"}));
    // The two print-baseop entries read alike but differ in token: 369 after say-line, 370 after
    // print-line. An unknown sub-operation gives token 7, still preceded by its opcode's entry.
    EXPECT_EQ(tokensOf(listing), (std::vector<uint16_t>{136, 365, 156, 369, 136, 370, 136, 373, 136, 7}));
}

TEST(SCUMMListing, CompoundInstructions)
{
    const TListing listing = List(6, {
        0x9D, 0x58, 'S', 0,         // actor-stuff, actor-name "S"
        0x9E, 0xC4,                 // verb-stuff, verb-init
        0x9B, 0x66,                 // load-costume
        0x9B, 0x77,                 // load-object, version 6 form
        0xA4, 0xCD, 0x05, 0x00, 'x', 0,  // string var5 = "x"
        0xA4, 0x99, 0x06, 0x00,     // unknown assignment: its variable is read all the same
        0xA9, 0xA8, 0xFE, 0xFF,     // wait-for-actor, jump back 2
        0xBC, 0xCB, 0x03, 0x40,     // array-string locvar3
        0x6B, 0x90,                 // cursor-on
        0x9C, 0x00,                 // unknown room code
    });
    EXPECT_EQ(Statements(listing),
              (std::vector<std::string>{"actor-stuff", "actor-name \"S\" []", "verb-stuff", "verb-init",
                                        "load-costume", "load-object", "string var5 = \"x\" []",
                                        "// Invalid SO_ASSIGN_?", "wait-for-actor -2", "array-string locvar3",
                                        "cursor-on", "// Invalid SO_ROOM_?"}));
    EXPECT_EQ(listing.Commands.Count(), 12u);
    // The ten instructions take 32 bytes and the last one takes 2, so it starts 30 bytes into the
    // code. Had the unknown assignment left its variable unread, the later entries would have
    // moved.
    EXPECT_EQ(std::prev(listing.Commands.end())->first, 8u + 30u);
    EXPECT_EQ(tokensOf(listing)[5], 334);
    EXPECT_TRUE(listing.Warnings.empty());
}

TEST(SCUMMListing, Version7DiffersOnlyAtItsOwnOpcodes)
{
    // The push-number after 0x9B 0x77 is a control: its token, 46, appears in both versions only
    // if the differing load-object forms take the same two bytes.
    const Bytes code = {0x78, 0x7A, 0x80, 0x84, 0x85, 0x9B, 0x77, 0x01, 0x02, 0x00, 0x5E};
    EXPECT_EQ(tokensOf(List(6, code)), (std::vector<uint16_t>{95, 92, 144, 133, 102, 334, 46, 171}));
    EXPECT_EQ(tokensOf(List(7, code)), (std::vector<uint16_t>{96, 93, 145, 132, 103, 333, 46, 171}));
}

TEST(SCUMMListing, OverrideWithoutItsJumpIsLoggedAndStillReadsTheOffset)
{
    const TListing good = List(6, {0x95, 0x73, 0x01, 0x00, 0x66, 0x66});
    EXPECT_EQ(Statements(good), (std::vector<std::string>{"override-on 1", "end-script", "end-script"}));
    EXPECT_TRUE(good.Warnings.empty());

    // Only the jump opcode 0x73 is replaced. The wrong byte is still skipped and the offset read,
    // so both end-script instructions stay in step.
    const TListing bad = List(6, {0x95, 0x00, 0x01, 0x00, 0x66, 0x66});
    EXPECT_EQ(Statements(bad), Statements(good));
    ASSERT_EQ(bad.Warnings.size(), 1u);
    EXPECT_NE(bad.Warnings[0].find("No jump after override"), std::string::npos);
}

TEST(SCUMMListing, EntriesAtOneOffsetKeepTheirOrder)
{
    TSCUMMCommands commands;
    // Offsets are added out of order on purpose. Ties must keep insertion order because an entry
    // of length zero, such as the warning before a version 4 instruction in a version 5 script,
    // shares its offset with the entry that follows it.
    commands.Add(10, {90, 1, {}});
    commands.Add(8, {46, 2, {}});
    commands.Add(10, {91, 0, {}});
    commands.Add(8, {47, 0, {}});
    std::vector<std::pair<uint32_t, uint16_t>> order;
    for (const auto &[offset, entry] : commands)
        order.push_back({offset, entry.Token});
    EXPECT_EQ(order, (std::vector<std::pair<uint32_t, uint16_t>>{{8, 46}, {8, 47}, {10, 90}, {10, 91}}));
}
