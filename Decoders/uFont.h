#pragma once
// A game font read whole: the charsets of the resource files and the NUT
// fonts of the SMUSH era, one picture per glyph. Pixels are the glyph's own
// colour numbers (0 see-through); the game maps them to palette entries
// when it draws text (colour 1 becomes the text colour).
#include "uDecoderRecords.h"
#include "uJson.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TFontFormat : uint8_t {
    Charset,  // a CHAR block: offset table, glyph headers, packed bits
    NUT,      // an ANIM whose frames are the glyphs
};

struct TFontGlyph {
    bool Present = false;  // false: the font has no glyph for this code
    int32_t Width = 0;
    int32_t Height = 0;
    // Where the game draws the glyph's top left corner from the pen.
    int32_t XOffset = 0;
    int32_t YOffset = 0;
    int32_t Codec = 0;     // NUT glyphs: the frame object's codec
    int64_t Offset = -1;   // in the file: the glyph's header (charsets) or frame object (NUT)
    std::vector<uint8_t> Pixels;  // Width * Height colour numbers, top row first
};

struct TFont {
    TFontFormat Format = TFontFormat::Charset;
    int32_t BitsPerPixel = 0;
    // The distance from one line of text to the next.
    int32_t LineHeight = 0;
    // Charsets: the byte after the "c" that follows the size (-1: none).
    int32_t FormatByte = -1;
    // Charsets: the palette entries the game gives colours 1 to 15.
    std::vector<uint8_t> ColourMap;
    // Whether the game moves the pen by a glyph's offsets: charsets do (the
    // horizontal offset stays with the pen), NUT fonts do not.
    bool PenTakesOffsets = true;
    // Index: character code.
    std::vector<TFontGlyph> Glyphs;

    int32_t PresentGlyphs() const;
    // The glyph of a code, or null when the font has none.
    const TFontGlyph *Glyph(int32_t code) const;
};

// The pixels of all glyphs of a font together: as codes may share one glyph
// and sizes come from the file, a font of more is taken to be damaged and
// its further glyphs are left out.
constexpr int64_t kMaxFontPixels = int64_t(1) << 21;

// The colour number drawn see-through in every font picture.
constexpr uint8_t kFontSeeThrough = 0;

// The colours a font's pictures are shown in, as the game's palette is not
// part of a font: 0 black (see-through), 1 white (the text colour), every
// higher number a darker grey, from 136 for colour 2 down to 56 for the
// highest of the depth (the games draw outlines and shadows in those).
TPaletteBuffer FontPreviewPalette(const TFont &font);

// Codes for a warning: "12, 13, 40" and, past the first ten, how many more.
std::string FontCodeList(const std::vector<int32_t> &codes);

// What inspect shows: format, bits per pixel, height, glyph count, colour
// map and each present glyph's code, size, offsets and place in the file.
void DescribeFont(const TFont &font, TJson &out);
