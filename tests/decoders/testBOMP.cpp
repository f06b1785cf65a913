// Run-length coded rows: codes, row lengths, damage.
#include "stripTestEncoders.h"
#include "uBOMP.h"
#include "uErrors.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using stripenc::Bytes;

namespace {

// Checks the row decoder on single rows and on whole pictures. A stored row is a 16-bit length
// word, low byte first, followed by codes; a code's low bit picks repeat or copy, and the rest
// plus one is the pixel count. Pictures are decoded into buffers prefilled with this value, so
// pixels the decoder left alone can be told from decoded ones, and warnings are collected to show
// where damage was noticed.
constexpr uint8_t kFill = 0xEE;

struct TRowsResult {
    Bytes Pixels;
    std::vector<std::string> Warnings;
};

TRowsResult decodeRows(const Bytes &data, size_t firstRow, int width, int height)
{
    TRowsResult result{Bytes(size_t(width) * size_t(height), kFill), {}};
    TLogger log;
    // The sink must be in place before decoding starts, or the warnings the tests count would be
    // missed.
    log.SetSink([&](TLogLevel, const std::string &m) { result.Warnings.push_back(m); });
    DecodeBOMPRows(data, firstRow, result.Pixels, width, height, log);
    return result;
}

// Puts the length word before the codes: six code bytes give 06 00 and then the six.
Bytes row(const Bytes &codes)
{
    Bytes out;
    out.reserve(codes.size() + 2);
    out.push_back(uint8_t(codes.size()));
    out.push_back(uint8_t(codes.size() >> 8));
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(BOMPRows, DecodesWhatWasEncoded)
{
    // A code covers at most 128 pixels (0xFF >> 1, plus 1), so a row of 300 needs at least three.
    for (int width : {1, 7, 45, 300}) {
        const int height = 13;
        const Bytes picture = stripenc::MakePicture(width, height, 8, unsigned(width));
        Bytes data(18, 0x55);  // a header before the first row
        const Bytes rows = stripenc::EncodeBOMPRows(picture, width, height);
        data.insert(data.end(), rows.begin(), rows.end());
        const TRowsResult r = decodeRows(data, 18, width, height);
        EXPECT_EQ(r.Pixels, picture) << width;
        EXPECT_TRUE(r.Warnings.empty()) << width;
    }
}

TEST(BOMPRows, OddCodesRepeatEvenCodesCopy)
{
    Bytes pixels(5, kFill);
    // 0x03 is odd: 1 + 1 = 2 pixels of 9. 0x02 is even: copy two bytes. 0x00 copies one, which
    // fills the fifth pixel.
    EXPECT_TRUE(DecodeBOMPRow(Bytes{0x03, 9, 0x02, 1, 2, 0x00, 3}, pixels.data(), 5));
    EXPECT_EQ(pixels, (Bytes{9, 9, 1, 2, 3}));
}

TEST(BOMPRows, CodesLongerThanTheRowAreCutAtItsEnd)
{
    Bytes pixels(5, kFill);
    EXPECT_TRUE(DecodeBOMPRow(Bytes{0xFF, 7}, pixels.data(), 5));
    EXPECT_EQ(pixels, Bytes(5, 7));
    pixels.assign(5, kFill);
    // After two copied pixels three are left. 0xFE asks for 128 and only four bytes follow, yet
    // the row is whole because three are enough.
    EXPECT_TRUE(DecodeBOMPRow(Bytes{0x02, 1, 2, 0xFE, 3, 4, 5, 6}, pixels.data(), 5));
    EXPECT_EQ(pixels, (Bytes{1, 2, 3, 4, 5}));
}

TEST(BOMPRows, TheLengthWordAloneFindsTheNextRow)
{
    // Row 0 says 6 bytes but needs 2; row 1 follows the 6 bytes.
    const Bytes data = concat({row({0xFF, 7, 0x11, 0x22, 0x33, 0x44}), row({0x09, 4})});
    const TRowsResult r = decodeRows(data, 0, 5, 2);
    EXPECT_EQ(r.Pixels, (Bytes{7, 7, 7, 7, 7, 4, 4, 4, 4, 4}));
    EXPECT_TRUE(r.Warnings.empty());
}

TEST(BOMPRows, DamageEndsARowOrThePictureWithAWarning)
{
    // Three whole rows, then the data stops before row 3's length word.
    const Bytes whole = concat({row({0x07, 1}), row({0x07, 2}), row({0x07, 3})});
    // Rows 3 and 4 are both missing, but decoding stops at the first of them, so there is one
    // warning and the last eight pixels keep the fill.
    TRowsResult r = decodeRows(whole, 0, 4, 5);
    ASSERT_EQ(r.Warnings.size(), 1u);
    EXPECT_NE(r.Warnings[0].find("row 3"), std::string::npos) << r.Warnings[0];
    EXPECT_EQ(r.Pixels, concat({Bytes(4, 1), Bytes(4, 2), Bytes(4, 3), Bytes(8, kFill)}));

    // Row 1 is cut inside a copy; row 0 is whole; row 1 keeps what it had.
    Bytes cut = concat({row({0x07, 1}), Bytes{8, 0, 0x06, 5, 6}});
    r = decodeRows(cut, 0, 4, 2);
    ASSERT_EQ(r.Warnings.size(), 1u);
    EXPECT_NE(r.Warnings[0].find("Row 1"), std::string::npos) << r.Warnings[0];
    EXPECT_EQ(r.Pixels, (Bytes{1, 1, 1, 1, 5, 6, kFill, kFill}));

    // A first row past the data, and a length word pointing far away.
    r = decodeRows(whole, 1000, 4, 1);
    EXPECT_EQ(r.Pixels, Bytes(4, kFill));
    EXPECT_EQ(r.Warnings.size(), 1u);
    // Length 0xFFFF does not spoil row 0, whose code 0x07 finds its four pixels; it only puts row
    // 1 past the data.
    r = decodeRows(concat({Bytes{0xFF, 0xFF, 0x07, 9}, whole}), 0, 4, 3);
    EXPECT_EQ(r.Pixels, concat({Bytes(4, 9), Bytes(8, kFill)}));
    EXPECT_EQ(r.Warnings.size(), 1u);
}

TEST(BOMPRows, ZeroSizeDrawsNothingAndASmallBufferIsRefused)
{
    const Bytes data = row({0x07, 1});
    TLogger log;
    Bytes pixels(4, kFill);
    DecodeBOMPRows(data, 0, pixels, 0, 1, log);
    DecodeBOMPRows(data, 0, pixels, 4, 0, log);
    EXPECT_EQ(pixels, Bytes(4, kFill));
    // A 4 x 1 picture needs four bytes and the span offers three.
    EXPECT_THROW(DecodeBOMPRows(data, 0, std::span<uint8_t>(pixels).first(3), 4, 1, log), EDecoderError);
}

TEST(BOMPRows, RandomBytesNeverWriteOutsideThePicture)
{
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round) {
        const int width = 1 + int(random() % 60), height = 1 + int(random() % 20);
        Bytes data(random() % 400);
        // A quarter of the bytes are kept below 8, which as codes mean runs of at most four pixels
        // and as high length bytes mean shorter rows.
        for (uint8_t &b : data)
            b = uint8_t(random() % 4 == 0 ? random() % 8 : random());
        const size_t guard = 32;
        Bytes buffer(size_t(width) * size_t(height) + guard, kFill);
        TLogger log;
        DecodeBOMPRows(data, random() % 20, std::span<uint8_t>(buffer).first(size_t(width) * size_t(height)), width,
                       height, log);
        // The decoder was given only the picture's part of the buffer, so a changed guard byte
        // means it wrote past the end.
        for (size_t i = buffer.size() - guard; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], kFill) << "round " << round;
    }
}
