#pragma once
// Fixed tables of the SMUSH frame codecs: the motion vectors of codecs 37
// and 47 and the edge points from which codec 47 builds its glyphs.
#include <cstdint>

struct TMotionVector {
    int8_t X;
    int8_t Y;
};

// Codec 37 knows three motion tables of 255 vectors each.
constexpr int kCodec37MotionTables = 3;
constexpr int kCodec37MotionCodes = 255;
extern const TMotionVector kCodec37Motion[kCodec37MotionTables][kCodec37MotionCodes];

// Codec 47 block codes 0..247 are motion codes.
constexpr int kCodec47MotionCodes = 248;
extern const TMotionVector kCodec47Motion[kCodec47MotionCodes];

// The 16 points on (and inside) the border of a glyph square; glyph 16 i + j
// is drawn between point i and point j.
constexpr int kGlyphEdgePoints = 16;
extern const TMotionVector kGlyphPoints4[kGlyphEdgePoints];
extern const TMotionVector kGlyphPoints8[kGlyphEdgePoints];
