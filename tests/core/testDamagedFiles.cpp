// Damaged and hostile files: every listing and search ends, says why in the
// log, and allocates nothing by an unchecked count.
#include "analyzerFixture.h"
#include "uTreeWalk.h"

#include <algorithm>
#include <set>

using namespace fixtures;

namespace {

// Lists the whole tree below a block, as a full export would.
int countTree(TAnalyzer &analyzer, TBlock *block, TWalkGuard &guard, int depth = 0)
{
    // The listed blocks are held by this result through smart pointers, so it has to live until
    // the recursion into them has returned.
    TAnalyzeResult children;
    analyzer.Analyze(block, children);
    // A child counts as soon as it is listed. One that the guard refuses still adds one, but
    // nothing from below it, so a stopped walk gives a small number and not an endless one.
    int count = children.Count();
    for (const auto &child : children.Blocks)
        if (analyzer.HasChildren(child.get()) && guard.Enter(*child, depth + 1))
            count += countTree(analyzer, child.get(), guard, depth + 1);
    return count;
}

} // namespace

TEST_F(AnalyzerTest, DamagedSizeFieldsEndTheListing)
{
    // The value goes into the size field of LOFF, whose true size would be 16. An empty warning
    // means the text is checked after the loop instead; that check sees only the last case's
    // messages, so "past the end" has to stay last. Read as a signed number, 0xFFFFFFF0 is -16.
    struct Case {
        const char *what;
        uint32_t storedSize;
        const char *warning;
    } cases[] = {
        {"size 0", 0, "impossible size (0)"},
        {"smaller than the header", 5, "impossible size (5)"},
        {"negative", 0xFFFFFFF0u, "impossible size"},
        {"past the end", 0x7FFFFFF0u, ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        warnings.clear();
        // The size of LECF is right: 8 for its header, 16 for LOFF with its filler and 8 for the
        // empty LFLF. Only the size of LOFF is damaged.
        Bytes file = Concat({Text("LECF"), U32BE(8 + 16 + 8), Text("LOFF"), U32BE(c.storedSize), Filled(8, 0),
                             Chunk("LFLF", {})});
        // A new name for each case makes the handler open a new file; under one name it would go
        // on using the file already open.
        Open("damaged" + std::to_string(n++) + ".001", file);
        TAnalyzeResult lecf = List(List()[0]);
        // The LFLF behind LOFF is not listed: where it starts could only be told from the damaged
        // size. The assertion also guards the index 0 below.
        ASSERT_EQ(1, lecf.Count()) << c.what;
        EXPECT_EQ("LOFF", lecf[0]->Spec->Tag) << c.what;
        EXPECT_GE(lecf[0]->Size, 0) << c.what;
        if (*c.warning) {
            EXPECT_TRUE(LoggedWarningContaining(c.warning)) << c.what;
        }
    }
    EXPECT_TRUE(LoggedWarningContaining("reaches past the end of the file"));
}

// A fault is logged once for its block while the file is open, however
// often the block is listed: by the tree, then by searches.
TEST_F(AnalyzerTest, ListingFaultsAreLoggedOncePerBlock)
{
    // Bundle entries are 16 bytes long and follow a 16-byte header, so the second starts at 32 and
    // its little-endian data offset at 36. Setting bytes 36 and 38 makes that offset at least
    // 0x0100FF, or 65791, in a file far shorter than that.
    Bytes bundle = LongNameBundle({{"a.txt", Text("abc")}, {"b.txt", Text("def")}}, false);
    bundle[16 + 16 + 4] = 0xFF;  // the second entry's data far past the end
    bundle[16 + 16 + 6] = 0x01;
    Bytes whole = ResourceFile();
    Open("cut.001", Bytes(whole.begin(), whole.begin() + 400));
    for (int pass = 0; pass < 3; ++pass) {
        // A new guard for each pass lets every walk start afresh, so a repeated message could not
        // be hidden by what an earlier guard had seen.
        TWalkGuard guard(log);
        countTree(analyzer, nullptr, guard);
    }
    TBlock found;
    EXPECT_FALSE(analyzer.FindBlock("NOSUCHTAG", scratch.File("cut.001"), nullptr, 0, found, true));
    const std::string pastTheEnd = "reaches past the end of the file";
    const auto count = std::count_if(warnings.begin(), warnings.end(),
                                     [&](const std::string &w) { return w.find(pastTheEnd) != std::string::npos; });
    EXPECT_GT(count, 0);
    // Equal sizes mean that no message came twice in three walks and a search. Different blocks
    // may still have one message each.
    std::set<std::string> distinct(warnings.begin(), warnings.end());
    EXPECT_EQ(distinct.size(), warnings.size());

    warnings.clear();
    Open("past.lab", bundle);
    for (int pass = 0; pass < 3; ++pass)
        List(List()[0]);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"Bundle \"LABN\" at 0x0: 1 of its entries lie past the end of the file"}));

    // Open anew, the file is warned of again.
    files.CloseFile(scratch.File("past.lab"));
    Open("past.lab", bundle);
    List(List()[0]);
    // One message is left from the first opening and one comes from the second, as the list was
    // not cleared in between.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(AnalyzerTest, TruncatedFileListsWhatIsThere)
{
    Bytes whole = ResourceFile();
    Open("cut.001", Bytes(whole.begin(), whole.begin() + 400));
    TWalkGuard guard(log);
    EXPECT_GT(countTree(analyzer, nullptr, guard), 3);
    EXPECT_TRUE(LoggedWarningContaining("reaches past the end of the file"));
}

TEST_F(AnalyzerTest, BundleClaimingTwoBillionEntriesListsOnlyWhatFits)
{
    Bytes bundle = LongNameBundle({{"a.txt", Text("abc")}}, false);
    // Bytes 8 to 11 hold the entry count, low byte first: FF FF FF 7F is 2147483647.
    bundle[8] = 0xFF, bundle[9] = 0xFF, bundle[10] = 0xFF, bundle[11] = 0x7F;
    Open("huge.lab", bundle);
    TAnalyzeResult entries = List(List()[0]);
    // An entry takes 16 bytes of directory, so a file of n bytes has room for at most n / 16 of
    // them, whatever its count says.
    EXPECT_LE(entries.Count(), int(bundle.size() / 16));
    EXPECT_TRUE(LoggedWarningContaining("claims 2147483647 entries"));

    Bytes shortNames = ShortNameBundle({{"A.TXT", Text("x")}});
    // The other bundle format gets a false count too, and the one entry it really has is still
    // listed.
    shortNames[8] = 0x7F;
    Open("huge.bun", shortNames);
    EXPECT_EQ(1, List(List()[0]).Count());
}

TEST_F(AnalyzerTest, BlockThatContainsItselfStopsSearchesAndWalks)
{
    // Every entry of this bundle is the whole bundle again, as a SMUSH file
    // (whose children start at its first byte): the tree has no end.
    std::vector<BundleEntry> entries = {{"a.snm", {}}, {"b.snm", {}}};
    Bytes bundle = LongNameBundle(entries, false);
    // In an entry the data offset lies at +4 and the size at +8. For i = 1 the entry starts at 32,
    // so the offset goes to 36 and the size to 40. Offset 0 with the size of the file makes the
    // entry the bundle itself.
    for (int i = 0; i < 2; ++i) {
        size_t entry = 16 + 16 * size_t(i);
        Bytes offset = U32LE(0), size = U32LE(uint32_t(bundle.size()));
        std::copy(offset.begin(), offset.end(), bundle.begin() + long(entry) + 4);
        std::copy(size.begin(), size.end(), bundle.begin() + long(entry) + 8);
    }
    std::string path = Open("loop.lab", bundle);
    TBlock found;
    EXPECT_FALSE(analyzer.FindBlock("NOTHERE", path, nullptr, 0, found, true));
    EXPECT_TRUE(LoggedWarningContaining("contains itself"));
    TWalkGuard guard(log);
    // Both entries would list two more at each level, so a small count shows that the guard cut
    // the walk near the top.
    EXPECT_LT(countTree(analyzer, nullptr, guard), 20);
}

TEST_F(AnalyzerTest, EntriesOfSizesOfTheirOwnAtTheBundleStartAreNotEnteredAgain)
{
    // Each entry is the bundle's first bytes, a bundle again of a size of its
    // own whose directory is the whole bundle's: entered, each would list
    // every entry once more.
    constexpr int kEntries = 100;
    std::vector<BundleEntry> entries;
    for (int i = 0; i < kEntries; ++i)
        entries.push_back({"entry" + std::to_string(i), {}});
    Bytes bundle = LongNameBundle(entries, false);
    for (int i = 0; i < kEntries; ++i) {
        // The sizes run from 32 for the first entry to 1616 for the last and no two are equal, so
        // comparing offset and size together would not recognise the repetition.
        const Bytes offset = U32LE(0), size = U32LE(uint32_t(16 + 16 * (i + 1)));
        std::copy(offset.begin(), offset.end(), bundle.begin() + 16 + 16 * i + 4);
        std::copy(size.begin(), size.end(), bundle.begin() + 16 + 16 * i + 8);
    }
    Open("prefixes.lab", bundle);
    TWalkGuard guard(log);
    // Entering each of the 100 entries once would already list 100 * 100 = 10000 blocks; the limit
    // of 400 allows only a few directories to be listed.
    EXPECT_LT(countTree(analyzer, nullptr, guard), 4 * kEntries);
    EXPECT_TRUE(LoggedWarningContaining("contains itself"));
}

TEST_F(AnalyzerTest, DeeplyNestedChunksStopAtTheDepthLimit)
{
    // Each wrapper adds an 8-byte header, so the file is well formed and only 12 + 200 * 8 = 1612
    // bytes long. The ZP00 does exist, but the search gives up before it gets that deep.
    Bytes nested = Chunk("ZP00", Filled(4, 0));
    for (int i = 0; i < 200; ++i)
        nested = Chunk("WRAP", nested);
    std::string path = Open("deep.001", nested);
    TBlock found;
    EXPECT_FALSE(analyzer.FindBlock("ZP00", path, nullptr, 0, found, true));
    EXPECT_TRUE(LoggedWarningContaining("nested deeper than"));
}

TEST_F(AnalyzerTest, RoomResourceOfSizeZeroEndsTheRoomFile)
{
    WriteFile(scratch.File("00.LFL"), EarlyDirectoryFile(EarlyLayout::FirstReleaseA));
    // The fixture comes encoded. It is decoded here so that a plain zero can be written, and
    // encoded again with the same key when it is stored, since a second XOR undoes the first.
    Bytes room = Xored(EarlyRoomFile(), 0xFF);
    EarlyRoomLayout l = EarlyRoomFileLayout();
    room[size_t(l.CostumeOffset)] = 0;
    room[size_t(l.CostumeOffset) + 1] = 0;
    Open("01.LFL", Xored(room, 0xFF));
    // Only the room itself is left: a resource of size 0 would give the next one the same start,
    // so the listing ends there.
    EXPECT_EQ(1, List().Count());
    EXPECT_TRUE(LoggedWarningContaining("has size 0"));
}

TEST_F(AnalyzerTest, EmptyFileIsOneEmptyUnknownBlock)
{
    Open("empty.001", {});
    TAnalyzeResult top = List();
    ASSERT_EQ(1, top.Count());
    EXPECT_EQ(btUnknown, top[0]->Spec->Index);
    EXPECT_EQ(0, top[0]->Size);
}

TEST_F(AnalyzerTest, FindEveryBlockListsEachMatchOnceInOneWalk)
{
    // Rooms inside rooms: matches' own children are searched too.
    Open("nested.001", Chunk("LECF", Concat({Chunk("LFLF", Chunk("LFLF", Chunk("RMHD", Filled(6, 0)))),
                                             Chunk("LFLF", Chunk("RMHD", Filled(6, 0)))})));
    std::vector<int32_t> found;
    // LECF's header ends at 8, where the first LFLF starts, and the one inside it starts at 16.
    // The RMHD at 24 takes 8 + 6 bytes, which puts the last LFLF at 38. The result is the number
    // of calls made to the callback.
    EXPECT_EQ(3, analyzer.FindEveryBlock("LFLF", analyzer.CurrentFileName(), nullptr,
                                         [&](const TBlock &b) { found.push_back(b.Offset); }));
    EXPECT_EQ((std::vector<int32_t>{8, 16, 38}), found);
    EXPECT_EQ(0, analyzer.FindEveryBlock("NOPE", analyzer.CurrentFileName(), nullptr, [](const TBlock &) {}));
}
