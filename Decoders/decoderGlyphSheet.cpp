/*
 * Presents a font's whole glyph sheet as a single 32-bit picture. GetImageInfo works out the size
 * from the sheet's geometry without drawing it, while Decode draws the sheet and copies its pixels
 * out. Both refuse a picture number other than 0 before they touch the font.
 */
#include "decoderGlyphSheet.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uGlyphSheet.h"

#include <algorithm>
#include <bit>
#include <cstring>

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
    const TGlyphSheetGeometry sheet = GlyphSheetGeometry(BlockFont(fileName, block));
    // Runs before the size is narrowed to int32_t and handed out.
    CheckGlyphSheetSize(sheet);
    info = {0, 0, int32_t(sheet.Width()), int32_t(sheet.Height()), 32};
}

void TGlyphSheetDecoder::Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber)
{
    checkIndex(imageNumber);
    const TArgbImage sheet = DrawGlyphSheet(BlockFont(fileName, block));
    // Whole pixels that fit on both sides: a buffer of 10 bytes takes 10 / 4 = 2 pixels, and its
    // last 2 bytes stay as they were.
    const size_t count = std::min(sheet.Pixels.size(), pixels.size() / 4);
    // Alpha, red, green, blue words are blue, green, red, alpha bytes in
    // little-endian memory: the picture's rows as they stand.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(pixels.data(), sheet.Pixels.data(), count * 4);
        return;
    }
    // Elsewhere each word is taken apart by value; the fourth, unused byte is not written.
    for (size_t i = 0; i < count; ++i) {
        const TArgb c = sheet.Pixels[i];
        pixels[4 * i] = BlueOf(c);
        pixels[4 * i + 1] = GreenOf(c);
        pixels[4 * i + 2] = RedOf(c);
    }
}
