/*
 * Checks containers that are not plain nested chunks: bundles with a directory of named entries,
 * and the early LFL files. A bundle entry gets its type from its name's extension. An early room
 * file is cut up using 00.LFL from the same folder, so most room tests write that file first.
 * These files are stored with key 0xFF, which is why a test decodes the bytes, edits them and
 * encodes them again. Expected offsets follow from the fixture's layout, where each part starts at
 * the end of the one before.
 */
#include "analyzerFixture.h"

using namespace fixtures;

namespace {

// One entry for each way of choosing a type: a known extension, a numeric one, none at all, and a
// SMUSH file that has children of its own.
const std::vector<BundleEntry> kEntries = {
    {"script.lua", Text("lua!")}, {"voice.017", Text("v")}, {"noextension", Text("n")}, {"intro.snm", SmushAnimation()}};

} // namespace

TEST_F(AnalyzerTest, LongNameBundlesInBothLayouts)
{
    for (bool encoded : {false, true}) {
        Open(encoded ? "b.m4b" : "b.lab", LongNameBundle(kEntries, encoded));
        TAnalyzeResult top = List();
        ASSERT_EQ(1, top.Count());
        ASSERT_EQ("LABN", top[0]->Spec->Tag);
        EXPECT_TRUE(analyzer.HasChildren(top[0]));
        TAnalyzeResult entries = List(top[0]);
        ASSERT_EQ(4, entries.Count());
        EXPECT_EQ("script.lua", entries[0]->Name);
        EXPECT_EQ(".LUA", entries[0]->Spec->Tag);
        EXPECT_EQ(".XXX", entries[1]->Spec->Tag);
        EXPECT_EQ(".???", entries[2]->Spec->Tag);
        EXPECT_EQ("noextension", entries[2]->Name);
        EXPECT_EQ(".SNM", entries[3]->Spec->Tag);
        EXPECT_EQ(4, entries[0]->Size);
        EXPECT_EQ("lua!", analyzer.TextAt(entries[0]->Offset, 4));
        // A bundled SMUSH file lists its chunks from its first byte.
        TAnalyzeResult snm = List(entries[3]);
        EXPECT_EQ("ANIM", snm[0]->Spec->Tag);
        EXPECT_EQ(entries[3]->Offset, snm[0]->Offset);
    }
}

TEST_F(AnalyzerTest, ShortNameBundle)
{
    Open("b.bun", ShortNameBundle({{"README.TXT", Text("hello")}, {"MISC", Text("x")}, {"intro.snm", Text("s")}}));
    TAnalyzeResult top = List();
    ASSERT_EQ("LB83", top[0]->Spec->Tag);
    TAnalyzeResult entries = List(top[0]);
    EXPECT_EQ((std::vector<std::string>{"README.TXT:.TXT@16+5", "MISC:????@21+1", "intro.snm:.SNM@22+1"}),
              Describe(entries));
}

TEST_F(AnalyzerTest, EarlyDirectoryFileLayouts)
{
    struct Case {
        EarlyLayout layout;
        const char *firstType;
        int objectsSize;
    } cases[] = {{EarlyLayout::FirstReleaseA, "v1_DOBJ", 800},
                 {EarlyLayout::FirstReleaseB, "v1_DOBJ", 775},
                 {EarlyLayout::Enhanced, "v2_DOBJ", 2 + 4}};
    for (const Case &c : cases) {
        // All three layouts need the name 00.LFL, so each case gets a folder of its own.
        ScratchFolder folder;
        std::string path = folder.File("00.LFL");
        WriteFile(path, EarlyDirectoryFile(c.layout));
        OpenExisting(path);
        TAnalyzeResult top = List();
        ASSERT_EQ(5, top.Count());
        EXPECT_EQ(c.firstType, top[0]->Spec->Tag);
        // The first two bytes hold the magic number, so the first directory starts at 2.
        EXPECT_EQ(2, top[0]->Offset);
        EXPECT_EQ(c.objectsSize, top[0]->Size);
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(top[i - 1]->End(), top[i]->Offset);
        EXPECT_EQ(0xFF, analyzer.CurrentFile()->XorKey());
        // The file is closed before its folder goes away at the end of this pass.
        files.CloseAll();
    }
}

TEST_F(AnalyzerTest, EarlyDirectoryOfUnexpectedLengthOrMagicIsOneUnknownBlock)
{
    Bytes wrongLength = EarlyDirectoryFile(EarlyLayout::FirstReleaseA);
    // One byte too many is enough for the layout not to be recognised. That happens without a
    // warning, while a wrong magic number is logged.
    wrongLength.push_back(0);
    Open("00.LFL", wrongLength);
    TAnalyzeResult top = List();
    ASSERT_EQ(1, top.Count());
    EXPECT_EQ(btUnknown, top[0]->Spec->Index);
    EXPECT_TRUE(warnings.empty());

    Bytes wrongMagic = EarlyDirectoryFile(EarlyLayout::FirstReleaseA);
    // Stored with key 0xFF, the bytes decode to 0x12 and 0x34, which read as a little-endian word
    // give 0x3412. The lower-case file name below must be recognised as a directory too.
    wrongMagic[0] = 0x12 ^ 0xFF;
    wrongMagic[1] = 0x34 ^ 0xFF;
    Open("00.lfl", wrongMagic);
    EXPECT_EQ(btUnknown, List()[0]->Spec->Index);
    EXPECT_TRUE(LoggedWarningContaining("Unknown SCUMM v1-2 magic: 0x3412"));
}

TEST_F(AnalyzerTest, EarlyRoomFileIsCutIntoItsResources)
{
    WriteFile(scratch.File("00.LFL"), EarlyDirectoryFile(EarlyLayout::FirstReleaseA));
    Open("01.LFL", EarlyRoomFile());
    EarlyRoomLayout l = EarlyRoomFileLayout();
    TAnalyzeResult top = List();
    EXPECT_EQ((std::vector<std::string>{"v1_ROOM@0+" + std::to_string(l.RoomSize),
                                        "v1_COST@" + std::to_string(l.CostumeOffset) + "+10",
                                        "v1_SCRP@" + std::to_string(l.ScriptOffset) + "+6",
                                        "v1_Unknown5@" + std::to_string(l.SoundOffset) + "+8"}),
              Describe(top));
    EXPECT_TRUE(analyzer.HasChildren(top[0]));
    EXPECT_FALSE(analyzer.HasChildren(top[1]));
    // The parts fill the room without gaps, from the header at 2 to the end at 90+6=96. An empty
    // part such as v1_BOXM is listed with size 0 and not left out.
    EXPECT_EQ((std::vector<std::string>{"v1_RMHD@2+30", "v1_BOXD@32+1", "v1_BOXM@33+0", "v1_RMIMChars@33+15",
                                        "v1_RMIM@48+8", "v1_CLUT@56+4", "v1_ZPLN@60+4", "v1_ZPLNChars@64+6",
                                        "v1_OBIM@70+8", "v1_OBCD@78+8", "v1_EXCD@86+4", "v1_ENCD@90+6"}),
              Describe(List(top[0])));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AnalyzerTest, EarlyRoomWithoutObjectsOrScriptsEndsWithZPlaneCharacters)
{
    WriteFile(scratch.File("00.LFL"), EarlyDirectoryFile(EarlyLayout::FirstReleaseA));
    Bytes room = Xored(EarlyRoomFile(), 0xFF);
    room[20] = 0;                                   // no objects
    for (int i = 24; i < 28; ++i)
        room[size_t(i)] = 0;                        // no scripts
    // Without the object positions the header is 4 bytes shorter: box count at 28.
    room[28] = 0;
    Open("02.LFL", Xored(room, 0xFF));
    TAnalyzeResult rooms = List(List()[0]);
    // With no objects or scripts behind them, the characters run on to the end of the room:
    // 96-64=32.
    EXPECT_EQ("v1_ZPLNChars@64+32", Describe(rooms).back());
    // The box count at 28 is one byte long, so the boxes end at 29 (0x1D), while the characters
    // still start at 33 (0x21). The four bytes left between them are reported.
    EXPECT_TRUE(LoggedWarningContaining("Space between BOXM and CharData (0x001D - 0x0021)"));
}

TEST_F(AnalyzerTest, EarlyRoomFileWithoutDirectoryIsOneUnknownBlock)
{
    // No 00.LFL is written here, so nothing says where the resources lie and the file stays whole.
    Open("07.LFL", EarlyRoomFile());
    TAnalyzeResult top = List();
    ASSERT_EQ(1, top.Count());
    EXPECT_EQ(btUnknown, top[0]->Spec->Index);
    EXPECT_TRUE(LoggedWarningContaining("could either not be located or failed to open."));
}

TEST_F(AnalyzerTest, EarlyRoomPartsNeverHaveNegativeSizesNorLeaveTheRoom)
{
    WriteFile(scratch.File("00.LFL"), EarlyDirectoryFile(EarlyLayout::FirstReleaseA));
    Bytes room = Xored(EarlyRoomFile(), 0xFF);
    // The entry script first (86), the exit script after it (90).
    std::swap(room[24], room[26]);
    // Bytes 24 and 25 hold the exit script's position and 26 and 27 the entry script's, so both
    // bytes of each are swapped.
    std::swap(room[25], room[27]);
    // The z-plane characters said to start past the room's end (96).
    room[18] = 200;
    Open("01.LFL", Xored(room, 0xFF));
    TAnalyzeResult parts = List(List()[0]);
    std::vector<std::string> described = Describe(parts);
    // Each script runs to the next one or to the room's end.
    EXPECT_EQ("v1_ENCD@86+4", described.back());
    // The list keeps the order of kinds and not of offsets: the exit script still comes before the
    // entry script, though it now lies behind it.
    EXPECT_EQ("v1_EXCD@90+6", described[described.size() - 2]);
    for (const auto &part : parts.Blocks) {
        EXPECT_GE(part->Size, 0) << part->Spec->Tag;
        // A part placed past the room keeps its place but holds nothing.
        EXPECT_LE(part->End(), std::max(part->Offset, 96)) << part->Spec->Tag;
    }
    EXPECT_TRUE(LoggedWarningContaining("of its parts lie outside it or have a negative size"));
}
