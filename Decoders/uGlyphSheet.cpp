/*
 * Draws all glyphs of a font into one image, a grid of equal cells with the code above each glyph.
 * GlyphSheetGeometry first measures the whole font to find a cell size that fits the largest
 * extents. DrawGlyphSheet checks the resulting size before it allocates the image, then paints
 * cell by cell from that geometry. The positions it draws at come from the same functions that
 * callers use to locate a glyph.
 */
#include "uGlyphSheet.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>
#include <array>

namespace {

// Digits of 3 x 5 pixels, one row of three bits a number, top row first.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};
constexpr int32_t kDigitWidth = 3, kDigitHeight = 5, kLeastDigits = 3;
constexpr int32_t kMargin = 1;

int32_t glyphTop(const TFont &font, const TFontGlyph &glyph)
{
    return font.PenTakesOffsets ? glyph.YOffset : 0;
}

// The leading 1 is the outer grid line, and each cell brings one more. With cells 13 wide, code 17
// stands in column 1 and starts at 1 + 14 = 15.
int32_t cellX(const TGlyphSheetGeometry &g, int32_t code)
{
    return 1 + (code % g.Columns) * (g.CellWidth + 1);
}

int32_t cellY(const TGlyphSheetGeometry &g, int32_t code)
{
    return 1 + (code / g.Columns) * (g.CellHeight + 1);
}

// Codes are written with leading zeros, as many digits as the highest needs.
int32_t codeDigits(const TFont &font)
{
    // Taking at least 1 as the highest code covers a font without glyphs. 256 glyphs end at code
    // 255 and need 3 digits, 1001 end at 1000 and need 4.
    int32_t digits = 1;
    for (int64_t highest = std::max<int64_t>(1, int64_t(font.Glyphs.size()) - 1); highest >= 10; highest /= 10)
        ++digits;
    return std::max(digits, kLeastDigits);
}

void drawCode(TArgbImage &sheet, int32_t x, int32_t y, int32_t code, int32_t digits, TArgb colour)
{
    // Starts at the leftmost digit's place value: with 3 digits it is 100, and code 65 is drawn as
    // 0, 6, 5.
    int32_t divisor = 1;
    for (int32_t d = 1; d < digits; ++d)
        divisor *= 10;
    for (int32_t d = 0; d < digits; ++d, divisor /= 10) {
        const auto &digit = kDigits[size_t(code / divisor % 10)];
        // The highest of the three bits is the left pixel, so a row of 6 lights the first two
        // columns.
        for (int32_t row = 0; row < kDigitHeight; ++row)
            for (int32_t col = 0; col < kDigitWidth; ++col)
                if (digit[size_t(row)] >> (kDigitWidth - 1 - col) & 1)
                    sheet.At(x + d * (kDigitWidth + 1) + col, y + row) = colour;
    }
}

// Nothing is clipped; the rectangle must lie inside the sheet.
void fill(TArgbImage &sheet, int32_t x, int32_t y, int32_t width, int32_t height, TArgb colour)
{
    for (int32_t row = y; row < y + height; ++row)
        std::fill_n(sheet.Pixels.begin() + (int64_t(row) * sheet.Width + x), width, colour);
}

} // namespace

int32_t TGlyphSheetGeometry::GlyphX(const TFont &, int32_t code) const
{
    return cellX(*this, code) + kMargin;
}

int32_t TGlyphSheetGeometry::GlyphY(const TFont &font, int32_t code) const
{
    const TFontGlyph *glyph = font.Glyph(code);
    return cellY(*this, code) + GlyphTop + BaseY + (glyph ? glyphTop(font, *glyph) : 0);
}

TGlyphSheetGeometry GlyphSheetGeometry(const TFont &font)
{
    TGlyphSheetGeometry g;
    g.CodeDigits = codeDigits(font);
    // These starting values are the least a cell must hold: one row of pixels, and the code's own
    // width, which is 3 * 4 - 1 = 11 for three digits.
    int32_t top = 0, bottom = 1, widest = g.CodeDigits * (kDigitWidth + 1) - 1;
    for (const TFontGlyph &glyph : font.Glyphs) {
        if (!glyph.Present)
            continue;
        top = std::min(top, glyphTop(font, glyph));
        bottom = std::max(bottom, glyphTop(font, glyph) + glyph.Height);
        widest = std::max(widest, glyph.Width);
    }
    g.GlyphTop = kMargin + kDigitHeight + 2;
    // Shifts the highest glyph to the top of the area. If the tops reach up to -3 and the bottoms
    // down to 9, BaseY is 3 and the area is 12 high, which makes the cell 8 + 12 + 1 = 21.
    g.BaseY = -top;
    g.CellWidth = kMargin + widest + kMargin;
    g.CellHeight = g.GlyphTop + (bottom - top) + kMargin;
    // Rounded up: 17 glyphs take (17 + 15) / 16 = 2 rows.
    g.Rows = std::max<int32_t>(1, (int32_t(font.Glyphs.size()) + g.Columns - 1) / g.Columns);
    return g;
}

void CheckGlyphSheetSize(const TGlyphSheetGeometry &g)
{
    if (g.Width() * g.Height() > kMaxGlyphSheetPixels)
        throw EDecoderError(
            Format("The glyph sheet would be %d x %d pixels, too large to draw", {g.Width(), g.Height()}));
}

TArgbImage DrawGlyphSheet(const TFont &font)
{
    const TGlyphSheetGeometry g = GlyphSheetGeometry(font);
    CheckGlyphSheetSize(g);
    // The sheet starts in the grid's colour. The cells painted over it leave one pixel between
    // them, and that is the grid; no line is drawn.
    TArgbImage sheet(int32_t(g.Width()), int32_t(g.Height()), GlyphSheetColours::Grid);
    const TPaletteBuffer palette = FontPreviewPalette(font);
    // Runs to the end of the last row, so the cells after the last code get their ground but no
    // number.
    for (int32_t code = 0; code < g.Columns * g.Rows; ++code) {
        const int32_t x = cellX(g, code), y = cellY(g, code);
        fill(sheet, x, y, g.CellWidth, g.CellHeight, GlyphSheetColours::Ground);
        if (code >= int32_t(font.Glyphs.size()))
            continue;
        const TFontGlyph *glyph = font.Glyph(code);
        drawCode(sheet, x + kMargin, y + kMargin, code, g.CodeDigits,
                 glyph ? GlyphSheetColours::Code : GlyphSheetColours::MissingCode);
        if (!glyph)
            continue;
        const int32_t gx = g.GlyphX(font, code), gy = g.GlyphY(font, code);
        // Painted before the pixels, so the box shows through wherever the glyph is see-through.
        fill(sheet, gx, gy, glyph->Width, glyph->Height, GlyphSheetColours::GlyphBox);
        for (int32_t row = 0; row < glyph->Height; ++row)
            for (int32_t col = 0; col < glyph->Width; ++col) {
                // The palette holds three bytes a colour, so colour n starts at 3 * n.
                const uint8_t n = glyph->Pixels[size_t(row) * size_t(glyph->Width) + size_t(col)];
                if (n != kFontSeeThrough)
                    sheet.At(gx + col, gy + row) =
                        ArgbOf(255, palette[3 * n], palette[3 * n + 1], palette[3 * n + 2]);
            }
    }
    return sheet;
}
