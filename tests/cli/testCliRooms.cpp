// delvorin-cli on rooms and walk boxes: inspect, the composed room against
// the picture it was made from, the boxes, the room's pictures one by one,
// and damaged rooms.
#include "cliRunner.h"
#include "fixtureBuilders.h"
#include "roomFixture.h"
#include "scratchFolder.h"
#include "truthBitmap.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <zlib.h>

using namespace fixtures;

namespace {

// Checks how the command-line program inspects and exports rooms and walk boxes, by reading back
// what it wrote. Pictures are loaded by readRgbPng() into rows of three bytes a pixel, without
// padding, so a test can reach a pixel by its position; objectRectangles() takes from the JSON the
// places where objects cover the background. Tests on real game files use CliRoomTest, which skips
// them when the shared data is absent. The CliDamagedRooms tests build their rooms in memory and
// check messages, status and which files appear.
struct TRgbPicture {
    uint32_t Width = 0, Height = 0;
    Bytes Rgb;  // top row first
};

// Reads the 8-bit RGB pictures the program writes (one IDAT stream, rows
// without filters).
TRgbPicture readRgbPng(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const Bytes png((std::istreambuf_iterator<char>(in)), {});
    // PNG numbers have their highest byte first: 00 00 01 E8 is 1 * 256 + 232 = 488. The first
    // byte is made unsigned before the shift, since a shift by 24 could reach the sign bit of an
    // int.
    auto u32 = [&](size_t at) { return uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    TRgbPicture picture;
    Bytes packed;
    // The chunks start after the signature of 8 bytes. Each has 4 bytes of length, 4 of type, its
    // data and 4 of checksum, hence the step of 12 + length below. The condition makes sure that
    // length and type can be read.
    for (size_t at = 8; at + 8 <= png.size();) {
        const uint32_t length = u32(at);
        const std::string type(png.begin() + long(at + 4), png.begin() + long(at + 8));
        if (type == "IHDR") {
            // The data of a chunk begins 8 bytes after its start: width, height, then the bit
            // depth at 16 and the colour type at 17.
            picture.Width = u32(at + 8);
            picture.Height = u32(at + 12);
            EXPECT_EQ(png[at + 16], 8);
            EXPECT_EQ(png[at + 17], 2);  // RGB
        } else if (type == "IDAT") {
            // The compressed stream may be split over several IDAT chunks, so their data is joined
            // before it is unpacked.
            packed.insert(packed.end(), png.begin() + long(at + 8), png.begin() + long(at + 8 + length));
        }
        at += 12 + length;
    }
    // A row is one filter byte and three bytes a pixel: 488 pixels take 1465 bytes.
    const size_t row = size_t(picture.Width) * 3 + 1;
    Bytes raw(row * picture.Height);
    uLongf rawSize = uLongf(raw.size());
    // The buffer has just the size the header promises; a stream that unpacks to more does not
    // give Z_OK.
    EXPECT_EQ(uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())), Z_OK);
    for (uint32_t y = 0; y < picture.Height; ++y) {
        // Filter 0 means the bytes of the row are stored as they are. Any other filter would have
        // to be undone before the row could be copied.
        EXPECT_EQ(raw[y * row], 0) << "row filter";
        // Copies the row without its filter byte: with 1465 bytes a row, row 1 is taken from 1466
        // up to but not including 2930.
        picture.Rgb.insert(picture.Rgb.end(), raw.begin() + long(y * row + 1), raw.begin() + long((y + 1) * row));
    }
    return picture;
}

struct TRectangle {
    int X, Y, Width, Height;
};

// The "objects" rectangles of inspect's JSON for a room.
std::vector<TRectangle> objectRectangles(const std::string &json)
{
    std::vector<TRectangle> rectangles;
    // The pattern expects the keys in this order and without spaces. Only x and y may be negative,
    // as an object can begin outside the room.
    const std::regex object(R"(\{"x":(-?\d+),"y":(-?\d+),"width":(\d+),"height":(\d+)\})");
    // The bracket in the search text tells the list from the count "objects":8 that stands before
    // it in the room's part. The list has to be there, as substr throws when find gives npos.
    const std::string objects = json.substr(json.find("\"objects\":["));
    for (std::sregex_iterator it(objects.begin(), objects.end(), object), end; it != end; ++it)
        rectangles.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
    return rectangles;
}

class CliRoomTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the body of the test from running, so the tests can rely on data being
    // a real folder.
    void SetUp() override
    {
        data = SharedDataFolder(DELVORIN_SHARED_DATA);
        if (data.empty())
            GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    }
    ScratchFolder scratch;
    std::string data;
};

} // namespace

TEST_F(CliRoomTest, ComposedRoomIsTheBackgroundOutsideTheObjects)
{
    for (const char *game : {"scumm6-road/scummc6.001", "scumm6-road/tentacle.001", "scumm7-road/scummc7.001"}) {
        const std::string file = data + "/" + game;
        // The first 11 characters of the name are its folder, "scumm6-road" or "scumm7-road",
        // which also holds the source picture.
        const std::string truthPath = data + "/" + std::string(game).substr(0, 11) + "/truth/road.bmp";
        const std::optional<TTruthBitmap> truth = ReadTruthBitmap(truthPath);
        ASSERT_TRUE(truth);
        CliResult inspect = RunCliProgram({"inspect", file, "LECF/LFLF/ROOM", "--json"});
        ASSERT_EQ(0, inspect.Status) << inspect.Err;
        // Size, z-planes and box count as the game was made: road.bmp with
        // its two masks, and the 23 boxes its box block counts.
        EXPECT_EQ(0u, inspect.Out.find("{\"decoder\":\"Room\",\"room\":{\"width\":" + std::to_string(truth->Width) +
                                       ",\"height\":" + std::to_string(truth->Height) +
                                       ",\"objects\":8,\"zplanes\":2,\"palettes\":1,\"boxes\":23,\"transparent\":0,"
                                       "\"box_layout\":3},\"objects\":["))
            << inspect.Out;
        // The two objects with pictures: the door (door_left.bmp, 32 x 32)
        // and the axe (axe.bmp, 16 x 8).
        const std::vector<TRectangle> objects = objectRectangles(inspect.Out);
        // The header counts 8 objects, but only those with a picture have a rectangle. The exact
        // number is asserted because both are indexed below.
        ASSERT_EQ(objects.size(), 2u) << inspect.Out;
        // Width and height are packed into one number so that one check covers both: 3232 for the
        // door, 1608 for the axe.
        EXPECT_EQ(objects[0].Width * 100 + objects[0].Height, 32 * 100 + 32);
        EXPECT_EQ(objects[1].Width * 100 + objects[1].Height, 16 * 100 + 8);

        const std::string out = scratch.File("room.png");
        CliResult r = RunCliProgram({"export", file, "LECF/LFLF/ROOM", "--decoder", "Room", "-o", out});
        ASSERT_EQ(0, r.Status) << r.Err;
        const TRgbPicture picture = readRgbPng(out);
        // The loops below run over the size of the source picture and index the exported one with
        // it, so a wrong size has to end the test here.
        ASSERT_EQ(picture.Width, uint32_t(truth->Width));
        ASSERT_EQ(picture.Height, uint32_t(truth->Height));
        size_t differing = 0;
        for (int y = 0; y < truth->Height; ++y)
            for (int x = 0; x < truth->Width; ++x) {
                // The offset of the pixel's first byte: in a room 488 wide, pixel 5 of row 2 is at
                // 3 * (2 * 488 + 5) = 2943.
                const size_t at = 3 * (size_t(y) * size_t(truth->Width) + size_t(x));
                const uint8_t index = truth->Pixels[size_t(y * truth->Width + x)];
                // The source picture holds palette indexes, so the colour is looked up: index 7
                // takes bytes 21 to 23 of the colours.
                const Bytes expected(truth->Colours.begin() + 3 * index, truth->Colours.begin() + 3 * index + 3);
                const Bytes shown(picture.Rgb.begin() + long(at), picture.Rgb.begin() + long(at + 3));
                // The right and lower edges are not part of an object: one at x 16 and 16 wide
                // covers columns 16 to 31.
                const bool covered = std::any_of(objects.begin(), objects.end(), [&](const TRectangle &o) {
                    return x >= o.X && x < o.X + o.Width && y >= o.Y && y < o.Y + o.Height;
                });
                if (!covered) {
                    ASSERT_EQ(shown, expected) << game << " at " << x << ", " << y;
                }
                // Pixels outside the objects have passed the check above, so the ones counted here
                // lie under an object. At least one has to differ, or the room was drawn without
                // its objects.
                differing += shown != expected;
            }
        EXPECT_GT(differing, 0u) << "the objects are drawn";
    }
}

TEST_F(CliRoomTest, BoxesInspectedAndDrawn)
{
    const std::string file = data + "/scumm6-road/scummc6.001";
    CliResult r = RunCliProgram({"inspect", file, "LECF/LFLF/ROOM/BOXD", "--json"});
    ASSERT_EQ(0, r.Status) << r.Err;
    // The file's first two boxes: the unused one far outside the room, and
    // 2,107 to 43,143 (bytes 02 00 6B 00 2B 00 6B 00 2B 00 8F 00 02 00 8F 00,
    // mask 1, flags 0, scale 255).
    EXPECT_EQ(0u, r.Out.find("{\"decoder\":\"Boxes\",\"layout\":3,\"boxes\":["
                             "{\"points\":[[-32000,-32000],[-32000,-32000],[-32000,-32000],[-32000,-32000]],"
                             "\"zplane\":0,\"flags\":0,\"scale\":255,\"scale_slot\":0,\"unknown\":0},"
                             "{\"points\":[[2,107],[43,107],[43,143],[2,143]],\"zplane\":1,\"flags\":0,"
                             "\"scale\":255,\"scale_slot\":0,\"unknown\":0},"))
        << r.Out;
    // Each box is one JSON object inside a single outer one, so 23 boxes give 24 opening braces.
    EXPECT_EQ(23, std::count(r.Out.begin(), r.Out.end(), '{') - 1);

    const std::string out = scratch.File("boxes.png");
    r = RunCliProgram({"export", file, "LECF/LFLF/ROOM/BOXD", "-o", out});
    ASSERT_EQ(0, r.Status) << r.Err;
    const TRgbPicture picture = readRgbPng(out);
    ASSERT_EQ(picture.Width, 488u);
    ASSERT_EQ(picture.Height, 144u);
    // The places checked follow from the second box, which spans x 2 to 43 and y 107 to 143: (20,
    // 120) is inside, (2, 120) on its left edge and (1, 120) one pixel outside. Alpha 50 over
    // white leaves 255 - 50 = 205 in red and green, while blue stays 255.
    auto pixel = [&](int x, int y) {
        const long at = 3 * (y * 488 + x);
        return Bytes(picture.Rgb.begin() + at, picture.Rgb.begin() + at + 3);
    };
    // Inside box 1: blue at alpha 50 over white; its outline opaque blue;
    // outside every box white.
    EXPECT_EQ(pixel(20, 120), (Bytes{205, 205, 255}));
    EXPECT_EQ(pixel(2, 120), (Bytes{0, 0, 255}));
    EXPECT_EQ(pixel(1, 120), (Bytes{255, 255, 255}));

    // The boxes make one picture, so a request for a whole set is refused with status 2.
    r = RunCliProgram({"export", file, "LECF/LFLF/ROOM/BOXD", "--all", "-o", scratch.File("none")});
    EXPECT_EQ(2, r.Status);
}

TEST_F(CliRoomTest, AllWritesBackgroundObjectImagesAndZPlanes)
{
    const std::string file = data + "/scumm6-road/scummc6.001", folder = scratch.File("room");
    CliResult r = RunCliProgram({"export", file, "LECF/LFLF/ROOM", "--all", "-o", folder});
    ASSERT_EQ(0, r.Status) << r.Err;
    std::vector<std::string> names;
    // The order in which a folder is listed is not defined, so the names are sorted before they
    // are compared.
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The background, the door's and the axe's image, the two z-planes.
    EXPECT_EQ(names, (std::vector<std::string>{"0000.png", "0001.png", "0002.png", "0003.png", "0004.png"}));
    // The same pictures as the image and z-plane decoders give.
    const std::string background = scratch.File("background.png"), plane = scratch.File("plane.png");
    ASSERT_EQ(0, RunCliProgram({"export", file, "LECF/LFLF/ROOM/RMIM", "--decoder", "Image", "-o", background}).Status);
    ASSERT_EQ(0, RunCliProgram({"export", file, "LECF/LFLF/ROOM/RMIM", "--decoder", "ZPlane", "--image", "1", "-o",
                                plane}).Status);
    // Whole files are compared, so the room export has to give the same picture, written in the
    // same way, as the single decoders.
    auto bytes = [](const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(folder + "/0000.png"), bytes(background));
    // Pictures are numbered from 0: after the background and two object images the z-planes are
    // 0003 and 0004, so image 1 of the ZPlane decoder is 0004.
    EXPECT_EQ(bytes(folder + "/0004.png"), bytes(plane));
    const std::string one = scratch.File("one.png");
    ASSERT_EQ(0, RunCliProgram({"export", file, "LECF/LFLF/ROOM", "--image", "2", "-o", one}).Status);
    EXPECT_EQ(bytes(one), bytes(folder + "/0002.png"));
    // Five pictures have the numbers 0 to 4, so 5 is the first one past the end.
    EXPECT_EQ(2, RunCliProgram({"export", file, "LECF/LFLF/ROOM", "--image", "5", "-o", one}).Status);
}

TEST(CliDamagedRooms, AreClearErrorsWithoutOutput)
{
    ScratchFolder scratch;
    // Three 16-bit numbers, low byte first: header(16, 8, 3) holds 10 00 08 00 03 00.
    auto header = [](int width, int height, int objects) {
        return Chunk("RMHD", Concat({U16LE(uint32_t(width)), U16LE(uint32_t(height)), U16LE(uint32_t(objects))}));
    };
    const std::string file = scratch.File("damaged.001");
    // The first room has a box block that claims 200 boxes but holds 20 bytes after the count;
    // with the block's header of 8 bytes and the count of 2 that makes the 30 in the message. The
    // second room has only a header that counts 3 objects, and the third is 0 pixels wide.
    WriteFile(file, Concat({Chunk("ROOM",
                                  Concat({header(16, 8, 0), Chunk("BOXD", Concat({U16LE(200), Filled(20, 0)}))})),
                            Chunk("ROOM", Concat({header(16, 8, 3)})),
                            Chunk("ROOM", Concat({header(0, 8, 0)}))}));
    const std::string out = scratch.File("out.png");
    // The box fault has to stop the drawing of the whole room too, not just the box block asked
    // for by itself.
    struct {
        std::vector<std::string> Words;
        std::string Message;
    } cases[] = {
        {{"export", file, "ROOM/BOXD", "-o", out}, "Box count 200 does not fit in a block of 30 bytes"},
        {{"inspect", file, "ROOM/BOXD"}, "Box count 200 does not fit in a block of 30 bytes"},
        {{"export", file, "ROOM", "-o", out}, "Box count 200 does not fit in a block of 30 bytes"},
        {{"export", file, "ROOM[2]", "-o", out}, "A room of 0 x 8 pixels cannot be drawn"},
    };
    for (const auto &c : cases) {
        CliResult r = RunCliProgram(c.Words);
        EXPECT_EQ(2, r.Status) << c.Words[0] << " " << c.Words[2] << ": " << r.Err;
        EXPECT_NE(std::string::npos, r.Err.find(c.Message)) << r.Err;
        // One error line; the parts the room lacks are warned about before it.
        const std::string last = r.Err.substr(r.Err.rfind('\n', r.Err.size() - 2) + 1);
        // The search for the last line starts before the final newline. If there is only one line,
        // rfind gives npos, and npos + 1 wraps round to 0, so the whole text is taken.
        EXPECT_EQ(0u, last.find("delvorin-cli " + c.Words[0] + ": ")) << r.Err;
        EXPECT_EQ(std::string::npos, r.Err.find("ERROR")) << r.Err;
        // The cases share this output name, so a file left by one would show up here. The bare
        // room below does write it and has to come after the loop.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // A room of no parts but its header is drawn blank, each missing part warned of.
    CliResult bare = RunCliProgram({"export", file, "ROOM[1]", "-o", out});
    EXPECT_EQ(0, bare.Status) << bare.Err;
    EXPECT_NE(std::string::npos, bare.Err.find("The room header counts 3 objects; the room holds 0 object images"))
        << bare.Err;
}

// A room's picture that cannot be decoded is named once; the others are
// written and the status tells that one was not.
TEST(CliDamagedRooms, AllPassesOverAPictureThatCannotBeDecoded)
{
    using namespace dectest::room;
    ScratchFolder scratch;
    const std::string file = scratch.File("room.001");
    // The image chunk holds two loose bytes and no block, so the decoder finds neither of the two
    // kinds it looks for.
    const Bytes brokenObject = Chunk("OBIM", Concat({objectHeader(1, 0, 0, 8, 4), Chunk("IM01", Bytes{0x01, 0x02})}));
    WriteFile(file, fullRoom(2, U16LE(0), brokenObject));
    const std::string folder = scratch.File("pictures");
    const CliResult r = RunCliProgram({"export", file, "ROOM", "--all", "-o", folder});
    EXPECT_EQ(2, r.Status);
    // The whole error text is compared: one line for the picture that failed and one for the sum,
    // with nothing said twice.
    EXPECT_EQ(r.Err, "delvorin-cli export: image 2: Block \"SMAP or BOMP\" not found\n"
                     "delvorin-cli export: 1 of 4 images could not be decoded\n");
    // The pictures that were written keep their numbers: 0002 is left free and the z-plane stays
    // 0003.
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The background, object 0's image and the z-plane; not object 1's image.
    EXPECT_EQ(names, (std::vector<std::string>{"0000.png", "0001.png", "0003.png"}));
}
