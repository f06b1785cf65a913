#pragma once
// SMUSH codec 47: pictures of 8 x 8 blocks that split down to 2 x 2, each
// copied through a motion vector from an older picture, filled, drawn as a
// two-colour glyph or given raw. Keeps the current picture and two older
// ones (delta 1 and delta 2) of one video, which rotate after each frame.
#include "uSMUSHGlyphs.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Motion offsets for one picture pitch and the glyphs, shared by every
// video of one decoder; made at its first codec 47 frame.
struct TSMUSHCodec47Tables {
    // Builds both glyph sets.
    TSMUSHCodec47Tables();
    // Turns motion vectors into offsets for that pitch, unless they were
    // made for it already.
    void SetPitch(int32_t pitch);

    int32_t Pitch = -1;
    std::array<int32_t, 248> Motion{};
    int32_t LowestMotion = 0;   // the smallest and largest of Motion
    int32_t HighestMotion = 0;
    TSMUSHGlyphSet Glyphs4;
    TSMUSHGlyphSet Glyphs8;
};

class TSMUSHCodec47 {
public:
    // Zero-filled buffers for pictures of width x height.
    void Allocate(int32_t width, int32_t height);
    bool Allocated() const { return !memory_.empty(); }
    size_t MemoryBytes() const { return memory_.size(); }

    // Decodes one frame object's codec data, copies the current picture into
    // frame (as much as fits) and rotates the pictures. Raises EDecoderError
    // for sub-codecs it does not know; returns false when the data ends early
    // or a code points outside the pictures (what was decoded is kept).
    bool Decode(std::span<const uint8_t> data, int32_t width, int32_t height, TSMUSHCodec47Tables &tables,
                std::span<uint8_t> frame);
    // The current picture: width x height bytes from its first pixel.
    std::span<const uint8_t> Current() const;
    int32_t PreviousSequence() const { return previousSequence_; }

private:
    struct TBlockPass;
    bool decodeBlocks(TBlockPass pass, const TSMUSHCodec47Tables &tables, int32_t width, int32_t height);
    // After a frame that follows the previous one: rotation 1 swaps current
    // and delta 2, rotation 2 moves delta 2 to delta 1 and current to delta 2.
    void rotate(int32_t sequence, int32_t rotation);

    // Three picture slots in one allocation; each slot has room for blocks
    // that reach past the picture's right and bottom edges.
    std::vector<uint8_t> memory_;
    size_t slotSize_ = 0;
    size_t pictureSize_ = 0;
    size_t current_ = 0;
    size_t delta1_ = 0;
    size_t delta2_ = 0;
    int32_t previousSequence_ = 0;
};
