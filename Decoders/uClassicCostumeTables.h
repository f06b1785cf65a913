#pragma once
// The limb tables of a classic costume ("COST"): each limb names a table of
// picture offsets, and every picture named is one cel.
//
// The tables have no length of their own. A table ends where the next thing
// the header names begins (another table, the animation commands, an
// animation definition) and never reaches past the first picture any table
// names: the games' own tools point the tables of limbs that no animation
// uses where the tables end, which is where that first picture starts. A
// table that begins where an animation definition begins has no entries.
// A table is still read as far as the animations use its entries.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

constexpr int32_t kClassicLimbs = 16;

struct TClassicCel {
    int32_t Limb = 0;     // the first limb whose table names the picture
    int64_t Picture = 0;  // offset of the picture header from the costume's offset base
};

// Where the tables may lie. Offsets count from the costume's offset base.
struct TClassicTableBounds {
    int64_t HeaderEnd = 0;          // the end of the animation offsets
    int64_t Commands = 0;
    std::vector<int64_t> Definitions;  // the animation definitions
    // Per limb, how many entries of its table the animations use.
    std::array<int32_t, kClassicLimbs> UsedEntries{};
};

struct TClassicCelList {
    // Limb by limb, each table in order, each picture once.
    std::vector<TClassicCel> Cels;
    // Per limb, the cel of each entry of its table (-1 for an entry that
    // names no picture).
    std::array<std::vector<int32_t>, kClassicLimbs> LimbCels;
};

// bytes: the costume from its offset base on; tables: the limbs' table offsets.
TClassicCelList ListClassicCels(std::span<const uint8_t> bytes, const std::array<uint16_t, kClassicLimbs> &tables,
                                const TClassicTableBounds &bounds);
