// The later engine's BM pictures: header, raw and packed images.
#include "decoderBM.h"
#include "decoderTestSupport.h"
#include "uDecodedImage.h"
#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>
#include <utility>

using namespace dectest;
using namespace fixtures;

namespace {

struct TImage {
    int32_t Width, Height;
    Bytes Data;  // raw pixels, or the packed stream
};

// A BM block: header of 128 bytes, then width, height, [packed size,] data.
Bytes bm(int32_t codec, int32_t bits, const std::vector<TImage> &images, int32_t count = -1)
{
    Bytes header = Concat({Text("BM  F"), Filled(3, 0), U32LE(codec), U32LE(0),
                           U32LE(count < 0 ? uint32_t(images.size()) : uint32_t(count)),
                           U32LE(5), U32LE(7), Filled(8, 0), U32LE(bits)});
    header.resize(128, 0);
    for (const TImage &image : images) {
        header = Concat({header, U32LE(image.Width), U32LE(image.Height)});
        if (codec == BMLayout::CodecCompressed)
            header = Concat({header, U32LE(uint32_t(image.Data.size()))});
        header = Concat({header, image.Data});
    }
    return header;
}

TBlock &entry(TOpenFile &file, int n) { return file.At({0, n}); }

TOpenFile bundleOf(const std::string &name, const std::vector<Bytes> &bms)
{
    std::vector<BundleEntry> entries;
    for (size_t i = 0; i < bms.size(); ++i)
        entries.push_back({"pic" + std::to_string(i) + ".bm", bms[i]});
    return TOpenFile(name, LongNameBundle(entries, false));
}

std::vector<uint8_t> unpack(const Bytes &data, size_t size)
{
    std::vector<uint8_t> out(size, 0xEE);
    out.resize(UnpackBMStream(data, out));
    return out;
}

TEST(BMStream, LiteralBitsComeFromTheSameWord)
{
    // Word 0x0001: bit 1 = literal 'A'; then 0,0 = short match, e = f = 0,
    // byte 0xFF: distance -1, three bytes.
    EXPECT_EQ(unpack(Bytes{0x01, 0x00, 'A', 0xFF}, 16), (Bytes{'A', 'A', 'A', 'A'}));
}

TEST(BMStream, MatchesAndTheEndMarker)
{
    struct {
        const char *Label;
        Bytes Stream;
        Bytes Expected;
    } cases[] = {
        // bits 1,1,1 literals; 0,1 long match b0=0xFD b1=0xF1: n = 4,
        // distance = 0xF*256 + 0xFD - 4096 = -3.
        {"long match", {0x17, 0x00, 'a', 'b', 'c', 0xFD, 0xF1}, {'a', 'b', 'c', 'a', 'b', 'c', 'a'}},
        // literal, then long match with b1 = 0xF0 (n = 3) and c = 0: the end.
        {"end marker", {0x05, 0x00, 'x', 0xFF, 0xF0, 0x00, 'y'}, {'x'}},
        // literal, long match b1 = 0xF0 with c = 4: five bytes from -1.
        {"long count", {0x05, 0x00, 'q', 0xFF, 0xF0, 0x04}, {'q', 'q', 'q', 'q', 'q', 'q'}},
        // bits 1, 0, 0, e = 1, f = 1: six bytes from -1.
        {"short match 6", {0x19, 0x00, 'k', 0xFF}, {'k', 'k', 'k', 'k', 'k', 'k', 'k'}},
        // a match reaching before the output's start ends the picture.
        {"before start", {0x01, 0x00, 'z', 0xFD}, {'z'}},
        {"empty", {}, {}},
        {"half word", {0x01}, {}},
        {"literal missing", {0x01, 0x00}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(unpack(c.Stream, 32), c.Expected) << c.Label;
}

TEST(BMStream, WordsReloadAfterSixteenBits)
{
    // 16 literal bits, then the next word (read before the 16th literal's
    // byte) holds one more literal bit.
    Bytes stream = {0xFF, 0xFF};
    for (int i = 0; i < 15; ++i)
        stream.push_back(uint8_t('a' + i));
    stream.insert(stream.end(), {0x01, 0x00, 'p', 'q'});
    Bytes expected;
    for (int i = 0; i < 15; ++i)
        expected.push_back(uint8_t('a' + i));
    expected.insert(expected.end(), {'p', 'q'});
    EXPECT_EQ(unpack(stream, 64), expected);
}

TEST(BMStream, NeverWritesPastTheOutput)
{
    std::vector<uint8_t> out(5, 0);
    const Bytes stream = {0x05, 0x00, 'm', 0xFF, 0xF0, 0xFF};  // a 256-byte run
    EXPECT_EQ(UnpackBMStream(stream, out), 5u);
    EXPECT_EQ(out, (std::vector<uint8_t>(5, 'm')));
}

TEST(BMDecoder, HeaderAndImagesOfARawPicture)
{
    const Bytes first = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};  // 3 x 2 at 16 bits
    const Bytes second = {9, 0, 8, 0};                         // 2 x 1
    TOpenFile file = bundleOf("raw.lab", {bm(0, 16, {{3, 2, first}, {2, 1, second}})});
    TBMDecoder decoder(file.Context());
    TBlock &block = entry(file, 0);
    EXPECT_EQ(decoder.GetDisplayName(block), "BM Image");
    EXPECT_EQ(decoder.GetImageCount(file.Path(), block), 2);
    TImageInfo info;
    decoder.GetImageInfo(file.Path(), block, info, 1);
    EXPECT_EQ(info.X, 5);
    EXPECT_EQ(info.Y, 7);
    EXPECT_EQ(info.Width, 2);
    EXPECT_EQ(info.Height, 1);
    EXPECT_EQ(info.BitsPerPixel, 16);

    TDecodedImage image = DecodeImage(decoder, file.Path(), block, 0);
    EXPECT_FALSE(image.HasPalette);
    EXPECT_EQ(image.RowBytes, 6);
    EXPECT_EQ(image.Pixels, first);
    EXPECT_EQ(DecodeImage(decoder, file.Path(), block, 1).Pixels, second);
}

TEST(BMDecoder, PackedPicture)
{
    const Bytes stream = {0x05, 0x00, 0x11, 0xFF, 0xF0, 0x06};  // 8 bytes of 0x11
    TOpenFile file = bundleOf("packed.lab", {bm(3, 16, {{2, 2, stream}, {1, 1, {0x01, 0x00, 0x22}}})});
    TBMDecoder decoder(file.Context());
    TBlock &block = entry(file, 0);
    EXPECT_EQ(DecodeImage(decoder, file.Path(), block, 0).Pixels, Bytes(8, 0x11));
    // The second image starts after the first's packed size.
    EXPECT_EQ(DecodeImage(decoder, file.Path(), block, 1).Pixels, (Bytes{0x22, 0}));
}

TEST(BMDecoder, BadIndexesNoPaletteAndUnknownCodecs)
{
    TOpenFile file = bundleOf("bad.lab", {bm(0, 16, {{1, 1, {1, 2}}}), bm(5, 16, {{1, 1, {1, 2}}})});
    TBMDecoder decoder(file.Context());
    TBlock &block = entry(file, 0);
    TImageInfo info;
    for (int32_t n : {1, -1}) {
        try {
            decoder.GetImageInfo(file.Path(), block, info, n);
            ADD_FAILURE() << n;
        } catch (const EDecoderError &e) {
            EXPECT_EQ(std::string(e.what()), Format("Invalid index: %d", {n}));
        }
        Bytes pixels(2, 0xEE);
        EXPECT_THROW(decoder.Decode(file.Path(), block, pixels, n), EDecoderError);
        EXPECT_EQ(pixels, Bytes(2, 0xEE));
    }
    TPaletteBuffer palette{};
    try {
        decoder.GetPalette(file.Path(), block, palette, 0);
        ADD_FAILURE();
    } catch (const EDecoderError &e) {
        EXPECT_EQ(std::string(e.what()), "Palettes not supported");
    }
    Bytes pixels(2, 0xEE);
    decoder.Decode(file.Path(), entry(file, 1), pixels, 0);
    EXPECT_EQ(pixels, Bytes(2, 0xEE));
}

TEST(BMDecoder, DamagedSizesStayInsideTheBuffers)
{
    // Sizes far beyond the data: a raw image cut short, a packed size past
    // the block, a count that walks off the block.
    const Bytes tail = {7, 7, 7, 7};
    Bytes packedTooLong = bm(3, 16, {{2, 2, {0x01, 0x00, 0x33}}});
    packedTooLong[136 + 3] = 0x7F;
    TOpenFile file = bundleOf("damaged.lab", {bm(0, 16, {{1000, 1000, tail}}), packedTooLong, bm(0, 16, {{1, 1, {1, 2}}}, 50)});
    TBMDecoder decoder(file.Context());
    Bytes pixels(16, 0);
    decoder.Decode(file.Path(), entry(file, 0), pixels, 0);
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 5), (Bytes{7, 7, 7, 7, 0}));
    EXPECT_FALSE(file.Warnings().empty());

    Bytes packed(8, 0);
    decoder.Decode(file.Path(), entry(file, 1), packed, 0);
    EXPECT_EQ(packed[0], 0x33);

    TImageInfo info;
    EXPECT_THROW(decoder.GetImageInfo(file.Path(), entry(file, 2), info, 30), EDecoderError);
    // A buffer smaller than the picture gets only what fits.
    Bytes one(1, 0);
    decoder.Decode(file.Path(), entry(file, 2), one, 0);
    EXPECT_EQ(one[0], 1);
}

TEST(BMDecoder, AnImageIsNoTallerThanItsDataCanDescribe)
{
    // 39 x 2,593,280 pixels claimed for 4 bytes of raw data or a 3-byte
    // packed stream: cut to what 256 pixels a byte allow, said once an image
    // however often its size is asked for.
    const Bytes tail = {7, 7, 7, 7};
    TOpenFile file = bundleOf("tall.lab", {bm(0, 16, {{39, 2593280, tail}}), bm(3, 16, {{39, 2593280, {1, 0, 9}}})});
    TBMDecoder decoder(file.Context());
    for (const auto &[n, dataBytes] : std::vector<std::pair<int, int64_t>>{{0, 4}, {1, 3}}) {
        SCOPED_TRACE(n);
        const size_t warningsBefore = file.Warnings().size();
        TImageInfo info;
        decoder.GetImageInfo(file.Path(), entry(file, n), info, 0);
        EXPECT_EQ(info.Width, 39);
        EXPECT_EQ(info.Height, dataBytes * 256 / 39);
        const TDecodedImage image = DecodeImage(decoder, file.Path(), entry(file, n), 0);
        EXPECT_EQ(image.Pixels.size(), size_t(39 * info.Height * 2));
        EXPECT_EQ(image.Pixels[0], n == 0 ? 7 : 9);
        const std::vector<std::string> added(file.Warnings().begin() + warningsBefore, file.Warnings().end());
        EXPECT_EQ(std::count_if(added.begin(), added.end(),
                                [](const std::string &w) { return w.find("it is cut to 39 x") != std::string::npos; }),
                  1);
    }
}

TEST(BMDecoder, WalkingPastAnImageOfImpossibleSizeIsAnError)
{
    // Width and height near 2^31 and a huge depth: multiplied out they would
    // overflow; the walk to the next image stops with an error instead.
    Bytes huge = bm(0, 16, {{1, 1, {1, 2}}, {1, 1, {3, 4}}});
    huge[36] = 0xC0, huge[37] = 0xE0, huge[38] = 0xFF, huge[39] = 0x7F;  // bits per pixel
    huge[128] = 0xFF, huge[129] = 0xFF, huge[130] = 0xFF, huge[131] = 0x7F;  // width
    huge[132] = 0xFF, huge[133] = 0xFF, huge[134] = 0xFF, huge[135] = 0x7F;  // height
    TOpenFile file = bundleOf("huge.lab", {huge});
    TBMDecoder decoder(file.Context());
    TImageInfo info;
    ExpectError([&] { decoder.GetImageInfo(file.Path(), entry(file, 0), info, 1); },
                "BM image 1 lies outside its block");
}

} // namespace
