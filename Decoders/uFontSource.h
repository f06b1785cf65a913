#pragma once
// Which blocks hold a font, and their fonts read from their bytes: the
// charsets ("CHAR") and the NUT fonts (an "ANIM" of a .nut file, or one
// whose first frame is a font's glyph). The decoders that show fonts each
// keep one source; a block read again unchanged is not parsed again.
#include "uDVTypes.h"
#include "uFont.h"
#include "uNUTFontReader.h"

#include <string>
#include <vector>

class TLogger;

class TFontSource {
public:
    explicit TFontSource(const TLogger &log) : log_(log) {}

    // read gives bytes of the block, from its first byte.
    static bool Holds(const std::string &fileName, const TBlock &block, const TBlockBytes &read);
    // The font of a block that holds one, from the block's bytes (from its
    // first byte). Raises EDecoderError for a block that holds none or
    // whose font cannot be read; warns of damage as the readers do.
    const TFont &Font(std::vector<uint8_t> bytes, const TBlock &block);

private:
    const TLogger &log_;
    std::vector<uint8_t> bytes_;
    TFont font_;
    bool read_ = false;
};
