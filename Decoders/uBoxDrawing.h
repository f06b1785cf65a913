#pragma once
// How walk boxes are drawn, shared by the box viewer, the room viewer and the
// command line: the colour of a box, the alphas of its fill and outline, the
// order (the selected box last, on top), and a plain rasterizer for pictures
// drawn without a window.
#include "uArgbImage.h"
#include "uDecoderRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Flag bits of a box that change how it is drawn.
constexpr int32_t kBoxFlagFaint = 0x80;   // drawn almost see-through
constexpr int32_t kBoxFlagBlack = 0x40;
constexpr int32_t kBoxFlagGreen = 0x20;

// The alphas of a box's fill and outline: one pair for boxes with the
// faint flag, one for the others.
struct TBoxAlphas {
    uint8_t FaintFill;
    uint8_t Fill;
    uint8_t FaintOutline;
    uint8_t Outline;
};
constexpr TBoxAlphas kBoxViewerAlphas{15, 50, 127, 255};
constexpr TBoxAlphas kRoomViewerAlphas{100, 127, 200, 255};

// Red for the selected box, else black, dark green or blue by its flags;
// opaque.
TArgb BoxColour(const TBoxRecord &box, bool selected);
TArgb BoxFillColour(const TBoxRecord &box, bool selected, const TBoxAlphas &alphas);
TArgb BoxOutlineColour(const TBoxRecord &box, bool selected, const TBoxAlphas &alphas);

// Box numbers in drawing order: all but the selected one, then the
// selected one (when it is a box at all).
std::vector<int32_t> BoxDrawingOrder(int32_t count, int32_t selected);

struct TBoxPoint {
    int32_t X = 0;
    int32_t Y = 0;
};
// The corners P1 to P4, each coordinate taken as a 16-bit whole number.
std::array<TBoxPoint, 4> BoxCorners(const TBoxRecord &box);

// Fills the quadrilateral: every pixel whose centre lies inside it, blended
// once. Only pixels inside the picture are touched.
void FillBox(TArgbImage &image, const TBoxRecord &box, TArgb colour);
// Draws the closed outline P1-P2-P3-P4-P1 one pixel wide, each pixel blended
// once.
void OutlineBox(TArgbImage &image, const TBoxRecord &box, TArgb colour);

// Every box filled and outlined over the picture, in drawing order.
void DrawBoxes(TArgbImage &image, const std::vector<TBoxRecord> &boxes, int32_t selected, const TBoxAlphas &alphas);
