#pragma once
// SMUSH codec 37: whole pictures (raw or run-length coded) and pictures
// made of 4 x 4 blocks, each copied from the previous picture through a
// motion table, filled, or given raw. Keeps the current and the previous
// picture of one video between frame objects.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class TSMUSHCodec37 {
public:
    // Zero-filled buffers for pictures of width x height.
    void Allocate(int32_t width, int32_t height);
    bool Allocated() const { return !memory_.empty(); }
    size_t MemoryBytes() const { return memory_.size(); }

    // Decodes one frame object's codec data and copies the current picture
    // into frame (as much as fits). Raises EDecoderError for sub-codecs it
    // does not know; returns false when the data ends early or a code points
    // outside the buffers (what was decoded is kept).
    bool Decode(std::span<const uint8_t> data, int32_t width, int32_t height, std::span<uint8_t> frame);
    // The current picture: width x height bytes from its first pixel.
    std::span<const uint8_t> Current() const;

private:
    bool decode(std::span<const uint8_t> data, int32_t width, int32_t height);
    void buildOffsets(int32_t pitch, int32_t table);
    bool decodeBlocks(std::span<const uint8_t> codes, int32_t subCodec, int32_t table, bool fills, int32_t width,
                      int32_t height);

    // One allocation: margins of zeros around two pictures, so that motion
    // a little beyond the picture reads zeros.
    std::vector<uint8_t> memory_;
    size_t current_ = 0;
    size_t previous_ = 0;
    size_t pictureSize_ = 0;
    std::array<int32_t, 255> offsets_{};
    int32_t offsetsPitch_ = -1;
    int32_t offsetsTable_ = -1;
};
