// Costumes on the command line: inspect, cels exported as indexed PNG with
// colour 0 see-through, and damaged costumes failing with one clear line.
#include "../decoders/costumeFixtures.h"
#include "../decoders/truthBitmap.h"
#include "cliRunner.h"
#include "scratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <zlib.h>

using namespace fixtures;
using namespace costumefix;

namespace {

// An 8-bit indexed PNG as written: size, palette, alpha and pixels.
struct TIndexedPng {
    uint32_t Width = 0, Height = 0;
    uint8_t Depth = 0, ColourType = 0;
    // Alpha may be shorter than the palette. Pixels holds one colour number per pixel, top row
    // first, without the filter bytes.
    Bytes Palette, Alpha, Pixels;
};

// Each byte is widened before it is shifted, because a byte of 0x80 or more shifted by 24 would
// not fit a signed int. The caller must make sure that four bytes are there from at on.
uint32_t bigEndian(const Bytes &b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Walks the chunks, gathers the packed image data, unpacks it and drops the filter byte of each
// row. If unpacking fails, Pixels stays empty while the header fields keep what was read, so a
// test that compares pixels fails.
TIndexedPng readPng(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const Bytes png((std::istreambuf_iterator<char>(in)), {});
    TIndexedPng image;
    Bytes packed;
    // The first 8 bytes are the PNG signature. A chunk has at least 12 bytes: length, type and
    // checksum, with the data between the last two.
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = bigEndian(png, at);
        const std::string type(png.begin() + long(at + 4), png.begin() + long(at + 8));
        // The end is held to the file size, so a length that points past the end gives shorter
        // data and no read outside the buffer.
        const Bytes data(png.begin() + long(at + 8), png.begin() + long(std::min(png.size(), at + 8 + length)));
        if (type == "IHDR") {
            image.Width = bigEndian(data, 0);
            image.Height = bigEndian(data, 4);
            image.Depth = data[8];
            image.ColourType = data[9];
        } else if (type == "PLTE") {
            image.Palette = data;
        } else if (type == "tRNS") {
            image.Alpha = data;
        } else if (type == "IDAT") {
            // The IDAT chunks of a file are pieces of one zlib stream and can only be unpacked
            // once joined in file order.
            packed.insert(packed.end(), data.begin(), data.end());
        }
        at += 12 + length;
    }
    // Each row is one filter byte and then one byte per pixel, so a 48 x 48 cel unpacks to 48 * 49
    // = 2352 bytes.
    Bytes raw(size_t(image.Height) * (image.Width + 1));
    uLongf size = uLongf(raw.size());
    // size goes in as the room in the buffer and comes out as the bytes written. Comparing it
    // again catches a stream that is valid but too short for the picture.
    if (uncompress(raw.data(), &size, packed.data(), uLong(packed.size())) != Z_OK || size != raw.size())
        return image;
    for (uint32_t y = 0; y < image.Height; ++y) {
        const size_t row = size_t(y) * (image.Width + 1);
        // Filter 0 means that the row is stored as it is. No other filter is undone here, so the
        // copied bytes are pixels only while this holds.
        EXPECT_EQ(raw[row], 0) << "row " << y << " is filtered";
        image.Pixels.insert(image.Pixels.end(), raw.begin() + long(row + 1), raw.begin() + long(row + 1 + image.Width));
    }
    return image;
}

class CliCostumes : public ::testing::Test {
protected:
    // Gives an empty string for a file that is not there, which the tests take as the sign to
    // skip.
    std::string sharedFile(const std::string &relative)
    {
        const std::string path = std::string(DELVORIN_SHARED_DATA) + "/" + relative;
        return std::filesystem::exists(path) ? path : std::string();
    }
    ScratchFolder scratch;
};

} // namespace

// The santa costume's one cel is the source frame santa.bmp: the same colour
// numbers, the same colours, colour 0 see-through.
TEST_F(CliCostumes, ExportsACelAsTheSourceFrame)
{
    const std::string file = sharedFile("scumm7-road/scummc7.001");
    const std::string truthPath = sharedFile("scumm6-road/truth/santa.bmp");
    if (file.empty() || truthPath.empty())
        GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    const std::optional<TTruthBitmap> truth = ReadTruthBitmap(truthPath);
    // An assertion, since the code below reads through the optional.
    ASSERT_TRUE(truth);

    const std::string png = scratch.File("santa.png");
    const CliResult r = RunCliProgram({"export", file, "LECF/LFLF/AKOS", "--decoder", "Costume", "--image", "0", "-o", png});
    ASSERT_EQ(0, r.Status) << r.Err;
    const TIndexedPng cel = readPng(png);
    EXPECT_EQ(cel.Width, uint32_t(truth->Width));
    EXPECT_EQ(cel.Height, uint32_t(truth->Height));
    EXPECT_EQ(cel.Depth, 8);
    EXPECT_EQ(cel.ColourType, 3);
    EXPECT_EQ(cel.Pixels, truth->Pixels);
    // Also guards the range below: 32 colours of 3 bytes are 96 bytes, the same end that is used
    // for the colours of the source frame.
    ASSERT_EQ(cel.Palette.size(), 3u * 32);  // the costume's 32 colours
    // Colour 0 is see-through, whatever its colour; the others are the frame's.
    EXPECT_EQ(cel.Alpha, Bytes{0});
    // Both ranges leave out the 3 bytes of colour 0 and compare the other 31 colours, 93 bytes.
    EXPECT_EQ(Bytes(cel.Palette.begin() + 3, cel.Palette.end()), Bytes(truth->Colours.begin() + 3, truth->Colours.begin() + 96));

    // No decoder is named here, so this also checks that the block is recognised as a costume. The
    // output is compared as a whole, which fixes the order of the keys and the closing newline.
    const CliResult inspect = RunCliProgram({"inspect", file, "LECF/LFLF/AKOS", "--json"});
    ASSERT_EQ(0, inspect.Status) << inspect.Err;
    EXPECT_EQ(inspect.Out, "{\"decoder\":\"Costume\",\"animations\":16,\"cels\":1,\"palette_size\":32,\"codec\":1,"
                           "\"cel_info\":[{\"width\":48,\"height\":48,\"x\":-25,\"y\":-35}]}\n");
}

TEST_F(CliCostumes, ExportsEveryCelOfAClassicCostume)
{
    const std::string file = sharedFile("scumm6-road/scummc6.001");
    if (file.empty())
        GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    const std::string devil = "LECF/LFLF[1]/COST";
    // Without --json the output is one "key: value" line per property, and the searches below
    // include the newline so that 64 cannot match the start of a longer number.
    const CliResult inspect = RunCliProgram({"inspect", file, devil});
    ASSERT_EQ(0, inspect.Status) << inspect.Err;
    EXPECT_NE(std::string::npos, inspect.Out.find("cels: 64\n")) << inspect.Out;
    EXPECT_NE(std::string::npos, inspect.Out.find("own_west_pictures: true\n")) << inspect.Out;

    const std::string folder = scratch.File("devil");
    const CliResult r = RunCliProgram({"export", file, devil, "--decoder", "Costume", "--all", "-o", folder});
    ASSERT_EQ(0, r.Status) << r.Err;
    size_t count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, 64u);
    // The files are numbered from 0000, so the last of 64 cels is 0063.
    const TIndexedPng last = readPng(folder + "/0063.png");
    EXPECT_EQ(last.Width, 48u);
    // One alpha byte covers colour 0 only; PNG treats palette entries without an alpha value as
    // opaque.
    EXPECT_EQ(last.Alpha, Bytes{0});
}

TEST_F(CliCostumes, DamagedCostumesFailWithOneClearLine)
{
    const TCel cel = PatternCel(4, 4, 16);
    TAKOSParts cut;
    cut.Sizes = {{4, 4}};
    cut.CelData = {Bytes{0x12}};  // two pixels of sixteen
    // Copied before its own changes, so it keeps the 4 x 4 size. It then gets the data of a whole
    // cel, which leaves the palette size of 20 as the reason for its failure.
    TAKOSParts palette = cut;
    palette.PaletteSize = 20;
    palette.CelData = {EncodeColumnRuns(cel, 4)};
    const std::string path = scratch.File("damaged.001");
    // The two blocks stand side by side at the top of the file: the first is reached as 0, the
    // second as AKOS[1].
    WriteFile(path, Concat({AKOSBlock(cut), AKOSBlock(palette)}));
    const std::string png = scratch.File("cel.png");

    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    // The second case asks the cut costume for cel 1. The expected message is about the number and
    // not about the short data, so the range is checked before the cel is decoded.
    const std::vector<TCase> cases = {
        {{"export", path, "0", "--image", "0", "-o", png}, "The data of cel 0 ends early"},
        {{"export", path, "0", "--image", "1", "-o", png}, "the block has 1 cels; there is no number 1"},
        {{"export", path, "AKOS[1]", "--image", "0", "-o", png}, "Invalid palette size: 20"},
    };
    for (const TCase &c : cases) {
        const CliResult r = RunCliProgram(c.Arguments);
        EXPECT_EQ(2, r.Status) << c.Message;
        EXPECT_NE(std::string::npos, r.Err.find(c.Message)) << r.Err;
        // One newline in the error output means one line, with no further messages before or after
        // it.
        EXPECT_EQ(1, std::count(r.Err.begin(), r.Err.end(), '\n')) << r.Err;
        // The cases share one target path, so a file left by any of them would show here.
        EXPECT_FALSE(std::filesystem::exists(png));
    }
}
