/*
 * Builds fixed-width text lines showing the bytes at one position as integers and floats. Each
 * width is first checked against the block, then its bytes are gathered into a uint64_t, and every
 * text of that width comes from this one number. A width that does not fit keeps its "n/a"
 * defaults while narrower ones are still shown. Nothing is kept between calls.
 */
#include "uHexValues.h"

#include "uFormat.h"

#include <bit>
#include <cmath>

namespace {

const char *const NotAvailable = "n/a";

struct TValueTexts {
    std::string Hex = NotAvailable, Decimal = NotAvailable, Binary = NotAvailable;
};

// count bytes from pos in the chosen order; the caller checked the bounds.
uint64_t readValue(const uint8_t *data, int64_t pos, int count, uint8_t xorValue, bool bigEndian)
{
    // Bytes 12 34 give 0x1234 in big-endian order and 0x3412 in little-endian order.
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t b = data[pos + i] ^ xorValue;
        if (bigEndian)
            value = (value << 8) | b;
        else
            value |= uint64_t(b) << (8 * i);
    }
    return value;
}

std::string binaryText(uint64_t value, int bits)
{
    // Bit 0 belongs at the right end, so text index i tests bit bits - 1 - i: 5 in 8 bits gives
    // 00000101.
    std::string text(static_cast<size_t>(bits), '0');
    for (int i = 0; i < bits; ++i)
        if (value & (uint64_t(1) << (bits - 1 - i)))
            text[static_cast<size_t>(i)] = '1';
    return text;
}

TValueTexts integerTexts(uint64_t value, int bytes, bool isSigned)
{
    const int bits = 8 * bytes;
    TValueTexts texts;
    texts.Hex = Format(bytes == 1 ? "%2x" : bytes == 2 ? "%4x" : "%8x", {static_cast<unsigned long long>(value)});
    if (isSigned) {
        // Sign-extend from the value's width.
        const uint64_t signBit = uint64_t(1) << (bits - 1);
        // For byte FF, FF ^ 80 is 7F and 7F - 80 is -1; for 7F the result stays 127. Hex and
        // binary still show the unextended bits.
        const long long signedValue = static_cast<long long>((value ^ signBit) - signBit);
        texts.Decimal = Format("%d", {signedValue});
    } else {
        texts.Decimal = Format("%u", {static_cast<unsigned long long>(value)});
    }
    texts.Binary = binaryText(value, bits);
    return texts;
}

} // namespace

std::string FloatText(double value, int digits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // The inner call builds the format itself: 7 digits give "%.7g".
    return Format(Format("%%.%dg", {digits}), {value});
}

THexValueLines ComputeHexValueLines(const uint8_t *data, int64_t size, int64_t pos, uint8_t xorValue, bool bigEndian,
                                    bool isSigned)
{
    // Comparing pos with size - count avoids overflow in pos + count. With size 10 and count 4,
    // the last position accepted is 6.
    auto available = [&](int count) { return data && pos >= 0 && size >= count && pos <= size - count; };
    TValueTexts v8, v16, v32;
    std::string float32 = NotAvailable, float64 = NotAvailable;
    if (available(1))
        v8 = integerTexts(readValue(data, pos, 1, xorValue, bigEndian), 1, isSigned);
    if (available(2))
        v16 = integerTexts(readValue(data, pos, 2, xorValue, bigEndian), 2, isSigned);
    if (available(4)) {
        const uint64_t bits = readValue(data, pos, 4, xorValue, bigEndian);
        v32 = integerTexts(bits, 4, isSigned);
        // bit_cast needs equal sizes, hence the narrowing to 32 bits.
        float32 = FloatText(std::bit_cast<float>(static_cast<uint32_t>(bits)), 7);
    }
    if (available(8))
        float64 = FloatText(std::bit_cast<double>(readValue(data, pos, 8, xorValue, bigEndian)), 15);

    THexValueLines lines;
    const char *const lineFormat = "%8s %17s %33s";
    lines.Hex = Format(lineFormat, {v8.Hex, v16.Hex, v32.Hex});
    lines.Decimal = Format(lineFormat, {v8.Decimal, v16.Decimal, v32.Decimal});
    lines.Binary = Format(lineFormat, {v8.Binary, v16.Binary, v32.Binary});
    // 26 is 8 + 1 + 17, so the 32-bit float ends under the 16-bit column and the 64-bit float
    // under the 32-bit one.
    lines.Float = Format("%26s %33s", {float32, float64});
    return lines;
}
