// The walk-box decoders: both "BOXD" layouts, the boxes of the first games,
// damaged blocks, and every box of the real game files read against the
// bytes of the files themselves.
#include "decoderBoxes.h"
#include "decoderTestSupport.h"
#include "uDecoderTable.h"
#include "uErrors.h"

#include <fstream>
#include <iterator>

using namespace dectest;
using namespace fixtures;

namespace {

// Checks the walk-box decoders against blocks built byte by byte and against real game files. The
// helpers wrap box contents in a room with a size header, since box information includes the
// room's width and height, and flatten a decoded box into thirteen numbers for comparison. For the
// real files a second, simpler reader takes the boxes straight from the bytes, so the block tree
// and the decoder are both measured against something independent of them.
Bytes roomHeader(int width, int height)
{
    return Chunk("RMHD", Concat({U16LE(uint32_t(width)), U16LE(uint32_t(height)), U16LE(0)}));
}

// A room of the given size holding one box block of those contents.
Bytes roomWithBoxes(const Bytes &boxContents, int width = 320, int height = 200)
{
    // The header comes first, so the box block is the room's child 1, which is why the tests ask
    // for paths such as {0, 1}.
    return Chunk("ROOM", Concat({roomHeader(width, height), Chunk("BOXD", boxContents)}));
}

// A 20-byte record: corners, mask, flags, scale.
Bytes smallRecord(std::array<int16_t, 8> corners, uint8_t mask, uint8_t flags, uint16_t scale)
{
    // Eight corner values of two bytes, two single bytes and a two-byte scale make 20 bytes.
    Bytes record;
    for (int16_t c : corners)
        record = Concat({record, U16LE(uint16_t(c))});
    return Concat({record, Bytes{mask, flags}, U16LE(scale)});
}

// A 52-byte record: thirteen 32-bit values as stored.
Bytes largeRecord(std::array<int32_t, 13> values)
{
    Bytes record;
    for (int32_t v : values)
        record = Concat({record, U32LE(uint32_t(v))});
    return record;
}

std::array<int32_t, 13> fields(const TBoxRecord &b)
{
    // Scale stands before ScaleSlot here, while the large record stores them the other way round,
    // so an expected array is not simply the stored values.
    return {b.P1X, b.P1Y, b.P2X, b.P2Y, b.P3X, b.P3Y, b.P4X, b.P4Y, b.ZPlane, b.Flags, b.Scale, b.ScaleSlot, b.Unknown};
}

} // namespace

TEST(NewBoxDecoder, RegisteredForBoxBlocks)
{
    TOpenFile file("boxes.bin", roomWithBoxes(Concat({U16LE(0)})));
    TDecoderSet set(file.Context());
    TBlock &boxd = file.At({0, 1});
    const std::vector<int32_t> registered = set.Manager().DecodersFor(boxd);
    ASSERT_EQ(registered.size(), 1u);
    TDecoder *decoder = set.Manager().GetDecoder(registered[0]);
    // Looking up by block and looking up by type must lead to the same decoder object.
    EXPECT_EQ(decoder, set.Find<TNewBoxDecoder>());
    EXPECT_EQ(decoder->GetKindNumber(), dkBoxes);
    EXPECT_EQ(decoder->GetDisplayName(boxd), "Boxes");
    EXPECT_TRUE(decoder->CanDecode(file.Path(), boxd));
}

TEST(NewBoxDecoder, LayoutFollowsTheBlockSize)
{
    // Five boxes in 10 + 5 * 20 bytes are small records; in 12 + 5 * 52 bytes
    // large ones.
    Bytes small = U16LE(5), large = Concat({U32LE(5)});
    for (int i = 0; i < 5; ++i) {
        small = Concat({small, smallRecord({1, 2, 3, 4, 5, 6, 7, 8}, 1, 2, 3)});
        large = Concat({large, largeRecord({})});
    }
    TOpenFile file("layouts.bin", Concat({roomWithBoxes(small, 640, 480), roomWithBoxes(large, 320, 144)}));
    TNewBoxDecoder decoder(file.Context());
    TBlock &first = file.At({0, 1}), &second = file.At({1, 1});
    // Block sizes include the 8-byte chunk header: 8 + 2 + 5 * 20 = 110, and 8 + 4 + 5 * 52 = 272.
    // The count is two bytes in the small layout and four in the large one.
    ASSERT_EQ(first.Size, 110);
    ASSERT_EQ(second.Size, 272);
    TBoxInfo info;
    decoder.GetBoxInfo(file.Path(), first, info);
    EXPECT_EQ(info.Layout, 3);
    EXPECT_EQ(info.Count, 5);
    EXPECT_EQ(info.Width, 640);
    EXPECT_EQ(info.Height, 480);
    // The same info object is used again, so each value from the first room has to be overwritten.
    decoder.GetBoxInfo(file.Path(), second, info);
    EXPECT_EQ(info.Layout, 8);
    EXPECT_EQ(info.Count, 5);
    EXPECT_EQ(info.Width, 320);
    EXPECT_EQ(info.Height, 144);
}

TEST(NewBoxDecoder, SmallRecordsAreSignedCornersMaskFlagsAndScale)
{
    // The values sit at the edges of their types. Corners are signed and may be -32000, but the
    // scale 0xFFFE must stay 65534 and the flags byte 0x80 must stay 128.
    const Bytes boxes = Concat({U16LE(2), smallRecord({-32000, -32000, 10, -1, 300, 20, 0, 199}, 3, 0x80, 0xFFFE),
                                smallRecord({1, 2, 3, 4, 5, 6, 7, 8}, 0, 0x20, 255)});
    TOpenFile file("small.bin", roomWithBoxes(boxes));
    TNewBoxDecoder decoder(file.Context());
    TBoxRecord box;
    box.ScaleSlot = box.Unknown = 99;  // cleared by the small layout
    decoder.DecodeBox(file.Path(), file.At({0, 1}), box, 0);
    EXPECT_EQ(fields(box), (std::array<int32_t, 13>{-32000, -32000, 10, -1, 300, 20, 0, 199, 3, 0x80, 0xFFFE, 0, 0}));
    // Box 1 starts 8 + 2 + 20 = 30 bytes into the block.
    decoder.DecodeBox(file.Path(), file.At({0, 1}), box, 1);
    EXPECT_EQ(fields(box), (std::array<int32_t, 13>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0x20, 255, 0, 0}));
}

TEST(NewBoxDecoder, LargeRecordsKeepScaleSlotBeforeScale)
{
    // The file's eleventh value is the scale slot, the twelfth the scale.
    const Bytes boxes = Concat({U32LE(1), largeRecord({-5, 6, 70, 6, 70, 80, -5, 80, 4, 0x40, 11, 12, 13})});
    TOpenFile file("large.bin", roomWithBoxes(boxes));
    TNewBoxDecoder decoder(file.Context());
    TBoxRecord box;
    decoder.DecodeBox(file.Path(), file.At({0, 1}), box, 0);
    EXPECT_EQ(box.ScaleSlot, 11);
    EXPECT_EQ(box.Scale, 12);
    EXPECT_EQ(box.Unknown, 13);
    // Stored as 11, 12, 13, these come out as 12, 11, 13 because fields() puts the scale first.
    EXPECT_EQ(fields(box), (std::array<int32_t, 13>{-5, 6, 70, 6, 70, 80, -5, 80, 4, 0x40, 12, 11, 13}));
}

TEST(NewBoxDecoder, DamagedBlocksAreErrors)
{
    Bytes five = U16LE(5);
    for (int i = 0; i < 5; ++i)
        five = Concat({five, smallRecord({}, 0, 0, 0)});
    // Four rooms: a sound block of five boxes; a count of 40 with one record, where 8 + 2 + 40 *
    // 20 = 810 bytes would be needed and 30 exist; a single byte, too short even for a count; and
    // three boxes with 20 bytes to spare.
    TOpenFile file("damaged.bin", Concat({roomWithBoxes(five),
                                          roomWithBoxes(Concat({U16LE(40), smallRecord({}, 0, 0, 0)})),
                                          roomWithBoxes(Bytes{7}),
                                          roomWithBoxes(Concat({U16LE(3), Filled(60, 0), Filled(20, 0)}))}));
    TNewBoxDecoder decoder(file.Context());
    TBoxRecord box;
    TBoxInfo info;
    // One past the last box, a negative index and one far beyond the block must all fail in the
    // same way.
    for (int32_t n : {5, -1, 1000000})
        ExpectError([&] { decoder.DecodeBox(file.Path(), file.At({0, 1}), box, n); }, "Invalid box index");
    // A count larger than the block: neither the information nor any box.
    ExpectError([&] { decoder.GetBoxInfo(file.Path(), file.At({1, 1}), info); },
                "Box count 40 does not fit in a block of 30 bytes");
    ExpectError([&] { decoder.DecodeBox(file.Path(), file.At({1, 1}), box, 0); },
                "Box count 40 does not fit in a block of 30 bytes");
    ExpectError([&] { decoder.GetBoxInfo(file.Path(), file.At({2, 1}), info); }, "Box block of 9 bytes is too short");
    // Room for more than three small records but not for three large ones.
    ExpectError([&] { decoder.GetBoxInfo(file.Path(), file.At({3, 1}), info); },
                "Box count 3 does not fit in a block of 90 bytes");
}

TEST(V1BoxDecoder, CellsBecomePixelCorners)
{
    // One count byte, then 8 bytes a box. Box 1 starts at offset 9: top 10, bottom 20, upper left
    // 3, upper right 5, lower left 2, lower right 6, mask 1, flags 0. The final 99 lies outside
    // the block.
    TOpenFile file("v1boxes.bin", Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 10, 20, 3, 5, 2, 6, 1, 0, 99});
    TV1BoxDecoder decoder(file.Context());
    // These blocks have no chunk header to be found by, so the test fills in type, offset and size
    // itself: 1 + 2 * 8 = 17 bytes.
    TBlock block;
    block.Spec = file.Analyzer().SpecByIndex(btV1BOXD);
    block.Offset = 0;
    block.Size = 17;
    TBoxRecord box;
    box.Scale = box.ScaleSlot = box.Unknown = 77;  // not written
    decoder.DecodeBox(file.Path(), block, box, 1);
    // A cell is 8 pixels wide and 2 high, and right and bottom edges take its last pixel: left 3 *
    // 8 = 24, right 5 * 8 + 7 = 47, top 10 * 2 = 20, bottom 20 * 2 + 1 = 41. The lower corners are
    // 2 * 8 = 16 and 6 * 8 + 7 = 55.
    EXPECT_EQ(fields(box), (std::array<int32_t, 13>{24, 20, 47, 20, 55, 41, 16, 41, 1, 0, 77, 77, 77}));
    ExpectError([&] { decoder.DecodeBox(file.Path(), block, box, 2); }, "Invalid box index");

    block.Size = 9;  // two boxes announced, room for one
    // Box 0 would fit in the nine bytes, but the count is checked against the block before any box
    // is read.
    ExpectError([&] { decoder.DecodeBox(file.Path(), block, box, 0); },
                "Box count 2 does not fit in a block of 9 bytes");
}

// ---- the real game files ------------------------------------------------------------

namespace {

// The key is XORed with each byte of the file; 0x00 leaves the bytes as they are.
struct TRealFile {
    const char *Path;
    uint8_t Key;
};

Bytes readDecoded(const std::string &path, uint8_t key)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (uint8_t &b : bytes)
        b ^= key;
    return bytes;
}

// The boxes of the "BOXD" chunk at at, read as the games' 20-byte records:
// four corners (upper left, upper right, lower right, lower left) as signed
// 16-bit pairs, the z-plane mask byte, the flags byte, the 16-bit scale.
std::vector<std::array<int32_t, 13>> boxesAt(const Bytes &file, size_t at)
{
    // Gives an unsigned value from 0 to 65535, low byte first; signed fields need a cast by the
    // caller.
    auto word = [&](size_t p) { return int32_t(file[p] | file[p + 1] << 8); };
    // The chunk size is stored high byte first, unlike the values inside the block, and counts the
    // 8 header bytes.
    const size_t size =
        size_t(file[at + 4]) << 24 | size_t(file[at + 5]) << 16 | size_t(file[at + 6]) << 8 | file[at + 7];
    const int32_t count = word(at + 8);
    EXPECT_EQ(size, 10 + 20 * size_t(count)) << "only the 20-byte layout is expected here";
    std::vector<std::array<int32_t, 13>> boxes;
    for (int32_t n = 0; n < count; ++n) {
        const size_t r = at + 10 + 20 * size_t(n);
        // Elements 11 and 12 stay zero: small records have no scale slot or unknown value, and the
        // decoder clears both.
        std::array<int32_t, 13> box{};
        // The cast brings the sign back: 0xFFFF reads as 65535 and becomes -1.
        for (size_t c = 0; c < 8; ++c)
            box[c] = int16_t(word(r + 2 * c));
        box[8] = file[r + 16];
        box[9] = file[r + 17];
        box[10] = word(r + 18);
        boxes.push_back(box);
    }
    return boxes;
}

} // namespace

// The blocks of a tag anywhere in the file's tree, listed into the tree.
void collect(TOpenFile &file, TBlock *block, const std::string &tag, std::vector<TBlock *> &found, int depth = 0)
{
    TAnalyzer &analyzer = file.Analyzer();
    const bool root = block == analyzer.RootBlock();
    if (depth > 8)
        return;
    // Children are listed on demand, and only if there are none yet, so blocks already in the tree
    // are not listed again. The root is passed as a null parent.
    if (block->Children.Count() == 0 && (root || analyzer.HasChildren(block)))
        analyzer.AnalyzeIn(file.Path(), root ? nullptr : block, block->Children);
    // The results are plain pointers to blocks the tree holds, so they are good only as long as
    // the file object lives. A block with the wanted tag is not searched further. Parents are
    // walked in order, which gives the blocks in tree order.
    for (const auto &child : block->Children.Blocks) {
        if (child->Spec->Tag == tag)
            found.push_back(child.get());
        else
            collect(file, child.get(), tag, found, depth + 1);
    }
}

TEST(NewBoxDecoder, EveryBoxOfTheRealFilesReadsAsStored)
{
    const TRealFile files[] = {{"scumm6-road/scummc6.001", 0x00},
                               {"scumm6-road/tentacle.001", 0x69},
                               {"scumm7-road/scummc7.001", 0x00}};
    for (const TRealFile &real : files) {
        // Skipping leaves the whole test, so the first absent file also ends the check of those
        // after it.
        if (!HaveSharedData(real.Path))
            GTEST_SKIP() << "no shared game data at " << SharedData(real.Path);
        // Every "BOXD" tag in the decoded bytes, found without the analyser.
        const Bytes bytes = readDecoded(SharedData(real.Path), real.Key);
        const Bytes tag = Text("BOXD");
        std::vector<size_t> positions;
        // Each search starts one byte after the last hit, or it would find the same tag for ever.
        for (auto it = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end()); it != bytes.end();
             it = std::search(it + 1, bytes.end(), tag.begin(), tag.end()))
            positions.push_back(size_t(it - bytes.begin()));
        ASSERT_EQ(positions.size(), 2u) << real.Path;

        // The file is opened without the key; the test relies on the analyser to read the encoded
        // one by itself.
        TOpenFile file(SharedData(real.Path));
        TNewBoxDecoder decoder(file.Context());
        std::vector<TBlock *> blocks;
        collect(file, file.Analyzer().RootBlock(), "BOXD", blocks);
        ASSERT_EQ(blocks.size(), positions.size()) << real.Path;
        for (size_t b = 0; b < blocks.size(); ++b) {
            TBlock &block = *blocks[b];
            // Tree order and byte order must agree, because block b is compared with the boxes
            // read at position b.
            ASSERT_EQ(size_t(block.Offset), positions[b]) << real.Path;
            const std::vector<std::array<int32_t, 13>> expected = boxesAt(bytes, positions[b]);
            TBoxInfo info;
            decoder.GetBoxInfo(file.Path(), block, info);
            EXPECT_EQ(info.Layout, 3) << real.Path << " at " << block.Offset;
            // This has to stop the test on a mismatch: the loop below indexes the expected boxes
            // by the decoder's count.
            ASSERT_EQ(info.Count, int32_t(expected.size())) << real.Path << " at " << block.Offset;
            EXPECT_GT(info.Width, 0);
            for (int32_t n = 0; n < info.Count; ++n) {
                TBoxRecord box;
                decoder.DecodeBox(file.Path(), block, box, n);
                EXPECT_EQ(fields(box), expected[size_t(n)]) << real.Path << " box " << n;
            }
        }
    }
}
