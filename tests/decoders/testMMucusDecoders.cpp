// The room, object and older room picture decoders: finding the picture
// blocks, sizes, palettes, errors, and the real game pictures.
#include "decoderMMucus.h"
#include "decoderTestSupport.h"
#include "stripTestEncoders.h"
#include "truthBitmap.h"
#include "uBlockTypeIndex.h"
#include "uDecodedImage.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uImageHelpers.h"

#include <functional>
#include <map>

using namespace dectest;
using namespace fixtures;

namespace {

// Three 16-bit fields, 6 bytes in all. The error test below uses a header of 8 bytes to get one
// that is not recognised.
Bytes roomHeader(int width, int height, int objects = 0)
{
    return Chunk("RMHD", Concat({U16LE(uint32_t(width)), U16LE(uint32_t(height)), U16LE(uint32_t(objects))}));
}

// Colours whose bytes tell which entry they are.
Bytes colours(int count, uint8_t base)
{
    // The sums wrap at 256. Entry 2 of colours(10, 4) is 6, 8, 10; the first byte alone differs
    // between all entries of a palette of up to 256, so a shifted or swapped entry shows.
    Bytes out;
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), {uint8_t(base + i), uint8_t(base + 2 * i), uint8_t(base + 3 * i)});
    return out;
}

// A strip picture block of the picture with one code for every strip.
Bytes smap(const Bytes &picture, int width, int height, uint8_t code)
{
    return stripenc::EncodePicture(picture, width, height, code);
}

// A "BOMP" block: its header (18 bytes with the chunk header), then rows.
Bytes bomp(const Bytes &picture, int width, int height, size_t headerBytes = 10)
{
    // The header is filler instead of a real size, so a decoder has to take width and height from
    // the object header. headerBytes leaves out the 8-byte chunk header: 10 gives the 18 bytes
    // named above, and the wrapped images below use 8.
    return Chunk("BOMP", Concat({Filled(headerBytes, 0x44), stripenc::EncodeBOMPRows(picture, width, height)}));
}

// An object header of the 16-bit layout.
Bytes objectHeader(int imageCount, int x, int y, int width, int height)
{
    // Counted from the end of the chunk header, the image count is at 2, x at 8, y at 10, width at
    // 12 and height at 14.
    return Chunk("IMHD", Concat({U16LE(77), U16LE(uint32_t(imageCount)), U16LE(0), U16LE(0), U16LE(uint32_t(x)),
                                 U16LE(uint32_t(y)), U16LE(uint32_t(width)), U16LE(uint32_t(height)), Filled(6, 0)}));
}

// An object header of the layout with 32-bit fields and a name.
Bytes longObjectHeader(int imageCount, int width, int height)
{
    Bytes name = Text("lamp");
    // Padding the name to 40 bytes fixes the place of what follows: the image count is at 44,
    // width at 56 and height at 60 after the chunk header.
    name.resize(40, 0);
    return Chunk("IMHD", Concat({name, U32LE(801), U32LE(uint32_t(imageCount)), U32LE(3), U32LE(4),
                                 U32LE(uint32_t(width)), U32LE(uint32_t(height))}));
}

// Image n decoded into a zero-filled buffer of its size.
std::vector<uint8_t> decodeAll(TImageDecoder &decoder, TOpenFile &file, TBlock &block, int32_t n)
{
    // The size must be asked for first, because Decode writes into a buffer that the caller
    // provides. Starting from zeros gives pixels that are never drawn a known value, which the
    // test of damaged strips relies on.
    TImageInfo info;
    decoder.GetImageInfo(file.Path(), block, info, n);
    std::vector<uint8_t> pixels(size_t(ImageBufferSize(info)), 0);
    decoder.Decode(file.Path(), block, pixels, n);
    return pixels;
}

} // namespace

// ---- room pictures ---------------------------------------------------------------

TEST(MMucusDecoder, RoomPictureHasTheRoomsSizeAndDecodes)
{
    // A width of 24 makes three strips of 8 pixels, so a first, a middle and a last strip are
    // decoded.
    const int width = 24, height = 10;
    const Bytes picture = stripenc::MakePicture(width, height, 8, 5);
    TOpenFile file("room.bin", Chunk("ROOM", Concat({roomHeader(width, height),
                                                     Chunk("RMIM", Concat({Chunk("RMIH", U16LE(0)),
                                                                           Chunk("IM00", smap(picture, width, height, 108))}))})));
    TMMucusDecoder decoder(file.Context());
    // At takes child positions from the top: block 0 is the ROOM, and its child 1 is the RMIM
    // after the RMHD. The tag check below stops the test if that path ever leads elsewhere.
    TBlock &rmim = file.At({0, 1});
    ASSERT_EQ(rmim.Spec->Tag, "RMIM");
    EXPECT_TRUE(decoder.CanDecode(file.Path(), rmim));
    EXPECT_EQ(decoder.GetDisplayName(rmim), "Image");
    EXPECT_EQ(decoder.GetImageCount(file.Path(), rmim), 1);
    TImageInfo info;
    decoder.GetImageInfo(file.Path(), rmim, info, 0);
    EXPECT_EQ(info.X, 0);
    EXPECT_EQ(info.Y, 0);
    EXPECT_EQ(info.Width, width);
    EXPECT_EQ(info.Height, height);
    EXPECT_EQ(info.BitsPerPixel, 8);
    EXPECT_EQ(decodeAll(decoder, file, rmim, 0), picture);
    EXPECT_TRUE(file.Warnings().empty());
}

TEST(MMucusDecoder, PicturesOutsideARoomAreNotOffered)
{
    // The picture has a room header right beside it, yet its parent is LFLF and not ROOM, and that
    // alone must rule it out.
    TOpenFile file("loose.bin", Chunk("LFLF", Concat({roomHeader(8, 8), Chunk("RMIM", Chunk("IM00", Bytes{}))})));
    TMMucusDecoder decoder(file.Context());
    EXPECT_FALSE(decoder.CanDecode(file.Path(), file.At({0, 1})));
}

TEST(MMucusDecoder, IndexesAndMissingBlocksAreErrors)
{
    const Bytes picture(64, 1);
    // Room 0 is good. Room 1 has an IM01 but no IM00, room 2 an IM00 without a picture block in
    // it, and room 3 a header of 8 bytes where roomHeader writes 6.
    TOpenFile file("errors.bin",
                   Concat({Chunk("ROOM", Concat({roomHeader(8, 8), Chunk("RMIM", Chunk("IM00", smap(picture, 8, 8, 1)))})),
                           Chunk("ROOM", Concat({roomHeader(8, 8), Chunk("RMIM", Chunk("IM01", smap(picture, 8, 8, 1)))})),
                           Chunk("ROOM", Concat({roomHeader(8, 8), Chunk("RMIM", Chunk("IM00", Chunk("ZP01", Bytes{1})))})),
                           Chunk("ROOM", Concat({Chunk("RMHD", Filled(8, 0)), Chunk("RMIM", Chunk("IM00", Bytes{}))}))}));
    TMMucusDecoder decoder(file.Context());
    TBlock &good = file.At({0, 1});
    TImageInfo info;
    Bytes pixels(64);
    // With one image, 1 is the first index past the end and -1 the first before the start. Both
    // calls must refuse them with the same message.
    for (int32_t n : {1, -1}) {
        const std::string message = Format("Invalid index: %d", {n});
        ExpectError([&] { decoder.GetImageInfo(file.Path(), good, info, n); }, message);
        ExpectError([&] { decoder.Decode(file.Path(), good, pixels, n); }, message);
    }
    ExpectError([&] { decoder.Decode(file.Path(), file.At({1, 1}), pixels, 0); }, "Block \"IM00\" not found");
    ExpectError([&] { decoder.Decode(file.Path(), file.At({2, 1}), pixels, 0); }, "Block \"SMAP or BOMP\" not found");
    ExpectError<EDelvorinError>([&] { decoder.GetImageInfo(file.Path(), file.At({3, 1}), info, 0); },
                                "Unknown Room Header");
}

TEST(MMucusDecoder, PaletteFromTheRoomsClutElseItsFirstApal)
{
    const Bytes image = Chunk("RMIM", Chunk("IM00", Bytes{}));
    // The offset 12 is the OFFS block's own length, 8 + 4, and leads to the first APAL. The bases
    // 9 and 50 tell the two palettes apart in the result.
    const Bytes pals = Chunk("PALS", Chunk("WRAP", Concat({Chunk("OFFS", U32LE(12)), Chunk("APAL", colours(256, 9)),
                                                           Chunk("APAL", colours(256, 50))})));
    // Room 0 has both kinds and its CLUT must win although PALS comes first; room 1 has only PALS;
    // room 2 has a short CLUT; room 3 has no palette. The last image lies outside any room.
    TOpenFile file("palettes.bin",
                   Concat({Chunk("ROOM", Concat({roomHeader(8, 8), pals, Chunk("CLUT", colours(256, 1)), image})),
                           Chunk("ROOM", Concat({roomHeader(8, 8), pals, image})),
                           Chunk("ROOM", Concat({roomHeader(8, 8), Chunk("CLUT", colours(10, 4)), image})),
                           Chunk("ROOM", Concat({roomHeader(8, 8), image})), image}));
    TMMucusDecoder decoder(file.Context());
    // ImageChild is the place of the RMIM among the room's children, which moves with the palettes
    // before it: in room 0 it follows RMHD, PALS and CLUT, so it is 3.
    struct {
        int Room, ImageChild;
        Bytes Expected;
    } cases[] = {{0, 3, colours(256, 1)}, {1, 2, colours(256, 9)}, {2, 2, Concat({colours(10, 4), Filled(738, 0xEE)})}};
    for (const auto &c : cases) {
        TPaletteBuffer palette;
        // The fill shows what GetPalette leaves alone. In room 2 ten colours take 30 of the 768
        // bytes, and the other 738 must still be 0xEE.
        palette.fill(0xEE);
        decoder.GetPalette(file.Path(), file.At({c.Room, c.ImageChild}), palette, 0);
        EXPECT_EQ(Bytes(palette.begin(), palette.end()), c.Expected) << "room " << c.Room;
    }
    TPaletteBuffer palette;
    ExpectError([&] { decoder.GetPalette(file.Path(), file.At({3, 1}), palette, 0); }, "Palette not found");
    ExpectError([&] { decoder.GetPalette(file.Path(), file.At({4}), palette, 0); }, "Palette not found");
}

TEST(MMucusDecoder, DamagedStripsAreLoggedAndTheRestDrawn)
{
    const int width = 24, height = 6;
    const Bytes picture = stripenc::MakePicture(width, height, 8, 9);
    Bytes strips = smap(picture, width, height, 18);
    // The offset table follows the 8-byte chunk header with 4 bytes for each strip, so strip 1 has
    // bytes 12 to 15. Setting the lowest and the highest of them gives an offset above two
    // thousand million that is still positive as a signed 32-bit number.
    strips[8 + 4] = 0xFF;  // strip 1 starts far past the block
    strips[8 + 7] = 0x7F;
    TOpenFile file("damaged.bin",
                   Chunk("ROOM", Concat({roomHeader(width, height), Chunk("RMIM", Chunk("IM00", strips))})));
    TMMucusDecoder decoder(file.Context());
    const Bytes pixels = decodeAll(decoder, file, file.At({0, 1}), 0);
    ASSERT_EQ(file.Warnings().size(), 1u);
    EXPECT_NE(file.Warnings()[0].find("Strip 1"), std::string::npos);
    // Strip 1 covers columns 8 to 15. They keep the zeros that decodeAll put there, while strips 0
    // and 2 must match the picture: one bad strip costs only its own pixels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(pixels[size_t(y * width + x)], x >= 8 && x < 16 ? 0 : picture[size_t(y * width + x)]);
}

// ---- object pictures ---------------------------------------------------------------

TEST(MMucusObjectDecoder, ImagesOfTheObjectHeaderInImnnBlocks)
{
    const int width = 16, height = 5;
    const Bytes first = stripenc::MakePicture(width, height, 8, 1);
    const Bytes second = stripenc::MakePicture(width, height, 8, 2);
    // Image n is taken from the block numbered n + 1, so index 0 means IM01. One image is stored
    // as strips and the other as rows, so the coding has to be found for each image and not once
    // for the object.
    TOpenFile file("object.bin",
                   Chunk("OBIM", Concat({objectHeader(2, 40, 24, width, height), Chunk("IM01", smap(first, width, height, 28)),
                                         Chunk("IM02", bomp(second, width, height))})));
    TMMucusObjectDecoder decoder(file.Context());
    TBlock &object = file.At({0});
    EXPECT_TRUE(decoder.CanDecode(file.Path(), object));
    EXPECT_EQ(decoder.GetImageCount(file.Path(), object), 2);
    TImageInfo info;
    decoder.GetImageInfo(file.Path(), object, info, 1);
    EXPECT_EQ(info.X, 40);
    EXPECT_EQ(info.Y, 24);
    EXPECT_EQ(info.Width, width);
    EXPECT_EQ(info.Height, height);
    EXPECT_EQ(info.BitsPerPixel, 8);
    EXPECT_EQ(decodeAll(decoder, file, object, 0), first);
    EXPECT_EQ(decodeAll(decoder, file, object, 1), second);
    Bytes pixels(size_t(width) * height);
    // The header promises two images, which makes 2 the first invalid index; the buffer is large
    // enough, so the index is the only reason to fail.
    ExpectError([&] { decoder.Decode(file.Path(), object, pixels, 2); }, "Invalid index: 2");
    EXPECT_TRUE(file.Warnings().empty());
}

TEST(MMucusObjectDecoder, ObjectsWithoutImagesOrHeaderAreNotOffered)
{
    // The first object has a header that counts no images, the second an image block but no header
    // to count it. Both must report 0 images, so that even index 0 is invalid.
    TOpenFile file("noimages.bin", Concat({Chunk("OBIM", objectHeader(0, 0, 0, 8, 8)), Chunk("OBIM", Chunk("IM01", Bytes{}))}));
    TMMucusObjectDecoder decoder(file.Context());
    for (int k : {0, 1}) {
        TBlock &object = file.At({k});
        EXPECT_EQ(decoder.GetImageCount(file.Path(), object), 0);
        EXPECT_FALSE(decoder.CanDecode(file.Path(), object));
        TImageInfo info;
        ExpectError([&] { decoder.GetImageInfo(file.Path(), object, info, 0); }, "Invalid index: 0");
    }
}

TEST(MMucusObjectDecoder, AnImageCountLargerThanTheBlockIsCut)
{
    // A damaged header claims 65000 images of an object block of 8 + 20 + 8 bytes.
    TOpenFile file("claims.bin", Chunk("OBIM", Concat({objectHeader(65000, 0, 0, 8, 8), Chunk("IM01", Bytes{})})));
    TMMucusObjectDecoder decoder(file.Context());
    TBlock &object = file.At({0});
    // The claimed count is limited by the size of the block itself. Without a limit, a caller that
    // steps through the images would go through 65000 of them for an object this small.
    EXPECT_EQ(decoder.GetImageCount(file.Path(), object), object.Size / 4);
}

TEST(MMucusObjectDecoder, WrappedImagesAreFoundThroughTheirOffsets)
{
    // Images 0 and 2 are run-length rows, image 1 strips; the offsets count
    // from the start of the "OFFS" block.
    const int width = 16, height = 4;
    // Three different seeds give three different pictures, so an offset that leads to the wrong
    // image fails the comparison.
    const Bytes pictures[] = {stripenc::MakePicture(width, height, 8, 21), stripenc::MakePicture(width, height, 8, 22),
                              stripenc::MakePicture(width, height, 8, 23)};
    const Bytes parts[] = {bomp(pictures[0], width, height, 8), smap(pictures[1], width, height, 48),
                           bomp(pictures[2], width, height, 8)};
    Bytes offsets;
    // The first image follows the OFFS block directly: 8 bytes of chunk header and three entries
    // of 4 bytes make 20. Each later offset adds the full size of the image before it, chunk
    // header included.
    uint32_t at = 8 + 12;
    for (const Bytes &part : parts) {
        offsets = Concat({offsets, U32LE(at)});
        at += uint32_t(part.size());
    }
    const Bytes wrap = Chunk("WRAP", Concat({Chunk("OFFS", offsets), parts[0], parts[1], parts[2]}));
    TOpenFile file("wrapped.bin", Chunk("OBIM", Concat({longObjectHeader(3, width, height), wrap})));
    TMMucusObjectDecoder decoder(file.Context());
    TBlock &object = file.At({0});
    ASSERT_EQ(decoder.GetImageCount(file.Path(), object), 3);
    for (int32_t n = 0; n < 3; ++n)
        EXPECT_EQ(decodeAll(decoder, file, object, n), pictures[n]) << "image " << n;
    EXPECT_TRUE(file.Warnings().empty());
}

TEST(MMucusObjectDecoder, StripsWithTheirOwnOffsetTable)
{
    // The newest layout: the object's "WRAP" lists its pictures; a strip
    // picture "SMAP" holds a "BSTR", whose "WRAP" holds the "OFFS" strip
    // table followed by the strips themselves.
    const int width = 24, height = 6;
    const Bytes picture = stripenc::MakePicture(width, height, 8, 31);
    const Bytes plain = smap(picture, width, height, 108);
    // Both tables are 12 bytes after an 8-byte header and the strips follow
    // right after them: the entries stay as they are.
    const Bytes table(plain.begin() + 8, plain.begin() + 8 + 4 * 3);
    const Bytes strips(plain.begin() + 8 + 4 * 3, plain.end());
    const Bytes nested = Chunk("SMAP", Chunk("BSTR", Chunk("WRAP", Concat({Chunk("OFFS", table), strips}))));
    // The outer table has one entry: 12 is the length of its own OFFS block, 8 + 4, so it leads to
    // the SMAP right behind. This table finds the picture, the inner one its strips.
    const Bytes wrap = Chunk("WRAP", Concat({Chunk("OFFS", U32LE(12)), nested}));
    TOpenFile file("nested.bin", Chunk("OBIM", Concat({longObjectHeader(1, width, height), wrap})));
    TMMucusObjectDecoder decoder(file.Context());
    EXPECT_EQ(decodeAll(decoder, file, file.At({0}), 0), picture);
    // front() is evaluated only when the check fails, and then there is at least one warning; on
    // an empty list it must not be called.
    EXPECT_TRUE(file.Warnings().empty()) << file.Warnings().front();
}

// ---- older room bitmaps ----------------------------------------------------------------

TEST(MMucusOldDecoder, BitmapOfAnOlderRoom)
{
    const int width = 16, height = 7;
    const Bytes picture = stripenc::MakePicture(width, height, 8, 41);
    // The two strips use different codes, 2 and 18, so the code has to be read anew for every
    // strip.
    const Bytes strips[] = {stripenc::EncodeStrip(stripenc::StripOf(picture, width, height, 0), height, 2),
                            stripenc::EncodeStrip(stripenc::StripOf(picture, width, height, 1), height, 18)};
    // After the 6-byte header: 4 bytes, then the table; positions count from
    // the end of the block header.
    const uint32_t first = 4 + 8;
    const Bytes bm = OldChunk("BM", Concat({Filled(4, 0), U32LE(first), U32LE(first + uint32_t(strips[0].size())), strips[0],
                                            strips[1]}));
    // The palette block begins with its length in bytes, 30 for the ten colours that follow.
    const Bytes room = OldChunk("RO", Concat({OldChunk("HD", Concat({U16LE(width), U16LE(height), U16LE(0)})),
                                              OldChunk("PA", Concat({U16LE(30), colours(10, 3)})), bm}));
    TOpenFile file("old.lfl", OldChunk("LE", Concat({OldChunk("FO", Bytes{1, 1, 0, 0, 0, 0}),
                                                     OldChunk("LF", Concat({U16LE(1), room}))})));
    TBlock *block = file.Find("BM");
    ASSERT_NE(block, nullptr);
    TMMucusOldDecoder decoder(file.Context());
    EXPECT_TRUE(decoder.CanDecode(file.Path(), *block));
    EXPECT_EQ(decoder.GetImageCount(file.Path(), *block), 1);
    TImageInfo info;
    decoder.GetImageInfo(file.Path(), *block, info, 0);
    EXPECT_EQ(info.Width, width);
    EXPECT_EQ(info.Height, height);
    EXPECT_EQ(decodeAll(decoder, file, *block, 0), picture);
    TPaletteBuffer palette;
    palette.fill(0xEE);
    // The index 1 is past the only image, but the palette is the room's and is still delivered.
    decoder.GetPalette(file.Path(), *block, palette, 1);
    // Bytes 30 to 32 must still hold the fill, which shows that the copy ends with the stored
    // length.
    EXPECT_EQ(Bytes(palette.begin(), palette.begin() + 33), Concat({colours(10, 3), Filled(3, 0xEE)}));
    EXPECT_TRUE(file.Warnings().empty());
}

TEST(MMucusOldDecoder, WithoutRoomHeaderOrPaletteIsAnError)
{
    // The bitmap stands alone at the top level, so there is no room around it in which a header or
    // a palette could be found.
    TOpenFile file("oldbare.lfl", OldChunk("BM", Filled(20, 0)));
    TBlock &block = file.At({0});
    TMMucusOldDecoder decoder(file.Context());
    TImageInfo info;
    TPaletteBuffer palette;
    ExpectError([&] { decoder.GetImageInfo(file.Path(), block, info, 0); }, "Block \"HD\" not found");
    ExpectError([&] { decoder.GetPalette(file.Path(), block, palette, 0); }, "Palette not found");
    // The index is checked before the header is looked up: in the same block, index 0 fails for
    // want of "HD" but index 1 for its own value.
    ExpectError([&] { decoder.GetImageInfo(file.Path(), block, info, 1); }, "Invalid index: 1");
}

// ---- the real game files --------------------------------------------------------------

namespace {

// Both paths are relative to the shared data. The pointers refer to string literals, so nothing
// has to be owned or freed.
struct TRealGame {
    const char *File;
    const char *RoomTruth;
};

class MMucusRealData : public testing::TestWithParam<TRealGame> {};

} // namespace

TEST_P(MMucusRealData, RoomAndObjectPicturesAreTheBitmapsTheyWereMadeFrom)
{
    if (!HaveSharedData(GetParam().File))
        GTEST_SKIP() << "real game data not found at " << SharedData(GetParam().File);
    const auto road = ReadTruthBitmap(SharedData(GetParam().RoomTruth));
    ASSERT_TRUE(road.has_value());
    TOpenFile file(SharedData(GetParam().File));
    TBlock *room = file.Find("ROOM");
    ASSERT_NE(room, nullptr);
    // Finding the ROOM does not mean that its contents have been analysed. The child lookups below
    // need them, so they are read here if the list is still empty.
    if (room->Children.Count() == 0)
        file.Analyzer().AnalyzeIn(file.Path(), room, room->Children);

    TMMucusDecoder rooms(file.Context());
    TBlock *rmim = FindChildByTag(room->Children, "RMIM", 0);
    ASSERT_NE(rmim, nullptr);
    ASSERT_TRUE(rooms.CanDecode(file.Path(), *rmim));
    const TDecodedImage background = DecodeImage(rooms, file.Path(), *rmim, 0);
    EXPECT_EQ(background.Info.Width, road->Width);
    EXPECT_EQ(background.Info.Height, road->Height);
    EXPECT_EQ(background.Pixels, road->Pixels);
    // The next comparison copies 768 bytes from the bitmap's colours; a shorter table has to stop
    // the test before that reads past its end.
    ASSERT_GE(road->Colours.size(), 3u * 256);
    EXPECT_EQ(Bytes(background.Palette.begin(), background.Palette.end()),
              Bytes(road->Colours.begin(), road->Colours.begin() + 3 * 256));

    // Object pictures against the known ones of the same size.
    std::map<std::pair<int32_t, int32_t>, TTruthBitmap> known;
    for (const char *name : {"axe.bmp", "door_left.bmp"})
        if (auto bitmap = ReadTruthBitmap(SharedData(std::string("scumm6-road/truth/") + name)))
            known[{bitmap->Width, bitmap->Height}] = *bitmap;
    TMMucusObjectDecoder objects(file.Context());
    int withImages = 0, matched = 0;
    // The lookup returns null after the last OBIM, which ends the loop; k counts only blocks with
    // that tag.
    for (int k = 0; TBlock *obim = FindChildByTag(room->Children, "OBIM", k); ++k) {
        if (!objects.CanDecode(file.Path(), *obim))
            continue;
        ++withImages;
        const TDecodedImage image = DecodeImage(objects, file.Path(), *obim, 0);
        // An object whose size is not among the known ones is passed over here, but it still
        // counts in withImages.
        auto it = known.find({image.Info.Width, image.Info.Height});
        if (it == known.end())
            continue;
        EXPECT_EQ(image.Pixels, it->second.Pixels) << "object " << k;
        ++matched;
    }
    EXPECT_EQ(withImages, 2);
    // Bitmaps that could not be read are not in the map, so the expected number follows what was
    // found; a second object of a known size would make it too high.
    EXPECT_EQ(matched, int(known.size()));
    EXPECT_TRUE(file.Warnings().empty()) << file.Warnings().front();
}

INSTANTIATE_TEST_SUITE_P(Games, MMucusRealData,
                         testing::Values(TRealGame{"scumm6-road/scummc6.001", "scumm6-road/truth/road.bmp"},
                                         TRealGame{"scumm7-road/scummc7.001", "scumm7-road/truth/road.bmp"},
                                         TRealGame{"scumm6-road/tentacle.001", "scumm6-road/truth/road.bmp"}),
                         [](const auto &info) { return std::string(info.index == 0 ? "V6" : info.index == 1 ? "V7" : "V6Xor69"); });
