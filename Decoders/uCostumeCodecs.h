#pragma once
// The pixel coders of costume cels. Both write colour numbers of the
// costume's own palette into a top-down buffer of width x height bytes and
// read nothing outside the data they are given.
#include <cstdint>
#include <span>

// How many low bits of a column run byte hold the run's length, for a
// costume palette of that many colours (16: 4, 32: 3, 64: 2); -1 for any
// other size, whose runs cannot be read.
int32_t ColumnRunLengthBits(int32_t paletteSize);

// Run-length columns: each byte holds a colour in its high bits and a count
// in its lengthBits low bits; a count of 0 is followed by a count byte (0
// there means 256). Runs go down a column and continue at the top of the
// next one; the cel is complete after the last column, also in the middle of
// a run. Returns false when the data ends before that (what was read is
// drawn). pixels must hold width x height bytes.
bool DecodeColumnRuns(std::span<const uint8_t> data, int32_t lengthBits, std::span<uint8_t> pixels,
                      int32_t width, int32_t height);

// The later games' bit-packed rows: a byte with the bit count of a literal
// colour, the first colour, then a bit stream read from the lowest bit of
// each byte up. After each pixel one bit 0 keeps the colour; bits 1,0 load a
// literal colour; bits 1,1 and three more bits t change the colour by t - 4,
// or, when t is 4, keep it, without further bits, for as many pixels as the
// next eight bits say (0 and 1: to the end of the cel). Rows follow each
// other without a break. Returns false
// when the data ends before the last pixel. Raises EDecoderError for a
// literal colour of more than 8 bits.
bool DecodeBitPackedRows(std::span<const uint8_t> data, std::span<uint8_t> pixels, int32_t width, int32_t height);
