/*
 * Builds small game files in memory, writes them through the fixture's Open and checks what the
 * analyzer lists for them. Control goes one level at a time: List() gives the top blocks of the
 * current file, and List(block) gives that block's children. Describe turns a listing into
 * "tag@offset+size" strings, so one comparison covers order, position and length. The later tests
 * leave the listing and search an open file by tag, type or offset. They need the file to be
 * opened first, and they check that the current file is the same afterwards.
 */
#include "analyzerFixture.h"

using namespace fixtures;

TEST_F(AnalyzerTest, DetectsTheKeyOfChunkFiles)
{
    // The top level must come out the same whichever key encodes the file, because the key is
    // worked out from the content and then used for reading.
    for (uint8_t key : {0x00, 0x69, 0xFF}) {
        Open("res" + std::to_string(key) + ".001", Xored(ResourceFile(), key));
        TAnalyzeResult top = List();
        ASSERT_EQ(1, top.Count());
        EXPECT_EQ("LECF", top[0]->Spec->Tag);
        EXPECT_EQ(int(ResourceFile().size()), top[0]->Size);
        EXPECT_EQ(analyzer.RootBlock(), top[0]->Parent);
        EXPECT_EQ(key, analyzer.CurrentFile()->XorKey());
    }
}

TEST_F(AnalyzerTest, ListsOneLevelAtATime)
{
    Open("res.001", Xored(ResourceFile(), 0x69));
    TAnalyzeResult top = List();
    TAnalyzeResult lecf = List(top[0]);
    // LECF has an 8-byte header, so its first child starts at 8. Each child starts where the last
    // one ended: 8+19=27 and 27+1440=1467.
    EXPECT_EQ((std::vector<std::string>{"LOFF@8+19", "LFLF@27+1440", "LFLF@1467+1261"}), Describe(lecf));
    TAnalyzeResult lflf = List(lecf[1]);
    EXPECT_EQ("ROOM", lflf[0]->Spec->Tag);
    TAnalyzeResult room = List(lflf[0]);
    EXPECT_EQ("RMHD", room[0]->Spec->Tag);
    // The size counts the 8-byte header as well as the 6 bytes of payload.
    EXPECT_EQ(14, room[0]->Size);
    EXPECT_TRUE(analyzer.HasChildren(lflf[0]));
    EXPECT_FALSE(analyzer.HasChildren(room[0]));  // RMHD holds no chunks
    // A null block stands for the file itself, whose children are the top blocks.
    EXPECT_TRUE(analyzer.HasChildren(nullptr));
}

TEST_F(AnalyzerTest, OlderFormatNeedsASizeWithinTheFile)
{
    Open("old.lec", OldFormatFile());
    TAnalyzeResult top = List();
    ASSERT_EQ(1, top.Count());
    EXPECT_EQ("LE", top[0]->Spec->Tag);
    TAnalyzeResult le = List(top[0]);
    // Here a header is 6 bytes, a little-endian size and then a two-letter tag, so the first child
    // starts at 6 and the next at 6+12=18.
    EXPECT_EQ((std::vector<std::string>{"FO@6+12", "LF@18+180"}), Describe(le));
    TAnalyzeResult lf = List(le[1]);  // "LF" children start 8 bytes in
    EXPECT_EQ("RO@26+131", Describe(lf)[0]);

    Bytes tooBig = OldFormatFile();
    // The low byte alone makes the size at least 255, while the children listed above end at
    // 18+180=198. With no format matching, the whole file becomes one unknown block and the key
    // stays 0.
    tooBig[0] = 0xFF;  // the size at 0 now exceeds the file
    Open("old2.lec", tooBig);
    TAnalyzeResult whole = List();
    ASSERT_EQ(1, whole.Count());
    EXPECT_EQ(btUnknown, whole[0]->Spec->Index);
    EXPECT_EQ(int(tooBig.size()), whole[0]->Size);
    EXPECT_EQ(0, analyzer.CurrentFile()->XorKey());
}

TEST_F(AnalyzerTest, SizeRules)
{
    // An odd FOBJ rounds up; TEXT rounds up only inside a frame.
    Bytes fobj = Concat({Text("FOBJ"), U32BE(11), Filled(12, 0)});
    Bytes text = Concat({Text("TEXT"), U32BE(11), Filled(11, 0)});
    // These sizes leave out the 8-byte header. FOBJ takes 8+11=19, rounded up to 20, so TEXT
    // starts at 28. TEXT also grows from 19 to 20 here, and the extra zero byte supplies its
    // padding.
    Open("frame.san", Concat({Text("FRME"), U32BE(40), fobj, text, Bytes{0}}));
    TAnalyzeResult frame = List(List()[0]);
    EXPECT_EQ((std::vector<std::string>{"FOBJ@8+20", "TEXT@28+20"}), Describe(frame));

    // The same 19-byte TEXT keeps its odd size, since its parent is not a frame.
    Open("text.bin", Concat({Text("MAP "), U32BE(19), text}));
    EXPECT_EQ((std::vector<std::string>{"TEXT@8+19"}), Describe(List(List()[0])));

    Open("comp.bin", CompTable(2));
    EXPECT_EQ((std::vector<std::string>{"COMP@0+50"}), Describe(List()));
    Open("mcmp.bin", McmpTable(3));
    EXPECT_EQ((std::vector<std::string>{"MCMP@0+45"}), Describe(List()));
}

TEST_F(AnalyzerTest, UnknownTagsAreNamedWhenTheyReadAsTags)
{
    Open("unknown.bin", Concat({Text("LECF"), U32BE(8 + 8 + 12), Text("ZZZZ"), U32BE(8), Filled(4, 0),
                                Filled(4, 0), Filled(8, 0)}));
    TAnalyzeResult lecf = List(List()[0]);
    // ZZZZ is not in the table: named after its tag, it takes the rest of its parent.
    EXPECT_EQ((std::vector<std::string>{"ZZZZ:????@8+20"}), Describe(lecf));

    Open("zeros.bin", Concat({Text("LECF"), U32BE(16), Filled(8, 0)}));
    EXPECT_EQ((std::vector<std::string>{"????@8+8"}), Describe(List(List()[0])));
}

TEST_F(AnalyzerTest, SmushAudioAndIMuseChildrenStartInsideTheirBlocks)
{
    Open("intro.san", SmushAnimation());
    TAnalyzeResult anim = List(List()[0]);
    TAnalyzeResult frame = List(anim[1]);
    ASSERT_EQ("IACT", frame[1]->Spec->Tag);
    ASSERT_EQ("PSAD", frame[2]->Spec->Tag);
    // The children start after the 8-byte header and the block's own fields: 18 more bytes for
    // IACT and 10 more for PSAD.
    EXPECT_EQ(frame[1]->Offset + 26, List(frame[1])[0]->Offset);
    EXPECT_EQ(frame[2]->Offset + 18, List(frame[2])[0]->Offset);
    EXPECT_TRUE(analyzer.HasChildren(frame[1]));
    EXPECT_FALSE(analyzer.HasChildren(frame[3]));  // TEXT
}

TEST_F(AnalyzerTest, HeaderOnlyBlocksHaveNoChildren)
{
    // A header-only container followed by a sibling: the sibling is not its
    // child (it would be listed twice and seem to contain itself).
    struct Case {
        const char *what;
        Bytes file;
        std::vector<std::string> top;
    } cases[] = {
        {"four-character", Concat({Text("LECF"), U32BE(8), Chunk("LFLF", Chunk("RMHD", Filled(6, 0)))}),
         {"LECF@0+8", "LFLF@8+22"}},
        {"two-character", Concat({U32LE(6), Text("RO"), OldChunk("RO", OldChunk("HD", Filled(6, 0)))}),
         {"RO@0+6", "RO@6+18"}},
    };
    for (const Case &c : cases) {
        Open(std::string(c.what) + ".bin", c.file);
        TAnalyzeResult top = List();
        EXPECT_EQ(c.top, Describe(top)) << c.what;
        // HasChildren and the listing must agree, or a tree would offer to open a block that turns
        // out to be empty.
        EXPECT_FALSE(analyzer.HasChildren(top[0])) << c.what;
        EXPECT_EQ(0, List(top[0]).Count()) << c.what;
        EXPECT_TRUE(analyzer.HasChildren(top[1])) << c.what;
    }
}

TEST_F(AnalyzerTest, FindBlockStepsThroughMatchesAndRestoresTheCurrentFile)
{
    std::string res = Open("res.001", Xored(ResourceFile(), 0x69));
    std::string other = Open("intro.san", SmushAnimation());
    TBlock found;
    std::vector<int> offsets;
    int32_t from = 0;
    // The search returns the first match at or after the given offset, so going on from the found
    // offset plus one steps to the next match without repeating this one.
    while (analyzer.FindBlock("SMAP", res, nullptr, from, found, true)) {
        offsets.push_back(found.Offset);
        // A found block comes back without a parent, so it cannot be used to climb the tree.
        EXPECT_EQ(nullptr, found.Parent);
        from = found.Offset + 1;
    }
    EXPECT_EQ(4u, offsets.size());
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));
    // The searches ran in res while the file opened last stayed current. The same must hold below,
    // after a search that throws.
    EXPECT_EQ(other, analyzer.CurrentFileName());

    EXPECT_FALSE(analyzer.FindBlock("SMAP", res, nullptr, 0, found, false));  // only the top level
    EXPECT_TRUE(analyzer.FindBlockOfType(btOBNA, res, nullptr, 0, found, true));
    EXPECT_EQ("OBNA", found.Spec->Tag);
    EXPECT_THROW(analyzer.FindBlock("SMAP", "not-open", nullptr, 0, found, true), EDelvorinError);
    EXPECT_EQ(other, analyzer.CurrentFileName());
}

TEST_F(AnalyzerTest, FindBlockAtFindsTheInnermostLeaf)
{
    std::string res = Open("res.001", ResourceFile());
    TBlock rmhd;
    ASSERT_TRUE(analyzer.FindBlock("RMHD", res, nullptr, 0, rmhd, true));
    TBlock found;
    // Offset 9 lies in the payload, just past the 8-byte header, so the hit depends on the block's
    // whole range and not on its start.
    ASSERT_TRUE(analyzer.FindBlockAt(rmhd.Offset + 9, res, nullptr, found, true));
    EXPECT_EQ("RMHD", found.Spec->Tag);
    EXPECT_EQ(rmhd.Offset, found.Offset);
    // Without descending, the one block covering this offset is LECF, which has children and so is
    // not a leaf.
    EXPECT_FALSE(analyzer.FindBlockAt(rmhd.Offset + 9, res, nullptr, found, false));
}

TEST_F(AnalyzerTest, AnalyzeInListsAnotherFile)
{
    std::string res = Open("res.001", ResourceFile());
    std::string other = Open("intro.san", SmushAnimation());
    TAnalyzeResult top;
    analyzer.AnalyzeIn(res, nullptr, top);
    EXPECT_EQ("LECF", top[0]->Spec->Tag);
    EXPECT_EQ(other, analyzer.CurrentFileName());
}
