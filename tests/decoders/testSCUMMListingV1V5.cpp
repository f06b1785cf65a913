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
        {5, {0x9A, 0x05, 0x00, 0x07, 0x20, 0x02, 0x00}, "var5 = array7[2]"},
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
