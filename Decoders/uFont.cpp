/*
 * Answers questions about a font already read: which codes have a glyph, which preview colours to
 * use and how to describe it as JSON. Glyphs is indexed by character code and may hold entries
 * without a glyph, so the lookup, the count and the JSON list all go by the Present flag.
 */
#include "uFont.h"

#include <algorithm>

int32_t TFont::PresentGlyphs() const
{
    return int32_t(std::count_if(Glyphs.begin(), Glyphs.end(), [](const TFontGlyph &g) { return g.Present; }));
}

const TFontGlyph *TFont::Glyph(int32_t code) const
{
    // Present is read last, once the range checks have made the index valid.
    if (code < 0 || code >= int32_t(Glyphs.size()) || !Glyphs[size_t(code)].Present)
        return nullptr;
    return &Glyphs[size_t(code)];
}

TPaletteBuffer FontPreviewPalette(const TFont &font)
{
    TPaletteBuffer palette{};
    // The depth is brought into 1 to 8, which keeps highest between 1 and 255.
    const int32_t bits = std::clamp(font.BitsPerPixel, 1, 8);
    const int32_t highest = (1 << bits) - 1;
    auto set = [&palette](int32_t n, uint8_t grey) {
        palette[size_t(3 * n)] = palette[size_t(3 * n + 1)] = palette[size_t(3 * n + 2)] = grey;
    };
    set(1, 255);
    constexpr int32_t kLightest = 136, kDarkest = 56;
    // At 4 bits highest is 15: colour 2 gets 136, colour 8 gets 136 - 6 * 80 / 13 = 100 and colour
    // 15 gets 56. At 1 bit the loop does not run.
    for (int32_t n = 2; n <= highest; ++n)
        set(n, uint8_t(highest == 2 ? kLightest : kLightest - (n - 2) * (kLightest - kDarkest) / (highest - 2)));
    return palette;
}

std::string FontCodeList(const std::vector<int32_t> &codes)
{
    constexpr size_t kListed = 10;
    std::string list;
    for (size_t i = 0; i < std::min(codes.size(), kListed); ++i)
        list += (i ? ", " : "") + std::to_string(codes[i]);
    // Twelve codes give the first ten and then " and 2 more".
    if (codes.size() > kListed)
        list += " and " + std::to_string(codes.size() - kListed) + " more";
    return list;
}

void DescribeFont(const TFont &font, TJson &out)
{
    out["format"] = font.Format == TFontFormat::NUT ? "NUT" : "charset";
    out["bits_per_pixel"] = font.BitsPerPixel;
    out["height"] = font.LineHeight;
    // Counts every slot of the table, also those without a glyph.
    out["codes"] = int32_t(font.Glyphs.size());
    out["glyph_count"] = font.PresentGlyphs();
    out["transparent"] = int32_t(kFontSeeThrough);
    if (font.FormatByte >= 0)
        out["format_byte"] = font.FormatByte;
    TJson &map = out["colour_map"] = TJson::Array();
    for (uint8_t entry : font.ColourMap)
        map.Push(int32_t(entry));
    TJson &glyphs = out["glyphs"] = TJson::Array();
    for (size_t code = 0; code < font.Glyphs.size(); ++code) {
        const TFontGlyph &glyph = font.Glyphs[code];
        if (!glyph.Present)
            continue;
        TJson &g = glyphs.Push(TJson::Object());
        g["code"] = int32_t(code);
        g["width"] = glyph.Width;
        g["height"] = glyph.Height;
        g["x"] = glyph.XOffset;
        g["y"] = glyph.YOffset;
        g["at"] = glyph.Offset;
        if (font.Format == TFontFormat::NUT)
            g["codec"] = glyph.Codec;
    }
}
