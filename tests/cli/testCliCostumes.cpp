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
    // Zero sizes and empty lists are what a file that is missing or holds no chunks leaves behind,
    // so the comparisons in the tests fail on them instead of crashing.
    uint32_t Width = 0, Height = 0;
    uint8_t Depth = 0, ColourType = 0;
    // Palette has three bytes per colour. Alpha has one and may be shorter than the palette;
    // colours beyond its end are opaque. Pixels are colour numbers, row by row, without the filter
    // bytes.
    Bytes Palette, Alpha, Pixels;
};

// The caller must make sure that four bytes exist from this position on; there is no range check.
uint32_t bigEndian(const Bytes &b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Walks the chunks, collects the compressed data, unpacks it and strips the filter byte of each
// row. It handles just what these tests expect, 8-bit pixels in unfiltered rows, and does not
// verify checksums.
TIndexedPng readPng(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const Bytes png((std::istreambuf_iterator<char>(in)), {});
    TIndexedPng image;
    Bytes packed;
    // The first chunk follows the 8-byte signature. A chunk has 12 bytes besides its data (length,
    // type and checksum), so the walk stops when fewer than that remain.
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = bigEndian(png, at);
        const std::string type(png.begin() + long(at + 4), png.begin() + long(at + 8));
        // The end is limited to the file size, so a length that claims too much gives shortened
        // data and not a read past the end.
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
            // PNG may split one compressed stream over several IDAT chunks, so the pieces are
            // joined before unpacking.
            packed.insert(packed.end(), data.begin(), data.end());
        }
        at += 12 + length;
    }
    // Each row is one filter byte followed by one byte per pixel: a picture of 4 x 3 unpacks to 3
    // * 5 = 15 bytes.
    Bytes raw(size_t(image.Height) * (image.Width + 1));
    uLongf size = uLongf(raw.size());
    // Data that does not unpack to exactly this size returns the image without pixels, which then
    // fails the test's comparison.
    if (uncompress(raw.data(), &size, packed.data(), uLong(packed.size())) != Z_OK || size != raw.size())
        return image;
    for (uint32_t y = 0; y < image.Height; ++y) {
        const size_t row = size_t(y) * (image.Width + 1);
        // Filter 0 means that the bytes are the pixels themselves. Any other filter would need
        // undoing first, so it is reported here.
        EXPECT_EQ(raw[row], 0) << "row " << y << " is filtered";
        // In a picture 4 wide, row 1 starts at byte 5 and its pixels are bytes 6 to 9.
        image.Pixels.insert(image.Pixels.end(), raw.begin() + long(row + 1), raw.begin() + long(row + 1 + image.Width));
    }
    return image;
}

class CliCostumes : public ::testing::Test {
protected:
    std::string sharedFile(const std::string &relative)
    {
        const std::string path = std::string(DELVORIN_SHARED_DATA) + "/" + relative;
        // An empty path tells the caller that the file is absent and the test should be skipped.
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
    ASSERT_TRUE(truth);

    const std::string png = scratch.File("santa.png");
    const CliResult r = RunCliProgram({"export", file, "LECF/LFLF/AKOS", "--decoder", "Costume", "--image", "0", "-o", png});
    ASSERT_EQ(0, r.Status) << r.Err;
    const TIndexedPng cel = readPng(png);
    EXPECT_EQ(cel.Width, uint32_t(truth->Width));
    EXPECT_EQ(cel.Height, uint32_t(truth->Height));
    EXPECT_EQ(cel.Depth, 8);
    // Colour type 3 is indexed colour: the pixels are numbers into the palette, so they can be
    // compared directly with those of the source bitmap.
    EXPECT_EQ(cel.ColourType, 3);
    EXPECT_EQ(cel.Pixels, truth->Pixels);
    ASSERT_EQ(cel.Palette.size(), 3u * 32);  // the costume's 32 colours
    // Colour 0 is see-through, whatever its colour; the others are the frame's.
    EXPECT_EQ(cel.Alpha, Bytes{0});
    // The comparison starts at byte 3 to leave out colour 0 and ends at byte 96, which is 32
    // colours of three bytes.
    EXPECT_EQ(Bytes(cel.Palette.begin() + 3, cel.Palette.end()), Bytes(truth->Colours.begin() + 3, truth->Colours.begin() + 96));

    const CliResult inspect = RunCliProgram({"inspect", file, "LECF/LFLF/AKOS", "--json"});
    ASSERT_EQ(0, inspect.Status) << inspect.Err;
    // The complete output is fixed, including the animations without limbs. Of the 16, only number
    // 14 draws anything: its limb 15 shows cel 0.
    EXPECT_EQ(inspect.Out, "{\"decoder\":\"Costume\",\"animations\":16,\"cels\":1,\"palette_size\":32,\"codec\":1,"
                           "\"cel_info\":[{\"width\":48,\"height\":48,\"x\":-25,\"y\":-35}],"
                           "\"animation_info\":[{\"limbs\":[]},{\"limbs\":[]},{\"limbs\":[]},{\"limbs\":[]},"
                           "{\"limbs\":[]},{\"limbs\":[]},{\"limbs\":[]},{\"limbs\":[]},{\"limbs\":[]},"
                           "{\"limbs\":[]},{\"limbs\":[]},{\"limbs\":[]},{\"limbs\":[]},{\"limbs\":[]},"
                           "{\"limbs\":[{\"limb\":15,\"type\":2,\"action\":\"loop\",\"start\":0,\"end\":0,"
                           "\"commands\":[{\"at\":0,\"cel\":0}]}]},{\"limbs\":[]}]}\n");
}

TEST_F(CliCostumes, ExportsEveryCelOfAClassicCostume)
{
    const std::string file = sharedFile("scumm6-road/scummc6.001");
    if (file.empty())
        GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    const std::string devil = "LECF/LFLF[1]/COST";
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
    // Numbering starts at 0, so the last of 64 cels is 0063.
    const TIndexedPng last = readPng(folder + "/0063.png");
    EXPECT_EQ(last.Width, 48u);
    EXPECT_EQ(last.Alpha, Bytes{0});
}

TEST_F(CliCostumes, DamagedCostumesFailWithOneClearLine)
{
    const TCel cel = PatternCel(4, 4, 16);
    TAKOSParts cut;
    cut.Sizes = {{4, 4}};
    cut.CelData = {Bytes{0x12}};  // two pixels of sixteen
    // The copy keeps the size of 4 x 4 but then gets complete cel data, so the palette size is its
    // only fault and the error has to be about that.
    TAKOSParts palette = cut;
    palette.PaletteSize = 20;
    palette.CelData = {EncodeColumnRuns(cel, 4)};
    const std::string path = scratch.File("damaged.001");
    // The two costumes lie one after the other without a parent block. Offset 0 reaches the first
    // and AKOS[1] the second.
    WriteFile(path, Concat({AKOSBlock(cut), AKOSBlock(palette)}));
    const std::string png = scratch.File("cel.png");

    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    // Cels count from 0, so a costume with one cel has no number 1. That case must be told apart
    // from a cel that exists but is cut short.
    const std::vector<TCase> cases = {
        {{"export", path, "0", "--image", "0", "-o", png}, "The data of cel 0 ends early"},
        {{"export", path, "0", "--image", "1", "-o", png}, "the block has 1 cels; there is no number 1"},
        {{"export", path, "AKOS[1]", "--image", "0", "-o", png}, "Invalid palette size: 20"},
    };
    for (const TCase &c : cases) {
        const CliResult r = RunCliProgram(c.Arguments);
        EXPECT_EQ(2, r.Status) << c.Message;
        EXPECT_NE(std::string::npos, r.Err.find(c.Message)) << r.Err;
        EXPECT_EQ(1, std::count(r.Err.begin(), r.Err.end(), '\n')) << r.Err;
        EXPECT_FALSE(std::filesystem::exists(png));
    }
}

namespace {

TCel filled(int32_t width, int32_t height, uint8_t colour)
{
    // A single colour per picture lets a test tell from a pixel's value which picture drew it.
    return TCel{width, height, Bytes(size_t(width * height), colour)};
}

// Limb 0 loops over pictures 0 and 1 (2 x 3, colours 1 and 2; picture 0
// moves the limbs after it 3 to the right); limb 1 shows picture 2 (1 x 1,
// colour 3). Animation 0 draws nothing.
Bytes walkingCostume()
{
    TClassicParts parts;
    // The first table belongs to limb 0 and lists pictures 0 and 1; the second belongs to limb 1
    // and lists picture 2.
    parts.Tables = {{0, 1}, {2}};
    parts.LimbTable[0] = 0;
    parts.LimbTable[1] = 1;
    parts.Pictures = {{filled(2, 3, 1), 4}, {filled(2, 3, 2), 4}, {filled(1, 1, 3), 4}};
    parts.Pictures[0].MoveX = 3;
    // Commands are positions in the limb's own table, not picture numbers. Limb 0 runs commands 0
    // and 1; limb 1 stays on command 2, whose 0 picks picture 2 from its table. Animation 0 uses
    // the last command.
    parts.Commands = {0, 1, 0, 0x7B};
    parts.Animations = {{{0, 3, 0}}, {{0, 0, 1}, {1, 2, 0}}};
    // The room goes in front of the costume in the same LFLF, because the exported palette is
    // checked against the room's colours.
    return Chunk("LFLF", Concat({RoomWithColours(), ClassicCostumeBlock(parts)}));
}

std::vector<std::string> filesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is not fixed, so the names are sorted to make comparisons repeatable. The
    // folder must exist, or the iterator throws.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Each step of the animation, composed from its limbs' pictures into one
// size: the limbs' colour numbers, colour 0 see-through.
TEST_F(CliCostumes, ExportsEachStepOfAnAnimation)
{
    const std::string path = scratch.File("walk.001");
    WriteFile(path, walkingCostume());
    const std::string folder = scratch.File("walk");
    const CliResult r =
        RunCliProgram({"export", path, "LFLF/COST", "--decoder", "Costume", "--animation", "1", "-o", folder});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ(r.Err, "");
    // Limb 0 has two pictures and limb 1 just one, so the animation has two steps, with limb 1
    // showing the same picture in both.
    ASSERT_EQ(filesIn(folder), (std::vector<std::string>{"0000.png", "0001.png"}));
    const TIndexedPng first = readPng(folder + "/0000.png"), second = readPng(folder + "/0001.png");
    EXPECT_EQ(first.Width, 4u);
    EXPECT_EQ(first.Height, 3u);
    EXPECT_EQ(first.Depth, 8);
    EXPECT_EQ(first.Alpha, Bytes{0});
    // Both steps are 4 x 3. In the first, picture 0 fills columns 0 and 1 and its move of 3 puts
    // limb 1's pixel in column 3 of the top row.
    EXPECT_EQ(first.Pixels, (Bytes{1, 1, 0, 3, 1, 1, 0, 0, 1, 1, 0, 0}));
    // Picture 1 has no move, so limb 1's pixel lands in column 0 on top of it. The columns to the
    // right stay 0, because the size is that of the whole animation and not of the step.
    EXPECT_EQ(second.Pixels, (Bytes{3, 2, 0, 0, 2, 2, 0, 0, 2, 2, 0, 0}));
    ASSERT_EQ(first.Palette.size(), 3u * 16);
    EXPECT_EQ(Bytes(first.Palette.begin() + 9, first.Palette.begin() + 12), (Bytes{35, 220, 7}));  // room colour 32 + 3

    // The same from a costume of the later kind.
    TAKOSParts akos;
    akos.Sizes = {{2, 2}, {2, 2}};
    akos.CelData = {EncodeColumnRuns(filled(2, 2, 1), 4), EncodeColumnRuns(filled(2, 2, 2), 4)};
    // The sequence names cels 0 and 1, and the channel runs over both positions, so two steps are
    // written again.
    akos.Sequence = {0x00, 0x01};
    akos.Channels = AKOSChannels({{{0, 2, 0, 1}}});
    const std::string later = scratch.File("walk-akos.001");
    WriteFile(later, AKOSBlock(akos));
    const std::string steps = scratch.File("walk-akos");
    const CliResult a = RunCliProgram({"export", later, "AKOS", "--animation", "0", "-o", steps});
    ASSERT_EQ(0, a.Status) << a.Err;
    ASSERT_EQ(filesIn(steps), (std::vector<std::string>{"0000.png", "0001.png"}));
    // The second step shows cel 1, which is filled with colour 2.
    EXPECT_EQ(readPng(steps + "/0001.png").Pixels, (Bytes{2, 2, 2, 2}));
}

TEST_F(CliCostumes, AnimationsThatCannotBeWrittenAreClearErrors)
{
    const std::string path = scratch.File("walk.001");
    WriteFile(path, walkingCostume());
    const std::string folder = scratch.File("out");
    struct TCase {
        std::vector<std::string> Options;
        int Status;
        std::string Message;
    };
    // Options that exclude each other are command line faults and give 1. The rest depend on what
    // the block holds, so they give 2: a number too high, an animation without cels and a block
    // that is no costume.
    const std::vector<TCase> cases = {
        {{"LFLF/COST", "--animation", "1", "--all"}, 1, "--all, --image and --animation exclude each other"},
        {{"LFLF/COST", "--animation", "1", "--image", "0"}, 1, "--all, --image and --animation exclude each other"},
        {{"LFLF/COST", "--animation", "9"}, 2, "the costume has 3 animations; there is no number 9"},
        {{"LFLF/COST", "--animation", "0"}, 2, "Animation 0 draws no cel"},
        {{"LFLF/ROOM/CLUT", "--animation", "0"}, 2, "makes no animations"},
    };
    for (const TCase &c : cases) {
        std::vector<std::string> words = {"export", path};
        words.insert(words.end(), c.Options.begin(), c.Options.end());
        words.insert(words.end(), {"-o", folder});
        const CliResult r = RunCliProgram(words);
        EXPECT_EQ(c.Status, r.Status) << c.Message;
        EXPECT_NE(std::string::npos, r.Err.find(c.Message)) << r.Err;
        // The folder is shared by the cases and must not even be created, so the program has to
        // find the error before it prepares its output.
        EXPECT_FALSE(std::filesystem::exists(folder)) << c.Message;
    }
}

// A cel that cannot be decoded is named once; the others are written and
// the status tells that one was not.
TEST_F(CliCostumes, AllPassesOverACelThatCannotBeDecoded)
{
    TAKOSParts parts;
    parts.Sizes = {{2, 2}, {4, 4}, {2, 2}};
    // The middle cel should have 16 pixels but has a single byte of data; the cels on both sides
    // are complete.
    parts.CelData = {EncodeColumnRuns(filled(2, 2, 1), 4), Bytes{0x12}, EncodeColumnRuns(filled(2, 2, 3), 4)};
    const std::string path = scratch.File("cels.001");
    WriteFile(path, AKOSBlock(parts));
    const std::string folder = scratch.File("cels");
    const CliResult r = RunCliProgram({"export", path, "AKOS", "--all", "-o", folder});
    // The status is 2 although two files were written, so a script calling the program can notice
    // the gap.
    EXPECT_EQ(2, r.Status);
    EXPECT_EQ(r.Err, "delvorin-cli export: cel 1: The data of cel 1 ends early\n"
                     "delvorin-cli export: 1 of 3 cels could not be decoded\n");
    // File numbers remain cel numbers: the failed cel leaves a hole at 0001 and the third cel is
    // not moved down.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"0000.png", "0002.png"}));
    EXPECT_EQ(readPng(folder + "/0002.png").Pixels, (Bytes{3, 3, 3, 3}));

    // A cel that animation 0 draws fails the same way, once, and leaves the
    // step drawn without it.
    parts.Sequence = {0xC0, 0x20, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
    // The channel starts and ends at position 0, so the animation has one step and one file is
    // expected.
    parts.Channels = AKOSChannels({{{0, 2, 0, 0}}});
    WriteFile(path, AKOSBlock(parts));
    const std::string steps = scratch.File("steps");
    const CliResult a = RunCliProgram({"export", path, "AKOS", "--animation", "0", "-o", steps});
    EXPECT_EQ(2, a.Status);
    // The closing count of failed cels belongs to --all; an animation reports just the cel itself.
    EXPECT_EQ(a.Err, "delvorin-cli export: cel 1: The data of cel 1 ends early\n");
    EXPECT_EQ(filesIn(steps), std::vector<std::string>{"0000.png"});
    // Four pixels of colour 1 show that the good cel was drawn and that the failed one, though 4 x
    // 4, did not enlarge the picture.
    EXPECT_EQ(readPng(steps + "/0000.png").Pixels, (Bytes{1, 1, 1, 1}));
}
