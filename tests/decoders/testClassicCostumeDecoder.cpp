// The classic costume decoder ("COST" of versions 5 and 6) on costumes built
// in code: both layouts, the cel list, borrowed pixels, colours and damage.
#include "costumeFixtures.h"
#include "decoderClassicCostume.h"
#include "decoderTestSupport.h"
#include "uDecodedCel.h"
#include "uFormat.h"

using namespace dectest;
using namespace costumefix;

namespace {

// The colour count bounds the pattern's pixels and lengthBits is how many bits of a run byte hold
// the length. The fields for sharing and borrowing keep their defaults, so a test that needs them
// sets them afterwards.
TClassicPicture picture(int32_t width, int32_t height, int32_t colours, int32_t lengthBits)
{
    return TClassicPicture{PatternCel(width, height, colours), lengthBits};
}

// Limb 0 and limb 5 share a table of pictures 0 and 1; limb 3 has an empty
// slot and picture 2.
TClassicParts threePictures(bool version6, uint8_t format, int32_t paletteSize, int32_t lengthBits)
{
    TClassicParts parts;
    parts.Version6 = version6;
    parts.Format = format;
    parts.PaletteSize = paletteSize;
    // LimbTable below picks one of these tables by index for each limb, and -1 marks the empty
    // slot. Listed limb by limb, the tables would give five pictures (two for limb 0, one for limb
    // 3, two for limb 5), so a cel count of 3 proves that shared pictures are counted once.
    parts.Tables = {{0, 1}, {-1, 2}};
    parts.LimbTable[0] = 0;
    parts.LimbTable[5] = 0;
    parts.LimbTable[3] = 1;
    // The three sizes all differ, so a cel listed in the wrong order shows up in its width and
    // height as well as in its pixels.
    parts.Pictures = {picture(3, 5, paletteSize, lengthBits), picture(8, 2, paletteSize, lengthBits),
                      picture(1, 9, paletteSize, lengthBits)};
    return parts;
}

// PaletteSize and LengthBits must match the format: 16 colours need four bits of a run byte and
// leave four for the length, 32 colours need five and leave three. OwnWest is the expected answer,
// true where bit 7 of Format is set.
struct TLayoutCase {
    bool Version6;
    uint8_t Format;
    int32_t PaletteSize;
    int32_t LengthBits;
    bool OwnWest;
};

class ClassicCostumeLayouts : public testing::TestWithParam<TLayoutCase> {};

} // namespace

TEST_P(ClassicCostumeLayouts, EveryPictureIsACelOnce)
{
    const TLayoutCase c = GetParam();
    const TClassicParts parts = threePictures(c.Version6, c.Format, c.PaletteSize, c.LengthBits);
    // The costume's colours are looked up in the room's palette, so the room goes into the same
    // LFLF chunk. It comes first, which makes the costume child 1, hence the path {0, 1} below.
    TOpenFile file("layout.bin", Chunk("LFLF", Concat({RoomWithColours(), ClassicCostumeBlock(parts)})));
    TClassicCostumeDecoder decoder(file.Context());
    TBlock &block = file.At({0, 1});
    ASSERT_EQ(block.Spec->Tag, "COST");
    EXPECT_TRUE(decoder.CanDecode(file.Path(), block));
    EXPECT_EQ(decoder.GetDisplayName(block), "Costume");
    const TDecoderHandle handle = decoder.Open(file.Path(), block);
    TCostumeInfo info;
    decoder.GetCostumeInfo(handle, info);
    EXPECT_EQ(info.AnimationCount, 3);
    EXPECT_EQ(info.CelCount, 3);
    EXPECT_EQ(info.PaletteSize, c.PaletteSize);
    EXPECT_EQ(decoder.Data(handle).OwnWestPictures, c.OwnWest);
    // Limb 3's empty slot yields no cel, so picture 2 directly follows limb 0's two pictures as
    // cel 2.
    EXPECT_EQ(decoder.Data(handle).Cels[2].Limb, 3);
    for (int32_t n = 0; n < 3; ++n) {
        const TDecodedImage cel = DecodeCostumeCel(decoder, handle, n);
        EXPECT_EQ(cel.Info.Width, parts.Pictures[size_t(n)].Cel.Width);
        EXPECT_EQ(cel.Info.Height, parts.Pictures[size_t(n)].Cel.Height);
        EXPECT_EQ(cel.Info.X, -5);
        EXPECT_EQ(cel.Info.Y, 9);
        EXPECT_EQ(cel.Pixels, parts.Pictures[size_t(n)].Cel.Pixels) << "cel " << n;
    }
    TPaletteBuffer palette{};
    decoder.GetPalette(handle, palette);
    // Red rises and green falls with the room colour, so a wrong index fails both checks: colour 0
    // gives 32 and 223, colour 15 gives 47 and 208.
    for (int32_t i = 0; i < c.PaletteSize; ++i) {  // costume colour i is room colour 32 + i
        EXPECT_EQ(palette[size_t(3 * i)], 32 + i);
        EXPECT_EQ(palette[size_t(3 * i + 1)], 255 - (32 + i));
    }
    // The first entry after the costume's colours, byte 48 or 96, must still be zero.
    EXPECT_EQ(palette[size_t(3 * c.PaletteSize)], 0);
    EXPECT_TRUE(file.Warnings().empty());
}

// 0x99 - 0x40 is 0x59: bit 7 is clear, so no west pictures of its own, and the low bit goes with
// 32 colours as in 0xD9.
INSTANTIATE_TEST_SUITE_P(Layouts, ClassicCostumeLayouts,
                         testing::Values(TLayoutCase{true, 0x58, 16, 4, false}, TLayoutCase{true, 0xD9, 32, 3, true},
                                         TLayoutCase{false, 0x58, 16, 4, false},
                                         TLayoutCase{false, 0x99 - 0x40, 32, 3, false},
                                         TLayoutCase{false, 0xD8, 16, 4, true}));

TEST(ClassicCostumeDecoder, SharedFormatsBorrowAnotherLimbsPixels)
{
    TClassicParts parts;
    parts.Format = 0x60;
    parts.Tables = {{0, 1}, {2}};
    parts.LimbTable[0] = 0;
    parts.LimbTable[1] = 1;
    TClassicPicture own = picture(4, 3, 16, 4);
    // Each picture is marked shared in this format, even one that keeps its own pixels; only the
    // borrow fields, left at their defaults here, tell the two kinds apart.
    own.Shared = true;
    TClassicPicture second = picture(2, 6, 16, 4);
    second.Shared = true;
    // 2 x 6 is 12 pixels, as many as the 4 x 3 of the first picture, so a borrow from the wrong
    // entry would not fail on size. The flat colour 9 makes it fail on content.
    second.Cel.Pixels.assign(12, 9);
    // Picture 2 is 4 x 3 with the pixels of limb 0's entry 0.
    TClassicPicture borrowing{TCel{4, 3, {}}, 4, true, 0, 0};
    parts.Pictures = {own, second, borrowing};
    TOpenFile file("shared.bin", ClassicCostumeBlock(parts));
    TClassicCostumeDecoder decoder(file.Context());
    const TDecoderHandle handle = decoder.Open(file.Path(), file.At({0}));
    EXPECT_EQ(DecodeCostumeCel(decoder, handle, 0).Pixels, own.Cel.Pixels);
    EXPECT_EQ(DecodeCostumeCel(decoder, handle, 1).Pixels, second.Cel.Pixels);
    EXPECT_EQ(DecodeCostumeCel(decoder, handle, 2).Pixels, own.Cel.Pixels);
}

TEST(ClassicCostumeDecoder, DamagedCostumesGiveClearErrors)
{
    TClassicParts parts = threePictures(true, 0x58, 16, 4);
    // The second block ends right after its format byte, so the format has to be refused before
    // the rest of the header is read, or the error would be the other one. The third has an
    // accepted format but only two bytes after it.
    TOpenFile file("damaged.bin",
                   Concat({ClassicCostumeBlock(parts), Chunk("COST", Concat({U32LE(8), fixtures::Text("CO"), Bytes{1, 0x57}})),
                           Chunk("COST", Bytes{1, 0x58, 0, 0})}));
    TClassicCostumeDecoder decoder(file.Context());
    ExpectError([&] { decoder.Open(file.Path(), file.At({1})); }, "Unknown costume format 0x57");
    ExpectError([&] { decoder.Open(file.Path(), file.At({2})); }, "The costume header is cut short");

    const TDecoderHandle handle = decoder.Open(file.Path(), file.At({0}));
    TCelInfo info;
    // Valid cels are 0 to 2, so 3 is the first index past the end and -1 lies just below the
    // start.
    for (int32_t n : {3, -1})
        ExpectError([&] { decoder.GetCelInfo(handle, n, info); }, Format("Invalid cel index: %d", {n}));
    TAnimationChannels channels;
    ExpectError([&] { decoder.GetAnimationChannels(handle, 3, channels); }, "Invalid animation index: 3");
}

TEST(ClassicCostumeDecoder, PixelsThatEndEarlyOrBorrowFromNowhereAreErrors)
{
    TClassicParts parts = threePictures(true, 0x58, 16, 4);
    // The last picture's runs are cut: the payload loses its last 4 bytes.
    Bytes payload = ClassicCostumeBlock(parts);
    // These 14 bytes are the chunk header (8), the size (4) and "CO" (2). They are rebuilt below
    // from the shortened payload, so the sizes agree again and only the last picture's runs are
    // damaged.
    payload.erase(payload.begin(), payload.begin() + 14);
    payload.resize(payload.size() - 4);
    const Bytes block = Chunk("COST", Concat({U32LE(uint32_t(payload.size() + 6)), fixtures::Text("CO"), payload}));
    TClassicParts borrowing;
    borrowing.Format = 0x61;
    borrowing.PaletteSize = 32;
    borrowing.Tables = {{0}};
    borrowing.LimbTable[2] = 0;
    // Limb numbers run from 0 to 15, so limb 17 can never be found.
    borrowing.Pictures = {TClassicPicture{TCel{2, 2, {}}, 3, true, 17, 0}};
    TOpenFile file("ends.bin", Concat({block, ClassicCostumeBlock(borrowing)}));
    TClassicCostumeDecoder decoder(file.Context());
    const TDecoderHandle cut = decoder.Open(file.Path(), file.At({0}));
    // Open has already succeeded by now: damaged pixels are reported only when their cel is
    // decoded.
    ExpectError([&] { DecodeCostumeCel(decoder, cut, 2); }, "The data of cel 2 ends early");
    const TDecoderHandle borrower = decoder.Open(file.Path(), file.At({1}));
    ExpectError([&] { DecodeCostumeCel(decoder, borrower, 0); },
                "Cel 0 borrows the pixels of limb 17, which does not exist");
}

namespace {

// Name becomes the suffix of the test's name, so it must be unique and hold only letters, digits
// or underscores.
struct TTableLayoutCase {
    const char *Name;
    bool Version6;
    uint8_t Format;
    bool TablesFirst;
};

// Limbs 0 and 1 have tables of two and three pictures, the ones the
// animations use; every other limb's table offset points where the tables
// end. The pictures' runs of two colours, read as a table, would name
// "pictures" inside the costume.
TClassicParts unusedLimbsAtTablesEnd(const TTableLayoutCase &c)
{
    TClassicParts parts;
    parts.Version6 = c.Version6;
    parts.Format = c.Format;
    parts.Tables = {{0, 1}, {2, 3, 4}};
    for (int limb = 0; limb < 16; ++limb)
        parts.LimbTable[limb] = limb < 2 ? limb : kTablesEnd;
    for (int n = 0; n < 5; ++n)
        parts.Pictures.push_back(picture(12 + n, 10, 2, 4));
    // Picture 4 takes its pixels from picture 1, so its expected width must drop from 16 to 13 to
    // fit those 130 pixels. The height is 10 in both.
    if (c.Format == 0x60) {
        for (TClassicPicture &p : parts.Pictures)
            p.Shared = true;
        parts.Pictures[4].BorrowLimb = 0;  // the pixels of limb 0's second picture
        parts.Pictures[4].BorrowEntry = 1;
        parts.Pictures[4].Cel.Pixels = parts.Pictures[1].Cel.Pixels;
        parts.Pictures[4].Cel.Width = parts.Pictures[1].Cel.Width;
    }
    parts.Commands = {0, 1, 0, 1, 2};
    // The third number counts the commands after the first: limb 0 plays commands 0 to 1 and limb
    // 1 commands 2 to 4. Their values reach entry 1 and entry 2, the last of each limb's table.
    parts.Animations = {{}, {{0, 0, 1}, {1, 2, 2}}, {{1, kLimbStops, 0}}};
    parts.TablesFirst = c.TablesFirst;
    return parts;
}

class ClassicCostumeTables : public testing::TestWithParam<TTableLayoutCase> {};

} // namespace

TEST_P(ClassicCostumeTables, EveryPictureOnceAndNoOther)
{
    const TClassicParts parts = unusedLimbsAtTablesEnd(GetParam());
    TOpenFile file("tables.bin", ClassicCostumeBlock(parts));
    TClassicCostumeDecoder decoder(file.Context());
    const TDecoderHandle handle = decoder.Open(file.Path(), file.At({0}));
    TCostumeInfo info;
    decoder.GetCostumeInfo(handle, info);
    // A larger count would mean that the bytes at the tables' end were read as a table for limbs 2
    // to 15.
    ASSERT_EQ(info.CelCount, 5);
    for (int32_t n = 0; n < 5; ++n) {
        const TDecodedImage cel = DecodeCostumeCel(decoder, handle, n);
        EXPECT_EQ(cel.Info.Height, 10);
        EXPECT_EQ(cel.Pixels, parts.Pictures[size_t(n)].Cel.Pixels) << "cel " << n;
    }
    // LimbCels turns a limb's table entry into a cel number; a limb whose table starts at the
    // tables' end has no entries.
    EXPECT_EQ(decoder.Data(handle).LimbCels[0], (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(decoder.Data(handle).LimbCels[1], (std::vector<int32_t>{2, 3, 4}));
    EXPECT_TRUE(decoder.Data(handle).LimbCels[2].empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, ClassicCostumeTables,
                         testing::Values(TTableLayoutCase{"version6", true, 0x58, false},
                                         TTableLayoutCase{"version5", false, 0x58, false},
                                         TTableLayoutCase{"borrowing", true, 0x60, false},
                                         TTableLayoutCase{"tablesFirst", true, 0x58, true},
                                         TTableLayoutCase{"version5TablesFirst", false, 0x58, true}),
                         [](const testing::TestParamInfo<TTableLayoutCase> &info) { return info.param.Name; });

// Limb 1's table starts at the second entry of limb 0's: limb 0's table is
// still read as far as its animation draws.
TEST(ClassicCostumeDecoder, TablesCoverThePicturesTheAnimationsDraw)
{
    TClassicParts parts;
    parts.Tables = {{0, 1, 2}};
    parts.LimbTable[0] = 0;
    parts.LimbTable[1] = 0;
    // Limb 1's table begins at entry 1, inside limb 0's. If a table simply ended where the next
    // one starts, limb 0 would keep only entry 0.
    parts.LimbTableEntry[1] = 1;
    parts.Pictures = {picture(2, 2, 16, 4), picture(3, 2, 16, 4), picture(4, 2, 16, 4)};
    // The single command draws entry 2 of limb 0, so that table must be read up to three entries.
    parts.Commands = {2};
    parts.Animations = {{{0, 0, 0}}};
    TOpenFile file("overlap.bin", ClassicCostumeBlock(parts));
    TClassicCostumeDecoder decoder(file.Context());
    const TDecoderHandle handle = decoder.Open(file.Path(), file.At({0}));
    EXPECT_EQ(decoder.Data(handle).Cels.size(), 3u);
    EXPECT_EQ(decoder.Data(handle).LimbCels[0], (std::vector<int32_t>{0, 1, 2}));
    // Overlapping entries share cel numbers: limb 1's entries 0 and 1 are cels 1 and 2, not new
    // cels.
    EXPECT_EQ(decoder.Data(handle).LimbCels[1], (std::vector<int32_t>{1, 2}));
    const TAnimationSteps steps = decoder.GetAnimationSteps(handle, 0);
    ASSERT_EQ(steps.Steps.size(), 1u);
    ASSERT_EQ(steps.Steps[0].size(), 1u);
    // Command value 2 goes through limb 0's entries {0, 1, 2} to cel 2, which a table cut at limb
    // 1's start could not supply.
    EXPECT_EQ(steps.Steps[0][0].Cel, 2);
}
