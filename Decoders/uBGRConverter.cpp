#include "uBGRConverter.h"

#include <bit>
#include <cstring>

namespace {

// The table entries hold their bytes in memory order only on little-endian
// machines; others copy three bytes a pixel.
constexpr bool kWholeWords = std::endian::native == std::endian::little;

} // namespace

void TBGRConverter::SetPalette(const TPaletteBuffer &palette)
{
    if (built_ && palette == palette_) {
        if (kWholeWords && pairs_.empty()) {
            pairs_.resize(256 * 256);
            for (size_t j = 0; j < 256; ++j)
                for (size_t i = 0; i < 256; ++i)
                    pairs_[i + 256 * j] = uint64_t(colours_[i]) | uint64_t(colours_[j]) << 24;
        }
        return;
    }
    palette_ = palette;
    built_ = true;
    pairs_.clear();
    for (size_t i = 0; i < colours_.size(); ++i) {
        const uint8_t bytes[4] = {palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0};
        std::memcpy(&colours_[i], bytes, 4);
    }
}

void TBGRConverter::convertRow(const uint8_t *from, int32_t width, uint8_t *to) const
{
    const uint32_t *colours = colours_.data();
    int32_t x = 0;
    // Four bytes stored for three: the next pixel's store covers the fourth,
    // so a pixel must follow the last one stored this way.
    if constexpr (kWholeWords) {
        for (; x + 4 < width; x += 4, to += 12) {
            uint32_t p;
            std::memcpy(&p, from + x, 4);
            std::memcpy(to, &colours[p & 255], 4);
            std::memcpy(to + 3, &colours[p >> 8 & 255], 4);
            std::memcpy(to + 6, &colours[p >> 16 & 255], 4);
            std::memcpy(to + 9, &colours[p >> 24], 4);
        }
    }
    for (; x < width; ++x, to += 3)
        std::memcpy(to, &colours_[from[x]], 3);
}

void TBGRConverter::convertRowByPairs(const uint8_t *from, int32_t width, uint8_t *to) const
{
    const uint64_t *pairs = pairs_.data();
    int32_t x = 0;
    // Eight bytes stored for six: the next store covers the other two, so
    // a pixel must follow the last pair stored this way.
    for (; x + 8 < width; x += 8, to += 24) {
        uint64_t p;
        std::memcpy(&p, from + x, 8);
        std::memcpy(to, &pairs[p & 0xFFFF], 8);
        std::memcpy(to + 6, &pairs[p >> 16 & 0xFFFF], 8);
        std::memcpy(to + 12, &pairs[p >> 32 & 0xFFFF], 8);
        std::memcpy(to + 18, &pairs[p >> 48], 8);
    }
    for (; x + 1 < width; x += 2, to += 6) {
        uint16_t p;
        std::memcpy(&p, from + x, 2);
        std::memcpy(to, &pairs[p], 6);
    }
    if (x < width)
        std::memcpy(to, &colours_[from[x]], 3);
}

void TBGRConverter::Convert(const uint8_t *pixels, int32_t stride, int32_t width, int32_t height, int32_t rowSize,
                            uint8_t *out) const
{
    const size_t padding = size_t(rowSize) - 3 * size_t(width);
    for (int32_t y = height - 1; y >= 0; --y, out += rowSize) {
        const uint8_t *row = pixels + size_t(y) * size_t(stride);
        if (pairs_.empty())
            convertRow(row, width, out);
        else
            convertRowByPairs(row, width, out);
        std::memset(out + 3 * size_t(width), 0, padding);
    }
}
