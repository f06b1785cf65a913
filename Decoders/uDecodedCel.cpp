/*
 * Fetches one cel in a fixed order: its information, the size checks, and only then the buffer,
 * pixels, colours and see-through colour. The handle stays the caller's; it is neither opened nor
 * closed here.
 */
#include "uDecodedCel.h"

#include "uErrors.h"
#include "uFormat.h"

TDecodedImage DecodeCostumeCel(TCostumeDecoder &decoder, TDecoderHandle handle, int32_t celNumber)
{
    TDecodedImage image;
    decoder.GetCelInfo(handle, celNumber, image.Info);
    // Cels are stored one byte per pixel, and the buffer size and row length below are computed
    // from this depth.
    image.Info.BitsPerPixel = 8;
    const int64_t size = ImageBufferSize(image.Info);
    if (size > kMaxImageBytes)
        throw EDecoderError(Format("Cel %d is too large: %d x %d pixels",
                                   {celNumber, image.Info.Width, image.Info.Height}));
    // A damaged header may claim a cel of millions of pixels from a few
    // bytes: refuse it before the buffer is made.
    const int64_t dataSize = decoder.GetCelDataSize(handle, celNumber);
    // -1 (unknown) skips the check. With 3 bytes of data the limit is 256 * 4 = 1024 pixels: 32 x
    // 32 passes, 33 x 32 does not.
    if (dataSize >= 0 && int64_t(image.Info.Width) * image.Info.Height > kMaxPixelsPerCelByte * (dataSize + 1))
        throw EDecoderError(Format("Cel %d of %d x %d pixels is larger than its %d bytes of data can describe",
                                   {celNumber, image.Info.Width, image.Info.Height, dataSize}));
    image.RowBytes = ImageRowBytes(image.Info);
    image.Pixels.assign(size_t(size), 0);
    decoder.DecodeCel(handle, celNumber, image.Pixels);
    image.HasPalette = true;
    decoder.GetPalette(handle, image.Palette);
    TCostumeInfo costume;
    decoder.GetCostumeInfo(handle, costume);
    image.PaletteEntries = costume.PaletteSize;
    image.TransparentIndex = decoder.GetTransparentColour(handle);
    return image;
}
