#pragma once
// Strips of one delta method decoded side by side, one strip to a lane of a
// vector: every command of the delta methods yields exactly one pixel (a
// repeat counts down a pixel at a time), so the streams advance in step
// without branches, whatever their commands say. Up to four tiles of eight
// strips go through together, so that some compute while others wait on
// their next bits. Where whole tiles share one method, as in pictures made
// with one encoder setting, this decodes about a pixel a cycle, several
// times the rate of one strip at a time.
//
// It needs 512-bit vector instructions; Available() tells whether the
// processor has them. The result is written as tiles of the picture: eight
// strips side by side, 64 bytes a row.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct TStripCode;

constexpr int32_t kLockstepLanes = 8;
// Tiles decoded side by side at most.
constexpr int32_t kLockstepTiles = 4;

class TStripLockstep {
public:
    using TLanes = std::array<std::span<const uint8_t>, kLockstepLanes>;
    using TSuspects = std::array<bool, kLockstepLanes>;

    // Whether this processor runs the side-by-side decoders.
    static bool Available();
    // Whether strips of this code decode here.
    static bool Suits(const TStripCode &code);

    // Whether every lane has the bytes to read ahead in, so that none can
    // run out before its strip ends (see Decode).
    static bool ReadsInPlace(std::span<const TLanes> lanes, const TStripCode &code, int32_t height);

    // Decodes tiles.size() (1 up to kLockstepTiles) tiles of eight strips of one code.
    // lanes[t][l] runs from strip l of tile t's byte after the code byte to
    // the end of the bytes that may be read; none may be empty. tiles[t] is
    // the top-left pixel of height rows of 64 bytes, pitch bytes apart. When skipped is a colour (>= 0), pixels of
    // that colour leave the tile as it was. Returns for each tile the lanes
    // whose data may have ended before their strip did: their pixels in the
    // tile are not to be trusted and the caller decodes them again one by
    // one. Only when Available().
    std::array<TSuspects, kLockstepTiles> Decode(std::span<const TLanes> lanes, const TStripCode &code, int32_t height,
                                    std::span<uint8_t *const> tiles, size_t pitch, int32_t skipped);

private:
    std::vector<uint8_t> padded_;   // lanes whose data is too short to read ahead in
    std::vector<uint8_t> columns_;  // column-order methods: the decoded columns, all lanes
};
