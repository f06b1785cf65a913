// The character-map backgrounds of the first games: the cell coder, the
// drawing of cells, and a whole room file built here.
#include "decoderPalette.h"
#include "decoderTestSupport.h"
#include "decoderV1Image.h"
#include "v1RoomFixture.h"
#include "uDecodedImage.h"
#include "uDecoderTable.h"
#include "uErrors.h"

using namespace dectest;
using namespace fixtures;

namespace {

// Three layers are tested from the inside out: unpacking the cell codes, drawing a character map
// into a pixel buffer, and decoding a whole room file through the registered decoder. The first
// two use small hand-made inputs whose results can be worked out by hand, including input and
// buffers that are too short. The last checks size, palettes and the first pixel rows, and that a
// picture block without its room is refused with the buffer untouched.
TEST(CellCoder, CopiesRepeatsAndTableRuns)
{
    // The packed data starts with this four-byte table and the codes follow. 0xA2 has the top bit
    // set, 01 in bits 5 and 6 and 2 in the low five bits: entry 1, which is 5, written 2 + 1
    // times.
    const Bytes table = {0, 5, 6, 7};
    struct {
        const char *Label;
        Bytes Codes;
        size_t Wanted;
        Bytes Output;
    } cases[] = {
        {"table entry 1 three times", {0xA2}, 3, {5, 5, 5}},
        {"table entries by bits 5 and 6", {0x80, 0xC0, 0xE1}, 4, {0, 6, 7, 7}},
        {"copy", {0x02, 9, 8, 7}, 3, {9, 8, 7}},
        {"repeat", {0x43, 4}, 4, {4, 4, 4, 4}},
        {"output past the wanted length is dropped", {0x9F, 0x41, 1}, 2, {0, 0}},
        {"the input ends early", {0x05, 1, 2}, 6, {1, 2}},
        {"a repeat without its byte", {0x43}, 4, {}},
        {"nothing after the table", {}, 4, {}},
    };
    // Input that ends early gives a shorter result, not one padded to the wanted length.
    for (const auto &c : cases) {
        const Bytes packed = Concat({table, c.Codes});
        EXPECT_EQ(UnpackCells(packed, c.Wanted), c.Output) << c.Label;
    }
    // Three bytes cannot even fill the table, so nothing comes out.
    EXPECT_TRUE(UnpackCells(Bytes{1, 2, 3}, 4).empty());
}

TEST(CharacterMap, BitPairsPickTheColours)
{
    TCharacterMap map;
    map.Columns = 2;
    map.Rows = 1;
    map.CommonColours = {7, 8, 9};
    map.Characters.assign(2048, 0);
    // 0xE4 is 11 10 01 00 in bits. Each pair colours two pixels, the highest pair leftmost: 3
    // takes the cell's own colour, while 2, 1 and 0 take common colours 9, 8 and 7.
    for (int k = 0; k < 8; ++k)
        map.Characters[size_t(k)] = 0xE4;
    const Bytes second = {0x00, 0x55, 0xAA, 0xFF, 0x1B, 0, 0, 0};
    std::copy(second.begin(), second.end(), map.Characters.begin() + 8);
    map.Cells = {0, 1};
    // 0x0D is 13 but gives colour 5, which its low three bits hold.
    map.Colours = {0x0D, 0x03};  // own colours 5 and 3
    Bytes pixels(16 * 8, 0xEE);
    DrawCharacterMap(map, pixels);

    const Bytes firstCellRow = {5, 5, 9, 9, 8, 8, 7, 7};
    const Bytes secondCellRows[5] = {Bytes(8, 7), Bytes(8, 8), Bytes(8, 9), Bytes(8, 3), {7, 7, 8, 8, 9, 9, 3, 3}};
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(Bytes(pixels.begin() + 16 * y, pixels.begin() + 16 * y + 8), firstCellRow) << y;
        // Rows 5 to 7 of the second character are zero bytes, so every pair picks the first common
        // colour, 7.
        const Bytes expected = y < 5 ? secondCellRows[y] : Bytes(8, 7);
        EXPECT_EQ(Bytes(pixels.begin() + 16 * y + 8, pixels.begin() + 16 * y + 16), expected) << y;
    }
}

TEST(CharacterMap, ShortTablesAndBuffersAreSafe)
{
    TCharacterMap map;
    map.Columns = 3;
    map.Rows = 2;
    map.CommonColours = {1, 2, 3};
    map.Cells = {255};  // a character beyond the (empty) set, then nothing
    // Six cells would need 24 x 16 pixels, yet the buffer is shorter than one row. What is missing
    // counts as zero, so all ten pixels get common colour 1.
    Bytes pixels(10, 0xEE);
    DrawCharacterMap(map, pixels);
    EXPECT_EQ(pixels, Bytes(10, 1));
}

TEST(V1ImageDecoder, DrawsTheRoomsCharacterMap)
{
    WriteFile(ScratchFolder() + "/00.LFL", EarlyDirectoryFile(EarlyLayout::FirstReleaseA));
    TOpenFile file("01.LFL", V1RoomFile());
    TDecoderSet set(file.Context());
    TBlock *image = file.Find("v1_RMIM");
    ASSERT_NE(image, nullptr);
    TV1ImageDecoder &decoder = *set.Find<TV1ImageDecoder>();
    // The one decoder registered for the picture.
    const std::vector<int32_t> registered = set.Manager().DecodersFor(*image);
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(set.Manager().GetDecoder(registered[0]), &decoder);
    EXPECT_TRUE(decoder.CanDecode(file.Path(), *image));
    EXPECT_EQ(decoder.GetDisplayName(*image), "Image");
    EXPECT_EQ(decoder.GetImageCount(file.Path(), *image), 1);

    const TDecodedImage picture = DecodeImage(decoder, file.Path(), *image, 0);
    EXPECT_EQ(picture.Info.Width, 16);
    EXPECT_EQ(picture.Info.Height, 8);
    EXPECT_EQ(picture.Info.BitsPerPixel, 8);
    // Only as many bytes as the C64 palette holds are compared; the rest of the buffer is not
    // looked at.
    EXPECT_TRUE(std::equal(C64Palette().begin(), C64Palette().end(), picture.Palette.begin()));
    const Bytes rows[3] = {{5, 5, 9, 9, 8, 8, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
                           {5, 5, 9, 9, 8, 8, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8},
                           {5, 5, 9, 9, 8, 8, 7, 7, 9, 9, 9, 9, 9, 9, 9, 9}};
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(Bytes(picture.Pixels.begin() + 16 * y, picture.Pixels.begin() + 16 * (y + 1)), rows[y]) << y;
    EXPECT_TRUE(file.Warnings().empty()) << file.Warnings().front();

    // Palette number 1 gives the EGA colours, while the decode above came with the C64 ones.
    TPaletteBuffer ega{};
    decoder.GetPalette(file.Path(), *image, ega, 1);
    EXPECT_TRUE(std::equal(EGAPalette().begin(), EGAPalette().end(), ega.begin()));
}

TEST(V1ImageDecoder, APictureWithoutItsRoomFails)
{
    WriteFile(ScratchFolder() + "/00.LFL", EarlyDirectoryFile(EarlyLayout::FirstReleaseA));
    TOpenFile file("01.LFL", V1RoomFile());
    TV1ImageDecoder decoder(file.Context());
    TBlock loose;
    // The copy is a block of its own, not the one that was found within the room.
    loose.CopyFrom(*file.Find("v1_RMIM"));
    Bytes pixels(128, 0xEE);
    EXPECT_THROW(decoder.Decode(file.Path(), loose, pixels, 0), EDelvorinError);
    // The fill value must survive in all 16 x 8 pixels, so the error has to come before any
    // drawing.
    EXPECT_EQ(pixels, Bytes(128, 0xEE));
}

} // namespace
