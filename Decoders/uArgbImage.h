#pragma once
// 32-bit colour pictures (alpha in the top byte, then red, green, blue) for
// what is composed from several layers: rooms and walk boxes. Plain memory,
// so that the command line draws exactly what the viewers draw.
#include <cstddef>
#include <cstdint>
#include <vector>

using TArgb = uint32_t;

constexpr TArgb ArgbOf(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
{
    return TArgb(alpha) << 24 | TArgb(red) << 16 | TArgb(green) << 8 | blue;
}
constexpr uint8_t AlphaOf(TArgb c) { return uint8_t(c >> 24); }
constexpr uint8_t RedOf(TArgb c) { return uint8_t(c >> 16); }
constexpr uint8_t GreenOf(TArgb c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueOf(TArgb c) { return uint8_t(c); }
// The colour with its alpha replaced.
constexpr TArgb WithAlpha(TArgb c, uint8_t alpha) { return (c & 0x00FFFFFFu) | TArgb(alpha) << 24; }

constexpr TArgb kOpaqueWhite = 0xFFFFFFFFu;
constexpr TArgb kTransparent = 0x00000000u;

// The colour source drawn over target (straight, not premultiplied alpha).
TArgb BlendOver(TArgb target, TArgb source);

struct TArgbImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<TArgb> Pixels;  // top row first

    TArgbImage() = default;
    TArgbImage(int32_t width, int32_t height, TArgb fill);

    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    TArgb &At(int32_t x, int32_t y) { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    TArgb At(int32_t x, int32_t y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    // Blends one pixel; outside the picture nothing happens.
    void Blend(int32_t x, int32_t y, TArgb colour)
    {
        if (Contains(x, y))
            At(x, y) = BlendOver(At(x, y), colour);
    }
    // Draws a layer of the same size over this one, its alpha scaled by
    // masterAlpha (255: as it is).
    void DrawLayer(const TArgbImage &layer, uint8_t masterAlpha = 255);
};
