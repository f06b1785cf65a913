// How blocks are named on tabs, in tooltips and in offered file names.
#include "uBlockNames.h"
#include "uBlockTypes.h"

#include <gtest/gtest.h>

namespace {

// The size is always 300, the 0x12C of the tooltip test. The parent is kept as a plain pointer, so
// it must outlive the block.
TBlock makeBlock(const char *tag, int32_t offset, const std::string &name = {}, TBlock *parent = nullptr)
{
    TBlock block;
    block.Spec = BlockTypes().FindSpec(tag);
    block.Offset = offset;
    block.Size = 300;
    block.Name = name;
    block.Parent = parent;
    return block;
}

} // namespace

TEST(BlockNames, ChunksGoByTagAndOffsetEntriesByTheirName)
{
    // Declared before the cases, because the entries inside it point to it for as long as the loop
    // runs.
    TBlock bundle = makeBlock("LABN", 0);
    struct {
        TBlock Block;
        std::string Caption, WithDecoder, Offered;
    } cases[] = {
        {makeBlock("SCRP", 0x4D2), "SCRP at 0x4D2", "SCRP at 0x4D2 - undumped", "SCRP_0x4D2.avi"},
        // Blanks that end a tag go; so does the period of an entry type.
        {makeBlock("SOU ", 16), "SOU at 0x10", "SOU at 0x10 - undumped", "SOU_0x10.avi"},
        {makeBlock(".BM", 0), ".BM at 0x0", ".BM at 0x0 - undumped", "BM_0x0.avi"},
        // An unknown tag's own text stands for the tag.
        {makeBlock("????", 8, "XQZW"), "XQZW at 0x8", "XQZW at 0x8 - undumped", "XQZW_0x8.avi"},
        // Entries of a bundle keep their names; another extension is replaced.
        {makeBlock(".SNM", 77, "intro.snm", &bundle), "intro.snm", "intro.snm - undumped", "intro.avi"},
        {makeBlock("????", 77, "readme", &bundle), "readme", "readme - undumped", "readme.avi"},
        {makeBlock(".TGA", 9, "a:b*c.tga"), "a:b*c.tga", "a:b*c.tga - undumped", "a_b_c.avi"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(BlockCaption(c.Block), c.Caption);
        // Of the decoder's name only "undumped" reaches the caption, in lower case, to keep tabs
        // short.
        EXPECT_EQ(BlockCaption(IdentifyBlock(c.Block), "Undumped Script"), c.WithDecoder);
        EXPECT_EQ(OfferedFileName(c.Block, ".avi"), c.Offered) << c.Caption;
    }
}

TEST(BlockNames, OfferedNamesKeepAnExtensionTheyHaveAndMakeForbiddenCharactersSafe)
{
    // The extension is compared without regard to case, so ".TGA" satisfies ".tga" and the name
    // keeps its own spelling instead of gaining a second ending.
    EXPECT_EQ(OfferedFileName(makeBlock(".TGA", 0, "face.TGA"), ".tga"), "face.TGA");
    EXPECT_EQ(OfferedFileName(makeBlock(".TGA", 0, "face.tga"), ""), "face.tga");
    EXPECT_EQ(OfferedFileName(makeBlock("ANIM", 0x20), ""), "ANIM_0x20");
    // A block at the start of a loose file is the file.
    EXPECT_EQ(OfferedFileName(makeBlock("ANIM", 0), ".avi", "/games/intro.san"), "intro.avi");
    // At offset 8 the block is only a part of the file, so it goes by tag and offset and not by
    // the file's name.
    EXPECT_EQ(OfferedFileName(makeBlock("ANIM", 8), ".avi", "/games/intro.san"), "ANIM_0x8.avi");
    // The tab and the 0x01 byte become one underscore each, as control characters do not belong in
    // a file name.
    EXPECT_EQ(OfferedFileName(makeBlock(".TXT", 0, std::string("tab\there\x01.txt")), ".txt"), "tab_here_.txt");
    EXPECT_EQ(SanitizeFileName("a*b?c<d>e|f\"g/h\\i:j"), "a_b_c_d_e_f_g_h_i_j");
}

TEST(BlockNames, ToolTipGivesFileOffsetAndSize)
{
    // Offset and size are given in decimal first, then in hex: 1234 is 0x4D2 and 300 is 0x12C.
    EXPECT_EQ(BlockToolTip(makeBlock("SCRP", 1234), "/games/road/tentacle.001"),
              "File: /games/road/tentacle.001\nOffset: 1234 (0x4D2)\nSize: 300 (0x12C)");
}

TEST(BlockNames, ResourcesGoByTheGamesNumbers)
{
    TBlock script = makeBlock("SCRP", 0x4D2);
    // With a resource id the number replaces the offset, so "SCRP at 0x4D2" becomes "SCRP 42".
    const TBlockIdentity numbered = IdentifyBlock(script, TResourceId(TResourceKind::Script, 42));
    EXPECT_TRUE(numbered.Numbered);
    EXPECT_EQ(BlockCaption(numbered), "SCRP 42");
    EXPECT_EQ(BlockCaption(numbered, "Decompiled Script (SCUMM)"), "SCRP 42 - decompiled");
    EXPECT_EQ(OfferedFileName(numbered, ".txt"), "SCRP_42.txt");
    // The id takes 200 before 2, while the caption turns them round to 2/200; the offset 80516
    // appears in neither name.
    const TBlockIdentity local =
        IdentifyBlock(makeBlock("LSCR", 80516), TResourceId(TResourceKind::LocalScript, 200, 2));
    EXPECT_EQ(BlockCaption(local), "LSCR 2/200");
    EXPECT_EQ(OfferedFileName(local, ""), "LSCR_2_200") << "no folder made of the slash";
}
