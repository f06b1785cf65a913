// Z-planes of room and object pictures: column codes, plane counts and
// layouts, and the planes of real game files against their known masks.
#include "decoderTestSupport.h"
#include "decoderZPlane.h"
#include "uDecodedImage.h"
#include "uDecoderTable.h"
#include "uErrors.h"
#include "uFormat.h"

#include <fstream>
#include <iterator>
#include <optional>

using namespace dectest;
using namespace fixtures;

namespace {

// ---- column codes ------------------------------------------------------------

TEST(ZPlaneColumn, RunsAndCopies)
{
    struct {
        const char *Label;
        // A code with its top bit set repeats the next byte as often as its low seven bits say:
        // 0x83, 0xFF gives three rows of 0xFF. With the bit clear, that many bytes are copied:
        // 0x02, 0x0F, 0xF0 gives two rows.
        Bytes Codes;
        int32_t Height;
        Bytes Column;  // one byte per row
        // False when the codes run out before the column is full. What was decoded stays, and the
        // rows after it keep the zeros of the buffer.
        bool Complete;
    } cases[] = {
        {"run of three", {0x83, 0xFF}, 3, {0xFF, 0xFF, 0xFF}, true},
        {"copy of two", {0x02, 0x0F, 0xF0}, 2, {0x0F, 0xF0}, true},
        {"run, then copy", {0x82, 0xAA, 0x01, 0x55}, 3, {0xAA, 0xAA, 0x55}, true},
        {"run stops at the height", {0xFF, 0x11}, 4, {0x11, 0x11, 0x11, 0x11}, true},
        {"zero run counts 256", {0x80, 0x22}, 200, Bytes(200, 0x22), true},
        {"codes end early", {0x82, 0x33}, 4, {0x33, 0x33, 0, 0}, false},
        {"copy cut short", {0x03, 0x44}, 3, {0x44, 0, 0}, false},
        {"nothing at all", {}, 2, {0, 0}, false},
    };
    for (const auto &c : cases) {
        Bytes bits(size_t(c.Height), 0);
        // The 0 and 1 are the column's first byte and the step from row to row, so this plane is a
        // single column wide.
        EXPECT_EQ(DecodeZPlaneColumn(c.Codes, bits, 0, 1, c.Height), c.Complete) << c.Label;
        EXPECT_EQ(bits, c.Column) << c.Label;
    }
}

TEST(ZPlaneColumn, ColumnsInterleaveAndNothingIsWrittenOutside)
{
    Bytes bits(6, 0);  // 3 columns of 2 rows
    // Column 1 of 3 starts at byte 1 and steps by 3, so its two rows land on bytes 1 and 4.
    DecodeZPlaneColumn(Bytes{0x82, 0x77}, bits, 1, 3, 2);
    EXPECT_EQ(bits, (Bytes{0, 0x77, 0, 0, 0x77, 0}));
    // A buffer shorter than the plane claims: the rows that fit.
    Bytes small(4, 0);
    // Five rows would go to bytes 1, 4, 7, 10 and 13, of which a 4-byte buffer has just the first.
    // The result is still true, because it tells whether the codes filled the column, not whether
    // the buffer held it.
    EXPECT_TRUE(DecodeZPlaneColumn(Bytes{0x85, 0x99}, small, 1, 3, 5));
    EXPECT_EQ(small, (Bytes{0, 0x99, 0, 0}));
}

// ---- planes in files built here -----------------------------------------------

// A version 6 style room of 16 x 4 pixels whose image holds planes ZP01 and
// ZP02 (two columns each); an object of 8 x 2 at (8, 1) with one plane, an
// object without planes and an object without a header.
Bytes roomWithPlanes(const Bytes &header)
{
    auto plane = [](const std::string &tag, const Bytes &first, const Bytes &second) {
        // Column starts count from the block's own first byte.
        const uint32_t a = 8 + 4, b = a + uint32_t(first.size());
        // With two 2-byte entries after the 8-byte block header, the first column starts at 12;
        // for ZP01, whose first column takes two bytes, the second starts at 14.
        return Chunk(tag, Concat({U16LE(a), U16LE(b), first, second}));
    };
    // The fifth to eighth words are x, y, width and height: 8, 1, 8 and 2.
    const Bytes objectHeader = Concat({U16LE(7), U16LE(1), U16LE(0), U16LE(0), U16LE(8), U16LE(1), U16LE(8),
                                       U16LE(2), Filled(6, 0)});
    // The tests reach these blocks by position, so their order matters: {0, 1} is the room
    // picture, {0, 2} the complete object, {0, 3} the one without planes and {0, 4} the one
    // without a header. The object's plane has one column, whose codes start at 8 + 2 = 10.
    return Chunk("ROOM", Concat({header,
                                 Chunk("RMIM", Chunk("IM00", Concat({Chunk("SMAP", Filled(4, 0)),
                                                                     plane("ZP01", {0x84, 0xF0}, {0x84, 0x0F}),
                                                                     plane("ZP02", {0x04, 1, 2, 3, 4}, {0x82, 0x80, 0x82, 0x01})}))),
                                 Chunk("OBIM", Concat({Chunk("IMHD", objectHeader),
                                                       Chunk("IM01", Chunk("ZP01", Concat({U16LE(10), Bytes{0x82, 0xC3}})))})),
                                 Chunk("OBIM", Chunk("IMHD", objectHeader)),
                                 Chunk("OBIM", Chunk("IM01", Chunk("ZP01", Concat({U16LE(10), Bytes{0x82, 0xC3}}))))}));
}

// The first two words are the room's width and height, 16 x 4, which the room's planes take as
// their own size.
const Bytes kShortRoomHeader = Chunk("RMHD", Concat({U16LE(16), U16LE(4), U16LE(3)}));

TEST(ZPlaneDecoder, CountsAndDecodesTheNamedPlanes)
{
    TOpenFile file("planes.bin", roomWithPlanes(kShortRoomHeader));
    TMMucusZPlaneDecoder decoder(file.Context());
    TBlock &image = file.At({0, 1});
    ASSERT_EQ(image.Spec->Tag, "RMIM");
    EXPECT_EQ(decoder.GetRoomLayout(file.Path(), image), 5);
    EXPECT_EQ(decoder.GetImageCount(file.Path(), image), 2);
    EXPECT_TRUE(decoder.CanDecode(file.Path(), image));
    EXPECT_EQ(decoder.GetDisplayName(image), "ZPlane");

    TImageInfo info;
    decoder.GetImageInfo(file.Path(), image, info, 1);
    EXPECT_EQ(info.Width, 16);
    EXPECT_EQ(info.Height, 4);
    EXPECT_EQ(info.BitsPerPixel, 1);

    // Columns interleave row by row. Plane 1 copies 1, 2, 3, 4 down its left column, while the
    // right one has two rows of 0x80 and two of 1, giving 1, 0x80, 2, 0x80, 3, 1, 4, 1.
    struct {
        int32_t Plane;
        Bytes Bits;  // 2 bytes a row
    } cases[] = {{0, {0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F}}, {1, {1, 0x80, 2, 0x80, 3, 1, 4, 1}}};
    for (const auto &c : cases) {
        TDecodedImage plane = DecodeImage(decoder, file.Path(), image, c.Plane);
        EXPECT_FALSE(plane.HasPalette);
        EXPECT_EQ(plane.RowBytes, 2);
        EXPECT_EQ(plane.Pixels, c.Bits) << c.Plane;
    }
    EXPECT_TRUE(file.Warnings().empty());
    TPaletteBuffer grey{};
    // Although decoded planes carry no palette, the decoder still gives one when asked: a grey
    // ramp in which entry 200 is 200, 200, 200. The buffer starts at zero, so these values must
    // have been written.
    decoder.GetPalette(file.Path(), image, grey, 0);
    EXPECT_EQ(grey[3 * 200], 200);
    EXPECT_EQ(grey[3 * 200 + 2], 200);
}

TEST(ZPlaneDecoder, ObjectsUseTheirHeader)
{
    TOpenFile file("planes-obj.bin", roomWithPlanes(kShortRoomHeader));
    TMMucusZPlaneDecoder decoder(file.Context());
    TBlock &object = file.At({0, 2});
    ASSERT_EQ(object.Spec->Tag, "OBIM");
    EXPECT_EQ(decoder.GetImageCount(file.Path(), object), 1);
    TImageInfo info;
    decoder.GetImageInfo(file.Path(), object, info, 0);
    EXPECT_EQ(info.X, 8);
    EXPECT_EQ(info.Y, 1);
    EXPECT_EQ(info.Width, 8);
    EXPECT_EQ(info.Height, 2);
    // An object 8 pixels wide has one byte a row, and the run 0x82, 0xC3 fills both rows.
    EXPECT_EQ(DecodeImage(decoder, file.Path(), object, 0).Pixels, (Bytes{0xC3, 0xC3}));

    // Without planes, or without a header: nothing offered.
    EXPECT_EQ(decoder.GetImageCount(file.Path(), file.At({0, 3})), 0);
    // This object does hold a ZP01 block, but without a header there is no size to decode it to.
    EXPECT_FALSE(decoder.CanDecode(file.Path(), file.At({0, 4})));
}

TEST(ZPlaneDecoder, BadIndexesAndUnknownLayouts)
{
    // The second block at the top level is a picture with a plane but no room around it, reached
    // below as {1}.
    TOpenFile file("planes-bad.bin", Concat({roomWithPlanes(kShortRoomHeader),
                                             Chunk("RMIM", Chunk("IM00", Chunk("ZP01", Filled(8, 0))))}));
    TMMucusZPlaneDecoder decoder(file.Context());
    TBlock &image = file.At({0, 1});
    // With two planes the valid indexes are 0 and 1, so 2 is the first past the end.
    for (int32_t n : {2, -1}) {
        // The filler shows whether a refused call has touched the buffer; a zeroed buffer could
        // not tell a cleared one from an untouched one.
        Bytes bits(8, 0xEE);
        try {
            decoder.Decode(file.Path(), image, bits, n);
            ADD_FAILURE() << n;
        } catch (const EDecoderError &e) {
            EXPECT_EQ(std::string(e.what()), Format("Invalid index: %d", {n}));
        }
        EXPECT_EQ(bits, Bytes(8, 0xEE));
    }
    // A picture outside any room has no layout and no planes.
    TBlock &loose = file.At({1});
    EXPECT_EQ(decoder.GetRoomLayout(file.Path(), loose), 0);
    EXPECT_EQ(decoder.GetImageCount(file.Path(), loose), 0);
}

TEST(ZPlaneDecoder, DamagedColumnTablesAreReported)
{
    // Column starts beyond the plane's data and a table that ends after one
    // entry: decoded what can be, and a warning.
    const Bytes room = Chunk("ROOM", Concat({kShortRoomHeader,
                                             Chunk("RMIM", Chunk("IM00", Chunk("ZP01", Concat({U16LE(10), Bytes{0x84}}))))}));
    TOpenFile file("planes-damaged.bin", Concat({room, Filled(3, 0)}));
    TMMucusZPlaneDecoder decoder(file.Context());
    TBlock &image = file.At({0, 1});
    Bytes bits(8, 0);
    // A room 16 pixels wide needs two table entries, four bytes, but this plane holds three bytes
    // in all. Decode must return without raising, and both columns together lead to a single
    // warning.
    decoder.Decode(file.Path(), image, bits, 0);
    EXPECT_EQ(file.Warnings().size(), 1u);
}

// A version 8 style room: a 32-byte room header announcing planes, and the
// planes as ZSTR blocks in ZPLN, each with its own table.
Bytes newRoom(uint32_t planeCount, uint32_t objectImages)
{
    // The second and third values are the width and height, 16 x 2; the fifth is the plane count,
    // which the tests vary.
    const Bytes header = Chunk("RMHD", Concat({U32LE(800), U32LE(16), U32LE(2), U32LE(1), U32LE(planeCount), U32LE(0)}));
    auto zstr = [](const Bytes &first, const Bytes &second) {
        // The table's entries count from the table block (OFFS) start.
        const uint32_t a = 8 + 8, b = a + uint32_t(first.size());
        // Entries are 32-bit here, so the first column starts 8 + 8 = 16 bytes into OFFS, and its
        // codes lie inside that block, behind the table.
        return Chunk("ZSTR", Chunk("WRAP", Concat({Chunk("OFFS", Concat({U32LE(a), U32LE(b), first, second}))})));
    };
    const Bytes first = zstr({0x82, 0x81}, {0x02, 0x42, 0x24});
    const Bytes second = zstr({0x82, 0x18}, {0x82, 0x99});
    // Offsets of the ZSTR blocks from the OFFS start: after OFFS itself.
    const Bytes offs = Chunk("OFFS", Concat({U32LE(16), U32LE(16 + uint32_t(first.size()))}));
    // Both planes are stored whatever planeCount says, so a room announcing none shows that the
    // header decides and not the blocks found.
    const Bytes zpln = Chunk("ZPLN", Chunk("WRAP", Concat({offs, first, second})));
    // After the name come a version, the image count, then x, y, width and height: 8, 0, 8 and 2.
    Bytes objectHeader = Concat({Text("thing"), Filled(35, 0), U32LE(801), U32LE(objectImages), U32LE(8), U32LE(0),
                                 U32LE(8), U32LE(2)});
    return Chunk("ROOM", Concat({header, Chunk("IMAG", zpln), Chunk("OBIM", Chunk("IMHD", objectHeader))}));
}

TEST(ZPlaneDecoder, NewLayoutFindsPlanesThroughTheirOffsets)
{
    TOpenFile file("planes8.bin", newRoom(2, 1));
    TMMucusZPlaneDecoder decoder(file.Context());
    TBlock &image = file.At({0, 1});
    ASSERT_EQ(image.Spec->Tag, "IMAG");
    EXPECT_EQ(decoder.GetRoomLayout(file.Path(), image), 8);
    EXPECT_EQ(decoder.GetImageCount(file.Path(), image), 2);
    // The left column is a run of two 0x81, the right one a copy of 0x42 and 0x24, so the rows
    // read 0x81, 0x42 and 0x81, 0x24.
    EXPECT_EQ(DecodeImage(decoder, file.Path(), image, 0).Pixels, (Bytes{0x81, 0x42, 0x81, 0x24}));
    EXPECT_EQ(DecodeImage(decoder, file.Path(), image, 1).Pixels, (Bytes{0x18, 0x99, 0x18, 0x99}));

    TBlock &object = file.At({0, 2});
    // The object holds nothing but its header, so the count of 2 comes from the room's header,
    // given that the object has an image.
    EXPECT_EQ(decoder.GetImageCount(file.Path(), object), 2);
    TImageInfo info;
    decoder.GetImageInfo(file.Path(), object, info, 1);
    EXPECT_EQ(info.X, 8);
    EXPECT_EQ(info.Width, 8);
    EXPECT_EQ(info.Height, 2);
}

TEST(ZPlaneDecoder, NewLayoutWithoutPlanesOffersNothing)
{
    // The first pair is a room announcing no planes, the second an object without images. The
    // object offers nothing in either case, while the room picture keeps its planes in the second.
    for (auto [planes, images] : {std::pair{0u, 1u}, std::pair{2u, 0u}}) {
        TOpenFile file("planes8-none.bin", newRoom(planes, images));
        TDecoderSet set(file.Context());
        TMMucusZPlaneDecoder &decoder = *set.Find<TMMucusZPlaneDecoder>();
        EXPECT_EQ(decoder.CanDecode(file.Path(), file.At({0, 1})), planes > 0);
        EXPECT_FALSE(decoder.CanDecode(file.Path(), file.At({0, 2})));
    }
}

// ---- real game files ------------------------------------------------------------

// A 1-bit Windows bitmap as rows of packed bits from the top, most
// significant bit leftmost, width / 8 bytes a row.
struct TMask {
    int32_t Width = 0, Height = 0;
    // Packed like the pixels of a decoded plane, so the two can be compared directly.
    Bytes Bits;
};

std::optional<TMask> readMask(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Neither reader checks bounds. The size test below stands first in its condition and keeps
    // the reads after it inside the file.
    auto u16 = [&](size_t at) { return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // 62 bytes are the 14-byte file header, the 40-byte info header and two colours of 4 bytes. A
    // file that could not be opened reads as empty and is turned away here too; the other tests
    // want one bit per pixel and no compression.
    if (file.size() < 62 || file[0] != 'B' || file[1] != 'M' || u16(28) != 1 || u32(30) != 0)
        return std::nullopt;
    TMask mask;
    mask.Width = int32_t(u32(18));
    // Bitmaps are normally stored bottom row first; a negative height marks one stored from the
    // top.
    const int32_t stored = int32_t(u32(22));
    mask.Height = stored < 0 ? -stored : stored;
    // Stored rows are padded to 4 bytes: a width of 40 has 5 bytes of pixels in a pitch of 8.
    const size_t pitch = (size_t(mask.Width) + 31) / 32 * 4, row = size_t(mask.Width) / 8, start = u32(10);
    // The loop below indexes the file unchecked, so all rows must be known to lie within it.
    if (start + pitch * size_t(mask.Height) > file.size())
        return std::nullopt;
    // The colour table says which index is white; a set plane bit is white.
    const bool firstIsWhite = file[54] != 0;
    for (int32_t y = 0; y < mask.Height; ++y) {
        // In a bottom-up bitmap of 200 rows, y = 0 reads stored row 199.
        const size_t at = start + pitch * size_t(stored > 0 ? mask.Height - 1 - y : y);
        // The padding is left out, and where index 0 is white the bits are flipped: a stored 0x0F
        // becomes 0xF0.
        for (size_t i = 0; i < row; ++i)
            mask.Bits.push_back(firstIsWhite ? uint8_t(~file[at + i]) : file[at + i]);
    }
    return mask;
}

struct TRealPlane {
    const char *Label;
    const char *File;
    const char *Mask;
    const char *Tag;  // picture block
    int32_t Skip;     // pictures of that tag to pass over
    // Counted from 0, so the cases labelled Plane1 hold 0 here.
    int32_t Plane;
};

// GoogleTest finds this function through the namespace of TRealPlane and prints the label in place
// of the raw bytes of the struct.
void PrintTo(const TRealPlane &plane, std::ostream *out)
{
    *out << plane.Label;
}

class ZPlaneRealData : public testing::TestWithParam<TRealPlane> {};

TEST_P(ZPlaneRealData, PlaneMatchesItsMask)
{
    const TRealPlane &c = GetParam();
    // Missing game data skips the case, but a mask that is missing or unreadable beside present
    // data fails it.
    if (!HaveSharedData(c.File))
        GTEST_SKIP() << "real game data not found at " << SharedData(c.File);
    const std::optional<TMask> mask = readMask(SharedData(c.Mask));
    ASSERT_TRUE(mask.has_value()) << c.Mask;
    TOpenFile file(SharedData(c.File));
    TDecoderSet set(file.Context());
    TMMucusZPlaneDecoder &decoder = *set.Find<TMMucusZPlaneDecoder>();

    // The picture: the Skip-th picture of that tag with planes, in file order.
    TBlock *room = file.Find("ROOM");
    ASSERT_NE(room, nullptr);
    TBlock *picture = nullptr;
    int32_t seen = 0;
    // The order of the conditions matters: seen goes up only for a picture of the right tag that
    // has planes. With Skip = 1 the first such picture is passed over and the second taken; later
    // ones no longer match, so the loop needs no break.
    for (const auto &child : room->Children.Blocks)
        if (child->Spec->Tag == c.Tag && decoder.GetImageCount(file.Path(), *child) > 0 && seen++ == c.Skip)
            picture = child.get();
    ASSERT_NE(picture, nullptr);

    TDecodedImage plane = DecodeImage(decoder, file.Path(), *picture, c.Plane);
    // The sizes are checked first, so that a wrong picture or header shows up as such and not as a
    // long difference in bytes.
    ASSERT_EQ(plane.Info.Width, mask->Width);
    ASSERT_EQ(plane.Info.Height, mask->Height);
    EXPECT_EQ(plane.Pixels, mask->Bits);
    EXPECT_TRUE(file.Warnings().empty()) << file.Warnings().front();
}

// The labels become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Games, ZPlaneRealData,
    testing::Values(TRealPlane{"V6Plane1", "scumm6-road/scummc6.001", "scumm6-road/truth/road_mask1.bmp", "RMIM", 0, 0},
                    TRealPlane{"V6Plane2", "scumm6-road/scummc6.001", "scumm6-road/truth/road_mask2.bmp", "RMIM", 0, 1},
                    TRealPlane{"V7Plane1", "scumm7-road/scummc7.001", "scumm7-road/truth/road_mask1.bmp", "RMIM", 0, 0},
                    TRealPlane{"V7Plane2", "scumm7-road/scummc7.001", "scumm7-road/truth/road_mask2.bmp", "RMIM", 0, 1},
                    TRealPlane{"V6AxePlane2", "scumm6-road/scummc6.001", "scumm6-road/truth/axe_mask2.bmp", "OBIM", 1, 1}),
    [](const testing::TestParamInfo<TRealPlane> &info) { return std::string(info.param.Label); });

} // namespace
