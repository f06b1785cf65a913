#include "decoderGlyphSheet.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uGlyphSheet.h"

#include <algorithm>

namespace {

void checkIndex(int32_t imageNumber)
{
    if (imageNumber != 0)
        throw EDecoderError(Format("Invalid index: %d", {imageNumber}));
}

} // namespace

std::string TGlyphSheetDecoder::GetDisplayName(TBlock &)
{
    return "Glyph Sheet";
}

int32_t TGlyphSheetDecoder::GetImageCount(const std::string &, TBlock &)
{
    return 1;
}

void TGlyphSheetDecoder::GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info,
                                      int32_t imageNumber)
{
    checkIndex(imageNumber);
    const TArgbImage sheet = DrawGlyphSheet(BlockFont(fileName, block));
    info = {0, 0, sheet.Width, sheet.Height, 32};
}

void TGlyphSheetDecoder::Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber)
{
    checkIndex(imageNumber);
    const TArgbImage sheet = DrawGlyphSheet(BlockFont(fileName, block));
    const size_t count = std::min(sheet.Pixels.size(), pixels.size() / 4);
    for (size_t i = 0; i < count; ++i) {
        const TArgb c = sheet.Pixels[i];
        pixels[4 * i] = BlueOf(c);
        pixels[4 * i + 1] = GreenOf(c);
        pixels[4 * i + 2] = RedOf(c);
    }
}
