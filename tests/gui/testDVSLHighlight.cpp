// The colouring of script lines: one style per byte, nested block comments
// carried from line to line.
#include "uDVSLHighlight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Styles as letters, to compare whole lines at a glance.
std::string Letters(const std::string &styles)
{
    // The style number is the index into this string: 0 gives a space, 4 gives R and 10 gives P.
    // The order must follow the style numbers, and a new style needs a letter here.
    static const char letters[] = " CIXRNFHSYP";
    std::string out;
    for (char s : styles)
        out += letters[static_cast<unsigned char>(s)];
    return out;
}

// The depth is taken by value, so the nesting left at the line's end is lost; tests that carry it
// on call DVSLStyleLine with their own variable.
std::string Styled(const std::string &line, int depth = 0) { return Letters(DVSLStyleLine(line, depth)); }

TEST(DVSLHighlight, TokensOfOneLine)
{
    struct Case {
        std::string Line, Styles;
    };
    // Both strings of a case have equal length in bytes. A string may open with one kind of quote
    // and close with the other, "1.x" is no float and falls into number, symbol and identifier,
    // and a two-byte UTF-8 letter gives two illegal characters.
    const std::vector<Case> cases = {
        {"WORD \"Width\";", "RRRR SSSSSSSY"},
        {"word Width", "RRRR IIIII"},
        {"READ break", "IIII RRRRR"},
        {"x = 0x1F + 12 - 1.5e3", "I Y HHHH Y NN Y FFFFF"},
        {"1.x", "NYI"},
        {"'mixed\" done", "SSSSSSS IIII"},
        {"\"open", "SSSSS"},
        {"a.b @ #", "IYI X X"},
        {"OFFSET 8; // rest", "RRRRRR NY CCCCCCC"},
        {"(a)[b]{c},!%&*<>|", "YIYYIYYIYYYYYYYYY"},
        {"0x", "HH"},
        {"\xC3\xA9", "XX"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Styled(c.Line), c.Styles) << c.Line;
}

TEST(DVSLHighlight, LineBreaksStayWhiteSpace)
{
    EXPECT_EQ(Styled("IF // c\r\n"), "RR CCCC  ");
    EXPECT_EQ(Styled("\"s\r\n"), "SS  ");
}

TEST(DVSLHighlight, BlockCommentsNestAcrossLines)
{
    int depth = 0;
    // The same variable goes through the following calls, so their order matters: two openings
    // raise it to 2, and each closing mark lowers it by one.
    EXPECT_EQ(Letters(DVSLStyleLine("a /* x /* y", depth)), "I CCCCCCCCC");
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(Letters(DVSLStyleLine("*/ still", depth)), "CCCCCCCC");
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(Letters(DVSLStyleLine("end */ IF", depth)), "CCCCCC RR");
    EXPECT_EQ(depth, 0);
    // An opening mark behind "//" is plain comment text and leaves the depth at 0.
    EXPECT_EQ(Letters(DVSLStyleLine("// /* not opened", depth)), "CCCCCCCCCCCCCCCC");
    EXPECT_EQ(depth, 0);
    depth = -3;  // nonsense in: no comment
    EXPECT_EQ(Letters(DVSLStyleLine("IF", depth)), "RR");
}

TEST(DVSLHighlight, ReservedWordsAreTheKeywordsWithoutReadButWithBreak)
{
    for (const char *word : {"BE", "BREAK", "BYTE", "CASE", "CHAR", "DEFAULT", "DO", "DWORD", "ELSE", "FLOAT", "IF",
                             "INTERNAL", "LE", "OFFSET", "OUTPUT", "REPEAT", "STRING", "SWITCH", "WHILE", "WORD",
                             "iF", "Output"})
        EXPECT_TRUE(IsDVSLReservedWord(word)) << word;
    for (const char *word : {"READ", "read", "BlockSize", "RMHD", ""})
        EXPECT_FALSE(IsDVSLReservedWord(word)) << word;
}

TEST(DVSLHighlight, StyleNames)
{
    const std::vector<std::string> names = {"Space",         "Comment", "Identifier", "Illegal char",
                                            "Reserved word", "Number",  "Float",      "Hexadecimal",
                                            "String",        "Symbol",  "Preprocessor"};
    // The loop runs to the style count, so a style added there needs its name in the list above,
    // or the index runs past its end.
    for (int style = 0; style < kDVSLStyleCount; ++style)
        EXPECT_EQ(DVSLStyleName(style), names[size_t(style)]);
    EXPECT_STREQ(DVSLStyleName(kDVSLStyleCount), "");
}

}  // namespace
