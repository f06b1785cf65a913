#pragma once
// Costume blocks built in code for the costume decoder tests: run-length
// column coding of a picture, and "AKOS" and "COST" blocks around cels.
#include "fixtureBuilders.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace costumefix {

using fixtures::Bytes;
using fixtures::Chunk;
using fixtures::Concat;
using fixtures::U16LE;
using fixtures::Filled;
using fixtures::U32LE;

// A picture of width x height colour numbers, top row first.
struct TCel {
    int32_t Width = 0;
    int32_t Height = 0;
    Bytes Pixels;
};

// Column runs: one code byte per run of at most 255 pixels, the count in a
// byte of its own when it does not fit the low bits.
inline Bytes EncodeColumnRuns(const TCel &cel, int32_t lengthBits)
{
    const int32_t maxShort = (1 << lengthBits) - 1;
    Bytes out;
    const int32_t total = cel.Width * cel.Height;
    auto at = [&](int32_t i) { return cel.Pixels[size_t((i % cel.Height) * cel.Width + i / cel.Height)]; };
    for (int32_t i = 0; i < total;) {
        const uint8_t colour = at(i);
        int32_t run = 1;
        while (i + run < total && run < 255 && at(i + run) == colour)
            ++run;
        if (run <= maxShort) {
            out.push_back(uint8_t(colour << lengthBits | run));
        } else {
            out.push_back(uint8_t(colour << lengthBits));
            out.push_back(uint8_t(run));
        }
        i += run;
    }
    return out;
}

// Rows as "BOMP" rows: a length word, then one copy code per row.
inline Bytes EncodeRowRuns(const TCel &cel)
{
    Bytes out;
    for (int32_t y = 0; y < cel.Height; ++y) {
        Bytes row;
        for (int32_t x = 0; x < cel.Width; x += 64) {
            const int32_t n = std::min(64, cel.Width - x);
            row.push_back(uint8_t((n - 1) * 2));
            row.insert(row.end(), cel.Pixels.begin() + (y * cel.Width + x), cel.Pixels.begin() + (y * cel.Width + x + n));
        }
        out = Concat({out, U16LE(uint32_t(row.size())), row});
    }
    return out;
}

// A picture whose colours tell their place.
inline TCel PatternCel(int32_t width, int32_t height, int32_t colours)
{
    TCel cel{width, height, {}};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            cel.Pixels.push_back(uint8_t((x / 2 + y) % colours));
    return cel;
}

struct TAKOSParts {
    uint16_t Codec = 1;
    uint16_t AnimationCount = 1;
    int32_t PaletteSize = 16;
    bool WithRGBS = true;
    std::vector<Bytes> CelData;           // one coded cel each
    std::vector<std::pair<int, int>> Sizes;  // width, height of each
    Bytes Channels = Concat({U16LE(2), U16LE(0)});  // AKCH payload
    Bytes Sequence = {0xC0, 0x01};
    uint16_t Flags = 0;
    std::vector<std::pair<int, int>> Moves;  // of each cel, when given
    Bytes Jumps;                             // AKFO payload, when not empty
};

// One limb of an "AKCH" animation: its type and, for the types that play,
// its part of the sequence.
struct TAKOSLimbDefinition {
    int Limb = 0;
    uint8_t Type = 2;
    uint16_t Start = 0;
    uint16_t Length = 0;
};

// An "AKCH" payload of those animations (an empty one has offset 0).
inline Bytes AKOSChannels(const std::vector<std::vector<TAKOSLimbDefinition>> &animations)
{
    Bytes offsets, definitions;
    const size_t tableSize = 2 * animations.size();
    for (const auto &limbs : animations) {
        if (limbs.empty()) {
            offsets = Concat({offsets, U16LE(0)});
            continue;
        }
        offsets = Concat({offsets, U16LE(uint32_t(tableSize + definitions.size()))});
        uint32_t mask = 0;
        for (const TAKOSLimbDefinition &limb : limbs)
            mask |= 0x8000u >> limb.Limb;
        definitions = Concat({definitions, U16LE(mask)});
        for (const TAKOSLimbDefinition &limb : limbs) {
            definitions.push_back(limb.Type);
            if (limb.Type != 1 && limb.Type != 4 && limb.Type != 5)
                definitions = Concat({definitions, U16LE(limb.Start), U16LE(limb.Length)});
        }
    }
    return Concat({offsets, definitions});
}

// An "AKOS" block: AKHD, AKPL (colour i is room colour 16 + i), RGBS (colour
// i is (i, 2i, 3i)), AKSQ, AKCH, AKOF, AKCI, AKCD.
// A limb's commands between its cels 0, 1 and 2: they set and count a
// variable, jump when the count is reached, and jump back.
inline Bytes CountingLimbCommands()
{
    return {
        0xC0, 0x10, 0x05, 0x00, 0x00,              // 0: var 0 = 5
        0x00,                                      // 5: cel 0
        0xC0, 0x60,                                // 6: var 0 += 1
        0xC0, 0x70, 0x14, 0x00, 0x00, 0x07, 0x00,  // 8: if var 0 == 7 jump to 20
        0x01,                                      // 15: cel 1
        0xC0, 0x30, 0x05, 0x00,                    // 16: jump to 5
        0x02,                                      // 20: cel 2
        0xC0, 0x30, 0x14, 0x00,                    // 21: jump to 20
    };
}

inline Bytes AKOSBlock(const TAKOSParts &parts)
{
    Bytes akpl, rgbs, akof, akci, akcd;
    for (int32_t i = 0; i < parts.PaletteSize; ++i) {
        akpl.push_back(uint8_t(16 + i));
        rgbs.insert(rgbs.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
    }
    for (size_t n = 0; n < parts.CelData.size(); ++n) {
        akof = Concat({akof, U32LE(uint32_t(akcd.size())), U16LE(uint32_t(akci.size()))});
        const std::pair<int, int> move = n < parts.Moves.size() ? parts.Moves[n] : std::pair<int, int>{0, 0};
        akci = Concat({akci, U16LE(uint32_t(parts.Sizes[n].first)), U16LE(uint32_t(parts.Sizes[n].second)),
                       U16LE(uint32_t(-3)), U16LE(7), U16LE(uint32_t(move.first)), U16LE(uint32_t(move.second))});
        akcd = Concat({akcd, parts.CelData[n]});
    }
    const Bytes header = Concat({U16LE(1), U16LE(parts.Flags), U16LE(parts.AnimationCount),
                                 U16LE(uint32_t(parts.CelData.size())), U16LE(parts.Codec)});
    return Chunk("AKOS", Concat({Chunk("AKHD", header), Chunk("AKPL", akpl),
                                 parts.WithRGBS ? Chunk("RGBS", rgbs) : Bytes{}, Chunk("AKSQ", parts.Sequence),
                                 Chunk("AKCH", parts.Channels), Chunk("AKOF", akof), Chunk("AKCI", akci),
                                 Chunk("AKCD", akcd), parts.Jumps.empty() ? Bytes{} : Chunk("AKFO", parts.Jumps)}));
}

// A classic costume picture: its header and its pixels, or, for the shared
// formats, the limb and entry whose pixels it borrows.
struct TClassicPicture {
    TCel Cel;
    int32_t LengthBits = 4;
    bool Shared = false;            // the format has the two borrowing bytes
    uint8_t BorrowLimb = 0xFF;      // 0xFF 0xFF: its own pixels follow
    uint8_t BorrowEntry = 0xFF;
    int16_t MoveX = 0;              // how far it moves the limbs drawn after it
    int16_t MoveY = 0;
};

// A room whose colour i is (i, 255 - i, 7), for the costumes stored with it.
inline Bytes RoomWithColours()
{
    Bytes clut;
    for (int i = 0; i < 256; ++i)
        clut.insert(clut.end(), {uint8_t(i), uint8_t(255 - i), 7});
    return Chunk("ROOM", Chunk("CLUT", clut));
}

// One limb of a classic animation definition: its start in the commands
// (kLimbStops for a limb that stops) and its last-command byte (index of
// the last command from the start, bit 7 for no loop).
struct TClassicLimbDefinition {
    int Limb = 0;
    uint16_t Start = 0;
    uint8_t Last = 0;
};
constexpr uint16_t kLimbStops = 0xFFFF;

// Where a limb's table offset points besides a table of its own.
constexpr int kNoTable = -1;      // offset 0
constexpr int kTablesEnd = -2;    // where the tables end, as the games' tools leave unused limbs

struct TClassicParts {
    bool Version6 = true;
    uint8_t Format = 0x58;          // with bit 7 when set
    uint8_t AnimationCountLess1 = 2;
    int32_t PaletteSize = 16;
    // Limb tables: table t lists pictures by their index in Pictures (-1 for
    // an empty slot); a limb names a table by index, or kNoTable, kTablesEnd.
    std::vector<std::vector<int>> Tables;
    int LimbTable[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int LimbTableEntry[16] = {};  // a limb's table starts at this entry of the table it names
    std::vector<TClassicPicture> Pictures;
    // Animation definitions by animation number; an empty one (and every
    // animation past the list) has offset 0.
    std::vector<std::vector<TClassicLimbDefinition>> Animations;
    Bytes Commands = {0x7B, 0x7B, 0x7B, 0x7B};
    // The tables right after the header, before the definitions and the
    // commands; else after them, as the games' tools store them.
    bool TablesFirst = false;
};

// A "COST" block in the version 5 or 6 layout; costume colour i is room
// colour 32 + i. After the header: the animation definitions, the commands,
// the tables, the pictures (or the tables first).
inline Bytes ClassicCostumeBlock(const TClassicParts &parts)
{
    // Offsets count from 6 bytes before the animation count.
    const int64_t animationCount = parts.AnimationCountLess1 + 1;
    const int64_t headerEnd = 6 + 2 + parts.PaletteSize + 2 + 32 + 2 * animationCount;
    Bytes definitions;
    std::vector<int64_t> definitionAt;  // relative to the first definition; -1 for none
    for (const auto &limbs : parts.Animations) {
        if (limbs.empty()) {
            definitionAt.push_back(-1);
            continue;
        }
        definitionAt.push_back(int64_t(definitions.size()));
        uint32_t mask = 0;
        for (const TClassicLimbDefinition &limb : limbs)
            mask |= 0x8000u >> limb.Limb;
        definitions = Concat({definitions, U16LE(mask)});
        for (const TClassicLimbDefinition &limb : limbs) {
            definitions = Concat({definitions, U16LE(limb.Start)});
            if (limb.Start != kLimbStops)
                definitions.push_back(limb.Last);
        }
    }
    int64_t tablesSize = 0;
    for (const auto &table : parts.Tables)
        tablesSize += 2 * int64_t(table.size());
    const int64_t firstTable =
        parts.TablesFirst ? headerEnd : headerEnd + int64_t(definitions.size()) + int64_t(parts.Commands.size());
    const int64_t definitionsAt = parts.TablesFirst ? headerEnd + tablesSize : headerEnd;
    const int64_t commandsAt = definitionsAt + int64_t(definitions.size());
    const int64_t tablesEnd = firstTable + tablesSize;
    std::vector<int64_t> tableAt;
    for (int64_t at = firstTable; const auto &table : parts.Tables) {
        tableAt.push_back(at);
        at += 2 * int64_t(table.size());
    }
    std::vector<int64_t> pictureAt;
    Bytes pictures;
    const int64_t picturesAt = std::max(tablesEnd, commandsAt + int64_t(parts.Commands.size()));
    for (const TClassicPicture &picture : parts.Pictures) {
        pictureAt.push_back(picturesAt + int64_t(pictures.size()));
        pictures = Concat({pictures, U16LE(uint32_t(picture.Cel.Width)), U16LE(uint32_t(picture.Cel.Height)),
                           U16LE(uint32_t(-5)), U16LE(9), U16LE(uint32_t(picture.MoveX)),
                           U16LE(uint32_t(picture.MoveY))});
        if (picture.Shared)
            pictures = Concat({pictures, Bytes{picture.BorrowLimb, picture.BorrowEntry}});
        if (!picture.Shared || picture.BorrowLimb == 0xFF)
            pictures = Concat({pictures, EncodeColumnRuns(picture.Cel, picture.LengthBits)});
    }
    Bytes tables;
    for (const auto &table : parts.Tables)
        for (int entry : table)
            tables = Concat({tables, U16LE(entry < 0 ? 0 : uint32_t(pictureAt[size_t(entry)]))});

    Bytes body = {parts.AnimationCountLess1, parts.Format};
    for (int32_t i = 0; i < parts.PaletteSize; ++i)
        body.push_back(uint8_t(32 + i));
    body = Concat({body, U16LE(uint32_t(commandsAt))});
    for (int limb = 0; limb < 16; ++limb) {
        const int table = parts.LimbTable[limb];
        const int64_t at = table == kNoTable     ? 0
                           : table == kTablesEnd ? tablesEnd
                                                 : tableAt[size_t(table)] + 2 * parts.LimbTableEntry[limb];
        body = Concat({body, U16LE(uint32_t(at))});
    }
    for (int64_t a = 0; a < animationCount; ++a) {
        const int64_t at = size_t(a) < definitionAt.size() ? definitionAt[size_t(a)] : -1;
        body = Concat({body, U16LE(at < 0 ? 0 : uint32_t(definitionsAt + at))});
    }
    if (parts.TablesFirst)
        body = Concat({body, tables, definitions, parts.Commands});
    else
        body = Concat({body, definitions, parts.Commands, tables});
    body.resize(size_t(picturesAt - 6), 0);
    body = Concat({body, pictures});
    if (!parts.Version6)
        return Chunk("COST", body);
    return Chunk("COST", Concat({U32LE(uint32_t(body.size() + 6)), fixtures::Text("CO"), body}));
}

} // namespace costumefix
