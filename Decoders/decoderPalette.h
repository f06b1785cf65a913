#pragma once
// Palettes stored in game blocks, and the two built-in 16-colour palettes of
// the oldest games.
#include "uDecoder.h"

#include <array>

// Palettes of the chunked resource files (CLUT, PALS), costumes (RGBS), SMUSH
// animations (AHDR, NPAL), loose APAL blocks and the old-format rooms (PA).
class TSimplePaletteDecoder : public TPaletteDecoder {
public:
    using TPaletteDecoder::TPaletteDecoder;
    // Every block, except an AHDR that is not 802 bytes long.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    // "Initial Video Palette" for an AHDR, else "Palette".
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetPaletteCount(const std::string &fileName, TBlock &block) override;
    // At most 256, never negative.
    int32_t GetColourCount(const std::string &fileName, TBlock &block, int32_t paletteNumber) override;
    std::string GetPaletteName(const std::string &fileName, TBlock &block, int32_t paletteNumber) override;
    void DecodePalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette,
                       int32_t paletteNumber) override;

private:
    // The n-th APAL child of the WRAP child of a PALS; false when there is
    // none. Raises EDecoderError when the PALS has no WRAP.
    // The number of "APAL" blocks in the "WRAP" of a "PALS" block.
    int32_t countPalsEntries(const std::string &fileName, TBlock &pals);
    bool findPalsEntry(const std::string &fileName, TBlock &pals, int32_t n, TBlock &apal);
    // Copies up to colourCount colours from the file, at most 256.
    void readColours(const std::string &fileName, int64_t position, int64_t colourCount,
                     TPaletteBuffer &palette) const;
};

constexpr int32_t kPalette16Colours = 16;
using TPalette16 = std::array<uint8_t, 3 * kPalette16Colours>;

// The fixed palettes of the version 1 and 2 games: 0 "C64 Palette",
// 1 "EGA Palette". Not registered for any block type; the version 1 image and
// room decoders use it directly.
class TPalette16Decoder : public TPaletteDecoder {
public:
    using TPaletteDecoder::TPaletteDecoder;
    int32_t GetPaletteCount(const std::string &fileName, TBlock &block) override;
    int32_t GetColourCount(const std::string &fileName, TBlock &block, int32_t paletteNumber) override;
    std::string GetPaletteName(const std::string &fileName, TBlock &block, int32_t paletteNumber) override;
    // Palette 0 or 1: its 16 colours, then 208 zero bytes; any other number
    // leaves the buffer as it is.
    void DecodePalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette,
                       int32_t paletteNumber) override;

    // The same without a block.
    static void Decode16(TPaletteBuffer &palette, int32_t paletteNumber);
};

const TPalette16 &C64Palette();
const TPalette16 &EGAPalette();
