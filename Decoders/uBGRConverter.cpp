#include "uBGRConverter.h"

#include <bit>
#include <cstring>
#include <type_traits>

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

namespace {

// Converts a row through a table whose entries each give Pixels pixels (one
// colour or a pair): their bytes, then spare ones, stored as one word. The
// next store covers the spare bytes, so a pixel must follow the last entry
// stored this way; the rest is copied exact.
template <int Pixels, typename TEntry>
void convertRowWith(const TEntry *table, const uint32_t *colours, const uint8_t *from, int32_t width, uint8_t *to)
{
    constexpr int32_t kBytes = 3 * Pixels, kRound = 4 * Pixels;
    const auto entry = [table](const uint8_t *at) -> const TEntry & {
        if constexpr (Pixels == 1)
            return table[at[0]];
        else
            return table[at[0] | at[1] << 8];
    };
    int32_t x = 0;
    if constexpr (kWholeWords) {
        // The indices of a round in one word.
        using TIndices = std::conditional_t<Pixels == 1, uint32_t, uint64_t>;
        constexpr TIndices kMask = Pixels == 1 ? 0xFF : 0xFFFF;
        for (; x + kRound < width; x += kRound, to += 4 * kBytes) {
            TIndices indices;
            std::memcpy(&indices, from + x, sizeof indices);
            for (int32_t k = 0; k < 4; ++k)
                std::memcpy(to + k * kBytes, &table[indices >> (8 * Pixels * k) & kMask], sizeof(TEntry));
        }
    }
    for (; x + Pixels <= width; x += Pixels, to += kBytes)
        std::memcpy(to, &entry(from + x), kBytes);
    for (; x < width; ++x, to += 3)
        std::memcpy(to, &colours[from[x]], 3);
}

} // namespace

void TBGRConverter::Convert(const uint8_t *pixels, int32_t stride, int32_t width, int32_t height, int32_t rowSize,
                            uint8_t *out) const
{
    const size_t padding = size_t(rowSize) - 3 * size_t(width);
    for (int32_t y = height - 1; y >= 0; --y, out += rowSize) {
        const uint8_t *row = pixels + size_t(y) * size_t(stride);
        if (pairs_.empty())
            convertRowWith<1>(colours_.data(), colours_.data(), row, width, out);
        else
            convertRowWith<2>(pairs_.data(), colours_.data(), row, width, out);
        std::memset(out + 3 * size_t(width), 0, padding);
    }
}
