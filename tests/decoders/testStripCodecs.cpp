// The strip methods of room and object pictures: every code against a small
// encoder, hand-made streams for the corner cases of each method, the
// transparent codes, and damaged pictures.
#include "stripTestEncoders.h"
#include "uErrors.h"
#include "uStripCodecs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using stripenc::Bytes;

namespace {

// Buffers start filled with this value, so a pixel that still holds it counts as never written. A
// picture may contain 0xEE itself, which would hide a missed pixel, so the cut-strip test keeps
// its colours to 7 bits.
constexpr uint8_t kFill = 0xEE;  // what the caller left in the buffer

// Collects messages of every level, since the sink ignores the level argument. An empty list
// therefore means the decoder logged nothing at all. The sink captures this, so an instance must
// stay where it was built while its Log is in use.
struct TLogCapture {
    TLogger Log;
    std::vector<std::string> Warnings;
    TLogCapture()
    {
        Log.SetSink([this](TLogLevel, const std::string &message) { Warnings.push_back(message); });
    }
};

// The offset table starts at byte 8 and its entries count from the start of the block, hence the
// base of 0. The spans point into the block, which must outlive the layout and hold at least 8
// bytes, or subspan is undefined.
TStripLayout blockLayout(const Bytes &block)
{
    return TStripLayout{block, std::span<const uint8_t>(block).subspan(8), 0};
}

// The default of -1 lies outside the colour range 0 to 255, so no pixel is skipped unless a test
// names a colour.
Bytes decodeBlock(const Bytes &block, int width, int height, TLogCapture &log, int32_t transparent = -1)
{
    Bytes pixels(size_t(width) * size_t(height), kFill);
    DecodeStrips(blockLayout(block), pixels, width, height, log.Log, transparent);
    return pixels;
}

// Decodes one strip of the given height into a buffer 8 pixels wide.
Bytes decodeOne(const Bytes &data, int height, TStripStatus *status = nullptr, int32_t transparent = -1)
{
    // The buffer holds exactly height rows of 8 pixels and the row step passed below is also 8, so
    // the result is the strip alone in row order.
    Bytes pixels(size_t(height) * 8, kFill);
    TStripStatus s = DecodeStrip(data, pixels.data(), 8, height, transparent);
    if (status)
        *status = s;
    return pixels;
}

uint8_t at(const Bytes &strip, int x, int y)
{
    return strip[size_t(y) * 8 + size_t(x)];
}

// Five single-digit codes plus eight groups of five, 45 in all. The group is the tens part and the
// last digit is the colour width, so 120 and 8 give 128, which still fits a byte.
std::vector<uint8_t> allCodes()
{
    std::vector<uint8_t> codes{1, 2, 3, 4, 7};
    for (int group : {10, 20, 30, 40, 60, 80, 100, 120})
        for (int bits = 4; bits <= 8; ++bits)
            codes.push_back(uint8_t(group + bits));
    return codes;
}

// Meant for the codes of allCodes only: 64 gives 4 and 128 gives 8, while 1, 2, 3, 4 and 7 have no
// width digit and carry whole bytes.
int colourBitsOf(uint8_t code)
{
    return code >= 14 ? code % 10 : 8;
}

} // namespace

// ---- every code against its encoder -----------------------------------------

class StripRoundTrip : public testing::TestWithParam<std::tuple<uint8_t, int>> {};

TEST_P(StripRoundTrip, DecodesWhatWasEncoded)
{
    const auto [code, height] = GetParam();
    const int width = 40;
    // The picture must not use more colour bits than the code can store: code 24 writes a new
    // colour in 4 bits, so an 8-bit picture could not come back unchanged.
    const Bytes picture = stripenc::MakePicture(width, height, colourBitsOf(code), code * 31u + unsigned(height));
    const Bytes block = stripenc::EncodePicture(picture, width, height, code);
    TLogCapture log;
    EXPECT_EQ(decodeBlock(block, width, height, log), picture);
    EXPECT_TRUE(log.Warnings.empty()) << log.Warnings.front();
}

// Height 300 makes 2400 pixels per strip, far more than the 256 that one byte run or repeat can
// cover, and height 1 leaves a single pixel in each column.
INSTANTIATE_TEST_SUITE_P(AllCodes, StripRoundTrip,
                         testing::Combine(testing::ValuesIn(allCodes()), testing::Values(1, 37, 300)),
                         [](const auto &info) {
                             // Builds names such as Code14Height37. The test library accepts only
                             // letters, digits and underscores here, and each name must be unique.
                             return "Code" + std::to_string(std::get<0>(info.param)) + "Height" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(StripCodes, ClassifiesEveryCodeOfTheTable)
{
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int code = 0; code < 256; ++code) {
        const TStripCode c = ClassifyStripCode(uint8_t(code));
        const int group = code / 10, bits = code % 10;
        // A known group alone is not enough: 34 splits into group 3 and 4 bits and is valid, while
        // 33 and 39 have a group that exists but a digit outside 4 to 8.
        const bool delta = bits >= 4 && bits <= 8;
        TStripMethod expected = TStripMethod::None;
        if (code == 1)
            expected = TStripMethod::Raw;
        else if (code == 2)
            expected = TStripMethod::ByteRuns;
        else if (code == 3)
            expected = TStripMethod::NibbleRuns;
        else if (code == 4)
            expected = TStripMethod::TableRuns;
        else if (code == 7)
            expected = TStripMethod::BitDelta;
        else if (delta && (group == 1 || group == 3))
            expected = TStripMethod::BasicDeltaColumns;
        else if (delta && (group == 2 || group == 4))
            expected = TStripMethod::BasicDeltaRows;
        else if (delta && (group == 6 || group == 8 || group == 10 || group == 12))
            expected = TStripMethod::RunDelta;
        EXPECT_EQ(c.Method, expected) << code;
        // Relies on the order of the enumerators: the methods with a width digit must be declared
        // from BasicDeltaColumns on. For methods declared before it, the width and the transparent
        // flag are not checked.
        if (expected >= TStripMethod::BasicDeltaColumns) {
            EXPECT_EQ(c.PaletteBits, bits) << code;
            EXPECT_EQ(c.Transparent, group == 3 || group == 4 || group == 8 || group == 12) << code;
        }
    }
}

// ---- transparent codes --------------------------------------------------------

class StripTransparency : public testing::TestWithParam<uint8_t> {};

TEST_P(StripTransparency, SkipsTheNamedColourOnlyWhenAsked)
{
    const uint8_t code = GetParam();
    // Each transparent group sits 20 above the opaque group with the same method and width: 34
    // pairs with 14, 44 with 24, 84 with 64 and 128 with 108.
    const uint8_t opaqueTwin = uint8_t(code - 20);
    const int width = 24, height = 29;
    const Bytes picture = stripenc::MakePicture(width, height, code % 10, code);
    // Taking the colour from the picture itself, column 3 of row 5, guarantees that at least one
    // pixel has to be skipped.
    const uint8_t transparent = picture[5 * width + 3];
    TLogCapture log;

    const Bytes plain = decodeBlock(stripenc::EncodePicture(picture, width, height, code), width, height, log);
    EXPECT_EQ(plain, picture) << "without a transparent colour every pixel is drawn";
    EXPECT_EQ(decodeBlock(stripenc::EncodePicture(picture, width, height, opaqueTwin), width, height, log), plain);

    const Bytes skipped =
        decodeBlock(stripenc::EncodePicture(picture, width, height, code), width, height, log, transparent);
    size_t seeThrough = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        // A skipped pixel must keep what the buffer held before, not become zero or the
        // transparent colour.
        const uint8_t expected = picture[i] == transparent ? kFill : picture[i];
        ASSERT_EQ(skipped[i], expected) << "pixel " << i;
        seeThrough += picture[i] == transparent;
    }
    EXPECT_GT(seeThrough, 0u);

    // The opaque codes draw the colour all the same.
    EXPECT_EQ(decodeBlock(stripenc::EncodePicture(picture, width, height, opaqueTwin), width, height, log,
                          transparent),
              picture);
    EXPECT_TRUE(log.Warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(TransparentCodes, StripTransparency,
                         testing::Values(34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 84, 85, 86, 87, 88, 124, 125, 126,
                                         127, 128));

TEST(StripDeltaPaths, StripsWithAndWithoutRoomToSpareDecodeAlike)
{
    // A strip followed by plenty of bytes takes the quick path, one that ends
    // with its data the careful one; both must give the same pixels.
    for (uint8_t code : {14, 18, 26, 28, 64, 68, 106, 108}) {
        for (int height : {1, 9, 64, 200}) {
            const Bytes picture = stripenc::MakePicture(8, height, code % 10, code + unsigned(height));
            const Bytes strip = stripenc::EncodeStrip(picture, height, code);
            Bytes roomy = strip;
            // The padding adds 4000 bytes, while the tallest strip here has 1600 pixels. To the
            // decoder the padding is just more bits, so it has to stop on the pixel count.
            roomy.resize(strip.size() + 4000, 0xA5);
            TStripStatus exactStatus, roomyStatus;
            EXPECT_EQ(decodeOne(strip, height, &exactStatus), picture) << int(code) << " " << height;
            EXPECT_EQ(decodeOne(roomy, height, &roomyStatus), picture) << int(code) << " " << height;
            EXPECT_EQ(exactStatus, TStripStatus::Drawn);
            EXPECT_EQ(roomyStatus, TStripStatus::Drawn);
        }
    }
}

TEST(StripPicture, MixedCodesOverABackgroundKeepItOnlyWhereSeeThrough)
{
    // Strips of every family side by side, wider than one tile of strips,
    // drawn over a background with transparent colour 3.
    const int width = 8 * 19, height = 23;
    const uint8_t codes[] = {18, 38, 108, 128, 1, 2, 28, 48, 3, 4, 7, 16, 36, 66, 86, 104, 124, 44, 24};
    // Four-bit colours, because the list includes codes such as 104, 124, 44 and 24 that store no
    // more than 4 bits.
    const Bytes picture = stripenc::MakePicture(width, height, 4, 11);
    std::vector<Bytes> strips;
    for (int s = 0; s < width / 8; ++s)
        strips.push_back(stripenc::EncodeStrip(stripenc::StripOf(picture, width, height, s), height, codes[s]));
    const Bytes block = stripenc::BuildStripBlock(strips);
    Bytes pixels(size_t(width) * height);
    // The background runs from 200 to 249, clear of the 4-bit picture colours, so a kept pixel
    // cannot be mistaken for a drawn one.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(200 + i % 50);
    const Bytes background = pixels;
    TLogCapture log;
    DecodeStrips(blockLayout(block), pixels, width, height, log.Log, 3);
    EXPECT_TRUE(log.Warnings.empty());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y * width + x);
            // Colour 3 is skipped only in strips whose own code is a transparent one. In the strip
            // of code 18, for example, a pixel of colour 3 is still drawn.
            const bool seeThrough = ClassifyStripCode(codes[x / 8]).Transparent && picture[i] == 3;
            ASSERT_EQ(pixels[i], seeThrough ? background[i] : picture[i]) << x << "," << y;
        }
}

// ---- hand-made streams --------------------------------------------------------

TEST(StripRaw, TakesItsBytesColumnByColumn)
{
    Bytes data{1};
    for (int i = 0; i < 16; ++i)
        data.push_back(uint8_t(i));
    TStripStatus status;
    const Bytes strip = decodeOne(data, 2, &status);
    EXPECT_EQ(status, TStripStatus::Drawn);
    // Pixel (3, 1) takes data byte 2 * 3 + 1 = 7. Reading row by row would put byte 11 there
    // instead.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(at(strip, x, y), 2 * x + y);
}

TEST(StripByteRuns, LongestRunFills256PixelsAndARunEndsWithTheStrip)
{
    // Height 40: 320 pixels, a run of 256 and one of 64.
    TStripStatus status;
    // The count byte holds the run length less one: 255 means 256 pixels and 63 means 64, together
    // the 8 * 40 of the strip.
    Bytes strip = decodeOne({2, 255, 9, 63, 4}, 40, &status);
    EXPECT_EQ(status, TStripStatus::Drawn);
    // Runs go down the columns and carry on into the next one. The change falls at column 6, row
    // 16, since 6 * 40 + 16 = 256.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 40; ++y)
            EXPECT_EQ(at(strip, x, y), x * 40 + y < 256 ? 9 : 4) << x << "," << y;

    // Height 16: the first run is longer than the strip and ends it.
    strip = decodeOne({2, 255, 9}, 16, &status);
    // A run cut short by the strip's end is normal: 256 pixels are asked for, 128 are left, and
    // the status is still Drawn.
    EXPECT_EQ(status, TStripStatus::Drawn);
    EXPECT_EQ(strip, Bytes(128, 9));
}

TEST(StripTableRuns, EmptyTableMakesEveryByteARun)
{
    TStripStatus status;
    // A byte b at or above the table size n starts a run of b - n + 1 pixels. With n = 0, byte 255
    // gives 256 pixels, exactly 8 * 32.
    const Bytes strip = decodeOne({4, 0, 255, 6}, 32, &status);
    EXPECT_EQ(status, TStripStatus::Drawn);
    EXPECT_EQ(strip, Bytes(256, 6));
}

TEST(StripTableRuns, SmallBytesPickFromTheTable)
{
    // Table {10, 20}; 1 -> 20; 0 -> 10; 2 -> run of 1 of 7; 4 -> run of 3 of 8.
    const Bytes strip = decodeOne({4, 2, 10, 20, 1, 0, 2, 7, 4, 8, 5, 9}, 1, nullptr);
    // The last pair also shows clipping: 5 - 2 + 1 asks for four pixels of 9, but only two are
    // left in the row.
    EXPECT_EQ(strip, (Bytes{20, 10, 7, 8, 8, 8, 9, 9}));
}

TEST(StripNibbleRuns, FollowsEachCommand)
{
    Bytes data{3};
    // The writer appends to data behind the code byte, so the stream has to be finished before
    // data is decoded.
    stripenc::TBitWriter bits(data);
    // Commands and operands are 4 bits each. The pixel counts are 3, 2, 5, 5 and 1, which fill the
    // 16 pixels of two rows exactly.
    bits.Put(9, 4);   // high nibble := 2
    bits.Put(2, 4);
    bits.Put(1, 4);   // 0x25 three times
    bits.Put(5, 4);
    // Command 13 takes no operand. If it did, it would swallow the 5 that follows and shift every
    // later command.
    bits.Put(13, 4);  // nothing
    // The command's value less 3 is the number of single pixels, so 5 is followed by two low
    // nibbles and the 4 further down by one.
    bits.Put(5, 4);   // two single pixels 0x21, 0x2F
    bits.Put(1, 4);
    bits.Put(15, 4);
    bits.Put(3, 4);   // 0x20 five times, twice
    bits.Put(0, 4);
    bits.Put(3, 4);
    bits.Put(0, 4);
    bits.Put(4, 4);   // one single pixel 0x20
    bits.Put(0, 4);
    bits.Finish();
    TStripStatus status;
    const Bytes strip = decodeOne(data, 2, &status);
    EXPECT_EQ(status, TStripStatus::Drawn);
    // The decoded strip is in row order. Turning it back into column order lets the expected list
    // read in the same order as the commands.
    const Bytes columnOrder = stripenc::ColumnOrder(strip, 2);
    const Bytes expected{0x25, 0x25, 0x25, 0x21, 0x2F, 0x20, 0x20, 0x20,
                         0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    EXPECT_EQ(columnOrder, expected);
}

TEST(StripBitDelta, StepsAlternateAndResetOnANewColour)
{
    Bytes data{7, 100};
    stripenc::TBitWriter bits(data);
    // The first pixel is the byte 100. Then 0 keeps it, 10 turns the step and gives 101, 10 turns
    // it again for 100, 110 repeats the step for 99, and 111 announces the 8-bit colour below.
    bits.Bits({0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1});
    bits.Put(200, 8);
    // After the new colour, 10 gives 201 and 110 goes the same way to 202.
    bits.Bits({1, 0, 1, 1, 0});
    bits.Finish();
    const Bytes order = stripenc::ColumnOrder(decodeOne(data, 8, nullptr), 8);
    // The stream describes eight pixels, which is just the first column at height 8, so the other
    // 56 are not compared.
    EXPECT_EQ(Bytes(order.begin(), order.begin() + 8), (Bytes{100, 100, 101, 100, 99, 200, 201, 202}));
}

TEST(StripBasicDelta, AfterANewColourOneOneZeroLowersAndOneOneOneRaises)
{
    Bytes data{28, 10};
    // The prefixes differ from those of code 7: here 10 brings a new colour, 110 applies the
    // current step and 111 turns the step before applying it.
    stripenc::TBitWriter bits(data);
    bits.Bits({1, 0});
    bits.Put(50, 8);          // 50
    bits.Bits({1, 1, 0});     // 49
    bits.Bits({1, 0});
    bits.Put(50, 8);          // 50
    bits.Bits({1, 1, 1});     // 51, the step turns
    bits.Bits({1, 1, 0});     // 52
    bits.Bits({0});           // 52
    bits.Bits({1, 1, 1});     // 51
    bits.Finish();
    EXPECT_EQ(decodeOne(data, 1, nullptr), (Bytes{10, 50, 49, 50, 51, 52, 52, 51}));
}

TEST(StripBasicDelta, NewColourTakesTheCodesBitCount)
{
    // Code 24: 4-bit colours; 0xAB keeps its low nibble.
    Bytes data{24, 3};
    stripenc::TBitWriter bits(data);
    bits.Bits({1, 0});
    // Only the low nibble 0xB is written. A decoder that read 8 bits here would also consume four
    // of the zero bits that stand for the next pixels.
    bits.Put(0xAB, 4);
    bits.Bits({0, 0, 0, 0, 0, 0});
    bits.Finish();
    EXPECT_EQ(decodeOne(data, 1, nullptr), (Bytes{3, 0xB, 0xB, 0xB, 0xB, 0xB, 0xB, 0xB}));
}

TEST(StripRunDelta, ValueFourWithZeroRepeats256MorePixels)
{
    Bytes data{108, 7};
    stripenc::TBitWriter bits(data);
    bits.Bits({1, 1});
    bits.Put(4, 3);
    // A count of 3 means three more pixels, and 0 stands for 256 more. With the starting pixel
    // that makes 257 pixels of colour 7, at indexes 0 to 256.
    bits.Put(0, 8);  // repeat count 255
    bits.Bits({1, 0});
    bits.Put(3, 8);
    // After the new colour 62 of the 320 pixels remain, each needing one 0 bit, so these 64 bits
    // are enough.
    bits.Put(0, 32);  // the other pixels keep the colour
    bits.Put(0, 32);
    bits.Finish();
    TStripStatus status;
    const Bytes strip = decodeOne(data, 40, &status);
    EXPECT_EQ(status, TStripStatus::Drawn);
    for (size_t i = 0; i < strip.size(); ++i)
        ASSERT_EQ(strip[i], i <= 256 ? 7 : 3) << i;
}

TEST(StripRunDelta, SmallChangesAndRepeatsShorterThanTheRest)
{
    Bytes data{64, 20};
    stripenc::TBitWriter bits(data);
    bits.Bits({1, 1});
    // The 3-bit value less 4 is the change, so 0 to 7 covers -4 to +3. A value of 4 would change
    // nothing, which is why it can mark a repeat.
    bits.Put(0, 3);  // -4 -> 16
    bits.Bits({1, 1});
    bits.Put(7, 3);  // +3 -> 19
    bits.Bits({1, 1});
    bits.Put(4, 3);
    bits.Put(3, 8);  // three more of 19, no read before the fourth
    bits.Bits({1, 0});
    // Only 4 bits are written, so 0x15 loses its upper bit and arrives as 5.
    bits.Put(0x15, 4);  // 4-bit colour 5
    bits.Finish();
    EXPECT_EQ(decodeOne(data, 1, nullptr), (Bytes{20, 16, 19, 19, 19, 19, 5, 5}));
}

TEST(StripRunDelta, RepeatPastTheStripEndStopsThere)
{
    Bytes data{108, 1};
    stripenc::TBitWriter bits(data);
    bits.Bits({1, 1});
    bits.Put(4, 3);
    // Only 15 of the 200 repeats fit, since the first of the 16 pixels is already drawn. The rest
    // are dropped without counting as damage.
    bits.Put(200, 8);
    bits.Finish();
    TStripStatus status;
    EXPECT_EQ(decodeOne(data, 2, &status), Bytes(16, 1));
    EXPECT_EQ(status, TStripStatus::Drawn);
}

TEST(StripCodes, UnknownCodesDrawNothing)
{
    // The list covers both ways to be unknown: a digit outside 4 to 8, as in 13, 19 and 69, and a
    // group with no method, as in 54, 94, 118 and 134.
    for (int code : {0, 5, 6, 8, 9, 13, 19, 23, 50, 54, 69, 94, 118, 129, 134, 255}) {
        TStripStatus status;
        EXPECT_EQ(decodeOne({uint8_t(code), 1, 2, 3, 4, 5, 6, 7, 8}, 4, &status), Bytes(32, kFill)) << code;
        EXPECT_EQ(status, TStripStatus::UnknownCode) << code;
    }
}

// ---- pictures -------------------------------------------------------------------

TEST(StripPicture, ColumnsPastTheLastWholeStripStayUntouched)
{
    // 21 / 8 leaves two whole strips, so columns 16 to 20 belong to none. Such a width is no
    // damage and must not be logged.
    const int width = 21, height = 5;
    const Bytes picture = stripenc::MakePicture(width, height, 8, 3);
    const Bytes block = stripenc::EncodePicture(picture, width, height, 18);
    TLogCapture log;
    const Bytes pixels = decodeBlock(block, width, height, log);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(pixels[size_t(y * width + x)], x < 16 ? picture[size_t(y * width + x)] : kFill);
    EXPECT_TRUE(log.Warnings.empty());
}

TEST(StripPicture, ZeroSizeDrawsNothingAndASmallBufferIsRefused)
{
    const Bytes block = stripenc::EncodePicture(Bytes(64, 1), 8, 8, 1);
    TLogCapture log;
    Bytes pixels(64, kFill);
    DecodeStrips(blockLayout(block), pixels, 0, 8, log.Log);
    DecodeStrips(blockLayout(block), pixels, 8, 0, log.Log);
    EXPECT_EQ(pixels, Bytes(64, kFill));
    // One byte short of 8 * 8 is enough to throw. Damaged picture data is only logged, but a
    // buffer too small for the size given is refused outright.
    EXPECT_THROW(DecodeStrips(blockLayout(block), std::span<uint8_t>(pixels).first(63), 8, 8, log.Log),
                 EDecoderError);
}

TEST(StripPicture, TableEntriesAreRelativeToTheTableBlock)
{
    // The strips live in a block of their own 100 bytes after the table's.
    const Bytes picture = stripenc::MakePicture(16, 4, 8, 9);
    const Bytes smap = stripenc::EncodePicture(picture, 16, 4, 1);
    // Bytes 8 to 15 are the two 4-byte entries of a picture 16 pixels wide. The strips start right
    // behind them at byte 16.
    const Bytes table(smap.begin() + 8, smap.begin() + 16);
    // Entry e (from the table block start) is byte e - 16 of the strips,
    // which begin 100 bytes into the data block.
    Bytes data(100, 0);
    data.insert(data.end(), smap.begin() + 16, smap.end());
    // The base is added to each entry: the first entry is 16, and 16 + 84 = 100 is where the
    // strips begin in data.
    TStripLayout layout{data, table, 100 - 16};
    TLogCapture log;
    Bytes pixels(64, kFill);
    DecodeStrips(layout, pixels, 16, 4, log.Log);
    EXPECT_EQ(pixels, picture);
}

// ---- damage ----------------------------------------------------------------------

class StripDamage : public testing::TestWithParam<uint8_t> {};

TEST_P(StripDamage, CutLastStripIsDrawnUpToTheCutAndReported)
{
    const uint8_t code = GetParam();
    const int width = 24, height = 30;
    // Seven bits keep the colours below 128, and kFill is 238. The loop at the end can then tell
    // drawn pixels from untouched ones.
    const int bits = code >= 14 ? std::min(code % 10, 7) : 7;  // keep kFill out of the picture
    const Bytes picture = stripenc::MakePicture(width, height, bits, code + 5u);
    std::vector<Bytes> strips;
    for (int s = 0; s < 3; ++s)
        strips.push_back(stripenc::EncodeStrip(stripenc::StripOf(picture, width, height, s), height, code));
    // It has to be the last strip: bytes cut from an earlier one would be followed by the next
    // strip, and the decoder would read on into that instead of running out.
    strips[2].resize(strips[2].size() / 2);
    TLogCapture log;
    const Bytes pixels = decodeBlock(stripenc::BuildStripBlock(strips), width, height, log);

    ASSERT_EQ(log.Warnings.size(), 1u);
    EXPECT_NE(log.Warnings[0].find("Strip 2"), std::string::npos) << log.Warnings[0];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(pixels[size_t(y * width + x)], picture[size_t(y * width + x)]);

    // The cut strip: correct pixels in decoding order, then untouched ones.
    const bool rows = code >= 64 || (code >= 24 && code <= 28) || (code >= 44 && code <= 48);
    const Bytes drawn = stripenc::StripOf(pixels, width, height, 2);
    const Bytes truth = stripenc::StripOf(picture, width, height, 2);
    const Bytes drawnOrder = rows ? drawn : stripenc::ColumnOrder(drawn, height);
    const Bytes truthOrder = rows ? truth : stripenc::ColumnOrder(truth, height);
    size_t good = 0;
    while (good < drawnOrder.size() && drawnOrder[good] == truthOrder[good])
        ++good;
    EXPECT_GT(good, 0u);
    EXPECT_LT(good, drawnOrder.size());
    // From the first pixel that differs, everything must be untouched. One wrong colour drawn
    // after the data ran out would fail here.
    for (size_t i = good; i < drawnOrder.size(); ++i)
        ASSERT_EQ(drawnOrder[i], kFill) << "pixel " << i << " of " << drawnOrder.size();
}

INSTANTIATE_TEST_SUITE_P(Methods, StripDamage, testing::Values(1, 2, 3, 4, 7, 16, 18, 28, 38, 48, 68, 108, 128));

TEST(StripDamage, StripsOutsideTheDataAreSkipped)
{
    const int width = 32, height = 6;
    const Bytes picture = stripenc::MakePicture(width, height, 8, 77);
    Bytes block = stripenc::EncodePicture(picture, width, height, 108);
    // Strip 1 points far past the end, strip 2 exactly at the end.
    block[8 + 4] = 0xF0, block[8 + 5] = 0xFF, block[8 + 6] = 0xFF, block[8 + 7] = 0xFF;
    // An offset equal to the block size is the smallest one that is already outside, since the
    // last byte sits at size - 1.
    const uint32_t end = uint32_t(block.size());
    // Entries are stored lowest byte first. Strip 2 has its entry at byte 8 + 2 * 4 = 16.
    for (int i = 0; i < 4; ++i)
        block[size_t(8 + 8 + i)] = uint8_t(end >> (8 * i));
    TLogCapture log;
    const Bytes pixels = decodeBlock(block, width, height, log);
    // One warning for the picture, naming the first such strip and the count.
    ASSERT_EQ(log.Warnings.size(), 1u);
    EXPECT_NE(log.Warnings[0].find("Strip 1 lies outside the picture data (and 1 more strips alike)"),
              std::string::npos);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Strips 1 and 2 cover columns 8 to 23. Strip 3 comes after them and must still be
            // drawn, so a bad offset costs only its own strip.
            const bool lost = x >= 8 && x < 24;
            EXPECT_EQ(pixels[size_t(y * width + x)], lost ? kFill : picture[size_t(y * width + x)]);
        }
}

TEST(StripDamage, ShortTableEndsThePicture)
{
    const Bytes picture = stripenc::MakePicture(24, 3, 8, 1);
    const Bytes block = stripenc::EncodePicture(picture, 24, 3, 1);
    // Six bytes hold one whole entry and half of the second, so strip 0 can be found and strip 1
    // cannot.
    TStripLayout layout{block, std::span<const uint8_t>(block).subspan(8, 6), 0};
    TLogCapture log;
    Bytes pixels(72, kFill);
    DecodeStrips(layout, pixels, 24, 3, log.Log);
    ASSERT_EQ(log.Warnings.size(), 1u);
    EXPECT_NE(log.Warnings[0].find("strip 1"), std::string::npos) << log.Warnings[0];
    EXPECT_EQ(stripenc::StripOf(pixels, 24, 3, 0), stripenc::StripOf(picture, 24, 3, 0));
    EXPECT_EQ(stripenc::StripOf(pixels, 24, 3, 1), Bytes(24, kFill));
}

TEST(StripDamage, StripsWithNothingAfterTheCodeDrawNothing)
{
    // The code is known but not even a first colour or count follows, so the status has to be
    // Truncated rather than UnknownCode.
    for (uint8_t code : {1, 2, 3, 4, 7, 18, 28, 108}) {
        TStripStatus status;
        EXPECT_EQ(decodeOne({code}, 3, &status), Bytes(24, kFill)) << int(code);
        EXPECT_EQ(status, TStripStatus::Truncated) << int(code);
    }
    TStripStatus status;
    decodeOne({}, 3, &status);
    EXPECT_EQ(status, TStripStatus::Truncated);
    // The table claims five colours and only two bytes are left for it.
    decodeOne({4, 5, 1, 2}, 3, &status);  // a table longer than the data
    EXPECT_EQ(status, TStripStatus::Truncated);
}

TEST(StripDamage, RandomBytesNeverWriteOutsideThePicture)
{
    // A fixed seed gives the same 400 rounds on every run, so a failing round number can be
    // repeated.
    std::mt19937 random(12345);
    const std::vector<uint8_t> codes = allCodes();
    for (int round = 0; round < 400; ++round) {
        const int width = 8 + int(random() % 40), height = 1 + int(random() % 50);
        // At least 8 bytes, because blockLayout cuts the table off at byte 8. With so little data
        // the table is empty or ends early in some rounds.
        Bytes block(8 + random() % 300);
        for (uint8_t &b : block)
            b = uint8_t(random());
        // Mostly sensible offsets and known codes, so that the methods run.
        for (int s = 0; s < width / 8 && 8 + 4 * s + 4 <= int(block.size()); ++s) {
            // One entry in four is any 32-bit value and the rest fall inside the block, so both
            // the range check and the decoding get exercised.
            const uint32_t entry = random() % 4 == 0 ? uint32_t(random()) : uint32_t(random() % block.size());
            for (int i = 0; i < 4; ++i)
                block[size_t(8 + 4 * s + i)] = uint8_t(entry >> (8 * i));
            // The size check protects the test's own write. The code byte may land inside the
            // table and change an entry, which is just more damage.
            if (entry < block.size() && random() % 8 != 0)
                block[entry] = codes[random() % codes.size()];
        }
        // The decoder is given a span without these 64 bytes, so any change in them shows a write
        // past the picture's end. No claim is made about the pixels or the log.
        const size_t guard = 64;
        Bytes buffer(size_t(width) * size_t(height) + guard, kFill);
        TLogCapture log;
        DecodeStrips(blockLayout(block), std::span<uint8_t>(buffer).first(size_t(width) * size_t(height)), width,
                     height, log.Log, int32_t(random() % 2 ? -1 : int(random() % 256)));
        for (size_t i = buffer.size() - guard; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], kFill) << "round " << round;
        // A strip drawn too wide would stay inside the buffer and miss the guard, so the columns
        // right of the last whole strip are checked separately.
        for (int y = 0; y < height; ++y)
            for (int x = width / 8 * 8; x < width; ++x)
                ASSERT_EQ(buffer[size_t(y * width + x)], kFill) << "round " << round;
    }
}
