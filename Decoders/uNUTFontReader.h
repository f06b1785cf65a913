#pragma once
// The NUT fonts of the SMUSH era: an "ANIM" whose "AHDR" gives the number
// of glyphs and whose frames ("FRME") each hold one glyph as a frame object
// ("FOBJ": codec, x, y, width, height, then the codec's data). Chunk sizes
// are big-endian and count only their contents; chunks follow each other
// without padding. Glyphs of codecs 1, 21 and 44 are read.
#include "uFont.h"

#include <cstdint>
#include <span>
#include <functional>
#include <vector>

class TLogger;

// Reads count bytes at a place in the block (fewer where it ends).
using TBlockBytes = std::function<std::vector<uint8_t>(int64_t at, int64_t count)>;

// Whether an ANIM block's first frame starts with a frame object of one of
// the codecs that only fonts use (21 and 44); reads a few dozen bytes.
bool LooksLikeNUTFont(const TBlockBytes &read);

// Reads a whole ANIM block (its bytes from the tag on); blockOffset is its
// place in the file, for messages. Raises EDecoderError when the block has
// no AHDR; warns once of frames without a frame object, glyphs cut short,
// glyphs of other codecs (left blank) and a glyph count that differs from
// the header's.
TFont ReadNUTFont(std::span<const uint8_t> block, int64_t blockOffset, const TLogger &log);
