/*
 * Serves each character code of a block's font as one 8-bit picture. GetImageInfo and Decode both
 * fetch their glyph through glyph, which checks the code, so a bad number throws before anything
 * is written. GetImageCount counts codes without a glyph too, which keeps picture numbers equal to
 * codes.
 */
#include "decoderFontGlyphs.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>

namespace {

// Returned for a code without a glyph; it lives as long as the program, so the reference glyph
// hands out stays valid.
const TFontGlyph kNoGlyph;

} // namespace

std::string TFontGlyphDecoder::GetDisplayName(TBlock &)
{
    return "Glyphs";
}

const TFontGlyph &TFontGlyphDecoder::glyph(const std::string &fileName, TBlock &block, int32_t code)
{
    const TFont &f = BlockFont(fileName, block);
    if (code < 0 || code >= int32_t(f.Glyphs.size()))
        throw EDecoderError(Format("Invalid index: %d", {code}));
    const TFontGlyph *found = f.Glyph(code);
    return found ? *found : kNoGlyph;
}

int32_t TFontGlyphDecoder::GetImageCount(const std::string &fileName, TBlock &block)
{
    return int32_t(BlockFont(fileName, block).Glyphs.size());
}

void TFontGlyphDecoder::GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info,
                                     int32_t imageNumber)
{
    const TFontGlyph &g = glyph(fileName, block, imageNumber);
    info = {g.XOffset, g.YOffset, g.Width, g.Height, 8};
}

void TFontGlyphDecoder::GetPalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette, int32_t)
{
    palette = FontPreviewPalette(BlockFont(fileName, block));
}

void TFontGlyphDecoder::Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber)
{
    const TFontGlyph &g = glyph(fileName, block, imageNumber);
    // Copies the smaller of the two sizes, so neither a short buffer nor a glyph without pixels is
    // overrun.
    std::copy_n(g.Pixels.begin(), std::min(g.Pixels.size(), pixels.size()), pixels.begin());
}

int32_t TFontGlyphDecoder::GetTransparentColour(const std::string &, TBlock &, int32_t)
{
    return kFontSeeThrough;
}

void TFontGlyphDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TDecoder::Describe(fileName, block, out);
    DescribeFont(BlockFont(fileName, block), out);
}
