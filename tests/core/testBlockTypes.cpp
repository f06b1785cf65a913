/*
 * Checks the table of block types from both sides: looking up a tag gives a spec, and looking up
 * an index gives the same spec object. Tags match exactly, including case and trailing spaces. A
 * tag that is not found gives the entry at 255, so callers get a spec and not a null pointer.
 */
#include "uBlockTypes.h"

#include <gtest/gtest.h>
#include <set>

TEST(BlockTypes, FindSpecByTag)
{
    // ".123" and ".7" share one entry for numeric extensions, but ".-1" does not count as a
    // number.
    struct Case {
        const char *tag;
        int index;
    } cases[] = {
        {"LECF", btLECF}, {"IMUS", 87}, {"iMUS", 125}, {"imus", 255}, {"SOU ", 59}, {"SOU", 255},
        {"", 255}, {".123", 161}, {".7", 161}, {".ABC", 255}, {".-1", 255}, {".LUA", btDotLUA},
        {".???", btDotUnknown}, {"0R", 215}, {"v1_ROOM", btV1ROOM}, {"????", 255}, {"null", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.index, BlockTypes().FindSpec(c.tag)->Index) << '"' << c.tag << '"';
}

TEST(BlockTypes, TableHas256DistinctTypesInOrder)
{
    std::set<std::string> tags;
    for (int i = 0; i < 256; ++i) {
        const TBlockSpec *spec = BlockTypes().SpecByIndex(uint8_t(i));
        EXPECT_EQ(i, spec->Index);
        // This compares pointers, so a tag used twice would fail for one of its two entries.
        EXPECT_EQ(spec, BlockTypes().FindSpec(spec->Tag));
        tags.insert(spec->Tag);
    }
    EXPECT_EQ(256u, tags.size());
    const TBlockSpec *null = BlockTypes().SpecByIndex(0);
    EXPECT_EQ("null", null->Tag);
    EXPECT_EQ(-1, null->ImageIndex);
    EXPECT_EQ("Unknown Block Type!", BlockTypes().SpecByIndex(255)->Description);
    const TBlockSpec *text = BlockTypes().SpecByIndex(btTEXT);
    EXPECT_EQ(4, text->SizeRule);
    EXPECT_EQ(45, text->ImageIndex);
}
