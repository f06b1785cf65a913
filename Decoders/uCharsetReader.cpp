/*
 * Turns a charset block into a font whose glyphs hold one byte per pixel. ReadCharset checks the
 * fixed header, works out how many glyph offsets the block has room for, then goes code by code:
 * readGlyph takes a glyph's header and unpackPixels spreads its bits through a table made once for
 * each depth. A bad header raises an error, while a glyph that cannot be read is noted by its code
 * and the rest of the font is still read.
 */
#include "uCharsetReader.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"

#include <algorithm>
#include <array>

namespace {

using namespace CharsetLayout;

// Makes no bounds check: the four bytes from that place must lie in the span, which ReadCharset
// ensures by limiting the codes to the offsets that fit.
uint32_t dwordLE(std::span<const uint8_t> b, int64_t at)
{
    return uint32_t(b[size_t(at)]) | uint32_t(b[size_t(at + 1)]) << 8 | uint32_t(b[size_t(at + 2)]) << 16 |
           uint32_t(b[size_t(at + 3)]) << 24;
}

// The pixels of one byte at a depth of 1, 2, 4 or 8 bits, most significant
// first: a table for each depth, so that glyphs unpack a byte at a time.
struct TPixelsOfByte {
    std::array<std::array<uint8_t, 8>, 256> Pixels{};
    int32_t Count = 0;
};

// Any depth but 1, 2 or 4 gets the 8-bit table, so ReadCharset refuses unknown depths before a
// glyph is unpacked.
const TPixelsOfByte &pixelsOfByte(int32_t bits)
{
    static const std::array<TPixelsOfByte, 4> tables = [] {
        std::array<TPixelsOfByte, 4> made{};
        for (int32_t depth = 0; depth < 4; ++depth) {
            const int32_t b = 1 << depth;
            made[size_t(depth)].Count = 8 / b;
            // At 2 bits the byte 0xB4 gives 2, 3, 1, 0: it is shifted by 6, 4, 2 and 0 and masked
            // with 3 each time.
            for (int32_t byte = 0; byte < 256; ++byte)
                for (int32_t n = 0; n < 8 / b; ++n)
                    made[size_t(depth)].Pixels[size_t(byte)][size_t(n)] =
                        uint8_t(byte >> (8 - b - n * b) & ((1 << b) - 1));
        }
        return made;
    }();
    return tables[bits == 1 ? 0 : bits == 2 ? 1 : bits == 4 ? 2 : 3];
}

// Pixels running on from byte to byte; those past the end of the data stay 0.
void unpackPixels(std::span<const uint8_t> data, int32_t bits, std::vector<uint8_t> &pixels)
{
    const TPixelsOfByte &table = pixelsOfByte(bits);
    const size_t perByte = size_t(table.Count);
    // Stops at whichever ends first, the data or the pixels, so that copying a full byte's pixels
    // never runs past the vector.
    const size_t whole = std::min(data.size(), pixels.size() / perByte);
    for (size_t i = 0; i < whole; ++i)
        std::copy_n(table.Pixels[data[i]].begin(), perByte, pixels.begin() + long(i * perByte));
    const size_t done = whole * perByte;
    // Ten 1-bit pixels take one whole byte and two pixels of the next. If the data ran out first,
    // there is no further byte to take them from.
    if (done < pixels.size() && whole < data.size())
        std::copy_n(table.Pixels[data[whole]].begin(), pixels.size() - done, pixels.begin() + long(done));
}

// Reads the glyph whose header is at that place in the block; false when
// the header itself lies outside the glyph data.
bool readGlyph(std::span<const uint8_t> block, int64_t at, int64_t dataStart, int32_t bits, TFontGlyph &glyph,
               bool &cutShort)
{
    const int64_t size = int64_t(block.size());
    if (at < dataStart || at + GlyphHeader > size)
        return false;
    glyph.Present = true;
    glyph.Width = block[size_t(at)];
    glyph.Height = block[size_t(at + 1)];
    glyph.XOffset = int8_t(block[size_t(at + 2)]);
    glyph.YOffset = int8_t(block[size_t(at + 3)]);
    const int64_t pixels = int64_t(glyph.Width) * glyph.Height;
    const std::span<const uint8_t> data = block.subspan(size_t(at + GlyphHeader));
    // Rounded up to whole bytes: 5 by 3 pixels at 1 bit are 15 bits, so 2 bytes. The measure is
    // the block's end, not the next glyph's start.
    cutShort = (pixels * bits + 7) / 8 > int64_t(data.size());
    glyph.Pixels.assign(size_t(pixels), 0);
    unpackPixels(data, bits, glyph.Pixels);
    return true;
}

} // namespace

TFont ReadCharset(std::span<const uint8_t> block, int64_t blockOffset, const TLogger &log)
{
    const int64_t size = int64_t(block.size());
    if (size < Offsets)
        throw EDecoderError(Format("The charset at %d is too short for its header (%d bytes)", {blockOffset, size}));
    TFont font;
    font.Format = TFontFormat::Charset;
    font.PenTakesOffsets = true;
    font.FormatByte = block[size_t(FormatMark + 1)];
    font.ColourMap.assign(block.begin() + ColourMap, block.begin() + ColourMap + ColourMapEntries);
    font.BitsPerPixel = block[size_t(FontHeader)];
    font.LineHeight = block[size_t(FontHeader + 1)];
    const int32_t bits = font.BitsPerPixel;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8)
        throw EDecoderError(Format("The charset at %d has %d bits per pixel; charsets of 1, 2, 4 or 8 are read",
                                   {blockOffset, bits}));

    const int32_t listed = block[size_t(FontHeader + 2)] | block[size_t(FontHeader + 3)] << 8;
    // A block of 45 bytes has 12 left after the header, which is room for 3 offsets.
    const int32_t held = int32_t(std::min<int64_t>(listed, (size - Offsets) / 4));
    if (held < listed)
        log.Warning(Format("The charset at %d lists %d codes but has room for the offsets of %d",
                           {blockOffset, listed, held}));
    // When the table was cut, fewer than 4 bytes follow it, so no glyph header fits and each code
    // with an offset is left out.
    const int64_t dataStart = Offsets + 4 * int64_t(held);
    std::vector<int32_t> outside, cut, overBudget;
    int64_t budget = kMaxFontPixels;
    font.Glyphs.resize(size_t(held));
    for (int32_t code = 0; code < held; ++code) {
        const uint32_t offset = dwordLE(block, Offsets + 4 * int64_t(code));
        if (offset == 0)
            continue;
        TFontGlyph &glyph = font.Glyphs[size_t(code)];
        const int64_t at = FontHeader + int64_t(offset);
        // Checked before readGlyph allocates the pixels. A glyph left out here costs no budget, so
        // a smaller one after it may still fit.
        if (at + 2 <= size && int64_t(block[size_t(at)]) * block[size_t(at + 1)] > budget) {
            overBudget.push_back(code);
            continue;
        }
        bool cutShort = false;
        if (!readGlyph(block, at, dataStart, bits, glyph, cutShort)) {
            outside.push_back(code);
            continue;
        }
        budget -= int64_t(glyph.Pixels.size());
        glyph.Offset = blockOffset + at;
        if (cutShort)
            cut.push_back(code);
    }
    if (!outside.empty())
        log.Warning(Format("The charset at %d has offsets outside its glyph data for codes %s; those glyphs are "
                           "left out",
                           {blockOffset, FontCodeList(outside)}));
    if (!overBudget.empty())
        log.Warning(Format("The charset at %d has more glyph pixels than a font holds; codes %s are left out",
                           {blockOffset, FontCodeList(overBudget)}));
    if (!cut.empty())
        log.Warning(Format("The charset at %d ends inside the glyphs of codes %s; their missing pixels are see-through",
                           {blockOffset, FontCodeList(cut)}));
    return font;
}
