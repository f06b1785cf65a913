#pragma once
// The glyphs of a font as pictures, one per character code (picture n is
// code n; a code without a glyph is a picture without pixels): 8 bits per
// pixel holding the glyph's colour numbers, see-through 0, shown in the
// font's preview colours; x and y are the glyph's offsets.
#include "uFontBlockDecoder.h"

class TFontGlyphDecoder : public TFontBlockDecoder<TImageDecoder> {
public:
    using TFontBlockDecoder::TFontBlockDecoder;

    std::string GetDisplayName(TBlock &block) override;
    int32_t GetImageCount(const std::string &fileName, TBlock &block) override;
    // Raises EDecoderError "Invalid index: %d" for a code outside the font.
    void GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t imageNumber) override;
    void GetPalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette, int32_t imageNumber) override;
    void Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber) override;
    int32_t GetTransparentColour(const std::string &fileName, TBlock &block, int32_t imageNumber) override;
    // The decoder's name and what DescribeFont adds.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;

private:
    const TFontGlyph &glyph(const std::string &fileName, TBlock &block, int32_t code);
};
