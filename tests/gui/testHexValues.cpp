// The numbers at the hex viewer's caret, and the characters of its bytes.
#include "uHexCharsets.h"
#include "uHexValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace {

// Splits a line at runs of blanks, so tests can compare the values without depending on the column
// padding. LineLayout checks the padding itself.
std::vector<std::string> words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string w; in >> w;)
        result.push_back(w);
    return result;
}

TEST(HexValues, NotAvailableWhereTheBlockEnds)
{
    // Exactly sized heap copies, so that a read past the end is a real fault.
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int64_t size = 0; size <= 9; ++size) {
        std::unique_ptr<uint8_t[]> data(new uint8_t[static_cast<size_t>(size)]);
        std::copy(bytes, bytes + size, data.get());
        // Includes pos == size, the place just behind the last byte, where nothing can be read.
        for (int64_t pos = 0; pos <= size; ++pos) {
            // Each value is available only if all its bytes lie in the block. With size 9 and pos
            // 2 there are 7 bytes left: enough for byte, word, dword and single, but not for the 8
            // bytes of a double.
            const int64_t left = size - pos;
            const THexValueLines lines = ComputeHexValueLines(data.get(), size, pos, 0, false, true);
            const auto hex = words(lines.Hex);
            const auto floats = words(lines.Float);
            // These two checks must stop the test, as the lines below index into both lists.
            ASSERT_EQ(hex.size(), 3u);
            ASSERT_EQ(floats.size(), 2u);
            EXPECT_EQ(hex[0] == "n/a", left < 1) << size << " " << pos;
            EXPECT_EQ(hex[1] == "n/a", left < 2) << size << " " << pos;
            EXPECT_EQ(hex[2] == "n/a", left < 4) << size << " " << pos;
            EXPECT_EQ(floats[0] == "n/a", left < 4) << size << " " << pos;
            EXPECT_EQ(floats[1] == "n/a", left < 8) << size << " " << pos;
            // The number of words stays the same at every position, because an unavailable value
            // still fills its field with n/a.
            EXPECT_EQ(words(lines.Decimal).size(), 3u);
            EXPECT_EQ(words(lines.Binary).size(), 3u);
        }
    }
    // A caret outside the block reads nothing either.
    const uint8_t one = 5;
    EXPECT_EQ(words(ComputeHexValueLines(&one, 1, -1, 0, false, true).Hex)[0], "n/a");
    EXPECT_EQ(words(ComputeHexValueLines(&one, 1, 1, 0, false, true).Hex)[0], "n/a");
}

TEST(HexValues, ByteOrderAndSignedness)
{
    // Little-endian, the word is FEFFh: 65279 unsigned, or 65279 - 65536 = -257 signed. The dword
    // is 8000FEFFh. Big-endian, they are FFFEh and FFFE0080h. The signed setting changes the
    // decimal line only; the hex digits stay the same.
    const uint8_t data[] = {0xFF, 0xFE, 0x00, 0x80};
    struct {
        bool BigEndian, Signed;
        const char *Decimal[3];
        const char *Hex[3];
    } cases[] = {
        {false, true, {"-1", "-257", "-2147418369"}, {"FF", "FEFF", "8000FEFF"}},
        {false, false, {"255", "65279", "2147548927"}, {"FF", "FEFF", "8000FEFF"}},
        {true, true, {"-1", "-2", "-130944"}, {"FF", "FFFE", "FFFE0080"}},
        {true, false, {"255", "65534", "4294836352"}, {"FF", "FFFE", "FFFE0080"}},
    };
    for (const auto &c : cases) {
        const THexValueLines lines = ComputeHexValueLines(data, 4, 0, 0, c.BigEndian, c.Signed);
        const auto decimal = words(lines.Decimal);
        const auto hex = words(lines.Hex);
        // Index 0 is the byte, 1 the word and 2 the dword.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(decimal[i], c.Decimal[i]) << c.BigEndian << c.Signed << i;
            EXPECT_EQ(hex[i], c.Hex[i]) << c.BigEndian << c.Signed << i;
        }
    }
}

TEST(HexValues, LineLayout)
{
    // Little-endian, the first four bytes make the dword 3F800005h. The byte and word are both 5,
    // which shows that short hex values are padded with blanks, not zeros.
    const uint8_t data[] = {0x05, 0x00, 0x80, 0x3F, 0, 0, 0, 0};
    const THexValueLines lines = ComputeHexValueLines(data, 8, 0, 0, false, true);
    // "%8s %17s %33s": right-aligned fields.
    EXPECT_EQ(lines.Hex, std::string(6, ' ') + " 5" + " " + std::string(13, ' ') + "   5" + " " +
                             std::string(25, ' ') + "3F800005");
    // Binary values, unlike hex ones, keep their leading zeros: 8, 16 and 32 digits in fields of
    // 8, 17 and 33.
    EXPECT_EQ(lines.Binary.size(), 8u + 1 + 17 + 1 + 33);
    EXPECT_EQ(words(lines.Binary),
              (std::vector<std::string>{"00000101", "0000000000000101", "00111111100000000000000000000101"}));
    // The single takes the room of the first two fields and the blank between them, 8 + 1 + 17 =
    // 26, so the double lines up with the dword column.
    EXPECT_EQ(lines.Float.size(), 26u + 1 + 33);
}

TEST(HexValues, FloatsAndXor)
{
    // 1.0f little-endian, then 1.0 as a double, all stored XOR 69h.
    std::vector<uint8_t> data = {0x00, 0x00, 0x80, 0x3F};
    std::vector<uint8_t> dbl = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    for (uint8_t &b : data)
        b ^= 0x69;
    for (uint8_t &b : dbl)
        b ^= 0x69;
    // Word 0 of the float line is the single and word 1 the double. Four bytes are too few for a
    // double, so only word 0 is looked at here.
    EXPECT_EQ(words(ComputeHexValueLines(data.data(), 4, 0, 0x69, false, true).Float)[0], "1");
    EXPECT_EQ(words(ComputeHexValueLines(dbl.data(), 8, 0, 0x69, false, true).Float)[1], "1");
    // The same bytes read without the XOR value must not give 1, which proves that the argument is
    // really applied.
    EXPECT_NE(words(ComputeHexValueLines(dbl.data(), 8, 0, 0x00, false, true).Float)[1], "1");
    // Big-endian: the first four bytes are the high half.
    const uint8_t big[] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(words(ComputeHexValueLines(big, 8, 0, 0, true, true).Float)[1], "1");
    // Little-endian this is 7FFFFFFFh: all exponent bits set and a mantissa other than zero, which
    // IEEE 754 defines as not a number.
    const uint8_t nan[] = {0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_EQ(words(ComputeHexValueLines(nan, 4, 0, 0, false, true).Float)[0], "NAN");
    // The second argument is the number of significant digits.
    EXPECT_EQ(FloatText(1.0 / 3.0, 7), "0.3333333");
    EXPECT_EQ(FloatText(-1.0 / 0.0, 7), "-INF");
}

TEST(HexCharsets, Translations)
{
    struct {
        uint8_t Byte;
        TTranslationType Translation;
        // Decides only about control characters: 05h turns into the replacement when set and
        // passes through as 5 when not. A byte the character set lacks, like FFh in ASCII, is
        // replaced either way.
        bool Mask;
        char32_t Expected;
    } cases[] = {
        {0xE9, ttAnsi, true, U'\u00E9'},  {0xE9, ttASCII, true, U'.'},    {0xE9, ttDOS8, true, U'\u0398'},
        {0x82, ttDOS8, true, U'\u00E9'},  {0x80, ttAnsi, true, U'\u20AC'}, {0x81, ttAnsi, true, U'.'},
        {0x41, ttASCII, true, U'A'},      {0x05, ttAnsi, true, U'.'},     {0x05, ttAnsi, false, 5},
        {0x1F, ttDOS8, true, U'.'},       {0x20, ttAnsi, true, U' '},     {0xFF, ttASCII, false, U'.'},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HexTranslate(c.Byte, c.Translation, U'.', c.Mask), c.Expected)
            << int(c.Byte) << " " << c.Translation;
    // The way back, from character to ANSI byte. A character without an ANSI code gives a question
    // mark.
    EXPECT_EQ(HexAnsiByte(U'\u20AC'), 0x80);
    EXPECT_EQ(HexAnsiByte(U'\u00E9'), 0xE9);
    EXPECT_EQ(HexAnsiByte(U'\u0398'), '?');
}

} // namespace
