// Whole tiles of delta strips decoded side by side in vector lanes must give
// exactly the picture that decoding strip by strip gives: clean pictures of
// every delta code and of heights that do and do not fill whole blocks of
// eight rows, see-through colours over a background, tiles with mixed codes,
// and pictures whose last strips are cut short.
#include "stripTestEncoders.h"
#include "uStripCodecs.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

using stripenc::Bytes;

namespace {

constexpr uint8_t kFill = 0xEE;

struct TDecoded {
    Bytes Pixels;
    std::vector<std::string> Warnings;
};

// Decodes over the background, side by side or strip by strip.
TDecoded decode(const Bytes &block, int width, int height, bool sideBySide, const Bytes &background,
                int32_t transparent = -1)
{
    TDecoded out;
    out.Pixels = background;
    TLogger log;
    log.SetSink([&](TLogLevel, const std::string &message) { out.Warnings.push_back(message); });
    TStripDecoder decoder;
    decoder.SetSideBySide(sideBySide);
    decoder.DecodePicture(TStripLayout{block, std::span<const uint8_t>(block).subspan(8), 0}, out.Pixels, width,
                          height, log, transparent);
    return out;
}

void expectSameBothWays(const Bytes &block, int width, int height, const Bytes &background,
                        int32_t transparent = -1)
{
    const TDecoded together = decode(block, width, height, true, background, transparent);
    const TDecoded alone = decode(block, width, height, false, background, transparent);
    EXPECT_EQ(together.Warnings, alone.Warnings);
    ASSERT_EQ(together.Pixels.size(), alone.Pixels.size());
    for (size_t i = 0; i < alone.Pixels.size(); ++i)
        ASSERT_EQ(together.Pixels[i], alone.Pixels[i])
            << "pixel (" << i % size_t(width) << ", " << i / size_t(width) << ")";
}

std::vector<uint8_t> deltaCodes()
{
    std::vector<uint8_t> codes{7};
    for (int group : {10, 20, 30, 40, 60, 80, 100, 120})
        for (int bits = 4; bits <= 8; ++bits)
            codes.push_back(uint8_t(group + bits));
    return codes;
}

// 41 strips: four tiles taken together, a lone tile and a strip that is no
// whole tile.
constexpr int kWidth = 41 * 8;

} // namespace

TEST(StripSideBySide, EveryDeltaCodeDecodesExactlyWhateverTheTilesAndHeight)
{
    if (!TStripLockstep::Available())
        GTEST_SKIP() << "this processor has no 512-bit vectors: strips are only decoded one by one here";
    // Widths of 41, 48 and 56 strips take the tiles four and one, four and
    // two, four and three at a time.
    for (int width : {kWidth, 48 * 8, 56 * 8})
        for (uint8_t code : deltaCodes())
            for (int height : {1, 7, 9, 40}) {
                SCOPED_TRACE("width " + std::to_string(width) + ", code " + std::to_string(code) + ", height " +
                             std::to_string(height));
                const int bits = code == 7 ? 8 : code % 10;
                const Bytes picture = stripenc::MakePicture(width, height, bits, code * 7u + unsigned(height));
                const Bytes block = stripenc::EncodePicture(picture, width, height, code);
                const TDecoded decoded = decode(block, width, height, true, Bytes(picture.size(), kFill));
                EXPECT_TRUE(decoded.Warnings.empty());
                ASSERT_EQ(decoded.Pixels, picture);
            }
}

TEST(StripSideBySide, SeeThroughColourKeepsTheBackground)
{
    if (!TStripLockstep::Available())
        GTEST_SKIP() << "this processor has no 512-bit vectors";
    const int height = 21;
    const Bytes background = stripenc::MakePicture(kWidth, height, 8, 99);
    for (uint8_t code : {38, 46, 124, 128}) {
        SCOPED_TRACE("code " + std::to_string(code));
        const Bytes picture = stripenc::MakePicture(kWidth, height, code % 10, code);
        const Bytes block = stripenc::EncodePicture(picture, kWidth, height, code);
        const uint8_t transparent = picture[3 * kWidth + 70];
        const TDecoded decoded = decode(block, kWidth, height, true, background, transparent);
        size_t seeThrough = 0;
        for (size_t i = 0; i < picture.size(); ++i) {
            ASSERT_EQ(decoded.Pixels[i], picture[i] == transparent ? background[i] : picture[i]) << "pixel " << i;
            seeThrough += picture[i] == transparent;
        }
        EXPECT_GT(seeThrough, 0u);
    }
}

TEST(StripSideBySide, TilesOfMixedCodesFallBackStripByStrip)
{
    const int height = 12;
    const Bytes picture = stripenc::MakePicture(kWidth, height, 8, 5);
    std::vector<Bytes> strips;
    for (int s = 0; s < kWidth / 8; ++s) {
        // Tile 1 has one strip of another code, tile 3 one of another bit count.
        const uint8_t code = s == 12 ? 28 : s == 27 ? 107 : 108;
        strips.push_back(stripenc::EncodeStrip(stripenc::StripOf(picture, kWidth, height, s), height, code));
    }
    const Bytes block = stripenc::BuildStripBlock(strips);
    expectSameBothWays(block, kWidth, height, Bytes(picture.size(), kFill));
}

TEST(StripSideBySide, CutStripsAreDrawnUpToTheCutAsStripByStrip)
{
    // The last strips are too short to read ahead in: they run from copies,
    // and those that run out are decoded again one by one.
    const Bytes background = stripenc::MakePicture(kWidth, 30, 8, 3);
    for (uint8_t code : {7, 18, 28, 108, 38, 128})
        for (size_t cut : {1u, 40u, 200u}) {
            SCOPED_TRACE("code " + std::to_string(code) + ", " + std::to_string(cut) + " bytes cut");
            const int height = 30;
            const Bytes picture = stripenc::MakePicture(kWidth, height, code == 7 ? 8 : code % 10, code + 11u);
            Bytes block = stripenc::EncodePicture(picture, kWidth, height, code);
            block.erase(block.end() - std::ptrdiff_t(cut), block.end());
            expectSameBothWays(block, kWidth, height, Bytes(picture.size(), kFill));
            expectSameBothWays(block, kWidth, height, background, picture[kWidth + 3]);
        }
}

TEST(StripSideBySide, StripOutsideTheDataInATileFallsBack)
{
    const int height = 10;
    const Bytes picture = stripenc::MakePicture(kWidth, height, 8, 8);
    Bytes block = stripenc::EncodePicture(picture, kWidth, height, 18);
    // Strip 9 (in the second tile) points past the end.
    for (int i = 0; i < 4; ++i)
        block[size_t(8 + 9 * 4 + i)] = 0xFF;
    const Bytes fill(picture.size(), kFill);
    expectSameBothWays(block, kWidth, height, fill);
    const TDecoded decoded = decode(block, kWidth, height, true, fill);
    ASSERT_EQ(decoded.Warnings.size(), 1u);
    EXPECT_NE(decoded.Warnings[0].find("Strip 9"), std::string::npos) << decoded.Warnings[0];
}
