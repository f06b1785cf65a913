#pragma once
// The numbers at the hex viewer's caret: the bytes from the caret read as 8-,
// 16-, 32- and 64-bit values and written as the four result lines. No Qt.
#include <cstdint>
#include <string>

struct THexValueLines {
    std::string Hex;      // "%8s %17s %33s" of the 8-, 16- and 32-bit texts
    std::string Decimal;  // likewise
    std::string Binary;   // likewise
    std::string Float;    // "%26s %33s" of the 32- and 64-bit float texts
};

// The texts of the values that start at index pos of a block of size bytes
// (each byte taken XOR xorValue). A value that would reach past the end of
// the block reads "n/a"; nothing outside data[0..size) is ever read.
THexValueLines ComputeHexValueLines(const uint8_t *data, int64_t size, int64_t pos, uint8_t xorValue, bool bigEndian,
                                    bool isSigned);

// "NAN" for not-a-number, "INF" / "-INF" for the infinities, else the value
// with the given number of significant digits.
std::string FloatText(double value, int digits);
