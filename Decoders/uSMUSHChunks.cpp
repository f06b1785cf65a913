#include "uSMUSHChunks.h"

std::vector<TSMUSHChunk> SMUSHChunks(std::span<const uint8_t> frame, int64_t frameOffset)
{
    std::vector<TSMUSHChunk> chunks;
    size_t at = 0;
    while (frame.size() - at >= 8) {
        const uint8_t *h = frame.data() + at;
        const uint64_t stated = uint64_t(h[4]) << 24 | uint64_t(h[5]) << 16 | uint64_t(h[6]) << 8 | h[7];
        const uint64_t size = stated + (stated & 1);
        const size_t start = at + 8;
        const size_t available = frame.size() - start;
        TSMUSHChunk chunk;
        chunk.Tag.assign(reinterpret_cast<const char *>(h), 4);
        chunk.Offset = frameOffset + 8 + int64_t(at);
        chunk.CutShort = stated > available;
        // The pad byte of an odd size is no part of the data: sound packets
        // run on across chunks of any size.
        chunk.Data = frame.subspan(start, stated > available ? available : size_t(stated));
        chunks.push_back(chunk);
        if (size >= available)
            break;
        at = start + size_t(size);
    }
    return chunks;
}
