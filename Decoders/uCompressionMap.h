#pragma once
// The two compression maps of iMUSE sound files, read from their bytes: the
// "MCMP" map of the later engine's sound entries (pieces one after the
// other, each with a codec named in a table) and the "COMP" map of bundle
// entries (pieces at offsets, each with a codec number).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TMcmpEntry {
    uint32_t Codec = 0;
    uint32_t Decompressed = 0;
    uint32_t Compressed = 0;
};

struct TMcmpMap {
    int32_t Count = 0;                    // entries the map names
    std::vector<std::string> CodecNames;
    std::vector<TMcmpEntry> Entries;      // those whose bytes begin in the data given
    size_t DataStart = 0;                 // where the first piece begins, from the tag
};

// The map of bytes that begin with "MCMP": an entry cut short reads zeros,
// entries that start past the bytes are not there.
TMcmpMap ParseMcmpMap(std::span<const uint8_t> bytes);
// The bytes a map of that entry count can take, the codec name table
// included (for reading no more than that).
size_t McmpMapBytesAtMost(int32_t count);

struct TCompEntry {
    uint32_t Offset = 0;  // from the map's tag
    uint32_t Size = 0;
    uint32_t Codec = 0;
};

// The map of bytes that begin with "COMP"; only the entries that are there.
std::vector<TCompEntry> ParseCompMap(std::span<const uint8_t> bytes, uint32_t &count);
