#pragma once
// The two-colour glyphs of codec 47: 256 patterns of 8 x 8 and 256 of 4 x 4
// pixels, each splitting its square by a line between two edge points. A
// glyph keeps its pixels as raw positions (y * size + x) and as one mask a
// row, so that drawing one is a masked store per row whatever the pitch.
#include <array>
#include <cstdint>

struct TSMUSHGlyph {
    // Side 0 holds the marked pixels (the line and the area it cuts off),
    // side 1 the rest; positions in descending order.
    std::array<uint8_t, 2> Count{};
    std::array<std::array<uint8_t, 64>, 2> Raw{};
    // Row y's bytes (x = 0 first in memory): 0xFF where side 0 lies.
    std::array<uint64_t, 8> RowMasks{};
};

class TSMUSHGlyphSet {
public:
    static constexpr int kGlyphCount = 256;

    // Builds the raw positions for squares of size 4 or 8; raises
    // EDecoderError "Invalid MakeTable Parameter: %d" for any other size.
    void Build(int32_t size);

    int32_t Size() const { return size_; }
    const TSMUSHGlyph &operator[](uint8_t number) const { return glyphs_[number]; }

private:
    int32_t size_ = 0;
    std::array<TSMUSHGlyph, kGlyphCount> glyphs_{};
};
