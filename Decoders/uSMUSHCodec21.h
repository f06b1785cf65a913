#pragma once
// SMUSH codecs 21 and 44, which the NUT fonts' glyphs use: each line is a
// 16-bit length and then, until the line is full, pairs of a 16-bit count
// of pixels to skip and a 16-bit count (less one) of pixel bytes that
// follow. Skipped pixels keep what the picture held. The two codecs store
// the same way; they differ only in how the game draws some colours.
#include <cstdint>
#include <span>

// Decodes height lines of width pixels into pixels (width * height bytes,
// or fewer: nothing is written past its end). Returns false when the data
// ends before the last line is complete.
bool DecodeSMUSHCodec21(std::span<const uint8_t> data, int32_t width, int32_t height, std::span<uint8_t> pixels);
