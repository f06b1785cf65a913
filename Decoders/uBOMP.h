#pragma once
// Pictures stored as run-length coded rows ("BOMP"): each row is a 16-bit
// little-endian byte count followed by that row's codes. A code byte c covers
// c div 2 + 1 pixels: odd c repeats the next byte, even c copies the next
// bytes.
#include "uLogger.h"

#include <cstdint>
#include <span>

// Decodes one row of codes into width pixels of row. Reads only from codes;
// returns false when the codes end before the row is full (the pixels read so
// far are drawn).
bool DecodeBOMPRow(std::span<const uint8_t> codes, uint8_t *row, int32_t width);

// Decodes height rows of width pixels whose first length word is at
// firstRow in data; row r goes to pixels[r * width]. Damage (a row cut
// short, a length word past the data) is logged as a warning and the rows
// that can be read are drawn. Raises EDecoderError when pixels is smaller
// than width x height.
void DecodeBOMPRows(std::span<const uint8_t> data, size_t firstRow, std::span<uint8_t> pixels, int32_t width,
                    int32_t height, const TLogger &log);
