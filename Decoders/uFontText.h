#pragma once
// Sample text drawn with a game font as the game lays it out: each glyph at
// the pen (moved by the glyph's offsets where the font's format says so),
// the pen moving on by the glyph's width, a new line a line height further
// down. Codes without a glyph draw nothing and do not move the pen.
#include "uDecodedImage.h"
#include "uFont.h"

#include <string_view>
#include <vector>

struct TPlacedGlyph {
    int32_t Code = 0;
    int32_t X = 0;  // the glyph's top left corner; the first line's pen starts at 0, 0
    int32_t Y = 0;
};

struct TFontTextLayout {
    std::vector<TPlacedGlyph> Glyphs;
    // What the text covers: every line's height over the pen's way, and
    // every glyph; may reach left of or above the first pen position.
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// What a font is shown with until the user types something else.
constexpr const char *kFontSampleText = "The quick brown fox jumps over the lazy dog.\n"
                                        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG!\n"
                                        "0123456789 ,;:?'\"()-+=/*%&@#";

// The text is in the game's 8-bit codes; "\n" starts a new line.
TFontTextLayout LayOutFontText(const TFont &font, std::string_view text);

// Pictures of more pixels are refused: the text and the sizes are the user's
// and the file's.
constexpr int64_t kMaxFontTextPixels = int64_t(1) << 22;

// The text drawn: 8 bits per pixel, the glyphs' colour numbers over
// see-through 0, in the font's preview colours; x and y of the picture's
// information are the layout's left and top. A text that covers nothing
// gives a picture without pixels. Raises EDecoderError for a picture above
// kMaxFontTextPixels.
TDecodedImage DrawFontText(const TFont &font, std::string_view text);

// Text typed as UTF-8 in the game's 8-bit codes (read as Latin-1, as the
// listings read game text); characters beyond Latin-1 become "?".
std::string FontTextFromUtf8(std::string_view utf8);
