#pragma once
// The charsets of the resource files ("CHAR" blocks): after the block
// header a size, "c" and a format byte, the colour map of colours 1 to 15,
// then bits per pixel, line height, the number of codes and one offset per
// code to the glyph (0: no glyph). A glyph is its width, height, signed x
// and y offsets and then its pixels' bits, most significant first, running
// on from row to row.
#include "uFont.h"

#include <cstdint>
#include <span>

class TLogger;

namespace CharsetLayout {
constexpr int64_t FormatMark = 12;  // 'c', then the format byte
constexpr int64_t ColourMap = 14;
constexpr int32_t ColourMapEntries = 15;
constexpr int64_t FontHeader = 29;  // glyph offsets count from here
constexpr int64_t Offsets = FontHeader + 4;
constexpr int64_t GlyphHeader = 4;
} // namespace CharsetLayout

// Reads a whole CHAR block (its bytes from the tag on); blockOffset is its
// place in the file, for messages. Raises EDecoderError when the header is
// cut short or names a depth other than 1, 2, 4 or 8 bits; warns once of
// offsets that point outside the glyph data (those glyphs are left out)
// and of glyphs cut short by the block's end (read as far as they go).
TFont ReadCharset(std::span<const uint8_t> block, int64_t blockOffset, const TLogger &log);
