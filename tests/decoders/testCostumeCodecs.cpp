// The costume pixel coders: column runs and bit-packed rows, from byte
// sequences worked out by hand.
#include "decoderTestSupport.h"
#include "uCostumeCodecs.h"

using namespace dectest;
using fixtures::Concat;

namespace {

// A column-major picture written as rows for comparison.
Bytes columnRuns(const Bytes &data, int32_t lengthBits, int32_t width, int32_t height, bool *complete = nullptr)
{
    Bytes pixels(size_t(width * height), 0xEE);
    const bool done = DecodeColumnRuns(data, lengthBits, pixels, width, height);
    if (complete)
        *complete = done;
    return pixels;
}

// Bits written from the lowest of each byte up.
class TBitWriter {
public:
    void Put(uint32_t value, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i, ++bit_) {
            if (bit_ % 8 == 0)
                bytes_.push_back(0);
            bytes_.back() |= uint8_t(((value >> i) & 1) << (bit_ % 8));
        }
    }
    const Bytes &Data() const { return bytes_; }

private:
    Bytes bytes_;
    size_t bit_ = 0;
};

} // namespace

TEST(CostumeCodecs, RunLengthBitsFollowThePaletteSize)
{
    EXPECT_EQ(ColumnRunLengthBits(16), 4);
    EXPECT_EQ(ColumnRunLengthBits(32), 3);
    EXPECT_EQ(ColumnRunLengthBits(64), 2);
    for (int32_t size : {0, 8, 31, 128, 256})
        EXPECT_EQ(ColumnRunLengthBits(size), -1) << size;
}

TEST(CostumeCodecs, ColumnRunsGoDownAndOnToTheNextColumn)
{
    // 16 colours: 0x35 is colour 3 five times down the one column.
    EXPECT_EQ(columnRuns({0x35}, 4, 1, 5), (Bytes{3, 3, 3, 3, 3}));
    // 0x30 0x00: colour 3, 256 times.
    EXPECT_EQ(columnRuns({0x30, 0x00}, 4, 16, 16), Bytes(256, 3));
    // 32 colours: 0x2A is colour 5 twice.
    EXPECT_EQ(columnRuns({0x2A}, 3, 1, 2), (Bytes{5, 5}));
    // 64 colours: 0xFD is colour 63 once, then 0x06 colour 1 twice.
    EXPECT_EQ(columnRuns({0xFD, 0x06}, 2, 1, 3), (Bytes{63, 1, 1}));
    // Height 4: colour 1 for rows 0-1 of column 0, then a run of 6 from row 2
    // fills rows 2-3 of column 0 and all of column 1.
    EXPECT_EQ(columnRuns({0x12, 0x26}, 4, 2, 4), (Bytes{1, 2, 1, 2, 2, 2, 2, 2}));
    // A count byte after a zero count.
    EXPECT_EQ(columnRuns({0x70, 0x03}, 4, 1, 3), (Bytes{7, 7, 7}));
}

TEST(CostumeCodecs, AColumnCelEndsAfterItsLastColumnEvenInARun)
{
    bool complete = false;
    EXPECT_EQ(columnRuns({0x1F, 0x99}, 4, 2, 2, &complete), (Bytes{1, 1, 1, 1}));
    EXPECT_TRUE(complete);
}

TEST(CostumeCodecs, ColumnDataThatEndsEarlyIsNoticed)
{
    bool complete = true;
    EXPECT_EQ(columnRuns({0x13}, 4, 2, 2, &complete), (Bytes{1, 1, 1, 0xEE}));
    EXPECT_FALSE(complete);
    columnRuns({0x10}, 4, 2, 2, &complete);  // a zero count with no count byte
    EXPECT_FALSE(complete);
    columnRuns({}, 4, 1, 1, &complete);
    EXPECT_FALSE(complete);
}

TEST(CostumeCodecs, BitPackedRowsFollowTheirCodes)
{
    // Literal colours of 4 bits; the first colour 7.
    TBitWriter bits;
    bits.Put(0, 1);                                 // keep: 7
    bits.Put(1, 1), bits.Put(0, 1), bits.Put(3, 4);  // literal 3
    bits.Put(1, 1), bits.Put(1, 1), bits.Put(5, 3);  // +1: 4
    bits.Put(1, 1), bits.Put(1, 1), bits.Put(2, 3);  // -2: 2
    bits.Put(1, 1), bits.Put(1, 1), bits.Put(4, 3), bits.Put(3, 8);  // 2 for three pixels
    bits.Put(1, 1), bits.Put(0, 1), bits.Put(9, 4);  // literal 9
    const Bytes data = Concat({Bytes{4, 7}, bits.Data()});
    Bytes pixels(9, 0xEE);
    EXPECT_TRUE(DecodeBitPackedRows(data, pixels, 3, 3));
    EXPECT_EQ(pixels, (Bytes{7, 7, 3, 4, 2, 2, 2, 2, 9}));
}

TEST(CostumeCodecs, BitPackedColoursWrapAroundAByte)
{
    TBitWriter bits;
    bits.Put(1, 1), bits.Put(1, 1), bits.Put(0, 3);  // -4 from 2
    Bytes pixels(2, 0);
    EXPECT_TRUE(DecodeBitPackedRows(Concat({Bytes{8, 2}, bits.Data()}), pixels, 2, 1));
    EXPECT_EQ(pixels, (Bytes{2, 254}));
}

TEST(CostumeCodecs, BitPackedDataThatEndsEarlyIsNoticed)
{
    TBitWriter bits;
    bits.Put(1, 1), bits.Put(0, 1), bits.Put(3, 4);  // a literal 3; the byte's last two bits keep it
    Bytes pixels(5, 0xEE);
    EXPECT_FALSE(DecodeBitPackedRows(Concat({Bytes{4, 7}, bits.Data()}), pixels, 5, 1));
    EXPECT_EQ(pixels, (Bytes{7, 3, 3, 3, 0xEE}));
    EXPECT_FALSE(DecodeBitPackedRows(Bytes{4}, pixels, 5, 1));
    // Unused bits after the last pixel may be missing.
    Bytes one(1, 0);
    EXPECT_TRUE(DecodeBitPackedRows(Bytes{4, 7}, one, 1, 1));
    EXPECT_EQ(one[0], 7);
}

TEST(CostumeCodecs, BitPackedLiteralsOfMoreThanEightBitsAreAnError)
{
    Bytes pixels(1, 0);
    ExpectError([&] { DecodeBitPackedRows(Bytes{9, 0, 0, 0}, pixels, 1, 1); }, "Invalid colour size of 9 bits");
}
