#include "uCharsetReader.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"

#include <algorithm>

namespace {

using namespace CharsetLayout;

uint32_t dwordLE(std::span<const uint8_t> b, int64_t at)
{
    return uint32_t(b[size_t(at)]) | uint32_t(b[size_t(at + 1)]) << 8 | uint32_t(b[size_t(at + 2)]) << 16 |
           uint32_t(b[size_t(at + 3)]) << 24;
}

// Takes pixels of 1, 2, 4 or 8 bits, most significant first, running on
// from byte to byte (such a pixel never spans two bytes); past the end of
// the data every pixel is 0.
class TPixelBits {
public:
    TPixelBits(std::span<const uint8_t> data, int32_t bits) : data_(data), bits_(bits), mask_((1 << bits) - 1) {}
    uint8_t Take()
    {
        const size_t byte = size_t(position_ / 8);
        const int32_t shift = 8 - bits_ - int32_t(position_ % 8);
        position_ += bits_;
        return byte < data_.size() ? uint8_t(data_[byte] >> shift & mask_) : 0;
    }

private:
    std::span<const uint8_t> data_;
    int32_t bits_;
    int32_t mask_;
    int64_t position_ = 0;
};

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
    cutShort = (pixels * bits + 7) / 8 > int64_t(data.size());
    TPixelBits stream(data, bits);
    glyph.Pixels.resize(size_t(pixels));
    for (uint8_t &pixel : glyph.Pixels)
        pixel = stream.Take();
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
    const int32_t held = int32_t(std::min<int64_t>(listed, (size - Offsets) / 4));
    if (held < listed)
        log.Warning(Format("The charset at %d lists %d codes but has room for the offsets of %d",
                           {blockOffset, listed, held}));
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
