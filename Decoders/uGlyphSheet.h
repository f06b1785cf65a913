#pragma once
// A font's glyph sheet: every code of the font in a grid of 16 a row, the
// code written in decimal above its cell, the glyph drawn in the font's
// preview colours on its own box (so that blank glyphs show their size),
// placed at its vertical offset where the font's format moves the pen by
// offsets. Codes without a glyph keep an empty cell with a dim code.
#include "uArgbImage.h"
#include "uFont.h"

constexpr int32_t kGlyphSheetColumns = 16;

namespace GlyphSheetColours {
constexpr TArgb Ground = ArgbOf(255, 0x30, 0x30, 0x40);
constexpr TArgb GlyphBox = ArgbOf(255, 0x48, 0x50, 0x68);
constexpr TArgb Grid = ArgbOf(255, 0x70, 0x70, 0x80);
constexpr TArgb Code = ArgbOf(255, 0xFF, 0xD0, 0x40);
constexpr TArgb MissingCode = ArgbOf(255, 0x80, 0x80, 0x90);
} // namespace GlyphSheetColours

// Where code n's glyph box starts and how large a cell is, for checks and
// for pointing at a glyph.
struct TGlyphSheetGeometry {
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    int32_t GlyphTop = 0;  // of the glyph area inside a cell
    int32_t BaseY = 0;     // added to a glyph's own top (its offset, or 0)
    int32_t Columns = kGlyphSheetColumns;
    int32_t CodeDigits = 3;
    int32_t Rows = 0;
    // The whole sheet: the cells with a grid line between them and around.
    int64_t Width() const { return int64_t(Columns) * (CellWidth + 1) + 1; }
    int64_t Height() const { return int64_t(Rows) * (CellHeight + 1) + 1; }
    // The top left corner of code n's glyph box (offset applied).
    int32_t GlyphX(const TFont &font, int32_t code) const;
    int32_t GlyphY(const TFont &font, int32_t code) const;
};
TGlyphSheetGeometry GlyphSheetGeometry(const TFont &font);

// Sheets of more pixels are refused: the sizes come from the file.
constexpr int64_t kMaxGlyphSheetPixels = int64_t(1) << 22;
// Raises EDecoderError for a sheet above kMaxGlyphSheetPixels.
void CheckGlyphSheetSize(const TGlyphSheetGeometry &geometry);

// Opaque; at least one cell even for a font without codes. Raises as
// CheckGlyphSheetSize does.
TArgbImage DrawGlyphSheet(const TFont &font);
