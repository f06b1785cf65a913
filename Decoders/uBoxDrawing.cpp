/*
 * Turns walk box records into blended pixels. DrawBoxes takes the boxes in the order given by
 * BoxDrawingOrder and, for each, fills the quadrilateral row by row and then blends the outline
 * over it, so edge pixels can receive both colours. Both steps share the corners of BoxCorners and
 * the base colour of BoxColour and differ in alpha. Blending a pixel twice would change its
 * colour, so each step touches a pixel at most once per box.
 */
#include "uBoxDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr TArgb kSelectedColour = 0xFFFF0000u;
constexpr TArgb kBlackColour = 0xFF000000u;
constexpr TArgb kGreenColour = 0xFF007F00u;
constexpr TArgb kBlueColour = 0xFF0000FFu;

bool faint(const TBoxRecord &box)
{
    return (box.Flags & kBoxFlagFaint) != 0;
}

// The pixels of the line from a to b (both ends included), restricted to
// the picture, appended to points.
void linePixels(TBoxPoint a, TBoxPoint b, const TArgbImage &image, std::vector<TBoxPoint> &points)
{
    // Bresenham's line with dy held negative, so that one error term serves every direction. From
    // (0,0) to (2,1) the error starts at 1 and the points are (0,0), (1,1), (2,1).
    const int32_t dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
    const int32_t sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int32_t error = dx + dy;
    for (TBoxPoint p = a;;) {
        // Points outside are skipped without ending the walk, since the line may still enter the
        // picture further on.
        if (image.Contains(p.X, p.Y))
            points.push_back(p);
        if (p.X == b.X && p.Y == b.Y)
            return;
        // Taken once before both tests: a step in x changes error, yet the y test must judge the
        // same value for diagonal moves to come out right.
        const int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.X += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.Y += sy;
        }
    }
}

} // namespace

TArgb BoxColour(const TBoxRecord &box, bool selected)
{
    if (selected)
        return kSelectedColour;
    // Black is tested before green, so a box with both bits (0x60) is black.
    if (box.Flags & kBoxFlagBlack)
        return kBlackColour;
    if (box.Flags & kBoxFlagGreen)
        return kGreenColour;
    return kBlueColour;
}

TArgb BoxFillColour(const TBoxRecord &box, bool selected, const TBoxAlphas &alphas)
{
    return WithAlpha(BoxColour(box, selected), faint(box) ? alphas.FaintFill : alphas.Fill);
}

TArgb BoxOutlineColour(const TBoxRecord &box, bool selected, const TBoxAlphas &alphas)
{
    return WithAlpha(BoxColour(box, selected), faint(box) ? alphas.FaintOutline : alphas.Outline);
}

std::vector<int32_t> BoxDrawingOrder(int32_t count, int32_t selected)
{
    std::vector<int32_t> order;
    for (int32_t i = 0; i < count; ++i)
        if (i != selected)
            order.push_back(i);
    // A number outside the range, such as -1 for no selection, was not skipped above, so the list
    // is already complete.
    if (selected >= 0 && selected < count)
        order.push_back(selected);
    return order;
}

std::array<TBoxPoint, 4> BoxCorners(const TBoxRecord &box)
{
    // Keeps the low 16 bits as a signed number: 65535 becomes -1.
    auto whole = [](int32_t v) { return int32_t(int16_t(v)); };
    return {TBoxPoint{whole(box.P1X), whole(box.P1Y)}, TBoxPoint{whole(box.P2X), whole(box.P2Y)},
            TBoxPoint{whole(box.P3X), whole(box.P3Y)}, TBoxPoint{whole(box.P4X), whole(box.P4Y)}};
}

void FillBox(TArgbImage &image, const TBoxRecord &box, TArgb colour)
{
    const std::array<TBoxPoint, 4> c = BoxCorners(box);
    int32_t top = c[0].Y, bottom = c[0].Y;
    for (const TBoxPoint &p : c) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    // Rows are clipped here and columns further down because At does no bounds check of its own.
    top = std::max(top, 0);
    bottom = std::min(bottom, image.Height - 1);
    std::vector<double> crossings;
    for (int32_t y = top; y <= bottom; ++y) {
        // Edges crossing the row's centre line, each counted from its upper
        // end inclusive to its lower end exclusive (even-odd rule).
        const double centre = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < 4; ++i) {
            const TBoxPoint a = c[i], b = c[(i + 1) % 4];
            // Only an edge with its ends on different sides of the centre line counts. Horizontal
            // edges never do, which also keeps the divisor below from being zero, and a closed
            // outline yields an even number of crossings.
            if ((a.Y <= centre) == (b.Y <= centre))
                continue;
            crossings.push_back(a.X + (centre - a.Y) * (b.X - a.X) / double(b.Y - a.Y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centre x + 0.5 lies in [left, right).
            const int32_t from = std::max(0, int32_t(std::ceil(crossings[i] - 0.5)));
            // Crossings at 1.5 and 4.0 fill pixels 1 to 3. A box whose left edge is at 4.0 starts
            // with pixel 4, so neighbours neither overlap nor leave a gap.
            const int32_t to = std::min(image.Width, int32_t(std::ceil(crossings[i + 1] - 0.5)));
            for (int32_t x = from; x < to; ++x)
                image.At(x, y) = BlendOver(image.At(x, y), colour);
        }
    }
}

void OutlineBox(TArgbImage &image, const TBoxRecord &box, TArgb colour)
{
    const std::array<TBoxPoint, 4> c = BoxCorners(box);
    std::vector<TBoxPoint> points;
    for (size_t i = 0; i < 4; ++i)
        linePixels(c[i], c[(i + 1) % 4], image, points);
    auto before = [](TBoxPoint a, TBoxPoint b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; };
    auto same = [](TBoxPoint a, TBoxPoint b) { return a.X == b.X && a.Y == b.Y; };
    // Consecutive edges share a corner and edges may cross, so points can hold duplicates. Sorting
    // puts equal points side by side, as std::unique needs; otherwise a half-transparent outline
    // would stand out at its corners.
    std::sort(points.begin(), points.end(), before);
    points.erase(std::unique(points.begin(), points.end(), same), points.end());
    for (const TBoxPoint &p : points)
        image.Blend(p.X, p.Y, colour);
}

void DrawBoxes(TArgbImage &image, const std::vector<TBoxRecord> &boxes, int32_t selected, const TBoxAlphas &alphas)
{
    for (int32_t i : BoxDrawingOrder(int32_t(boxes.size()), selected)) {
        const TBoxRecord &box = boxes[size_t(i)];
        FillBox(image, box, BoxFillColour(box, i == selected, alphas));
        OutlineBox(image, box, BoxOutlineColour(box, i == selected, alphas));
    }
}
