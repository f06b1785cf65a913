#pragma once
// 8-bit palette pictures to the rows of a 24-bit bitmap as AVI files store
// them: bottom row first, each pixel blue, green, red, each row padded with
// zeros to whole 32-bit words.
//
// A colour table turns each index into its three bytes. Once a palette
// serves a second picture, a table of every pair of indices (512 KB) takes
// over: it halves the lookups, and pays for its building within a picture.
#include "uDecoderRecords.h"

#include <array>
#include <cstdint>
#include <vector>

class TBGRConverter {
public:
    // Takes the palette of the pictures that follow.
    void SetPalette(const TPaletteBuffer &palette);
    // Writes height rows of rowSize bytes (at least 3 x width) to out, the
    // picture's last row first; the picture's rows lie stride bytes apart.
    void Convert(const uint8_t *pixels, int32_t stride, int32_t width, int32_t height, int32_t rowSize,
                 uint8_t *out) const;

private:
    TPaletteBuffer palette_{};
    bool built_ = false;
    // Entry i: blue, green and red of colour i as they lie in memory, then
    // a zero byte.
    std::array<uint32_t, 256> colours_{};
    // Entry i + 256 j: colours i and j, six bytes as they lie in memory;
    // empty until the palette serves a second picture.
    std::vector<uint64_t> pairs_;
};
