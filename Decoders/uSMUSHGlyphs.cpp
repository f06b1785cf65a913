/*
 * Works out the glyph patterns ahead of time, so that drawing one needs no geometry. For each
 * ordered pair of points, Build walks the line between them and spreads marks from it towards the
 * border that spreadFor picks from the ends' edges. The marks are then stored both as position
 * lists and as row masks, under 16 times the first point's index plus the second's.
 */
#include "uSMUSHGlyphs.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uSMUSHTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Which border a point lies on: 0 top row, 1 bottom row, 2 left column,
// 3 right column, 4 inside.
int edgeOf(int x, int y, int size)
{
    // Rows are tested before columns, so a corner counts as top or bottom: (0, 0) gives 0, not 2.
    if (y == 0)
        return 0;
    if (y == size - 1)
        return 1;
    if (x == 0)
        return 2;
    if (x == size - 1)
        return 3;
    return 4;
}

enum class TSpread { Up, Down, Left, Right, None };

// From each point of the line, the marks spread towards the border that the
// two end points leave between them.
TSpread spreadFor(int e0, int e1)
{
    // The order of the tests decides where several match: top with left fits both Up and Left, and
    // Up wins. Swapping the ends gives the same answer.
    if ((e0 == 2 && e1 == 3) || (e0 == 3 && e1 == 2) || (e0 == 0 && e1 != 1) || (e0 != 1 && e1 == 0))
        return TSpread::Up;
    if ((e0 == 1 && e1 != 0) || (e0 != 0 && e1 == 1))
        return TSpread::Down;
    if ((e0 == 2 && e1 != 3) || (e0 != 3 && e1 == 2))
        return TSpread::Left;
    if ((e0 == 0 && e1 == 1) || (e0 == 1 && e1 == 0) || (e0 == 3 && e1 != 2) || (e0 != 2 && e1 == 3))
        return TSpread::Right;
    return TSpread::None;
}

} // namespace

void TSMUSHGlyphSet::Build(int32_t size)
{
    if (size != 4 && size != 8)
        throw EDecoderError(Format("Invalid MakeTable Parameter: %d", {size}));
    size_ = size;
    const TMotionVector *points = size == 4 ? kGlyphPoints4 : kGlyphPoints8;
    for (int i = 0; i < kGlyphEdgePoints; ++i) {
        for (int j = 0; j < kGlyphEdgePoints; ++j) {
            const int x0 = points[i].X, y0 = points[i].Y, x1 = points[j].X, y1 = points[j].Y;
            const TSpread spread = spreadFor(edgeOf(x0, y0, size), edgeOf(x1, y1, size));
            std::array<bool, 64> marked{};
            const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
            for (int k = 0; k <= n; ++k) {
                int x = x0, y = y0;
                // Equal points give n = 0 and mark from that one pixel, without a division by
                // zero.
                if (n > 0) {
                    // Adding n / 2 rounds to the nearest pixel. Between (0, 0) and (7, 3), n is 7
                    // and k = 3 gives x = 31 / 7 = 4 and y = 15 / 7 = 2.
                    x = (x0 * k + (n - k) * x1 + n / 2) / n;
                    y = (y0 * k + (n - k) * y1 + n / 2) / n;
                }
                marked[size_t(y * size + x)] = true;
                switch (spread) {
                case TSpread::Up:
                    for (int yy = y; yy >= 0; --yy)
                        marked[size_t(yy * size + x)] = true;
                    break;
                case TSpread::Down:
                    for (int yy = y; yy < size; ++yy)
                        marked[size_t(yy * size + x)] = true;
                    break;
                case TSpread::Left:
                    for (int xx = x; xx >= 0; --xx)
                        marked[size_t(y * size + xx)] = true;
                    break;
                case TSpread::Right:
                    for (int xx = x; xx < size; ++xx)
                        marked[size_t(y * size + xx)] = true;
                    break;
                case TSpread::None: break;
                }
            }
            TSMUSHGlyph &glyph = glyphs_[size_t(16 * i + j)];
            // Count is added to below, so building a set again has to start from zero.
            glyph = TSMUSHGlyph{};
            std::array<std::array<uint8_t, 8>, 8> rows{};
            for (int p = size * size - 1; p >= 0; --p) {
                const int side = marked[size_t(p)] ? 0 : 1;
                glyph.Raw[side][glyph.Count[side]++] = uint8_t(p);
                rows[size_t(p / size)][size_t(p % size)] = side == 0 ? 0xFF : 0;
            }
            for (size_t y = 0; y < rows.size(); ++y)
                std::memcpy(&glyph.RowMasks[y], rows[y].data(), sizeof(uint64_t));
        }
    }
}
