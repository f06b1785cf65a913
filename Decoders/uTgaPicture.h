#pragma once
// TGA pictures read by our own reader: colour-mapped, true-colour and grey,
// plain or run-length coded, at 8, 15, 16, 24 and 32 bits, in any of the
// four row and column orders. The later games' bundles hold many; reading
// them needs no Qt.
#include <cstdint>
#include <span>

struct TTgaHeader {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The header of a TGA file; EDecoderError for a kind we do not read or a
// file too short for its header and colour map.
TTgaHeader ReadTgaHeader(std::span<const uint8_t> file);

// Blue, green, red and opacity of every pixel, rows top first, into pixels
// (at least width x height x 4 bytes, else EDecoderError). Returns false
// when the file ends before its pictures do: the rest shows opaque black.
bool DecodeTga(std::span<const uint8_t> file, std::span<uint8_t> pixels);
