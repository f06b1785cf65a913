#pragma once
// The strip methods proper. Each writes one strip's pixels in the order its
// stream holds them (column after column, or row after row) into
// out[0..count) and returns how many it drew: count, or fewer where the data
// ended first. p points at the byte after the code byte, end just past the
// last byte that may be read; nothing at or past end is read. out must have
// kStripScratchSlack bytes of room after out[count).
#include <cstddef>
#include <cstdint>

constexpr size_t kStripScratchSlack = 32;

// Code 2: pairs of (count - 1, colour).
size_t DecodeByteRunStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count);
// Code 3: 4-bit commands for runs and single pixels of a high nibble.
size_t DecodeNibbleRunStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count);
// Code 4: a colour table, then table indexes and runs.
size_t DecodeTableRunStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count);
// Code 7: a colour, then steps of +1/-1 alternating, or 8-bit colours.
size_t DecodeBitDeltaStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count);
// Codes 14-18, 24-28, 34-38, 44-48: a colour, then keep, change by the
// step, turn the step, or a new colour of paletteBits bits.
size_t DecodeBasicDeltaStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count, int paletteBits);
// Codes 64-68, 84-88, 104-108, 124-128: a colour, then keep, a change of
// -4..+3, a repeat, or a new colour of paletteBits bits.
size_t DecodeRunDeltaStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count, int paletteBits);
