#pragma once
// One picture or palette taken whole from a decoder: what the image viewer
// draws and what the command line writes to a file.
#include "uDecoder.h"

#include <functional>
#include <string>
#include <vector>

// Pixel buffers beyond this are refused rather than allocated: the sizes come
// from the file.
constexpr int64_t kMaxImageBytes = int64_t(1) << 28;

// Told of a picture that cannot be drawn (a cel, an object's image): its
// number and why, when the work goes on without it.
using TPictureFailure = std::function<void(int32_t number, const std::string &reason)>;

struct TDecodedImage {
    TImageInfo Info;
    int64_t RowBytes = 0;         // width * bits per pixel / 8; rows follow unpadded
    std::vector<uint8_t> Pixels;  // top row first
    bool HasPalette = false;      // only 4- and 8-bit pictures have one
    TPaletteBuffer Palette{};
    int32_t PaletteEntries = 0;     // colours in use; 0: all that the depth allows
    int32_t TransparentIndex = -1;  // a palette index shown see-through; -1: none
};

// Asks the decoder for image n's information, its palette (4 and 8 bits per
// pixel) and its pixels. Raises EViewerError "Images with %d bits per pixel
// are not supported!" for depths other than 1, 4, 8, 16, 24 and 32, and
// EDecoderError for an oversized picture or one of a negative size; the
// decoder's own errors pass through. A picture of width or height 0 comes
// back without pixels.
TDecodedImage DecodeImage(TImageDecoder &decoder, const std::string &fileName, TBlock &block, int32_t imageNumber);

struct TDecodedPalette {
    std::string Name;
    int32_t ColourCount = 0;  // 0..256
    TPaletteBuffer Colours{};
};

// Palette n of a block, decoded into a cleared buffer.
TDecodedPalette DecodePalette(TPaletteDecoder &decoder, const std::string &fileName, TBlock &block,
                              int32_t paletteNumber);
