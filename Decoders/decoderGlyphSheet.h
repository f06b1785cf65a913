#pragma once
// A font's glyph sheet as one picture: 32 bits per pixel (blue, green,
// red, unused), as DrawGlyphSheet draws it.
#include "uFontBlockDecoder.h"

class TGlyphSheetDecoder : public TFontBlockDecoder<TImageDecoder> {
public:
    using TFontBlockDecoder::TFontBlockDecoder;

    std::string GetDisplayName(TBlock &block) override;
    // One picture.
    int32_t GetImageCount(const std::string &fileName, TBlock &block) override;
    // Raises EDecoderError "Invalid index: %d" for any picture but 0.
    void GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t imageNumber) override;
    void Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber) override;
};
