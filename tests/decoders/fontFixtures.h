#pragma once
// Fonts built in code: "CHAR" charsets of any depth (with the commercial
// tools' spare byte, damaged offsets) and NUT fonts of codecs 1, 21 and 44.
#include "fixtureBuilders.h"
#include "smushEncoder.h"

#include <cstdint>
#include <map>
#include <vector>

namespace fontfix {

using fixtures::Bytes;
using fixtures::Concat;
using fixtures::Filled;
using fixtures::Text;
using fixtures::U16LE;
using fixtures::U32LE;

struct TGlyphSpec {
    int32_t Code = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t XOffset = 0;
    int32_t YOffset = 0;
    Bytes Pixels;  // Width * Height colour numbers, top row first
};

// A glyph whose pixels count up through the colours of the depth, skipping
// 0 every third pixel (so that see-through pixels are among them).
inline TGlyphSpec CountingGlyph(int32_t code, int32_t width, int32_t height, int32_t bits, int32_t x = 0,
                                int32_t y = 0)
{
    TGlyphSpec glyph{code, width, height, x, y, {}};
    const int32_t colours = 1 << bits;
    for (int32_t i = 0; i < width * height; ++i)
        glyph.Pixels.push_back(uint8_t(i % 3 == 2 ? 0 : (code + i) % colours));
    return glyph;
}

// Pixels most significant bit first, running on from row to row.
inline Bytes PackBits(const Bytes &pixels, int32_t bits)
{
    Bytes out((pixels.size() * size_t(bits) + 7) / 8, 0);
    size_t position = 0;
    for (uint8_t pixel : pixels)
        for (int32_t b = bits - 1; b >= 0; --b, ++position)
            if (pixel >> b & 1)
                out[position / 8] |= uint8_t(0x80 >> (position % 8));
    return out;
}

struct TCharsetSpec {
    int32_t Bits = 1;
    int32_t LineHeight = 8;
    int32_t Codes = 256;
    Bytes ColourMap = Filled(15, 0);
    std::vector<TGlyphSpec> Glyphs;
    // The games' own tools write a spare byte after a glyph whose bits fill
    // whole bytes.
    bool SpareByte = false;
    uint8_t FormatByte = 3;
    // Offsets written instead of the true ones (relative to the font header).
    std::map<int32_t, uint32_t> Offsets;
    // Bytes cut off the end of the block (the charset's own size field
    // still counts them).
    size_t CutEnd = 0;
};

constexpr uint32_t kFontHeaderAt = 29;

// The charset's contents after the block header: size, "c", format byte,
// colour map, font header, offsets and glyphs.
inline Bytes CharsetContents(const TCharsetSpec &spec)
{
    Bytes glyphs;
    std::vector<uint32_t> offsets(size_t(spec.Codes), 0);
    const uint32_t tableEnd = 4 + 4 * uint32_t(spec.Codes);
    for (const TGlyphSpec &g : spec.Glyphs) {
        offsets[size_t(g.Code)] = tableEnd + uint32_t(glyphs.size());
        const Bytes bits = PackBits(g.Pixels, spec.Bits);
        glyphs = Concat({glyphs, Bytes{uint8_t(g.Width), uint8_t(g.Height), uint8_t(int8_t(g.XOffset)),
                                       uint8_t(int8_t(g.YOffset))},
                         bits});
        if (spec.SpareByte && (g.Pixels.size() * size_t(spec.Bits)) % 8 == 0)
            glyphs.push_back(0);
    }
    for (const auto &[code, offset] : spec.Offsets)
        offsets[size_t(code)] = offset;
    Bytes table;
    for (uint32_t offset : offsets)
        table = Concat({table, U32LE(offset)});
    Bytes font = Concat({Bytes{uint8_t(spec.Bits), uint8_t(spec.LineHeight)}, U16LE(uint32_t(spec.Codes)), table,
                         glyphs});
    Bytes contents = Concat({U32LE(uint32_t(font.size()) + 6), Text("c"), Bytes{spec.FormatByte}, spec.ColourMap,
                             font});
    contents.resize(contents.size() - std::min(spec.CutEnd, contents.size()));
    return contents;
}

inline Bytes CharsetBlock(const TCharsetSpec &spec)
{
    return fixtures::Chunk("CHAR", CharsetContents(spec));
}

// A resource file holding the charset as the games hold theirs.
inline Bytes CharsetFile(const TCharsetSpec &spec)
{
    return fixtures::Chunk("LECF", fixtures::Chunk("LFLF", CharsetBlock(spec)));
}

// ---- NUT fonts ---------------------------------------------------------------

// Codec 21 (and 44) lines: runs of see-through pixels skipped, the others
// stored.
inline Bytes Codec21Data(const TGlyphSpec &g)
{
    Bytes out;
    for (int32_t y = 0; y < g.Height; ++y) {
        Bytes line;
        int32_t x = 0;
        while (x < g.Width) {
            int32_t skip = 0;
            while (x + skip < g.Width && g.Pixels[size_t(y * g.Width + x + skip)] == 0)
                ++skip;
            line = Concat({line, U16LE(uint32_t(skip))});
            x += skip;
            if (x >= g.Width)
                break;
            int32_t run = 0;
            while (x + run < g.Width && g.Pixels[size_t(y * g.Width + x + run)] != 0)
                ++run;
            line = Concat({line, U16LE(uint32_t(run - 1)),
                           Bytes(g.Pixels.begin() + (y * g.Width + x), g.Pixels.begin() + (y * g.Width + x + run))});
            x += run;
        }
        out = Concat({out, U16LE(uint32_t(line.size())), line});
    }
    return out;
}

struct TNutGlyphSpec {
    TGlyphSpec Glyph;
    uint16_t Codec = 21;
};

// A frame object with the glyph's offsets as x and y (no padding).
inline Bytes NutFrame(const TNutGlyphSpec &spec)
{
    const TGlyphSpec &g = spec.Glyph;
    Bytes data;
    if (spec.Codec == 1)
        data = fixtures::smush::Codec1Data({g.Width, g.Height, g.Pixels});
    else if (spec.Codec == 21 || spec.Codec == 44)
        data = Codec21Data(g);
    else
        data = g.Pixels;
    const Bytes object = fixtures::ChunkContents(
        "FOBJ", Concat({U16LE(spec.Codec), U16LE(uint32_t(uint16_t(g.XOffset))), U16LE(uint32_t(uint16_t(g.YOffset))),
                        U16LE(uint32_t(g.Width)), U16LE(uint32_t(g.Height)), Filled(4, 0), data}));
    return fixtures::ChunkContents("FRME", object);
}

// ANIM: AHDR naming `named` glyphs (-1: as many as given), one frame each.
inline Bytes NutFont(const std::vector<TNutGlyphSpec> &glyphs, int32_t named = -1)
{
    Bytes frames;
    for (const TNutGlyphSpec &g : glyphs)
        frames = Concat({frames, NutFrame(g)});
    const uint32_t count = named >= 0 ? uint32_t(named) : uint32_t(glyphs.size());
    const Bytes header = fixtures::ChunkContents("AHDR", Concat({U16LE(2), U16LE(count), U16LE(0), Filled(768, 0)}));
    return fixtures::ChunkContents("ANIM", Concat({header, frames}));
}

} // namespace fontfix
