// Our TGA reader: every kind of picture the format has, checked pixel for
// pixel against FFmpeg's reader; run-length packets over row ends; files
// that end early or claim what they do not hold.
#include "decoderTestSupport.h"
#include "ffmpegPictureOracle.h"

#include "uErrors.h"
#include "uTgaPicture.h"

#include <gtest/gtest.h>

using fixtures::Bytes;
using fixtures::Concat;
using fixtures::U16LE;

namespace {

constexpr int kWidth = 5, kHeight = 3;

struct TgaLayout {
    uint8_t Type;
    uint8_t Bits;
    uint8_t Descriptor;  // opacity bits; 0x20 top row first, 0x10 right to left
    uint8_t MapBits = 0;
};

Bytes header(const TgaLayout &l, size_t mapEntries, uint16_t mapFirst = 0)
{
    const Bytes id = {'i', 'd'};
    return Concat({Bytes{uint8_t(id.size()), uint8_t(mapEntries ? 1 : 0), l.Type}, U16LE(mapFirst),
                   U16LE(uint32_t(mapEntries)), Bytes{l.MapBits}, U16LE(0), U16LE(0), U16LE(kWidth),
                   U16LE(kHeight), Bytes{l.Bits, l.Descriptor}, id});
}

// One stored pixel n of the picture at the layout's depth: colours that
// differ in every channel, and opacities that are not all full.
Bytes storedPixel(const TgaLayout &l, int n)
{
    const uint8_t mapped = l.Type == 1 || l.Type == 9;
    if (mapped || l.Type == 3 || l.Type == 11)
        return l.Bits == 8 ? Bytes{uint8_t(mapped ? n % 7 : 17 * n)} : Bytes{uint8_t(17 * n), uint8_t(255 - 8 * n)};
    switch (l.Bits) {
    case 15:
    case 16: return U16LE(uint32_t(n * 0x0421 + 3) & 0x7FFF);
    case 24: return Bytes{uint8_t(10 * n), uint8_t(200 - 9 * n), uint8_t(7 * n + 1)};
    default: return Bytes{uint8_t(10 * n), uint8_t(200 - 9 * n), uint8_t(7 * n + 1), uint8_t(n % 3 ? 255 : 16 * n)};
    }
}

// A 5 x 3 picture: the plain kinds pixel after pixel, the run-length kinds
// in packets of one repeated pixel over a row end, then raw packets.
Bytes tgaFile(const TgaLayout &l)
{
    Bytes map;
    const size_t mapEntries = l.MapBits ? 7 : 0;
    for (size_t n = 0; n < mapEntries; ++n)
        map = Concat({map, l.MapBits == 24 ? Bytes{uint8_t(30 * n), uint8_t(n), uint8_t(255 - 30 * n)}
                                           : Bytes{uint8_t(30 * n), uint8_t(n), uint8_t(255 - 30 * n), uint8_t(40 * n)}});
    Bytes data;
    if (l.Type < 9) {
        for (int n = 0; n < kWidth * kHeight; ++n)
            data = Concat({data, storedPixel(l, n)});
    } else {
        data = Concat({Bytes{0x80 | 6}, storedPixel(l, 1)});  // 7 pixels: row 0 and two of row 1
        data = Concat({data, Bytes{7}});                      // 8 raw pixels
        for (int n = 0; n < 8; ++n)
            data = Concat({data, storedPixel(l, n + 2)});
    }
    return Concat({header(l, mapEntries), map, data});
}

Bytes decoded(const Bytes &file, bool *whole = nullptr)
{
    const TTgaHeader h = ReadTgaHeader(file);
    Bytes pixels(size_t(h.Width) * size_t(h.Height) * 4);
    const bool complete = DecodeTga(file, pixels);
    if (whole)
        *whole = complete;
    return pixels;
}

} // namespace

TEST(TgaPicture, EveryKindReadsAsFFmpegReadsIt)
{
    const TgaLayout layouts[] = {
        {2, 32, 0x08},       {2, 32, 0x28},       {2, 24, 0x20},       {2, 24, 0x10},
        {2, 16, 0x00},       {2, 15, 0x00},       {1, 8, 0x00, 24},    {1, 8, 0x28, 32},
        {3, 8, 0x00},        {10, 32, 0x08},      {10, 24, 0x20},      {10, 16, 0x00},
        {9, 8, 0x20, 24},    {11, 8, 0x00},
    };
    int compared = 0;
    for (const TgaLayout &l : layouts) {
        const std::string what = "type " + std::to_string(l.Type) + " at " + std::to_string(l.Bits) +
                                 " bits, descriptor " + std::to_string(l.Descriptor);
        const Bytes file = tgaFile(l);
        bool whole = false;
        const Bytes ours = decoded(file, &whole);
        EXPECT_TRUE(whole) << what;
        const std::string path = dectest::ScratchFolder() + "/kind.tga";
        fixtures::WriteFile(path, file);
        const Bytes reference = dectest::DecodedByFFmpeg(path, ours.size());
        if (reference.empty())
            continue;
        ++compared;
        EXPECT_EQ(ours, reference) << what;
    }
    if (compared == 0)
        GTEST_SKIP() << "ffmpeg is not there to compare with";
}

TEST(TgaPicture, RunsCrossRowsAndRowsStandInTheOrderTheHeaderSays)
{
    // 24 bits, top row first: row 0 and the start of row 1 are pixel 1
    // repeated; pixels 2..9 follow as they are.
    const Bytes ours = decoded(tgaFile({10, 24, 0x20}));
    const auto at = [&](int x, int y) {
        const size_t i = size_t(y * kWidth + x) * 4;
        return Bytes(ours.begin() + std::ptrdiff_t(i), ours.begin() + std::ptrdiff_t(i + 4));
    };
    const Bytes one = {10, 191, 8, 255};
    EXPECT_EQ(at(0, 0), one);
    EXPECT_EQ(at(4, 0), one);
    EXPECT_EQ(at(1, 1), one);
    EXPECT_EQ(at(2, 1), (Bytes{20, 182, 15, 255})) << "the first raw pixel follows the run";
    EXPECT_EQ(at(4, 2), (Bytes{90, 119, 64, 255}));
    // Bottom row first: the first stored row is the picture's last.
    const Bytes flipped = decoded(tgaFile({10, 24, 0x00}));
    EXPECT_EQ(Bytes(flipped.begin() + 2 * kWidth * 4, flipped.begin() + 2 * kWidth * 4 + 4), one);
    // Top row first from the right (FFmpeg's reader leaves such rows
    // unmirrored): the first stored pixel is the top right one.
    const Bytes fromRight = decoded(tgaFile({2, 24, 0x30}));
    EXPECT_EQ(Bytes(fromRight.begin() + (kWidth - 1) * 4, fromRight.begin() + kWidth * 4), (Bytes{0, 200, 1, 255}));
    EXPECT_EQ(Bytes(fromRight.begin(), fromRight.begin() + 4), (Bytes{40, 164, 29, 255}));
}

// A true-colour picture may carry a colour map it does not use, of any
// depth (even none): it is passed over.
TEST(TgaPicture, AnUnusedColourMapIsPassedOver)
{
    const Bytes plain = tgaFile({2, 24, 0x20});
    const Bytes expected = decoded(plain);
    for (const uint8_t mapBits : {24, 0}) {
        Bytes file = plain;
        file[1] = 1;
        file[5] = 2;
        file[7] = mapBits;
        file.insert(file.begin() + 18 + 2, size_t(2 * (mapBits / 8)), 0xEE);
        EXPECT_EQ(decoded(file), expected) << int(mapBits);
        // Where the file ends after the header, nothing is read past it.
        file.resize(18 + 2 + size_t(2 * (mapBits / 8)));
        bool whole = true;
        decoded(file, &whole);
        EXPECT_FALSE(whole) << int(mapBits);
    }
}

TEST(TgaPicture, AShortFileShowsWhatItHoldsAndTheRestBlack)
{
    for (const uint8_t type : {2, 10}) {
        Bytes file = tgaFile({type, 24, 0x20});
        const Bytes whole = decoded(file);
        file.resize(file.size() - 5);  // the last two pixels (or one and a part)
        bool complete = true;
        const Bytes cut = decoded(file, &complete);
        EXPECT_FALSE(complete) << int(type);
        const size_t kept = size_t(kWidth * kHeight - 2) * 4;
        EXPECT_TRUE(std::equal(cut.begin(), cut.begin() + std::ptrdiff_t(kept), whole.begin())) << int(type);
        EXPECT_EQ(Bytes(cut.end() - 4, cut.end()), (Bytes{0, 0, 0, 255})) << int(type);
    }
}

TEST(TgaPicture, KindsWeDoNotReadAndDamagedHeadersAreRefused)
{
    Bytes noMap = tgaFile({1, 8, 0x00, 24});
    noMap[1] = 0;  // colour-mapped without a map
    Bytes mapCut = tgaFile({1, 8, 0x00, 24});
    mapCut.resize(18 + 2 + 10);
    Bytes noPixels = tgaFile({2, 24, 0x00});
    noPixels[12] = noPixels[13] = 0;
    const Bytes cases[] = {tgaFile({2, 8, 0x00}), tgaFile({3, 24, 0x00}), noMap, mapCut, noPixels,
                           Bytes(17, 0)};
    for (const Bytes &file : cases)
        EXPECT_THROW(ReadTgaHeader(file), EDecoderError) << testing::PrintToString(Bytes(file.begin(), file.begin() + std::min<size_t>(18, file.size())));
    // Too little room for what the header claims is refused before a write.
    const Bytes file = tgaFile({2, 24, 0x00});
    Bytes room(kWidth * kHeight * 4 - 1, 7);
    EXPECT_THROW(DecodeTga(file, room), EDecoderError);
    EXPECT_EQ(room, Bytes(room.size(), 7));
}
