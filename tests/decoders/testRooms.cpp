// The room decoders: what a room holds, each part drawn through the room,
// missing parts and damaged rooms, handles, the rooms of the first games,
// and the real game's room composed as the viewer composes it.
#include "decoderRoom.h"
#include "decoderTestSupport.h"
#include "stripTestEncoders.h"
#include "truthBitmap.h"
#include "uDecoderTable.h"
#include "uHandlerTable.h"
#include "uErrors.h"
#include "uRoomPicture.h"
#include "roomFixture.h"
#include "v1RoomFixture.h"

using namespace dectest;
using namespace dectest::room;
using namespace fixtures;

namespace {

// Looks up an index in the same generated table that the fixture room's palette is expected to
// equal. Each index takes three bytes, so index 9 reads bytes 27, 28 and 29. Alpha is 255, which
// lets the result be compared directly with a composed pixel.
TArgb colourOf(uint8_t index)
{
    const Bytes c = colours(256, 3);
    return ArgbOf(255, c[3 * index], c[3 * index + 1], c[3 * index + 2]);
}

} // namespace

TEST(SCUMMRoomDecoder, RegisteredForRooms)
{
    TOpenFile file("room.bin", fullRoom());
    TDecoderSet set(file.Context());
    TBlock &room = file.At({0});
    const std::vector<int32_t> registered = set.Manager().DecodersFor(room);
    // Stops the test here if nothing is registered, because the next line reads the first element.
    ASSERT_EQ(registered.size(), 1u);
    TDecoder *decoder = set.Manager().GetDecoder(registered[0]);
    // Compares pointers, not types: the manager must hand out the very instance that the set finds
    // by class.
    EXPECT_EQ(decoder, set.Find<TSCUMMRoomDecoder>());
    EXPECT_EQ(decoder->GetKindNumber(), dkRoom);
    EXPECT_EQ(decoder->GetDisplayName(room), "Room");
    EXPECT_TRUE(decoder->CanDecode(file.Path(), room));
}

TEST(SCUMMRoomDecoder, ReadsEveryPartOfTheRoom)
{
    TOpenFile file("room.bin", fullRoom());
    TSCUMMRoomDecoder decoder(file.Context());
    const TDecoderHandle handle = decoder.Open(file.Path(), file.At({0}));
    TRoomInfo info;
    decoder.GetRoomInfo(handle, info);
    EXPECT_EQ(info.Width, kWidth);
    EXPECT_EQ(info.Height, kHeight);
    EXPECT_EQ(info.ObjectCount, 2);
    EXPECT_EQ(info.ZPlaneCount, 1);
    EXPECT_EQ(info.PaletteCount, 2);
    EXPECT_EQ(info.BoxCount, 2);
    EXPECT_EQ(info.TransparentColor, kSeeThrough);
    EXPECT_EQ(info.BoxLayout, 3);

    // One byte per pixel: the background is drawn as palette indexes, and colours come in only
    // when a picture is composed.
    Bytes pixels(kWidth * kHeight, 0);
    decoder.DrawBackground(handle, pixels);
    EXPECT_EQ(pixels, background());

    TObjectInfo object;
    decoder.GetObjectHeader(handle, 0, object);
    EXPECT_EQ(object.ImageCount, 1);
    EXPECT_EQ(object.X, 4);
    EXPECT_EQ(object.Y, 2);
    EXPECT_EQ(object.Width, 8);
    EXPECT_EQ(object.Height, 4);
    Bytes objectPixels(8 * 4, 0);
    decoder.DrawObjectImage(handle, 0, objectPixels, 0);
    EXPECT_EQ(objectPixels, objectPicture());
    // The same record is filled again, so the image count of 1 left from object 0 must be
    // overwritten with 0. This object has a header but no image.
    decoder.GetObjectHeader(handle, 1, object);
    EXPECT_EQ(object.ImageCount, 0);
    // Two objects make 0 and 1 the valid indexes. Index 2 is an error that names the block looked
    // for, unlike a missing image, which only warns.
    ExpectError([&] { decoder.GetObjectHeader(handle, 2, object); }, "Block \"OBIM\" not found");

    // A z-plane is packed at one bit per pixel, so the buffer is an eighth of the background's and
    // a row of 16 pixels takes two bytes.
    Bytes bits(kWidth * kHeight / 8, 0);
    decoder.DrawZPlane(handle, 0, bits);
    for (int y = 0; y < kHeight; ++y) {
        // The leftmost pixel is the highest bit: 0xF0 sets x 0 to 3 and the 0x0F after it sets x
        // 12 to 15. The layer test further down expects the same columns as pixels.
        EXPECT_EQ(bits[size_t(2 * y)], 0xF0);
        EXPECT_EQ(bits[size_t(2 * y + 1)], 0x0F);
    }

    TPaletteBuffer palette{};
    decoder.DecodePalette(handle, 0, palette);
    const Bytes expected = colours(256, 3);
    // The length compared is that of the expected table, 256 * 3 = 768 bytes; anything the palette
    // buffer holds beyond that is not looked at.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), palette.begin()));
    EXPECT_EQ(decoder.GetPaletteName(handle, 0), "Palette 0");
    EXPECT_EQ(decoder.GetPaletteName(handle, 1), "Amiga Palette");

    TBoxRecord box;
    decoder.DecodeBox(handle, 1, box);
    EXPECT_EQ(box.P1X, 8);
    EXPECT_EQ(box.P3Y, 7);
    EXPECT_EQ(box.Flags, 0x20);
    EXPECT_EQ(box.Scale, 300);
    ExpectError([&] { decoder.DecodeBox(handle, 2, box); }, "Invalid box index");
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(file.Warnings().empty()) << file.Warnings().front();
    decoder.Close(handle);
}

TEST(SCUMMRoomDecoder, MissingPartsAreWarningsAndCountZero)
{
    // A 32-byte header with the transparent colour 7 in it; nothing else.
    const Bytes header = Chunk("RMHD", Concat({U32LE(1), U32LE(24), U32LE(16), U32LE(0), U32LE(0),
                                              U32LE(7)}));
    // Room 0 has the bare header. Room 1 has the same header and a TRNS block with another colour,
    // so that the two sources of the transparent colour disagree.
    TOpenFile file("bare.bin", Concat({Chunk("ROOM", header),
                                       Chunk("ROOM", Concat({header, Chunk("TRNS", U16LE(5))}))}));
    TSCUMMRoomDecoder decoder(file.Context());
    const TDecoderHandle handle = decoder.Open(file.Path(), file.At({0}));
    TRoomInfo info;
    decoder.GetRoomInfo(handle, info);
    // Checked before any drawing call, because those add warnings of their own. The comparison is
    // exact, so the order of the three messages counts too.
    EXPECT_EQ(file.Warnings(), (std::vector<std::string>{"No boxes found in room", "No background image found in room",
                                                         "No palette found in room"}));
    EXPECT_EQ(info.Width, 24);
    EXPECT_EQ(info.Height, 16);
    EXPECT_EQ(info.BoxCount, 0);
    EXPECT_EQ(info.ZPlaneCount, 0);
    EXPECT_EQ(info.PaletteCount, 0);
    EXPECT_EQ(info.TransparentColor, 7);

    // Drawing what is missing warns and leaves the buffers alone.
    Bytes pixels(24 * 16, 0xEE);
    TPaletteBuffer palette{};
    // The filler 0xEE would show a buffer that was cleared as well as one that was drawn to;
    // starting from zero would hide the clearing.
    palette[0] = 0xEE;
    TBoxRecord box;
    decoder.DrawBackground(handle, pixels);
    decoder.DrawZPlane(handle, 0, pixels);
    decoder.DecodePalette(handle, 0, palette);
    decoder.DecodeBox(handle, 0, box);
    decoder.DrawObjectImage(handle, 0, pixels, 0);
    // The name is made from the number alone, so even a room without palettes has one for index 3.
    EXPECT_EQ(decoder.GetPaletteName(handle, 3), "Palette 3");
    EXPECT_EQ(pixels, Bytes(24 * 16, 0xEE));
    EXPECT_EQ(palette[0], 0xEE);
    // The order of the last two warnings follows the calls: DrawObjectImage reports the image,
    // then GetPaletteName reports the palette. Asking for a name therefore warns as well, though
    // it still returns one.
    EXPECT_EQ(file.Warnings().back(), "No palette found in room");
    EXPECT_EQ(file.Warnings()[file.Warnings().size() - 2], "Object 0 image 0 not found");

    // "TRNS" wins over the header.
    const TDecoderHandle second = decoder.Open(file.Path(), file.At({1}));
    decoder.GetRoomInfo(second, info);
    EXPECT_EQ(info.TransparentColor, 5);
}

TEST(SCUMMRoomDecoder, ShortHeaderWithoutTransparencyWarns)
{
    // Three 16-bit values make the short header, which has no place for a transparent colour. With
    // no TRNS block either, the colour stays -1. The room lacks other parts too, so only the last
    // warning is checked.
    TOpenFile file("notrns.bin", Chunk("ROOM", Chunk("RMHD", Concat({U16LE(8), U16LE(8), U16LE(0)}))));
    TSCUMMRoomDecoder decoder(file.Context());
    TRoomInfo info;
    decoder.GetRoomInfo(decoder.Open(file.Path(), file.At({0})), info);
    EXPECT_EQ(info.TransparentColor, -1);
    EXPECT_EQ(file.Warnings().back(), "Transparent color not found");
}

// Handles count up from 0 and a closed number is retired: after 0 and 1 are given out and 0 is
// closed, the next is 2. A stale handle thus gives an error instead of reaching a room opened
// later.
TEST(SCUMMRoomDecoder, HandlesStayValidAndAreNotReused)
{
    TOpenFile file("room.bin", fullRoom());
    TSCUMMRoomDecoder decoder(file.Context());
    const TDecoderHandle first = decoder.Open(file.Path(), file.At({0}));
    const TDecoderHandle second = decoder.Open(file.Path(), file.At({0}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    decoder.Close(first);
    decoder.Close(first);  // nothing the second time
    // A number that was never given out is ignored by Close, while GetRoomInfo throws for such a
    // handle.
    decoder.Close(99);
    EXPECT_EQ(decoder.Open(file.Path(), file.At({0})), 2);
    TRoomInfo info;
    // Both handles were opened on the same block, so this shows that closing one leaves the
    // other's room usable.
    decoder.GetRoomInfo(second, info);
    EXPECT_EQ(info.Width, kWidth);
    ExpectError([&] { decoder.GetRoomInfo(first, info); }, "Invalid room handle 0");
    ExpectError([&] { decoder.GetRoomInfo(-1, info); }, "Invalid room handle -1");
}

TEST(SCUMMRoomDecoder, DamagedRoomsAreErrors)
{
    TOpenFile file("damaged.bin",
                   Concat({Chunk("ROOM", Chunk("TRNS", U16LE(1))),
                           Chunk("ROOM", Chunk("RMHD", Filled(8, 0))),
                           fullRoom(2, Concat({U16LE(90), smallBox(0, 0, 1, 1, 0, 0)})),
                           fullRoom(3)}));
    TSCUMMRoomDecoder decoder(file.Context());
    TRoomInfo info;
    // Opens and reads in one step, so the expected error may come from either call. A fresh handle
    // is opened each time.
    auto infoOf = [&](int room) { decoder.GetRoomInfo(decoder.Open(file.Path(), file.At({room})), info); };
    ExpectError<EDelvorinError>([&] { infoOf(0); }, "Block \"RMHD\" not found");
    ExpectError<EDelvorinError>([&] { infoOf(1); }, "Unknown Room Header");
    // The box block claims 90 boxes but holds one. The count is checked against the block's size,
    // so it is refused instead of being read past the end.
    ExpectError([&] { infoOf(2); }, "Box count 90 does not fit in a block of 30 bytes");
}

// A room saved in part: its header counts more objects than it holds images
// of; those it holds are shown, and the log says what is missing.
TEST(SCUMMRoomDecoder, ObjectsBeyondTheImagesHeldAreLeftOut)
{
    // The argument sets the header's object count, while the images in the room stay at two.
    TOpenFile file("cut.bin", fullRoom(3));
    TSCUMMRoomDecoder decoder(file.Context());
    const TDecoderHandle handle = decoder.Open(file.Path(), file.At({0}));
    const TRoomContents room = ReadRoomContents(decoder, handle);
    ASSERT_EQ(room.Objects.size(), 2u);
    EXPECT_EQ(room.Objects[0].ImageCount, 1);
    // Exactly one warning: the shortfall is reported once for the room, not again for each object
    // read.
    ASSERT_EQ(file.Warnings().size(), 1u);
    EXPECT_EQ(file.Warnings()[0],
              "The room header counts 3 objects; the room holds 2 object images (OBIM), which are shown");
    // Composing must also go by the two objects held; going by the header's count would ask for a
    // third and fail.
    const TArgbImage picture = ComposeRoom(decoder, handle);
    EXPECT_EQ(picture.Width, kWidth);
}

// ---- composing --------------------------------------------------------------------

TEST(RoomPicture, ObjectsCoverTheBackgroundExceptTheirTransparentColour)
{
    TOpenFile file("room.bin", fullRoom());
    TSCUMMRoomDecoder decoder(file.Context());
    TOpenedRoom room(decoder, file.Path(), file.At({0}));
    const TArgbImage picture = ComposeRoom(decoder, room.Handle());
    ASSERT_EQ(picture.Width, kWidth);
    ASSERT_EQ(picture.Height, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The object at 4, 2 of 8 x 4 pixels covers x 4 to 11 and y 2 to 5. The room's second
            // object has no image and so plays no part.
            const bool inObject = x >= 4 && x < 12 && y >= 2 && y < 6;
            // Pixels outside the object count as see-through, so one rule on the next line serves
            // both cases. Inside, the pixel 5, 3 reads index (3 - 2) * 8 + 5 - 4 = 9 of the
            // object's picture.
            const uint8_t own = inObject ? objectPicture()[size_t((y - 2) * 8 + x - 4)] : kSeeThrough;
            const uint8_t shown = own != kSeeThrough ? own : background()[size_t(y * kWidth + x)];
            EXPECT_EQ(picture.At(x, y), colourOf(shown)) << x << ", " << y;
        }
}

TEST(RoomPicture, LayersOfTheRoom)
{
    TOpenFile file("room.bin", fullRoom());
    TSCUMMRoomDecoder decoder(file.Context());
    TOpenedRoom room(decoder, file.Path(), file.At({0}));
    const TRoomContents contents = ReadRoomContents(decoder, room.Handle());
    EXPECT_EQ(contents.Palettes.size(), 2u);
    EXPECT_EQ(contents.Objects.size(), 2u);
    EXPECT_EQ(contents.Boxes.size(), 2u);

    // Objects start hidden in the viewer: an empty choice draws nothing.
    const TArgbImage none = DrawObjectsLayer(decoder, room.Handle(), contents, contents.Palettes[0], TObjectChoice{});
    // With nothing chosen the layer still has the room's full size, and every pixel is 0, fully
    // transparent.
    EXPECT_EQ(none.Pixels, std::vector<TArgb>(size_t(kWidth * kHeight), TArgb(0)));

    const TArgbImage plane = DrawZPlaneLayer(decoder, room.Handle(), contents, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool set = (x < 8) ? x < 4 : x >= 12;
            // Set bits become opaque black and clear bits fully transparent.
            EXPECT_EQ(plane.At(x, y), set ? 0xFF000000u : 0u) << x << ", " << y;
        }
}

TEST(RoomPicture, ObjectsReachingOutOfTheRoomAreCut)
{
    // An object at 12, 6 of 8 x 4 pixels: only its upper left 4 x 2 lie in
    // the room. And an object of absurd size.
    const Bytes room = Chunk(
        "ROOM", Concat({Chunk("RMHD", Concat({U16LE(kWidth), U16LE(kHeight), U16LE(2)})),
                        Chunk("CLUT", colours(256, 3)),
                        Chunk("RMIM", Chunk("IM00", stripenc::EncodePicture(background(), kWidth, kHeight, 1))),
                        Chunk("OBIM", Concat({objectHeader(1, 12, 6, 8, 4),
                                              Chunk("IM01", stripenc::EncodePicture(Bytes(32, 9), 8, 4, 1))})),
                        Chunk("OBIM", objectHeader(1, 0, 0, 0xFFFF, 0xFFFF))}));
    TOpenFile file("outside.bin", room);
    TSCUMMRoomDecoder decoder(file.Context());
    TOpenedRoom opened(decoder, file.Path(), file.At({0}));
    const TRoomContents contents = ReadRoomContents(decoder, opened.Handle());
    // Only object 0 is switched on. Object 1, with its 65535 x 65535 pixels, is left out, so this
    // layer can be drawn although the room holds it.
    TObjectChoice first{{true, false}, {0, 0}, -1};
    const TArgbImage layer = DrawObjectsLayer(decoder, opened.Handle(), contents, contents.Palettes[0], first);
    int drawn = 0;
    for (TArgb c : layer.Pixels)
        drawn += c == colourOf(9);
    // The visible part is 4 x 2 = 8 pixels. The layer holds no background, so no other pixel of
    // colour 9 can slip into the count.
    EXPECT_EQ(drawn, 8);
    EXPECT_EQ(layer.At(12, 6), colourOf(9));
    // ReadRoomContents accepted the same object above; its size is refused only when it has to be
    // drawn. ComposeRoom takes no choice of objects and so reaches it.
    ExpectError([&] { ComposeRoom(decoder, opened.Handle()); },
                "Object 1: a picture of 65535 x 65535 pixels cannot be drawn");
}

// ---- the rooms of the first games ------------------------------------------------------

TEST(V1RoomDecoder, CharacterMapRoomWithBoxes)
{
    // Written before the room file is opened, so that the directory is already in place when
    // 01.LFL is read.
    WriteFile(ScratchFolder() + "/00.LFL", EarlyDirectoryFile(EarlyLayout::FirstReleaseA));
    TOpenFile file("01.LFL", V1RoomFile({{{10, 20, 3, 5, 2, 6, 1, 0}}}));
    TDecoderSet set(file.Context());
    TBlock *roomBlock = file.Find("v1_ROOM");
    ASSERT_NE(roomBlock, nullptr);
    // The room first, then its texts.
    const std::vector<int32_t> registered = set.Manager().DecodersFor(*roomBlock);
    ASSERT_EQ(registered.size(), 2u);
    ASSERT_EQ(set.Manager().GetDecoder(registered[0]), set.Find<TV1RoomDecoder>());
    EXPECT_EQ(set.Manager().GetDecoder(registered[1])->GetDisplayName(*roomBlock), "Texts");
    TV1RoomDecoder &decoder = *set.Find<TV1RoomDecoder>();

    TOpenedRoom room(decoder, file.Path(), *roomBlock);
    const TRoomContents contents = ReadRoomContents(decoder, room.Handle());
    const TRoomInfo &info = contents.Info;
    EXPECT_EQ(info.Width, 16);
    EXPECT_EQ(info.Height, 8);
    EXPECT_EQ(info.ObjectCount, 0);
    EXPECT_EQ(info.ZPlaneCount, 0);
    EXPECT_EQ(info.PaletteCount, 2);
    EXPECT_EQ(info.BoxCount, 1);
    EXPECT_EQ(info.BoxLayout, 2);
    // These rooms have no transparent colour, and here -1 is normal: the end of the test expects
    // no warning at all.
    EXPECT_EQ(info.TransparentColor, -1);
    EXPECT_EQ(decoder.GetPaletteName(room.Handle(), 0), "C64 Palette");
    EXPECT_EQ(decoder.GetPaletteName(room.Handle(), 1), "EGA Palette");
    EXPECT_TRUE(std::equal(EGAPalette().begin(), EGAPalette().end(), contents.Palettes[1].begin()));
    ASSERT_EQ(contents.Boxes.size(), 1u);
    // The box record counts in columns of 8 pixels and rows of 2, and the far corner is the last
    // pixel of its cell: 6 * 8 + 7 = 55 across and 20 * 2 + 1 = 41 down.
    EXPECT_EQ(contents.Boxes[0].P3X, 55);
    EXPECT_EQ(contents.Boxes[0].P3Y, 41);

    // The background is the character map the image decoder draws.
    Bytes pixels(16 * 8, 0), expected(16 * 8, 0);
    decoder.DrawBackground(room.Handle(), pixels);
    set.Find<TV1ImageDecoder>()->Decode(file.Path(), *file.Find("v1_RMIM"), expected, 0);
    EXPECT_EQ(pixels, expected);
    // Two buffers left untouched would also be equal, so the first eight pixels are pinned to
    // known values.
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 8), (Bytes{5, 5, 9, 9, 8, 8, 7, 7}));
    EXPECT_TRUE(file.Warnings().empty()) << file.Warnings().front();
}

// ---- the real game --------------------------------------------------------------------------

TEST(SCUMMRoomDecoder, RealRoomIsTheBackgroundOutsideItsObjects)
{
    for (const char *game : {"scumm6-road/scummc6.001", "scumm7-road/scummc7.001"}) {
        // The truth picture lies beside the game's data: "scumm6-road/scummc6.001" gives
        // "scumm6-road/truth/road.bmp".
        const std::string truthPath = std::string(game).substr(0, std::string(game).find('/')) + "/truth/road.bmp";
        if (!HaveSharedData(game) || !HaveSharedData(truthPath))
            GTEST_SKIP() << "no shared game data at " << SharedData(game);
        const std::optional<TTruthBitmap> truth = ReadTruthBitmap(SharedData(truthPath));
        ASSERT_TRUE(truth) << truthPath;
        TOpenFile file(SharedData(game));
        TSCUMMRoomDecoder decoder(file.Context());
        TOpenedRoom room(decoder, file.Path(), *file.Find("ROOM"));
        const TRoomContents contents = ReadRoomContents(decoder, room.Handle());
        EXPECT_EQ(contents.Info.Width, truth->Width) << game;
        EXPECT_EQ(contents.Info.Height, truth->Height) << game;
        EXPECT_EQ(contents.Info.ZPlaneCount, 2) << game;
        EXPECT_EQ(contents.Info.BoxCount, 23) << game;
        const TArgbImage picture = ComposeRoom(decoder, room.Handle());
        ASSERT_EQ(picture.Width, truth->Width);
        ASSERT_EQ(picture.Height, truth->Height);

        // Tells whether an object's image may cover the pixel. Objects without images are passed
        // over because they draw nothing, and the right and lower edges are exclusive.
        auto inAnObject = [&](int x, int y) {
            for (const TObjectInfo &o : contents.Objects)
                if (o.ImageCount > 0 && x >= o.X && x < o.X + o.Width && y >= o.Y && y < o.Y + o.Height)
                    return true;
            return false;
        };
        int compared = 0, covered = 0;
        for (int y = 0; y < truth->Height; ++y)
            for (int x = 0; x < truth->Width; ++x) {
                // The truth file stores palette indexes; they are turned into colours first
                // because the composed picture holds only colours.
                const uint8_t index = truth->Pixels[size_t(y * truth->Width + x)];
                const TArgb expected = ArgbOf(255, truth->Colours[3 * index], truth->Colours[3 * index + 1],
                                              truth->Colours[3 * index + 2]);
                if (inAnObject(x, y)) {
                    // The truth is the bare background, so a difference under an object is
                    // expected and merely counted. Pixels may also agree there, for instance where
                    // the object is see-through.
                    covered += picture.At(x, y) != expected;
                    continue;
                }
                // An assertion, so a wrong picture stops at its first bad pixel instead of
                // reporting thousands.
                ASSERT_EQ(picture.At(x, y), expected) << game << " at " << x << ", " << y;
                ++compared;
            }
        // Guards against a hollow pass: if the objects' rectangles took up most of the room,
        // hardly any background would have been compared. Both counters start afresh for each
        // game.
        EXPECT_GT(compared, truth->Width * truth->Height / 2);
        EXPECT_GT(covered, 0) << "the objects' images are drawn";
    }
}

TEST(RoomPicture, CountsBeyondReasonAreErrors)
{
    // Headers of the 32-bit layouts: a room announcing 2^31 - 1 z-planes, and
    // an object announcing as many images.
    const Bytes roomHeader = Chunk("RMHD", Concat({U32LE(1), U32LE(16), U32LE(8), U32LE(1), U32LE(0x7FFFFFFF),
                                                  U32LE(0)}));
    Bytes name(40, 0);
    const Bytes object = Chunk("OBIM", Chunk("IMHD", Concat({name, U32LE(801), U32LE(0x7FFFFFFF), U32LE(0), U32LE(0),
                                                             U32LE(8), U32LE(8)})));
    // This header counts the one object that is there, so reading gets as far as that object's
    // image count.
    const Bytes smallHeader = Chunk("RMHD", Concat({U16LE(16), U16LE(8), U16LE(1)}));
    TOpenFile file("counts.bin", Concat({Chunk("ROOM", Concat({roomHeader, Chunk("RMIM", Chunk("IM00", Bytes{}))})),
                                         Chunk("ROOM", Concat({smallHeader, object}))}));
    TSCUMMRoomDecoder decoder(file.Context());
    TOpenedRoom planes(decoder, file.Path(), file.At({0}));
    // 2147483647 is the largest signed 32-bit value, so it is still positive and a check for
    // negative counts would let it through. Opening the room succeeds; the error comes from
    // reading its contents.
    ExpectError([&] { ReadRoomContents(decoder, planes.Handle()); }, "The room announces 2147483647 z-planes");
    TOpenedRoom images(decoder, file.Path(), file.At({1}));
    ExpectError([&] { ReadRoomContents(decoder, images.Handle()); }, "Object 0 announces 2147483647 images");
}

TEST(SCUMMRoomDecoder, InformerOffersTheRoomAndBoxViewersOnly)
{
    TOpenFile file("room.bin", fullRoom());
    TDecoderSet set(file.Context());
    // Path holds child positions from the top of the file: {0} is the room and {0, 6} its seventh
    // child, the block with the boxes.
    struct {
        std::vector<int> Path;
        std::string Caption;
        int32_t Handler;
    } cases[] = {{{0}, "View Room", 5}, {{0, 6}, "View Boxes", 4}};
    for (const auto &c : cases) {
        TBlock *block = &file.At({c.Path[0]});
        if (c.Path.size() > 1)
            block = &file.At({c.Path[0], c.Path[1]});
        const std::vector<TInformerButton> buttons = InformerButtons(set.Manager(), file.Path(), *block);
        // Exactly one button: this is what shows that no other viewer is offered for the block. It
        // also guards the access to buttons[0].
        ASSERT_EQ(buttons.size(), 1u) << block->Spec->Tag;
        EXPECT_EQ(buttons[0].Caption, c.Caption);
        EXPECT_EQ(buttons[0].HandlerNumber, c.Handler);
    }
}
