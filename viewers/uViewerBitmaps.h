#pragma once
// Decoded pictures and palettes made into bitmaps for the image and palette
// viewers.
#include "uDecodedImage.h"

#include <QImage>

// The picture as a bitmap of its size: 1 bit per pixel as white set pixels
// on black (z-planes); 4 and 8 bits through the picture's palette; 16 bits
// as 5-5-5 RGB words; 24 and 32 bits as blue, green, red (and an unused
// byte, or the opacity of a picture that has one). Rows are the decoder's (width * bits / 8 bytes, rounded down).
QImage ImageBitmap(const TDecodedImage &image);
// The same, with the picture's see-through colour (if it has one) made
// fully transparent.
QImage SeeThroughBitmap(const TDecodedImage &image);

// The palette squares: 16 colours a row, each an 18-pixel square in a
// 20-pixel cell on black; 320 pixels wide, 20 pixels high per started row.
constexpr int kPaletteCell = 20;
constexpr int kPaletteColumns = 16;
constexpr int kPaletteWidth = kPaletteCell * kPaletteColumns;
QImage PaletteBitmap(const TPaletteBuffer &palette, int colourCount);
