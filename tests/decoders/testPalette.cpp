// Palettes of game blocks and the two built-in 16-colour palettes.
#include "decoderPalette.h"
#include "decoderTestSupport.h"
#include "uDecodedImage.h"
#include "uErrors.h"
#include "uFormat.h"

#include <functional>

using namespace dectest;
using namespace fixtures;

namespace {

// Colours whose bytes tell where they came from: colour i is (i, i+1, i+2)
// plus a base.
Bytes colours(int count, uint8_t base = 0)
{
    // Three bytes a colour, so a count of 0 gives an empty payload.
    Bytes out(size_t(count) * 3);
    // Byte i belongs to colour i / 3, component i % 3: byte 601 is the second component of colour
    // 200 and holds base + 201. Sums above 255 wrap, so with base 0 the last byte of colour 255 is
    // 257 - 256 = 1.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = uint8_t(base + i / 3 + i % 3);
    return out;
}

// A palette decoded twice, over buffers of two different fillings: the
// bytes written are the leading bytes on which the two agree.
struct TDecoded {
    // The buffer that was filled with 0xEE beforehand; bytes the decoder left alone still hold
    // that value.
    TPaletteBuffer Colours;
    // Counts from the start of the buffer up to the first untouched byte, so anything written
    // after a gap would not show here.
    size_t Written;
};

// An error thrown by either decoding passes straight to the caller; calls that should fail go to
// the decoder directly instead.
TDecoded decodeTwice(TPaletteDecoder &decoder, const std::string &fileName, TBlock &block, int32_t n)
{
    TPaletteBuffer a, b;
    // The two fillings must differ: an untouched byte then reads 0xEE in one buffer and 0x11 in
    // the other, while a written byte is the same in both.
    a.fill(0xEE);
    b.fill(0x11);
    decoder.DecodePalette(fileName, block, a, n);
    decoder.DecodePalette(fileName, block, b, n);
    size_t written = 0;
    // The size check ends the loop when the decoder fills the whole buffer and no difference turns
    // up.
    while (written < a.size() && a[written] == b[written])
        ++written;
    return {a, written};
}

TEST(SimplePalette, ClutHasItsPaletteAndTheAmigaPaletteFromColour16)
{
    TOpenFile file("clut.bin", Chunk("CLUT", colours(256)));
    TSimplePaletteDecoder decoder(file.Context());
    TBlock &clut = file.At({0});
    // 256 colours take 768 bytes; the size also counts the 8 bytes of the chunk header.
    ASSERT_EQ(clut.Size, 776);
    EXPECT_TRUE(decoder.CanDecode(file.Path(), clut));
    EXPECT_EQ(decoder.GetDisplayName(clut), "Palette");
    EXPECT_EQ(decoder.GetPaletteCount(file.Path(), clut), 2);
    EXPECT_EQ(decoder.GetColourCount(file.Path(), clut, 0), 256);
    // The second palette starts at colour 16 of the same block, which leaves 256 - 16 = 240.
    EXPECT_EQ(decoder.GetColourCount(file.Path(), clut, 1), 240);
    EXPECT_EQ(decoder.GetPaletteName(file.Path(), clut, 0), "Palette 0");
    EXPECT_EQ(decoder.GetPaletteName(file.Path(), clut, 1), "Amiga Palette");

    const TDecoded stored = decodeTwice(decoder, file.Path(), clut, 0);
    const TDecoded amiga = decodeTwice(decoder, file.Path(), clut, 1);
    EXPECT_EQ(stored.Written, 768u);
    EXPECT_EQ(stored.Colours[3 * 200 + 1], uint8_t(201));
    EXPECT_EQ(amiga.Written, 240u * 3);
    // Skipping 16 colours means skipping 48 bytes, so the 720 bytes of the second palette equal
    // the stored ones from byte 48 on.
    EXPECT_TRUE(std::equal(amiga.Colours.begin(), amiga.Colours.begin() + 720, stored.Colours.begin() + 48));
}

TEST(SimplePalette, SmallClutsHaveAnEmptyAmigaPalette)
{
    // Sizes up to the 16 colours that the second palette skips: taking 16 away must stop at 0 and
    // not go negative for 0, 1 or 15.
    for (int count : {0, 1, 15, 16}) {
        TOpenFile file("small-clut.bin", Chunk("CLUT", colours(count)));
        TSimplePaletteDecoder decoder(file.Context());
        TBlock &clut = file.At({0});
        EXPECT_EQ(decoder.GetColourCount(file.Path(), clut, 0), count);
        EXPECT_EQ(decoder.GetColourCount(file.Path(), clut, 1), 0) << count;
        EXPECT_EQ(decodeTwice(decoder, file.Path(), clut, 0).Written, size_t(count) * 3);
        EXPECT_EQ(decodeTwice(decoder, file.Path(), clut, 1).Written, 0u) << count;
    }
}

TEST(SimplePalette, PayloadsBeyond256ColoursAreCut)
{
    // 300 colours are 900 bytes, more than the 768 that 256 colours take. The two-colour block
    // after it shows that a short payload is not filled up to 256.
    TOpenFile file("big.bin", Concat({Chunk("APAL", colours(300)), Chunk("RGBS", colours(2, 9))}));
    TSimplePaletteDecoder decoder(file.Context());
    TBlock &apal = file.At({0});
    EXPECT_EQ(decoder.GetPaletteCount(file.Path(), apal), 1);
    EXPECT_EQ(decoder.GetColourCount(file.Path(), apal, 0), 256);
    const TDecoded big = decodeTwice(decoder, file.Path(), apal, 0);
    EXPECT_EQ(big.Written, 768u);
    // The last byte kept is the third component of colour 255: 257, which wraps to 1.
    EXPECT_EQ(big.Colours[767], uint8_t(255 + 2));
    const TDecoded small = decodeTwice(decoder, file.Path(), file.At({1}), 0);
    EXPECT_EQ(small.Written, 6u);
    EXPECT_EQ(small.Colours[0], 9);
}

TEST(SimplePalette, SmushPaletteCountsOnlyItsContents)
{
    // NPAL's stored size leaves out the header; all 256 colours are read.
    TOpenFile file("npal.bin", ChunkContents("ANIM", Concat({ChunkContents("AHDR", Filled(794, 0)),
                                                             ChunkContents("NPAL", colours(256, 1))})));
    TSimplePaletteDecoder decoder(file.Context());
    // The path gives one child index per level: the first block of the file, then its second
    // child, after AHDR.
    TBlock &npal = file.At({0, 1});
    ASSERT_EQ(npal.Spec->Tag, "NPAL");
    EXPECT_EQ(decoder.GetColourCount(file.Path(), npal, 0), 256);
    const TDecoded decoded = decodeTwice(decoder, file.Path(), npal, 0);
    EXPECT_EQ(decoded.Written, 768u);
    // Base 1 makes the last byte 258, which wraps to 2. Had the last 8 bytes been taken for a
    // header and dropped, this one would be missing.
    EXPECT_EQ(decoded.Colours[767], uint8_t(1 + 255 + 2));
}

// Builds PALS around WRAP around an OFFS list followed by the APAL blocks. The number of offsets
// and the number of palettes are separate arguments because the decoder takes its palette count
// from OFFS and the colours from APAL.
Bytes pals(int offsets, int apals)
{
    Bytes offs;
    for (int i = 0; i < offsets; ++i)
        offs = Concat({offs, U32LE(uint32_t(8 + 4 * offsets + 8 * i))});
    // With three offsets this block is 8 + 12 = 20 bytes long, which is also the first value in
    // the list.
    Bytes wrap = Chunk("OFFS", offs);
    for (int i = 0; i < apals; ++i)
        wrap = Concat({wrap, Chunk("APAL", colours(4 + i, uint8_t(10 * i)))});
    return Chunk("PALS", Chunk("WRAP", wrap));
}

TEST(SimplePalette, PalsCountsOffsetsAndDecodesTheNthApal)
{
    TOpenFile file("pals.bin", pals(3, 3));
    TSimplePaletteDecoder decoder(file.Context());
    TBlock &block = file.At({0});
    EXPECT_EQ(decoder.GetPaletteCount(file.Path(), block), 3);
    // Each APAL has its own length and first byte, so a mixed-up index shows: n = 2 must give 6
    // colours, 18 bytes and a first byte of 20.
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(decoder.GetColourCount(file.Path(), block, n), 4 + n);
        EXPECT_EQ(decoder.GetPaletteName(file.Path(), block, n), Format("Palette %d", {n}));
        const TDecoded decoded = decodeTwice(decoder, file.Path(), block, n);
        EXPECT_EQ(decoded.Written, size_t(4 + n) * 3);
        EXPECT_EQ(decoded.Colours[0], uint8_t(10 * n));
    }
    // One past the end, the colour count is a quiet 0, while decoding the same index below is an
    // error.
    EXPECT_EQ(decoder.GetColourCount(file.Path(), block, 3), 0);
    TPaletteBuffer buffer{};
    ExpectError([&] { decoder.DecodePalette(file.Path(), block, buffer, 3); }, "Invalid palette index: 3");
    ExpectError([&] { decoder.DecodePalette(file.Path(), block, buffer, -1); }, "Invalid palette index: -1");
    // The index is checked before anything is written, so the zeroed buffer is still zero after
    // both failures.
    EXPECT_EQ(buffer, TPaletteBuffer{});
}

TEST(SimplePalette, PalsWithoutWrapOrOffs)
{
    TOpenFile file("pals-bad.bin", Concat({Chunk("PALS", Chunk("APAL", colours(4))),
                                           Chunk("PALS", Chunk("WRAP", Chunk("APAL", colours(4))))}));
    TSimplePaletteDecoder decoder(file.Context());
    TBlock &noWrap = file.At({0});
    TPaletteBuffer buffer{};
    // Asking for the number of palettes is harmless on a block without WRAP and gives 0; asking
    // for colours or decoding throws.
    EXPECT_EQ(decoder.GetPaletteCount(file.Path(), noWrap), 0);
    ExpectError([&] { decoder.DecodePalette(file.Path(), noWrap, buffer, 0); }, "Block \"WRAP\" not found");
    ExpectError([&] { decoder.GetColourCount(file.Path(), noWrap, 0); }, "Block \"WRAP\" not found");
    TBlock &noOffs = file.At({1});
    // Without OFFS there is nothing to count, yet the APAL inside WRAP is still found by its
    // position, so palette 0 reports its 4 colours.
    EXPECT_EQ(decoder.GetPaletteCount(file.Path(), noOffs), 0);
    EXPECT_EQ(decoder.GetColourCount(file.Path(), noOffs, 0), 4);
}

TEST(SimplePalette, AnimationHeaderOf802BytesOnly)
{
    // Version, frame count, one more word, the palette, then the rest.
    Bytes header = Concat({U16LE(2), U16LE(10), U16LE(0), colours(256, 7), Filled(20, 0)});
    // The header holds 6 + 768 + 20 = 794 bytes, 802 with the chunk header. The second file block
    // is two bytes longer and must be refused.
    TOpenFile file("ahdr.bin", Concat({ChunkContents("ANIM", ChunkContents("AHDR", header)),
                                       ChunkContents("ANIM", ChunkContents("AHDR", Concat({header, Bytes{0, 0}})))}));
    TSimplePaletteDecoder decoder(file.Context());
    TBlock &good = file.At({0, 0});
    ASSERT_EQ(good.Size, 802);
    EXPECT_TRUE(decoder.CanDecode(file.Path(), good));
    EXPECT_EQ(decoder.GetDisplayName(good), "Initial Video Palette");
    EXPECT_EQ(decoder.GetPaletteCount(file.Path(), good), 1);
    EXPECT_EQ(decoder.GetColourCount(file.Path(), good, 0), 256);
    EXPECT_EQ(decoder.GetPaletteName(file.Path(), good, 0), "Palette 0");
    const TDecoded decoded = decodeTwice(decoder, file.Path(), good, 0);
    EXPECT_EQ(decoded.Written, 768u);
    // A first byte of 7 shows that decoding starts after the three leading words; the last byte is
    // 264, wrapped to 8.
    EXPECT_EQ(decoded.Colours[0], 7);
    EXPECT_EQ(decoded.Colours[767], uint8_t(7 + 255 + 2));

    TBlock &bad = file.At({1, 0});
    TPaletteBuffer buffer{};
    EXPECT_FALSE(decoder.CanDecode(file.Path(), bad));
    // Decoding repeats the size check itself and does not rely on the caller having asked
    // CanDecode.
    ExpectError([&] { decoder.DecodePalette(file.Path(), bad, buffer, 0); }, "Unknown AHDR block");
}

TEST(SimplePalette, OldFormatPaletteGivesTwoEqualPalettes)
{
    // The payload starts with a 16-bit length in bytes, 60 for 20 colours, which is not part of
    // the palette.
    TOpenFile file("pa.bin", OldChunk("RO", OldChunk("PA", Concat({U16LE(3 * 20), colours(20, 3)}))));
    TSimplePaletteDecoder decoder(file.Context());
    TBlock &pa = file.At({0, 0});
    ASSERT_EQ(pa.Spec->Tag, "PA");
    EXPECT_EQ(decoder.GetPaletteCount(file.Path(), pa), 2);
    const TDecoded first = decodeTwice(decoder, file.Path(), pa, 0);
    const TDecoded second = decodeTwice(decoder, file.Path(), pa, 1);
    // Both buffers began as 0xEE, so this compares the untouched remainder as well as the 60 bytes
    // written.
    EXPECT_EQ(first.Colours, second.Colours);
    EXPECT_EQ(decoder.GetColourCount(file.Path(), pa, 1), 20);
    EXPECT_EQ(first.Written, 60u);
    EXPECT_EQ(first.Colours[0], 3);
}

TEST(Palette16, TwoFixedPalettesOfSixteenColours)
{
    // An empty block is enough, since the colours come from built-in tables and not from the file.
    TOpenFile file("p16.bin", Chunk("LECF", {}));
    TPalette16Decoder decoder(file.Context());
    TBlock &block = file.At({0});
    EXPECT_EQ(decoder.GetPaletteCount(file.Path(), block), 2);
    EXPECT_EQ(decoder.GetColourCount(file.Path(), block, 0), 16);
    EXPECT_EQ(decoder.GetPaletteName(file.Path(), block, 0), "C64 Palette");
    EXPECT_EQ(decoder.GetPaletteName(file.Path(), block, 1), "EGA Palette");

    struct {
        int32_t Number;
        const TPalette16 &Colours;
    } cases[] = {{0, C64Palette()}, {1, EGAPalette()}};
    for (const auto &c : cases) {
        // The 16 colours, the rest of the first 256 bytes cleared, the
        // remainder as it was.
        const TDecoded decoded = decodeTwice(decoder, file.Path(), block, c.Number);
        // 48 bytes of colours and 208 zeros; the limit is 256 bytes, not 256 colours.
        EXPECT_EQ(decoded.Written, 256u);
        EXPECT_TRUE(std::equal(c.Colours.begin(), c.Colours.end(), decoded.Colours.begin()));
        EXPECT_TRUE(std::all_of(decoded.Colours.begin() + 48, decoded.Colours.begin() + 256,
                                [](uint8_t b) { return b == 0; }));
    }
    // The tables: the C64 repeats two colours, the EGA ends in white.
    EXPECT_TRUE(std::equal(C64Palette().begin() + 24, C64Palette().begin() + 27, C64Palette().begin() + 30));
    EXPECT_TRUE(std::equal(C64Palette().begin() + 33, C64Palette().begin() + 36, C64Palette().begin() + 45));
    EXPECT_EQ(EGAPalette()[45], 255);
    // Bytes 18 and 19 are the red and green of colour 6.
    EXPECT_EQ(EGAPalette()[18], 171);
    EXPECT_EQ(EGAPalette()[19], 87);

    // An unknown number writes nothing and raises no error, unlike the simple decoder's PALS
    // blocks, where it throws.
    for (int32_t n : {2, 3, -1})
        EXPECT_EQ(decodeTwice(decoder, file.Path(), block, n).Written, 0u) << n;
}

TEST(DecodedPalette, NameCountAndColoursTogether)
{
    TOpenFile file("clut2.bin", Chunk("CLUT", colours(20, 5)));
    TSimplePaletteDecoder decoder(file.Context());
    // Palette 1 of 20 colours keeps 20 - 16 = 4. Its first byte is that of colour 16, 5 + 16 = 21,
    // and byte 12, just after the fourth colour, is zero.
    TDecodedPalette amiga = DecodePalette(decoder, file.Path(), file.At({0}), 1);
    EXPECT_EQ(amiga.Name, "Amiga Palette");
    EXPECT_EQ(amiga.ColourCount, 4);
    EXPECT_EQ(amiga.Colours[0], 5 + 16);
    EXPECT_EQ(amiga.Colours[12], 0);
}

} // namespace
