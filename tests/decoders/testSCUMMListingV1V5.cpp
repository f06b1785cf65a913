// The listing of version 1-5 scripts: parameter bits, the delays of the two
// families, compound instructions and their sub-operation entries.
#include "scummSourceSupport.h"

#include <gtest/gtest.h>

using namespace scripttest;
using fixtures::Bytes;

TEST(SCUMMListingV1V5, ParameterBitsChooseConstantOrVariable)
{
    struct TCase {
        uint8_t Version;
        Bytes Code;
        std::string Statement;
    };
    const std::vector<TCase> cases = {
        {5, {0x1A, 0x05, 0x00, 0x07, 0x00}, "var5 = 7"},
        {5, {0x9A, 0x05, 0x00, 0x07, 0x00}, "var5 = var7"},
        // an indexed reference reads a second word for its index
        {5, {0x9A, 0x05, 0x00, 0x07, 0x20, 0x02, 0x20}, "var5 = array7[var2]"},
        {5, {0x2E, 0xFF, 0xFF, 0xFF}, "sleep-jiffies 16777215"},
        {2, {0x2E, 0xFF, 0xFF, 0xFF}, "sleep-jiffies 0"},
        {2, {0x9A, 0x05, 0x07}, "var5 = var7"},
    };
    for (const TCase &c : cases) {
        const TListing listing = List(c.Version, c.Code);
        ASSERT_EQ(listing.Lines.size(), 1u) << c.Statement;
        EXPECT_EQ(Statement(listing.Lines[0]), c.Statement);
    }
}

// Variable numbers as the engine reads the words: a bit variable by its low
// 15 bits, a local by its low 12; an index is added to the word, so a
// constant one names the variable it reaches; no flag shows in a number.
TEST(SCUMMListingV1V5, VariableNumbersAsTheEngineReadsThem)
{
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{0x95, 0xD6}, "bitvar22165"},
        {{0x03, 0x50}, "locvar3"},
        {{0x53, 0xA0, 0x01, 0x00}, "bitvar84"},                // bit variable 83, index 1
        {{0x02, 0x60, 0x03, 0x00}, "locvar5"},                 // local 2, index 3
        {{0xFF, 0x20, 0x01, 0x00}, "var256"},                  // the sum carries into the next bit
        {{0x80, 0xA1, 0x64, 0x20}, "bitarray384[var100]"},     // a variable index
        {{0x05, 0xE0, 0x01, 0x20}, "bitarray16389[var1]"},     // bit 14 of a bit variable's number
        {{0x05, 0x20, 0xC0, 0xEC}, "array5[bitvar19648]"},     // the index variable's flags
        {{0x02, 0x70, 0x01, 0x60}, "localarray2[locvar1]"},
    };
    for (const auto &[reference, name] : cases) {
        Bytes code = {0x1A};  // name = 1
        code.insert(code.end(), reference.begin(), reference.end());
        code.insert(code.end(), {0x01, 0x00});
        const TListing listing = List(5, code);
        ASSERT_EQ(listing.Lines.size(), 1u) << name;
        EXPECT_EQ(Statement(listing.Lines[0]), name + " = 1");
    }
}

// A do-sentence whose verb is the stop (or, in versions 1-2, also the reset)
// constant ends at the verb: the next instruction starts right after it.
TEST(SCUMMListingV1V5, DoSentenceEndsAtTheStopVerb)
{
    struct TCase {
        uint8_t Version;
        Bytes Code;
        std::vector<std::string> Statements;
    };
    const std::vector<TCase> cases = {
        {5, {0x19, 0xFE, 0x80}, {"stop-sentence", "break-here"}},
        {5, {0x19, 0x05, 0x62, 0x00, 0xA8, 0x05, 0x80}, {"do-sentence 5 98 1448", "break-here"}},
        // a variable verb may hold anything: the objects are read
        {5, {0x99, 0xFE, 0x00, 0x62, 0x00, 0xA8, 0x05, 0x80}, {"do-sentence var254 98 1448", "break-here"}},
        {2, {0x19, 0xFC, 0x80}, {"stop-sentence", "break-here"}},
        {2, {0x19, 0xFB, 0x80}, {"reset-sentence", "break-here"}},
        {2, {0x19, 0xFE, 0x62, 0x00, 0xA8, 0x05, 0x01, 0x80}, {"do-sentence 254 98 1448 1", "break-here"}},
    };
    for (const TCase &c : cases) {
        const TListing listing = List(c.Version, c.Code);
        EXPECT_EQ(Statements(listing), c.Statements) << "version " << int(c.Version);
    }
}

// The opcodes that version 4 runs and version 5 has no handler for are read
// as the table reads them, each after a line saying so; the log says it
// once a script. In version 4 they are ordinary instructions.
TEST(SCUMMListingV1V5, Version4InstructionsInVersion5Scripts)
{
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{0x2F, 0x05, 0x00, 0x01, 0x00, 0x00}, "if-state 5 1 0"},
        {{0xEF, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00}, "if-state var5 var1 0"},
        {{0x4F, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00}, "if-not-state 5 var1 0"},
        {{0x50, 0x05, 0x00}, "pick-up-object 5"},
        {{0x5C, 0x03, 0x05, 0x00}, "room-fade 3 5"},
        {{0x45, 0x05, 0x00, 0x02, 0x01, 0x00}, "draw-object-stuff 5"},
    };
    for (const auto &[code, statement] : cases) {
        Bytes twice = code;
        twice.insert(twice.end(), code.begin(), code.end());
        const TListing five = List(5, twice);
        ASSERT_GE(five.Lines.size(), 4u) << statement;
        EXPECT_EQ(Statement(five.Lines[1]), statement);
        const std::string warning = Statement(five.Lines[0]);
        EXPECT_NE(warning.find("// Invalid opcode"), std::string::npos) << warning;
        EXPECT_NE(warning.find("version 4 instruction, which version 5 does not run"), std::string::npos) << warning;
        EXPECT_EQ(five.Lines[0].substr(0, 6), five.Lines[1].substr(0, 6));  // at the instruction's offset
        EXPECT_EQ(five.Commands.begin()->second.Length, 0u);
        EXPECT_EQ(five.Warnings.size(), 1u) << statement;

        const TListing four = List(4, twice);
        EXPECT_EQ(Statement(four.Lines[0]), statement);
        EXPECT_TRUE(four.Warnings.empty());
        EXPECT_EQ(five.Lines.size(), four.Lines.size() + 2) << statement;
    }
}

TEST(SCUMMListingV1V5, UnknownActorSubOperationsGoOnToTheEnd)
{
    // actor 1: costume 2, unknown 0x18, unknown 0x1F, talk colour 3, end
    const TListing listing = List(5, {0x13, 0x01, 0x01, 0x02, 0x18, 0x1F, 0x0C, 0x03, 0xFF});
    EXPECT_EQ(TokensOf(listing), (std::vector<uint16_t>{83, 256, 258, 1, 1, 268, 301}));
}

TEST(SCUMMListingV1V5, ExpressionListsTheExecutedInstructionInPlace)
{
    // var5 = 1 + random(9): factor, execute (f-random), add, end
    const TListing listing =
        List(5, {0xAC, 0x05, 0x00, 0x01, 0x01, 0x00, 0x06, 0x16, 0x00, 0x00, 0x09, 0x02, 0xFF});
    EXPECT_EQ(TokensOf(listing), (std::vector<uint16_t>{80, 326, 331, 242, 327, 332}));
}

TEST(SCUMMListingV1V5, Version2VerbDeleteMakesThreeEntries)
{
    const TListing listing = List(2, {0x7A, 0x00, 0x05});
    EXPECT_EQ(TokensOf(listing), (std::vector<uint16_t>{192, 425, 434}));
}

TEST(SCUMMListingV1V5, OpcodesWithoutHandlers)
{
    // Versions 3-5 read every opcode; versions 1-2 leave seven without one.
    for (uint8_t version : {2, 5}) {
        std::vector<uint8_t> invalid;
        for (int opcode = 0; opcode < 256; ++opcode) {
            Bytes code = {uint8_t(opcode)};
            code.insert(code.end(), 40, 0x00);
            const TListing listing = List(version, code);
            if (!listing.Commands.Empty() && listing.Commands.begin()->second.Token == 0 &&
                listing.Commands.begin()->second.Length == 1)
                invalid.push_back(uint8_t(opcode));
        }
        if (version == 5)
            EXPECT_TRUE(invalid.empty());
        else
            EXPECT_EQ(invalid, (std::vector<uint8_t>{0x5C, 0x6B, 0x6E, 0xAB, 0xDC, 0xEB, 0xEE}));
    }
}

TEST(SCUMMListingV1V5, Version2MessagesUseSevenBitsAndATrailingBlankBit)
{
    // "Hi ", a variable, an escape 2 and a new line
    const TListing listing = List(2, {0xD8, 'H', 'i' | 0x80, 0x04, 0x07, 0x02, 0x01, 0x00});
    ASSERT_EQ(listing.Lines.size(), 1u);
    EXPECT_EQ(Statement(listing.Lines[0]), "say-line-simple-default \"Hi %d\\02\\n\" [var7]");
}
