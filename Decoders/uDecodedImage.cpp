/*
 * Runs a decoder's separate calls in a fixed order and gathers the answers into one value. For
 * pictures the information comes first, because it decides whether there is a palette and how
 * large a buffer the decoder gets.
 */
#include "uDecodedImage.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>

namespace {

bool supportedDepth(int32_t bits)
{
    switch (bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
    }
}

} // namespace

TDecodedImage DecodeImage(TImageDecoder &decoder, const std::string &fileName, TBlock &block, int32_t imageNumber)
{
    TDecodedImage image;
    decoder.GetImageInfo(fileName, block, image.Info, imageNumber);
    const TImageInfo &info = image.Info;
    if (!supportedDepth(info.BitsPerPixel))
        throw EViewerError(Format("Images with %d bits per pixel are not supported!", {info.BitsPerPixel}));
    const int64_t size = ImageBufferSize(info);
    // A picture of no width or no height (a blank glyph) has no pixels.
    if ((info.Width == 0 || info.Height == 0) && info.Width >= 0 && info.Height >= 0)
        return image;
    // Checked before anything is allocated; a negative side gives size 0 and ends here.
    if (size <= 0 || size > kMaxImageBytes)
        throw EDecoderError(Format("Cannot decode an image of %d x %d pixels", {info.Width, info.Height}));
    image.RowBytes = ImageRowBytes(info);
    if (info.BitsPerPixel == 4 || info.BitsPerPixel == 8) {
        decoder.GetPalette(fileName, block, image.Palette, imageNumber);
        image.HasPalette = true;
    }
    // Cleared first, so pixels the decoder does not write stay 0.
    image.Pixels.assign(size_t(size), 0);
    decoder.Decode(fileName, block, image.Pixels, imageNumber);
    image.TransparentIndex = decoder.GetTransparentColour(fileName, block, imageNumber);
    return image;
}

TDecodedPalette DecodePalette(TPaletteDecoder &decoder, const std::string &fileName, TBlock &block,
                              int32_t paletteNumber)
{
    TDecodedPalette palette;
    palette.Name = decoder.GetPaletteName(fileName, block, paletteNumber);
    // The count may come from damaged data; the clamp keeps loops over Colours inside the buffer.
    palette.ColourCount = std::clamp(decoder.GetColourCount(fileName, block, paletteNumber), 0, kPaletteEntries);
    decoder.DecodePalette(fileName, block, palette.Colours, paletteNumber);
    return palette;
}
