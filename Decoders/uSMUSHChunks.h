#pragma once
// The chunks of one SMUSH frame: a four-character tag, a big-endian size and
// that many bytes, padded to an even number.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TSMUSHChunk {
    std::string Tag;
    int64_t Offset = 0;              // of the chunk's header, in the file
    std::span<const uint8_t> Data;  // the stated size, cut where the frame ends
    bool CutShort = false;           // the size said more than the frame holds
};

// The chunks in frame, the bytes after a frame's 8-byte header; frameOffset
// is the frame's place in the file. A header cut off by the end is dropped.
std::vector<TSMUSHChunk> SMUSHChunks(std::span<const uint8_t> frame, int64_t frameOffset);
