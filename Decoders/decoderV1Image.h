#pragma once
// The character-map backgrounds of the version 1 and 2 rooms: 8 x 8 cells,
// each drawn from a character of the room's set in three colours common to
// the room and one of its own.
#include "uDecoder.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class TV1ImageDecoder : public TImageDecoder {
public:
    using TImageDecoder::TImageDecoder;
    int32_t GetImageCount(const std::string &fileName, TBlock &block) override;
    void GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t imageNumber) override;
    // Palette n of the built-in 16-colour palettes: 0 C64, 1 EGA.
    void GetPalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette,
                    int32_t imageNumber) override;
    // Colour indexes 0-15, one byte per pixel.
    void Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber) override;
};

// Unpacks a run-length coded block of the character-map rooms into wanted
// bytes: the first 4 bytes are a table of common values; then code c < 64
// copies the next c + 1 bytes, 64 <= c < 128 repeats the next byte (c and 63)
// + 1 times, c >= 128 repeats table entry (c >> 5) and 3 (c and 31) + 1 times.
// Output past wanted is dropped; returns fewer bytes when the input ends.
std::vector<uint8_t> UnpackCells(std::span<const uint8_t> packed, size_t wanted);

struct TCharacterMap {
    int32_t Columns = 0;                    // cells across
    int32_t Rows = 0;                       // cells down
    std::array<uint8_t, 3> CommonColours{}; // for the bit values 0, 1, 2
    std::vector<uint8_t> Characters;        // 256 characters of 8 bytes
    std::vector<uint8_t> Cells;             // character per cell, column by column
    std::vector<uint8_t> Colours;           // own colour per cell (low 3 bits), column by column
};

// Draws the cells into pixels (8 * Columns wide, 8 * Rows high); missing
// table entries count as 0 and nothing is written outside pixels.
void DrawCharacterMap(const TCharacterMap &map, std::span<uint8_t> pixels);
