// Room size and object count from the room header, the object image header
// in its four layouts, and the k-th child finders.
#include "decoderTestSupport.h"
#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uImageHelpers.h"

#include <functional>

using namespace dectest;
using namespace fixtures;

namespace {

// The second child gives the room contents besides its header, so the header has to be found by
// its tag.
Bytes roomWithHeader(const Bytes &headerContents)
{
    return Chunk("ROOM", Concat({Chunk("RMHD", headerContents), Chunk("CYCL", Bytes{0})}));
}

// The lengths in Name include the 8-byte chunk header, so "14 bytes" goes with 6 bytes of
// Contents.
struct THeaderCase {
    const char *Name;
    Bytes Contents;  // after the 8-byte header
    int32_t Width, Height, Objects;
};

} // namespace

TEST(ImageHelpers, RoomSizeAndObjectCountFollowTheHeaderLength)
{
    // The header's length selects its layout. The shorter forms leave out trailing fields, which
    // then read as 0: 10 bytes hold a width only. The 18-byte and 32-byte forms start with a
    // 32-bit value that must be skipped, so 700 and 800 may not turn up as widths. In the longest
    // form the fields are 32 bits wide and the last 8 bytes are ignored.
    const std::vector<THeaderCase> cases = {
        {"14 bytes", Concat({U16LE(320), U16LE(200), U16LE(12)}), 320, 200, 12},
        {"12 bytes", Concat({U16LE(640), U16LE(144)}), 640, 144, 0},
        {"10 bytes", U16LE(88), 88, 0, 0},
        {"18 bytes", Concat({U32LE(700), U16LE(488), U16LE(144), U16LE(9)}), 488, 144, 9},
        {"32 bytes", Concat({U32LE(800), U32LE(1000), U32LE(480), U32LE(21), Filled(8, 0xAA)}), 1000, 480, 21},
    };
    for (const THeaderCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TOpenFile file("room.bin", roomWithHeader(c.Contents));
        TBlock &room = file.At({0});
        const TRoomSize size = GetRoomSize(file.Context(), file.Path(), &room);
        EXPECT_EQ(size.Width, c.Width);
        EXPECT_EQ(size.Height, c.Height);
        EXPECT_EQ(GetRoomObjectCount(file.Context(), file.Path(), &room), c.Objects);
    }
}

TEST(ImageHelpers, RoomHeaderOfOtherLengthsOrMissingIsAnError)
{
    {
        // 8 bytes of contents make a 16-byte header, which lies between the known lengths 14 and
        // 18. It has to be refused, not read as the nearest layout.
        TOpenFile file("room16.bin", roomWithHeader(Filled(8, 1)));
        TBlock &room = file.At({0});
        ExpectError<EDelvorinError>([&] { GetRoomSize(file.Context(), file.Path(), &room); }, "Unknown Room Header");
        ExpectError<EDelvorinError>([&] { GetRoomObjectCount(file.Context(), file.Path(), &room); },
                                    "Unknown Room Header");
    }
    TOpenFile file("noheader.bin", Chunk("ROOM", Chunk("CYCL", Bytes{0})));
    TBlock &room = file.At({0});
    ExpectError<EDelvorinError>([&] { GetRoomSize(file.Context(), file.Path(), &room); },
                                "Block \"RMHD\" not found");
    ExpectError<EDelvorinError>([&] { GetRoomObjectCount(file.Context(), file.Path(), &room); },
                                "Block \"RMHD\" not found");
    // For a null room the two functions name different blocks: the size complains about "Room",
    // the object count about "RMHD". Code that shows or compares these messages sees both.
    ExpectError<EDelvorinError>([&] { GetRoomSize(file.Context(), file.Path(), nullptr); },
                                "Block \"Room\" not found");
    ExpectError<EDelvorinError>([&] { GetRoomObjectCount(file.Context(), file.Path(), nullptr); },
                                "Block \"RMHD\" not found");
}

TEST(ImageHelpers, OtherBlocksHaveNoRoomSize)
{
    // The header inside is well formed, yet the size must come back as 0 by 0 without an error,
    // because the enclosing block isn't a room.
    TOpenFile file("other.bin", Chunk("RMIM", Chunk("RMHD", Concat({U16LE(320), U16LE(200), U16LE(1)}))));
    TBlock &block = file.At({0});
    const TRoomSize size = GetRoomSize(file.Context(), file.Path(), &block);
    EXPECT_EQ(size.Width, 0);
    EXPECT_EQ(size.Height, 0);
}

TEST(ImageHelpers, EarliestRoomSizeIsInCharacterCells)
{
    WriteFile(ScratchFolder() + "/00.LFL", EarlyDirectoryFile(EarlyLayout::FirstReleaseA));
    // XOR with 0xFF undoes itself, so the file is unmasked here, patched in plain form and masked
    // again when it is written.
    Bytes room = Xored(EarlyRoomFile(), 0xFF);
    room[4] = 5;  // the room header starts 2 bytes in: cells across, then down
    room[5] = 3;
    TOpenFile file("01.LFL", Xored(room, 0xFF));
    TBlock &v1Room = file.At({0});
    // Checked first because the cell-based size applies to this room type; with another type the
    // numbers below would mean nothing.
    ASSERT_EQ(v1Room.Spec->Index, btV1ROOM);
    const TRoomSize size = GetRoomSize(file.Context(), file.Path(), &v1Room);
    // A cell is 8 pixels on each side: 5 cells across give 40 and 3 down give 24.
    EXPECT_EQ(size.Width, 40);
    EXPECT_EQ(size.Height, 24);
}

TEST(ImageHelpers, ObjectHeaderLayouts)
{
    struct TCase {
        const char *Name;
        Bytes Contents;
        TObjectInfo Expected;
    };
    // Eight 16-bit values, 16 bytes, or 24 with the chunk header: object number, image count, two
    // values that the reader passes over, then X, Y, width and height.
    const Bytes sixteenBit = Concat({U16LE(0x1234), U16LE(3), U16LE(7), U16LE(7), U16LE(10), U16LE(20),
                                     U16LE(48), U16LE(16)});
    const Bytes seven = Concat({U32LE(730), U16LE(77), U16LE(2), U16LE(5), U16LE(6), U16LE(32), U16LE(24),
                                Filled(10, 0)});  // 34 bytes with the header
    // Padding the name with zeros to 40 bytes keeps the numbers behind it in place. This layout
    // stores no object number, so -1 is expected for it.
    Bytes eight = Text("a door");
    eight.resize(40, 0);
    eight = Concat({eight, U32LE(801), U32LE(4), U32LE(100), U32LE(200), U32LE(64), U32LE(128)});
    Bytes longName = Text(std::string(45, 'n'));
    longName.resize(40);  // no terminator: the name is cut at 40 characters
    // The value 801 follows the name at once and its first byte is 0x21, an exclamation mark. A
    // reader that looked for a terminator beyond the field would add it to the name.
    longName = Concat({longName, U32LE(801), U32LE(1), U32LE(0), U32LE(0), U32LE(8), U32LE(8)});

    // Length and marker decide together. A first value of 730 in a 24-byte header is just an
    // object number and the version stays 5. At 34 bytes the marker makes it version 7, and
    // without the marker the same length is read as version 6.
    const std::vector<TCase> cases = {
        {"24 bytes", sixteenBit, {5, "", 0x1234, 3, 10, 20, 48, 16}},
        {"30 bytes", Concat({sixteenBit, Filled(6, 9)}), {6, "", 0x1234, 3, 10, 20, 48, 16}},
        {"24 bytes marked 730", Concat({U16LE(730), Bytes(sixteenBit.begin() + 2, sixteenBit.end())}),
         {5, "", 730, 3, 10, 20, 48, 16}},
        {"34 bytes marked 730", seven, {7, "", 77, 2, 5, 6, 32, 24}},
        {"34 bytes unmarked", Concat({sixteenBit, Filled(10, 0)}), {6, "", 0x1234, 3, 10, 20, 48, 16}},
        {"72 bytes marked 801", eight, {8, "a door", -1, 4, 100, 200, 64, 128}},
        {"name of 40 characters", longName, {8, std::string(40, 'n'), -1, 1, 0, 0, 8, 8}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TOpenFile file("object.bin", Chunk("OBIM", Concat({Chunk("IMHD", c.Contents), Chunk("IM01", Bytes{})})));
        TBlock &object = file.At({0});
        const TObjectInfo info = ReadObjectHeader(file.Context(), file.Path(), &object);
        EXPECT_EQ(info.Version, c.Expected.Version);
        EXPECT_EQ(info.Name, c.Expected.Name);
        EXPECT_EQ(info.ObjectID, c.Expected.ObjectID);
        EXPECT_EQ(info.ImageCount, c.Expected.ImageCount);
        EXPECT_EQ(info.X, c.Expected.X);
        EXPECT_EQ(info.Y, c.Expected.Y);
        EXPECT_EQ(info.Width, c.Expected.Width);
        EXPECT_EQ(info.Height, c.Expected.Height);
    }
}

TEST(ImageHelpers, ObjectWithoutHeaderIsADecoderError)
{
    // A null object and an object without IMHD give the same message. The error expected is
    // EDecoderError, where the room functions above are held to EDelvorinError.
    TOpenFile file("noimhd.bin", Chunk("OBIM", Chunk("IM01", Bytes{1, 2})));
    TBlock &object = file.At({0});
    ExpectError<EDecoderError>([&] { ReadObjectHeader(file.Context(), file.Path(), &object); },
                               "Block \"IMHD\" not found");
    ExpectError<EDecoderError>([&] { ReadObjectHeader(file.Context(), file.Path(), nullptr); },
                               "Block \"IMHD\" not found");
}

TEST(ImageHelpers, FindsTheKthChildByTagOrType)
{
    TOpenFile file("children.bin",
                   Chunk("WRAP", Concat({Chunk("OFFS", U32LE(0)), Chunk("APAL", Bytes{1}), Chunk("SMAP", Bytes{}),
                                         Chunk("APAL", Bytes{2, 2}), Chunk("APAL", Bytes{3, 3, 3})})));
    TBlock &wrap = file.At({0});
    file.At({0, 0});  // lists the children
    const TAnalyzeResult &children = wrap.Children;
    ASSERT_EQ(children.Count(), 5);
    // k counts from 0 among the matching children only. The APAL blocks sit at positions 1, 3 and
    // 4, so k = 2 gives children[4] and k = 3 gives null. Pointers are compared, so the finder
    // must return the listed block itself.
    EXPECT_EQ(FindChildByTag(children, "APAL", 0), children[1]);
    EXPECT_EQ(FindChildByTag(children, "APAL", 2), children[4]);
    EXPECT_EQ(FindChildByTag(children, "APAL", 3), nullptr);
    EXPECT_EQ(FindChildByTag(children, "SMAP", 0), children[2]);
    EXPECT_EQ(FindChildByTag(children, "BOMP", 0), nullptr);
    // The search by type follows the same counting: k = 1 is the second APAL, at position 3.
    EXPECT_EQ(FindChildByType(children, btAPAL, 1), children[3]);
    EXPECT_EQ(FindChildByType(children, btOFFS, 0), children[0]);
    EXPECT_EQ(FindChildByType(children, btOFFS, 1), nullptr);
}

TEST(PictureBound, HeightIsCutToWhatTheDataCanDescribe)
{
    // The limit is 256 pixels for each byte of data, and only the height is reduced. 1000 bytes
    // allow 256,000 pixels; divided by a width of 65,535 that leaves 3 whole rows. Reaching the
    // limit exactly isn't a cut: 250 bytes allow 64,000 pixels, just what 320 by 200 needs. A
    // width of 0 must not lead to a division.
    struct Case {
        int32_t width, height;
        int64_t bytes;
        int32_t expectedHeight;
        bool cut;
    } cases[] = {
        {640, 144, 20000, 144, false},        // a real room: far within
        {65535, 4096, 1000, 3, true},         // 256,000 pixels at most
        {8, 100, 1, 32, true},                // one byte: 256 pixels
        {0, 100, 10, 100, false},             // nothing to bound
        {320, 200, 250, 200, false},          // exactly 64,000 pixels
    };
    TLogger log;
    std::vector<std::string> warnings;
    log.SetSink([&](TLogLevel, const std::string &m) { warnings.push_back(m); });
    for (const Case &c : cases) {
        warnings.clear();
        TImageInfo info{0, 0, c.width, c.height, 8};
        EXPECT_EQ(c.cut, BoundPictureSize(info, c.bytes, &log)) << c.width << "x" << c.height;
        EXPECT_EQ(c.width, info.Width);
        EXPECT_EQ(c.expectedHeight, info.Height) << c.width << "x" << c.height;
        // Exactly one warning for a cut picture and none otherwise. The list is cleared before
        // each case, so the count belongs to this call.
        EXPECT_EQ(c.cut ? 1u : 0u, warnings.size());
    }
    TImageInfo quiet{0, 0, 65535, 4096, 8};
    // The logger is optional: without one the height is still cut and the result still says so.
    EXPECT_TRUE(BoundPictureSize(quiet, 1000, nullptr));
}

TEST(PictureBound, EachCutPictureIsWarnedOfOnceWhateverIsAskedBetween)
{
    // Two damaged pictures of one block and one of another file, asked for
    // in turn as the viewer and an export of every picture would.
    TLogger log;
    std::vector<std::string> warnings;
    log.SetSink([&](TLogLevel, const std::string &m) { warnings.push_back(m); });
    TPictureBounds bounds;
    // Six requests for three different pictures. No two neighbouring requests are the same, so
    // remembering just the last picture would warn six times.
    const struct {
        const char *file;
        int32_t image;
    } asked[] = {{"a.bm", 0}, {"a.bm", 1}, {"a.bm", 0}, {"b.bm", 0}, {"a.bm", 1}, {"b.bm", 0}};
    for (const auto &a : asked) {
        // Made anew for each request, because Apply changes it: with the height already at 3 the
        // picture would be within the limit and the call would return false.
        TImageInfo info{0, 0, 65535, 4096, 8};
        // Only the warning is held back for a repeated picture. The cut and the result of true
        // come each time.
        EXPECT_TRUE(bounds.Apply(info, 1000, a.file, 16, a.image, log)) << a.file << " " << a.image;
        EXPECT_EQ(3, info.Height);
    }
    EXPECT_EQ(3u, warnings.size());
}
