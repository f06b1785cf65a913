/*
 * Turns text into a picture in two passes: LayOutFontText places the glyphs and measures the box
 * they cover, then DrawFontText allocates that box and copies the pixels in. Positions count from
 * the first pen position, so drawing subtracts Left and Top, which may be negative.
 * FontTextFromUtf8 turns typed text into the one-byte codes the layout looks up.
 */
#include "uFontText.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>

TFontTextLayout LayOutFontText(const TFont &font, std::string_view text)
{
    TFontTextLayout layout;
    int32_t penX = 0, penY = 0;
    auto cover = [&layout](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        layout.Left = std::min(layout.Left, left);
        layout.Top = std::min(layout.Top, top);
        layout.Right = std::max(layout.Right, right);
        layout.Bottom = std::max(layout.Bottom, bottom);
    };
    // Gives even an empty text the height of one line, at width 0.
    cover(0, 0, 0, font.LineHeight);
    for (const char c : text) {
        if (c == '\n') {
            penX = 0;
            penY += font.LineHeight;
            cover(0, penY, 0, penY + font.LineHeight);
            continue;
        }
        // Goes through uint8_t so that codes above 127 do not turn negative where char is signed.
        const int32_t code = uint8_t(c);
        const TFontGlyph *glyph = font.Glyph(code);
        if (!glyph)
            continue;
        int32_t y = penY;
        if (font.PenTakesOffsets) {
            // From pen 10, an offset of 1 and a width of 6 put the glyph at 11 and leave the pen
            // at 17. The vertical offset moves this glyph only.
            penX += glyph->XOffset;
            y += glyph->YOffset;
        }
        layout.Glyphs.push_back({code, penX, y});
        cover(penX, y, penX + glyph->Width, y + glyph->Height);
        penX += glyph->Width;
        cover(0, penY, penX, penY + font.LineHeight);
    }
    return layout;
}

TDecodedImage DrawFontText(const TFont &font, std::string_view text)
{
    const TFontTextLayout layout = LayOutFontText(font, text);
    TDecodedImage image;
    const int64_t width = int64_t(layout.Right) - layout.Left, height = int64_t(layout.Bottom) - layout.Top;
    if (width * height > kMaxFontTextPixels)
        throw EDecoderError(
            Format("The text would be a picture of %d x %d pixels, too large to draw", {width, height}));
    image.Info = {layout.Left, layout.Top, int32_t(width), int32_t(height), 8};
    image.RowBytes = width;
    image.Pixels.assign(size_t(width * height), kFontSeeThrough);
    image.HasPalette = true;
    image.Palette = FontPreviewPalette(font);
    image.PaletteEntries = font.BitsPerPixel >= 8 ? kPaletteEntries : 1 << std::clamp(font.BitsPerPixel, 1, 8);
    image.TransparentIndex = kFontSeeThrough;
    for (const TPlacedGlyph &placed : layout.Glyphs) {
        // Never null, as the layout places only codes that have a glyph.
        const TFontGlyph &glyph = *font.Glyph(placed.Code);
        for (int32_t gy = 0; gy < glyph.Height; ++gy) {
            // Stays inside the picture because the layout's box covers every placed glyph.
            uint8_t *row = image.Pixels.data() + int64_t(placed.Y - layout.Top + gy) * width + (placed.X - layout.Left);
            const uint8_t *from = glyph.Pixels.data() + int64_t(gy) * glyph.Width;
            for (int32_t gx = 0; gx < glyph.Width; ++gx)
                if (from[gx] != kFontSeeThrough)
                    row[gx] = from[gx];
        }
    }
    return image;
}

std::string FontTextFromUtf8(std::string_view utf8)
{
    std::string codes;
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t lead = uint8_t(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 1;
        // For the bytes C3 A9 the length is 2 and the mask 0x1F, leaving 3; the loop then makes 3
        // << 6 | 0x29 = 0xE9.
        uint32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            point = point << 6 | (uint8_t(utf8[i + k]) & 0x3F);
        // A stray continuation byte has length 1 and passes as its own code, while a pair led by
        // C0 or C1 becomes "?".
        codes += point <= 0xFF && (length == 1 || lead >= 0xC2) ? char(point) : '?';
        i += length;
    }
    return codes;
}
