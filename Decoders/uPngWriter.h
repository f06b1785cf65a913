#pragma once
// Writes PNG files: decoded pictures and palettes as the command line and
// batch export save them.
#include "uArgbImage.h"
#include "uDecodedImage.h"

#include <string>

// Writes a decoded picture: 8-bit (and 4-bit) pictures as indexed PNG with
// their palette, 1-bit pictures black and white (set pixels white), 16-bit
// (5-6-5), 24-bit and 32-bit (blue, green, red order) pictures as RGB, and
// 32-bit pictures with opacity as RGBA.
// Nothing is left behind on failure.
void WriteImagePng(const std::string &fileName, const TDecodedImage &image);

// Writes a composed picture (a room, walk boxes) as RGB; its alpha is
// dropped, as these pictures are opaque.
void WriteArgbPng(const std::string &fileName, const TArgbImage &image);

// Writes a palette as rows of colour squares, 16 to a row, on black.
void WritePalettePng(const std::string &fileName, const TDecodedPalette &palette);

// The picture of a palette: 320 pixels wide, 20 pixels high per started row
// of 16 colours, each colour an 18 x 18 square; RGB bytes, rows top first.
struct TPaletteSquares {
    int32_t Width = 320;
    int32_t Height = 0;
    std::vector<uint8_t> Rgb;
};
TPaletteSquares DrawPaletteSquares(const TDecodedPalette &palette);
