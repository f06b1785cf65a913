/*
 * Blends pixels with unpremultiplied alpha and stacks whole image layers, DrawLayer calling
 * BlendOver for each pixel.
 */
#include "uArgbImage.h"

#include <algorithm>

TArgb BlendOver(TArgb target, TArgb source)
{
    const uint32_t sa = AlphaOf(source);
    if (sa == 255)
        return source;
    if (sa == 0)
        return target;
    const uint32_t ta = AlphaOf(target);
    // Weights out of 255 * 255: the source's, and what shows of the target.
    const uint32_t ws = sa * 255, wt = ta * (255 - sa);
    const uint32_t total = ws + wt;
    // Half of total rounds to nearest. Channel 200 at alpha 128 over opaque 100: (200 * 32640 +
    // 100 * 32385) / 65025 gives 150.
    auto mix = [&](uint8_t s, uint8_t t) { return uint8_t((s * ws + t * wt + total / 2) / total); };
    return ArgbOf(uint8_t((total + 127) / 255), mix(RedOf(source), RedOf(target)),
                  mix(GreenOf(source), GreenOf(target)), mix(BlueOf(source), BlueOf(target)));
}

TArgbImage::TArgbImage(int32_t width, int32_t height, TArgb fill)
    : Width(std::max(width, 0)), Height(std::max(height, 0)), Pixels(size_t(Width) * size_t(Height), fill)
{
}

void TArgbImage::DrawLayer(const TArgbImage &layer, uint8_t masterAlpha)
{
    // Layers of another size are skipped, so one index fits both images.
    if (layer.Width != Width || layer.Height != Height)
        return;
    for (size_t i = 0; i < Pixels.size(); ++i) {
        TArgb c = layer.Pixels[i];
        // Scales with rounding: alpha 128 at master 128 becomes 64.
        if (masterAlpha != 255)
            c = WithAlpha(c, uint8_t((AlphaOf(c) * masterAlpha + 127) / 255));
        Pixels[i] = BlendOver(Pixels[i], c);
    }
}
