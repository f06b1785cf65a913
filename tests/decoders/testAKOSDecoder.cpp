// The AKOS costume decoder on costumes built in code: counts, colours, each
// coder, animation channels and damaged costumes.
#include "costumeFixtures.h"
#include "decoderAKOS.h"
#include "costumeTestSupport.h"
#include "uCostumeCodecs.h"
#include "uDecodedCel.h"
#include "uFormat.h"

using namespace dectest;
using namespace costumefix;

namespace {

using TOpenCostume = TOpenedCostume<TAKOSCostumeDecoder>;

// Fills the fields that depend on the coder and leaves the others at their TAKOSParts defaults. A
// codec other than akColumnRuns gets its cels encoded as row runs, so a test for a third coder has
// to fill CelData itself.
TAKOSParts partsWith(uint16_t codec, int32_t paletteSize, const std::vector<TCel> &cels)
{
    TAKOSParts parts;
    parts.Codec = codec;
    parts.PaletteSize = paletteSize;
    for (const TCel &cel : cels) {
        parts.Sizes.push_back({cel.Width, cel.Height});
        // Column runs pack colour and run length together, so the palette size decides how many
        // bits are left for the length: 16 colours leave 4. The cels must therefore be encoded for
        // the same palette size that goes into the header.
        if (codec == akColumnRuns)
            parts.CelData.push_back(EncodeColumnRuns(cel, ColumnRunLengthBits(paletteSize)));
        else
            parts.CelData.push_back(EncodeRowRuns(cel));
    }
    return parts;
}

// One run of the codec test. PaletteSize also limits the colours of the pattern, so that they fit
// the coder.
struct TCodecCase {
    uint16_t Codec;
    int32_t PaletteSize;
};

class AKOSCodecs : public testing::TestWithParam<TCodecCase> {};

} // namespace

// A round trip: pictures are encoded by the fixtures and must come back from the decoder pixel for
// pixel, for each codec and palette size listed below.
TEST_P(AKOSCodecs, CelsDecodeToTheirPictures)
{
    const TCodecCase c = GetParam();
    // The sizes cover an odd rectangle, a width of 300 that does not fit in one byte, and a single
    // pixel. Three cels in one costume also show that each is found by its own offset.
    const std::vector<TCel> cels = {PatternCel(5, 7, c.PaletteSize), PatternCel(300, 2, c.PaletteSize),
                                    PatternCel(1, 1, c.PaletteSize)};
    TOpenCostume costume("codec.bin", AKOSBlock(partsWith(c.Codec, c.PaletteSize, cels)));
    TCostumeInfo info;
    costume.Decoder.GetCostumeInfo(costume.Handle, info);
    EXPECT_EQ(info.CelCount, 3);
    EXPECT_EQ(info.PaletteSize, c.PaletteSize);
    for (size_t n = 0; n < cels.size(); ++n) {
        const TDecodedImage image = DecodeCostumeCel(costume.Decoder, costume.Handle, int32_t(n));
        EXPECT_EQ(image.Info.Width, cels[n].Width);
        EXPECT_EQ(image.Info.Height, cels[n].Height);
        EXPECT_EQ(image.Info.BitsPerPixel, 8);
        // The position comes from the fixture's defaults, since partsWith sets only the size. The
        // animation tests expect the same -3, 7 for cels that no limb has moved.
        EXPECT_EQ(image.Info.X, -3);
        EXPECT_EQ(image.Info.Y, 7);
        EXPECT_EQ(image.Pixels, cels[n].Pixels) << "cel " << n;
    }
    // Warnings do not make a call fail, so they are checked separately.
    EXPECT_TRUE(costume.File.Warnings().empty());
}

// Column runs are tried with each palette size that changes their split of colour and length bits,
// row runs with a full palette of 256.
INSTANTIATE_TEST_SUITE_P(Coders, AKOSCodecs,
                         testing::Values(TCodecCase{akColumnRuns, 16}, TCodecCase{akColumnRuns, 32},
                                         TCodecCase{akColumnRuns, 64}, TCodecCase{akRowRuns, 256}));

TEST(AKOSDecoder, NameKindAndCounts)
{
    TAKOSParts parts = partsWith(akColumnRuns, 16, {PatternCel(2, 2, 16)});
    // Three animations against one cel, so that mixing up the two counts would show.
    parts.AnimationCount = 3;
    TOpenCostume costume("counts.bin", AKOSBlock(parts));
    TBlock &block = costume.File.At({0});
    EXPECT_TRUE(costume.Decoder.CanDecode(costume.File.Path(), block));
    EXPECT_EQ(costume.Decoder.GetDisplayName(block), "Costume");
    EXPECT_EQ(costume.Decoder.GetKindNumber(), dkCostume);
    TCostumeInfo info;
    costume.Decoder.GetCostumeInfo(costume.Handle, info);
    EXPECT_EQ(info.AnimationCount, 3);
    EXPECT_EQ(info.CelCount, 1);
    EXPECT_EQ(info.PaletteSize, 16);
}

TEST(AKOSDecoder, ThePaletteIsTheRGBSColours)
{
    TOpenCostume costume("rgbs.bin", AKOSBlock(partsWith(akColumnRuns, 16, {PatternCel(2, 2, 16)})));
    TPaletteBuffer palette;
    // A filler that marks the entries GetPalette leaves alone.
    palette.fill(0xAA);
    costume.Decoder.GetPalette(costume.Handle, palette);
    // The fixture's colour i is red i, green 2i, blue 3i, so colour 5 must give 5, 10, 15. Three
    // different factors reveal swapped channels.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(palette[3 * i], i);
        EXPECT_EQ(palette[3 * i + 1], 2 * i);
        EXPECT_EQ(palette[3 * i + 2], 3 * i);
    }
    EXPECT_EQ(palette[48], 0xAA);  // the entries beyond the costume's stay
}

TEST(AKOSDecoder, WithoutRGBSTheColoursComeFromTheRoom)
{
    // The costume keeps its list of colour numbers but loses their RGB values, which the decoder
    // must then look up in the room.
    TAKOSParts parts = partsWith(akColumnRuns, 16, {PatternCel(2, 2, 16)});
    parts.WithRGBS = false;
    Bytes clut;
    for (int i = 0; i < 256; ++i)
        clut.insert(clut.end(), {uint8_t(255 - i), uint8_t(i), 9});
    TOpenFile file("room.bin", Chunk("LFLF", Concat({Chunk("ROOM", Chunk("CLUT", clut)), AKOSBlock(parts)})));
    TAKOSCostumeDecoder decoder(file.Context());
    // The costume is the second child of "LFLF", beside the "ROOM" that holds the colours. For
    // colour 3 the lookup goes to room colour 19, which is red 236 and green 19.
    const TDecoderHandle handle = decoder.Open(file.Path(), file.At({0, 1}));
    TPaletteBuffer palette{};
    decoder.GetPalette(handle, palette);
    for (int i = 0; i < 16; ++i) {  // colour i is room colour 16 + i
        EXPECT_EQ(palette[3 * i], 255 - (16 + i));
        EXPECT_EQ(palette[3 * i + 1], 16 + i);
    }
    EXPECT_TRUE(file.Warnings().empty());

    // With no room at all, grey levels, and a warning.
    TOpenFile alone("alone.bin", AKOSBlock(parts));
    TAKOSCostumeDecoder other(alone.Context());
    // The buffer still holds the room's colours, with 239 and 224 at the two places checked, so 0
    // and 255 can only come from this call.
    other.GetPalette(other.Open(alone.Path(), alone.At({0})), palette);
    EXPECT_EQ(palette[0], 0);
    EXPECT_EQ(palette[3 * 15], 255);
    EXPECT_EQ(alone.Warnings().size(), 1u);
}

TEST(AKOSDecoder, BitPackedCelsAreDrawn)
{
    // Built by hand because partsWith would encode this codec's cel as row runs.
    TAKOSParts parts;
    parts.Codec = akBitPackedRows;
    parts.Sizes = {{2, 2}};
    parts.CelData = {Bytes{4, 5, 0x00}};  // colour 5, kept three times
    TOpenCostume costume("packed.bin", AKOSBlock(parts));
    EXPECT_EQ(DecodeCostumeCel(costume.Decoder, costume.Handle, 0).Pixels, (Bytes{5, 5, 5, 5}));
}

TEST(AKOSDecoder, AnimationChannelsFollowTheMask)
{
    TAKOSParts parts = partsWith(akColumnRuns, 16, {PatternCel(2, 2, 16)});
    // The offset table takes three words, hence the first animation at 6. Its mask and two types
    // fill 4 bytes, the next one's mask and single type 3, which gives 10 and 13.
    parts.AnimationCount = 3;
    // Animation 0 at 6: bits 15 and 13 with types 1 and 6; animation 1 at
    // 10: bit 0 with type 0; animation 2 at 13: type 9.
    parts.Channels = Concat({U16LE(6), U16LE(10), U16LE(13), U16LE(0xA000), Bytes{1, 6}, U16LE(0x0001), Bytes{0},
                             U16LE(0x8000), Bytes{9}});
    TOpenCostume costume("channels.bin", AKOSBlock(parts));
    TAnimationChannels channels;
    // Filled with a value that is no channel, to show that limbs missing from the mask are set to
    // zero and not skipped.
    channels.fill(0xEE);
    costume.Decoder.GetAnimationChannels(costume.Handle, 0, channels);
    // The mask is read from its top bit down: bit 15 is limb 0, bit 13 limb 2 and bit 0 limb 15.
    // The types are translated on the way, 1 to 1, 6 to 3 and 0 to 2.
    TAnimationChannels expected{};
    expected[0] = 1;
    expected[2] = 3;
    EXPECT_EQ(channels, expected);
    costume.Decoder.GetAnimationChannels(costume.Handle, 1, channels);
    // Limbs 0 and 2 are expected to be zero again, so results of the previous call must not linger
    // in the reused array.
    expected = {};
    expected[15] = 2;
    EXPECT_EQ(channels, expected);
    ExpectError([&] { costume.Decoder.GetAnimationChannels(costume.Handle, 2, channels); }, "Unknown channel type: 9");
    ExpectError([&] { costume.Decoder.GetAnimationChannels(costume.Handle, 3, channels); },
                "Invalid animation index: 3");
}

TEST(AKOSDecoder, DamagedCostumesGiveClearErrors)
{
    const TCel cel = PatternCel(4, 4, 16);
    TAKOSParts good = partsWith(akColumnRuns, 16, {cel});

    TAKOSParts cut = good;
    cut.CelData[0].resize(cut.CelData[0].size() / 2);
    // The size is changed after encoding, so the cel data stays valid for 16 colours and the
    // header alone is wrong.
    TAKOSParts badPalette = partsWith(akColumnRuns, 16, {cel});
    badPalette.PaletteSize = 24;
    TAKOSParts badCodec = good;
    badCodec.Codec = 7;
    // The eight bytes kept cover row 0 but not row 1. The row coder's own reason is expected after
    // the cel number.
    TAKOSParts cutRows = partsWith(akRowRuns, 16, {cel});
    cutRows.CelData[0].resize(8);

    struct TCase {
        const char *Name;
        TAKOSParts Parts;
        std::string Message;
    };
    const std::vector<TCase> cases = {
        {"cut", cut, "The data of cel 0 ends early"},
        {"palette", badPalette, "Invalid palette size: 24"},
        {"codec", badCodec, "Unknown AKOS codec 7"},
        {"rows", cutRows, "The data of cel 0 ends early: The picture data ends before row 1"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Opening stands outside ExpectError: a costume with any of these damages must still open,
        // and the error comes when the cel is decoded.
        TOpenCostume costume(std::string(c.Name) + ".bin", AKOSBlock(c.Parts));
        ExpectError([&] { DecodeCostumeCel(costume.Decoder, costume.Handle, 0); }, c.Message);
    }

    TOpenCostume costume("index.bin", AKOSBlock(good));
    TCelInfo info;
    // With a single cel, 1 is just past the end and -1 lies below the range.
    for (int32_t n : {1, -1})
        ExpectError([&] { costume.Decoder.GetCelInfo(costume.Handle, n, info); }, Format("Invalid cel index: %d", {n}));
    // The picture needs 16 bytes, one for each pixel.
    Bytes small(3);
    ExpectError([&] { costume.Decoder.DecodeCel(costume.Handle, 0, small); },
                "The image buffer of 3 bytes is too small for 4 x 4 pixels");
    TCostumeInfo costumeInfo;
    ExpectError([&] { costume.Decoder.GetCostumeInfo(99, costumeInfo); },
                "Invalid costume handle: 99");
    // After closing, the old number must be refused just like the 99 that was never given out.
    costume.Decoder.Close(costume.Handle);
    ExpectError([&] { costume.Decoder.GetCelInfo(costume.Handle, 0, info); },
                Format("Invalid costume handle: %d", {costume.Handle}));
}

TEST(AKOSDecoder, OffsetsOutsideTheirBlocksAreErrors)
{
    const TCel cel = PatternCel(4, 4, 16);
    const Bytes data = EncodeColumnRuns(cel, 4);
    // The blocks are put together by hand to get offsets that do not fit. The header announces two
    // cels, so that both pass the index check and fail at their offsets.
    const Bytes header = Concat({U16LE(1), U16LE(0), U16LE(1), U16LE(2), U16LE(1)});
    const Bytes cels = Concat({Chunk("AKCI", Concat({U16LE(4), U16LE(4)})), Chunk("AKCD", data)});
    // Cel 0's data lies beyond AKCD; cel 1's header beyond AKCI.
    const Bytes offsets = Chunk("AKOF", Concat({U32LE(5000), U16LE(0), U32LE(0), U16LE(200)}));
    // An "AKOF" entry is a 32-bit data offset and a 16-bit header offset. Each cel has one bad
    // offset and one of 0, so each error has a single cause. "AKCH" is present but empty, too
    // short even for animation 0's offset.
    TOpenCostume costume("outside.bin", Chunk("AKOS", Concat({Chunk("AKHD", header), Chunk("AKPL", Filled(16, 0)),
                                                              Chunk("AKCH", Bytes{}), offsets, cels})));
    ExpectError([&] { DecodeCostumeCel(costume.Decoder, costume.Handle, 0); },
                "The data of cel 0 lies outside \"AKCD\"");
    TCelInfo info;
    ExpectError([&] { costume.Decoder.GetCelInfo(costume.Handle, 1, info); },
                "The header of cel 1 lies outside \"AKCI\"");
    TAnimationChannels channels;
    ExpectError([&] { costume.Decoder.GetAnimationChannels(costume.Handle, 0, channels); },
                "The channels of animation 0 lie outside \"AKCH\"");
}

TEST(AKOSDecoder, MissingSubBlocksAreErrors)
{
    const Bytes header = Chunk("AKHD", Concat({U16LE(1), U16LE(0), U16LE(1), U16LE(1), U16LE(1)}));
    // Two costumes side by side: the first has no header, the second has a header and colours but
    // neither cels nor channels.
    TOpenFile file("missing.bin", Concat({Chunk("AKOS", Chunk("AKPL", Filled(16, 0))),
                                          Chunk("AKOS", Concat({header, Chunk("AKPL", Filled(16, 0))}))}));
    TAKOSCostumeDecoder decoder(file.Context());
    ExpectError([&] { decoder.Open(file.Path(), file.At({0})); }, "Block \"AKHD\" not found");
    // Only the header's absence stops Open here. "AKOF" and "AKCH" are missed when a cel or an
    // animation is asked for, so the handle is valid until then.
    const TDecoderHandle handle = decoder.Open(file.Path(), file.At({1}));
    TCelInfo info;
    ExpectError([&] { decoder.GetCelInfo(handle, 0, info); }, "Block \"AKOF\" not found");
    TAnimationChannels channels;
    ExpectError([&] { decoder.GetAnimationChannels(handle, 0, channels); }, "Block \"AKCH\" not found");
}
