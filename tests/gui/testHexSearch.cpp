// The hex viewer's search: input conversion and the byte search itself.
#include "uHexSearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>

namespace {

// One row of the conversion table. Success or failure is not stored separately: it follows from
// whether Bytes is empty.
struct TValueCase {
    const char *Text;
    THexValueType Type;
    bool BigEndian;
    THexString Bytes;  // empty: conversion fails with Hint
    const char *Hint;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as TValueCase. Without it a failing row would be printed as raw bytes of the struct.
void PrintTo(const TValueCase &c, std::ostream *out)
{
    *out << '"' << c.Text << "\" as " << HexValueTypeName(c.Type) << (c.BigEndian ? " BE" : "");
}

class HexValueInput : public ::testing::TestWithParam<TValueCase> {};

TEST_P(HexValueInput, ConvertsOrExplains)
{
    const TValueCase &c = GetParam();
    const THexConversion result = ConvertValueInput(c.Text, c.Type, c.BigEndian);
    EXPECT_EQ(result.Bytes, c.Bytes);
    EXPECT_EQ(result.Hint, c.Hint);
    // Valid() must agree with the bytes: true exactly when the conversion produced some.
    EXPECT_EQ(result.Valid(), !c.Bytes.empty());
}

// Integer types take signed and unsigned spellings alike, so a byte accepts -128 as well as 255
// but refuses -129 and 300. A number just too large for its type is reported as out of range, but
// 99999999999999999999, which does not even fit 64 bits, counts as invalid. Hex numbers may start
// with 0x or $, blanks around the input are ignored, and a comma works as the decimal point. 1e39
// is a proper number but beyond the largest single, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Values, HexValueInput,
    ::testing::Values(
        TValueCase{"300", THexValueType::Byte, false, {}, "Value 300 out of range for byte"},
        TValueCase{"-129", THexValueType::Byte, false, {}, "Value -129 out of range for byte"},
        TValueCase{"255", THexValueType::Byte, false, {0xFF}, "Valid input"},
        TValueCase{"-128", THexValueType::Byte, true, {0x80}, "Valid input"},
        TValueCase{"-1", THexValueType::Word, false, {0xFF, 0xFF}, "Valid input"},
        TValueCase{"258", THexValueType::Word, false, {0x02, 0x01}, "Valid input"},
        TValueCase{"258", THexValueType::Word, true, {0x01, 0x02}, "Valid input"},
        TValueCase{"65536", THexValueType::Word, false, {}, "Value 65536 out of range for word"},
        TValueCase{"-32769", THexValueType::Word, false, {}, "Value -32769 out of range for word"},
        TValueCase{"0x12345678", THexValueType::DWord, false, {0x78, 0x56, 0x34, 0x12}, "Valid input"},
        TValueCase{"$12345678", THexValueType::DWord, true, {0x12, 0x34, 0x56, 0x78}, "Valid input"},
        TValueCase{"4294967295", THexValueType::DWord, false, {0xFF, 0xFF, 0xFF, 0xFF}, "Valid input"},
        TValueCase{"-2147483648", THexValueType::DWord, false, {0x00, 0x00, 0x00, 0x80}, "Valid input"},
        TValueCase{"4294967296", THexValueType::DWord, false, {}, "Value 4294967296 out of range for dword"},
        TValueCase{"99999999999999999999", THexValueType::DWord, false, {},
                   "Invalid dword value: 99999999999999999999"},
        TValueCase{"abc", THexValueType::DWord, false, {}, "Invalid dword value: abc"},
        TValueCase{"1.5", THexValueType::Word, false, {}, "Invalid word value: 1.5"},
        TValueCase{"  7 ", THexValueType::Byte, false, {0x07}, "Valid input"},
        TValueCase{"", THexValueType::Single, false, {}, "No value entered"},
        TValueCase{"   ", THexValueType::Byte, false, {}, "No value entered"},
        TValueCase{"1.5", THexValueType::Single, false, {0x00, 0x00, 0xC0, 0x3F}, "Valid input"},
        TValueCase{"1,5", THexValueType::Single, true, {0x3F, 0xC0, 0x00, 0x00}, "Valid input"},
        TValueCase{"1e39", THexValueType::Single, false, {}, "Value 1e39 out of range for single"},
        TValueCase{"x1", THexValueType::Single, false, {}, "Invalid single value: x1"},
        TValueCase{"1", THexValueType::Double, false, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, "Valid input"},
        TValueCase{"-2", THexValueType::Double, true, {0xC0, 0, 0, 0, 0, 0, 0, 0}, "Valid input"}));

TEST(HexInput, HexDigitGroups)
{
    // Blanks, tabs and commas separate groups. A group with an even number of digits splits into
    // pairs, so 0a1b2c gives three bytes; a single digit is a byte of its own, so A f gives 0A 0F.
    // ABC is refused, being neither. Input made of separators alone counts as empty, not as
    // invalid.
    struct {
        const char *Text;
        THexString Bytes;
        const char *Hint;
    } cases[] = {
        {"0A 1b", {0x0A, 0x1B}, "Valid input"},
        {"0a1b2c", {0x0A, 0x1B, 0x2C}, "Valid input"},
        {"A f", {0x0A, 0x0F}, "Valid input"},
        {"0x41,0x42", {0x41, 0x42}, "Valid input"},
        {"  41\t42  ", {0x41, 0x42}, "Valid input"},
        {"ABC", {}, "Invalid hex value: ABC"},
        {"4G", {}, "Invalid hex value: 4G"},
        {"", {}, "No value entered"},
        {" , ", {}, "No value entered"},
    };
    for (const auto &c : cases) {
        const THexConversion result = ConvertHexInput(c.Text);
        EXPECT_EQ(result.Bytes, c.Bytes) << c.Text;
        EXPECT_EQ(result.Hint, c.Hint) << c.Text;
    }
}

TEST(HexInput, TextIsOneBytePerCharacter)
{
    // The last character must come out as the single byte E9h, not as the two bytes of its UTF-8
    // form.
    const THexConversion result = ConvertTextInput("LECF\xE9");
    EXPECT_EQ(result.Bytes, (THexString{'L', 'E', 'C', 'F', 0xE9}));
    EXPECT_EQ(result.Hint, "Valid input");
    EXPECT_EQ(ConvertTextInput("").Hint, "No value entered");
    EXPECT_FALSE(ConvertTextInput("").Valid());
}

TEST(HexInput, KindsDispatch)
{
    // The same input, 41, means something else for each kind: the byte 41h as hex, the characters
    // 4 and 1 as text, and the number 41 = 29h as a big-endian word. The word type and byte order
    // are passed each time but must not affect the first two.
    EXPECT_EQ(ConvertSearchInput(THexSearchKind::Hex, "41", THexValueType::Word, true).Bytes, THexString{0x41});
    EXPECT_EQ(ConvertSearchInput(THexSearchKind::Text, "41", THexValueType::Word, true).Bytes,
              (THexString{'4', '1'}));
    EXPECT_EQ(ConvertSearchInput(THexSearchKind::Value, "41", THexValueType::Word, true).Bytes,
              (THexString{0x00, 0x29}));
}

TEST(HexInput, BytesAsText)
{
    // Each byte is followed by a blank, the last one too, which is why the dialog tests also
    // expect a trailing blank.
    EXPECT_EQ(HexStringToText({0x00, 0xAB, 0x7F}), "00 AB 7F ");
    EXPECT_EQ(HexStringToText({}), "");
}

// The obvious search, to check the fast one against.
int64_t naiveFind(const std::vector<uint8_t> &data, const THexString &pattern, uint8_t x, int64_t from, bool backward)
{
    // Signed sizes keep the arithmetic below valid for a negative start and let the backward loop
    // end by going below 0.
    const int64_t n = static_cast<int64_t>(data.size()), m = static_cast<int64_t>(pattern.size());
    auto matchAt = [&](int64_t i) {
        // The pattern holds plain values and the data stored ones, so each data byte is XORed
        // before the comparison.
        for (int64_t j = 0; j < m; ++j)
            if ((data[i + j] ^ x) != pattern[j])
                return false;
        return true;
    };
    // Has to come before the loops: past this point n - m is not negative, and matchAt is only
    // called where the whole pattern fits.
    if (m == 0 || m > n)
        return -1;
    if (!backward) {
        // A start before the block counts as 0; a start beyond the last fitting place skips the
        // loop and gives -1.
        for (int64_t i = std::max<int64_t>(from, 0); i + m <= n; ++i)
            if (matchAt(i))
                return i;
    } else {
        // The start is pulled back to the last place where the pattern fits: with n = 300, m = 5
        // and from = 310 the first place tried is 295. A negative start finds nothing.
        for (int64_t i = std::min(from, n - m); i >= 0; --i)
            if (matchAt(i))
                return i;
    }
    return -1;
}

TEST(HexFind, AgreesWithTheObviousSearchEverywhere)
{
    // Few distinct byte values so that partial and overlapping matches abound.
    std::mt19937 random(7);
    std::vector<uint8_t> data(300);
    // Stores the plain values 0 to 2 XORed with 69h, the value passed to both searches below.
    for (uint8_t &b : data)
        b = static_cast<uint8_t>(0x69 ^ (random() % 3));
    const int64_t n = static_cast<int64_t>(data.size());
    for (int length : {1, 2, 3, 5}) {
        for (int trial = 0; trial < 8; ++trial) {
            THexString pattern(static_cast<size_t>(length));
            // Pattern bytes stay plain and come from the same three values. Even for length 5
            // there are only 243 patterns against 296 places, so real matches remain likely.
            for (uint8_t &b : pattern)
                b = static_cast<uint8_t>(random() % 3);
            // Starts before the block, at its edges, in the middle and past its end. n - length is
            // the last place where the pattern fits, and n - 1 lies beyond it for all lengths but
            // 1.
            for (int64_t from : {int64_t(-5), int64_t(0), int64_t(1), n / 2, n - length, n - 1, n, n + 10})
                for (bool backward : {false, true}) {
                    EXPECT_EQ(FindPattern(data.data(), n, pattern, 0x69, from, backward),
                              naiveFind(data, pattern, 0x69, from, backward))
                        << "length " << length << " from " << from << " backward " << backward;
                }
        }
    }
}

TEST(HexFind, EdgesOfTheBlock)
{
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5};
    EXPECT_EQ(FindPattern(data.data(), 5, {4, 5}, 0, 0, false), 3);   // at the very end
    // A two-byte pattern cannot start at 4, so the backward search has to step down to a place
    // that fits before it compares.
    EXPECT_EQ(FindPattern(data.data(), 5, {1, 2}, 0, 4, true), 0);     // at the very start
    EXPECT_EQ(FindPattern(data.data(), 5, {5, 6}, 0, 0, false), -1);   // would run past the end
    EXPECT_EQ(FindPattern(data.data(), 5, {1, 2, 3, 4, 5, 6}, 0, 0, false), -1);
    EXPECT_EQ(FindPattern(data.data(), 5, {}, 0, 0, false), -1);
    // An empty block may come with a null pointer.
    EXPECT_EQ(FindPattern(nullptr, 0, {1}, 0, 0, false), -1);
    // Because the start counts in both directions, a repeated search has to begin one byte further
    // on, or it would find the same match again. StartOfSearches checks that step.
    EXPECT_EQ(FindPattern(data.data(), 5, {3}, 0, 2, false), 2);  // the start itself counts
    EXPECT_EQ(FindPattern(data.data(), 5, {3}, 0, 2, true), 2);
    EXPECT_EQ(FindPattern(data.data(), 5, {3}, 0, 3, false), -1);
    EXPECT_EQ(FindPattern(data.data(), 5, {3}, 0, 1, true), -1);
    // The pattern is what is shown: stored bytes XOR the value.
    EXPECT_EQ(FindPattern(data.data(), 5, {3 ^ 0xFF, 4 ^ 0xFF}, 0xFF, 0, false), 2);
    // With FFh the block reads FE FD FC FB FA, so the stored values 3 and 4 are no longer found.
    EXPECT_EQ(FindPattern(data.data(), 5, {3, 4}, 0xFF, 0, false), -1);
}

TEST(HexFind, StartOfSearches)
{
    struct {
        // Again marks a repeated search. It starts next to the caret, at 11 or 9, and ignores
        // EntireScope; otherwise it would jump back to the edge and never get past the first
        // match.
        bool Backward, EntireScope, Again;
        int64_t Expected;
    } cases[] = {
        {false, false, false, 10}, {true, false, false, 10}, {false, true, false, 0},  {true, true, false, 99},
        {false, false, true, 11},  {true, false, true, 9},   {false, true, true, 11},  {true, true, true, 9},
    };
    for (const auto &c : cases) {
        THexSearchInfo info;
        info.Backward = c.Backward;
        info.EntireScope = c.EntireScope;
        // The caret is at 10 in a block of 100 bytes, so a first backward search over the entire
        // scope starts at 99, the last byte.
        EXPECT_EQ(SearchStart(info, 10, 100, c.Again), c.Expected)
            << c.Backward << c.EntireScope << c.Again;
    }
}

TEST(HexFind, RepeatingWalksThroughEveryMatch)
{
    const std::vector<uint8_t> data = {7, 0, 7, 7, 0, 0, 7};
    THexSearchInfo info;
    info.Bytes = {7};
    info.EntireScope = true;
    std::vector<int64_t> forward;
    // The first call ignores the caret at 3 because of EntireScope and finds 0. Each later call
    // passes the last match as the caret. After the match at 6 the search starts at 7, the block
    // size, and the -1 ends the loop.
    for (int64_t at = RunHexSearch(info, data.data(), 7, 0, 3, false); at >= 0;
         at = RunHexSearch(info, data.data(), 7, 0, at, true))
        forward.push_back(at);
    EXPECT_EQ(forward, (std::vector<int64_t>{0, 2, 3, 6}));
    // The same settings are reused with only the direction changed. This walk ends after the match
    // at 0, when the next start is -1.
    info.Backward = true;
    std::vector<int64_t> backward;
    for (int64_t at = RunHexSearch(info, data.data(), 7, 0, 3, false); at >= 0;
         at = RunHexSearch(info, data.data(), 7, 0, at, true))
        backward.push_back(at);
    EXPECT_EQ(backward, (std::vector<int64_t>{6, 3, 2, 0}));
}

} // namespace
